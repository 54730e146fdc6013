#ifndef __KELVO_UI_SKELETON_DATA_CACHE_H__
#define __KELVO_UI_SKELETON_DATA_CACHE_H__

#include <string>
#include "base/CCObject.h"

namespace cocos2d {
class CCDictionary;
}

namespace KelvoUI {

class CSkeletonKeyFrameData;

// Keeps one skeleton record per cache key (the file's name without folder and extension) for
// the whole process. Paths are not compared: files of one name share the first one's record,
// and a file that failed to read stays cached as the empty or partial record it gave.
class CSkeletonDataCache : public cocos2d::CCObject
{
public:
    static CSkeletonDataCache* shared();

    // The record of the file, read on first use; null for an empty key. On success key
    // receives the cache key. The cache owns the record; callers that keep it retain it.
    CSkeletonKeyFrameData* LoadSkeletonParts(const char* szFileName, std::string& key);
    // The cached record of the key, or a new empty one stored under it.
    CSkeletonKeyFrameData* CreateSkeletonData(const char* key);

#ifdef TARNELS_TEST_HOOKS
    // Forgets every record, so a test reads its files afresh.
    void clearForTests();
#endif

private:
    CSkeletonDataCache();
    virtual ~CSkeletonDataCache();
    CSkeletonDataCache(const CSkeletonDataCache&) = delete;
    CSkeletonDataCache& operator=(const CSkeletonDataCache&) = delete;

    cocos2d::CCDictionary* m_pSkeletons;
};

}  // namespace KelvoUI

#endif
