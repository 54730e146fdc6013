// The reply's sections read into the pool's holders, and the apply step into the user data store
// (read back from SQLite) and the player record (read back from its file).

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "local/KVFileAccess.h"
#include "local/KVFileCommit.h"
#include "modules/json/KVJsonEngine.h"
#include "sync_test_env.h"

using namespace synctest;

namespace {

// The key texts in these rows, such as ACH-1 here, are looked up again by the tests after a reply.
// The first test even decides from the text ACH-1 in a case whether an achievement is expected in
// the store, so a key changed here has to change in the checks too.
const char* const kAchievement = R"({"TNAchievementRecID":"ACH-1","AchievementType":3,"AchievementStage":2,"PickupStage":1})";
// One case puts this row twice into a single section, and the equal key refuses the whole reply. A
// repeated achievement is milder: only the second copy is dropped.
const char* const kInstanceRecord =
    R"({"TNInstanceRecordID":"IR-1","TNInstanceSceneID":101,"TNInstanceID":"10101","FirstTimePass":"2024-05-01 12:00:00",)"
    R"("ChallengeDate":"2024-05-01 12:00:00","TotalTimes":1,"StarsObtained":3})";
// One row for each of the six goods tables. The hero card carries HeroFlag 2 on purpose: the apply
// test then checks that the card is found among the player's own cards and not among the friends'
// cards.
const char* const kGoods =
    R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"HC-1","HeroDefinitionID":1001,"Stars":3,"HeroFlag":2}],)"
    R"("TNStorage":[{"TNStorageID":"ST-1","GoodsType":3,"GoodsID":7,"Amount":2}],)"
    R"("TNUserExpCards":[{"TNUserExpCardsID":"EX-1","ExpCardNum":2,"Amount":5}],)"
    R"("TNUserSkillCards":[{"TNUserSkillCardsID":"SK-1","SkillDefinitionID":12,"Amount":1}],)"
    R"("TNUserEquipment":[{"TNUserEquipmentID":"EQ-1"}],)"
    R"("TNUserSymbol":[{"TNUserSymbolID":"SY-1","SymbolDefinitionID":4,"Amount":3}]})";
const char* const kDailyReward =
    R"({"TNDailyRewardRecID":"DR-1","DailyActivityDefinitionID":5,"ActivityType":2,"ActivityAmount":3,)"
    R"("ActivityTime":"2024-05-01 12:00:00","PickupTime":""})";
// Fourteen of these members are profile values that end in the player file. The fifteenth,
// LevelUpgradeFlag, is read back from the pool instead, so it has no setter in the comparison of
// saved files further down.
const char* const kFullTNUser =
    R"({"AntsCurrency":90,"GameCurrency":16000,"Level":13,"CurrentLevelExp":20,"UpgradeNeedExp":1400,)"
    R"("PhysicalPower":30,"TotalPhysicalPower":75,"PhyReRemainingTime":"2024-05-01 12:06:00",)"
    R"("FriendsTeamLastUsed":"2024-05-01 11:00:00","FriendsHeroUsage":2,"FriendsHeroLastUsed":"2024-05-01 11:30:00",)"
    R"("LastSyncTime":"2024-05-01 12:00:01","GeneralTNWorldMapID":3,"EssenceTNWorldMapID":1,"LevelUpgradeFlag":1})";

// Wraps the info text, unescaped, in an envelope with code 1, the code of an accepted answer. The
// argument must be a complete JSON value with its own braces.
std::string reply(const std::string& info) { return R"({"code":1,"info":)" + info + R"(,"errMsg":""})"; }

// Builds one element of SyncStatus; status("1_0001", 0) gives {"FileID":"1_0001","SyncResult":0}.
// A result of 0 still counts as an answer: the record file it names is removed just as with 1.
std::string status(const std::string& fileID, int result = 1)
{
    return R"({"FileID":")" + fileID + R"(","SyncResult":)" + std::to_string(result) + "}";
}

// Replies are handed straight to the pool's two parse methods, without a request or a server. The
// helpers then look at the disk and the captured log, so a value that only reached memory does not
// pass for a stored one.
class SyncReply : public SyncPoolTest
{
protected:
    void handle(bool bActIns, const std::string& info)
    {
        // The parse methods get a pointer into this local text, which is gone when handle returns.
        // The checks that follow can therefore rest only on what the pool, the store and the files
        // kept.
        std::string text = reply(info);
        if (bActIns)
            pool()->parseJsonData_ActIns(&text[0]);
        else
            pool()->parseJsonData_Instance(&text[0]);
    }
    // Rows of the user-data table holding the key, read with SQLite itself.
    static int rowsWithKey(KelvoDB::E_TblUserData eTbl, const std::string& key)
    {
        // A connection of its own sees only rows that were committed, whatever the store still
        // holds in memory. It is opened read-only and without the create flag, so looking for a
        // row cannot bring a missing database file into being.
        sqlite3* db = nullptr;
        std::string path = KelvoDB::CKVDBConfig::getDBFile(KelvoDB::LDBT_UserData);
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite normally hands out a handle even when opening fails, and that handle has to
            // be closed as well. Closing a null handle does nothing.
            sqlite3_close(db);
            return -1;
        }
        // The table and key column names come from the same configuration the store uses, so the
        // query follows a renamed table. The key is set between single quotes as it stands, which
        // suits plain keys such as ST-1.
        std::string sql = "SELECT count(*) FROM " + KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_UserData, eTbl) +
                          " WHERE " + CUserDataTbl::getKeyInDB(eTbl) + "='" + key + "'";
        sqlite3_stmt* stmt = nullptr;
        // The start value stays when the statement cannot be prepared, for instance because the
        // table was never created. So -1 means that nothing could be read, while 0 means a table
        // without such a row; a caller that accepts both compares with "at most 0".
        int n = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        // The statement has to go before the connection: sqlite3_close refuses to close while a
        // statement is still open, and the connection would leak. After a failed prepare the
        // pointer is null, which finalize accepts.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }
    // Returns the whole player file as one text, so two states can be compared byte for byte,
    // including members no test names. A failed read gives a marker text, which keeps it apart
    // from an empty file.
    static std::string profileFileText()
    {
        char* data = nullptr;
        long size = 0;
        if (!KelvoDB::CKVFileAccess::readFile(KelvoDB::LDBT_UserInfo, KelvoDB::TblUserInfo_UserInfo, &data, &size))
            return "<no file>";
        std::string text(data, (size_t)size);
        // The buffer from readFile belongs to the caller and is an array, hence delete[]; the text
        // above has already copied it.
        delete[] data;
        return text;
    }
    static int commitFailures()
    {
        int n = 0;
        // The comparison adds 0 or 1, so a line counts once however often it holds the name. Lines
        // pile up in the capture, so a test that wants an exact number clears it first.
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) n += line.find("CKVFileCommit") != std::string::npos;
        return n;
    }
};

}  // namespace

// Shows how much damage a reply survives. A section of the wrong shape, or a repeated instance
// record key, refuses everything: no achievement is stored and no file is removed. A single bad
// achievement element is merely skipped, and the rest of its reply is applied.
TEST_F(SyncReply, EachSectionDecidesWhetherTheReplyIsApplied)
{
    struct Case
    {
        const char* what;
        std::string info;
        // Applied does not mean that files were removed: the case without statuses stores its
        // achievement and leaves both records, because only a status that names a record removes
        // it.
        bool applied;
        std::vector<std::string> filesLeft;
    };
    const std::string ach = std::string(R"("TNAchievementRec":[)") + kAchievement + "]";
    const Case cases[] = {
        {"statuses only", "{\"SyncStatus\":[" + status("1_0001") + "]}", true, {"1_0002"}},
        {"statuses of both, one refused", "{\"SyncStatus\":[" + status("1_0001", 0) + "," + status("1_0002") + "]," + ach + "}",
         true, {}},
        {"statuses as an object", "{\"SyncStatus\":" + status("1_0001") + "," + ach + "}", false, {"1_0001", "1_0002"}},
        {"a repeated instance record key",
         "{\"SyncStatus\":[" + status("1_0001") + "]," + ach + ",\"TNInstanceRecord\":[" + kInstanceRecord + "," +
             kInstanceRecord + "]}",
         false, {"1_0001", "1_0002"}},
        {"goods as an array", "{\"SyncStatus\":[" + status("1_0001") + "]," + ach + ",\"Goods\":[]}", false,
         {"1_0001", "1_0002"}},
        {"view goods as an array", "{\"SyncStatus\":[" + status("1_0001") + "]," + ach + ",\"ViewGoods\":[]}", false,
         {"1_0001", "1_0002"}},
        {"profile as a text", "{\"SyncStatus\":[" + status("1_0001") + "]," + ach + ",\"TNUser\":\"x\"}", false,
         {"1_0001", "1_0002"}},
        {"a bad achievement among good ones",
         "{\"SyncStatus\":[" + status("1_0002") + "],\"TNAchievementRec\":[7," + kAchievement + "," + kAchievement + "]}",
         true, {"1_0001"}},
        {"no statuses at all", "{" + ach + "}", true, {"1_0001", "1_0002"}},
        // Ids the client never posted are not deleted on the server's word.
        {"foreign ids", "{\"SyncStatus\":[" + status("../UserInfo/TBL_UserInfo") + "," + status("3_0001") + "," +
                            status("1_0001.Ab12Cd") + "]," + ach + "}",
         true, {"1_0001", "1_0001.Ab12Cd", "1_0002", "3_0001"}},
    };
    for (const Case& c : cases) {
        // Each case needs the same start. The files go directly through the file system, and the
        // shared store is dropped so that an achievement it kept in memory from the case before
        // cannot answer this case's lookup.
        for (const std::string& name : files()) ::remove((folder() + name).c_str());
        CUserData::purgeShared();
        writeInstanceRecord("1_0001", 1);
        writeInstanceRecord("1_0002", 0);
        writeActRecord("3_0001", 1);
        // A file whose name merely begins like a record's id. It really exists here, so the status
        // naming it would find something to delete if ids were not checked.
        if (std::string(c.what) == "foreign ids") dropRawFile("1_0001.Ab12Cd");
        handle(false, c.info);
        EXPECT_FALSE(pool()->isBusy()) << c.what;
        std::vector<std::string> left = files();
        left.erase(std::remove(left.begin(), left.end(), "3_0001"), left.end());
        if (std::string(c.what) == "foreign ids") left.push_back("3_0001");
        EXPECT_EQ(c.filesLeft, left) << c.what;
        // The lookup can succeed only if the reply carried the achievement. "Statuses only" is
        // applied but holds none, so null is expected; "no statuses at all" is applied and holds
        // it, so the record is expected; "goods as an array" holds it but is refused, so null
        // again.
        bool bHasAchievement = c.info.find("ACH-1") != std::string::npos;
        EXPECT_EQ(c.applied && bHasAchievement, CUserData::shared()->getSCCTNAchievementRec("ACH-1") != nullptr) << c.what;
    }
    // The skipped element left the two good ones: the second repeats the first's key and is dropped too.
    EXPECT_EQ(1u, pool()->getMapTNAchievementRec().size());
}

// The reply's frame leaves the answered records to the file writer (a removal can wait on the
// disk); the next listing waits for them, and a removal that fails is logged.
TEST_F(SyncReply, AnsweredRecordsAreRemovedByTheFileWriter)
{
    writeInstanceRecord("1_0001", 1);
    writeInstanceRecord("1_0002", 0);
    writeInstanceRecord("1_0003", 0);
    // Holding the writer opens the gap between handling the reply and the actual removal. Without
    // the hold the file could already be gone at the access check, and the test would depend on
    // timing.
    KelvoDB::CKVFileCommit::holdQueue(true);
    handle(false, "{\"SyncStatus\":[" + status("1_0001") + "]}");
    EXPECT_EQ(0, ::access((folder() + "1_0001").c_str(), F_OK)) << "still on disk while the writer is held";
    KelvoDB::CKVFileCommit::holdQueue(false);
    EXPECT_EQ((std::vector<std::string>{"1_0002", "1_0003"}), files());

    // Gone before the writer came to it: the record is not there to send again, and the line says so.
    KelvoDB::CKVFileCommit::holdQueue(true);
    handle(false, "{\"SyncStatus\":[" + status("1_0002") + "]}");
    // Taking the file away by hand makes the writer's own removal fail later. The assert also
    // proves that the file was still there, so the writer had not been ahead of the test.
    ASSERT_EQ(0, ::remove((folder() + "1_0002").c_str()));
    KelvoDB::CKVFileCommit::holdQueue(false);
    // The log is read next, with no listing in between that would wait for the writer. Without
    // this wait the two lines might not be written yet.
    KelvoDB::CKVFileCommit::awaitQueued();
    EXPECT_TRUE(logged("CKVFileCommit::remove: " + folder() + "1_0002 could not be removed"));
    EXPECT_TRUE(logged("CInstanceSyncData::handleReply: an answered record could not be removed"));
    EXPECT_EQ((std::vector<std::string>{"1_0003"}), files());
    EXPECT_FALSE(pool()->isBusy());
}

TEST_F(SyncReply, TheSummaryKeepsEveryResultAndItsGoodsInOrder)
{
    // The goods come with types 3, 5, 2, so a holder that sorted them would be noticed. Members
    // are left out on purpose: the second good has no star or level and must read 5/1/1/0/0, and
    // the second result has neither gold nor goods.
    handle(false, R"({"SyncStatus":[],"ViewGoods":{"TotalExp":120,"TotalGolden":800,"PhysicalPower":12,"DataList":[)"
                  R"({"SyncResult":1,"TNWorldMapID":1,"TNInstanceSceneID":101,"TNInstanceID":"10101","Golden":500,)"
                  R"("Exp":80,"Stars":3,"PlayTime":"2024-05-01 12:00:00","AwardGoods":[)"
                  R"({"GoodsType":3,"GoodsID":7,"Amount":2,"GoodsStar":1,"GoodsLevel":1},)"
                  R"({"GoodsType":5,"GoodsID":1,"Amount":1},{"GoodsType":2,"GoodsID":9,"Amount":4,"GoodsStar":2}]},)"
                  R"({"SyncResult":0,"TNInstanceID":"10102"}]}})");
    const SC_InstanceSync_ShowInfo* pShow = pool()->getShowInfo_Instance();
    ASSERT_NE(nullptr, pShow);
    EXPECT_EQ((std::vector<int>{120, 800, 12}), (std::vector<int>{pShow->TotalExp, pShow->TotalGolden, pShow->PhysicalPower}));
    ASSERT_EQ(2u, pShow->DataList.size());
    const SC_InstanceSync_SingleInfo& first = pShow->DataList[0];
    EXPECT_EQ("10101", first.TNInstanceID);
    EXPECT_EQ("2024-05-01 12:00:00", first.PlayTime);
    ASSERT_EQ(3u, first.AwardGoods.size());
    std::vector<std::string> lines;
    for (const SC_InstanceSync_AwardGoods& g : first.AwardGoods) {
        lines.push_back(std::to_string(g.GoodsType) + "/" + std::to_string(g.GoodsID) + "/" + std::to_string(g.Amount) +
                        "/" + std::to_string(g.GoodsStar) + "/" + std::to_string(g.GoodsLevel));
    }
    EXPECT_EQ((std::vector<std::string>{"3/7/2/1/1", "5/1/1/0/0", "2/9/4/2/0"}), lines);
    EXPECT_EQ(0, pShow->DataList[1].SyncResult);
    EXPECT_EQ(0, pShow->DataList[1].Golden);
    EXPECT_TRUE(pShow->DataList[1].AwardGoods.empty());

    // The next reply starts from empty holders.
    handle(false, R"({"SyncStatus":[]})");
    // This reply has no ViewGoods at all, so the null shows that the earlier summary was dropped
    // and not merely left unchanged.
    EXPECT_EQ(nullptr, pool()->getShowInfo_Instance());
    handle(true, R"({"SyncStatus":[],"ViewGoods":{"TotalGolden":60,"DataList":[{"ActDiffDefinitionID":21,"Golden":60}]}})");
    ASSERT_NE(nullptr, pool()->getShowInfo_ActIns());
    EXPECT_EQ(21, pool()->getShowInfo_ActIns()->DataList.at(0).ActDiffDefinitionID);

    // The section's own reader, called again, replaces the summary it holds (the sanitizer
    // build sees the first one freed).
    KelvoHelper::KVJsonEngine* pEngine =
        KelvoHelper::KVJsonEngine::create(R"({"ViewGoods":{"TotalGolden":70,"DataList":[{"Golden":70}]}})");
    ASSERT_NE(nullptr, pEngine);
    // Both calls read the same single entry. A reader that appended to its old summary would end
    // with two entries in DataList instead of one.
    ASSERT_TRUE(pool()->parseJson_ViewGoods_ActIns(pEngine, pEngine->getRootJson()));
    ASSERT_TRUE(pool()->parseJson_ViewGoods_ActIns(pEngine, pEngine->getRootJson()));
    EXPECT_EQ(70, pool()->getShowInfo_ActIns()->TotalGolden);
    EXPECT_EQ(1u, pool()->getShowInfo_ActIns()->DataList.size());
}

// The flag is -1 while no level-up is waiting. The activity reply carries the value 1 and must
// still leave -1. The null checks show in passing that a reply of one kind also empties the
// profile holder of the other.
TEST_F(SyncReply, TheLevelUpFlagComesOnlyFromAnInstanceReply)
{
    loadProfile("");
    EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
    handle(true, R"({"SyncStatus":[],"TNUser":{"GameCurrency":15000,"LevelUpgradeFlag":1}})");
    EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
    EXPECT_EQ(nullptr, pool()->getTNUser_Instance());
    ASSERT_NE(nullptr, pool()->getTNUser_ActIns());
    handle(false, std::string(R"({"SyncStatus":[],"TNUser":)") + kFullTNUser + "}");
    EXPECT_EQ(1, pool()->getLevelUpgradeFlag());
    EXPECT_EQ(nullptr, pool()->getTNUser_ActIns());
    // A window consumed it; a reply without the member reads 0.
    pool()->setLevelUpgradeFlag(-1);
    handle(false, R"({"SyncStatus":[],"TNUser":{"GameCurrency":15000}})");
    // A profile without the member gives 0, not the -1 set just before: -1 stands only until an
    // instance reply with a profile has been applied.
    EXPECT_EQ(0, pool()->getLevelUpgradeFlag());
}

TEST_F(SyncReply, TheApplyStepWritesEveryHolderAndSavesTheRecordOnce)
{
    loadProfile("");
    const std::string before = profileFileText();
    handle(false, std::string(R"({"SyncStatus":[],"TNAchievementRec":[)") + kAchievement + R"(],"TNInstanceRecord":[)" +
                      kInstanceRecord + R"(],"TNDailyRewardRec":[)" + kDailyReward + R"(],"Goods":)" + kGoods +
                      R"(,"TNUser":)" + kFullTNUser + "}");
    // The second reply overlaps the first in two members: GameCurrency goes from 16000 to 16100
    // and FriendsHeroUsage from 2 to 3. The other values expected below must survive from the
    // first reply, across both kinds.
    handle(true, R"({"SyncStatus":[],"TNActInstanceRecord":[{"TNActInstanceRecordID":"AR-1","ActInstanceType":1,)"
                 R"("TotalTimes":2,"PlayDate":"2024-05-01"}],"TNUser":{"GameCurrency":16100,"FriendsHeroUsage":3}})");
    const struct
    {
        KelvoDB::E_TblUserData eTbl;
        const char* key;
    } rows[] = {
        {KelvoDB::TblUserData_TNAchievementRec, "ACH-1"}, {KelvoDB::TblUserData_TNDailyRewardRec, "DR-1"},
        {KelvoDB::TblUserData_TNUserHeroCards, "HC-1"},   {KelvoDB::TblUserData_TNStorage, "ST-1"},
        {KelvoDB::TblUserData_TNUserExpCards, "EX-1"},    {KelvoDB::TblUserData_TNUserSkillCards, "SK-1"},
        {KelvoDB::TblUserData_TNUserEquipment, "EQ-1"},   {KelvoDB::TblUserData_TNUserSymbol, "SY-1"},
        {KelvoDB::TblUserData_TNInstanceRecord, "IR-1"},  {KelvoDB::TblUserData_TNActInstanceRecord, "AR-1"},
    };
    for (const auto& r : rows) EXPECT_EQ(1, rowsWithKey(r.eTbl, r.key)) << r.key;
    // Goods won are the player's own, whatever flag the reply carried.
    ASSERT_NE(nullptr, CUserData::shared()->getSCTNUserHeroCards("HC-1"));
    EXPECT_EQ(nullptr, CUserData::shared()->getSCTNFriendHeroCards("HC-1"));

    // UserName is in neither reply; its entry checks that saving the new values keeps the rest of
    // the loaded profile.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"AntsCurrency", "90"}, {"GameCurrency", "16100"}, {"Level", "13"}, {"CurrentLevelExp", "20"},
        {"UpgradeNeedExp", "1400"}, {"PhysicalPower", "30"}, {"TotalPhysicalPower", "75"},
        {"PhyReRemainingTime", "2024-05-01 12:06:00"}, {"FriendsTeamLastUsed", "2024-05-01 11:00:00"},
        {"FriendsHeroUsage", "3"}, {"FriendsHeroLastUsed", "2024-05-01 11:30:00"},
        {"LastSyncTime", "2024-05-01 12:00:01"}, {"GeneralTNWorldMapID", "3"}, {"EssenceTNWorldMapID", "1"},
        {"UserName", "Aldric"}};
    for (const auto& e : expected) EXPECT_EQ(e.second, savedProfileMember(e.first)) << e.first;
    const std::string batched = profileFileText();
    EXPECT_NE(before, batched);

    // The same values set one save at a time leave the very same bytes.
    loadProfile("");
    // The setters follow both replies in their order, fourteen values from the first and then the
    // two from the second. Since the profile was loaded afresh, both ways start from the same
    // file, and equal bytes mean that batching changes only the number of saves.
    CUserInfo* p = CUserInfo::shared();
    p->setAntsCurrency(90);
    p->setGameCurrency(16000);
    p->setLevel(13);
    p->setCurrentLevelExp(20);
    p->setUpgradeNeedExp(1400);
    p->setPhysicalPower(30);
    p->setTotalPhysicalPower(75);
    p->setPhyReRemainingTime("2024-05-01 12:06:00");
    p->setFriendsTeamLastUsed("2024-05-01 11:00:00");
    p->setFriendsHeroUsage(2);
    p->setFriendsHeroLastUsed("2024-05-01 11:30:00");
    p->setLastSyncTime("2024-05-01 12:00:01");
    p->setGeneralTNWorldMapID(3);
    p->setEssenceTNWorldMapID(1);
    p->setGameCurrency(16100);
    p->setFriendsHeroUsage(3);
    EXPECT_EQ(batched, profileFileText());
}

// The player file is saved while the reply's rows wait: when that save fails the reply is not
// kept at all, memory keeps what the file keeps, and the level-up waits for no window.
TEST_F(SyncReply, AFailedSaveAtTheEndKeepsThePreviousRecordFile)
{
    loadProfile("");
    const std::string before = profileFileText();
    const int nGold = CUserInfo::shared()->m_pUserInfo->m_nGameCurrency;
    cocos2d::CCConsoleCapture::clear();
    // The failure is switched on just around the one reply and taken off before anything is read
    // back, so neither loading the profile nor later work meets it.
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Rename);
    handle(false, std::string(R"({"SyncStatus":[],"TNUser":)") + kFullTNUser + "}");
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    // One save was tried for the fourteen values, and it failed as a whole.
    EXPECT_EQ(1, commitFailures());
    // The file layer and the batch report the same failure in lines of their own, so they are
    // counted apart. One of each means that the batch was closed once and tried one save.
    int nNotes = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
        nNotes += line.find("CUserInfo::endBatch() the player record could not be saved") != std::string::npos;
    EXPECT_EQ(1, nNotes);
    EXPECT_EQ(before, profileFileText());
    // The new amount, 16000, was already in the reply's holder, so this checks that memory went
    // back to the old value together with the file.
    EXPECT_EQ(nGold, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ(-1, pool()->getLevelUpgradeFlag());
}

// An absent profile member means "unchanged", unlike in the summary, where it reads as 0. The
// untouched values, such as 15400 and level 12, are those of the loaded profile.
TEST_F(SyncReply, AProfileMemberThatIsAbsentLeavesItsField)
{
    loadProfile("");
    handle(false, R"({"SyncStatus":[],"TNUser":{"AntsCurrency":91,"FriendsHeroLastUsed":"2024-05-01 11:30:00"}})");
    EXPECT_EQ("91", savedProfileMember("AntsCurrency"));
    EXPECT_EQ("15400", savedProfileMember("GameCurrency"));
    EXPECT_EQ("12", savedProfileMember("Level"));
    EXPECT_EQ("42", savedProfileMember("PhysicalPower"));
    EXPECT_EQ("2024-05-01 09:12:44", savedProfileMember("LastSyncTime"));
    EXPECT_EQ("2024-05-01 11:30:00", savedProfileMember("FriendsHeroLastUsed"));
    handle(true, R"({"SyncStatus":[],"TNUser":{"FriendsHeroUsage":4}})");
    EXPECT_EQ("15400", savedProfileMember("GameCurrency"));
    EXPECT_EQ("4", savedProfileMember("FriendsHeroUsage"));
}

// A profile member of another type (a number may come as its text), or a number the record
// cannot hold, refuses the whole reply with one line: no row, no field changes, the record file
// waits to be sent again.
TEST_F(SyncReply, ADamagedProfilePartRefusesTheWholeReply)
{
    // The numbers sit at the edges: 2147483648 is one more than a 32-bit int holds, while
    // 2147483647 fits an int and is refused all the same, so the limit for GameCurrency lies below
    // the type's own. Level already refuses 0.
    const struct
    {
        bool bActIns;
        // A raw name and value, pasted in as the last member of TNUser. The good FriendsHeroUsage
        // stands before it, so values read ahead of the damage must not be applied either.
        const char* member;
        const char* logged;
    } cases[] = {
        {false, R"("Level":-2147483648)", "\"TNUser\".\"Level\""},
        {false, R"("Level":0)", "\"TNUser\".\"Level\""},
        {false, R"("Level":"thirteen")", "\"TNUser\".\"Level\""},
        {false, R"("GameCurrency":-1)", "\"TNUser\".\"GameCurrency\""},
        {false, R"("GameCurrency":2147483648)", "\"TNUser\".\"GameCurrency\""},
        {false, R"("PhysicalPower":null)", "\"TNUser\".\"PhysicalPower\""},
        {false, R"("AntsCurrency":[1])", "\"TNUser\".\"AntsCurrency\""},
        {false, R"("GameCurrency":2147483647)", "\"TNUser\".\"GameCurrency\""},
        {false, R"("LastSyncTime":5)", "\"TNUser\".\"LastSyncTime\""},
        {true, R"("GameCurrency":-5)", "\"TNUser\".\"GameCurrency\""},
    };
    loadProfile("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const std::string fileID = c.bActIns ? "3_0001" : "1_0001";
        if (c.bActIns)
            writeActRecord(fileID, 1);
        else
            writeInstanceRecord(fileID, 1);
        const std::string before = profileFileText();
        // Several cases expect the same text, for example three of them the one for Level. Without
        // clearing, a line left by an earlier case would satisfy the check of a later one.
        cocos2d::CCConsoleCapture::clear();
        handle(c.bActIns, std::string(R"({"SyncStatus":[)") + status(fileID) + R"(],"TNStorage":[)" +
                              R"({"TNStorageID":"ST-9","GoodsType":1,"GoodsID":6001,"Amount":1}],"TNUser":{"FriendsHeroUsage":3,)" +
                              R"("LevelUpgradeFlag":1,)" + c.member + "}}");
        EXPECT_EQ(before, profileFileText());
        EXPECT_EQ(85, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(0, CUserInfo::shared()->m_pUserInfo->m_nFriendsHeroUsage);
        EXPECT_LE(rowsWithKey(KelvoDB::TblUserData_TNStorage, "ST-9"), 0) << "no row (nor maybe the table)";
        EXPECT_EQ(nullptr, CUserData::shared()->getSCTNStorage("ST-9"));
        // Refused records stay, so files pile up over the cases and the last one finds 1_0001
        // beside its own 3_0001. That is why the id is searched for and the list not compared as a
        // whole.
        const std::vector<std::string> waiting = files();
        EXPECT_NE(std::find(waiting.begin(), waiting.end(), fileID), waiting.end()) << "the record waits";
        // The line names the method that read the member.
        EXPECT_TRUE(logged(std::string("CInstanceSyncData::parseJson_TNUser_") + (c.bActIns ? "ActIns: " : "Instance: ") +
                           c.logged));
        EXPECT_TRUE(logged("the reply cannot be applied"));
        EXPECT_EQ(-1, pool()->getLevelUpgradeFlag()) << "no level-up from a refused reply";
    }
}

TEST_F(SyncReply, BadEnvelopesAreIgnoredAndLogged)
{
    writeInstanceRecord("1_0001", 1);
    // In order: no text at all, passed as a null pointer; text that is not JSON; a code that is a
    // text instead of a number; and no code. None of them may disturb the record or the busy flag.
    for (const char* text : {"", "not json", R"({"code":"1","info":{}})", R"({"info":{"SyncStatus":[]}})"}) {
        std::string copy = text;
        pool()->parseJsonData_Instance(copy.empty() ? nullptr : &copy[0]);
    }
    // The status names the waiting record, yet the code is 0. The file must stay, because the
    // sections of an answer with an error code are not acted on.
    std::string refused = R"({"code":0,"info":{"SyncStatus":[{"FileID":"1_0001","SyncResult":1}]},"errMsg":"later"})";
    pool()->parseJsonData_Instance(&refused[0]);
    // The message is a number here, so the logged line shows it as empty instead of failing on it.
    std::string noText = R"({"code":7,"info":{},"errMsg":5})";
    pool()->parseJsonData_ActIns(&noText[0]);
    EXPECT_TRUE(logged("Error response of instanceSyncdata interface!!! code=(0), errMsg=(later)"));
    EXPECT_TRUE(logged("Error response of instanceSyncdata interface!!! code=(7), errMsg=()"));
    EXPECT_EQ((std::vector<std::string>{"1_0001"}), files());
    EXPECT_FALSE(pool()->isBusy());
}

// Takes the whole way through request and server, since only trySynRecord raises the busy flag
// that the refused reply must clear. SyncStatus is an object where an array is needed.
TEST_F(SyncReply, AnUnacceptableReplyFromTheServerClearsTheBusyFlagAndKeepsTheFiles)
{
    fixture("syncUserInstancePassedAwardData", R"({"code":1,"info":{"SyncStatus":{"FileID":"1_0001"}},"errMsg":""})");
    // Exactly one record may wait here: the after-battle moment posts for one file and holds back
    // when there are more.
    writeInstanceRecord("1_0001", 1);
    pool()->trySynRecord(1, 1, eSyncMoment_AfterBattle);
    // Without this assert a sync that never started would look idle at once, and its untouched
    // file would pass for a kept one.
    ASSERT_TRUE(pool()->isBusy());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ((std::vector<std::string>{"1_0001"}), files());
    EXPECT_TRUE(logged("the reply cannot be applied"));
}
