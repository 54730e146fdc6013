// The staged loader: a later start served from the local copies, failed stages, a refused start
// and a player record that cannot be written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <set>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateManager.h"
#include "Network/HttpEngine.h"
#include "UIWindow/BuyGold/GuiBuyGold.h"
#include "UIWindow/BuyGold/GuiBuyGoldData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/UIRequest.h"
#include "UIWindow/Login/DataLoader.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/Login/GuiLogin.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "base_inc/KVDBConfig.h"
#include "label_nodes/CCLabelPictures.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "local/KVFileCommit.h"
#include "sqlite/KVSqliteMgr.h"
#include "login_test_env.h"
#include "testkit/CCTempDir.h"

using logintest::LoginTest;
using ns_GuiLogin::CDataLoader;

namespace {

CDataLoader* loader()
{
    return CDataLoader::shared();
}

// The methods after the last init-user request.
std::vector<std::string> afterLastInit(const std::vector<std::string>& all)
{
    std::vector<std::string> out;
    for (const std::string& m : all) {
        if (m.rfind("initializeUser", 0) == 0 || m == "userLogin") {
            out.clear();
        } else {
            out.push_back(m);
        }
    }
    return out;
}

}  // namespace

class DataLoader : public LoginTest
{
protected:
    // The own-account login run until the town opens.
    void loginToTown()
    {
        postOwnLogin();
        ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
    }
    // The own-account login run until the player record is asked for, with the file writer held
    // from the stage on, so the stage and the waiting window stay; then its reply handled and ten
    // frames more.
    void loginUntilThePlayerRecordIsHeld()
    {
        postOwnLogin();
        ASSERT_TRUE(stepUntil([this]() { return loader()->getStage() == ns_GuiLogin::eDT_UserInfo; }, "the player record's stage"));
        KelvoDB::CKVFileCommit::holdQueue(true);
        ASSERT_TRUE(runUntil([this]() { return requestsOf("getUserInfo") == 1; }));
        settle();
        for (int i = 0; i < 10; ++i) frame();
        ASSERT_TRUE(onStack(E_UIWND_Networking));
        ASSERT_FALSE(onStack(E_UIWND_MainScene_V2));
    }
    // Lets the writer go; each of the environment's frames then waits for it, as a paced frame
    // would, until the town opens.
    void releaseUntilTheTownOpens()
    {
        KelvoDB::CKVFileCommit::holdQueue(false);
        ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
    }
    // A held writer would stall every later test, however this one ends.
    void TearDown() override { KelvoDB::CKVFileCommit::holdQueue(false); }
};

// A second start on the same storage root: only the definition update is asked, with the
// version the first login stored, and its reply completes the load.
TEST_F(DataLoader, ALaterStartAsksOnlyTheDefinitionUpdateWithTheStoredVersion)
{
    cocos2d::testkit::TempDir root;
    start(&root.path());
    ASSERT_FALSE(HasFatalFailure());
    loginToTown();
    ASSERT_FALSE(HasFatalFailure());
    const std::string strUser = CUserInfo::shared()->m_strTNUserID;
    int nVersion = 0;
    if (!CCacheData::shared()->getCached(eCacheKey_DefinitionData_Version, &nVersion)) nVersion = 0;

    // A fresh client on the same root, as after a restart of the program.
    start(&root.path());
    ASSERT_FALSE(HasFatalFailure());
    const size_t nBefore = methods().size();
    loginToTown();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CUserInfo::shared()->m_strTNUserID, strUser);
    std::vector<std::string> sent = methods();
    sent.erase(sent.begin(), sent.begin() + nBefore);
    const std::vector<std::string> loaded = afterLastInit(sent);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded[0], "getDefinitionTableUpdateInfo");
    // Only the session's own requests follow the loader's one, and the step status of the
    // login guide this new player has not finished.
    for (size_t i = 1; i < loaded.size(); ++i) {
        EXPECT_TRUE(loaded[i] == "getUserModelStatusInfo" || loaded[i] == "getServerTime" ||
                    loaded[i] == "updateLastLoginTime" || loaded[i] == "updateUserNewTasks")
            << loaded[i];
    }
    int nUpdates = 0;
    for (const gameserver::LogEntry& e : log()) {
        if (e.method != "getDefinitionTableUpdateInfo") continue;
        ++nUpdates;
        EXPECT_NE(e.param.find("\"Version\":" + std::to_string(nVersion) + "}"), std::string::npos) << e.line;
    }
    EXPECT_EQ(nUpdates, 1);
    EXPECT_EQ(env().state(), eGameState_Run);
}

// A refused user-data reply: the waiting window closes, nothing more is asked, no completion;
// the next login starts afresh from the cache stage.
TEST_F(DataLoader, ARefusedStageStopsTheLoadAndTheNextLoginStartsAfresh)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    fixture("getUserDataInfo", "{\"code\": 0, \"info\": {}, \"errMsg\": \"refused\"}");
    postOwnLogin();
    ASSERT_TRUE(runUntil([this]() { return requestsOf("getUserDataInfo") == 1; }));
    settle();
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_FALSE(onStack(E_UIWND_MainScene_V2));
    EXPECT_TRUE(onStack(E_UIWND_Login));
    EXPECT_EQ(requestsOf("getUserInfo"), 0);
    EXPECT_EQ(env().state(), eGameState_Login);
    EXPECT_EQ(loader()->getStage(), ns_GuiLogin::eDT_END);
    EXPECT_EQ(0u, cocos2d::keptLabelPictureCount()) << "nothing is kept for a town that does not open";

    const int nInit = requestsOf("initializeUserByDeviceID");
    postOwnLogin();
    ASSERT_TRUE(runUntil([this]() { return requestsOf("getUserDataInfo") == 2; })) << console();
    EXPECT_EQ(requestsOf("initializeUserByDeviceID"), nInit + 1);
    EXPECT_EQ(console().find("startLoading Failed"), std::string::npos) << console();
}

TEST_F(DataLoader, AStartWhileALoadWaitsIsRefusedAndTheLoadGoesOn)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    postOwnLogin();
    // Each frame waits for the transfer before it steps, so the definition request sent in the
    // last frame has not been answered yet.
    ASSERT_TRUE(stepUntil([this]() { return loader()->getStage() == ns_GuiLogin::eDT_DefinitionData; }, "the definitions' stage"));
    CUIWindow* pLogin = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Login, false);
    ASSERT_NE(pLogin, nullptr);
    cocos2d::CCConsoleCapture::clear();
    EXPECT_FALSE(loader()->startLoading(loaded_selector(CGuiLogin::completeLoaded), pLogin));
    EXPECT_NE(console().find("ERROR : cannot start loading because m_eDT = 1 !! m_eDT should be eDT_END !!!"),
              std::string::npos)
        << console();
    EXPECT_EQ(loader()->getStage(), ns_GuiLogin::eDT_DefinitionData);
    ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
    EXPECT_EQ(requestsOf("getDefinitionDataInfo"), 1);
}

// The player record's file is flushed off the frame its reply lands in; the load ends, and the
// town opens, only once the file is kept.
TEST_F(DataLoader, ThePlayerRecordStageEndsOnceItsFileIsKept)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    loginUntilThePlayerRecordIsHeld();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(loader()->getStage(), ns_GuiLogin::eDT_UserInfo);
    releaseUntilTheTownOpens();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(loader()->getStage(), ns_GuiLogin::eDT_END);
    CUserInfo* pInfo = CUserInfo::shared();
    const std::string strName = pInfo->m_pUserInfo ? pInfo->m_pUserInfo->m_strUserName : std::string();
    pInfo->m_pUserInfo.reset();
    ASSERT_TRUE(pInfo->loadData_UserInfo()) << "the file is there";
    EXPECT_EQ(pInfo->m_pUserInfo->m_strUserName, strName);
}

// While the waiting window shows, the town's rimmed texts are made a few a frame and their
// pictures kept; the town's labels then take those pictures instead of rendering their own.
TEST_F(DataLoader, TheWaitingWindowMakesTheTownsTextPicturesAhead)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> texts = CGuiMainScene_V2::textsOnOpen();
    ASSERT_GT(texts.size(), 10u) << "the town's buttons carry rimmed labels";
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Button_Activity_Label"));
    cocos2d::dropKeptLabelPictures();
    // The waiting window stays while the player record's file is held.
    loginUntilThePlayerRecordIsHeld();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(texts.size(), cocos2d::keptLabelPictureCount());
    releaseUntilTheTownOpens();
    ASSERT_FALSE(HasFatalFailure());
    CUIWindow* pTown = CUIWindowManager::shared()->FetchUIWnd(E_UIWND_MainScene_V2, false);
    ASSERT_NE(pTown, nullptr);
    // Each label whose picture is still due takes its kept one: none is left over.
    for (const std::string& name : texts) {
        auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pTown->getUINodeByName(name.c_str()));
        ASSERT_NE(pText, nullptr) << name;
        KelvoUI::CUITextFieldTTF* pField = pText->getTextField();
        if (pField->isPictureWaiting()) pField->getTexture();
        EXPECT_TRUE(pField->getShadowTexture()) << name;
    }
    EXPECT_EQ(0u, cocos2d::keptLabelPictureCount());
}

// A player record that parses but cannot be written counts as a failed stage.
TEST_F(DataLoader, APlayerRecordThatCannotBeWrittenStopsTheLoadAtThePlayerRecordStage)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    postOwnLogin();
    // Each frame waits for the transfer, so the stage is seen before its own reply is handled.
    ASSERT_TRUE(stepUntil([this]() { return loader()->getStage() == ns_GuiLogin::eDT_UserInfo; }, "the player record's stage"));
    // A folder where the record's file belongs: no write can replace it, whoever runs the test.
    const std::string strFolder = KelvoDB::CKVDBConfig::getDBPath(KelvoDB::LDBT_UserInfo);
    const std::string strFile = strFolder + KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserInfo, 0);
    ASSERT_FALSE(strFolder.empty());
    ASSERT_EQ(system(("mkdir -p '" + strFile + "'").c_str()), 0) << strFile;
    cocos2d::CCConsoleCapture::clear();
    ASSERT_TRUE(runUntil([this]() { return requestsOf("getUserInfo") == 1; }));
    // The file goes to the writer: each frame waits for it, as a paced frame has the time to.
    settle();
    EXPECT_NE(console().find("ERROR : CDataLoader::response() bParseSucceed = false, m_eDT = 3 !!!"), std::string::npos)
        << console();
    EXPECT_FALSE(onStack(E_UIWND_MainScene_V2));
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_EQ(env().state(), eGameState_Login);
}

// A damaged profile or user-data reply is refused whole: the stage stops with one line, nothing
// of the reply is kept, the town does not open, and the login road is not stuck: the next login
// asks again and, once the server's reply is whole, reaches the town.
TEST_F(DataLoader, ADamagedProfileOrUserDataReplyStopsTheStageAndTheNextLoginAsksAgain)
{
    const struct
    {
        const char* method;
        const char* reply;
        const char* logged;
    } cases[] = {
        {"getUserInfo", R"({"code":1,"AsItStands":true,"info":{},"errMsg":""})", "the profile is empty"},
        {"getUserInfo", R"({"code":1,"AsItStands":true,"info":{"UserName":"x","UserAccount":"","UserPhoto":"",)"
                        R"("UserID":7,"Level":-2147483648},"errMsg":""})",
         "\"Level\" is out of range"},
        {"getUserDataInfo", R"({"code":1,"AsItStands":true,"errMsg":""})", "the reply has no \"info\" object"},
        {"getUserDataInfo", R"({"code":1,"info":{"TNStorage":{}},"errMsg":""})", "\"TNStorage\" is not an array"},
        {"getUserDataInfo", R"({"code":1,"info":{"TNStorage":[{"TNStorageID":"1","Amount":-1}]},"errMsg":""})",
         "\"TNStorage\" has a bad or repeated record"},
        {"getUserDataInfo", R"({"code":1,"AsItStands":true,"info":[],"errMsg":""})", "the reply has no \"info\" object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.reply);
        start();
        ASSERT_FALSE(HasFatalFailure());
        // The damaged reply first, then the server's whole one (a new fixture folder would give
        // the stand-in a fresh user table).
        const std::string strWhole = std::string(c.method) == "getUserInfo"
                                         ? R"({"code":1,"info":{"Level":1,"PhysicalPower":60,"TotalPhysicalPower":60},"errMsg":""})"
                                         : R"({"code":1,"info":{},"errMsg":""})";
        fixture(c.method, std::string("[") + c.reply + "," + strWhole + "]");
        cocos2d::CCConsoleCapture::clear();
        const int nBefore = requestsOf(c.method);
        postOwnLogin();
        ASSERT_TRUE(runUntil([this, &c, nBefore]() { return requestsOf(c.method) == nBefore + 1; })) << console();
        settle();
        EXPECT_NE(console().find(c.logged), std::string::npos) << console();
        EXPECT_NE(console().find("ERROR : CDataLoader stopped at"), std::string::npos);
        EXPECT_FALSE(onStack(E_UIWND_MainScene_V2));
        EXPECT_TRUE(onStack(E_UIWND_Login));
        EXPECT_EQ(loader()->getStage(), ns_GuiLogin::eDT_END);
        if (std::string(c.method) == "getUserInfo") {
            EXPECT_FALSE(CUserInfo::shared()->m_pUserInfo) << "no made-up profile";
        }

        // The server answers whole again: the next login asks once more and opens the town.
        postOwnLogin();
        ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_MainScene_V2); })) << console();
        EXPECT_EQ(requestsOf(c.method), nBefore + 2);
        std::remove(fixtures.file(std::string(c.method) + ".json").c_str());
    }
}

namespace {

struct CaughtUpSink : public cocos2d::CCObject
{
    int nReplies = 0;
    void onReply(void*) { ++nReplies; }
};

std::set<std::string> heroIds()
{
    std::set<std::string> ids;
    for (const auto& entry : CUserData::shared()->m_mapTNUserHeroCards) ids.insert(entry.first);
    return ids;
}

}  // namespace

// A purchase and a lottery draw the server committed whose reply never reached the client (the
// connection closed first, as when the client is killed then): the next start cannot know what
// the server did, so it reads the profile and the user data again and shows the server's
// currencies and heroes; the start after that reads them from the device again.
TEST_F(DataLoader, AReplyLostAfterTheServerCommittedIsCaughtUpAtTheNextStart)
{
    const struct
    {
        const char* method;
        const char* key;
        std::string value;
        int nDiamonds, nGold;  // what the server takes
        const char* newHero;   // how the heroes it hands out came ("_buy")
        std::size_t nHeroes;   // how many: the offer's five, the draw's one
    } cases[] = {
        {"buyGoods", "TNShoppingStoreID", "8001", 0, 100, "_buy", 5},
        {"userLottery", "LotteryType", "5", 0, 0, "_lottery", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.value);
        cocos2d::testkit::TempDir root;
        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        loginToTown();
        ASSERT_FALSE(HasFatalFailure());
        const int nDiamonds = CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency;
        const int nGold = CUserInfo::shared()->m_pUserInfo->m_nGameCurrency;
        const std::set<std::string> heroes = heroIds();
        const std::string strUser = CUserInfo::shared()->m_strTNUserID;

        const int nSentBefore = requestsOf(c.method);
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.method, "drop", 1));
        const std::string body =
            std::string(c.method) == "userLottery"
                ? ns_UIRequest::getPostData(c.method, {{"TNUserID", strUser}, {c.key, std::stoi(c.value)}})
                : ns_UIRequest::getPostData(c.method, {{"TNUserID", strUser}, {c.key, c.value}});
        CaughtUpSink* pSink = new CaughtUpSink();
        ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body, httpengine_selector(CaughtUpSink::onReply), pSink,
                                           nullptr, true));
        ASSERT_TRUE(runUntil([]() { return onStack(E_UIWND_DialogConfirm); }))
            << pSink->nReplies << " " << requestsOf(c.method) << " " << console();
        int nCommitted = 0;
        std::string strSeen;
        for (const gameserver::LogEntry& e : log()) {
            if (e.method != c.method) continue;
            strSeen += e.line + "\n";
            if (e.code == 1 && e.misbehaviour == "drop") ++nCommitted;
        }
        ASSERT_EQ(1, nCommitted) << "the server did it once, the client never heard\n" << strSeen;
        // Never sent again behind the player's back on a reused connection.
        EXPECT_EQ(nSentBefore + 1, requestsOf(c.method)) << strSeen;
        EXPECT_EQ(nDiamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        pSink->release();

        // The program ends with the box up, and starts again on the same storage root.
        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        const int nUserData = requestsOf("getUserDataInfo"), nUserInfo = requestsOf("getUserInfo");
        loginToTown();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(nUserData + 1, requestsOf("getUserDataInfo"));
        EXPECT_EQ(nUserInfo + 1, requestsOf("getUserInfo"));
        EXPECT_EQ(nDiamonds - c.nDiamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(nGold - c.nGold, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
        // The server names the cards it hands out after the user and the way they came.
        std::set<std::string> expected = heroes;
        for (const std::string& strId : heroIds()) {
            if (strId.rfind(strUser + c.newHero, 0) == 0 && !heroes.count(strId)) expected.insert(strId);
        }
        EXPECT_EQ(heroes.size() + c.nHeroes, expected.size());
        EXPECT_EQ(expected, heroIds());
        EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());

        // Caught up: the next start reads the device again.
        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        const int nAgain = requestsOf("getUserDataInfo");
        loginToTown();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(nAgain, requestsOf("getUserDataInfo"));
        EXPECT_EQ(nDiamonds - c.nDiamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(expected, heroIds());
    }
}

namespace {

// The user as the server keeps it (its "users" control), or null.
const rapidjson::Value* serverUser(rapidjson::Document& users, const std::string& strUser)
{
    users.Parse(gameserver::GameServer::shared().users().c_str());
    if (!users.IsObject() || !users.HasMember("users") || !users["users"].IsArray()) return nullptr;
    for (const rapidjson::Value& user : users["users"].GetArray()) {
        if (!user.IsObject() || !user.HasMember("TNUserID")) continue;
        const rapidjson::Value& id = user["TNUserID"];
        const std::string strId = id.IsString() ? id.GetString() : id.IsInt() ? std::to_string(id.GetInt()) : "";
        if (strId == strUser) return &user;
    }
    return nullptr;
}

// The server's purse of the user: {diamonds, gold}, or {-1, -1}.
std::pair<int, int> serverPurse(const std::string& strUser)
{
    rapidjson::Document users;
    const rapidjson::Value* pUser = serverUser(users, strUser);
    if (!pUser || !pUser->HasMember("UserInfo")) return {-1, -1};
    const rapidjson::Value& info = (*pUser)["UserInfo"];
    return {info["AntsCurrency"].GetInt(), info["GameCurrency"].GetInt()};
}

// The operation records (id, type, amount) of the server's user and of the device.
std::set<std::string> serverOperations(const std::string& strUser)
{
    std::set<std::string> out;
    rapidjson::Document users;
    const rapidjson::Value* pUser = serverUser(users, strUser);
    if (!pUser || !pUser->HasMember("UserData") || !(*pUser)["UserData"].HasMember("TNUserOperationRec")) return out;
    for (const rapidjson::Value& rec : (*pUser)["UserData"]["TNUserOperationRec"].GetArray()) {
        out.insert(std::string(rec["TNUserOperationRecID"].GetString()) + " " +
                   std::to_string(rec["OperationType"].GetInt()) + " " + std::to_string(rec["Amount"].GetInt()));
    }
    return out;
}

std::set<std::string> deviceOperations()
{
    std::set<std::string> out;
    for (const auto& entry : CUserData::shared()->m_mapTNUserOperationRec) {
        out.insert(entry.first + " " + std::to_string(entry.second->OperationType) + " " +
                   std::to_string(entry.second->Amount));
    }
    return out;
}

bool userDataSql(const std::string& strSql)
{
    return KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, strSql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

// A gold purchase the server made (20 diamonds for 10,000 gold) whose reply the device could not
// take in: answered without a status, or with its record refused by the database. The player
// reads the failure and keeps the old purse, and the device is marked behind the server:
// - in the session, the catch-up reads the profile and the user data again by itself, so the
//   purse is the server's and the purchase counts once; while the database still refuses the
//   records, the device says it cannot save and tries again by itself once it can;
// - a run that ends before that (the catch-up could not reach the server) leaves the mark, and
//   the next start reads the server again; the start after that reads the device again.
TEST_F(DataLoader, AReplyTheDeviceCouldNotTakeInIsCaughtUpInTheSessionOrAtTheNextStart)
{
    const struct
    {
        const char* name;
        bool bBlank;    // else the operation record's row is refused
        bool bKilled;   // the run ends before the session's catch-up could reach the server
    } cases[] = {
        {"answered {}", true, false},
        {"its save refused", false, false},
        {"answered {}, the run ended before the catch-up", true, true},
    };
    // The sample player 10001 (85 diamonds, five purchases a day) by his account.
    auto login = [this]() {
        SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
        account.m_strAccountName = "aldric";
        account.m_strPwdMD5 = "E10ADC3949BA59ABBE56E057F20F883E";
        loginToTown();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's players as its data has them: the purchase is the day's first.
        ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
        cocos2d::testkit::TempDir root;
        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        login();
        ASSERT_FALSE(HasFatalFailure());
        const std::string strUser = CUserInfo::shared()->m_strTNUserID;
        ASSERT_EQ("10001", strUser);
        const int nDiamonds = CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency;
        const int nGold = CUserInfo::shared()->m_pUserInfo->m_nGameCurrency;
        const std::set<std::string> operations = deviceOperations();
        ASSERT_EQ(std::make_pair(nDiamonds, nGold), serverPurse(strUser));
        ASSERT_EQ(serverOperations(strUser), operations);
        ASSERT_FALSE(CHttpEngine::isReplyOutstandingMarked());

        const std::string strTable =
            KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TNUserOperationRec);
        if (c.bBlank) {
            ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("buyGameCurrency", "blank", 1));
        } else {
            ASSERT_TRUE(userDataSql("CREATE TRIGGER refuse_rows BEFORE INSERT ON " + strTable +
                                    " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        }
        if (c.bKilled) {
            // No answer comes back to the catch-up's reads until the run ends.
            ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getUserDataInfo", "drop"));
        }
        const int nReads = requestsOf("getUserDataInfo");
        CUIWindowManager::shared()->pushUIWnd(E_UIWND_BuyGold);
        auto* pWindow = dynamic_cast<CGuiBuyGold*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_BuyGold, false));
        ASSERT_NE(pWindow, nullptr);
        const int nSent = requestsOf("buyGameCurrency");
        pWindow->onBtnClick_ButtonUse();
        ASSERT_TRUE(runUntil([&]() {
            return requestsOf("buyGameCurrency") > nSent && CHttpEngine::getRequestsInFlight() == 0 &&
                   !onStack(E_UIWND_Networking);
        })) << console();
        // The server may have made the purchase, or did: the player reads it is being checked.
        EXPECT_EQ(logintest::str("PaidRequestHeld"), CGuiBuyGoldData::shared()->getErrorMsg());
        const std::pair<int, int> purse = serverPurse(strUser);
        ASSERT_EQ(std::make_pair(nDiamonds - 20, nGold + 10000), purse) << "the server made the purchase";

        if (!c.bKilled) {
            if (!c.bBlank) {
                // The catch-up's records are refused as the reply's were: the device keeps what it
                // had, says it cannot save, and tries again by itself.
                ASSERT_TRUE(runUntil([&]() {
                    return CSessionCatchUp::shared()->getState() == CSessionCatchUp::eState_CannotSave;
                })) << console();
                EXPECT_EQ(nDiamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
                EXPECT_EQ(operations, deviceOperations());
                EXPECT_TRUE(CHttpEngine::isReplyOutstandingMarked());
                EXPECT_EQ(logintest::str("PaidRequestHeldNoSave"), CUIWindow::paidHoldText());
                // The disk has room again.
                ASSERT_TRUE(userDataSql("DROP TRIGGER refuse_rows;"));
            }
            ASSERT_TRUE(runUntil([&]() { return !CHttpEngine::isReplyOutstandingMarked(); })) << console();
            EXPECT_GT(requestsOf("getUserDataInfo"), nReads);
            EXPECT_EQ(purse.first, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
            EXPECT_EQ(purse.second, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
            EXPECT_EQ(serverOperations(strUser), deviceOperations());
            EXPECT_EQ(nSent + 1, requestsOf("buyGameCurrency")) << "bought once";
            EXPECT_FALSE(CUIWindow::arePaidRequestsHeld());
            continue;
        }
        // The catch-up's read did not reach the server: the device is behind until the next start.
        ASSERT_TRUE(runUntil([&]() {
            return CSessionCatchUp::shared()->getState() == CSessionCatchUp::eState_Unreachable;
        })) << console();
        EXPECT_EQ(nDiamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(operations, deviceOperations());
        EXPECT_TRUE(CHttpEngine::isReplyOutstandingMarked());
        EXPECT_EQ(logintest::str("PaidRequestHeldOffline"), CUIWindow::paidHoldText());
        ASSERT_TRUE(gameserver::GameServer::shared().clearSwitches());

        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        const int nUserData = requestsOf("getUserDataInfo"), nUserInfo = requestsOf("getUserInfo");
        login();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(nUserData + 1, requestsOf("getUserDataInfo"));
        EXPECT_EQ(nUserInfo + 1, requestsOf("getUserInfo"));
        EXPECT_EQ(purse.first, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(purse.second, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
        EXPECT_NE(operations, deviceOperations());
        EXPECT_EQ(serverOperations(strUser), deviceOperations());
        EXPECT_EQ(nSent + 1, requestsOf("buyGameCurrency")) << "bought once";
        EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());

        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        const int nAgain = requestsOf("getUserDataInfo");
        login();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(nAgain, requestsOf("getUserDataInfo"));
        EXPECT_EQ(purse, std::make_pair(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency,
                                        CUserInfo::shared()->m_pUserInfo->m_nGameCurrency));
    }
}

// The session's requests in the background: only the last-login update changes what the server
// and the device keep, so only its lost reply leaves the mark and makes the next start read the
// profile and the user data again; a lost badge or server-time reply changes nothing kept.
TEST_F(DataLoader, ALostBackgroundReplyLeavesTheMarkOnlyWhenTheDeviceKeepsIt)
{
    const struct
    {
        const char* method;
        bool marks;
    } cases[] = {
        {"updateLastLoginTime", true},
        {"getServerTime", false},
        {"getUserModelStatusInfo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        cocos2d::testkit::TempDir root;
        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        loginToTown();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(CHttpEngine::isReplyOutstandingMarked());

        const int nSent = requestsOf(c.method);
        ASSERT_TRUE(gameserver::GameServer::shared().setSwitch(c.method, "drop", 1));
        CTarnelsDelegate::setGameStateHook([] { return 2; });
        CTarnelsDelegate::shared()->onResume();
        CTarnelsDelegate::setGameStateHook(nullptr);
        ASSERT_TRUE(runUntil([&]() { return requestsOf(c.method) > nSent && CHttpEngine::getRequestsInFlight() == 0; }))
            << console();
        EXPECT_EQ(c.marks, CHttpEngine::isReplyOutstandingMarked());

        start(&root.path());
        ASSERT_FALSE(HasFatalFailure());
        const int nUserData = requestsOf("getUserDataInfo"), nUserInfo = requestsOf("getUserInfo");
        loginToTown();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(nUserData + (c.marks ? 1 : 0), requestsOf("getUserDataInfo"));
        EXPECT_EQ(nUserInfo + (c.marks ? 1 : 0), requestsOf("getUserInfo"));
        EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
    }
}

namespace {

// The server's guide progress of the user as "type:step:status" lines.
std::string serverGuideSteps(const std::string& strUser)
{
    rapidjson::Document users;
    const rapidjson::Value* pUser = serverUser(users, strUser);
    if (!pUser || !pUser->HasMember("UserData") || !(*pUser)["UserData"].HasMember("TNNewUserTasksRec")) return "";
    std::string out;
    for (const rapidjson::Value& rec : (*pUser)["UserData"]["TNNewUserTasksRec"].GetArray()) {
        out += std::to_string(rec["Type"].GetInt()) + ":" + std::to_string(rec["UserGuideStep"].GetInt()) + ":" +
               std::to_string(rec["Status"].GetInt()) + "\n";
    }
    return out;
}

}  // namespace

// The sample player 10001 (level 12, the login guide done at step 4) signs in on a new device
// and the server answers his records with an empty "info": the town opens without a guide and
// no step is sent over the server's. The next start asks for the records again; once they come
// with the progress, the guide stays done.
TEST_F(DataLoader, ALoginNeverSendsAGuideStepItDidNotRead)
{
    auto login = [this]() {
        SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
        account.m_strAccountName = "aldric";
        account.m_strPwdMD5 = "E10ADC3949BA59ABBE56E057F20F883E";
        loginToTown();
    };
    cocos2d::testkit::TempDir root;
    fixture("getUserDataInfo", R"({"code":1,"errMsg":"","info":{},"AsItStands":true})");
    ASSERT_EQ("1:4:1\n", serverGuideSteps("10001"));
    start(&root.path());
    ASSERT_FALSE(HasFatalFailure());
    login();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("10001", CUserInfo::shared()->m_strTNUserID);
    // Two seconds of play for anything the login would start, and its replies.
    for (int i = 0; i < 120; ++i) frame();
    settle();
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ(0, requestsOf("updateUserNewTasks"));
    EXPECT_EQ("1:4:1\n", serverGuideSteps("10001"));

    // The server answers the records whole again; the device, which kept no progress of its
    // own, asks for them.
    ASSERT_TRUE(gameserver::GameServer::shared().useFixtureFolder(""));
    start(&root.path());
    ASSERT_FALSE(HasFatalFailure());
    const int nUserData = requestsOf("getUserDataInfo");
    login();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(stepUntil([&]() { return requestsOf("getUserDataInfo") == nUserData + 1; }, "the user data read again"));
    // Two seconds of play for anything else the login would start, and its replies.
    for (int i = 0; i < 120; ++i) frame();
    settle();
    EXPECT_EQ(nUserData + 1, requestsOf("getUserDataInfo"));
    EXPECT_EQ(1, CUserData::shared()->getNewUserTasksStatus(1));
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ(0, requestsOf("updateUserNewTasks"));
    EXPECT_EQ("1:4:1\n", serverGuideSteps("10001"));
}
