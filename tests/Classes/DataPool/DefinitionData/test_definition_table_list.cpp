/*
 * Checks the list of definition tables: its order, its names against the local file names in the
 * configuration, and the key type of the tables. An entry's index must equal its table number,
 * because the list is indexed by that number.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "Config/TarnelsConfig.h"
#include "base_inc/KVDBConfig.h"
#include "config_layout.h"
#include "definitiondata_test_records.h"

using namespace KelvoDB;
using namespace defdatatest;
using ns_DefinitionData::sDefinitionDataFileDB;

namespace {

TEST(DefinitionTableList, PairsInTableOrder)
{
    // An ASSERT, because the loops below run over 42 entries and must not start on a shorter list.
    ASSERT_EQ(42, ns_DefinitionData::c_nDefinitionTableCount);
    for (int i = 0; i < 42; ++i) EXPECT_EQ(i, (int)sDefinitionDataFileDB[i].eTbl);
    // The loop above compares numbers only; these spots tie names to numbers, the first and last
    // entry among them.
    const struct {
        int nTbl;
        const char* szName;
    } spots[] = {{0, "TNWorldMap"},        {4, "HeroDefinition"},  {17, "BeadDefinition"},
                 {24, "DepositDefinition"}, {37, "GUTips"},         {41, "TNInstanceStarBoxAward"}};
    for (const auto& spot : spots) EXPECT_STREQ(spot.szName, sDefinitionDataFileDB[spot.nTbl].szTblName);
}

// The list and the configuration the shell registers name the same local files.
TEST(DefinitionTableList, LocalFileNamesAreTheRegisteredOnes)
{
    ASSERT_TRUE(configtest::registerConfiguredLayout("10001"));
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(std::string("TBL_") + sDefinitionDataFileDB[i].szTblName, CKVDBConfig::getTblName(LDBT_DefinitionData, i));
        EXPECT_EQ(i, ns_TarnelsConfig::ArrSC_TblDefinitionDataConfig[i].nTbl);
    }
    EXPECT_EQ("TBL_GUTips", CKVDBConfig::getTblName(LDBT_DefinitionData, 37));
    // 42 is one past the last table and gives an empty name.
    EXPECT_EQ("", CKVDBConfig::getTblName(LDBT_DefinitionData, 42));
    // The registration is static and would otherwise be carried over into later tests.
    CKVDBConfig::clearUserRelated();
}

TEST(DefinitionTableList, OnlyTheDepositTableIsKeyedByText)
{
    int nTextKeyed = 0;
    forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        const char* szName = TableOf<R>::szName;
        using K = typename SC_DefinitionRecordOf<R>::KeyType;
        static_assert(std::is_same<K, int>::value || std::is_same<K, std::string>::value, "int or text keys");
        // An ordinary if is enough, as the body compiles for both key types.
        if (std::is_same<K, std::string>::value) {
            ++nTextKeyed;
            EXPECT_STREQ("DepositDefinition", szName);
        }
    });
    EXPECT_EQ(1, nTextKeyed);
    // Checks the declared multimaps themselves, so a changed key type stops the build and not just
    // this test.
    static_assert(std::is_same<decltype(CDefinitionData::m_mmDepositDefinition),
                               std::multimap<std::string, SC_DepositDefinition*>>::value,
                  "table 24 by text");
    static_assert(std::is_same<decltype(CDefinitionData::m_mmVIPDefinition), std::multimap<int, SC_VIPDefinition*>>::value,
                  "the others by int");
}

}  // namespace
