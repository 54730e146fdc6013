// The channel store's callbacks into the game states.
#include <gtest/gtest.h>

#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameState_Login.h"
#include "GameServerEnvironment.h"
#include "network/HttpClient.h"
#include "UIWindow/UIWindowManager.h"
#include "launch_env.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"

using launchtest::LaunchEnv;

namespace {
// Launched and in the login state with the store's login not yet opened.
void toLoginState(LaunchEnv& env)
{
    CGameState_Login::shared()->setCheckLogin(false);
    ASSERT_GE(env.stepUntilState(eGameState_Login), 0);
    CGameState_Login::shared()->setCheckLogin(false);
    env.step(1);
}
// The channel store's init-user requests that reached the stand-in game server.
int initUserRequests()
{
    int n = 0;
    for (const gameserver::LogEntry& e : gameserver::GameServer::shared().log()) n += e.method == "initializeUser";
    return n;
}
}  // namespace

TEST(StoreCallbacks, InitSetsOrClearsTheCheckLoginFlagAndTheNextUpdateOpensTheLogin)
{
    LaunchEnv env;
    toLoginState(env);
    CDesktopChannelStore* pStore = CDesktopChannelStore::shared();
    pStore->setLoginOutcome(CDesktopChannelStore::eLogin_Fail);
    const int nBefore = pStore->loginViews();

    ns_GameState_Login::SDK_InitCB(1);
    EXPECT_FALSE(CGameState_Login::shared()->isCheckLogin());
    env.step(3);
    EXPECT_EQ(pStore->loginViews(), nBefore);

    ns_GameState_Login::SDK_InitCB(0);
    EXPECT_TRUE(CGameState_Login::shared()->isCheckLogin());
    EXPECT_EQ(pStore->loginViews(), nBefore);
    env.step(1);
    EXPECT_EQ(pStore->loginViews(), nBefore + 1);
    EXPECT_EQ(pStore->loginOption(), 1);
    EXPECT_EQ(SDK::GameSdk::s_loginResultCallback, &ns_GameState_Login::SDK_LoginCB);

    // The failed login asked for a retry; a failed init clears that request too.
    EXPECT_TRUE(CGameState_Login::shared()->isCheckLogin());
    ns_GameState_Login::SDK_InitCB(7);
    env.step(2);
    EXPECT_EQ(pStore->loginViews(), nBefore + 1);
}

TEST(StoreCallbacks, ALoginNeedsCodeZeroAndThreeTexts)
{
    struct Case
    {
        int nCode;
        const char* szUser;
        const char* szPlatform;
        const char* szSession;
        bool bSuccess;
    };
    const Case cases[] = {
        {0, "desktop", "70001", "c2Vzc2lvbg==", true},
        {0, "desktop", "70001", "", false},
        {0, "desktop", "", "c2Vzc2lvbg==", false},
        {0, nullptr, "70001", "c2Vzc2lvbg==", false},
        {1, "desktop", "70001", "c2Vzc2lvbg==", false},
        {1, "", "", "", false},
    };
    for (const Case& c : cases) {
        LaunchEnv env;
        toLoginState(env);
        SDK::GameSdk::setLogoutCallback(nullptr);
        SDK::GameSdk::setCloseUserCenterCB(nullptr);
        CDesktopChannelStore* pStore = CDesktopChannelStore::shared();
        pStore->setLoginOutcome(CDesktopChannelStore::eLogin_NoToken);
        const int nViews = pStore->loginViews();
        const int nRequests = initUserRequests();
        CUserInfo::shared()->m_eLoginMethod = eLoginMethod_Own;

        ns_GameState_Login::SDK_LoginCB(c.nCode, c.szUser, c.szPlatform, c.szSession);
        env.step(1);
        // Event 0 reached the login window, which sent the channel store's login request.
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(10000);
        CUserInfo* pUserInfo = CUserInfo::shared();
        if (c.bSuccess) {
            EXPECT_EQ(pUserInfo->m_eLoginMethod, eLoginMethod_Platform);
            EXPECT_EQ(pUserInfo->m_strChannel, "990268923");
            EXPECT_EQ(pUserInfo->m_strPlatformUserId, c.szPlatform);
            EXPECT_EQ(pUserInfo->m_strSession, c.szSession);
            EXPECT_EQ(initUserRequests(), nRequests + 1);
            EXPECT_EQ(SDK::GameSdk::s_logoutCallback, &ns_GameState_Login::SDK_LogoutCB);
            EXPECT_EQ(SDK::GameSdk::s_closeUserCenterCallback, &ns_GameState_Login::SDK_CloseUserCenterCB);
            EXPECT_EQ(pStore->loginViews(), nViews);
        } else {
            EXPECT_EQ(pUserInfo->m_eLoginMethod, eLoginMethod_None) << c.nCode;
            EXPECT_TRUE(pUserInfo->m_strPlatformUserId.empty());
            EXPECT_EQ(initUserRequests(), nRequests);
            EXPECT_EQ(SDK::GameSdk::s_logoutCallback, nullptr);
            // The login opens again after a second, not in the next update.
            EXPECT_EQ(pStore->loginViews(), nViews);
            env.step(61);
            EXPECT_EQ(pStore->loginViews(), nViews + 1);
        }
    }
}

// A store whose login fails at once must not call back into itself, nor be asked every frame:
// each retry waits in the login state's update, 1 s, then 2, 4, 8 ... up to 30 s.
TEST(StoreCallbacks, AStoreFailingAtOnceRetriesSpacedWithoutRecursion)
{
    LaunchEnv env;
    toLoginState(env);
    CDesktopChannelStore* pStore = CDesktopChannelStore::shared();
    for (auto eOutcome : {CDesktopChannelStore::eLogin_Fail, CDesktopChannelStore::eLogin_NoToken}) {
        pStore->setLoginOutcome(eOutcome);
        CGameState_Login::shared()->onLoginSucceeded();
        const int nViews = pStore->loginViews();
        CGameState_Login::shared()->setCheckLogin(true);
        std::vector<int> attemptFrames;
        for (int i = 1; i <= 60 * 130; ++i) {
            const int nBefore = pStore->loginViews();
            env.step(1);
            if (pStore->loginViews() != nBefore) attemptFrames.push_back(i);
        }
        // 0, 1, 3, 7, 15, 31, 61, 91, 121 s: the waits double and stop growing at 30 s.
        ASSERT_EQ(attemptFrames.size(), 9u);
        EXPECT_EQ(pStore->loginViews(), nViews + 9);
        const int expectedGaps[] = {60, 120, 240, 480, 960, 1800, 1800, 1800};
        for (size_t n = 1; n < attemptFrames.size(); ++n) {
            EXPECT_NEAR(attemptFrames[n] - attemptFrames[n - 1], expectedGaps[n - 1], 2) << n;
        }
        EXPECT_EQ(pStore->maxLoginDepth(), 1);
        EXPECT_TRUE(CGameState_Login::shared()->isCheckLogin());
        EXPECT_EQ(CUserInfo::shared()->m_eLoginMethod, eLoginMethod_None);
    }
}
