#ifndef __KELVO_UI_SKELETON_KEY_FRAME_DATA_H__
#define __KELVO_UI_SKELETON_KEY_FRAME_DATA_H__

#include <string>
#include <vector>
#include "base/CCObject.h"

namespace cocos2d {
class CCArray;
}

namespace KelvoUI {

class CSpriteKeyFrameData;

// One skeleton file: its time line length and rate and its parts, in the order in which the
// file first names each tag. A record starts at 1 frame and 30 frames per second, so a file
// that sets neither still gives defined durations.
class CSkeletonKeyFrameData : public cocos2d::CCObject
{
public:
    explicit CSkeletonKeyFrameData(const std::string& strName);
    virtual ~CSkeletonKeyFrameData();

    // The part with the tag, created and appended when missing. Tag -1 takes a fresh tag from
    // the process-wide part counter, above every tag the skeleton has.
    CSpriteKeyFrameData* CreateSpriteKeyFrameData(int nTag, unsigned int uUnused);
    CSpriteKeyFrameData* GetSpriteKeyFrameDataByTag(int nTag);
    unsigned int GetSpriteKeyFrameDataNum() const;
    CSpriteKeyFrameData* GetSpriteKeyFrameDataByIndex(unsigned int uIndex);
    // Rebuilds the root tags and every part's child tags from the parent tags.
    void RefreshNodeTierInfo();
    // 0 is stored as 1.
    void SetFrameRate(int nRate);

    const std::string& GetName() const { return m_strName; }

#ifdef TARNELS_TEST_HOOKS
    static void resetPartCounterForTest(int nValue = 0);
#endif

    std::string m_strName;
    unsigned int m_uFrameCount;
    unsigned int m_uFrameRate;
    cocos2d::CCArray* m_pParts;
    std::vector<int> m_vecRootTag;
};

}  // namespace KelvoUI

#endif
