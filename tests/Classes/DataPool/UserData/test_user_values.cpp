/*
 * Checks the SQL literals that CUserDataTbl::getValuesSql makes from a record, both as one
 * comma-joined text and as a list with one literal per column. Numbers are quoted like texts,
 * floats are cut to two decimals, and single quotes inside texts are doubled. Records without a
 * key are refused, with one table as the exception. No database is involved; the results are
 * compared as strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserDataTbl.h"
#include "userdata_test_records.h"

using namespace KelvoDB;
using namespace userdatatest;

namespace {

TEST(UserValues, NewHeroCardAndTeamMember)
{
    SC_TNUserHeroCards card;
    card.TNUserHeroCardsID = "k";
    std::string expected = "'k'";
    // The 14 columns after the key are ints that still hold their default of -1.
    for (int i = 0; i < 14; ++i) expected += ",'-1'";
    EXPECT_EQ(expected, CUserDataTbl::getValuesSql(TblUserData_TNUserHeroCards, &card));

    SC_TNCardTeamMember member;
    member.TNCardTeamMemberID = "m1";
    member.TNCardTeamID = "t1";
    member.TNUserHeroCardsID = "h1";
    member.Position = 3;
    EXPECT_EQ("'m1','t1','h1','3'", CUserDataTbl::getValuesSql(TblUserData_TNCardTeamMember, &member));
}

TEST(UserValues, FloatsKeepTwoDecimals)
{
    // 1.006 shows that the third decimal is rounded and not dropped: the result is 1.01.
    struct Case {
        float hp;
        const char* literal;
    } cases[] = {{2.5f, "'2.50'"}, {1.006f, "'1.01'"}, {0.0f, "'0.00'"}, {-3.25f, "'-3.25'"}};
    for (const Case& c : cases) {
        SC_TNUserEquipment equipment;
        equipment.TNUserEquipmentID = "e";
        equipment.HP = c.hp;
        std::vector<std::string> literals;
        ASSERT_TRUE(CUserDataTbl::getValuesSql(TblUserData_TNUserEquipment, &equipment, literals));
        ASSERT_EQ(13u, literals.size());
        // HP is the eighth of the 13 columns, hence index 7.
        EXPECT_EQ(c.literal, literals[7]);
    }
}

TEST(UserValues, EmptyListsAndKeylessLocalActivity)
{
    SC_TNUserHeroCards card;
    // The list starts with an entry to show that a refused record empties it, so a caller can't go
    // on with literals from an earlier record.
    std::vector<std::string> literals = {"stale"};
    EXPECT_EQ("", CUserDataTbl::getValuesSql(TblUserData_TNUserHeroCards, &card));
    EXPECT_FALSE(CUserDataTbl::getValuesSql(TblUserData_TNUserHeroCards, &card, literals));
    EXPECT_TRUE(literals.empty());

    card.TNUserHeroCardsID = "k";
    EXPECT_EQ("", CUserDataTbl::getValuesSql((E_TblUserData)25, &card));
    EXPECT_EQ("", CUserDataTbl::getValuesSql((E_TblUserData)-1, &card));
    EXPECT_EQ("", CUserDataTbl::getValuesSql(TblUserData_TNUserHeroCards, nullptr));

    // The one table that takes a record with an empty key: it is written as an empty literal.
    TMP_SC_TNActInstanceRecord local;
    local.TotalTimes = 2;
    EXPECT_EQ("'','2',''", CUserDataTbl::getValuesSql(TblUserData_TMP_TNActInstanceRecord, &local));

    // Every other table refuses a record without its key.
    forEachUserRecord([](auto tag) {
        using V = typename decltype(tag)::type;
        V record;
        fillDistinct(record, 1);
        E_TblUserData t = SC_UserRecordOf<V>::eTbl;
        std::vector<std::string> literals;
        EXPECT_TRUE(CUserDataTbl::getValuesSql(t, &record, literals)) << t;
        EXPECT_EQ((size_t)SC_UserRecordOf<V>::nColumns, literals.size()) << t;
        // The accessor returns a const reference, so the cast is needed to blank the key of a
        // record that was accepted a moment before.
        const_cast<std::string&>(userRecordKey(record)).clear();
        EXPECT_EQ(t == TblUserData_TMP_TNActInstanceRecord, !CUserDataTbl::getValuesSql(t, &record).empty()) << t;
    });
}

TEST(UserValues, CardTeamWritesItsSevenColumnsOnly)
{
    SC_TNCardTeam team;
    team.TNCardTeamID = "t";
    team.TeamEquipmentID = "e";
    // Members have a table of their own, so the three added here must leave the team's literals
    // unchanged.
    team.vecCardTeamMember.resize(3);
    EXPECT_EQ("'t','-1','-1','-1','-1','e','-1'", CUserDataTbl::getValuesSql(TblUserData_TNCardTeam, &team));
}

// Only the single quote changes: a text of two quotes becomes four, plus the enclosing pair, six
// in all. Commas and backticks pass through.
TEST(UserValues, TextsAreStoredAsWritten)
{
    struct Case {
        const char* name;
        const char* literal;
    } cases[] = {
        {"O'Brien", "'O''Brien'"},
        {"a,b", "'a,b'"},
        {"`abc`", "'`abc`'"},
        {"a`b", "'a`b'"},
        {"`", "'`'"},
        {"", "''"},
        {"''", "''''''"},
    };
    for (const Case& c : cases) {
        SC_TNFriends friends;
        friends.TNFriendsID = "f";
        friends.UserName = c.name;
        std::vector<std::string> literals;
        ASSERT_TRUE(CUserDataTbl::getValuesSql(TblUserData_TNFriends, &friends, literals)) << c.name;
        ASSERT_EQ(7u, literals.size()) << c.name;
        EXPECT_EQ(c.literal, literals[5]) << c.name;
        // With the name a,b the joined text has seven literals but splits into eight pieces at its
        // commas, so code that needs single columns must use the list form.
        EXPECT_EQ("'f','','-1','-1',''," + std::string(c.literal) + ",''",
                  CUserDataTbl::getValuesSql(TblUserData_TNFriends, &friends));
    }
}

TEST(UserValues, GuideTaskFinishTimeIsAQuotedText)
{
    SC_TNNewUserTasksRec task;
    task.NewUserTaskRecID = "n";
    // The date must be quoted as it stands, although the column is declared INTEGER.
    task.FinishTime = "2014-05-06 07:08:09";
    EXPECT_EQ("'n','-1','-1','-1','2014-05-06 07:08:09'", CUserDataTbl::getValuesSql(TblUserData_TNNewUserTasksRec, &task));
}

}  // namespace
