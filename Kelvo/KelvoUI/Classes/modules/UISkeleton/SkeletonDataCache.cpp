/*
 * Turns a file name into a skeleton record, parsing the file on the first request and answering
 * later ones from a dictionary keyed by the bare name. On a miss the record is stored first, then
 * filled by the shared serializer, and last its parts are linked into a tree. The dictionary holds
 * the records and belongs to a singleton made on first use.
 */
#include "modules/UISkeleton/SkeletonDataCache.h"

#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "modules/UISkeleton/SkeletonDataSerializer.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "platform/CCFileUtils.h"

USING_NS_CC;

namespace KelvoUI {

namespace {
CSkeletonDataCache* s_pSharedSkeletonCache = nullptr;
}  // namespace

CSkeletonDataCache::CSkeletonDataCache() : m_pSkeletons(new CCDictionary()) {}

CSkeletonDataCache::~CSkeletonDataCache() { m_pSkeletons->release(); }

CSkeletonDataCache* CSkeletonDataCache::shared()
{
    if (!s_pSharedSkeletonCache) s_pSharedSkeletonCache = new CSkeletonDataCache();
    return s_pSharedSkeletonCache;
}

#ifdef TARNELS_TEST_HOOKS
void CSkeletonDataCache::clearForTests() { m_pSkeletons->removeAllObjects(); }
#endif

CSkeletonKeyFrameData* CSkeletonDataCache::LoadSkeletonParts(const char* szFileName, std::string& key)
{
    CCAssert(szFileName, "CSkeletonDataCache::LoadSkeletonParts: no file name");
    if (!szFileName) return nullptr;
    CCFileUtils* pFiles = CCFileUtils::sharedFileUtils();
    std::string strKey = pFiles->getFileNameWithoutPathAndSuffix(szFileName);
    if (strKey.empty()) return nullptr;

    CSkeletonKeyFrameData* pData = static_cast<CSkeletonKeyFrameData*>(m_pSkeletons->objectForKey(strKey));
    // A record put here by a direct CreateSkeletonData call counts as loaded too, so its file is
    // not read.
    if (!pData) {
        pData = CreateSkeletonData(strKey.c_str());
        std::string strFullPath = pFiles->fullPathForFilename(szFileName);
        // A failed read keeps its record: the file is not tried again in this process.
        CSkeletonDataSerializer::shared()->ReadSkeletonParts(pData, strFullPath.c_str(), strKey.c_str());
        // Must follow the read, since root and child tags are worked out from the parent tags it
        // stored; a partial record is linked as well.
        pData->RefreshNodeTierInfo();
    }
    key = strKey;
    return pData;
}

CSkeletonKeyFrameData* CSkeletonDataCache::CreateSkeletonData(const char* key)
{
    std::string strKey = key ? key : "";
    CSkeletonKeyFrameData* pData = static_cast<CSkeletonKeyFrameData*>(m_pSkeletons->objectForKey(strKey));
    if (pData) return pData;
    pData = new CSkeletonKeyFrameData(strKey);
    m_pSkeletons->setObject(pData, strKey);
    // The dictionary's own reference keeps the record alive after this.
    pData->release();
    return pData;
}

}  // namespace KelvoUI
