// The application's teardown and its life-cycle events.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppController.h"
#include "AppDelegate.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameState_Login.h"
#include "Liveness/PurgeRegistry.h"
#include "Table/WordFilterManager.h"
#include "cocos2d.h"
#include "launch_env.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

USING_NS_CC;
using launchtest::LaunchEnv;
using launchtest::noPurge;

namespace {
// Stands at file level because the exit callback in the last test captures nothing.
int s_nExits = 0;
}  // namespace

// The expected order is the application's own name list, so this checks that the teardown follows
// that list completely and in sequence; only the count and the last name are fixed here.
TEST(AppLifeCycle, DestroyingTheApplicationPurgesInItsOrder)
{
    LaunchEnv env;
    env.step(3);
    unsigned int nCount = 0;
    const char* const* pNames = AppDelegate::teardownNames(&nCount);
    ASSERT_EQ(nCount, 13u);
    for (unsigned int i = 0; i < nCount; ++i) {
        // A real purge that is already registered is kept; the empty one only fills the gaps, so
        // that all 13 names can be recorded.
        if (!ns_PurgeRegistry::isRegistered(pNames[i])) ns_PurgeRegistry::registerPurge(pNames[i], noPurge);
    }
    launchtest::clearRecordedPurges();
    env.destroyApp();
    // Copied while env is alive, since its destructor empties the recorded list.
    std::vector<std::string> purged(launchtest::recordedPurges().begin(), launchtest::recordedPurges().end());
    EXPECT_EQ(purged, std::vector<std::string>(pNames, pNames + nCount));
    EXPECT_EQ(purged.back(), "KelvoAI::KelvoAIEngine");
}

TEST(AppLifeCycle, DestroyingTheApplicationPurgesTheWordFilter)
{
    LaunchEnv env;
    env.step(3);
    std::string strFound;
    // This call brings the word filter into being. The assertion after it matters: without an
    // instance beforehand, the final check would pass and prove nothing.
    CWordFilterManager::shared()->checkText("text", strFound);
    ASSERT_TRUE(CWordFilterManager::hasShared());
    env.destroyApp();
    EXPECT_FALSE(CWordFilterManager::hasShared());
}

TEST(AppLifeCycle, BackgroundAndForegroundReachTheSessionAndTheStoreHearsFirst)
{
    LaunchEnv env;
    env.step(3);
    CDesktopChannelStore* pStore = CDesktopChannelStore::shared();
    env.harness().enterBackground();
    EXPECT_FALSE(CCDirector::sharedDirector()->isAnimating());
    EXPECT_EQ(pStore->foregrounds(), 0);

    env.harness().enterForeground();
    EXPECT_EQ(pStore->foregrounds(), 1);
    EXPECT_TRUE(CCDirector::sharedDirector()->isAnimating());
    const auto& lines = env.harness().logLines();
    // The line count serves as "not found". Each index is written only while it still has that
    // value, so the first match stays: with matches at 40 and 55 among 60 lines the result is 40.
    // The two assertions below rule out a missing line before the order is compared.
    size_t nStore = lines.size(), nGame = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (nStore == lines.size() && lines[i].find("CDesktopChannelStore::applicationWillEnterForeground") !=
                                          std::string::npos)
            nStore = i;
        if (nGame == lines.size() && lines[i].find("AppDelegate::applicationWillEnterForeground") != std::string::npos)
            nGame = i;
    }
    ASSERT_LT(nStore, lines.size());
    ASSERT_LT(nGame, lines.size());
    EXPECT_LT(nStore, nGame);
}

// In the town the return to the foreground refreshes the session; the session reads the state
// through the hook the launch set.
TEST(AppLifeCycle, ForegroundInTheTownAsksForTheSessionRefresh)
{
    // The login state is the counter-case: the same two events must send no service request there.
    for (E_GameStateType eState : {eGameState_Login, eGameState_Run}) {
        LaunchEnv env;
        // The store's login would start the login road and its requests.
        CGameState_Login::shared()->setCheckLogin(false);
        ASSERT_GE(env.stepUntilState(eGameState_Login), 0);
        CGameState_Login::shared()->setCheckLogin(false);
        CGameStateManager::shared()->changeToGameState(eState);
        // Requests caused by entering the state have to finish before the log is measured;
        // otherwise they would count as the foreground's. Only entries from nBefore on are
        // examined.
        env.settleHttp();
        const size_t nBefore = gameserver::GameServer::shared().log().size();
        env.harness().enterBackground();
        env.harness().enterForeground();
        env.settleHttp();
        std::vector<std::string> methods;
        std::vector<gameserver::LogEntry> log = gameserver::GameServer::shared().log();
        for (size_t i = nBefore; i < log.size(); ++i)
            if (log[i].methodName == "doService") methods.push_back(log[i].method);
        if (eState == eGameState_Run) {
            // The session's polls go side by side (one that hangs holds up no other): each once,
            // in whatever order the server takes them.
            std::sort(methods.begin(), methods.end());
            EXPECT_EQ(methods, (std::vector<std::string>{"getServerTime", "getUserModelStatusInfo",
                                                         "updateLastLoginTime"}));
        } else {
            EXPECT_TRUE(methods.empty());
        }
    }
}

TEST(AppLifeCycle, QuitExitsTheStoreWithoutACallback)
{
    LaunchEnv env;
    s_nExits = 0;
    // The callback is installed to show that quitting drops it: the counter must stay 0 and the
    // pointer must end up null.
    SDK::GameSdk::s_exitCallback = []() { ++s_nExits; };
    // The environment's destructor calls this a second time, so termination has to tolerate being
    // repeated.
    AppController::willTerminate();
    EXPECT_EQ(s_nExits, 0) << "quit hands the store no callback";
    EXPECT_EQ(SDK::GameSdk::s_exitCallback, nullptr);
    EXPECT_EQ(PlatformSDK::sharedInstance()->listener, nullptr);
    // The log line shows that the store's exit did happen, so the zero count is not merely the
    // result of nothing having run.
    EXPECT_TRUE(env.harness().logContains("MyResult onExit"));
}
