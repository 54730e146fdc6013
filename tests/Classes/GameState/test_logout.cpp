// Log-out from the channel store, the user teardown and the local-data resets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/GameState_Egg.h"
#include "GameState/GameStateManager.h"
#include "GameState/GameStateSeams.h"
#include "GameState/GameState_Login.h"
#include "GameState/GameState_Logo.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base_inc/KVDBConfig.h"
#include "launch_env.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"

using launchtest::LaunchEnv;
using launchtest::noPurge;

namespace {
// What the login data hook did, in order. The list outlives a test, so a test clears it before the
// step it wants to observe.
std::vector<std::string>& steps()
{
    static std::vector<std::string> s_steps;
    return s_steps;
}
// Stands at file level because the hooks below capture nothing; it holds the user id that the
// first hook reports.
std::string s_loginUser;

// True for files and folders alike, so it also answers for the root folder itself.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void touch(const std::string& path)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line runs. The folder must exist already, as ofstream creates none.
    std::ofstream(path) << "x";
}

// Call this after constructing LaunchEnv, whose purge sets both hooks back to null. The second
// hook empties the user id as well as noting the call, so later reads see nobody logged in.
void useLoginData(const std::string& strUser)
{
    s_loginUser = strUser;
    ns_GameStateSeams::setLoginDataHooks([]() { return s_loginUser; },
                                         []() {
                                             steps().push_back("login data cleared");
                                             s_loginUser.clear();
                                         });
}
}  // namespace

// The log-out is spread over updates: the call itself switches to the logo state, the next update
// tears the user down and enters the login state, and the one after that opens the store's login.
// The checks follow these three stages.
TEST(LogOut, FromABattleThroughTheLogoBackToTheStoreLogin)
{
    LaunchEnv env;
    ASSERT_GE(env.stepUntilState(eGameState_Login), 0);
    // With the check off, the store's login does not open by itself; the test reports a successful
    // login through the callback on the next line instead.
    CGameState_Login::shared()->setCheckLogin(false);
    ns_GameState_Login::SDK_LoginCB(0, "desktop", "70001", "c2Vzc2lvbg==");
    ASSERT_TRUE(LaunchEnv::loginUser("10001", "K3Y"));
    // A filled player record is needed so that the null m_pUserInfo after the log-out shows a
    // fresh record and not one that never had data.
    ASSERT_TRUE(CUserInfo::shared()->parseJsonData_UserInfo(
        "{\"info\":{\"UserName\":\"Ann\",\"UserAccount\":\"aldric\",\"UserPhoto\":\"playerhead_1.png\","
        "\"UserID\":10001,\"Level\":3,\"VIPLevel\":1,\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,"
        "\"AntsCurrency\":85,\"GameCurrency\":15400,\"SkillResetTimes\":0,\"MaxSkillResetTimes\":3,"
        "\"PhysicalPower\":42,\"TotalPhysicalPower\":72,\"PhyReEveryNeedTime\":360,"
        "\"PhyReRemainingTime\":\"\",\"FriendsTeamLastUsed\":\"\",\"FriendsHeroUsage\":0,"
        "\"FriendsHeroLastUsed\":\"\",\"LastViewEmailTime\":\"\",\"AILevel\":1,\"MoveDuration\":4,"
        "\"LastSyncTime\":\"\",\"GeneralTNWorldMapID\":1,\"EssenceTNWorldMapID\":1,"
        "\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,\"LastLoginTime\":\"\",\"CreateTime\":\"\"}}"));
    SC_RecAccount account;
    account.m_strTNUserID = "10001";
    account.m_strLoginTime = "2026-01-01 08:00:00";
    // Saved so that the empty account map after the teardown means something was removed.
    ASSERT_TRUE(CLocalAccount::shared()->saveRecAccount(account));
    useLoginData("10001");

    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Run);
    pManager->changeToGameState(eGameState_Egg);
    // Puts a window on the stack, so that the log-out has something to clear besides the egg
    // state's own UI.
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_MainScene_V2);
    env.step(1);
    ASSERT_FALSE(CUIWindowManager::shared()->getUIWndStack().empty());
    ASSERT_NE(CGameState_Egg::shared()->getUI(), nullptr);

    // Features not built yet: their names are recorded like the rest.
    unsigned int nCount = 0;
    const char* const* pNames = CGameState_Logo::userTeardownNames(&nCount);
    ASSERT_EQ(nCount, 19u);
    for (unsigned int i = 0; i < nCount; ++i) {
        if (!ns_PurgeRegistry::isRegistered(pNames[i])) ns_PurgeRegistry::registerPurge(pNames[i], noPurge);
    }

    // The store reports the log-out through the glue.
    CDesktopChannelStore::shared()->setLoginOutcome(CDesktopChannelStore::eLogin_Fail);
    SDK::GameSdk::logout();
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Logo);
    EXPECT_EQ(CGameState_Egg::shared()->getUI(), nullptr) << "the egg left through its onExit";
    EXPECT_TRUE(CUIWindowManager::shared()->getUIWndStack().empty());
    EXPECT_TRUE(CGameState_Logo::shared()->isReLogin());
    EXPECT_FALSE(KelvoDB::CKVDBConfig::getUserPath().empty()) << "the teardown waits for the logo's update";

    // Both records are cleared between the log-out call and the next frame, so what they hold
    // afterwards comes from the logo's update alone.
    steps().clear();
    launchtest::clearRecordedPurges();
    // The baseline for the store's login: unchanged after the first step, one higher after the
    // second.
    const int nViews = CDesktopChannelStore::shared()->loginViews();
    env.step(1);
    std::vector<std::string> expected = {"login data cleared"};
    EXPECT_EQ(steps(), expected);
    std::vector<std::string> purges(launchtest::recordedPurges().begin(), launchtest::recordedPurges().end());
    // Compares the names and their order with the user teardown list, all 19 of them.
    EXPECT_EQ(purges, std::vector<std::string>(pNames, pNames + nCount));
    EXPECT_TRUE(CLocalAccount::shared()->getMapSCRecAccount().empty());
    EXPECT_FALSE(KelvoDB::CKVDBConfig::isInitedUserRelated());
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Login);

    // The player record is a fresh one that takes another user.
    CUserInfo* pUserInfo = CUserInfo::shared();
    EXPECT_EQ(pUserInfo->m_pUserInfo, nullptr);
    EXPECT_TRUE(pUserInfo->setPlatformInfo("990268923", "70002", "b3RoZXI="));
    EXPECT_TRUE(pUserInfo->setAccountInfo("10002", "K4Y"));

    // The store's login opens again in the login state's next update.
    EXPECT_EQ(CDesktopChannelStore::shared()->loginViews(), nViews);
    env.step(1);
    EXPECT_EQ(CDesktopChannelStore::shared()->loginViews(), nViews + 1);
    // The store's failed login: the network message over the login window.
    EXPECT_TRUE(CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_Login));
    EXPECT_EQ(CUIWindowManager::shared()->getTopUIWndId(), (int)E_UIWND_DialogConfirm);
}

TEST(LogOut, TheMessageBoxClearsTheUsersFolderAndLogsOutNextFrame)
{
    LaunchEnv env;
    ASSERT_GE(env.stepUntilState(eGameState_Login), 0);
    CGameState_Login::shared()->setCheckLogin(false);
    const std::string root = KelvoDB::CKVDBConfig::getRootPath();
    ASSERT_FALSE(root.empty());
    mkdir((root + "10001").c_str(), 0700);
    touch(root + "10001/file");
    // The hooked user id decides which folder is cleared, so it has to match the folder made
    // above.
    useLoginData("10001");
    cc_params args;
    args.push_back(4);
    args.push_back("ClearUserLocalDataTip");
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_DialogConfirm, &args);
    CUIWindow* pBox = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_DialogConfirm, false);
    ASSERT_NE(pBox, nullptr);
    // Calls the button's handler directly in place of a click. The cast holds because the window
    // was fetched by the dialog's own id.
    static_cast<CGuiDialogConfirm*>(pBox)->onBtnClick_Button_Confirm();
    EXPECT_TRUE(exists(root + "10001/file")) << "the box's own click must not tear it down";
    // The first frame deletes the folder and enters the logo state; the second one moves on to the
    // login state.
    env.step(1);
    EXPECT_FALSE(exists(root + "10001"));
    EXPECT_EQ(CGameStateManager::shared()->getCurrentGameStateType(), eGameState_Logo);
    EXPECT_TRUE(CUIWindowManager::shared()->getUIWndStack().empty());
    env.step(1);
    EXPECT_EQ(CGameStateManager::shared()->getCurrentGameStateType(), eGameState_Login);
}

TEST(LogOut, ClearUserLocalDataDeletesOnlyAPlainUserFolder)
{
    LaunchEnv env;
    env.step(2);
    const std::string root = KelvoDB::CKVDBConfig::getRootPath();
    ASSERT_FALSE(root.empty());
    const std::string outside = env.dir().path() + "outside";
    mkdir(outside.c_str(), 0700);
    touch(outside + "/keep");
    // Ids that must not be used as a folder name: the empty one and "10002/.." would lead to the
    // root itself, ".." and "../outside" would leave it, and the rest hold a separator or a
    // control character or are an absolute path.
    const char* const refused[] = {"", "..", "../outside", "10002/..", "a/b", "a\\b", "bad\x01id", "/tmp"};
    for (const char* szUser : refused) {
        // Made anew in each pass, so that every id is tried against a folder that is really there.
        mkdir((root + "10002").c_str(), 0700);
        touch(root + "10002/keep");
        useLoginData(szUser);
        ns_GameState_Login::ClearUserLocalData();
        EXPECT_TRUE(exists(root + "10002/keep")) << szUser;
        EXPECT_TRUE(exists(outside + "/keep")) << szUser;
    }
    // The accepted case: without it, the refusals above would also pass if the function never
    // deleted anything. Only the named user's folder may go, with its neighbour and the root left
    // standing.
    mkdir((root + "10001").c_str(), 0700);
    touch(root + "10001/keep");
    useLoginData("10001");
    ns_GameState_Login::ClearUserLocalData();
    EXPECT_FALSE(exists(root + "10001"));
    EXPECT_TRUE(exists(root + "10002/keep"));
    EXPECT_TRUE(exists(root));
}

TEST(LogOut, ClearAllLocalDataDeletesTheRootAndForgetsTheAccounts)
{
    LaunchEnv env;
    env.step(2);
    ASSERT_TRUE(LaunchEnv::loginUser("10001", "K3Y"));
    SC_RecAccount account;
    account.m_strTNUserID = "10001";
    account.m_strLoginTime = "2026-01-01 08:00:00";
    ASSERT_TRUE(CLocalAccount::shared()->saveRecAccount(account));
    useLoginData("10001");
    steps().clear();
    const std::string root = env.root();
    // Confirms that the root has content beforehand, so its absence later is the work of the call.
    ASSERT_TRUE(exists(root + "DIR_LocalAccount"));
    // Lies in the writable folder next to the root, to show that the deletion stops at the root.
    touch(env.dir().path() + "beside-root");

    ns_GameState_Login::ClearAllLocalData();
    EXPECT_FALSE(exists(root));
    EXPECT_TRUE(exists(env.dir().path() + "beside-root"));
    // The accounts are held in memory too, so deleting the files is not enough; the map must be
    // empty as well.
    EXPECT_TRUE(CLocalAccount::shared()->getMapSCRecAccount().empty());
    // Exactly one entry: the login data is cleared once, not once for each thing deleted.
    EXPECT_EQ(steps(), std::vector<std::string>{"login data cleared"});
}
