/*
 * Takes the player from event 0 to the town in a chain of steps, each one started by the success
 * of the one before: method and network check, request, reply, account and storage set-up, staged
 * loading, change of windows. The account travels through the instance of CGuiLoginData: the
 * reply's parser fills it and handleInitUser completes and saves it. Failures that reach
 * failAndRetryLater arm a countdown, which update runs down before it enters the chain again from
 * the start. The pending flag, the wait and the delay belong together: the wait counts down, while
 * the delay remembers how long the last one was so that the next can double it.
 */
#include "UIWindow/Login/GuiLogin.h"

#include <algorithm>
#include <string>
#include "analytics/Analytics.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/device/KVDevice.h"
#include "modules/network/KVNetwork.h"
#include "modules/time/KVTime.h"
#include "modules/UIWidget/UINode_Text.h"
#include "sqlite/KVSqliteMgr.h"

using KelvoHelper::CKVNetwork;

namespace {
// The analytics service's id of this game and the attribution channel of the client.
const char* const c_szAnalyticsAppId = "3F9A1C5E7B2D4086A1E3C5B7D9F20468";
const char* const c_szAttributionChannel = "990268923";

// The box is pushed at once when no confirm box is on the stack, queued when the one there is not
// another kind of box, and otherwise left out. failAndRetryLater sets its countdown in all three
// cases, so the retry does not depend on the message being seen.
void showLoginBox(const char* szKeyword)
{
    cc_params params;
    params.push_back(5);
    params.push_back(CTablePool::shared()->getStrByKeyword(szKeyword));
    CUIWindowManager* pManager = CUIWindowManager::shared();
    if (!pManager->isUIWndOnStack(E_UIWND_DialogConfirm)) {
        pManager->pushUIWnd(E_UIWND_DialogConfirm, &params);
    } else if (!CGuiDialogConfirm::isOtherBoxShown()) {
        // The network box is closing (its pop is queued): this box follows it. Another box
        // stays, and the login's own retry goes on beneath it.
        pManager->pushUIWndQueued(E_UIWND_DialogConfirm, &params);
    }
}
}  // namespace

void CGuiLogin::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    KelvoUI::CUINode_Text* pVersion = getUINodeAs<KelvoUI::CUINode_Text>("Text_Version");
    if (!pVersion) return;
    const std::string strPrompt = str("VersionPrompt");
    const char* szVersion = CTarnelsConfig::getVersionNumber();
    // The label needs both halves: without the prompt or the number it is hidden, so a lone prompt
    // or a bare number is not shown.
    if (strPrompt.empty() || !szVersion || !*szVersion) {
        pVersion->setVisible(false);
        return;
    }
    pVersion->setText((strPrompt + szVersion).c_str());
    pVersion->setVisible(true);
}

// Drops a waiting retry before logging in, so the countdown does not start a second attempt beside
// this one. Zeroing the delay makes the next failure wait 1 s again.
void CGuiLogin::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (nEvent != 0) return;
    m_bRetryPending = false;
    m_fRetryDelay = 0.0f;
    handleEnterGame();
}

void CGuiLogin::update(float dt)
{
    // Runs before the early return because responseInitUser needs the age of the request also when
    // no retry is pending.
    m_fSinceRequest += dt;
    if (!m_bRetryPending) return;
    m_fRetryWait -= dt;
    if (m_fRetryWait > 0.0f) return;
    // Cleared before the attempt: the wait is now at or below zero, so a flag left set would start
    // another login on the next update. It would also keep responseInitUser from resending a
    // failed transfer at once.
    m_bRetryPending = false;
    cocos2d::CCLog("CGuiLogin: trying the login again");
    handleEnterGame();
}

void CGuiLogin::failAndRetryLater()
{
    showLoginBox("LoginFailed");
    // Successive failures wait 1, 2, 4, 8 and 16 s; the next doubling gives 32, which is cut to 30
    // and stays there. The delay falls back to zero in onEvent and completeLoaded.
    m_fRetryDelay = m_fRetryDelay <= 0.0f ? 1.0f : std::min(m_fRetryDelay * 2.0f, 30.0f);
    m_fRetryWait = m_fRetryDelay;
    m_bRetryPending = true;
    cocos2d::CCLog("CGuiLogin: the login failed, next attempt in %.0f s", m_fRetryDelay);
}

// The dropped reply's text is not looked at; the closing counts as one more login failure and
// lengthens the wait like the others.
void CGuiLogin::onParkedReplyDropped(const std::string&)
{
    CUIWindowHold hold(this);
    failAndRetryLater();
}

// The login method is tested before the network, so without a known method the network status
// makes no difference and nothing is sent. Mobile and wifi are treated alike.
void CGuiLogin::handleEnterGame()
{
    const E_LoginMethod eMethod = CUserInfo::shared()->m_eLoginMethod;
    const int nNet = CKVNetwork::getNetStatus();
    const bool bKnownMethod = eMethod == eLoginMethod_Own || eMethod == eLoginMethod_Platform;
    if (!bKnownMethod) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleEnterGame() LoginMethod is NONE !!!");
    } else if (nNet == CKVNetwork::kNetStatusMobile || nNet == CKVNetwork::kNetStatusWifi) {
        requestInitUser();
    } else if (nNet == CKVNetwork::kNetStatusNone) {
        showMessageBox(CGuiDialogConfirm::DlgType_ConfirmOnly, "WithoutNetwork");
    } else {
        cocos2d::CCLog("ERROR : CGuiLogin::handleEnterGame() eNetStatus is invalid !!!");
    }
}

void CGuiLogin::requestInitUser()
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    CGuiLoginData* pData = CGuiLoginData::shared();
    std::string strBody;
    switch (pUserInfo->m_eLoginMethod) {
    case eLoginMethod_Own: {
        const SC_RecAccount& account = pData->getAccount();
        // A stored name and password digest are preferred; if either is empty, the device id
        // identifies the player instead.
        if (!account.m_strAccountName.empty() && !account.m_strPwdMD5.empty()) {
            strBody = pData->getPostData_userLogin(account.m_strAccountName, account.m_strPwdMD5);
        } else {
            strBody = pData->getPostData_initializeUserByDeviceID(KelvoHelper::CKVDevice::getDeviceID());
        }
        break;
    }
    case eLoginMethod_Platform:
        // Channel, platform user id and session must all be there, since getPostData_sdkLogin
        // gives an empty body when one is missing.
        if (!pUserInfo->m_strChannel.empty() && !pUserInfo->m_strPlatformUserId.empty() &&
            !pUserInfo->m_strSession.empty()) {
            strBody = pData->getPostData_sdkLogin(KelvoHelper::CKVDevice::getDeviceID(), pUserInfo->m_strChannel,
                                                  pUserInfo->m_strPlatformUserId, pUserInfo->m_strSession);
        } else {
            cocos2d::CCLog(
                "ERROR : CGuiLogin::requestInitUser() m_strChannel or m_strPlatformUserId or m_strSession is empty !!!");
        }
        break;
    default:
        cocos2d::CCLog("ERROR : CGuiLogin::requestInitUser() LoginMethod is NONE !!!");
        break;
    }
    if (strBody.empty()) {
        cocos2d::CCLog("ERROR : CGuiLogin::requestInitUser() post data is empty !!!");
    }
    // Starts the 1 s measure that responseInitUser uses to tell a resend the player confirmed from
    // a failure that came back at once.
    m_fSinceRequest = 0.0f;
    // The reply saves the account: its store gets ready while the request travels.
    if (!strBody.empty()) KelvoDB::CKVSqliteMgr::shared()->openAhead(KelvoDB::LDBT_LocalAccount);
    sendRequest(strBody, httpengine_selector(CGuiLogin::responseInitUser));
}

void CGuiLogin::responseInitUser(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    SC_RetCodeAndErrMsg result;
    // The null test comes first, so the text is parsed only when there is one. Code 1 alone does
    // not mean success: the reply must also pass the account checks in CGuiLoginData.
    if (szReply && CHttpEngine::getResponseResult(szReply, result) && result.code == 1) {
        if (CGuiLoginData::shared()->handleResponse_InitUser(szReply)) {
            // Must follow the parse, which hands CUserInfo the account source that decides between
            // a registration and a login report.
            statistic_account();
            handleInitUser();
            return;
        }
        cocos2d::CCLog("ERROR : CGuiLogin::responseInitUser() bParseSucceed = false !!!");
    }
    // A failed transfer reaches here when the player confirmed the network box: send again.
    const bool bTransferFailed = szReply && (result.code == 902 || result.code == 903);
    // A failure 0.3 s after sending goes to the spaced retry, one after 2.5 s is sent again here.
    // The resend sets the clock back to zero, so transfers that keep failing at once cannot loop
    // without a pause.
    if (bTransferFailed && !m_bRetryPending && m_fSinceRequest >= 1.0f) {
        requestInitUser();
        return;
    }
    failAndRetryLater();
}

void CGuiLogin::handleInitUser()
{
    // A reference, not a copy: the display flag and login time set below land in the shared
    // account, which is then saved.
    SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
    if (account.m_strTNUserID.empty() || account.m_strUserNetKey.empty()) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleInitUser() strTNUserID or strUserNetKey is empty !!!");
        return;
    }
    account.m_nDisplay = 1;
    std::string strNow;
    if (!KelvoHelper::CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime) || strNow.empty()) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleInitUser() strLoginTime is empty !!!");
        return;
    }
    account.m_strLoginTime = strNow;
    // A failed save is logged and the login goes on, because the steps below take the id and key
    // from memory.
    if (!CLocalAccount::shared()->saveRecAccount(account)) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleInitUser() bSaveRecAccount Failed !!!");
    }
    // The user's id and key are set before the per-user storage is initialised, and a failure of
    // either ends the method before the loader starts.
    if (!CUserInfo::shared()->setAccountInfo(account.m_strTNUserID, account.m_strUserNetKey)) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleInitUser() bSetAccountInfo Failed !!!");
        return;
    }
    if (!CTNDataManager::shared()->initDBConfig_UserRelated()) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleInitUser() bInited_UserRelated Failed !!!");
        return;
    }
    // The player's data comes after the definitions' reply: its store gets ready meanwhile.
    KelvoDB::CKVSqliteMgr::shared()->openAhead(KelvoDB::LDBT_UserData);
    // Completion and window are both given here, so false means that a load is already running;
    // that load is left as it was.
    if (!ns_GuiLogin::CDataLoader::shared()->startLoading(loaded_selector(CGuiLogin::completeLoaded), this)) {
        cocos2d::CCLog("ERROR : CGuiLogin::handleInitUser() startLoading Failed !!!");
    }
    // Comes after the per-user set-up because it stores records in CUserData. It runs whatever
    // startLoading answered.
    CGuiLoginData::shared()->dealWithUserPickupGiftRec();
}

void CGuiLogin::completeLoaded()
{
    // This method takes its own window off the stack further down and still has work to do after
    // that, hence the hold.
    CUIWindowHold hold(this);
    m_bRetryPending = false;
    m_fRetryDelay = 0.0f;
    popUIWnd(E_UIWND_Networking);
    // A login failure's box left open while a later attempt went through.
    if (CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_DialogConfirm)) popUIWnd(E_UIWND_DialogConfirm);
    statistic_level();
    CTarnelsDelegate::shared()->requestRedNodeInMainUI();
    CTarnelsDelegate::shared()->getTimeFromServer();
    // The town is pushed before the login window is popped, so the stack is not without both in
    // between. The run state and the guide follow once the town is there.
    pushUIWnd(E_UIWND_MainScene_V2);
    popUIWnd(E_UIWND_Login);
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    CGuideHelper* pGuide = CGuideHelper::shared();
    pGuide->onInit();
    // onInit comes first, then the question whether a guide already runs; a new one is entered
    // only if none does and the trigger answers 1.
    if (!pGuide->isGuideRunning() && pGuide->tryTriggerGuide(1, -1) == 1) pGuide->enterGuide();
}

void CGuiLogin::statistic_account()
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    const std::string& strId = pUserInfo->m_strPlatformUserId;
    // Without a platform user id nothing is reported, not even the set-up of the attribution
    // service.
    if (strId.empty()) return;
    Analytics::Account::setAccountId(strId.c_str());
    Analytics::Attribution::init(c_szAnalyticsAppId, c_szAttributionChannel);
    // A source other than these two sets the account id but reports neither a registration nor a
    // login.
    if (pUserInfo->m_eAccSource == eAccSource_New) {
        Analytics::Attribution::onRegister(strId.c_str());
    } else if (pUserInfo->m_eAccSource == eAccSource_Existing) {
        Analytics::Attribution::onLogin(strId.c_str());
    }
}

void CGuiLogin::statistic_level()
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    const std::string& strId = pUserInfo->m_strPlatformUserId;
    if (strId.empty()) return;
    Analytics::Account::setAccountId(strId.c_str());
    // Called from completeLoaded, after the loader's user info stage, as the level comes from the
    // profile. Without a profile the account id is still set and the level is left out.
    const SC_UserInfo* pProfile = pUserInfo->m_pUserInfo.get();
    if (pProfile) Analytics::Account::setLevel(strId.c_str(), pProfile->m_nLevel);
}
