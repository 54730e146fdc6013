/*
 * Remembers the world map chapter per instance type, the card team per stage type and the scene
 * last kept. Chapters and teams go through the shared cache, while the scene sits in static
 * fields. The preload reads those fields to fetch data for the scenes that follow, so it sends
 * nothing until keepCurrentInstanceInfo has filled them.
 */
#include "UIWindow/Instance/GuiInstanceHelper.h"

#include <vector>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "modules/network/KVNetwork.h"

int CGuiInstanceHelper::m_nInstanceType = -1;
int CGuiInstanceHelper::m_nTNWorldMapID = -1;
int CGuiInstanceHelper::m_nTNInstanceSceneID = -1;
std::string CGuiInstanceHelper::m_strTNInstanceID;

namespace {
// How many following scenes one preload asks for.
const int c_nPreloadScenes = 10;
}  // namespace

// A cached chapter wins. Types 1 and 2 fall back to the user record, while 3 and 4 give -1 when
// nothing is cached.
int CGuiInstanceHelper::getCachedTNWorldMapID(int nInstanceType)
{
    if (nInstanceType < 1 || nInstanceType > 4) return -1;
    // The type number is itself the cache key, so E_CacheKey values 1 to 4 must stay in step with
    // the instance types.
    const E_CacheKey eKey = static_cast<E_CacheKey>(nInstanceType);
    int nCached = -1;
    if (CCacheData::shared()->getCached(eKey, &nCached)) return nCached;
    if (nInstanceType > 2) return -1;
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return -1;
    const int nCurrent = nInstanceType == 1 ? pRecord->m_nGeneralTNWorldMapID : pRecord->m_nEssenceTNWorldMapID;
    // From here on the cache answers, even if the user record changes later.
    CCacheData::shared()->setCached(eKey, nCurrent);
    return nCurrent;
}

// A null or empty id keeps the team cached before; stage types other than 1 and 3 store nothing.
void CGuiInstanceHelper::setCachedTNCardTeamID(int nStageType, const char* szTNCardTeamID)
{
    if (!szTNCardTeamID || !*szTNCardTeamID) return;
    if (nStageType == 1) {
        CCacheData::shared()->setCached(eCacheKey_TNCardTeamID_forAttackBoss, szTNCardTeamID);
    } else if (nStageType == 3) {
        CCacheData::shared()->setCached(eCacheKey_TNCardTeamID_forAttackZQ, szTNCardTeamID);
    }
}

void CGuiInstanceHelper::keepCurrentInstanceInfo(int nInstanceType, int nTNWorldMapID, int nTNInstanceSceneID,
                                                 const char* szTNInstanceID)
{
    // Returning before the first assignment keeps the four fields from mixing two scenes.
    if (!szTNInstanceID) return;
    m_nInstanceType = nInstanceType;
    m_nTNWorldMapID = nTNWorldMapID;
    m_nTNInstanceSceneID = nTNInstanceSceneID;
    m_strTNInstanceID = szTNInstanceID;
}

void CGuiInstanceHelper::requestInstanceDataOfPreload()
{
    if (KelvoHelper::CKVNetwork::getNetStatus() == KelvoHelper::CKVNetwork::kNetStatusNone) return;
    if (m_nInstanceType == -1 || m_nTNWorldMapID == -1 || m_nTNInstanceSceneID == -1) return;
    if (CUserData::shared()->isInstanceScenePassed(m_nTNInstanceSceneID) != 1) return;
    const SC_TNInstanceScene* pScene =
        CDefinitionData::shared()->getSCTNInstanceScene(m_nInstanceType, m_nTNWorldMapID, m_nTNInstanceSceneID);
    if (!pScene) return;
    std::vector<int> vecNext;
    if (!CDefinitionData::shared()->getNextSeveralInstanceSceneID(pScene, c_nPreloadScenes, vecNext)) return;
    CInstanceData* pPool = CInstanceData::shared();
    std::vector<int> vecMissing;
    for (int nSceneId : vecNext) {
        // With ten scenes following and seven already on file, only three are requested.
        if (!pPool->isInstanceItemFileExist(nSceneId)) vecMissing.push_back(nSceneId);
    }
    if (vecMissing.empty()) return;
    const std::string strBody = pPool->getMultiPostData(vecMissing);
    if (strBody.empty()) return;
    CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CInstanceData::onMultiReply), pPool, "",
                           false);
}
