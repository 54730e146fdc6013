// Launch: the updaters, the logo's frames and the first entry into the login state.
#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "Config/TarnelsConfig.h"
#include "GameServerEnvironment.h"
#include "GameState/GameState_Login.h"
#include "analytics/AnalyticsService.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameState_Logo.h"
#include "Notifications/NotificationsMgr.h"
#include "Table/TableManager.h"
#include "UIWindow/Common/GuiLogo.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBConfig.h"
#include "cocos2d.h"
#include "launch_env.h"
#include "platform/KVResManager.h"

USING_NS_CC;
using launchtest::LaunchEnv;

namespace {
int priorityOf(CCObject* pTarget)
{
    int nPriority = 0;
    return CCDirector::sharedDirector()->getScheduler()->getUpdatePriority(pTarget, &nPriority) ? nPriority : 0;
}
}  // namespace

TEST(Launch, UpdatersRunStatesThenWindowsThenAudioAtTheFirstThreePriorities)
{
    LaunchEnv env;
    EXPECT_EQ(priorityOf(CGameStateManager::shared()), -1024);
    EXPECT_EQ(priorityOf(CUIWindowManager::shared()), -1023);
    EXPECT_EQ(priorityOf(CAudioManager::shared()), -1022);
    // The one scene carries the root layer, and the logo state is current before any frame.
    EXPECT_NE(CUIWindowManager::shared()->getUIRootLayer(), nullptr);
    EXPECT_EQ(env.state(), eGameState_Logo);
}

TEST(Launch, TheNativeStartReportsTheStartAndStartsTheAnalytics)
{
    CAnalyticsService::reset();
    LaunchEnv env;
    const auto& calls = CAnalyticsService::shared()->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], std::string("Game::onStart ") + CTarnelsConfig::getAnalyticsAppId() + " 990268923");
    EXPECT_EQ(std::string(CTarnelsConfig::getAnalyticsAppId()).find_first_not_of("0123456789ABCDEF"),
              std::string::npos);
    // The channel store was initialised at once, so the login state will open its login.
    EXPECT_TRUE(CGameState_Login::shared()->isCheckLogin());
    env.settleHttp();
    std::vector<std::string> methods;
    for (const auto& e : gameserver::GameServer::shared().log())
        if (e.methodName == "doService") methods.push_back(e.method);
    EXPECT_EQ(methods, std::vector<std::string>{"updateEnterLoginTime"});
}

TEST(Launch, TheFirstLogoFrameOnlyShowsTheLogoAndTheSecondLoadsTheResources)
{
    LaunchEnv env;
    env.step(1);
    EXPECT_FALSE(CGameStateManager::shared()->isResLoaded());
    EXPECT_EQ(CTableManager::shared()->getResTabData(E_TAB_UI), nullptr);
    EXPECT_EQ(CUIWindowDB::shared()->getRowCount(), 0u);

    env.step(1);
    EXPECT_TRUE(CGameStateManager::shared()->isResLoaded());
    // Resource mode and folder, tables, window table, audio and the basic databases.
    EXPECT_EQ(CKVResManager::shared()->getResMode(), 0);
    for (E_TabFile eTab : {E_TAB_AUDIO, E_TAB_STR, E_TAB_UI, E_TAB_FILTERWORD})
        EXPECT_NE(CTableManager::shared()->getResTabData(eTab), nullptr) << eTab;
    EXPECT_EQ(CUIWindowDB::shared()->getRowCount(), static_cast<std::size_t>(kUIWindowIdCount));
    EXPECT_TRUE(KelvoDB::CKVDBConfig::isInitedBasic());
    EXPECT_EQ(env.state(), eGameState_Logo);
}

TEST(Launch, TheLoginStateFollowsTheFirstUpdateThatBeginsWithTheLogoFlagClear)
{
    LaunchEnv env;
    ASSERT_TRUE(CGuiLogo::m_bLogoRenderFlag) << "the logo image is missing from the resources";
    int nFrames = 0;
    while (CGuiLogo::m_bLogoRenderFlag && nFrames < 400) {
        env.step(1);
        ++nFrames;
    }
    // The flag clears in the update where 2.0 s of frame time have passed...
    EXPECT_GE(nFrames * (1.0 / 60), 2.0 - 1e-4);
    EXPECT_LE(nFrames, 121);
    EXPECT_EQ(env.state(), eGameState_Logo);
    // ...and the state changes in the next one, which began with it clear.
    env.step(1);
    EXPECT_EQ(env.state(), eGameState_Login);
    EXPECT_EQ(CUIWindowManager::shared()->getScene()->getChildByTag(CGuiLogo::kLogoTag), nullptr);
}

// The device settings applied when the login state begins.
TEST(Launch, TheLoginStateAppliesTheStoredSettingsAndOpensTheLoginWindow)
{
    struct Case
    {
        int nMusic;  // -1: not stored
        int nNotifications;
        bool bMusicOn;
        bool bNotificationsOn;
    };
    const Case cases[] = {
        {2, 1, false, false},
        {1, 0, true, true},
        {-1, -1, true, true},
        // Other values change nothing.
        {3, 7, true, true},
    };
    for (const Case& c : cases) {
        LaunchEnv env;
        env.step(2);
        // Switched the other way first, so that "unchanged" shows.
        CAudioManager::shared()->setBackgroundMusicEnable(true);
        CAudioManager::shared()->setSoundEffectEnable(true);
        if (c.nMusic >= 0) CSettings::shared()->setCached(eSettingsKey_Music, c.nMusic);
        if (c.nNotifications >= 0) CSettings::shared()->setCached(eSettingsKey_LocalNotifications, c.nNotifications);
        CSettings::purgeShared();
        CUserInfo::shared()->m_eLoginMethod = eLoginMethod_Platform;
        ASSERT_GE(env.stepUntilState(eGameState_Login), 0);
        EXPECT_EQ(CAudioManager::shared()->isBackgroundMusicEnable(), c.bMusicOn) << c.nMusic;
        EXPECT_EQ(CAudioManager::shared()->isSoundEffectEnable(), c.bMusicOn) << c.nMusic;
        EXPECT_EQ(CNotificationsMgr::shared()->isLocalNotificationsEnable(), c.bNotificationsOn) << c.nNotifications;
        EXPECT_EQ(CUserInfo::shared()->m_eLoginMethod, eLoginMethod_None);
        EXPECT_EQ(CUIWindowManager::shared()->getTopUIWndId(), (int)E_UIWND_Login);
    }
}
