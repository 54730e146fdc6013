// Scene, chapter and star queries of the user data store: the progress records read against the
// scenes of the definition tables and the stages of the instance pool.

#include "DataPool/UserData/UserData.h"

#include <algorithm>
#include <unordered_map>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "DataPool/UserData/UserDataWriteThrough.h"

namespace wt = ns_UserDataWriteThrough;

namespace {

// The stages of a scene, read from its local data file on first use; null for no data.
const SC_InstanceItem* sceneStages(int nTNInstanceSceneID)
{
    return CInstanceData::shared()->getSCInstanceItem(nTNInstanceSceneID);
}

// The player's current world map of an instance type; -1 without a player record or for a
// type other than 1 and 2.
int currentWorldMap(int nInstanceType)
{
    const SC_UserInfo* pInfo = CUserInfo::shared()->m_pUserInfo.get();
    if (!pInfo) return -1;
    if (nInstanceType == 1) return pInfo->m_nGeneralTNWorldMapID;
    if (nInstanceType == 2) return pInfo->m_nEssenceTNWorldMapID;
    return -1;
}

bool hasServerRecord(const std::map<std::string, SC_TNInstanceRecord*>& records, const std::string& strTNInstanceID)
{
    if (strTNInstanceID.empty()) return false;
    for (const auto& entry : records) {
        if (entry.second && entry.second->TNInstanceID == strTNInstanceID) return true;
    }
    return false;
}

}  // namespace

int CUserData::isScenePassed(int nTNInstanceSceneID, bool bWithLocal)
{
    const SC_InstanceItem* pItem = sceneStages(nTNInstanceSceneID);
    if (!pItem) return 0;
    for (const CInstanceStage* pStage : pItem->vecCInstanceStage) {
        // Missing game data reads as not passed.
        if (!pStage || !pStage->pSCTNInstance) return 0;
        const SC_TNInstance& instance = *pStage->pSCTNInstance;
        if (instance.PassFlag != 1) continue;
        bool bPassed = bWithLocal ? isInstancePassed(instance.TNInstanceID.c_str()) == 1
                                  : hasServerRecord(m_mapTNInstanceRecord, instance.TNInstanceID);
        if (!bPassed) return 0;
    }
    return 1;
}

int CUserData::isInstanceScenePassed(int nTNInstanceSceneID)
{
    return isScenePassed(nTNInstanceSceneID, true);
}

int CUserData::isInstanceScenePassed_withoutOfflineData(int nTNInstanceSceneID)
{
    return isScenePassed(nTNInstanceSceneID, false);
}

int CUserData::isInstanceSceneChallenged(int nTNWorldMapID, int nInstanceType, int nTNInstanceSceneID)
{
    if (!CUserInfo::shared()->m_pUserInfo) return 0;
    if (nInstanceType != 1 && nInstanceType != 2) return 0;
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    const std::vector<SC_TNInstanceScene*> scenes = pDefinitions->getVecTNInstanceScene(nInstanceType, nTNWorldMapID);
    size_t nPosition = 0;
    while (nPosition < scenes.size() && !(scenes[nPosition] && scenes[nPosition]->TNInstanceSceneID == nTNInstanceSceneID))
        ++nPosition;
    if (nPosition == scenes.size()) return 0;
    if (nPosition > 0) {
        const SC_TNInstanceScene* pPrevious = scenes[nPosition - 1];
        if (!pPrevious || !isInstanceScenePassed(pPrevious->TNInstanceSceneID)) return 0;
    } else {
        // The first scene opens when the previous world map's last scene is passed.
        const std::vector<SC_TNInstanceScene*> previousMap =
            pDefinitions->getVecTNInstanceScene(nInstanceType, nTNWorldMapID - 1);
        if (!previousMap.empty()) {
            const SC_TNInstanceScene* pLast = previousMap.back();
            if (!pLast || !isInstanceScenePassed(pLast->TNInstanceSceneID)) return 0;
        }
    }
    return isInstanceScenePassed(nTNInstanceSceneID) ? 0 : 1;
}

int CUserData::isChapterPassed(int nTNWorldMapID, int nInstanceType)
{
    if (!CUserInfo::shared()->m_pUserInfo || (nInstanceType != 1 && nInstanceType != 2)) return 0;
    const int nCurrent = currentWorldMap(nInstanceType);
    if (nTNWorldMapID < nCurrent) return 1;
    if (nTNWorldMapID > nCurrent) return 0;
    for (const SC_TNInstanceScene* pScene : CDefinitionData::shared()->getVecTNInstanceScene(nInstanceType, nTNWorldMapID)) {
        if (!pScene || !isInstanceScenePassed(pScene->TNInstanceSceneID)) return 0;
    }
    return 1;
}

int CUserData::getStarsObtainOfInstanceScene(int nTNInstanceSceneID)
{
    const SC_InstanceItem* pItem = sceneStages(nTNInstanceSceneID);
    if (!pItem) return 0;
    int nStars = 0;
    for (const CInstanceStage* pStage : pItem->vecCInstanceStage) {
        if (pStage && pStage->pSCTNInstance) nStars += getStarsObtainOfInstance(pStage->pSCTNInstance->TNInstanceID.c_str());
    }
    return nStars;
}

int CUserData::getStarsObtainOfChapter(int nTNWorldMapID, int nInstanceType)
{
    int nStars = 0;
    for (const SC_TNInstanceScene* pScene : CDefinitionData::shared()->getVecTNInstanceScene(nInstanceType, nTNWorldMapID)) {
        if (pScene) nStars += getStarsObtainOfInstanceScene(pScene->TNInstanceSceneID);
    }
    return nStars;
}

int CUserData::getTotalStarsObtain(int nInstanceType)
{
    // Without a player record there is no current world map, hence no stars.
    const int nCurrent = currentWorldMap(nInstanceType);
    if (nCurrent < 1) return 0;
    // Every server record of an instance counts; summed once per instance here rather than by
    // a scan of all records for every stage, which the world map window pays for in each frame.
    std::unordered_map<std::string, int> starsOfInstance;
    starsOfInstance.reserve(m_mapTNInstanceRecord.size());
    for (const auto& entry : m_mapTNInstanceRecord) {
        if (entry.second) starsOfInstance[entry.second->TNInstanceID] += entry.second->StarsObtained;
    }
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    // The record's id comes from outside: no map beyond the definitions can hold stars, and a
    // damaged id must not turn this per-frame sum into a loop of billions.
    const int nLast = std::min(nCurrent, pDefinitions->getMaxTNWorldMapID());
    int nStars = 0;
    for (int nMap = 1; nMap <= nLast; ++nMap) {
        for (const SC_TNInstanceScene* pScene : pDefinitions->getVecTNInstanceScene(nInstanceType, nMap)) {
            const SC_InstanceItem* pItem = pScene ? sceneStages(pScene->TNInstanceSceneID) : nullptr;
            if (!pItem) continue;
            for (const CInstanceStage* pStage : pItem->vecCInstanceStage) {
                if (!pStage || !pStage->pSCTNInstance) continue;
                auto found = starsOfInstance.find(pStage->pSCTNInstance->TNInstanceID);
                if (found != starsOfInstance.end()) nStars += found->second;
            }
        }
    }
    return nStars;
}
