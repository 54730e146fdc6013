// Sync attempts against the stand-in server: which moments post, what the request carries, what
// the reply deletes and tells the windows, and that the busy flag never sticks.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"
#include "xml/KVXmlMgr.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/SyncResult/GuiSyncResult.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "label_nodes/CCLabelTTF.h"
#include "modules/network/KVNetwork.h"
#include "sync_test_env.h"

using namespace synctest;
using gameserver::LogEntry;

namespace {

const std::vector<int> kAllSyncWindows = {24, 25, 26, 17, 90, 101, 45, 40, 42, 43};
const std::vector<std::string> kInstanceEvents = {"24:3", "26:0", "17:1", "17:6", "17:7", "90:0", "101:0", "45:2"};
const std::vector<std::string> kActEvents = {"25:0", "17:1", "17:6", "17:7", "90:0", "101:0", "45:2"};

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SyncMoments : public SyncPoolTest
{
protected:
    // The pool posts its events in one go, so they are delivered first and together; what
    // follows are the windows' own reactions (the hub's stamina refresh tells window 24).
    std::vector<std::string> poolEvents(size_t count) const
    {
        return std::vector<std::string>(m_events.begin(), m_events.begin() + std::min(count, m_events.size()));
    }
    std::vector<LogEntry> syncRequests()
    {
        std::vector<LogEntry> out;
        for (const LogEntry& e : log()) {
            if (e.method.find("PassedAwardData") != std::string::npos) out.push_back(e);
        }
        return out;
    }
    static bool waitingShown() { return CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_Networking); }
    // The texts of the floating prompts on the root layer.
    static std::vector<std::string> prompts()
    {
        std::vector<std::string> out;
        cocos2d::CCArray* pChildren = CUIWindowManager::shared()->getUIRootLayer()->getChildren();
        for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
            auto* pLabel = dynamic_cast<cocos2d::CCLabelTTF*>(pChildren->objectAtIndex(i));
            if (pLabel) out.push_back(pLabel->getString());
        }
        return out;
    }
    // The sync result window open now; null when none is.
    static CGuiSyncResult* syncResultWindow()
    {
        CUIWindowManager* pWindows = CUIWindowManager::shared();
        if (!pWindows->isUIWndOnStack(E_UIWND_SyncResult)) return nullptr;
        return dynamic_cast<CGuiSyncResult*>(pWindows->FetchUIWnd(E_UIWND_SyncResult, false));
    }
};

}  // namespace

TEST_F(SyncMoments, OneFileAfterABattleIsPostedQuietlyAndItsReplyTellsTheWindows)
{
    loadProfile("");
    watchWindows(kAllSyncWindows);
    writeInstanceRecord("1_0001", 1);
    // The file's "info" object goes to the server as it stands.
    const std::string text = fileText("1_0001");
    const std::string info = text.substr(8, text.size() - 9);
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    EXPECT_TRUE(pool()->isBusy());
    EXPECT_FALSE(waitingShown());
    ASSERT_TRUE(waitIdle());
    settle(2);

    std::vector<LogEntry> sent = syncRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("syncUserInstancePassedAwardData", sent[0].method);
    EXPECT_EQ(1, sent[0].code) << sent[0].errMsg;
    EXPECT_EQ(1, sent[0].signOk);
    EXPECT_EQ(std::string(R"({"TNUserID":"10001","SyncFlag":2,"DeviceID":")") + sent[0].deviceId +
                  R"(","TNInstanceSyncData":[)" + info + "]}",
              sent[0].paramText);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(plus(kInstanceEvents, {"40:1"}), poolEvents(9));
    EXPECT_EQ(nullptr, syncResultWindow());
    EXPECT_TRUE(logged("parseJsonData_Instance when eSyncMoment_AfterBattle!"));
}

TEST_F(SyncMoments, EarlierPendingFilesWaitForTheForwardButtonWhichShowsTheResult)
{
    for (int kind : {1, 2}) {
        m_events.clear();
        ns_StandIn::resetStandInRecords();
        watchWindows(kAllSyncWindows);
        writeInstanceRecord("1_0001", 1);
        writeInstanceRecord("1_0002", 0);
        size_t before = syncRequests().size();
        pool()->trySynRecord(kind, 1, eSyncMoment_AfterBattle);
        EXPECT_FALSE(pool()->isBusy());
        settle(2);
        EXPECT_EQ(before, syncRequests().size());

        pool()->trySynRecord(kind, 1, eSyncMoment_LeaveResult);
        EXPECT_TRUE(pool()->isBusy());
        ASSERT_TRUE(waitingShown());
        ASSERT_FALSE(CTablePool::shared()->getStrByKeyword("Sync_Tip").empty());
        EXPECT_EQ(CTablePool::shared()->getStrByKeyword("Sync_Tip"),
                  wndtest::textOf(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_Networking, false), "Text_Tip"));
        ASSERT_TRUE(waitIdle());
        settle(2);
        std::vector<LogEntry> sent = syncRequests();
        ASSERT_EQ(before + 1, sent.size());
        EXPECT_NE(std::string::npos, sent.back().paramText.find(R"("FileID":"1_0001")"));
        EXPECT_NE(std::string::npos, sent.back().paramText.find(R"("FileID":"1_0002")"));
        EXPECT_TRUE(files().empty());
        EXPECT_EQ(kInstanceEvents, poolEvents(kInstanceEvents.size()));
        ASSERT_NE(nullptr, syncResultWindow()) << kind;
        EXPECT_EQ(kind, syncResultWindow()->getSyncKind());
        CUIWindowManager::shared()->popUIWnd(E_UIWND_SyncResult);
        settle(1);
    }
}

TEST_F(SyncMoments, EachMomentNeedsItsCountOfPendingFiles)
{
    struct Case
    {
        int files;
        E_SyncMoment moment;
        bool posts;
    };
    const Case cases[] = {
        {1, eSyncMoment_QuitBattle, true},  {2, eSyncMoment_QuitBattle, false}, {1, eSyncMoment_AfterBattle, true},
        {1, eSyncMoment_LeaveResult, false}, {1, eSyncMoment_RequireSync, true}, {3, eSyncMoment_RequireSync, true},
        {0, eSyncMoment_RequireSync, false}, {1, (E_SyncMoment)4, false},      {1, eSyncMoment_None, false},
    };
    for (const Case& c : cases) {
        for (const std::string& name : files()) pool()->removeRecord(name.c_str());
        for (int i = 1; i <= c.files; ++i) writeInstanceRecord("1_000" + std::to_string(i), 2);
        size_t before = syncRequests().size();
        pool()->trySynRecord(1, 1, c.moment);
        EXPECT_EQ(c.posts, pool()->isBusy()) << c.files << " files, moment " << c.moment;
        ASSERT_TRUE(waitIdle());
        settle(2);
        EXPECT_EQ(before + (c.posts ? 1 : 0), syncRequests().size()) << c.files << " files, moment " << c.moment;
        EXPECT_EQ(c.posts ? 0u : (size_t)c.files, files().size()) << c.files << " files, moment " << c.moment;
        CUIWindowManager::shared()->popUIWnd(E_UIWND_SyncResult);
        settle(1);
    }
    EXPECT_TRUE(logged("parseJsonData_Instance when eSyncMoment_QuitBattle!"));
}

TEST_F(SyncMoments, AnActivityAttemptDropsUnwonFilesAndSendsTheWonOne)
{
    watchWindows(kAllSyncWindows);
    writeActRecord("3_0001", 0);
    writeActRecord("3_0002", 1);
    writeActRecord("3_0003", 2);
    writeInstanceRecord("1_0001", 0);
    pool()->trySynRecord(3, 1, eSyncMoment_AfterBattle);
    // The two unwon ones are gone at once; the one left fits moment 1.
    EXPECT_EQ((std::vector<std::string>{"1_0001", "3_0002"}), files());
    EXPECT_TRUE(pool()->isBusy());
    ASSERT_TRUE(waitIdle());
    settle(2);
    std::vector<LogEntry> sent = syncRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("syncUserActInstancePassedAwardData", sent[0].method);
    EXPECT_EQ(1, sent[0].code) << sent[0].errMsg;
    EXPECT_EQ(std::string(R"({"TNUserID":"10001","DeviceID":")") + sent[0].deviceId +
                  R"(","TNActInstanceSyncData":[{"FileID":"3_0002","ActDiffDefinitionID":21,"WhichWeek":2,)"
                  R"("HeroFlag":0,"PlayTime":1714564800,"ObtainGolden":40,"StarsObtained":0,"Winer":1,"AwardData":[]}]})",
              sent[0].paramText);
    EXPECT_EQ((std::vector<std::string>{"1_0001"}), files());
    EXPECT_EQ(plus(kActEvents, {"40:1"}), poolEvents(8));
    EXPECT_TRUE(logged("parseJsonData_ActIns when eSyncMoment_AfterBattle!"));
}

TEST_F(SyncMoments, AnAttemptWhileBusyChangesNothingAndAnUnknownKindStops)
{
    writeInstanceRecord("1_0001", 1);
    writeActRecord("3_0001", 0);
    pool()->trySynRecord(1, 2, eSyncMoment_AfterBattle);
    ASSERT_TRUE(pool()->isBusy());
    pool()->trySynRecord(3, 3, eSyncMoment_RequireSync);
    EXPECT_EQ((std::vector<int>{1, 2, 1}),
              (std::vector<int>{pool()->getSyncKind(), pool()->getBattleMode(), (int)pool()->getSyncMoment()}));
    // Refused without a trace: the activity clean-up did not run either.
    EXPECT_EQ((std::vector<std::string>{"1_0001", "3_0001"}), files());
    ASSERT_TRUE(waitIdle());
    settle(2);
    EXPECT_EQ(1u, syncRequests().size());

    writeInstanceRecord("1_0002", 1);
    pool()->trySynRecord(-1, 3, eSyncMoment_RequireSync);
    EXPECT_EQ((std::vector<int>{-1, 3, 3}),
              (std::vector<int>{pool()->getSyncKind(), pool()->getBattleMode(), (int)pool()->getSyncMoment()}));
    EXPECT_FALSE(pool()->isBusy());
    settle(2);
    EXPECT_EQ(1u, syncRequests().size());
}

TEST_F(SyncMoments, WithoutNetworkOnlyTheForwardButtonShowsAPrompt)
{
    KelvoHelper::CKVNetwork::setNetStatusOverride(0);
    writeInstanceRecord("1_0001", 1);
    for (E_SyncMoment moment : {eSyncMoment_QuitBattle, eSyncMoment_AfterBattle, eSyncMoment_RequireSync}) {
        pool()->trySynRecord(1, 1, moment);
        EXPECT_FALSE(pool()->isBusy()) << moment;
        EXPECT_TRUE(prompts().empty()) << moment;
    }
    writeInstanceRecord("1_0002", 1);
    pool()->trySynRecord(1, 1, eSyncMoment_LeaveResult);
    EXPECT_FALSE(pool()->isBusy());
    EXPECT_EQ((std::vector<std::string>{CTablePool::shared()->getStrByKeyword("Sync_No_NetWork")}), prompts());
    settle(2);
    EXPECT_TRUE(syncRequests().empty());
    EXPECT_EQ(2u, files().size());
}

TEST_F(SyncMoments, OneRefusedBattleIsReportedToTheOpenResultWindow)
{
    struct Case
    {
        int kind, mode;
        std::vector<std::string> outcome;
    };
    const Case cases[] = {
        {1, 2, {"42:0", "40:1"}},
        {1, 1, {"40:0", "43:0", "40:1"}},
        {1, 3, {"40:0", "43:0", "40:1"}},
        {3, 1, {"40:0", "40:1"}},
    };
    for (const Case& c : cases) {
        fixture(c.kind == 3 ? "syncUserActInstancePassedAwardData" : "syncUserInstancePassedAwardData",
                R"({"code":1,"info":{},"errMsg":"","refuse":["1_0001","3_0001"]})");
        m_events.clear();
        ns_StandIn::resetStandInRecords();
        watchWindows(kAllSyncWindows);
        if (c.kind == 3)
            writeActRecord("3_0001", 1);
        else
            writeInstanceRecord("1_0001", 1);
        pool()->trySynRecord(c.kind, c.mode, eSyncMoment_AfterBattle);
        ASSERT_TRUE(waitIdle());
        settle(2);
        // Answered, so deleted like any other.
        EXPECT_TRUE(files().empty());
        std::vector<std::string> expected = plus(c.kind == 3 ? kActEvents : kInstanceEvents, c.outcome);
        EXPECT_EQ(expected, poolEvents(expected.size())) << c.kind << "/" << c.mode;
    }
}

TEST_F(SyncMoments, TheBusyFlagCannotStick)
{
    writeInstanceRecord("1_0001", 1);
    // The engine refuses the post.
    CInstanceSyncData::setRequestPoster(
        [](const std::string&, void (cocos2d::CCObject::*)(void*), cocos2d::CCObject*, const char*, bool) {
            return false;
        });
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    EXPECT_FALSE(pool()->isBusy());
    EXPECT_TRUE(logged("the request was refused"));

    // The network goes right before the post: the engine answers 901 inside the call.
    CInstanceSyncData::setRequestPoster([](const std::string& body, void (cocos2d::CCObject::*pfn)(void*),
                                           cocos2d::CCObject* target, const char* text, bool waiting) {
        KelvoHelper::CKVNetwork::setNetStatusOverride(0);
        return CHttpEngine::onRequest(E_Url_GameServer, body, pfn, target, text, waiting);
    });
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    EXPECT_FALSE(pool()->isBusy());
    EXPECT_TRUE(logged("Error response of instanceSyncdata interface!!! code=(901), errMsg=()"));
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    CInstanceSyncData::setRequestPoster(nullptr);

    // A parked failure given up: its box closed outside a guide, or replaced by a newer one.
    gameserver::GameServer::shared().setSwitch("syncUserInstancePassedAwardData", "http500");
    for (int way = 0; way < 2; ++way) {
        pool()->trySynRecord(1, 1, eSyncMoment_RequireSync);
        ASSERT_TRUE(pool()->isBusy());
        ASSERT_TRUE(runUntil([]() { return CTarnelsDelegate::shared()->hasParkedReply(); }));
        settle(2);
        EXPECT_TRUE(pool()->isBusy()) << way;
        if (way == 0) {
            auto* pBox = dynamic_cast<CGuiDialogConfirm*>(
                CUIWindowManager::shared()->FetchUIWnd(E_UIWND_DialogConfirm, false));
            ASSERT_NE(nullptr, pBox);
            pBox->onBtnClick_Button_Close();
        } else {
            CTarnelsDelegate::shared()->setHttpEngineData(owner(), httpengine_selector(sessiontest::ReplyOwner::onReply),
                                                          CHttpEngine::c_szReplyTransferFailed);
        }
        EXPECT_FALSE(pool()->isBusy()) << way;
        settle(2);
    }
    // The records wait for the next attempt, which goes through.
    EXPECT_EQ((std::vector<std::string>{"1_0001"}), files());
    gameserver::GameServer::shared().clearSwitches();
    CTarnelsDelegate::shared()->dropHttpEngineResponse();
    CUIWindowManager::shared()->popUIWnd(E_UIWND_DialogConfirm);
    settle(2);
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    ASSERT_TRUE(waitIdle());
    settle(2);
    EXPECT_TRUE(files().empty());
}

TEST_F(SyncMoments, TheMessageBoxConfirmationSyncsAndALateReplyFindsNoPool)
{
    writeInstanceRecord("1_0001", 1);
    pool();
    cc_params params;
    params.push_back(1);
    params.push_back("sync?");
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_DialogConfirm, &params);
    auto* pBox = dynamic_cast<CGuiDialogConfirm*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_DialogConfirm, false));
    ASSERT_NE(nullptr, pBox);
    pBox->onBtnClick_Button_Confirm();
    EXPECT_TRUE(pool()->isBusy());
    EXPECT_EQ(eSyncMoment_RequireSync, pool()->getSyncMoment());
    // Logged out before the reply (the data teardown destroys the pool): the reply reaches no
    // pool and the file stays.
    EXPECT_TRUE(ns_PurgeRegistry::isRegistered("CInstanceSyncData"));
    CInstanceSyncData* pOld = pool();
    CHttpInterfaceManager::purgeShared();
    EXPECT_FALSE(ns_Liveness::isEnrolled(pOld));
    settle(8);
    EXPECT_EQ(1u, syncRequests().size());
    EXPECT_EQ((std::vector<std::string>{"1_0001"}), files());
    EXPECT_FALSE(pool()->isBusy());
}

// A reply whose rows cannot be committed is not applied at all: the record file stays and is
// sent again as it was, no window hears of a change, and the store's memory (server rows, the
// offline progress, the player record) is what the disk holds.
TEST_F(SyncMoments, AReplyThatCannotBeCommittedChangesNothingAndIsSentAgain)
{
    loadProfile("");
    fixture("syncUserInstancePassedAwardData",
            R"({"code":1,"info":{"SyncStatus":[{"FileID":"1_0001","SyncResult":1}],)"
            R"("TNInstanceRecord":[{"TNInstanceRecordID":"IR-1","TNInstanceSceneID":101,"TNInstanceID":"10101",)"
            R"("TotalTimes":5,"StarsObtained":3}],)"
            R"("Goods":{"TNStorage":[{"TNStorageID":"ST-1","GoodsType":3,"GoodsID":7,"Amount":2}]},)"
            R"("TNUser":{"GameCurrency":16000}},"errMsg":""})");
    writeInstanceRecord("1_0001", 1);
    CUserData* pStore = CUserData::shared();
    ASSERT_EQ(1, pStore->passAnInstance("10101", 1));
    ASSERT_EQ(1, pStore->getStarsObtainOfInstance("10101")) << "the offline play";
    const std::string gold = savedProfileMember("GameCurrency");
    ASSERT_NE("16000", gold);

    // A deferred constraint that the reply's record row breaks: the COMMIT itself fails.
    ASSERT_TRUE(CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNInstanceRecord));
    const std::string table = KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, KelvoDB::TblUserData_TNInstanceRecord);
    auto sql = [](const std::string& text) {
        return KelvoDB::CKVSqliteMgr::shared()->sql_exec(KelvoDB::LDBT_UserData, text.c_str(), nullptr, nullptr, nullptr);
    };
    ASSERT_TRUE(sql("PRAGMA foreign_keys=ON; CREATE TABLE fk_parent(id INTEGER PRIMARY KEY);"
                    "CREATE TABLE fk_child(p INTEGER REFERENCES fk_parent(id) DEFERRABLE INITIALLY DEFERRED);"
                    "CREATE TRIGGER break_commit AFTER INSERT ON " + table +
                    " BEGIN INSERT INTO fk_child VALUES(1); END;"));

    watchWindows(kAllSyncWindows);
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    ASSERT_TRUE(waitIdle());
    settle(2);
    EXPECT_TRUE(logged("the reply was not stored, the records wait"));
    EXPECT_EQ((std::vector<std::string>{"1_0001"}), files());
    EXPECT_TRUE(m_events.empty()) << m_events.front();
    EXPECT_EQ(nullptr, pStore->getSCTNStorage("ST-1"));
    EXPECT_EQ(1, pStore->getStarsObtainOfInstance("10101")) << "the offline play still counts, the reply's not";
    EXPECT_EQ(gold, savedProfileMember("GameCurrency"));
    EXPECT_EQ(gold, std::to_string(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency));
    EXPECT_FALSE(pool()->isBusy());

    // The next sync sends the very same record and, stored this time, applies the reply.
    ASSERT_TRUE(sql("DROP TRIGGER break_commit;"));
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    ASSERT_TRUE(waitIdle());
    settle(2);
    const std::vector<LogEntry> sent = syncRequests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(sent[0].paramText, sent[1].paramText);
    EXPECT_TRUE(files().empty());
    ASSERT_NE(nullptr, pStore->getSCTNStorage("ST-1"));
    EXPECT_EQ(3, pStore->getStarsObtainOfInstance("10101"));
    EXPECT_EQ("16000", savedProfileMember("GameCurrency"));
    EXPECT_FALSE(m_events.empty());
}

// A record that does not read is moved aside once, with one log line, and counts nowhere: the
// quiet after-battle sync still sends the good record beside it, and the stage window's limit
// counts only that one.
TEST_F(SyncMoments, AnUnreadableRecordIsMovedAsideAndCountsNowhere)
{
    const struct
    {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"bytes the data-file layer refuses", [this] { dropRawFile("1_0001"); }},
        {"text that is no record", [this] { writeFile("1_0001", "{\"info\":"); }},
        {"a record nested past the JSON limit",
         [this] { writeFile("1_0001", "{\"info\":{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}}"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : files()) ::remove((folder() + name).c_str());
        cocos2d::CCConsoleCapture::clear();
        const size_t nSent = syncRequests().size();
        c.damage();
        writeInstanceRecord("1_0002", 1);
        const std::string text = fileText("1_0002");
        EXPECT_EQ(1, pool()->getRecordNum(false)) << "the stage window's count";
        EXPECT_EQ(1, pool()->getRecordNum(false));
        EXPECT_EQ((std::vector<std::string>{"1_0001.unreadable", "1_0002"}), files());
        int lines = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
            lines += line.find("record 1_0001 does not read, moved aside as 1_0001.unreadable") != std::string::npos;
        }
        EXPECT_EQ(1, lines);

        pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
        ASSERT_TRUE(waitIdle());
        const std::vector<LogEntry> sent = syncRequests();
        ASSERT_EQ(nSent + 1, sent.size());
        EXPECT_NE(std::string::npos, sent.back().paramText.find(text.substr(8, text.size() - 9)));
        EXPECT_EQ((std::vector<std::string>{"1_0001.unreadable"}), files());

        // The player is told once that the battle's rewards are lost.
        env.step(1);
        CUIWindow* pBox = env.manager()->FetchUIWnd(E_UIWND_DialogConfirm, false);
        ASSERT_TRUE(pBox != nullptr && env.manager()->isUIWndOnStack(E_UIWND_DialogConfirm));
        EXPECT_EQ(wndtest::textOf(pBox, "NotePad_Word"), CTablePool::shared()->getStrByKeyword("RecordUnreadable"));
        EXPECT_FALSE(CTablePool::shared()->getStrByKeyword("RecordUnreadable").empty());
        wndtest::pressButton(pBox, "Button_Confirm");
        env.step(2);
        EXPECT_EQ(0, pool()->getRecordNum(false));
        env.step(2);
        EXPECT_FALSE(env.manager()->isUIWndOnStack(E_UIWND_DialogConfirm)) << "one message for one lost record";
    }
}

// A lost record found while another question holds the message box is told once that box is
// answered, not over it.
TEST_F(SyncMoments, ALostRecordWaitsForTheMessageBoxToBeFree)
{
    cc_params params;
    params.push_back(5);
    params.push_back(std::string("another question"));
    env.manager()->pushUIWnd(E_UIWND_DialogConfirm, &params);
    env.step(1);
    writeFile("1_0001", "{\"info\":");
    EXPECT_EQ(0, pool()->getRecordNum(false));
    env.step(3);
    CUIWindow* pBox = env.manager()->FetchUIWnd(E_UIWND_DialogConfirm, false);
    ASSERT_TRUE(pBox != nullptr);
    EXPECT_EQ("another question", wndtest::textOf(pBox, "NotePad_Word"));
    wndtest::pressButton(pBox, "Button_Confirm");
    env.step(3);
    ASSERT_TRUE(env.manager()->isUIWndOnStack(E_UIWND_DialogConfirm));
    pBox = env.manager()->FetchUIWnd(E_UIWND_DialogConfirm, false);
    ASSERT_TRUE(pBox != nullptr);
    EXPECT_EQ(CTablePool::shared()->getStrByKeyword("RecordUnreadable"), wndtest::textOf(pBox, "NotePad_Word"));
}

// A record's id names one battle to the server for good: after its record was synced away and the
// client started again, the next battle gets a new id, and an id the server accepted before that
// comes back with another battle in it is refused and given the next free id.
TEST_F(SyncMoments, RecordIdsAreNeverUsedTwiceAndAReusedOneMovesOn)
{
    loadProfile("");
    auto fileIdsSent = [this] {
        std::vector<std::string> ids;
        for (const LogEntry& e : syncRequests()) {
            const std::string key = "\"FileID\":\"";
            for (size_t at = e.paramText.find(key); at != std::string::npos; at = e.paramText.find(key, at + 1))
                ids.push_back(e.paramText.substr(at + key.size(), e.paramText.find('"', at + key.size()) - at - key.size()));
        }
        return ids;
    };
    auto fightAndSync = [this] {
        std::vector<SC_InstanceSync_AwardData> awards = twoInstanceAwards();
        ASSERT_TRUE(pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 0));
        ASSERT_TRUE(pool()->saveRecordAfterBattle_Instance(1, 250, 3, 0, awards));
        pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
        ASSERT_TRUE(waitIdle());
        settle(2);
        EXPECT_TRUE(files().empty()) << "the answered record left the folder";
    };
    fightAndSync();
    // The client is started again: nothing of the pool is left in memory.
    CInstanceSyncData::purgeShared();
    fightAndSync();
    const std::vector<std::string> ids = fileIdsSent();
    ASSERT_EQ(2u, ids.size());
    EXPECT_NE(ids[0], ids[1]);
    for (const auto& entry : pool()->getMapSyncStatus_Instance()) EXPECT_EQ(1, entry.second->SyncResult);

    // The first id sent again with another battle in it, as a client that restarted its numbers
    // would: the server refuses it, naming the last id it holds, and the record goes again under
    // the id after it, which the server takes.
    writeInstanceRecord(ids[0], 0, "10102");
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    ASSERT_TRUE(waitIdle());
    const std::vector<std::string> again = fileIdsSent();
    ASSERT_EQ(4u, again.size());
    EXPECT_EQ(ids[0], again[2]);
    const std::string next = again[3];
    EXPECT_NE(ids[0], next);
    EXPECT_NE(ids[1], next);
    const auto& statuses = pool()->getMapSyncStatus_Instance();
    ASSERT_EQ(1u, statuses.size());
    EXPECT_EQ(next, statuses.begin()->first);
    EXPECT_EQ(1, statuses.begin()->second->SyncResult);
    EXPECT_TRUE(files().empty());
}

// The record's number is kept before the record is written, at once even though the record
// itself goes to the file writer: a record written under a number the store never kept would,
// once synced away, leave its id to the next battle. When the number cannot be kept the record is
// not written, the call fails and the player is told that battle's rewards are lost.
TEST_F(SyncMoments, ARecordWhoseNumberCannotBeKeptIsNotWrittenAndThePlayerIsTold)
{
    const std::string store = KelvoDB::CKVXmlMgr::getFile(KelvoDB::LDBT_CacheData, KelvoDB::TblCacheData_CacheData);
    ASSERT_FALSE(store.empty());
    const struct
    {
        const char* family;
        std::function<bool()> save;
        const char *first, *next, *line;
    } cases[] = {
        {"instance", [this] { return pool()->saveRecordBeforeBattle_Instance("10101", 0, (int)kMay1Noon, 0); },
         "1_0001", "1_0002", "CInstanceSyncData::saveRecord_Instance: the number of record 1_0001 could not be kept"},
        {"activity", [this] { return pool()->saveRecordBeforeBattle_ActIns(21, 2, 0, (int)kMay1Noon); }, "3_0001",
         "3_0002", "CInstanceSyncData::saveRecord_ActIns: the number of record 3_0001 could not be kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        for (const std::string& name : files()) ::remove((folder() + name).c_str());
        // A folder where the store's file goes: its save fails as on a full disk.
        std::system(("rm -rf \"" + store + "\" && mkdir -p \"" + store + "/x\"").c_str());
        EXPECT_FALSE(c.save());
        EXPECT_TRUE(files().empty());
        EXPECT_TRUE(logged(c.line));
        env.step(3);
        CUIWindow* pBox = env.manager()->FetchUIWnd(E_UIWND_DialogConfirm, false);
        ASSERT_TRUE(pBox != nullptr && env.manager()->isUIWndOnStack(E_UIWND_DialogConfirm));
        EXPECT_FALSE(CTablePool::shared()->getStrByKeyword("RecordNotSaved").empty());
        EXPECT_EQ(wndtest::textOf(pBox, "NotePad_Word"), CTablePool::shared()->getStrByKeyword("RecordNotSaved"));
        wndtest::pressButton(pBox, "Button_Confirm");
        env.step(2);
        EXPECT_FALSE(env.manager()->isUIWndOnStack(E_UIWND_DialogConfirm)) << "one message for one lost record";

        // Writable again: the number is kept, then the record; synced away, its id stays used.
        std::system(("rm -rf \"" + store + "\"").c_str());
        ASSERT_TRUE(c.save());
        EXPECT_EQ(std::vector<std::string>{c.first}, files());
        ASSERT_TRUE(pool()->removeRecord(c.first));
        EXPECT_TRUE(files().empty());
        EXPECT_EQ(c.next, pool()->createNewFileID(c.first[0] == '3'));
        std::system(("rm -rf \"" + store + "\"").c_str());
    }
}
