/*
 * Runs the login stage and answers the channel store's callbacks. A good init raises the
 * check-login flag; the state's update lowers it and opens the store's login, whose callback
 * either records the platform data and tells the login window, or plans another attempt through
 * the same flag. The log-out closes windows and sound and returns to the logo state. The message
 * box's hook joins the reset of the user's local data to that log-out.
 */
#include "GameState/GameState_Login.h"

#include <algorithm>
#include "Audio/AudioManager.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameStateSeams.h"
#include "Notifications/NotificationsMgr.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base_inc/KVDBConfig.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "sdk/GameSdk.h"
#include "sqlite/KVSqliteMgr.h"

USING_NS_CC;

namespace {
CGameState_Login* s_pLogin = nullptr;

bool isPresent(const char* sz)
{
    return sz && *sz;
}

// Passing a null pointer to %s is undefined behaviour, so the log gets this text instead.
const char* shown(const char* sz)
{
    return sz ? sz : "(null)";
}
}  // namespace

// The game-state manager takes over the one reference.
CGameState_Login* CGameState_Login::shared()
{
    if (!s_pLogin) s_pLogin = new CGameState_Login();
    return s_pLogin;
}

CGameState_Login::~CGameState_Login()
{
    // Only the object the pointer names clears it; the next shared() then builds a new one.
    if (s_pLogin == this) s_pLogin = nullptr;
}

void CGameState_Login::onEnter()
{
    CSettings* pSettings = CSettings::shared();
    if (pSettings->loadSettings()) {
        int nValue = 0;
        // One setting drives both music and effects: 1 is on, 2 is off, and another value leaves
        // the audio as it is.
        if (pSettings->getCached(eSettingsKey_Music, &nValue) && (nValue == 1 || nValue == 2)) {
            CAudioManager::shared()->setBackgroundMusicEnable(nValue == 1);
            CAudioManager::shared()->setSoundEffectEnable(nValue == 1);
        }
        // Here the scale differs from the music's: 0 is on and 1 is off.
        if (pSettings->getCached(eSettingsKey_LocalNotifications, &nValue) && (nValue == 0 || nValue == 1)) {
            CNotificationsMgr::shared()->setLocalNotificationsEnable(nValue == 0);
        }
    }
    CUserInfo::shared()->m_eLoginMethod = eLoginMethod_None;
    // Each entry starts a new run of failures. m_bCheckLogin is left alone, so an init callback
    // that came before this state was entered still leads to a login.
    m_fRetryDelay = 0.0f;
    m_fRetryWait = 0.0f;
    m_bFailureShown = false;
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_Login);
}

void CGameState_Login::onExit()
{
    CUIWindowManager::shared()->popUIWnd(E_UIWND_Login);
}

void CGameState_Login::update(float dt)
{
    if (!m_bCheckLogin) return;
    // The wait runs down only while this state is current and the flag is set. The frame that uses
    // it up returns too, so the login opens one frame later.
    if (m_fRetryWait > 0.0f) {
        m_fRetryWait -= dt;
        return;
    }
    // Lowered before login(): a store that fails at once calls back inside that call and raises
    // the flag again, and lowering it afterwards would lose the retry.
    m_bCheckLogin = false;
    SDK::GameSdk::setLoginCallback(ns_GameState_Login::SDK_LoginCB);
    SDK::GameSdk::login();
}

void CGameState_Login::retryLoginAfterFailure()
{
    // Successive failures wait 1, 2, 4, 8, 16 and then 30 s, as 32 is capped.
    m_fRetryDelay = m_fRetryDelay <= 0.0f ? 1.0f : std::min(m_fRetryDelay * 2.0f, 30.0f);
    m_fRetryWait = m_fRetryDelay;
    m_bCheckLogin = true;
    CCLog("CGameState_Login: the store login failed, next attempt in %.0f s", m_fRetryDelay);
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // If another confirm box is already open, m_bFailureShown stays false: a later failure can
    // still show the message, and a good login will not close a box that is not ours.
    if (m_bFailureShown || pManager->isUIWndOnStack(E_UIWND_DialogConfirm)) return;
    m_bFailureShown = true;
    cc_params params;
    params.push_back(CGuiDialogConfirm::DlgType_ConfirmOnly);
    params.push_back(CTablePool::shared()->getStrByKeyword("PlayWithoutNetwork"));
    pManager->pushUIWnd(E_UIWND_DialogConfirm, &params);
}

void CGameState_Login::onLoginSucceeded()
{
    m_fRetryDelay = 0.0f;
    m_fRetryWait = 0.0f;
    if (!m_bFailureShown) return;
    m_bFailureShown = false;
    CUIWindowManager::shared()->popUIWnd(E_UIWND_DialogConfirm);
}

namespace ns_GameState_Login {

const char* const c_szPlatformChannelId = "990268923";

void SDK_InitCB(int nCode)
{
    if (nCode == 0) {
        CCLog("SDK_Init Succeed !!!");
        CGameState_Login::shared()->setCheckLogin(true);
    } else {
        CCLog("SDK_Init Failed !!!");
        CGameState_Login::shared()->setCheckLogin(false);
    }
}

void SDK_LoginCB(int nCode, const char* szUserId, const char* szPlatformId, const char* szSession)
{
    // Code 0 alone is not enough: a null or empty user id, platform id or session takes the
    // failure path.
    if (nCode == 0 && isPresent(szUserId) && isPresent(szPlatformId) && isPresent(szSession)) {
        CCLog("SDK_LoginCB Success: %d, %s, %s", nCode, szUserId, szPlatformId);
        CGameState_Login::shared()->onLoginSucceeded();
        CUserInfo* pUserInfo = CUserInfo::shared();
        pUserInfo->m_eLoginMethod = eLoginMethod_Platform;
        // A refusal is only logged, and the login goes on.
        if (!pUserInfo->setPlatformInfo(c_szPlatformChannelId, szPlatformId, szSession)) {
            CCLog("ns_GameState_Login::SDK_LoginCB: the player record kept its platform information");
        }
        CUIWindowManager::shared()->postEvent(E_UIWND_Login, 0);
        SDK::GameSdk::setLogoutCallback(SDK_LogoutCB);
        SDK::GameSdk::setCloseUserCenterCB(SDK_CloseUserCenterCB);
        return;
    }
    // The session itself stays out of the log; only its presence is written.
    CCLog("SDK_LoginCB Failed: %d, %s, %s, session %s", nCode, shown(szUserId), shown(szPlatformId),
          isPresent(szSession) ? "given" : "missing");
    CUserInfo::shared()->m_eLoginMethod = eLoginMethod_None;
    // Opened again from the login state's update, not from here: a store that fails at once
    // would otherwise call back into itself until the stack runs out.
    CGameState_Login::shared()->retryLoginAfterFailure();
}

void SDK_LogoutCB()
{
    CCLog("I'm SDK_LogoutCB, HaHa...");
    CGuideHelper::shared()->exitGuide();
    CGameStateManager* pManager = CGameStateManager::shared();
    E_GameStateType eCurrent = pManager->getCurrentGameStateType();
    // These three states are left by way of the run state, so their onExit and the run state's
    // onEnter are over before the windows are cleared.
    if (eCurrent == eGameState_Fight || eCurrent == eGameState_Egg || eCurrent == eGameState_PlantZombie) {
        pManager->changeToGameState(eGameState_Run);
    }
    // Cleared before the change to the logo state, so that windows opened on entering it are not
    // closed again.
    CUIWindowManager::shared()->clearAllUIWnd();
    KelvoUI::CUIInterfaceManager::shared()->removeAllUIInterface();
    CAudioManager::shared()->stopBackgroundMusic();
    CAudioManager::shared()->stopAllSoundEffects();
    pManager->changeToGameState(eGameState_Logo);
}

void SDK_CloseUserCenterCB()
{
    CCLog("I'm SDK_CloseUserCenterCB, HaHa...");
}

void ClearAllLocalData()
{
    // Closed first, so that no open database refers to files the next step deletes.
    KelvoDB::CKVSqliteMgr::shared()->closeAllDB();
    if (!KelvoDB::CKVDBConfig::clrRootPath()) CCLog("ns_GameState_Login::ClearAllLocalData: the root was not removed");
    CLocalAccount::shared()->clearMapSCRecAccount();
    ns_GameStateSeams::clearLoginAccount();
}

void ClearUserLocalData()
{
    KelvoDB::CKVSqliteMgr::shared()->closeAllDB();
    std::string strUserId = ns_GameStateSeams::loginUserId();
    // With no user id the databases are closed by now, but no folder is touched.
    if (strUserId.empty()) return;
    // The registry refuses an id that is not one plain folder name, so nothing outside the root
    // can be named here.
    if (!KelvoDB::CKVDBConfig::clrAccountPath(strUserId.c_str())) {
        CCLog("ns_GameState_Login::ClearUserLocalData: the folder of user \"%s\" was not removed", strUserId.c_str());
    }
}

void setDialogHooks()
{
    CGuiDialogConfirm::setLogoutHook([]() {
        // The reset comes first, so the user's databases are closed and the folder handled before
        // the log-out changes state.
        ClearUserLocalData();
        SDK_LogoutCB();
    });
}

}  // namespace ns_GameState_Login
