// The SQL layer of the user store on a real user database: row writes, tests, deletes and
// clears, table reads into record maps, and the rows-as-JSON text with nested team members.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "UserStoreTestSupport.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_test_shell.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;

namespace {

// Checks the store by writing rows through CUserDataSql or raw SQL, then reading them back as
// record maps, as row text or as traced statements, and comparing those with literals or with a
// second route to the same data. The fixture adds nothing to its base and only gives these tests
// their own suite name. Order matters throughout: a map must be emptied before it is loaded again,
// and key lists are asserted before records are looked up, because indexing a missing key would
// insert a null pointer. Raw SQL is used where the store itself would not write such a row or
// table.
class UserDataSqlTest : public UserStoreTest
{
};

// The level doubles as the fill seed, so cards of different levels also differ in their other
// fields. The three named fields are set after fillDistinct because it would overwrite them.
SC_TNUserHeroCards hero(const char* id, int flag, int level)
{
    SC_TNUserHeroCards card;
    fillDistinct(card, level);
    card.TNUserHeroCardsID = id;
    card.HeroFlag = flag;
    card.CardLevel = level;
    return card;
}

// The goods type and id are fixed, so a test can spell out the whole row: storage("1501", 5) reads
// back as 1501|1|6001|5|.
SC_TNStorage storage(const char* id, int amount)
{
    SC_TNStorage row;
    row.TNStorageID = id;
    row.GoodsType = 1;
    row.GoodsID = 6001;
    row.Amount = amount;
    return row;
}

// Uses EXPECT, not ASSERT, because a fatal gtest assertion can only stand in a function that
// returns void. On failure the caller still gets whatever names were collected.
std::vector<std::string> tableNames()
{
    std::vector<std::string> names;
    EXPECT_TRUE(CKVSqliteMgr::shared()->getAllTblNameFromDB(&names, LDBT_UserData));
    return names;
}

}  // namespace

// Pins the exact row text first, then checks that loadTable builds the same nesting as records.
TEST_F(UserDataSqlTest, GoldenRowTextNestsMembersOfExistingTeamsOnly)
{
    SC_TNCardTeam team;
    team.TNCardTeamID = "5";
    team.TeamNum = 1;
    team.Usage = 0;
    team.TeamSkillID = 0;
    team.TeamPower = 0;
    team.CardTeamFlag = 0;
    SC_TNCardTeamMember member;
    member.TNCardTeamMemberID = "8";
    member.TNCardTeamID = "5";
    member.TNUserHeroCardsID = "3";
    member.Position = 2;
    ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeam, &team));
    ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeamMember, &member));

    // The result object is told its table up front. The query passes it to the callback as
    // context, and the text is taken only after the query has finished.
    CUserDataSql::SC_Result result(TblUserData_TNCardTeam);
    ASSERT_TRUE(CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, "SELECT * FROM TBL_TNCardTeam;",
                                                 &CUserDataSql::callback_JsonTbl, &result, NULL));
    std::string text;
    ASSERT_TRUE(result.getJsonRecord(text));
    // Numbers come out as quoted texts, and the members are a JSON array held inside a string,
    // hence the doubled escaping. The member key stands second, right after the team id, and a
    // field that was never set still appears. As this is a plain text compare, a change in column
    // order breaks it.
    EXPECT_EQ("[{\"TNCardTeamID\":\"5\",\"CardTeamMember\":\"[{\\\"TNCardTeamMemberID\\\":\\\"8\\\",\\\"TNCardTeamID\\\":"
              "\\\"5\\\",\\\"TNUserHeroCardsID\\\":\\\"3\\\",\\\"Position\\\":\\\"2\\\"}]\",\"TeamNum\":\"1\",\"Usage\":"
              "\"0\",\"TeamSkillID\":\"0\",\"TeamPower\":\"0\",\"TeamEquipmentID\":\"\",\"CardTeamFlag\":\"0\"}]",
              text);
    // A successful nested read must also stay silent on the console.
    EXPECT_TRUE(cocos2d::CCConsoleCapture::logLines().empty());

    // A team without members, and member rows of a team that does not exist (one with a quote
    // in its team id, which the nested query must carry as a value).
    SC_TNCardTeam lonely = team;
    // The copy has no members of its own, since the member above was written only as a separate
    // row and never pushed into team.
    lonely.TNCardTeamID = "6";
    ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeam, &lonely));
    for (const char* orphanTeam : {"77", "5' OR '1'='1"}) {
        SC_TNCardTeamMember orphan = member;
        // The prefix gives each orphan a key of its own, such as o77, so it does not collide with
        // member 8 or the other orphan.
        orphan.TNCardTeamMemberID = std::string("o") + orphanTeam;
        orphan.TNCardTeamID = orphanTeam;
        ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeamMember, &orphan));
    }
    OwnedMap<SC_TNCardTeam> teams;
    // A null condition list means no filter, so both teams are expected.
    ASSERT_TRUE(CUserDataSql::loadTable(TblUserData_TNCardTeam, teams.records, nullptr));
    // Fatal on purpose: the lookups below dereference the pointers for 5 and 6.
    ASSERT_EQ("5,6", teams.keys());
    ASSERT_EQ(1u, teams.records["5"]->vecCardTeamMember.size());
    EXPECT_EQ("", diffRecords(member, teams.records["5"]->vecCardTeamMember[0]));
    // The expected record needs the member added by hand, because the inserted team never held it.
    SC_TNCardTeam expected = team;
    expected.vecCardTeamMember.push_back(member);
    EXPECT_EQ("", diffRecords(expected, *teams.records["5"]));
    EXPECT_TRUE(teams.records["6"]->vecCardTeamMember.empty());
}

// Members written interleaved across teams come back with their own team each, in the order
// they were written, whatever the order of the teams.
TEST_F(UserDataSqlTest, TeamsLoadTheirOwnMembersInWrittenOrder)
{
    // As map keys these sort 10, 11, 9, which differs from the order they are inserted in, so
    // members matched to teams by position would be caught.
    const char* teamIds[] = {"9", "10", "11"};
    for (const char* id : teamIds) {
        SC_TNCardTeam team;
        team.TNCardTeamID = id;
        ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeam, &team));
    }
    const struct
    {
        // The rows alternate between teams: 10 should collect m1, m3 and m4, 9 should collect m2
        // and m5, and 11 stays without members.
        const char* member;
        const char* team;
    } members[] = {{"m1", "10"}, {"m2", "9"}, {"m3", "10"}, {"m4", "10"}, {"m5", "9"}};
    for (const auto& m : members) {
        SC_TNCardTeamMember member;
        member.TNCardTeamMemberID = m.member;
        member.TNCardTeamID = m.team;
        ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeamMember, &member));
    }
    OwnedMap<SC_TNCardTeam> teams;
    ASSERT_TRUE(CUserDataSql::loadTable(TblUserData_TNCardTeam, teams.records, nullptr));
    // Joins the member ids in vector order, so a wrong order fails as well as a wrong set. It also
    // checks that each member carries the id of the team it was found under. The team must be in
    // the map, which the size check below covers before the first call.
    auto memberIds = [&](const char* team) {
        std::string ids;
        for (const SC_TNCardTeamMember& m : teams.records[team]->vecCardTeamMember) {
            EXPECT_EQ(team, m.TNCardTeamID);
            ids += (ids.empty() ? "" : ",") + m.TNCardTeamMemberID;
        }
        return ids;
    };
    ASSERT_EQ(3u, teams.records.size());
    EXPECT_EQ("m2,m5", memberIds("9"));
    EXPECT_EQ("m1,m3,m4", memberIds("10"));
    EXPECT_EQ("", memberIds("11"));
}

TEST_F(UserDataSqlTest, EdgeCasesOnARealDatabase)
{
    const E_TblUserData kHero = TblUserData_TNUserHeroCards;
    const E_TblUserData kStorage = TblUserData_TNStorage;
    // Each case is a void lambda, so a failing ASSERT inside it ends only that case and the loop
    // goes on to the next one.
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"table 25 creates nothing and fails",
         [&] {
             // The row passed along is a valid storage record, so the refusals must come from the
             // table number and not from the data.
             const E_TblUserData k25 = (E_TblUserData)25;
             SC_TNStorage row = storage("1", 1);
             std::vector<SC_Condition> none;
             std::map<std::string, SC_TNStorage*> map;
             EXPECT_FALSE(CUserDataSql::insertRec(k25, &row));
             EXPECT_FALSE(CUserDataSql::updateRec(k25, &row));
             EXPECT_FALSE(CUserDataSql::recExist(k25, &row));
             EXPECT_FALSE(CUserDataSql::saveRec(k25, &row));
             EXPECT_FALSE(CUserDataSql::deleteRec(k25, none));
             EXPECT_FALSE(CUserDataSql::clearTable(k25, ""));
             EXPECT_FALSE(CUserDataSql::createTblIfNotExist(k25));
             EXPECT_EQ("", CUserDataSql::getSql_InsertRec(k25, &row));
             EXPECT_FALSE(CUserDataSql::loadTable(k25, map, nullptr));
             // Checked in two ways: no table is left in the file, and no CREATE was even
             // attempted, which would catch a table made and dropped again.
             EXPECT_TRUE(tableNames().empty());
             EXPECT_EQ(0, countTraced("CREATE"));
         }},
        {"a null record fails",
         [&] {
             // Each call must report failure through its return value without reading through the
             // pointer.
             EXPECT_FALSE(CUserDataSql::insertRec(kStorage, nullptr));
             EXPECT_FALSE(CUserDataSql::updateRec(kStorage, nullptr));
             EXPECT_FALSE(CUserDataSql::recExist(kStorage, nullptr));
             EXPECT_FALSE(CUserDataSql::saveRec(kStorage, nullptr));
             EXPECT_EQ("", CUserDataSql::getSql_InsertRec(kStorage, nullptr));
         }},
        {"the first load of a missing table creates it and succeeds",
         [&] {
             OwnedMap<SC_TNInstanceRecord> map;
             EXPECT_TRUE(CUserDataSql::loadTable(TblUserData_TNInstanceRecord, map.records, nullptr));
             EXPECT_TRUE(map.records.empty());
             // Comparing the whole list also shows that the load created no other table.
             EXPECT_EQ(std::vector<std::string>{"TBL_TNInstanceRecord"}, tableNames());
         }},
        {"saveRec twice leaves one row with the second values",
         [&] {
             SC_TNStorage row = storage("1501", 5);
             ASSERT_TRUE(CUserDataSql::saveRec(kStorage, &row));
             row.Amount = 9;
             row.GoodsID = 6002;
             ASSERT_TRUE(CUserDataSql::saveRec(kStorage, &row));
             EXPECT_EQ("1501|1|6002|9|\n", tableText(kStorage));
             // Exactly one UPDATE in the trace shows that one save inserted the row and the other
             // updated it, rather than both trying an update first.
             EXPECT_EQ(1, countTraced("UPDATE TBL_TNStorage SET"));
         }},
        {"insertRec of an existing key fails and keeps the row",
         [&] {
             SC_TNStorage row = storage("1501", 5);
             ASSERT_TRUE(CUserDataSql::insertRec(kStorage, &row));
             EXPECT_TRUE(CUserDataSql::recExist(kStorage, &row));
             // Changing the amount makes a silent overwrite visible: the row would then end in 9
             // instead of 5.
             row.Amount = 9;
             EXPECT_FALSE(CUserDataSql::insertRec(kStorage, &row));
             EXPECT_EQ("1501|1|6001|5|\n", tableText(kStorage));
         }},
        {"clearTable with the friends' flag removes only friends' copies",
         [&] {
             SC_TNUserHeroCards own = hero("1", 0, 10), friendCopy = hero("2", 1, 20);
             ASSERT_TRUE(CUserDataSql::insertRec(kHero, &own));
             ASSERT_TRUE(CUserDataSql::insertRec(kHero, &friendCopy));
             // The clause is passed with its WHERE and lands after the table name, as the traced
             // statement on the next line shows.
             EXPECT_TRUE(CUserDataSql::clearTable(kHero, "WHERE HeroFlag = 1"));
             EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), "DELETE FROM TBL_TNUserHeroCards WHERE HeroFlag = 1"));
             OwnedMap<SC_TNUserHeroCards> map;
             ASSERT_TRUE(CUserDataSql::loadTable(kHero, map.records, nullptr));
             EXPECT_EQ("1", map.keys());
             EXPECT_TRUE(CUserDataSql::clearTable(kHero, ""));
             EXPECT_EQ("", tableText(kHero));
         }},
        {"a load filtered on HeroFlag 0 gives only own cards",
         [&] {
             SC_TNUserHeroCards own = hero("1", 0, 10), friendCopy = hero("2", 1, 20);
             ASSERT_TRUE(CUserDataSql::insertRec(kHero, &own));
             ASSERT_TRUE(CUserDataSql::insertRec(kHero, &friendCopy));
             std::vector<SC_Condition> ownOnly{SC_Condition("HeroFlag", "0", true)};
             OwnedMap<SC_TNUserHeroCards> map;
             ASSERT_TRUE(CUserDataSql::loadTable(kHero, map.records, &ownOnly));
             EXPECT_EQ("1", map.keys());
             EXPECT_EQ("", diffRecords(own, *map.records["1"]));
             // The filter must only narrow what is loaded. Each row ends in a newline, so two
             // newlines mean the friend's card is still stored.
             const std::string rows = tableText(kHero);
             EXPECT_EQ(2, std::count(rows.begin(), rows.end(), '\n'));
         }},
        {"a second load into a filled map fails on the first duplicate",
         [&] {
             for (const char* id : {"1501", "1502"}) {
                 SC_TNStorage row = storage(id, 1);
                 ASSERT_TRUE(CUserDataSql::insertRec(kStorage, &row));
             }
             OwnedMap<SC_TNStorage> map;
             ASSERT_TRUE(CUserDataSql::loadTable(kStorage, map.records, nullptr));
             // Remembered so that the check after the failed load can tell the original object
             // from an equal replacement.
             SC_TNStorage* first = map.records["1501"];
             // loadTable does not empty the map it is given, so the first row read, whose key is
             // already there, makes the load fail. The records loaded earlier must stay in place
             // under their old pointers.
             EXPECT_FALSE(CUserDataSql::loadTable(kStorage, map.records, nullptr));
             EXPECT_EQ("1501,1502", map.keys());
             EXPECT_EQ(first, map.records["1501"]);
         }},
        {"an empty key is refused and writes nothing; table 9 keeps its empty key",
         [&] {
             // Storage rows need a key, so all three write calls refuse this one, and the
             // statement builder returns no text for it.
             SC_TNStorage row = storage("", 1);
             EXPECT_FALSE(CUserDataSql::insertRec(kStorage, &row));
             EXPECT_FALSE(CUserDataSql::saveRec(kStorage, &row));
             EXPECT_FALSE(CUserDataSql::updateRec(kStorage, &row));
             EXPECT_EQ("", CUserDataSql::getSql_InsertRec(kStorage, &row));
             EXPECT_EQ("", tableText(kStorage));
             EXPECT_TRUE(kvdbtest::logged("CUserDataSql::insertRec: no statement for a record of table 17"));
             // This table is the exception: its key is left unset, yet the save succeeds and the
             // row is stored with an empty first cell.
             TMP_SC_TNActInstanceRecord local;
             local.TotalTimes = 2;
             local.PlayDate = "2024-05-01";
             EXPECT_TRUE(CUserDataSql::saveRec(TblUserData_TMP_TNActInstanceRecord, &local));
             EXPECT_EQ("|2|2024-05-01|\n", tableText(TblUserData_TMP_TNActInstanceRecord));
         }},
        {"deleteRec by condition, then with none empties the table",
         [&] {
             for (const char* id : {"1501", "1502", "it's"}) {
                 SC_TNStorage row = storage(id, 1);
                 ASSERT_TRUE(CUserDataSql::insertRec(kStorage, &row));
             }
             // The quote in the value has to match as data, so only that one of the three rows
             // goes.
             std::vector<SC_Condition> one{SC_Condition("TNStorageID", "it's", true)};
             EXPECT_TRUE(CUserDataSql::deleteRec(kStorage, one));
             EXPECT_EQ("1501|1|6001|1|\n1502|1|6001|1|\n", tableText(kStorage));
             // An empty condition list is not refused: it deletes every row. Callers that build
             // the list dynamically must reckon with that.
             std::vector<SC_Condition> none;
             EXPECT_TRUE(CUserDataSql::deleteRec(kStorage, none));
             EXPECT_EQ("", tableText(kStorage));
         }},
        {"a NULL cell reads as the empty text",
         [&] {
             ASSERT_TRUE(CUserDataSql::createTblIfNotExist(kStorage));
             // Values are given by position, in the order id, goods type, goods id, amount, so the
             // table has to be created first. The goods id between two NULLs shows that a NULL
             // cell does not shift its neighbours.
             ASSERT_TRUE(exec("INSERT INTO TBL_TNStorage VALUES('1501', NULL, 6001, NULL);"));
             OwnedMap<SC_TNStorage> map;
             ASSERT_TRUE(CUserDataSql::loadTable(kStorage, map.records, nullptr));
             ASSERT_EQ("1501", map.keys());
             EXPECT_EQ(0, map.records["1501"]->GoodsType);
             EXPECT_EQ(6001, map.records["1501"]->GoodsID);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database file for every case.
        CKVSqliteMgr::purgeShared();
        // A file that is not there yet is fine, but one that exists must really be removed.
        // Otherwise rows from the previous case would leak into this one, so failure stops the
        // whole test. The shared manager is purged before its file is deleted.
        ASSERT_TRUE(kvdbtest::exists(CKVDBConfig::getDBFile(LDBT_UserData)) == false ||
                    std::remove(CKVDBConfig::getDBFile(LDBT_UserData).c_str()) == 0);
        // Cleared after the reset, so that statement counts and log lookups cover only the case
        // about to run.
        trace.clear();
        cocos2d::CCConsoleCapture::clear();
        c.run();
    }
}

// Every table: texts with a quote, a comma and a backtick survive an insert, an update of every
// column and a read back; team members come back in order.
TEST_F(UserDataSqlTest, EveryTableRoundTripsInsertUpdateAndReload)
{
    // The lambda is instantiated once per record type, with the tag carrying the type. An ASSERT
    // that fails inside returns from that one call only, so the remaining tables are still tried.
    forEachUserRecord([&](auto tag) {
        using V = typename decltype(tag)::type;
        const E_TblUserData t = SC_UserRecordOf<V>::eTbl;
        // Member records are left out at compile time and are covered through their team further
        // down.
        if constexpr (SC_UserRecordOf<V>::eRoad != UserRecordRoad_Member) {
        SCOPED_TRACE(t);
        V first;
        // The two seeds lie 49 apart, for example 18 and 67 for table 17, so a column the update
        // missed would keep its old value and show up in the diff.
        fillDistinct(first, t + 1);
        V second;
        fillDistinct(second, t + 50);
        // The update finds its row by key, so the second record has to take over the first one's
        // key before it is written.
        setKey(second, userRecordKey(first));
        ASSERT_TRUE(CUserDataSql::insertRec(t, &first));
        ASSERT_TRUE(CUserDataSql::updateRec(t, &second));
        OwnedMap<V> map;
        ASSERT_TRUE(CUserDataSql::loadTable(t, map.records, nullptr));
        ASSERT_EQ(1u, map.records.size());
        EXPECT_EQ("", diffRecords(second, *map.records.begin()->second));
        }
    });
    SC_TNCardTeam team;
    fillDistinct(team, 3);
    for (int i = 0; i < 5; ++i) {
        SC_TNCardTeamMember member;
        // The seeds run downwards, 60 to 56, so the order of writing is not the order of the
        // seeds.
        fillDistinct(member, 60 - i);
        // Must follow fillDistinct, which would otherwise leave a team id that does not belong to
        // this team.
        member.TNCardTeamID = team.TNCardTeamID;
        team.vecCardTeamMember.push_back(member);
        ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeamMember, &member));
    }
    // Removes the team row left by the loop above, so that the single-row check after the reload
    // holds.
    ASSERT_TRUE(CUserDataSql::clearTable(TblUserData_TNCardTeam, ""));
    ASSERT_TRUE(CUserDataSql::saveRec(TblUserData_TNCardTeam, &team));
    OwnedMap<SC_TNCardTeam> teams;
    ASSERT_TRUE(CUserDataSql::loadTable(TblUserData_TNCardTeam, teams.records, nullptr));
    ASSERT_EQ(1u, teams.records.size());
    EXPECT_EQ("", diffRecords(team, *teams.records.begin()->second));
}

TEST_F(UserDataSqlTest, TeamReadFailsWhenItsMembersCannotBeRead)
{
    SC_TNCardTeam team;
    team.TNCardTeamID = "5";
    ASSERT_TRUE(CUserDataSql::insertRec(TblUserData_TNCardTeam, &team));
    // Loading once with the real member table shows that the team itself is readable, so the
    // failure later on can only come from the swapped table.
    OwnedMap<SC_TNCardTeam> teams;
    ASSERT_TRUE(CUserDataSql::loadTable(TblUserData_TNCardTeam, teams.records, nullptr));
    // Without this the second load would fail on the duplicate key 5, and the test would pass for
    // the wrong reason.
    clearRecords(teams.records);
    // The member table replaced by a view the member query cannot read: the team must not load
    // as if it had no members.
    ASSERT_TRUE(exec("DROP TABLE TBL_TNCardTeamMember;"));
    // The replacement has the right name but only a column x. Because the name is taken, a
    // create-if-missing step cannot bring the real table back, and the member query has no columns
    // to match.
    ASSERT_TRUE(exec("CREATE TABLE TBL_TNCardTeamMember (x TEXT);"));
    EXPECT_FALSE(CUserDataSql::loadTable(TblUserData_TNCardTeam, teams.records, nullptr));
    EXPECT_TRUE(kvdbtest::logged("[FAILED SQL]:(SELECT TBL_TNCardTeamMember)"));
}

namespace {

// The records the rows-as-JSON road gives for the table's rows.
template <typename V>
void loadThroughRowText(E_TblUserData eTbl, OwnedMap<V>& map)
{
    CUserDataSql::SC_Result result(eTbl);
    const std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, eTbl) + ";";
    // The rows go through the callback into the result, then out as JSON text, and are parsed back
    // into records. A failing ASSERT leaves only this helper, so the caller continues with
    // whatever the map holds.
    ASSERT_TRUE(CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), &CUserDataSql::callback_JsonTbl, &result,
                                                 NULL));
    std::string text;
    ASSERT_TRUE(result.getJsonRecord(text));
    ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(text.c_str(), eTbl, map.records));
}

// Loads the same table by both routes and compares them record by record, without saying which
// values are right. Tests that care about a certain value have to check it themselves.
template <typename V>
void expectSameAsRowText(E_TblUserData eTbl)
{
    OwnedMap<V> direct, viaText;
    ASSERT_TRUE(CUserDataSql::loadTable(eTbl, direct.records, nullptr));
    loadThroughRowText(eTbl, viaText);
    // Equal key lists guarantee that each lookup in the loop finds a real record in the direct
    // map.
    ASSERT_EQ(viaText.keys(), direct.keys());
    for (const auto& entry : viaText.records)
        EXPECT_EQ("", diffRecords(*entry.second, *direct.records[entry.first])) << entry.first;
}

}  // namespace

// Rows are read straight from the statement: whatever a cell holds (NULL, a text in a number
// column, numbers past int or float, a column an older table lacks), the record must be the one
// the rows' text would give.
TEST_F(UserDataSqlTest, DirectReadGivesTheRecordsOfTheRowText)
{
    ASSERT_TRUE(CUserDataSql::createTblIfNotExist(TblUserData_TNUserEquipment));
    // One ordinary row, then rows that put texts, NULLs, fractions, a blob and out-of-range
    // numbers into columns meant for something else. SQLite accepts this because a column type is
    // only a preference.
    const char* const rows[] = {
        "('e1', 5, 2, 1, 'Blade', 300, 7, 1.5, 2.25, 3, 4, 5, 0)",
        "('e2', '12abc', NULL, -7, NULL, 99999999999, '-99999999999', 'x', '1e39', -1e39, NULL, '0.1', NULL)",
        "('e3', 3.99, -3.99, '', 'it''s', 0, 0, 1e-50, 123456789.123, '', ' 42', '+7', 1)",
        "('e4', X'3132', 9223372036854775807, -9223372036854775808, 7, 1e300, 0.5, 8, 9, 10, 11, 12, 'y')",
    };
    for (const char* row : rows) ASSERT_TRUE(exec(std::string("INSERT INTO TBL_TNUserEquipment VALUES ") + row + ";"));
    expectSameAsRowText<SC_TNUserEquipment>(TblUserData_TNUserEquipment);
    OwnedMap<SC_TNUserEquipment> direct;
    ASSERT_TRUE(CUserDataSql::loadTable(TblUserData_TNUserEquipment, direct.records, nullptr));
    ASSERT_EQ(4u, direct.records.size());
    // Fixed values are checked too, since both routes could agree on a wrong one. A text gives its
    // leading digits, so '12abc' becomes 12, and a NULL becomes 0.
    EXPECT_EQ(12, direct.records["e2"]->GoodsID);
    EXPECT_EQ(0, direct.records["e2"]->EquipLevel);
    // Numbers beyond int are held at the limit instead of wrapping: 99999999999 becomes INT_MAX,
    // and the negative text becomes INT_MIN.
    EXPECT_EQ(INT_MAX, direct.records["e2"]->TotalCredit);
    EXPECT_EQ(INT_MIN, direct.records["e2"]->TeamSkillID);
    // Fractions are cut off, not rounded: 3.99 gives 3.
    EXPECT_EQ(3, direct.records["e3"]->GoodsID);
    EXPECT_EQ("it's", direct.records["e3"]->EquipName);
    // The blob X'3132' holds the bytes of the characters 1 and 2, so it reads as the text 12.
    EXPECT_EQ(12, direct.records["e4"]->GoodsID);

    // A hero-card table of an older build, without the use and own/friend columns.
    ASSERT_TRUE(exec("CREATE TABLE TBL_TNUserHeroCards (`TNUserHeroCardsID` TEXT NOT NULL PRIMARY KEY, `Stars` INTEGER);"));
    // Only the key and the stars are stored, and the load must work with the table as it stands.
    ASSERT_TRUE(exec("INSERT INTO TBL_TNUserHeroCards VALUES ('h1', 4), ('h2', NULL);"));
    expectSameAsRowText<SC_TNUserHeroCards>(TblUserData_TNUserHeroCards);
    OwnedMap<SC_TNUserHeroCards> heroes;
    ASSERT_TRUE(CUserDataSql::loadTable(TblUserData_TNUserHeroCards, heroes.records, nullptr));
    ASSERT_EQ("h1,h2", heroes.keys());
    EXPECT_EQ(4, heroes.records["h1"]->Stars);
    // A missing column differs from a NULL cell: the field keeps a value such as 1 here instead of
    // turning into 0. The flag is compared with a freshly built record, so the check follows the
    // default if that changes.
    EXPECT_EQ(1, heroes.records["h1"]->Used);
    EXPECT_EQ(SC_TNUserHeroCards().HeroFlag, heroes.records["h2"]->HeroFlag);
}

// The batch writers' bound row is the row the literal INSERT stores, cell by cell and type by
// type (whole numbers as integers, reals with their two decimals, texts as texts), so files
// written either way read the same; a row under a taken key is refused, or replaced on request.
TEST_F(UserDataSqlTest, BoundRowsStoreWhatTheLiteralInsertStores)
{
    // Builds one SELECT that joins every column into a single text of type and value, for example
    // text:'1501',integer:1. The type makes a 1 stored as text differ from a 1 stored as a number.
    // quote() also turns NULL into a word, without which one NULL would make the whole joined text
    // NULL.
    auto cells = [](E_TblUserData t) {
        std::string sql;
        for (const SC_FieldNT& field : *CUserDataTbl::getVecSCFieldNT(t))
            sql += (sql.empty() ? "SELECT " : " || ',' || ") + ("typeof(" + field.strName + ") || ':' || quote(" + field.strName + ")");
        sql += " AS row FROM " + CKVDBConfig::getTblName(LDBT_UserData, t);
        KelvoDB::SC_JsonRecord rows;
        EXPECT_TRUE(CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &rows, NULL));
        std::string text;
        // The query yields one column, so the first cell is the whole row.
        for (const auto& row : rows.vecRows) text += row.empty() ? "" : row[0].strValue + "\n";
        return text;
    };
    forEachUserRecord([&](auto tag) {
        using V = typename decltype(tag)::type;
        const E_TblUserData t = SC_UserRecordOf<V>::eTbl;
        SCOPED_TRACE(t);
        V record;
        fillDistinct(record, t + 7);
        // The table has to exist before the clear and the raw INSERT, which goes straight to
        // sql_exec. Unlike the round trip above, this loop skips no record type.
        ASSERT_TRUE(CUserDataSql::createTblIfNotExist(t));
        ASSERT_TRUE(CUserDataSql::clearTable(t, ""));
        ASSERT_TRUE(CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, CUserDataSql::getSql_InsertRec(t, &record).c_str(),
                                                    NULL, NULL, NULL));
        const std::string literal = cells(t);
        // Guards against an empty comparison: if the literal insert had stored nothing, two empty
        // texts would match.
        ASSERT_NE("", literal);
        // Frees the key, so the prepared write that follows is a first insert and not a collision.
        ASSERT_TRUE(CUserDataSql::clearTable(t, ""));
        ASSERT_TRUE(CUserDataSql::writeRecPrepared(t, &record, false));
        EXPECT_EQ(literal, cells(t));
        // The last argument decides what happens to a taken key: false refuses the write, true
        // replaces the row. Writing the same record again must leave the cells exactly as they
        // were.
        EXPECT_FALSE(CUserDataSql::writeRecPrepared(t, &record, false));
        EXPECT_TRUE(CUserDataSql::writeRecPrepared(t, &record, true));
        EXPECT_EQ(literal, cells(t));
    });
}
