/*
 * Starts and stops the client inside one test process. Constructing the environment settles the
 * writable folder, purges what an earlier test left, resets static settings, installs recorded
 * sound and a purge observer, and creates the application object; the launch then goes through the
 * native start-up. The waiting helpers step frames until a condition holds. The destructor signals
 * termination, destroys the application and runs the same purge again, so that the next
 * environment does not inherit this one's shared state.
 */
#include "launch_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "BackgroundWait.h"
#include "Network/HttpEngine.h"
#include "local/KVFileCommit.h"
#include "AppController.h"
#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "Config/DeviceConfig.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/TNDataManager.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameStateSeams.h"
#include "GameState/GameState_Logo.h"
#include "Liveness/PurgeRegistry.h"
#include "Notifications/NotificationsMgr.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Common/GuiLogo.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBConfig.h"
#include "modules/network/KVNetwork.h"
#include "modules/webview/BRWebView.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "network/HttpClient.h"
#include "platform/KVResManager.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sqlite/KVSqliteMgr.h"

USING_NS_CC;

namespace launchtest {

namespace {
// The list is a function-local static, made on first use, so the observer and the accessors below
// share it without depending on start-up order.
std::vector<std::string>& purged()
{
    static std::vector<std::string> s_names;
    return s_names;
}

// Only the outermost teardown's names: a purge may run a teardown of its own.
void observePurge(const char* szName, int nDepth)
{
    if (nDepth == 0) purged().push_back(szName);
}

// Everything a launch may have made, in an order that lets each go before what it uses.
void purgeEverything()
{
    // This also runs in the constructor before anything is launched, and again after the
    // application's own teardown, so each purge named here has to cope with a singleton that does
    // not exist.
    unsigned int nCount = 0;
    const char* const* pNames = CGameState_Logo::userTeardownNames(&nCount);
    ns_PurgeRegistry::runTeardown(pNames, nCount);
    pNames = AppDelegate::teardownNames(&nCount);
    ns_PurgeRegistry::runTeardown(pNames, nCount);
    CUIWindowManager::purgeShared();
    CGameStateManager::purgeShared();
    CAudioManager::purgeShared();
    CGuideHelper::purgeShared();
    CGuiGuideMain::purgeShared();
    CGuideUI::purgeShared();
    CTarnelsDelegate::purgeShared();
    CNotificationsMgr::purgeShared();
    CUserData::purgeShared();
    CUserInfo::purgeShared();
    CDefinitionData::purgeShared();
    CGuiLoginData::purgeShared();
    CGuiPlayerAllData::purgeShared();
    ns_GuiLogin::CDataLoader::shared()->resetForTest();
    BRWebView::purgeSharedInstance();
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    CSettings::purgeShared();
    CCacheData::purgeShared();
    CLocalAccount::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    CTNDataManager::purgeShared();
    KelvoUI::CUIInterfaceManager::purgeShared();
    CTablePool::purgeShared();
    CTableManager::purgeShared();
    CKVResManager::purgeShared();
    // Hooks set by a launch or a test go back to null; one left in place, such as the login data
    // pair of the log-out tests, would still answer in the next test.
    CTarnelsDelegate::setGameStateHook(nullptr);
    CGuiDialogConfirm::setLogoutHook(nullptr);
    CGuiDialogConfirm::setSyncRecordHook(nullptr);
    ns_GameStateSeams::setLoginDataHooks(nullptr, nullptr);
    ns_StandIn::resetStandInRecords();
    CDeviceConfig::resetCache();
    SDK::GameSdk::resetCallbacks();
    CDesktopChannelStore::reset();
    // These are static members and keep their values between launches: a flag left true or time
    // already counted would carry one test's logo into the next.
    CGuiLogo::m_bLogoRenderFlag = false;
    CGuiLogo::m_fRenderTime = 0.0f;
}
}  // namespace

// This is a reference to the live list, so copy it before anything clears it or purges again.
const std::vector<std::string>& recordedPurges()
{
    return purged();
}

void clearRecordedPurges()
{
    purged().clear();
}

void noPurge() {}

// The members, m_dir included, are built before this body runs, even when strWritable names
// another folder. The application object comes last, so that it meets purged singletons, reset
// statics and the recording sound backend.
LaunchEnv::LaunchEnv(bool bLaunch, cocos2d::testkit::Harness::Drawing eDrawing, const std::string& strWritable)
    : m_harness(1, 1136, 640, eDrawing)
{
    if (strWritable.empty()) {
        m_dir.useAsWritablePath();
        m_strWritable = m_dir.path();
    } else {
        // Adds the slash if it is missing, so "/tmp/a" becomes "/tmp/a/"; root() appends its
        // folder name directly.
        m_strWritable = strWritable.back() == '/' ? strWritable : strWritable + "/";
        // The old value is copied because setenv below may invalidate the pointer getenv returned.
        // The flag tells a variable that was unset from one that was empty.
        if (const char* szOld = getenv("TARNELS_WRITABLE_PATH")) {
            m_bHadWritable = true;
            m_strOldWritable = szOld;
        }
        setenv("TARNELS_WRITABLE_PATH", m_strWritable.c_str(), 1);
    }
    purgeEverything();
    CTarnelsConfig::setWorkingDirectory(TARNELS_RESOURCE_DIR);
    CTarnelsConfig::setPackageModeEnable(false);
    CGameStateManager::resetResModeForTest();
    CGameState_Logo::resetLogoFrameForTest();
    AppDelegate::resetUpdaterPriorityForTest();
    CocosDenshion::SimpleAudioEngine::sharedEngine()->setBackend(
        std::make_unique<CocosDenshion::CDRecordingAudioBackend>());
    // Installed after purgeEverything(), so that clearing up after an earlier test is not recorded
    // as part of this one.
    ns_PurgeRegistry::setObserver(observePurge);
    purged().clear();
    m_pApp.reset(new AppDelegate());
    m_pApp->setResourceRootPath(TARNELS_RESOURCE_DIR);
    if (bLaunch) {
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor. After a failed launch the test fails but carries on.
        EXPECT_TRUE(launch());
    }
}

LaunchEnv::~LaunchEnv()
{
    // Termination is signalled while the application object still exists. The observer goes only
    // after the last purge, and the list is emptied after that.
    AppController::willTerminate();
    destroyApp();
    purgeEverything();
    ns_PurgeRegistry::setObserver(nullptr);
    purged().clear();
    // Equal paths mean that m_dir supplied the folder and the constructor did not set the variable
    // itself, so there is nothing to restore here.
    if (m_strWritable != m_dir.path()) {
        if (m_bHadWritable) setenv("TARNELS_WRITABLE_PATH", m_strOldWritable.c_str(), 1);
        else unsetenv("TARNELS_WRITABLE_PATH");
    }
}

bool LaunchEnv::launch()
{
    AppDelegate* pApp = m_pApp.get();
    // The native start-up receives the engine launch as a callback and decides when it runs; the
    // result is the one the start-up returns. The callback's raw pointer stays valid because
    // m_pApp keeps ownership.
    return AppController::didFinishLaunching(pApp, [this, pApp]() { return m_harness.launch(pApp); });
}

void LaunchEnv::destroyApp()
{
    // A test may have destroyed the application already; the destructor's call then ends here.
    if (!m_pApp) return;
    // The updaters leave the scheduler before the application's teardown runs, because a target
    // still scheduled would be called on a later frame after its object had gone.
    CCScheduler* pScheduler = CCDirector::sharedDirector()->getScheduler();
    if (CUIWindowManager::shared()) pScheduler->unscheduleUpdateForTarget(CUIWindowManager::shared());
    if (CGameStateManager::hasShared()) pScheduler->unscheduleUpdateForTarget(CGameStateManager::shared());
    pScheduler->unscheduleUpdateForTarget(CAudioManager::shared());
    m_pApp.reset();
}

int LaunchEnv::stepUntilState(E_GameStateType eType, double seconds)
{
    int nFrames = 0;
    const bool bReached = stepUntil(
        [&]() {
            // Counts the checks that found another state. A state that is already current gives 0
            // and one reached after three frames gives 3, so callers test for >= 0 and not for
            // true.
            if (state() == eType) return true;
            ++nFrames;
            return false;
        },
        "game state " + std::to_string((int)eType), seconds);
    return bReached ? nFrames : -1;
}

bool LaunchEnv::stepUntil(const std::function<bool()>& done, const std::string& what, double seconds)
{
    return testwait::stepUntil(m_harness, done, what, seconds);
}

void LaunchEnv::settleHttp(int nFrames)
{
    // Background work is awaited before each frame because a frame that delivers a reply may send
    // the next request.
    for (int i = 0; i < nFrames; ++i) {
        testwait::awaitBackgroundWork(10000);
        m_harness.step(1);
    }
    testwait::settle(m_harness, []() { return CHttpEngine::getRequestsInFlight() == 0; });
}

E_GameStateType LaunchEnv::state() const
{
    // With no manager, before a launch or after a purge, the answer is eGameState_None and
    // shared() is not called.
    return CGameStateManager::hasShared() ? CGameStateManager::shared()->getCurrentGameStateType() : eGameState_None;
}

bool LaunchEnv::loginUser(const std::string& strUserId, const std::string& strKey)
{
    // The account goes into the player record before the user's storage is opened; the result is
    // that of the storage.
    CUserInfo::shared()->setAccountInfo(strUserId, strKey);
    return CTNDataManager::shared()->initDBConfig_UserRelated();
}

}  // namespace launchtest
