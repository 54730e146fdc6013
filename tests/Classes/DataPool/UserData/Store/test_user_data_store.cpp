// The user store: the full sync against the stand-in server, the offline load, the incremental
// sync, failures that must keep data, and the store's life cycle.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <rapidjson/document.h>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "UserStoreTestSupport.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "kvdb_test_shell.h"
#include "modules/json/KVJsonEngine.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;
using gameserver::GameServer;
using gameserver::GameServerClient;
using gameserver::LogEntry;
using KelvoHelper::KVJsonEngine;

namespace {

class UserDataStoreTest : public UserStoreTest
{
protected:
    // The login loader's order for the user data: the full sync when the offline load fails.
    int fullSync()
    {
        const ReceivedResponse& r = client.post(store()->getPostData());
        EXPECT_TRUE(r.succeed) << r.error;
        std::string reply = GameServerClient::inflate(r.data);
        return store()->parseJsonData((void*)reply.c_str());
    }
    // Serves the text as the reply of the method (and any fixture files given) from a folder of
    // this test's own.
    void useFixtures(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& file : files) {
            std::ofstream out(dir.path() + file.first + ".json");
            out << file.second;
        }
        ASSERT_TRUE(GameServer::shared().useFixtureFolder(dir.path()));
    }
    // Asks for the player record and hands the reply's info.UserData to the incremental sync,
    // as the shell's reply hook will.
    int pushedSync()
    {
        const ReceivedResponse& r = client.post(CUserInfo::shared()->getPostData_UserInfo());
        EXPECT_TRUE(r.succeed) << r.error;
        return incrementalSync(GameServerClient::inflate(r.data), true);
    }
    int incrementalSync(const std::string& text, bool bReply = false)
    {
        KVJsonEngine* engine = KVJsonEngine::create(text.c_str());
        EXPECT_TRUE(engine) << text;
        if (!engine) return -1;
        const rapidjson::Value& root = engine->getRootJson();
        if (!bReply) return store()->parseJsonValue_UserData(engine, root);
        const rapidjson::Value& userData =
            KVJsonEngine::getSubDictionary_json(KVJsonEngine::getSubDictionary_json(root, "info"), "UserData");
        EXPECT_TRUE(userData.IsObject()) << text;
        return store()->parseJsonValue_UserData(engine, userData);
    }

    GameServerClient client{h};
};

std::string storageJson(const char* id, int amount)
{
    return std::string("{\"TNStorageID\":\"") + id + "\",\"GoodsType\":1,\"GoodsID\":6001,\"Amount\":" +
           std::to_string(amount) + "}";
}

// The stand-in server's sample players with equipment 203 named as a player might name one: a
// comma and backquotes that must survive the store and its reload.
std::string usersWithTrickyEquipmentName()
{
    std::ifstream in(TARNELS_SERVER_DATA "users.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string plain = "\"EquipName\": \"潮汐护符\"";
    for (size_t at = text.find(plain); at != std::string::npos; at = text.find(plain, at))
        text.replace(at, plain.size(), "\"EquipName\": \"潮汐护符,`旧`\"");
    return text;
}

}  // namespace

TEST_F(UserDataStoreTest, FullSyncFillsEverySectionInOneTransactionAndReloadsOffline)
{
    const std::string users = usersWithTrickyEquipmentName();
    ASSERT_NE(std::string::npos, users.find("潮汐护符,`旧`"));
    useFixtures({{"users", users}});
    // The loader's order: an empty database does not load, so the full sync follows.
    EXPECT_FALSE(store()->loadDBData(false));
    trace.clear();
    ASSERT_EQ(1, fullSync());

    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("getUserDataInfo", log[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"ItemType\":0}", log[0].param);
    EXPECT_EQ(1, log[0].signOk);

    for (int s = 0; s < 25; ++s) EXPECT_GT(sectionSize(s), 0u) << "section " << s;
    EXPECT_EQ(6u, store()->m_mapTNUserHeroCards.size());
    EXPECT_EQ(0, store()->m_mapTNUserHeroCards["101"]->HeroFlag);
    EXPECT_EQ(1, store()->m_mapTNFriendHeroCards["9101"]->HeroFlag);
    EXPECT_EQ(1, store()->m_mapFriendCardTeam["9301"]->CardTeamFlag);
    ASSERT_EQ(5u, store()->m_mapUserCardTeam["301"]->vecCardTeamMember.size());
    EXPECT_EQ("潮汐护符,`旧`", store()->m_mapTNUserEquipment["203"]->EquipName);

    // The missing tables, every clear and every insert sit between one BEGIN and one COMMIT;
    // the local tables are not cleared.
    ASSERT_EQ(1, countTraced("BEGIN"));
    ASSERT_EQ(1, countTraced("COMMIT"));
    EXPECT_EQ(0, countTraced("ROLLBACK"));
    EXPECT_GT(countTraced("CREATE"), 0);
    size_t begin = 0, commit = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] == "BEGIN;") begin = i;
        if (trace[i] == "COMMIT;") commit = i;
    }
    for (size_t i = 0; i < trace.size(); ++i) {
        bool bWrite = trace[i].rfind("DELETE", 0) == 0 || trace[i].rfind("INSERT", 0) == 0 ||
                      trace[i].rfind("CREATE", 0) == 0;
        if (bWrite) { EXPECT_TRUE(i > begin && i < commit) << trace[i]; }
    }
    EXPECT_EQ(23, countTraced("DELETE FROM"));
    EXPECT_EQ(0, countTraced("DELETE FROM TBL_TMP_"));
    // With the tables there, a sync is one transaction.
    trace.clear();
    ASSERT_EQ(1, fullSync());
    EXPECT_EQ(1, countTraced("BEGIN"));
    EXPECT_EQ(1, countTraced("COMMIT"));
    EXPECT_EQ(0, countTraced("CREATE"));

    // Offline: a fresh store reads back every field of every section, members in order.
    const std::map<int, std::string> synced = allSections();
    CUserData::purgeShared();
    trace.clear();
    ASSERT_TRUE(store()->loadDBData(false));
    EXPECT_EQ(synced, allSections());
    // 27 table reads (three tables hold two sections, two sections read a local table too) and
    // one member read for each of the two team sections, whatever their number of teams.
    EXPECT_EQ(2, countTraced("SELECT * FROM TBL_TNCardTeamMember"));
    EXPECT_EQ(29, countTraced("SELECT * FROM"));

    // Loaded sections are kept: a second load reads no rows.
    trace.clear();
    ASSERT_TRUE(store()->loadDBData(false));
    EXPECT_EQ(0, countTraced("SELECT * FROM"));
    // A forced section reads its server table and its local table again.
    trace.clear();
    ASSERT_TRUE(store()->loadTable(TypeOfUserData_TNInstanceRecord, true));
    EXPECT_EQ(1, countTraced("SELECT * FROM TBL_TNInstanceRecord;"));
    EXPECT_EQ(1, countTraced("SELECT * FROM TBL_TMP_TNInstanceRecord;"));
    EXPECT_EQ(2, countTraced("SELECT * FROM"));
}

TEST_F(UserDataStoreTest, IncrementalSyncChangesOnlyTheSectionsItCarries)
{
    useFixtures({{"getUserInfo.UserData", "{\"TNStorage\":[" + storageJson("1509", 40) + "]}"}});
    ASSERT_EQ(1, fullSync());
    std::map<int, std::string> tables = allTables();
    std::map<int, std::string> sections = allSections();

    // Storage only, pushed with the player record's reply.
    ASSERT_EQ(1, pushedSync());
    EXPECT_EQ("1509", std::string(store()->m_mapTNStorage.begin()->first));
    EXPECT_EQ(1u, store()->m_mapTNStorage.size());
    EXPECT_EQ("1509|1|6001|40|\n", tableText(TblUserData_TNStorage));
    tables[TblUserData_TNStorage] = tableText(TblUserData_TNStorage);
    sections[TypeOfUserData_TNStorage] = sectionText(TypeOfUserData_TNStorage);
    EXPECT_EQ(tables, allTables());
    EXPECT_EQ(sections, allSections());

    // No section key at all: nothing changes.
    trace.clear();
    EXPECT_EQ(1, incrementalSync("{\"Other\":[1],\"TNStorages\":[]}"));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(tables, allTables());
    EXPECT_EQ(sections, allSections());
}

// The session's catch-up writes only the tables whose rows the reply changes; the store, memory and
// disk, ends as a whole rewrite leaves it. The reply changes a storage stack, drops a member of an
// own team (the member table the friend's team shares), changes a friend's hero (the table the own
// heroes share) and leaves the mails' section out; the rest is as the device holds it. A refused
// write of a changed table keeps everything as it was.
TEST_F(UserDataStoreTest, ASyncOfTheChangedTablesOnlyEndsAsAWholeRewrite)
{
    ASSERT_EQ(1, fullSync());
    const ReceivedResponse& r = client.post(store()->getPostData());
    ASSERT_TRUE(r.succeed) << r.error;
    rapidjson::Document reply;
    reply.Parse(GameServerClient::inflate(r.data).c_str());
    ASSERT_TRUE(reply.IsObject() && reply["info"].IsObject());
    rapidjson::Value& info = reply["info"];
    info["TNStorage"][0]["Amount"] = 77;
    rapidjson::Value& members = info["UserCardTeam"][0]["CardTeamMember"];
    ASSERT_GT(members.Size(), 1u);
    members.PopBack();
    info["TNFriendHeroCards"][0]["CardLevel"] = 33;
    info.RemoveMember("TNAchievementRec");
    const std::string strReply = KVJsonEngine::compactText(reply);
    const std::map<int, std::string> tablesBefore = allTables();
    const std::map<int, std::string> sectionsBefore = allSections();

    trace.clear();
    ASSERT_EQ(1, store()->parseJsonData((void*)strReply.c_str(), true));
    EXPECT_EQ(1, countTraced("BEGIN"));
    EXPECT_EQ(1, countTraced("COMMIT"));
    // Storage, the hero cards (own and friends'), the teams and their members: four tables.
    EXPECT_EQ(4, countTraced("DELETE FROM")) << "only the changed tables are rewritten";
    const std::map<int, std::string> tablesChanged = allTables();
    const std::map<int, std::string> sectionsChanged = allSections();
    EXPECT_NE(tablesBefore, tablesChanged);

    // The same reply over the same store, every table rewritten.
    ASSERT_EQ(1, fullSync());
    ASSERT_EQ(tablesBefore, allTables());
    ASSERT_EQ(1, store()->parseJsonData((void*)strReply.c_str(), false));
    EXPECT_EQ(tablesChanged, allTables());
    EXPECT_EQ(sectionsChanged, allSections());
    CUserData::purgeShared();
    ASSERT_TRUE(store()->loadDBData(false));
    EXPECT_EQ(sectionsChanged, allSections()) << "what was written reads back";

    // A changed table that refuses its rows: nothing is kept, in memory or on disk.
    ASSERT_EQ(1, fullSync());
    const std::string strTrigger = "CREATE TRIGGER refuse BEFORE INSERT ON " +
                                   KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNStorage) +
                                   " BEGIN SELECT RAISE(ABORT, 'full'); END;";
    ASSERT_TRUE(KelvoDB::CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, strTrigger.c_str(), nullptr, nullptr, nullptr));
    EXPECT_EQ(0, store()->parseJsonData((void*)strReply.c_str(), true));
    EXPECT_TRUE(store()->lastFullSyncNotWritten());
    EXPECT_EQ(tablesBefore, allTables());
    EXPECT_EQ(sectionsBefore, allSections());
}

TEST_F(UserDataStoreTest, TeamsThatLoseMembersReloadWithoutThem)
{
    ASSERT_EQ(1, fullSync());
    // Team 301 keeps three of its five members; team 302 is gone.
    std::string team = "{\"UserCardTeam\":[{\"TNCardTeamID\":\"301\",\"TeamNum\":1,\"Usage\":1,\"TeamSkillID\":0,"
                       "\"TeamPower\":4510,\"TeamEquipmentID\":\"201\",\"CardTeamMember\":[";
    for (int p = 1; p <= 3; ++p) {
        team += std::string(p > 1 ? "," : "") + "{\"TNCardTeamMemberID\":\"301" + std::to_string(p) +
                "\",\"TNUserHeroCardsID\":\"10" + std::to_string(p) + "\",\"Position\":" + std::to_string(p) + "}";
    }
    team += "]}]}";
    ASSERT_EQ(1, incrementalSync(team));
    ASSERT_EQ(3u, store()->m_mapUserCardTeam["301"]->vecCardTeamMember.size());

    CUserData::purgeShared();
    ASSERT_TRUE(store()->loadDBData(false));
    ASSERT_EQ(1u, store()->m_mapUserCardTeam.size());
    const std::vector<SC_TNCardTeamMember>& members = store()->m_mapUserCardTeam["301"]->vecCardTeamMember;
    ASSERT_EQ(3u, members.size());
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ("301" + std::to_string(p + 1), members[p].TNCardTeamMemberID);
        EXPECT_EQ(p + 1, members[p].Position);
    }
    // The vanished team's and the dropped members' rows are gone; the friend's team keeps its own.
    EXPECT_EQ("3011|301|101|1|\n3012|301|102|2|\n3013|301|103|3|\n93011|9301|9101|1|\n93012|9301|9102|2|\n",
              tableText(TblUserData_TNCardTeamMember));
    ASSERT_EQ(2u, store()->m_mapFriendCardTeam["9301"]->vecCardTeamMember.size());
}

TEST_F(UserDataStoreTest, FailedWritesKeepTheRowsAndSectionsThatWereThere)
{
    // Local progress not yet synchronised, written by its own setters.
    TMP_SC_TNInstanceRecord local;
    local.TNInstanceID = "1003";
    local.FirstTimePass = "2024-05-01 10:00:00";
    local.ChallengeDate = "2024-05-01 10:00:00";
    local.TotalTimes = 1;
    local.StarsObtained = 3;
    TMP_SC_TNActInstanceRecord localAct;
    localAct.ActInstanceType = "2";
    localAct.TotalTimes = 1;
    localAct.PlayDate = "2024-05-01";
    ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TMP_TNInstanceRecord, &local));
    ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TMP_TNActInstanceRecord, &localAct));
    ASSERT_EQ(1, fullSync());
    EXPECT_EQ("1003|2024-05-01 10:00:00|2024-05-01 10:00:00|1|3|\n", tableText(TblUserData_TMP_TNInstanceRecord));
    EXPECT_EQ("2|1|2024-05-01|\n", tableText(TblUserData_TMP_TNActInstanceRecord));

    // A batch that fails at its last table: every table row for row as before, and every
    // section record for record.
    const std::map<int, std::string> tables = allTables();
    const std::map<int, std::string> sectionsBefore = allSections();
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON TBL_TNStarBoxAwardPickup "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    cocos2d::CCConsoleCapture::clear();
    EXPECT_EQ(0, fullSync());
    EXPECT_EQ(tables, allTables());
    EXPECT_EQ(sectionsBefore, allSections());
    EXPECT_EQ(1, countTraced("ROLLBACK"));
    EXPECT_TRUE(kvdbtest::logged("refused"));

    // The same refusal in the incremental sync, with a storage section before it: neither
    // section changes, in memory or in its rows, and the sync answers the failure.
    std::map<int, std::string> sections = allSections();
    cocos2d::CCConsoleCapture::clear();
    EXPECT_EQ(0, incrementalSync("{\"TNStorage\":[" + storageJson("8", 8) +
                                 "],\"TNStarBoxAwardPickup\":[{\"TNStarBoxAwardPickupID\":\"2299\"}]}"));
    EXPECT_EQ(sections, allSections());
    EXPECT_EQ(tables, allTables());
    EXPECT_TRUE(kvdbtest::logged("CUserData::saveAllRecs: section \"TNStarBoxAwardPickup\" was not written"));
    EXPECT_TRUE(kvdbtest::logged("CUserData::parseJsonValue_UserData: the reply's records could not be saved"));
    ASSERT_TRUE(exec("DROP TRIGGER refuse;"));

    // A storage array with a repeated key beside a good section: the reply is refused before
    // anything changes, with one line naming the section, one for the refusal
    cocos2d::CCConsoleCapture::clear();
    EXPECT_EQ(0, incrementalSync("{\"TNUserExpCards\":[],\"TNStorage\":[" + storageJson("1", 1) + "," +
                                 storageJson("1", 2) + "]}"));
    EXPECT_EQ(sections, allSections());
    EXPECT_EQ(tables, allTables());
    EXPECT_TRUE(kvdbtest::logged("CUserData::parseJsonValue_UserData: section \"TNStorage\" has a bad or repeated record"));
    // and one for the catch-up that brings the device level at the next login.
    EXPECT_TRUE(kvdbtest::logged("the profile and the user data are read from the server again"));
    EXPECT_EQ(3u, cocos2d::CCConsoleCapture::logLines().size());
}

TEST_F(UserDataStoreTest, FullSyncReplyShapesFromTheServer)
{
    ASSERT_EQ(1, fullSync());
    const std::map<int, std::string> tables = allTables();
    const std::map<int, std::string> sections = allSections();

    // Sections 0 to 16 come as empty arrays (hero cards with a repeated key), then storage as an
    // object: the sync is refused whole, every section and table as it was.
    std::string info;
    for (int s = 0; s <= 16; ++s) {
        std::string key = CUserDataTbl::getKeyInJson((E_TypeOfUserData)s);
        std::string value = "[]";
        if (s == TypeOfUserData_TNUserHeroCards)
            value = "[{\"TNUserHeroCardsID\":\"7\"},{\"TNUserHeroCardsID\":\"7\"}]";
        if (s == TypeOfUserData_TNUserExpCards) value = "[{\"TNUserExpCardsID\":\"499\",\"ExpCardNum\":3,\"Amount\":1}]";
        info += "\"" + key + "\":" + value + ",";
    }
    info += "\"TNStorage\":{\"TNStorageID\":\"1\"}";
    useFixtures({{"getUserDataInfo", "[{\"code\":1,\"info\":{" + info + "},\"errMsg\":\"\"},"
                                     "{\"code\":5,\"info\":{},\"errMsg\":\"x\"}]"}});
    cocos2d::CCConsoleCapture::clear();
    EXPECT_EQ(0, fullSync());
    EXPECT_EQ(tables, allTables());
    EXPECT_EQ(sections, allSections());
    EXPECT_TRUE(kvdbtest::logged("section \"TNUserHeroCards\" has a bad or repeated record"));

    // The server refuses: nothing changes, the store says why.
    const std::map<int, std::string> before = allSections();
    EXPECT_EQ(0, fullSync());
    EXPECT_TRUE(kvdbtest::logged("Error response of userdata interface!!! code=(5), errMsg=(x)"));
    EXPECT_EQ(before, allSections());
    EXPECT_EQ(tables, allTables());
}

TEST_F(UserDataStoreTest, ReplyEnvelopeCases)
{
    ASSERT_EQ(1, fullSync());
    const std::map<int, std::string> tables = allTables();
    const std::map<int, std::string> sections = allSections();
    struct Case
    {
        const char* reply;
        int result;
        const char* log;  // the one line expected, or null for none
    };
    const Case cases[] = {
        {"{\"code\":5,\"errMsg\":\"x\",\"info\":{\"TNStorage\":[]}}", 0,
         "Error response of userdata interface!!! code=(5), errMsg=(x)"},
        {"{\"code\":7,\"errMsg\":12}", 0, "Error response of userdata interface!!! code=(7), errMsg=()"},
        {"{\"code\":\"1\",\"info\":{\"TNStorage\":[]}}", 0, nullptr},
        {"{\"code\":1.0,\"info\":{\"TNStorage\":[]}}", 0, nullptr},
        // No record set at all: an empty store would restart the guide.
        {"{\"code\":1}", 0, "CUserData::parseJsonData: the reply has no \"info\" object; the records stay as they were"},
        {"{\"code\":1,\"info\":[{\"TNStorage\":[]}]}", 0,
         "CUserData::parseJsonData: the reply has no \"info\" object; the records stay as they were"},
        {"[{\"code\":1}]", 0, nullptr},
        {"", 0, nullptr},
        {"{\"code\":1,", 0, "*"},  // the JSON engine names the parse error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        cocos2d::CCConsoleCapture::clear();
        trace.clear();
        EXPECT_EQ(c.result, store()->parseJsonData((void*)c.reply));
        const std::vector<std::string>& lines = cocos2d::CCConsoleCapture::logLines();
        if (!c.log) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else if (c.log[0] != '*') {
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ(std::string("Cocos2d: ") + c.log, lines[0]);
        }
        EXPECT_TRUE(trace.empty());
        EXPECT_EQ(sections, allSections());
    }
    EXPECT_EQ(0, store()->parseJsonData(nullptr));
    EXPECT_EQ(tables, allTables());
}

TEST_F(UserDataStoreTest, RobustnessAndLifeCycle)
{
    ASSERT_EQ(1, fullSync());
    ASSERT_TRUE(store()->loadDBData(true));
    for (int s = 0; s < 25; ++s) EXPECT_EQ(1, store()->m_arrLoaded[s]);

    // One table missing: the offline load fails before touching any section.
    const std::map<int, std::string> sections = allSections();
    ASSERT_TRUE(exec("DROP TABLE TBL_TNFriends;"));
    EXPECT_FALSE(store()->loadDBData(true));
    EXPECT_EQ(sections, allSections());

    // A new store after a purge is empty, its flags clear; a purge without a store does nothing.
    CUserData::purgeShared();
    CUserData::purgeShared();
    for (int s = 0; s < 25; ++s) {
        EXPECT_EQ(0u, sectionSize(s));
        EXPECT_EQ(0, store()->m_arrLoaded[s]);
    }
    EXPECT_TRUE(store()->m_mapTMP_TNInstanceRecord.empty() && store()->m_mapTMP_TNActInstanceRecord.empty());

    // An own team with five members: six statements, the team's first.
    SC_TNCardTeam* team = new SC_TNCardTeam();
    team->TNCardTeamID = "7";
    team->CardTeamFlag = 0;
    for (int i = 1; i <= 5; ++i) {
        SC_TNCardTeamMember member;
        member.TNCardTeamMemberID = "7" + std::to_string(i);
        member.TNCardTeamID = "7";
        member.TNUserHeroCardsID = std::to_string(100 + i);
        member.Position = i;
        team->vecCardTeamMember.push_back(member);
    }
    store()->m_mapUserCardTeam["7"] = team;
    std::string sql = store()->getSql_InsertAllRecs(TypeOfUserData_UserCardTeam);
    std::vector<std::string> statements;
    for (size_t at = 0, end; (end = sql.find(';', at)) != std::string::npos; at = end + 1)
        statements.push_back(sql.substr(at, end + 1 - at));
    ASSERT_EQ(6u, statements.size()) << sql;
    EXPECT_EQ(0u, statements[0].find("INSERT INTO TBL_TNCardTeam VALUES('7',"));
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(0u, statements[i].find("INSERT INTO TBL_TNCardTeamMember VALUES('7"));
    EXPECT_EQ("", store()->getSql_InsertAllRecs((E_TypeOfUserData)25));
    EXPECT_EQ("", store()->getSql_InsertAllRecs(TypeOfUserData_TNStorage));
    EXPECT_EQ(0, store()->saveAllRecs((E_TypeOfUserData)25));
    EXPECT_FALSE(store()->loadTable((E_TypeOfUserData)25, true));
    // The purge at the end of the test frees this team with the rest (LeakSanitizer checks).
}

// A full sync with a section of another type or with a bad record (a repeated key, a count no
// count can be) is refused whole with one line, and neither the store nor its tables change. A
// section left out, or null, keeps its records.
TEST_F(UserDataStoreTest, AFullSyncDamagingASectionIsRefusedWholeAndOneLeftOutKeepsItsRecords)
{
    ASSERT_EQ(1, fullSync());
    const std::map<int, std::string> tables = allTables();
    const std::map<int, std::string> sections = allSections();
    auto allSectionsBut = [](const std::string& strKey, const std::string& strValue) {
        std::string info;
        for (int s = 0; s < 25; ++s) {
            const std::string key = CUserDataTbl::getKeyInJson((E_TypeOfUserData)s);
            if (key == strKey && strValue.empty()) continue;
            info += (info.empty() ? "" : ",") + ("\"" + key + "\":") + (key == strKey ? strValue : "[]");
        }
        return "{\"code\":1,\"info\":{" + info + "},\"errMsg\":\"\"}";
    };
    const struct
    {
        std::string reply;
        const char* logged;
    } cases[] = {
        {allSectionsBut("TNStorage", "{}"), "section \"TNStorage\" is not an array"},
        {allSectionsBut("TNStorage", "5"), "section \"TNStorage\" is not an array"},
        {allSectionsBut("TNStorage", "[" + storageJson("1", 1) + "," + storageJson("1", 2) + "]"),
         "section \"TNStorage\" has a bad or repeated record"},
        {allSectionsBut("TNStorage", "[" + storageJson("1", -2147483647 - 1) + "]"),
         "section \"TNStorage\" has a bad or repeated record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 120));
        cocos2d::CCConsoleCapture::clear();
        EXPECT_EQ(0, store()->parseJsonData((void*)c.reply.c_str()));
        EXPECT_EQ(sections, allSections());
        EXPECT_EQ(tables, allTables());
        int nLines = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
            nLines += line.find("CUserData::parseJsonData") != std::string::npos;
        EXPECT_EQ(1, nLines);
        EXPECT_TRUE(kvdbtest::logged(c.logged));
    }
    EXPECT_TRUE(kvdbtest::logged("\"Amount\" of record \"1\" is no count")) << "the reader names the count";
    // No section at all: every one keeps its records, and its rows are written again.
    EXPECT_EQ(1, store()->parseJsonData((void*)"{\"code\":1,\"info\":{},\"errMsg\":\"\"}"));
    EXPECT_EQ(sections, allSections());
    EXPECT_EQ(tables, allTables());
    // One section left out and one null beside empty ones: those two keep their records.
    std::string some = allSectionsBut("TNStorage", "null");
    const std::string guide = "\"TNNewUserTasksRec\":[],";
    ASSERT_NE(std::string::npos, some.find(guide));
    some.erase(some.find(guide), guide.size());
    EXPECT_EQ(1, store()->parseJsonData((void*)some.c_str()));
    EXPECT_EQ(0u, sectionSize(TypeOfUserData_TNUserHeroCards));
    EXPECT_EQ(sections.at(TypeOfUserData_TNStorage), sectionText(TypeOfUserData_TNStorage));
    EXPECT_EQ(sections.at(TypeOfUserData_TNNewUserTasksRec), sectionText(TypeOfUserData_TNNewUserTasksRec));
    EXPECT_EQ(tables.at(TblUserData_TNNewUserTasksRec), tableText(TblUserData_TNNewUserTasksRec));
}
