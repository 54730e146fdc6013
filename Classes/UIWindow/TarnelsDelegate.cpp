/*
 * Keeps a running session in step with the server and the clock. The timer works only in game
 * states 2 to 5: it sends the badge poll, credits regenerated stamina and writes a waiting
 * last-login time, while onResume sends the polls at once. Replies arrive as text in the parse
 * methods, which set the badges and the clock offset or leave a value for the next tick. Pushed
 * profile and user data go through one write unit, so they are stored together. A separate slot
 * parks a single reply until it is delivered or dropped.
 */
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/Login/SessionCatchUp.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <memory>
#include <utility>
#include <rapidjson/document.h>
#include "Audio/AudioManager.h"
#include "Config/TarnelsConfig.h"
#include "Config/DeviceConfig.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/chat/GuiChatData.h"
#include "UIWindow/UIWindowManager.h"
#include "analytics/Analytics.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "local/KVFileCommit.h"
#include "modules/device/KVDevice.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "sdk/SDKUtils.h"
#include "sdk/SdkHelper.h"

using KelvoHelper::KVJsonEngine;

namespace {
// Null until shared() is first called and again after purgeShared(). spendPhysicalPower reads it
// directly, so that spending does not create a delegate.
CTarnelsDelegate* s_pDelegate = nullptr;
// Without a hook the state counts as 0, which is neither town nor battle, and the timer then does
// nothing.
CTarnelsDelegate::PFN_GameState s_pfnGameState = nullptr;

// In seconds, so the badges are polled every 30 minutes of counted time.
const float c_fRedNodeInterval = 1800.0f;
const char* const c_szActiveGameId = "143";
const char* const c_szActiveSelfChannel = "990268923";
const int c_nStaminaEvent = 1;

// The reply's root when it is a text that parses with an integer "code"; null otherwise.
KVJsonEngine* parseReply(void* pData, int* pCode)
{
    const char* szText = static_cast<const char*>(pData);
    if (!szText || !*szText) return nullptr;
    KVJsonEngine* pEngine = KVJsonEngine::create(szText);
    if (!pEngine) return nullptr;
    // A code that is missing or not an integer becomes INT_MIN, which cannot equal 1, so
    // successInfo treats the reply as an error.
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    *pCode = code.IsInt() ? code.GetInt() : INT_MIN;
    return pEngine;
}

// The reply's "info" when the code is 1 and "info" an object; logs any other code.
const rapidjson::Value* successInfo(KVJsonEngine* pEngine, int nCode, const char* szInterface)
{
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // Code 1 without an object in "info" gives null without a log line, and the caller leaves its
    // state as it was.
    if (nCode == 1) return info.IsObject() ? &info : nullptr;
    const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
    cocos2d::CCLog("Error response of %s interface!!! code=(%d), errMsg=(%s)", szInterface, nCode,
                   errMsg.IsString() ? errMsg.GetString() : "");
    return nullptr;
}

// The user id parameter of the badge and last-login requests.
std::string userIdParam()
{
    // The engine is not released here, so callers open a CNetLocalPool before they call this.
    KVJsonEngine* pEngine = KVJsonEngine::create();
    std::string strUserId = CUserInfo::shared()->m_strTNUserID;
    std::unique_ptr<rapidjson::Value> pParam = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", strUserId.c_str(), *pParam);
    return pEngine->getJsonNodeString(*pParam);
}
}  // namespace

CTarnelsDelegate* CTarnelsDelegate::shared()
{
    // The reference that comes with new belongs to the static pointer, and purgeShared gives it
    // up.
    if (!s_pDelegate) s_pDelegate = new CTarnelsDelegate();
    return s_pDelegate;
}

void CTarnelsDelegate::purgeShared()
{
    if (!s_pDelegate) return;
    CTarnelsDelegate* pDelegate = s_pDelegate;
    // Cleared before the release, so code that runs during the destruction cannot reach the dying
    // object through the static.
    s_pDelegate = nullptr;
    // Replies on their way to the old session must not reach it, even if something still holds it.
    pDelegate->m_liveToken.invalidate();
    pDelegate->release();
}

void CTarnelsDelegate::setGameStateHook(PFN_GameState pfnHook)
{
    s_pfnGameState = pfnHook;
}

CTarnelsDelegate::CTarnelsDelegate()
{
    // Enrolled from construction to destruction. purgeShared invalidates the token earlier,
    // because another holder may keep the object alive after the purge.
    ns_Liveness::enrol(this, m_liveToken);
}

CTarnelsDelegate::~CTarnelsDelegate()
{
    ns_Liveness::withdraw(this);
}

namespace {
// State 2 is the only one accepted here and not by isBattlePlayed, which starts at 3.
bool inTownOrBattle()
{
    int nState = s_pfnGameState ? s_pfnGameState() : 0;
    return nState >= 2 && nState <= 5;
}
}  // namespace

bool CTarnelsDelegate::isBattlePlayed()
{
    const int nState = s_pfnGameState ? s_pfnGameState() : 0;
    return nState >= 3 && nState <= 5;
}

void CTarnelsDelegate::onPause()
{
    cocos2d::CCDirector::sharedDirector()->stopAnimation();
    CAudioManager::shared()->pauseBackgroundMusic();
    CAudioManager::shared()->pauseAllSoundEffects();
}

void CTarnelsDelegate::onResume()
{
    cocos2d::CCDirector::sharedDirector()->startAnimation();
    CAudioManager::shared()->resumeBackgroundMusic();
    CAudioManager::shared()->resumeAllSoundEffects();

    CUserInfo* pUserInfo = CUserInfo::shared();
    // This part depends only on a known platform user id, not on the game state, so it also runs
    // outside town and battle.
    if (!pUserInfo->m_strPlatformUserId.empty()) {
        requestActiveAccount();
        std::string strAccount = pUserInfo->m_strPlatformUserId;
        Analytics::Account::setAccountId(strAccount.c_str());
        if (pUserInfo->m_pUserInfo) Analytics::Account::setLevel(strAccount.c_str(), pUserInfo->m_pUserInfo->m_nLevel);
    }
    if (inTownOrBattle()) {
        requestRedNodeInMainUI();
        // The reply to this request ends in updatePhysicalPower, so stamina that regenerated
        // during the pause is credited as soon as it arrives.
        getTimeFromServer();
        requestUpdateLastLoginTime();
    }
}

void CTarnelsDelegate::timer(float dt)
{
    // Outside these states the clocks below stand still as well, so that time does not count
    // towards the next poll.
    if (!inTownOrBattle()) return;
    // A device left behind the server by a reply reads the server again by itself, in the town.
    CSessionCatchUp::shared()->update(dt, isBattlePlayed());
    m_fRedNodeClock += dt;
    if (m_fRedNodeClock > c_fRedNodeInterval) {
        requestRedNodeInMainUI();
        m_fRedNodeClock = 0.0f;
    }
    CGuiChatData::shared()->updateChat(dt);
    m_fStaminaClock += dt;
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // The clock only decides when to look. The amount is worked out from timestamps, so a late or
    // skipped check loses no stamina. Until the server time is known nothing is credited here,
    // since the offset would mean nothing.
    if (m_bServerTimeKnown && pRecord && m_fStaminaClock > (float)pRecord->m_nPhyReEveryNeedTime) {
        updatePhysicalPower();
        m_fStaminaClock = 0.0f;
    }
    updateLastLoginTime();
}

// Credits the whole intervals passed since the stored time and moves that time on by just those
// intervals, so the started one is kept. With an interval of 300 and 1000 seconds passed, 3 points
// are added, the time moves by 900 and 100 seconds count towards the next point. Returns 1 when
// something was credited, otherwise 0 with the record unchanged.
int CTarnelsDelegate::updatePhysicalPower()
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    const SC_UserInfo* pRecord = pUserInfo->m_pUserInfo.get();
    if (!pRecord || pRecord->m_strPhyReRemainingTime.empty()) return 0;
    if (pRecord->m_nPhysicalPower >= pRecord->m_nTotalPhysicalPower) return 0;
    // Not positive: nothing can regenerate, and nothing is divided by it.
    const int nInterval = pRecord->m_nPhyReEveryNeedTime;
    if (nInterval <= 0) return 0;
    long nLast = 0;
    long nLocal = 0;
    if (!KelvoHelper::CKVTime::convertTime(pRecord->m_strPhyReRemainingTime, &nLast)) return 0;
    if (!KelvoHelper::CKVTime::getLocalTime(&nLocal)) return 0;
    // The offset is server time minus device time, so the sum can be compared with the stored
    // time, which is kept in server time.
    const long nNow = nLocal + m_nServerTimeOffset;
    long n = (nNow - nLast) / nInterval;
    // A stored time that lies ahead of the present would give a negative count.
    if (n < 0) n = 0;
    // Caps the credit at the maximum: at 48 of 50 with 3 intervals passed, 2 points are added and
    // the time moves by two intervals.
    const long nRoom = (long)pRecord->m_nTotalPhysicalPower - pRecord->m_nPhysicalPower;
    if (n > nRoom) n = nRoom;
    if (n < 1) return 0;

    tm stNew = {};
    std::string strNew;
    // The new time is converted before anything is written, so a failed conversion cannot leave
    // the power raised with the old time, which would credit the same intervals again.
    if (!KelvoHelper::CKVTime::convertTime(nLast + n * nInterval, &stNew) ||
        !KelvoHelper::CKVTime::convertTime(stNew, strNew, KelvoHelper::E_TimeFormat_DateTime)) {
        return 0;
    }
    const int nPower = pRecord->m_nPhysicalPower + (int)n;
    {
        // One save of the player file for both fields, flushed by the file writer off the frame.
        KelvoDB::CKVCommitBehind behind("ERROR : CUserInfo::endBatch() the player record could not be saved !!!");
        // Declared after the commit-behind object and therefore destroyed before it, so the batch
        // closes while that object is still in effect.
        CUserInfoBatch batch;
        pUserInfo->setPhysicalPower(nPower);
        pUserInfo->setPhyReRemainingTime(strNew);
    }
    // Posted after the block has closed, when both fields already hold their new values.
    CUIWindowManager::shared()->postEvent(E_UIWND_MainScene_V2, c_nStaminaEvent);
    return 1;
}

// Takes stamina off and, when the player was at or above the maximum, starts the regeneration time
// at the present moment. Otherwise the full period before would count as regeneration: going from
// 50 of 50 to 44 would be refilled at the next check. Below the maximum the stored time stays, so
// a started interval is not lost. Without a record or with a cost of zero or less there is nothing
// to do, and the result is true.
bool CTarnelsDelegate::spendPhysicalPower(int nCost)
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    const SC_UserInfo* pRecord = pUserInfo->m_pUserInfo.get();
    if (!pRecord || nCost <= 0) return true;
    // A cost above what is left ends at 0, so 4 minus 6 gives 0.
    const int nLeft = std::max(0, pRecord->m_nPhysicalPower - nCost);
    CUserInfoBatch batch;
    if (pRecord->m_nPhysicalPower >= pRecord->m_nTotalPhysicalPower) {
        long nLocal = 0;
        tm stNow = {};
        std::string strNow;
        // Without a delegate the device's own time is used.
        const long nOffset = s_pDelegate ? s_pDelegate->m_nServerTimeOffset : 0;
        // If the time cannot be read or converted, the old one stays and the stamina is still
        // taken.
        if (KelvoHelper::CKVTime::getLocalTime(&nLocal) && KelvoHelper::CKVTime::convertTime(nLocal + nOffset, &stNow) &&
            KelvoHelper::CKVTime::convertTime(stNow, strNow, KelvoHelper::E_TimeFormat_DateTime)) {
            pUserInfo->setPhyReRemainingTime(strNow);
        }
    }
    pUserInfo->setPhysicalPower(nLeft);
    // The result tells whether the save worked, so a caller can react to a failed one.
    return batch.commit();
}

// Writes a waiting time once. It is taken out before the write, and without a player record it is
// dropped.
void CTarnelsDelegate::updateLastLoginTime()
{
    if (m_strPendingLastLoginTime.empty()) return;
    std::string strTime = std::move(m_strPendingLastLoginTime);
    // A moved-from string has no specified content, so the clear is what makes the test at the top
    // succeed on the next tick.
    m_strPendingLastLoginTime.clear();
    CUserInfo* pUserInfo = CUserInfo::shared();
    // The player file's flush goes to the file writer, off the frame.
    KelvoDB::CKVCommitBehind behind;
    if (pUserInfo->m_pUserInfo) pUserInfo->setLastLoginTime(strTime);
}

void CTarnelsDelegate::setLastLoginTime(const char* szTime)
{
    // Replaces a time that is still waiting; null or an empty text cancels it.
    m_strPendingLastLoginTime = szTime ? szTime : "";
}

// True means only that the engine took the request. The outcome arrives later through the callback
// on this object. An empty body is refused without a log line.
bool CTarnelsDelegate::sendToGameServer(const std::string& strBody, SEL_HttpReply pfnCallback, const char* szWhat,
                                        bool bReplySaved)
{
    if (strBody.empty()) return false;
    // The session's polls: a hung one must hold up no request of the player's.
    if (CHttpEngine::onBackgroundRequest(E_Url_GameServer, strBody, pfnCallback, this, bReplySaved)) return true;
    cocos2d::CCLog("CTarnelsDelegate::%s: the request was not sent", szWhat);
    return false;
}

std::string CTarnelsDelegate::getPostData_redNode()
{
    CNetLocalPool pool;
    SC_HttpPostDataStructure data("getUserModelStatusInfo", userIdParam(), "doService");
    return CNetMethod::getHttpPostData(data);
}

std::string CTarnelsDelegate::getServerTimePostData()
{
    // Takes no parameter, so unlike its two neighbours it builds no JSON here and opens no pool.
    SC_HttpPostDataStructure data("getServerTime", "", "doService");
    return CNetMethod::getHttpPostData(data);
}

std::string CTarnelsDelegate::getUpdateLastLoginTimePostData()
{
    CNetLocalPool pool;
    SC_HttpPostDataStructure data("updateLastLoginTime", userIdParam(), "doService");
    return CNetMethod::getHttpPostData(data);
}

void CTarnelsDelegate::requestRedNodeInMainUI()
{
    // The cast to the general callback type works because sendToGameServer passes this same object
    // as the target.
    sendToGameServer(getPostData_redNode(), (SEL_HttpReply)&CTarnelsDelegate::parseJsonData_redNode,
                     "requestRedNodeInMainUI");
}

void CTarnelsDelegate::getTimeFromServer()
{
    sendToGameServer(getServerTimePostData(), (SEL_HttpReply)&CTarnelsDelegate::parseJsonServerTimeData,
                     "getTimeFromServer");
}

void CTarnelsDelegate::requestUpdateLastLoginTime()
{
    // The server keeps the new time in the profile and so does the device: a lost reply is caught
    // up at the next start like a player's.
    sendToGameServer(getUpdateLastLoginTimePostData(),
                     (SEL_HttpReply)&CTarnelsDelegate::parseJsonUpdateLastLoginTimeData, "requestUpdateLastLoginTime",
                     true);
}

void CTarnelsDelegate::parseJsonData_redNode(void* pData)
{
    CNetLocalPool pool;
    int nCode = 0;
    KVJsonEngine* pEngine = parseReply(pData, &nCode);
    if (!pEngine) return;
    const rapidjson::Value* pInfo = successInfo(pEngine, nCode, "getUserModelStatusInfo");
    if (!pInfo) return;
    // A key missing from the reply leaves its badge as it was. The friends badge follows the reply
    // both ways, so a later false takes it down.
    if (KVJsonEngine::checkObjectExist_json(*pInfo, "Friends")) {
        m_bFriendsBadge = KVJsonEngine::getBooleanValue_json(*pInfo, "Friends", false);
    }
    // Raised, the mail badge stays raised until the town clears it after a handled mail reply.
    if (KVJsonEngine::checkObjectExist_json(*pInfo, "Email")) {
        m_bMailBadge = m_bMailBadge || KVJsonEngine::getBooleanValue_json(*pInfo, "Email", false);
    }
}

void CTarnelsDelegate::parseJsonServerTimeData(void* pData)
{
    CNetLocalPool pool;
    int nCode = 0;
    KVJsonEngine* pEngine = parseReply(pData, &nCode);
    if (!pEngine) return;
    const rapidjson::Value* pInfo = successInfo(pEngine, nCode, "getServerTime");
    if (!pInfo) return;
    const int nTimeStamp = KVJsonEngine::getIntValue_json(*pInfo, "timeStamp", 0);
    long nLocal = 0;
    // A timestamp of zero or less, which includes a missing one, is ignored, and an offset from an
    // earlier reply stays in use.
    if (nTimeStamp <= 0 || !KelvoHelper::CKVTime::getLocalTime(&nLocal)) return;
    m_bServerTimeKnown = true;
    // With a server time of 1000600 and a device time of 1000000 the offset is 600. It has to be
    // set before the call below, which adds it to the device time.
    m_nServerTimeOffset = (int)(nTimeStamp - nLocal);
    updatePhysicalPower();
}

void CTarnelsDelegate::parseJsonUpdateLastLoginTimeData(void* pData)
{
    CNetLocalPool pool;
    int nCode = 0;
    KVJsonEngine* pEngine = parseReply(pData, &nCode);
    if (!pEngine) return;
    const rapidjson::Value* pInfo = successInfo(pEngine, nCode, "updateLastLoginTime");
    if (!pInfo) return;
    // Only stored here; the next timer tick in town or battle writes it to the player record. A
    // reply without the field leaves an empty text, which means nothing is waiting.
    m_strPendingLastLoginTime = KVJsonEngine::getStringValue_json(*pInfo, "LastLoginTime", "");
}

namespace {
// What of a reply the session takes in: its profile, only while there is one to refresh (the login
// reads the first one whole), and its user-data sections. Both null when it carries neither. The
// caller holds a CNetLocalPool for the engine.
struct SC_PushedParts
{
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pProfile = nullptr;
    const rapidjson::Value* pSections = nullptr;
    bool any() const { return pProfile || pSections; }
};

// The returned pointers lead into the engine's document, so they can be used only while the
// caller's pool is open. The reply's code is not looked at: what counts is whether the parts are
// there. Text that does not parse, or has no object in "info", gives an empty result.
SC_PushedParts pushedPartsOf(const char* szText)
{
    SC_PushedParts parts;
    if (!szText || !*szText) return parts;
    KVJsonEngine* pEngine = KVJsonEngine::create(szText);
    if (!pEngine || !pEngine->getRootJson().IsObject()) return parts;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return parts;
    const rapidjson::Value& userInfo = KVJsonEngine::getSubDictionary_json(info, "UserInfo");
    const rapidjson::Value& userData = KVJsonEngine::getSubDictionary_json(info, "UserData");
    parts.pEngine = pEngine;
    if (userInfo.IsObject() && CUserInfo::shared()->m_pUserInfo) parts.pProfile = &userInfo;
    if (CUserData::carriesSections(userData)) parts.pSections = &userData;
    return parts;
}

// The profile and the sections are one unit with whatever else the unit holds.
void applyParts(const SC_PushedParts& parts, CUserDataReplyWrite& unit)
{
    if (parts.pProfile) unit.playerProfile(parts.pEngine, *parts.pProfile);
    if (parts.pSections) CUserData::shared()->applyUserData(parts.pEngine, *parts.pSections, unit);
}
}  // namespace

// True also covers a reply with nothing to take in. False means that the unit could not be
// finished, and the player has then been shown a prompt.
bool CTarnelsDelegate::parseJsonData_multiDevice(void* pData)
{
    // Declared before the write unit, so it is destroyed after it and the parsed values last until
    // the unit is done.
    CNetLocalPool pool;
    const SC_PushedParts parts = pushedPartsOf(static_cast<const char*>(pData));
    if (!parts.any()) return true;
    // All of them or, refused or not saved, none, memory and disk alike.
    CUserDataReplyWrite unit({}, "CTarnelsDelegate::parseJsonData_multiDevice");
    applyParts(parts, unit);
    if (unit.finish()) return true;
    const cocos2d::CCSize size = CDeviceConfig::getUISize();
    CGuiAction::showPrompt(ns_ReplyFailure::text().c_str(), size.width / 2, size.height / 2, 24, 2);
    return false;
}

// Only adds to the caller's unit. Finishing it, and handling a failure, is left to the caller, so
// the parts succeed or fail with the rest of that unit.
void CTarnelsDelegate::applyPushedParts(const char* szText, CUserDataReplyWrite& unit)
{
    CNetLocalPool pool;
    applyParts(pushedPartsOf(szText), unit);
}

std::string CTarnelsDelegate::getClientIP()
{
    return SDK::Helper::getIP();
}

std::string CTarnelsDelegate::getPostData_ForActiveAccount()
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    const SC_UserInfo* pRecord = pUserInfo->m_pUserInfo.get();
    // Without a player record there is no role to report; the empty text tells
    // requestActiveAccount to send nothing.
    if (!pRecord) return std::string();
    std::string strReport = CTarnelsConfig::getUrlForActiveAccount();
    // Each value is URL-encoded on its own, so a character such as & inside one cannot split the
    // query.
    strReport += "?GameId=" + SDKUtils::UrlEncode(c_szActiveGameId);
    strReport += "&PlatformId=" + SDKUtils::UrlEncode(pUserInfo->m_strPlatformUserId);
    strReport += "&RoleId=" + SDKUtils::UrlEncode(std::to_string(pRecord->m_nUserID));
    strReport += "&ServerId=" + SDKUtils::UrlEncode(CTarnelsConfig::getCentralServerID());
    strReport += "&SelfChannel=" + SDKUtils::UrlEncode(c_szActiveSelfChannel);
    strReport += "&ChildChannel=";
    strReport += "&Ip=" + SDKUtils::UrlEncode(getClientIP());
    strReport += "&DeviceId=" + SDKUtils::UrlEncode(KelvoHelper::CKVDevice::getDeviceID());
    return strReport;
}

void CTarnelsDelegate::requestActiveAccount()
{
    std::string strReport = getPostData_ForActiveAccount();
    if (strReport.empty()) return;
    if (!CHttpEngine::onBackgroundRequest(CTarnelsConfig::getUrlForActiveAccount(), strReport,
                                          (SEL_HttpReply)&CTarnelsDelegate::responseActiveAccount, this)) {
        cocos2d::CCLog("Send CTarnelsDelegate::requestActiveAccount failed !!!");
    }
}

// Only logs the result; no session state depends on this reply. A missing "Code" is logged as 0.
void CTarnelsDelegate::responseActiveAccount(void* pData)
{
    const char* szText = static_cast<const char*>(pData);
    CNetLocalPool pool;
    KVJsonEngine* pEngine = (szText && *szText) ? KVJsonEngine::create(szText) : nullptr;
    if (!pEngine) {
        cocos2d::CCLog("CTarnelsDelegate::responseActiveAccount failed !!!");
        return;
    }
    cocos2d::CCLog("CTarnelsDelegate::responseActiveAccount Code = %d",
                   KVJsonEngine::getIntValue_json(pEngine->getRootJson(), "Code", 0));
}

void CTarnelsDelegate::setHttpEngineData(cocos2d::CCObject* pTarget, SEL_HttpReply pfnCallback, std::string strReply)
{
    // There is one slot, so a reply still parked is dropped first and its target is told. This has
    // to come before the assignments, since dropping resets the target and the callback.
    dropHttpEngineResponse();
    m_parkedTarget = CLiveTarget(pTarget);
    m_pfnParkedCallback = pfnCallback;
    m_strParkedReply = std::move(strReply);
    m_bParked = true;
}

void CTarnelsDelegate::exeHttpEngineResponse()
{
    if (!m_bParked) return;
    // Cleared before the call, so a callback that comes back here finds nothing to run twice, and
    // one that parks a new reply keeps it.
    m_bParked = false;
    // Held for the call: the callback may purge this delegate or close the target's window.
    CLiveTarget target = m_parkedTarget;
    SEL_HttpReply pfnCallback = m_pfnParkedCallback;
    std::string strReply = std::move(m_strParkedReply);
    m_parkedTarget.reset();
    cocos2d::CCObject* pTarget = target.get();
    // The target may have been destroyed while the reply was parked. The log line is written only
    // if a target had been set.
    if (!pTarget || !pfnCallback) {
        if (target.isSet()) cocos2d::CCLog("CTarnelsDelegate::exeHttpEngineResponse: the reply's target is gone");
        return;
    }
    // The extra reference keeps the target alive until the callback returns. The text belongs to a
    // local string, so a callback that needs it later has to copy it.
    pTarget->retain();
    (pTarget->*pfnCallback)(const_cast<char*>(strReply.c_str()));
    pTarget->release();
}

// Empties the slot before telling the target, so a listener that parks another reply from its
// handler does not have it wiped here. A target that is gone or is not a CParkedReplyListener is
// not told, and the text is then discarded.
void CTarnelsDelegate::dropHttpEngineResponse()
{
    if (!m_bParked) return;
    m_bParked = false;
    CLiveTarget target = m_parkedTarget;
    std::string strReply = std::move(m_strParkedReply);
    m_parkedTarget.reset();
    m_pfnParkedCallback = nullptr;
    cocos2d::CCLog("CTarnelsDelegate::dropHttpEngineResponse: a parked reply was dropped undelivered");
    CParkedReplyListener* pListener = dynamic_cast<CParkedReplyListener*>(target.get());
    if (pListener) pListener->onParkedReplyDropped(strReply);
}
