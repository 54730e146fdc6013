/*
 * Writes user records into real SQLite tables, reads the rows back as JSON and compares them
 * column by column with what was written. The fixture's create, insert and select wrap the
 * statement builders of CUserDataTbl and CKVSqliteMgr, and roundTrip chains them for one record
 * type: insert, load, update, load again, then parse the server's JSON form where the type has
 * one. Each table has to be created before its first insert. The last two tests cover a text kept
 * in an INTEGER column and card-team members nested in a team row.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <string>
#include <vector>

#include "DataPool/UserData/UserDataTbl.h"
#include "kvdb_test_shell.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"
#include "userdata_test_records.h"

using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;
using namespace userdatatest;

namespace {

// Records go through a real user database of a logged-in test user and come back through the
// loaders.
class UserRoundTrip : public kvdbtest::StorageTest
{
protected:
    // When one of the login steps fails, its ASSERT ends SetUp and gtest skips the test body, so
    // no test runs with mgr still null. TearDown runs all the same.
    void SetUp() override
    {
        ASSERT_TRUE(kvdbtest::initBasicAsShell());
        ASSERT_TRUE(kvdbtest::initUserAsShell("100234", "key"));
        mgr = CKVSqliteMgr::shared();
        // Durability is not under test; a synced write per statement would only slow the run.
        ASSERT_TRUE(exec("PRAGMA synchronous = OFF;"));
    }
    void TearDown() override
    {
        CKVSqliteMgr::purgeShared();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    // The column list is dereferenced unchecked, so t must be a real table number, 0 to 24;
    // outside that range the list is NULL.
    bool create(E_TblUserData t) { return mgr->createTbl(LDBT_UserData, t, *CUserDataTbl::getVecSCFieldNT(t)); }
    // An empty statement counts as a failure, so a builder that refuses its input by returning no
    // text fails the ASSERT_TRUE around the call.
    bool exec(const std::string& sql) { return !sql.empty() && mgr->sql_exec(LDBT_UserData, sql.c_str(), NULL, NULL, NULL); }
    bool insert(E_TblUserData t, const void* record)
    {
        return exec(mgr->getInsertSql(LDBT_UserData, t, CUserDataTbl::getValuesSql(t, record).c_str()));
    }
    // The rows as the storage layer gathers them: a JSON array of all-text objects.
    std::string select(E_TblUserData t, std::vector<SC_Condition> conditions = {})
    {
        SC_JsonRecord rows;
        std::string sql = mgr->getSelectSql(LDBT_UserData, t, conditions);
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void.
        EXPECT_TRUE(mgr->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &rows, NULL)) << sql;
        std::string text;
        EXPECT_TRUE(rows.getJsonRecord(text));
        return text;
    }

    template <typename V>
    void roundTrip();

    CKVSqliteMgr* mgr = nullptr;
};

// The seeds t + 1, t + 40 and t + 70 keep the three records apart: for table 3 they are 4, 43 and
// 73, so the keys begin with v4.1, v43.1 and v73.1. A value taken from a wrong row or column
// therefore shows in the diff.
template <typename V>
void UserRoundTrip::roundTrip()
{
    const E_TblUserData t = SC_UserRecordOf<V>::eTbl;
    SCOPED_TRACE(t);
    ASSERT_TRUE(create(t));
    V written;
    fillDistinct(written, t + 1);
    V neighbour;
    fillDistinct(neighbour, t + 40);
    ASSERT_TRUE(insert(t, &written));
    ASSERT_TRUE(insert(t, &neighbour));
    const std::string& key = userRecordKey(written);

    {
        OwnedMap<V> map;
        ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(select(t).c_str(), t, map.records));
        ASSERT_EQ(2u, map.records.size());
        ASSERT_TRUE(map.records.count(key));
        EXPECT_EQ("", diffRecords(written, *map.records[key]));
        EXPECT_EQ("", diffRecords(neighbour, *map.records[userRecordKey(neighbour)]));
    }

    // An update pairs the literals with the columns one by one, whatever commas the texts hold.
    V changed;
    fillDistinct(changed, t + 70);
    // The changed record takes over the first row's key, so the update has to land on that row;
    // the neighbour is compared again to show that it was left alone.
    const_cast<std::string&>(userRecordKey(changed)) = key;
    std::vector<std::string> literals;
    ASSERT_TRUE(CUserDataTbl::getValuesSql(t, &changed, literals));
    ASSERT_TRUE(exec(mgr->getUpdateSql(LDBT_UserData, t, literals)));
    {
        OwnedMap<V> map;
        ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(select(t).c_str(), t, map.records));
        EXPECT_EQ("", diffRecords(changed, *map.records[key]));
        EXPECT_EQ("", diffRecords(neighbour, *map.records[userRecordKey(neighbour)]));
    }

    // The same record as the server sends it, with typed members.
    if constexpr (SC_UserRecordOf<V>::eRoad == UserRecordRoad_Server) {
        const int section = firstSectionOf<V>();
        std::string array = "[" + serverElementJson(written) + "," + serverElementJson(neighbour) + "]";
        KVJsonEngine* pEngine = KVJsonEngine::create(array.c_str());
        ASSERT_TRUE(pEngine) << array;
        OwnedMap<V> map;
        ASSERT_TRUE(CUserDataTbl::parseJson_fromInterface(pEngine, pEngine->getRootJson(), (E_TypeOfUserData)section,
                                                          map.records));
        // The first section of a type with an own/friend flag is the own one, so the loader has to
        // put 0 there in place of the seeded number that the JSON carries. Types without such a
        // flag give a null pointer and are compared unchanged.
        V expected = written;
        if (int* pFlag = userRecordOwnFriendFlag(expected)) *pFlag = 0;
        EXPECT_EQ("", diffRecords(expected, *map.records[key]));
    }
}

TEST_F(UserRoundTrip, EveryRowBearingRecordTypeComesBackFieldByField)
{
    int types = 0;
    forEachUserRecord([&](auto tag) {
        using V = typename decltype(tag)::type;
        if constexpr (SC_UserRecordOf<V>::eRoad != UserRecordRoad_Member) {
            // A failed ASSERT leaves only this roundTrip call, so the remaining types still run.
            // The 25 tables less the one member type give the 24 expected below.
            roundTrip<V>();
            ++types;
        }
    });
    EXPECT_EQ(24, types);
    EXPECT_TRUE(cocos2d::CCConsoleCapture::logLines().empty());
}

TEST_F(UserRoundTrip, GuideTaskFinishTimeComesBackAsWritten)
{
    ASSERT_TRUE(create(TblUserData_TNNewUserTasksRec));
    // SQLite's INTEGER affinity turns the text 12 into a number and leaves the date as text, so
    // both storage forms have to come back as the same string. Each time doubles as the row's key.
    for (const char* time : {"2014-05-06 07:08:09", "12"}) {
        SC_TNNewUserTasksRec task;
        task.NewUserTaskRecID = time;
        task.FinishTime = time;
        ASSERT_TRUE(insert(TblUserData_TNNewUserTasksRec, &task));
    }
    OwnedMap<SC_TNNewUserTasksRec> map;
    ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(select(TblUserData_TNNewUserTasksRec).c_str(),
                                                  TblUserData_TNNewUserTasksRec, map.records));
    EXPECT_EQ("2014-05-06 07:08:09", map.records["2014-05-06 07:08:09"]->FinishTime);
    EXPECT_EQ("12", map.records["12"]->FinishTime);
}

// Member rows stored with their own literals and read back in the text form a card-team row
// carries them in.
TEST_F(UserRoundTrip, CardTeamMembersThroughTheirTable)
{
    ASSERT_TRUE(create(TblUserData_TNCardTeamMember));
    SC_TNCardTeam team;
    fillDistinct(team, 4);
    for (int i = 0; i < 3; ++i) {
        SC_TNCardTeamMember member;
        fillDistinct(member, 10 + i);
        member.TNCardTeamID = team.TNCardTeamID;
        team.vecCardTeamMember.push_back(member);
        ASSERT_TRUE(insert(TblUserData_TNCardTeamMember, &member));
    }
    // This row keeps its own filled-in team ID, so the condition in the select below must leave it
    // out.
    SC_TNCardTeamMember stranger;
    fillDistinct(stranger, 20);
    ASSERT_TRUE(insert(TblUserData_TNCardTeamMember, &stranger));

    std::string members = select(TblUserData_TNCardTeamMember, {SC_Condition("TNCardTeamID", team.TNCardTeamID.c_str(), true)});
    std::string element = serverElementJson(team);
    // Slips the extra member in before the closing brace. The rows go in as one JSON string
    // holding an escaped array, not as a nested array.
    element.insert(element.size() - 1, ",\"CardTeamMember\":" + jsonString(members));
    OwnedMap<SC_TNCardTeam> map;
    ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(("[" + element + "]").c_str(), TblUserData_TNCardTeam, map.records));
    // Members are compared by position, so the select must return them in the order they were
    // inserted.
    EXPECT_EQ("", diffRecords(team, *map.records[team.TNCardTeamID]));
}

}  // namespace
