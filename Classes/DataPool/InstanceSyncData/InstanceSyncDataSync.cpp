// The synchronisation of the record files: when a sync starts, the batch requests and the
// handling of their replies.

#include "DataPool/InstanceSyncData/InstanceSyncData.h"

#include <memory>
#include <rapidjson/document.h>

#include "Config/DeviceConfig.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "local/KVFileCommit.h"
#include "modules/device/KVDevice.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/network/KVNetwork.h"

using KelvoHelper::KVJsonEngine;

namespace {

#ifdef TARNELS_TEST_HOOKS
CInstanceSyncData::PFN_PostRequest s_pfnPoster = nullptr;
#endif

bool postRequest(const std::string& strBody, SEL_HttpEngineCallback pfnReply, cocos2d::CCObject* pTarget,
                 const char* szWaitingText, bool bShowWaiting)
{
#ifdef TARNELS_TEST_HOOKS
    if (s_pfnPoster) return s_pfnPoster(strBody, pfnReply, pTarget, szWaitingText, bShowWaiting);
#endif
    // Kept on the device (a fresh connection, sent once), with no catch-up mark: a record whose
    // reply the device never took in (a kill, a lost or refused reply) stays and is sent again,
    // and its reply brings what the server paid.
    return CHttpEngine::onRequest(E_Url_GameServer, strBody, pfnReply, pTarget, szWaitingText, bShowWaiting, true);
}

bool isInstanceKind(int nKind) { return nKind == 1 || nKind == 2; }

bool countFitsMoment(int nCount, E_SyncMoment eMoment)
{
    switch (eMoment) {
        case eSyncMoment_QuitBattle:
        case eSyncMoment_AfterBattle: return nCount == 1;
        case eSyncMoment_LeaveResult: return nCount >= 2;
        case eSyncMoment_RequireSync: return nCount >= 1;
        default: return false;
    }
}

void post(E_UIWindowId eId, int nEvent) { CUIWindowManager::shared()->postEvent(eId, nEvent); }

// Half the height of a prompt's frame (its pieces, 32 points, drawn one and a half times as tall).
const float c_fResultPromptHalfHeight = 24.0f;

}  // namespace

#ifdef TARNELS_TEST_HOOKS
void CInstanceSyncData::setRequestPoster(PFN_PostRequest pfnPoster) { s_pfnPoster = pfnPoster; }
#endif

void CInstanceSyncData::trySynRecord(int nSyncKind, int nBattleMode, E_SyncMoment eMoment)
{
    if (m_bBusy) return;
    m_nSyncKind = nSyncKind;
    m_nBattleMode = nBattleMode;
    m_eSyncMoment = eMoment;
    int nCount = 0;
    if (nSyncKind == 3) {
        clearInsActFile();
        nCount = getRecordNum(true);
    } else if (isInstanceKind(nSyncKind)) {
        nCount = getRecordNum(false);
    } else {
        return;
    }
    if (countFitsMoment(nCount, eMoment)) syncRecord();
}

void CInstanceSyncData::syncRecord()
{
    if (KelvoHelper::CKVNetwork::getNetStatus() == KelvoHelper::CKVNetwork::kNetStatusNone) {
        if (m_eSyncMoment == eSyncMoment_LeaveResult) {
            cocos2d::CCSize size = CDeviceConfig::getUISize();
            std::string strText = CTablePool::shared()->getStrByKeyword("Sync_No_NetWork");
            CGuiAction::showPrompt(strText.c_str(), size.width / 2, size.height / 2, 24, 2);
        }
        return;
    }
    std::string strBody;
    SEL_HttpEngineCallback pfnReply = nullptr;
    if (m_nSyncKind == 3) {
        strBody = getPostData_ActIns();
        pfnReply = httpengine_selector(CInstanceSyncData::parseJsonData_ActIns);
    } else if (isInstanceKind(m_nSyncKind)) {
        strBody = getPostData_Instance();
        pfnReply = httpengine_selector(CInstanceSyncData::parseJsonData_Instance);
    } else {
        return;
    }
    if (strBody.empty()) return;

    bool bWaiting = m_eSyncMoment == eSyncMoment_LeaveResult || m_eSyncMoment == eSyncMoment_RequireSync;
    std::string strTip = bWaiting ? CTablePool::shared()->getStrByKeyword("Sync_Tip") : std::string();
    // Busy before the post: a refusal or a reply made up inside the call (no network) must find
    // the flag set so that its handling clears it.
    m_bBusy = true;
    // The engine may deliver a made-up reply inside the call; keep the pool alive through it.
    retain();
    bool bPosted = postRequest(strBody, pfnReply, this, bWaiting ? strTip.c_str() : nullptr, bWaiting);
    if (!bPosted) {
        m_bBusy = false;
        cocos2d::CCLog("CInstanceSyncData::syncRecord: the request was refused, the records wait");
    }
    release();
}

bool CInstanceSyncData::clearInsActFile()
{
    bool bLastWon = false;
    for (const std::string& name : getSetFileIDs(true)) {
        std::string strText;
        SC_ActInsSync_FightRecord record;
        bool bWon = readRecordText(name, strText) && parseJson_fromJsonFile_ActIns(strText.c_str(), record) &&
                    record.Winer == 1;
        if (!bWon) removeRecord(name.c_str());
        bLastWon = bWon;
    }
    return bLastWon;
}

namespace {

// The "info" objects of the family's readable files, appended to the array in record order.
// The files' engines stay in the caller's local pool until the parameter is written.
void appendRecordInfos(CInstanceSyncData* pPool, const std::set<std::string, SC_RecordFileOrder>& names,
                       KVJsonEngine* pEngine, rapidjson::Value& array,
                       bool (CInstanceSyncData::*pfnRead)(const std::string&, std::string&))
{
    for (const std::string& name : names) {
        std::string strText;
        if (!(pPool->*pfnRead)(name, strText)) continue;
        KVJsonEngine* pFile = KVJsonEngine::create(strText.c_str());
        if (!pFile) continue;
        rapidjson::Value& info = KVJsonEngine::getSubDictionary_jsonForModify(pFile->getRootJsonForModify(), "info");
        if (!info.IsObject()) {
            cocos2d::CCLog("CInstanceSyncData::getPostData: record %s has no \"info\" object, left out", name.c_str());
            continue;
        }
        pEngine->pushBackInArray(info, array);
    }
}

// One family's sync request: the player, the device and the family's records under szArrayKey.
// Only the instance family's request carries the sync flag.
std::string buildSyncPostData(CInstanceSyncData* pPool, bool bActIns, const char* szArrayKey, const char* szMethod,
                              bool (CInstanceSyncData::*pfnRead)(const std::string&, std::string&))
{
    // Listed once: each listing reads every record to see that it is readable.
    const std::set<std::string, SC_RecordFileOrder> names = pPool->getSetFileIDs(bActIns);
    if (names.empty()) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create();
    if (!engine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    std::unique_ptr<rapidjson::Value> records = KVJsonEngine::createEmptyArray();
    const std::string strUserID = CUserInfo::shared()->m_strTNUserID;
    const std::string strDeviceID = KelvoHelper::CKVDevice::getDeviceID();
    appendRecordInfos(pPool, names, engine, *records, pfnRead);
    engine->addMember("TNUserID", strUserID.c_str(), *param);
    if (!bActIns) engine->addMember("SyncFlag", 2, *param);
    engine->addMember("DeviceID", strDeviceID.c_str(), *param);
    engine->addMember(szArrayKey, *records, *param);
    SC_HttpPostDataStructure data(szMethod, engine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

}  // namespace

std::string CInstanceSyncData::getPostData_Instance()
{
    return buildSyncPostData(this, false, "TNInstanceSyncData", "syncUserInstancePassedAwardData",
                             &CInstanceSyncData::readRecordText);
}

std::string CInstanceSyncData::getPostData_ActIns()
{
    return buildSyncPostData(this, true, "TNActInstanceSyncData", "syncUserActInstancePassedAwardData",
                             &CInstanceSyncData::readRecordText);
}

void CInstanceSyncData::parseJsonData_Instance(void* pData) { handleReply(false, pData); }

void CInstanceSyncData::parseJsonData_ActIns(void* pData) { handleReply(true, pData); }

void CInstanceSyncData::handleReply(bool bActIns, void* pData)
{
    // Whatever happens below, the pool is idle again afterwards (unless it sends again).
    struct SC_ClearBusy
    {
        bool& flag;
        bool bArmed;
        ~SC_ClearBusy()
        {
            if (bArmed) flag = false;
        }
    } clearBusy{m_bBusy, true};
    const bool bWasResend = m_bResending;
    m_bResending = false;
    // A reply not kept leaves the records to be sent again, not the device behind the server.
    CReplyCatchUp::CHandlerScope settling(true, CReplyCatchUp::eStake_SettlesItself);

    // A sync that did not go through keeps its records for a later one; a result window has
    // shown the battle's award by now, so the player learns that it is not kept yet.
    const char* szReply = static_cast<const char*>(pData);
    if (!szReply || !szReply[0]) return promptRecordsWait();
    CNetLocalPool pool;
    KVJsonEngine* engine = KVJsonEngine::create(szReply);
    if (!engine) return promptRecordsWait();
    const rapidjson::Value& root = engine->getRootJson();
    const rapidjson::Value& code = KVJsonEngine::getSubDictionary_json(root, "code");
    if (!code.IsInt()) return promptRecordsWait();
    if (code.GetInt() != 1) {
        cocos2d::CCLog("Error response of instanceSyncdata interface!!! code=(%d), errMsg=(%s)", code.GetInt(),
                       KVJsonEngine::getCharValue_json(root, "errMsg", ""));
        return promptRecordsWait();
    }
    const rapidjson::Value& info = KVJsonEngine::getSubDictionary_json(root, "info");
    bool bAcceptable = bActIns ? parseJson_fromInterface_ActIns(engine, info)
                               : parseJson_fromInterface_Instance(engine, info);
    if (!bAcceptable) {
        // The records wait: sent again, they are answered again with the player's figures, and
        // the server pays nothing twice.
        cocos2d::CCLog("CInstanceSyncData::handleReply: the reply cannot be applied, the records wait");
        return promptRecordsWait();
    }
    // The reply's rows, its profile values and the emptying of the family's offline progress
    // are one unit: kept together, or memory and disk stay as they were, the record files stay
    // to be sent again, no window is told and the player reads that it failed.
    if (!applyHeld(true, bActIns)) {
        cocos2d::CCLog("CInstanceSyncData::handleReply: the reply was not stored, the records wait");
        return promptRecordsWait();
    }

    const std::map<std::string, SC_InstanceSync_SyncStatus*>& statuses =
        bActIns ? m_mapSyncStatus_ActIns : m_mapSyncStatus_Instance;
    std::set<std::string, SC_RecordFileOrder> pending = getSetFileIDs(bActIns);
    // Records refused because the server holds their ids for other battles (the device lost its
    // numbering) take new ids, in record order, and are sent again instead of being dropped.
    std::set<std::string> renumbered;
    for (const std::string& name : pending) {
        auto it = statuses.find(name);
        if (it == statuses.end() || it->second->SyncResult == 1 || it->second->LastFileID.empty()) continue;
        if (renumberRecord(bActIns, name, it->second->LastFileID)) renumbered.insert(name);
    }
    {
        // The answered records go on the file writer: a removal can wait on the disk, and the
        // next listing or read of them waits for it instead of this frame.
        KelvoDB::CKVCommitBehind behind("CInstanceSyncData::handleReply: an answered record could not be removed");
        for (const auto& entry : statuses) {
            // Only files of this family that exist are removed: an id naming anything else (another
            // folder, a file that is no record) is not the client's to delete on the server's word.
            if (pending.count(entry.first) && !renumbered.count(entry.first)) removeRecord(entry.first.c_str());
        }
    }

    if (!bActIns) {
        post(E_UIWND_Instance, 3);
        post(E_UIWND_InstanceStage, 0);
    } else {
        post(E_UIWND_Instance_ActIns, 0);
    }
    post(E_UIWND_MainScene_V2, 1);
    post(E_UIWND_MainScene_V2, 6);
    post(E_UIWND_MainScene_V2, 7);
    post(E_UIWND_EverydayActivity, 0);
    post(E_UIWND_GoodSource, 0);
    post(E_UIWND_Storage, 2);

    if (!renumbered.empty() && !bWasResend) {
        // Sent again at once, at the same moment: its reply tells the result windows.
        cocos2d::CCLog("CInstanceSyncData::handleReply: %d record(s) renumbered, sent again", (int)renumbered.size());
        clearBusy.bArmed = false;
        m_bBusy = false;
        m_bResending = true;
        syncRecord();
        if (!m_bBusy) m_bResending = false;
        return;
    }

    const char* szName = bActIns ? "parseJsonData_ActIns" : "parseJsonData_Instance";
    switch (m_eSyncMoment) {
        case eSyncMoment_LeaveResult:
        case eSyncMoment_RequireSync: {
            cc_params params;
            params.push_back(m_nSyncKind);
            CUIWindowManager::shared()->pushUIWnd(E_UIWND_SyncResult, &params);
            break;
        }
        case eSyncMoment_AfterBattle:
            if (statuses.size() == 1 && statuses.begin()->second->SyncResult != 1 &&
                !renumbered.count(statuses.begin()->first)) {
                if (m_nBattleMode == 1 || m_nBattleMode == 3) {
                    post(E_UIWND_SettleAccounts, 0);
                    if (!bActIns) post(E_UIWND_StageMopupResult, 0);
                } else if (m_nBattleMode == 2) {
                    post(E_UIWND_EggResult, 0);
                }
            }
            post(E_UIWND_SettleAccounts, 1);
            cocos2d::CCLog("%s when eSyncMoment_AfterBattle!", szName);
            break;
        case eSyncMoment_QuitBattle: cocos2d::CCLog("%s when eSyncMoment_QuitBattle!", szName); break;
        default: break;
    }
}

void CInstanceSyncData::promptRecordsWait() const
{
    // The quiet sync of a battle left half way (moment 0) showed no award and says nothing.
    if (m_eSyncMoment == eSyncMoment_QuitBattle) return;
    cocos2d::CCSize size = CDeviceConfig::getUISize();
    const std::string strText = CTablePool::shared()->getStrByKeyword("Sync_Waiting");
    // A result window's panel holds the battle's figures down to its middle: over one, the
    // prompt keeps to the band above the panel; elsewhere it stands at the centre.
    CUIWindowManager* pManager = CUIWindowManager::shared();
    bool bOverResult = false;
    for (E_UIWindowId eId : {E_UIWND_SettleAccounts, E_UIWND_SettleAccountsFail, E_UIWND_EggResult,
                             E_UIWND_StageMopupResult})
        bOverResult = bOverResult || (pManager && pManager->isUIWndOnStack(eId));
    const float fY = bOverResult ? size.height - c_fResultPromptHalfHeight : size.height / 2;
    CGuiAction::showPrompt(strText.c_str(), size.width / 2, fY, 24, 2);
}

void CInstanceSyncData::onParkedReplyDropped(const std::string& /*strReply*/)
{
    // The failure would only have cleared the flag; the records stay for the next attempt.
    m_bBusy = false;
    m_bResending = false;
    cocos2d::CCLog("CInstanceSyncData::onParkedReplyDropped: the sync failed undelivered, the records wait");
}
