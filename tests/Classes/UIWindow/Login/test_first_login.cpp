// The whole login road on an empty device: the init-user request, the loader's three requests,
// the stored account and files, the waiting window throughout, and the town in the run state.
#include <algorithm>

#include <gtest/gtest.h>

#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameState_Login.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/UIWindowManager.h"
#include "login_test_env.h"
#include "sdk/DesktopChannelStore.h"

using logintest::LoginTest;


class FirstLogin : public LoginTest, public ::testing::WithParamInterface<int>
{
};

// Method 2 is the channel store's road (the launch's own store login), method 1 the device id.
TEST_P(FirstLogin, ReachesTheTownThroughTheInitUserRequestAndTheLoadersThreeRequests)
{
    const int nMethod = GetParam();
    const std::string strInit = nMethod == 2 ? "initializeUser" : "initializeUserByDeviceID";
    if (nMethod == 2) {
        launch();
        ASSERT_FALSE(HasFatalFailure());
    } else {
        start();
        postOwnLogin();
    }
    // From the init-user request to the completion the waiting window never leaves the stack.
    bool bRequested = false;
    int nFramesWithoutWaiting = 0;
    ASSERT_TRUE(runUntil(
        [&]() {
            if (onStack(E_UIWND_MainScene_V2)) return true;
            if (!bRequested) {
                bRequested = requestsOf(strInit) > 0;
            } else if (!onStack(E_UIWND_Networking)) {
                ++nFramesWithoutWaiting;
            }
            return false;
        },
        900))
        << console();
    EXPECT_TRUE(bRequested);
    EXPECT_EQ(nFramesWithoutWaiting, 0);
    EXPECT_FALSE(onStack(E_UIWND_Login) && CUIWindowManager::shared()->getTopUIWndId() == E_UIWND_Login);
    env().settleHttp(6);
    EXPECT_FALSE(onStack(E_UIWND_Login));
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_EQ(env().state(), eGameState_Run);

    // The request order, the last three signed by the new user.
    const std::string strUser = CUserInfo::shared()->m_strTNUserID;
    ASSERT_FALSE(strUser.empty());
    std::vector<std::string> vecLoader;
    std::vector<std::string> vecAfter;
    bool bSeenInit = false;
    for (const gameserver::LogEntry& e : log()) {
        if (e.method == strInit) {
            bSeenInit = true;
            EXPECT_EQ(e.code, 1) << e.line;
            continue;
        }
        if (!bSeenInit || e.methodName.empty()) continue;
        if (vecLoader.size() < 3) {
            vecLoader.push_back(e.method);
            EXPECT_EQ(e.userId, strUser) << e.line;
            EXPECT_EQ(e.signOk, 1) << e.line;
        } else {
            vecAfter.push_back(e.method);
        }
    }
    EXPECT_EQ(vecLoader, (std::vector<std::string>{"getDefinitionDataInfo", "getUserDataInfo", "getUserInfo"}));
    EXPECT_NE(std::find(vecAfter.begin(), vecAfter.end(), "getUserModelStatusInfo"), vecAfter.end());
    EXPECT_NE(std::find(vecAfter.begin(), vecAfter.end(), "getServerTime"), vecAfter.end());
    EXPECT_EQ(ns_GuiLogin::CDataLoader::shared()->getStage(), ns_GuiLogin::eDT_END);

    // The remembered account and the user's own files.
    const std::vector<std::string> rows = logintest::accountRows(env().root());
    ASSERT_EQ(rows.size(), 1u) << env().root();
    EXPECT_EQ(rows[0].substr(0, strUser.size() + 1), strUser + "|");
    std::vector<std::string> files;
    logintest::listFiles(env().root() + strUser + "/", "", files);
    std::string strListing;
    for (const std::string& f : files) strListing += f + "\n";
    // The cache store is written only once a value of its own is set (the definition version
    // comes with the first update, at the next login).
    for (const char* szFile : {"TBL_HeroDefinition", "DB_UserData", "TBL_UserInfo"}) {
        EXPECT_TRUE(logintest::holds(files, szFile)) << szFile << " in\n" << strListing;
    }
}

INSTANTIATE_TEST_SUITE_P(ByMethod, FirstLogin, ::testing::Values(2, 1));

// A new account whose first sync leaves the guide's progress out, or sends it as null: the
// device never read any, but the player has not played (level 1, no stage passed), so the
// tutorial starts and its first step reaches the server. A player who has played keeps the rule
// that no unread step goes (DataLoader.ALoginNeverSendsAGuideStepItDidNotRead).
TEST_F(LoginTest, ANewAccountWithoutItsGuideSectionStillGetsTheTutorial)
{
    const struct
    {
        const char* what;
        const char* fixture;
    } cases[] = {
        {"the section left out", R"({"code":1,"errMsg":"","info":{},"omit":["TNNewUserTasksRec"]})"},
        // Served as it stands: the other sections missing keep what a new device has, nothing.
        {"the section null", R"({"code":1,"errMsg":"","info":{"TNNewUserTasksRec":null}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
        fixture("getUserDataInfo", c.fixture);
        cocos2d::testkit::TempDir root;
        start(&root.path());
        postOwnLogin();
        ASSERT_TRUE(runUntil([&]() { return onStack(E_UIWND_MainScene_V2); })) << console();
        ASSERT_FALSE(CUserData::shared()->holdsGuideProgress()) << "the sync carried no progress";
        ASSERT_EQ(1, CUserInfo::shared()->m_pUserInfo->m_nLevel);
        EXPECT_TRUE(runUntil([&]() { return CGuideHelper::shared()->isGuideRunning(); })) << console();
        EXPECT_TRUE(runUntil([&]() { return requestsOf("updateUserNewTasks") > 0; })) << console();
        CGuideHelper::shared()->exitGuide();
    }
}
