/*
 * Pins the layout of the 25 user tables: column counts, names, types and keys, the JSON section
 * names, the table names and the defaults of new records. The expected values are written out by
 * hand and set against the column lists, the record visitors and the entries of
 * UserDataSchema.def, so a change on one side alone fails here. Tables and sections are numbered
 * separately, both from 0 to 24, and several sections can feed one table.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Config/TarnelsConfig.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteModel.h"
#include "userdata_test_records.h"

using namespace KelvoDB;
using namespace userdatatest;

namespace {

// Casts without a range check, which lets the tests pass 25 and -1 as the nearest numbers outside
// the valid range.
E_TblUserData tbl(int n) { return (E_TblUserData)n; }

TEST(UserSchema, ColumnListsHaveTheTableSizesAndOneTextKeyFirst)
{
    const size_t kCounts[25] = {15, 13, 4, 7, 3, 3, 7, 5, 4, 3, 5, 17, 4, 4, 6, 4, 6, 4, 7, 3, 5, 5, 8, 7, 3};
    size_t total = 0;
    for (int t = 0; t < 25; ++t) {
        SCOPED_TRACE(t);
        std::vector<SC_FieldNT>* fields = CUserDataTbl::getVecSCFieldNT(tbl(t));
        ASSERT_TRUE(fields);
        ASSERT_EQ(kCounts[t], fields->size());
        total += fields->size();
        // A second call must hand back the same pointer: the list is shared and not built anew for
        // each caller.
        EXPECT_EQ(fields, CUserDataTbl::getVecSCFieldNT(tbl(t)));
        EXPECT_TRUE((*fields)[0].bPrimaryKey);
        EXPECT_EQ(FieldType_Text, (*fields)[0].eType);
        EXPECT_EQ(CUserDataTbl::getKeyInDB(tbl(t)), (*fields)[0].strName);
        for (size_t i = 1; i < fields->size(); ++i) EXPECT_FALSE((*fields)[i].bPrimaryKey) << (*fields)[i].strName;
    }
    // The sum of kCounts, which catches a change made to both a list and its entry above.
    EXPECT_EQ(152u, total);
    EXPECT_EQ(NULL, CUserDataTbl::getVecSCFieldNT(tbl(25)));
    EXPECT_EQ(NULL, CUserDataTbl::getVecSCFieldNT(tbl(-1)));
}

// Walks the record's fields and the column list side by side, with i as the shared position, so a
// field that is moved, renamed or retyped on one side only is reported. Each row of kKinds adds up
// to the table's column count; table 1 has 2 texts, 6 ints and 5 floats, which makes 13.
TEST(UserSchema, RecordFieldsFollowTheColumnsInOrderAndType)
{
    // Literal kinds per table (text / int / float): the record's field types, FinishTime of the
    // guide tasks being a text in an INTEGER column.
    const int kKinds[25][3] = {{1, 14, 0}, {2, 6, 5}, {3, 1, 0}, {2, 5, 0}, {1, 2, 0}, {1, 2, 0}, {4, 3, 0},
                               {3, 2, 0},  {2, 2, 0}, {2, 1, 0}, {2, 3, 0}, {5, 12, 0}, {3, 1, 0}, {2, 2, 0},
                               {3, 3, 0},  {1, 3, 0}, {5, 1, 0}, {1, 3, 0}, {5, 2, 0}, {1, 2, 0}, {5, 0, 0},
                               {2, 3, 0},  {1, 7, 0}, {3, 4, 0}, {2, 1, 0}};
    forEachUserRecord([&](auto tag) {
        using V = typename decltype(tag)::type;
        const int t = SC_UserRecordOf<V>::eTbl;
        SCOPED_TRACE(t);
        const std::vector<SC_FieldNT>& fields = *CUserDataTbl::getVecSCFieldNT(tbl(t));
        EXPECT_EQ((int)fields.size(), SC_UserRecordOf<V>::nColumns);
        int kinds[3] = {0, 0, 0};
        size_t i = 0;
        V record;
        visitUserColumns(record, [&](const char* szName, auto& field, E_UserColumnKind) {
            using T = typename std::decay<decltype(field)>::type;
            // Keeps fields[i] in range when a record has more fields than its table has columns.
            // The ASSERT leaves only the lambda, so the visitor goes on to the next field.
            ASSERT_LT(i, fields.size());
            EXPECT_EQ(fields[i].strName, szName);
            if constexpr (std::is_same<T, std::string>::value) {
                ++kinds[0];
                bool textInInteger = fields[i].strName == "FinishTime" && t == TblUserData_TNNewUserTasksRec;
                EXPECT_EQ(textInInteger ? FieldType_Integer : FieldType_Text, fields[i].eType) << szName;
            } else if constexpr (std::is_same<T, int>::value) {
                ++kinds[1];
                EXPECT_EQ(FieldType_Integer, fields[i].eType) << szName;
            } else {
                ++kinds[2];
                EXPECT_EQ(FieldType_Real, fields[i].eType) << szName;
            }
            ++i;
        });
        EXPECT_EQ(kKinds[t][0], kinds[0]);
        EXPECT_EQ(kKinds[t][1], kinds[1]);
        EXPECT_EQ(kKinds[t][2], kinds[2]);
    });
}

TEST(UserSchema, KeysAndSectionKeys)
{
    const char* const kSections[25] = {
        "TNUserHeroCards",    "TNFriendHeroCards",  "TNUserEquipment",     "TNFriendEquipment", "UserCardTeam",
        "FriendCardTeam",     "TNUserExpCards",     "TNUserSkillCards",    "TNInstanceRecord",  "TNActInstanceRecord",
        "TNStarAwardPickup",  "TNFriendCard",       "TNUserLoginBonus",    "TNUserOperationRec", "TNDailyRewardRec",
        "TNAchievementRec",   "TNWorshipRec",       "TNStorage",           "TNFriends",         "TNUserSymbol",
        "Monthcard_log",      "TNNewUserTasksRec",  "TN7DayGiftPickupRec", "UserPickupGiftRec", "TNStarBoxAwardPickup",
    };
    for (int s = 0; s < 25; ++s) EXPECT_STREQ(kSections[s], CUserDataTbl::getKeyInJson((E_TypeOfUserData)s));
    // Out of range, the section name is NULL while the key column is an empty text, so callers
    // can't test both in the same way.
    EXPECT_EQ(NULL, CUserDataTbl::getKeyInJson((E_TypeOfUserData)25));
    EXPECT_EQ(NULL, CUserDataTbl::getKeyInJson((E_TypeOfUserData)-1));
    EXPECT_STREQ("", CUserDataTbl::getKeyInDB(tbl(25)));
    EXPECT_STREQ("", CUserDataTbl::getKeyInDB(tbl(-1)));

    EXPECT_STREQ("TNUserID", CUserDataTbl::getKeyInDB(TblUserData_Monthcard_log));
    EXPECT_STREQ("NewUserTaskRecID", CUserDataTbl::getKeyInDB(TblUserData_TNNewUserTasksRec));
    EXPECT_STREQ("TNInstanceID", CUserDataTbl::getKeyInDB(TblUserData_TMP_TNInstanceRecord));
    EXPECT_STREQ("ActInstanceType", CUserDataTbl::getKeyInDB(TblUserData_TMP_TNActInstanceRecord));
    // ActInstanceType is the text key of the TMP table but an ordinary INTEGER column, second in
    // line, in TNActInstanceRecord.
    EXPECT_EQ(FieldType_Text, (*CUserDataTbl::getVecSCFieldNT(TblUserData_TMP_TNActInstanceRecord))[0].eType);
    EXPECT_EQ(FieldType_Integer, (*CUserDataTbl::getVecSCFieldNT(TblUserData_TNActInstanceRecord))[1].eType);
    EXPECT_EQ("ActInstanceType", (*CUserDataTbl::getVecSCFieldNT(TblUserData_TNActInstanceRecord))[1].strName);
    EXPECT_EQ("HeroFlag", CUserDataTbl::getVecSCFieldNT(TblUserData_TNUserHeroCards)->back().strName);
    // Names are pinned letter by letter and by position, so tidying a spelling or reordering the
    // numbered month-card columns fails here.
    EXPECT_STREQ("Porperty", ns_UserDataTbl::ArrSC_FieldNTConfig_TNUserHeroCards[1].szName);
    EXPECT_STREQ("MonthCardExpiredTime2", ns_UserDataTbl::ArrSC_FieldNTConfig_Monthcard_log[1].szName);
    EXPECT_STREQ("LastPickupTime1", ns_UserDataTbl::ArrSC_FieldNTConfig_Monthcard_log[4].szName);
}

// The configuration names the tables the store creates; the storage tests' layout must agree.
TEST(UserSchema, TableNamesAreTheConfigurationNames)
{
    // Each schema entry adds its name with TBL_ in front, in the order of the entries, so names[t]
    // is right only while they stand in table-number order. The loop then holds this list against
    // the configuration map, the configuration array and the storage tests' own map.
    std::vector<std::string> names;
#define USERDATA_TABLE(Num, Name, Record, Road) names.push_back("TBL_" #Name);
#include "DataPool/UserData/UserDataSchema.def"
    const std::map<E_TblUserData, const char*>& config = CTarnelsConfig::getTblNameUserDataConfig();
    kvdbtest::ShellMaps maps = kvdbtest::shellMaps();
    ASSERT_EQ(25u, config.size());
    ASSERT_EQ(25u, maps.userData.size());
    for (int t = 0; t < 25; ++t) {
        ASSERT_TRUE(config.count(tbl(t))) << t;
        EXPECT_EQ(names[t], config.at(tbl(t)));
        EXPECT_EQ(t, ns_TarnelsConfig::ArrSC_TblUserDataConfig[t].nTbl);
        EXPECT_EQ(names[t], ns_TarnelsConfig::ArrSC_TblUserDataConfig[t].szName);
        EXPECT_EQ(names[t], maps.userData[tbl(t)]);
    }
}

TEST(UserSchema, SectionsShareTablesByRecordType)
{
    // The table number for each section. Sections 0 to 5 come in pairs that share tables 0, 1 and
    // 3; tables 2, 7 and 9 don't appear because no section fills them.
    const int kTables[25] = {0, 0, 1, 1, 3, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    int s = 0;
// Expands to a block of checks for each section, with s counting along, so an entry's number must
// equal its position. The flag is 0 for sections 0, 2 and 4, 1 for sections 1, 3 and 5, and -1
// from section 6 on.
#define USERDATA_SECTION(Num, JsonKey, Record, Flag)                                        \
    EXPECT_EQ(s, Num);                                                                      \
    EXPECT_EQ(kTables[s], (int)SC_UserRecordOf<Record>::eTbl) << #JsonKey;                  \
    EXPECT_EQ(UserRecordRoad_Server, SC_UserRecordOf<Record>::eRoad) << #JsonKey;           \
    EXPECT_EQ(Flag, s < 6 ? s % 2 : -1) << #JsonKey;                                        \
    ++s;
#include "DataPool/UserData/UserDataSchema.def"
    EXPECT_EQ(25, s);
}

TEST(UserSchema, ConstructorDefaults)
{
    SC_TNUserEquipment equipment;
    EXPECT_EQ(-1, equipment.GoodsID);
    EXPECT_EQ("", equipment.EquipName);
    for (float bonus : {equipment.HP, equipment.Attack, equipment.Defense, equipment.Restore, equipment.Skill})
        EXPECT_EQ(0.0f, bonus);
    EXPECT_EQ(-1, equipment.EquipFlag);
    SC_TNNewUserTasksRec task;
    EXPECT_EQ("", task.FinishTime);
    EXPECT_EQ(-1, task.Status);
    SC_TNCardTeam team;
    // The member list isn't a column, so the visitor loop below doesn't reach it and it needs its
    // own check.
    EXPECT_TRUE(team.vecCardTeamMember.empty());
    EXPECT_EQ(-1, team.CardTeamFlag);

    // Every type: texts empty, ints -1, floats 0.
    forEachUserRecord([](auto tag) {
        typename decltype(tag)::type record;
        visitUserColumns(record, [](const char* szName, const auto& field, E_UserColumnKind) {
            using T = typename std::decay<decltype(field)>::type;
            if constexpr (std::is_same<T, std::string>::value) EXPECT_EQ("", field) << szName;
            else if constexpr (std::is_same<T, int>::value) EXPECT_EQ(-1, field) << szName;
            else EXPECT_EQ(0.0f, field) << szName;
        });
    });
}

}  // namespace
