#include "UIWindow/Login/SessionCatchUp.h"

#include <algorithm>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "local/KVFileCommit.h"

namespace {
CSessionCatchUp* s_pSessionCatchUp = nullptr;

// The first wait after a failed try, and the longest.
const float c_fFirstWait = 2.0f;
const float c_fLongestWait = 60.0f;

std::string userPath()
{
    return KelvoDB::CKVDBConfig::isInitedUserRelated() ? KelvoDB::CKVDBConfig::getUserPath() : std::string();
}
}  // namespace

CSessionCatchUp* CSessionCatchUp::shared()
{
    if (!s_pSessionCatchUp) {
        s_pSessionCatchUp = new CSessionCatchUp();
        ns_PurgeRegistry::registerPurge("CSessionCatchUp", &CSessionCatchUp::purgeShared);
    }
    return s_pSessionCatchUp;
}

void CSessionCatchUp::purgeShared()
{
    if (!s_pSessionCatchUp) return;
    CSessionCatchUp* pOld = s_pSessionCatchUp;
    s_pSessionCatchUp = nullptr;
    // A reply on its way finds no target.
    pOld->m_liveToken.invalidate();
    pOld->stopSaving();
    pOld->release();
}

CSessionCatchUp::CSessionCatchUp()
{
    ns_Liveness::enrol(this, m_liveToken);
}

CSessionCatchUp::~CSessionCatchUp()
{
    ns_Liveness::withdraw(this);
}

CSessionCatchUp::E_State CSessionCatchUp::getState() const
{
    if (!CReplyCatchUp::isBehind()) return eState_UpToDate;
    return m_bFailed ? m_eLastFailure : eState_Checking;
}

const char* CSessionCatchUp::heldKeyword() const
{
    switch (getState()) {
    case eState_Unreachable: return "PaidRequestHeldOffline";
    case eState_CannotSave: return "PaidRequestHeldNoSave";
    default: return "PaidRequestHeld";
    }
}

void CSessionCatchUp::update(float dt, bool bBattle)
{
    if (!CReplyCatchUp::isBehind()) {
        if (m_bReadAfterBattle) {
            // Caught up by a login meanwhile: the read set aside is not needed.
            m_bReadAfterBattle = false;
            m_eStage = eStage_None;
        }
        // Caught up, by this catch-up or a login's: the next fall starts afresh.
        if (m_eStage == eStage_None) {
            m_bFailed = false;
            m_fBackoff = 0.0f;
            m_fWait = 0.0f;
        }
        return;
    }
    if (m_bReadAfterBattle) {
        if (bBattle || CReplyCatchUp::outstanding() > 0) return;
        m_bReadAfterBattle = false;
        if (userPath() != m_strUserPath || !CUserInfo::shared()->m_pUserInfo) {
            m_eStage = eStage_None;
            return;
        }
        cocos2d::CCLog("CSessionCatchUp::update: the battle is over; the read set aside is made again (try %d)",
                       m_nTries);
        send();
        return;
    }
    if (m_eStage != eStage_None) return;
    if (m_fWait > 0.0f) {
        m_fWait = std::max(0.0f, m_fWait - dt);
        return;
    }
    // The request that left the device behind settles first, and a battle's frames are its own.
    if (CReplyCatchUp::outstanding() > 0 || bBattle) return;
    m_strUserPath = userPath();
    if (m_strUserPath.empty() || !CUserInfo::shared()->m_pUserInfo) return;
    m_nBehindCountAtStart = CReplyCatchUp::behindCount();
    ++m_nTries;
    cocos2d::CCLog("CSessionCatchUp::update: the device is behind the server; the user data and the profile are "
                   "read again (try %d)",
                   m_nTries);
    m_eStage = eStage_UserData;
    send();
}

void CSessionCatchUp::send()
{
    const std::string strBody = m_eStage == eStage_UserData ? CUserData::shared()->getPostData()
                                                            : CUserInfo::shared()->getPostData_UserInfo();
    if (strBody.empty() ||
        !CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CSessionCatchUp::response), this,
                                nullptr, false)) {
        fail(eState_Checking, "the request could not be made");
    }
}

void CSessionCatchUp::response(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    if (m_eStage != eStage_UserData && m_eStage != eStage_UserInfo) return;
    if (userPath() != m_strUserPath) {
        // Another player signed in meanwhile: this reply is not theirs.
        m_eStage = eStage_None;
        return;
    }
    SC_RetCodeAndErrMsg result;
    if (!szReply || !CHttpEngine::getResponseResult(szReply, result)) {
        fail(eState_Checking, "the reply has no status");
        return;
    }
    if (result.code != 1) {
        // Only a request that got no answer at all may not have reached the server; a refusal, a
        // status 500 or a body that does not read came from a server that is there.
        const int nHttpStatus = CHttpEngine::replyHttpStatus();
        const std::string strWhat =
            nHttpStatus > 0 ? "the server answered the read with code " + std::to_string(result.code) + " (HTTP " +
                                  std::to_string(nHttpStatus) + ")"
                            : "the server was not reached (code " + std::to_string(result.code) + ")";
        fail(nHttpStatus > 0 ? eState_Checking : eState_Unreachable, strWhat.c_str());
        return;
    }
    if (CTarnelsDelegate::isBattlePlayed()) {
        // The battle keeps the player's data it began with; nothing is applied or sent until it ends.
        cocos2d::CCLog("CSessionCatchUp::response: the read came during a battle; it is set aside and made again "
                       "after the battle");
        m_bReadAfterBattle = true;
        return;
    }
    if (m_eStage == eStage_UserData) {
        // Memory equals the tables in the session: only what the server changed is written.
        if (CUserData::shared()->parseJsonData(pReply, true) != 1) {
            const bool bNotWritten = CUserData::shared()->lastFullSyncNotWritten();
            fail(bNotWritten ? eState_CannotSave : eState_Checking,
                 bNotWritten ? "the user data could not be written" : "the user data was refused");
            return;
        }
        m_eStage = eStage_UserInfo;
        send();
        return;
    }
    CUserInfo* pUserInfo = CUserInfo::shared();
    m_pProfileBefore.reset(pUserInfo->m_pUserInfo ? new SC_UserInfo(*pUserInfo->m_pUserInfo) : nullptr);
    bool bRead = false;
    {
        // The player file's flush goes to the file writer, off the frame the reply lands in.
        KelvoDB::CKVCommitBehind behind;
        bRead = pUserInfo->handleResponse_UserInfo(szReply);
        m_pSaving = behind.group();
    }
    if (!bRead) {
        m_pSaving.reset();
        m_pProfileBefore.reset();
        fail(eState_Checking, "the profile was refused");
        return;
    }
    m_eStage = eStage_Saving;
    finishSaving(0.0f);
}

void CSessionCatchUp::finishSaving(float)
{
    if (m_pSaving && !m_pSaving->isDone()) {
        if (!m_bWaitingForSave) {
            m_bWaitingForSave = true;
            cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
                schedule_selector(CSessionCatchUp::finishSaving), this, 0, false);
        }
        return;
    }
    std::shared_ptr<KelvoDB::CKVCommitGroup> saving = std::move(m_pSaving);
    std::unique_ptr<SC_UserInfo> before = std::move(m_pProfileBefore);
    stopSaving();
    if (saving && !saving->wait()) {
        // The file keeps the profile it had: so does memory.
        CUserInfo* pUserInfo = CUserInfo::shared();
        if (before && pUserInfo->m_pUserInfo) *pUserInfo->m_pUserInfo = *before;
        fail(eState_CannotSave, "the profile could not be saved");
        return;
    }
    succeed();
}

void CSessionCatchUp::stopSaving()
{
    if (!m_bWaitingForSave) return;
    m_bWaitingForSave = false;
    cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CSessionCatchUp::finishSaving), this);
}

void CSessionCatchUp::fail(E_State eWhy, const char* szWhat)
{
    m_eStage = eStage_None;
    m_bFailed = true;
    m_eLastFailure = eWhy;
    m_fBackoff = m_fBackoff <= 0.0f ? c_fFirstWait : std::min(c_fLongestWait, m_fBackoff * 2.0f);
    m_fWait = m_fBackoff;
    cocos2d::CCLog("CSessionCatchUp: %s; the device stays behind and tries again in %.0f s", szWhat, m_fWait);
}

void CSessionCatchUp::succeed()
{
    m_eStage = eStage_None;
    if (!CReplyCatchUp::caughtUpSince(m_nBehindCountAtStart)) {
        // A reply lost meanwhile may hold a change these reads did not see: read again at once.
        cocos2d::CCLog("CSessionCatchUp: the device fell behind again during the reads; they are made again");
        return;
    }
    m_bFailed = false;
    m_fBackoff = 0.0f;
    m_fWait = 0.0f;
    cocos2d::CCLog("CSessionCatchUp: the user data and the profile are the server's again; paid requests go");
    // The hub shows the server's figures; held controls come back with each window's next frame.
    CUIWindowManager* pManager = CUIWindowManager::shared();
    for (int nEvent : {6, 1, 2, 3, 7}) pManager->postEvent(E_UIWND_MainScene_V2, nEvent);
}
