/*
 * Chooses which tutorial guide starts at a given moment, runs it and keeps its progress in step
 * with the server. tryTriggerGuide picks a guide and loads its steps into m_mapSteps; enterGuide
 * then shows the overlay and starts the step machine, and the step getters answer from that map
 * until another guide is loaded. Progress goes out through updateUserNewTasks, and the reply comes
 * back through onResponse to parseJsonData, which stores it in CUserData. The next trigger and the
 * start step are decided from that stored progress.
 */
#include "UIWindow/Guide/GuideHelper.h"

#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
// Null before the first shared() and again after purgeShared().
CGuideHelper* s_pGuideHelper = nullptr;
const char* const kAttackZQFile = "Guide_AttackZQ.xml";
const char* const kAwardFile = "Guide_Award.xml";
}  // namespace

// Registers the purge each time it creates the helper, so a call after a purge builds a new one
// that can be purged as well.
CGuideHelper* CGuideHelper::shared()
{
    if (!s_pGuideHelper) {
        s_pGuideHelper = new CGuideHelper();
        ns_PurgeRegistry::registerPurge("CGuideHelper", &CGuideHelper::purgeShared);
    }
    return s_pGuideHelper;
}

void CGuideHelper::purgeShared()
{
    // The step machine goes first, and goes even when no helper exists.
    CGuiGuideMain::purgeShared();
    if (!s_pGuideHelper) return;
    CGuideHelper* pHelper = s_pGuideHelper;
    // Cleared before the release, so code that runs during the release cannot get the old pointer
    // from shared().
    s_pGuideHelper = nullptr;
    pHelper->release();
}

CGuideHelper::CGuideHelper()
{
    ns_Liveness::enrol(this, m_liveToken);
}

CGuideHelper::~CGuideHelper()
{
    ns_Liveness::withdraw(this);
}

bool CGuideHelper::onInit()
{
    if (m_bLoaded) return true;
    // Both files are read even if the first fails. After a failure m_bLoaded stays false, and the
    // next call reads both again.
    int nAttack = parseGuideData_AttackZQ(kAttackZQFile);
    int nAward = parseGuideData_Award(kAwardFile);
    m_bLoaded = nAttack == 1 && nAward != 0;
    return m_bLoaded;
}

bool CGuideHelper::loadSteps(const SC_UserGuideDefinition* pGuide)
{
    return CDefinitionData::shared()->getMapUserGuideStepDefinition(pGuide->Type, m_mapSteps);
}

bool CGuideHelper::playerHasPlayed()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // Without a profile nothing says the player is new.
    return !pRecord || pRecord->m_nLevel > 1 || !CUserData::shared()->m_mapTNInstanceRecord.empty();
}

// Returns 1 once a guide is chosen and its steps are loaded, 0 when none starts. It shows nothing
// itself; that is left to enterGuide.
int CGuideHelper::tryTriggerGuide(int nTriggerType, int nValue)
{
    std::vector<SC_UserGuideDefinition*> vecGuides;
    if (!CDefinitionData::shared()->getVecUserGuideDefinition(nTriggerType, nValue, vecGuides) || vecGuides.empty())
        return 0;
    // Without the progress of a player who has played, every guide would look new and its steps
    // would go over the server's: none starts, none is passed over. A player who has not (level 1,
    // no stage passed) has no progress to lose, and a new account's first sync may well leave the
    // section out: the tutorial starts.
    if (!CUserData::shared()->holdsGuideProgress() && playerHasPlayed()) {
        cocos2d::CCLog("CGuideHelper::tryTriggerGuide: the guide's progress was not read; no guide starts");
        return 0;
    }
    for (std::size_t i = 0; i < vecGuides.size(); ++i) {
        SC_UserGuideDefinition* pGuide = vecGuides[i];
        int nStatus = CUserData::shared()->getNewUserTasksStatus(pGuide->Type);
        bool bTake = false;
        // A guide with FinishRequired 1 is taken until its status is 1, so an unfinished one comes
        // back. Any other guide needs status 0, and is taken only if it is last in the list or has
        // trigger type 4. With three such guides of type 2, all at status 0, the first two are
        // passed over and the third starts.
        if (pGuide->FinishRequired == 1 && nStatus != 1) {
            bTake = true;
        } else if (nStatus == 0) {
            if (i + 1 == vecGuides.size() || pGuide->TriggerType == 4) {
                bTake = true;
            } else {
                // Passed over for a later guide of the same moment: the server marks it done.
                updateUserNewTasks(0, 1);
            }
        }
        // m_pCurGuide changes only after the steps have loaded; if loading fails, the loop tries
        // the next guide.
        if (bTake && loadSteps(pGuide)) {
            m_pCurGuide = pGuide;
            return 1;
        }
    }
    return 0;
}

void CGuideHelper::enterGuide()
{
    // The overlay must be up before the machine starts, as the machine draws its steps on it. On
    // failure the function returns with m_bGuideRunning untouched.
    if (!CGuideUI::shared()->onEnter()) {
        cocos2d::CCLog("CGuideHelper::enterGuide: the guide overlay could not be shown");
        return;
    }
    // Set before the machine starts, so a window its first step pushes fires no trigger.
    m_bGuideRunning = true;
    CGuiGuideMain::shared()->onInit();
}

// Leaves m_pCurGuide and m_mapSteps as they are; the next successful trigger replaces them.
void CGuideHelper::exitGuide()
{
    CGuideUI::shared()->onExit();
    m_bGuideRunning = false;
    CGuiGuideMain::purgeShared();
}

// Only trigger type 1 resumes from recorded progress; types 2 to 6 begin at the map's first step.
// Null means the guide has no step to start from.
SC_UserGuideStepDefinition* CGuideHelper::getCurGuideStartStep() const
{
    if (!m_pCurGuide) return nullptr;
    int nTrigger = m_pCurGuide->TriggerType;
    if (nTrigger < 1 || nTrigger > 6) return nullptr;
    if (nTrigger == 1) {
        CUserData* pUserData = CUserData::shared();
        int nStatus = pUserData->getNewUserTasksStatus(m_pCurGuide->Type);
        int nRecorded = pUserData->getNewUserTasksCompleteID(m_pCurGuide->Type);
        // The recorded step is not resumed itself: its RestartNextStep names the place to go on.
        // If step 5 is recorded and its RestartNextStep is 3, the guide restarts at step 3. A
        // recorded step or restart step missing from the map gives null and does not fall back to
        // the first step.
        if (nStatus != 0 && nRecorded != 0) {
            if (nRecorded < 0) return nullptr;
            auto recorded = m_mapSteps.find(nRecorded);
            if (recorded == m_mapSteps.end()) return nullptr;
            auto restart = m_mapSteps.find(recorded->second->RestartNextStep);
            return restart == m_mapSteps.end() ? nullptr : restart->second;
        }
    }
    return m_mapSteps.empty() ? nullptr : m_mapSteps.begin()->second;
}

// Looks only among the loaded guide's steps; a null step or an id not in the map gives null.
SC_UserGuideStepDefinition* CGuideHelper::getCurGuideSuccessNextStep(const SC_UserGuideStepDefinition* pStep) const
{
    if (!pStep) return nullptr;
    auto it = m_mapSteps.find(pStep->SuccessNextStep);
    return it == m_mapSteps.end() ? nullptr : it->second;
}

SC_UserGuideStepDefinition* CGuideHelper::getCurGuideFailureNextStep(const SC_UserGuideStepDefinition* pStep) const
{
    if (!pStep) return nullptr;
    auto it = m_mapSteps.find(pStep->FailureNextStep);
    return it == m_mapSteps.end() ? nullptr : it->second;
}

// An empty string means no request can be built, for want of a profile or a JSON engine, and
// updateUserNewTasks then sends nothing.
std::string CGuideHelper::getPostData(int nStepId, int nStatus)
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    if (!pUserInfo->m_pUserInfo) return std::string();
    // Declared before the engine, so it is destroyed after the engine's last use in this function.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", pUserInfo->m_strTNUserID.c_str(), *param);
    pEngine->addMember("UserGuideStepDefinitionID", nStepId, *param);
    pEngine->addMember("Status", nStatus, *param);
    SC_HttpPostDataStructure data("updateUserNewTasks", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

// Does not wait for the reply, so the stored progress is unchanged on return. A request that
// cannot be sent is logged and not repeated here.
void CGuideHelper::updateUserNewTasks(int nStepId, int nStatus)
{
    std::string strBody = getPostData(nStepId, nStatus);
    if (strBody.empty()) return;
    if (!CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CGuideHelper::onResponse), this,
                                nullptr, false))
        cocos2d::CCLog("CGuideHelper::updateUserNewTasks: the request could not be sent");
}

void CGuideHelper::onResponse(void* pData)
{
    parseJsonData(static_cast<const char*>(pData));
}

// Only a reply with code 1 and a readable TNNewUserTasksRec object reaches the store; otherwise
// the function returns early and the stored progress stays as it was.
void CGuideHelper::parseJsonData(const char* szReply)
{
    if (!szReply || !szReply[0]) return;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return;
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        cocos2d::CCLog("Error response of updateUserNewTasks interface!!! code=(%d), errMsg=(%s)", code.GetInt(),
                       errMsg.IsString() ? errMsg.GetString() : "");
        return;
    }
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return;
    const rapidjson::Value& rec = KVJsonEngine::getSubDictionary_json(info, "TNNewUserTasksRec");
    if (!rec.IsObject()) return;
    // The store's reader: a step or status no count can be would reopen the guide.
    SC_TNNewUserTasksRec record;
    if (!CUserDataTbl::parseJsonValue(pEngine, rec, &record)) return;
    // Any result but 1 means the server has accepted progress that is not held locally, so the
    // mismatch is reported to CReplyCatchUp.
    if (CUserData::shared()->updateRecTNNewUserTasksRec(&record) != 1) {
        cocos2d::CCLog("CGuideHelper::parseJsonData: the progress record %s was not stored",
                       record.NewUserTaskRecID.c_str());
        CReplyCatchUp::replyNotKept("CGuideHelper::parseJsonData");
    }
}
