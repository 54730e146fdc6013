/*
 * Feeds short JSON texts to the readers of single tables and checks the records they leave in the
 * store. Covered are products keyed by text, weekday flags given as booleans, and two tables that
 * must end up empty after a failed read.
 */
#include <gtest/gtest.h>

#include <string>

#include "definitiondata_test_records.h"

using namespace defdatatest;

namespace {

class DefinitionTables : public DefinitionDataTest
{
};

TEST_F(DefinitionTables, DepositProductsKeyedByTheirTextId)
{
    // The ids arrive as 9, 10, 12, none and 10 again, so the expected order can only come from the
    // multimap's sorting.
    ASSERT_TRUE(m_pStore->parseJson_DepositDefinition(
        "{\"DepositDefinition\":[{\"DepositDefinitionID\":\"9\",\"AntsCurrency\":60},"
        "{\"DepositDefinitionID\":\"10\",\"AntsCurrency\":300},"
        "{\"DepositDefinitionID\":12,\"AntsCurrency\":1200},"
        "{\"AntsCurrency\":5},"
        "{\"DepositDefinitionID\":\"10\",\"AntsCurrency\":320}]}"));
    // Text order: "" first, "10" before "9"; the integer id under its decimal text; a repeated id
    // keeps both products in array order.
    EXPECT_EQ(":5,10:300,10:320,12:1200,9:60", entries(m_pStore->m_mmDepositDefinition));
    auto range = m_pStore->m_mmDepositDefinition.equal_range("12");
    // Guards the dereference below, which is allowed only when the key was found.
    ASSERT_NE(range.first, range.second);
    // The record's own field holds the id as text too, although the JSON gave the integer 12.
    EXPECT_EQ("12", range.first->second->DepositDefinitionID);
}

TEST_F(DefinitionTables, OpenFlagsGivenAsBooleans)
{
    ASSERT_TRUE(m_pStore->parseJson_ActInstanceDefinition(
        "{\"ActInstanceDefinition\":[{\"ActInstanceDefinitionID\":1,\"OpenMonday\":true,\"OpenTuesday\":false,"
        "\"OpenWednesday\":true,\"OpenThursday\":false,\"OpenFriday\":true,\"OpenSaturday\":false,\"OpenSunday\":true}]}"));
    ASSERT_EQ(1u, m_pStore->m_mmActInstanceDefinition.size());
    // Refers to a record the store owns, so it must not be used after the table is read again or
    // cleared.
    const SC_ActInstanceDefinition& act = *m_pStore->m_mmActInstanceDefinition.begin()->second;
    const int flags[] = {act.OpenMonday, act.OpenTuesday, act.OpenWednesday, act.OpenThursday,
                         act.OpenFriday, act.OpenSaturday, act.OpenSunday};
    // Values alternate, so two neighbouring days that were mixed up, or all days shifted by one,
    // would show.
    const int expected[] = {1, 0, 1, 0, 1, 0, 1};
    for (int d = 0; d < 7; ++d) EXPECT_EQ(expected[d], flags[d]) << "day " << d;
}

// The windows walk these two tables directly: after a failed read they find nothing.
TEST_F(DefinitionTables, FailedReadEmptiesTheWalkedTables)
{
    // Both tables are filled and counted first; otherwise their being empty at the end would prove
    // nothing about the failed reads.
    ASSERT_TRUE(m_pStore->parseJson_AchievementDefinition(
        "{\"AchievementDefinition\":[{\"AchievementDefinitionID\":1},{\"AchievementDefinitionID\":2}]}"));
    ASSERT_TRUE(m_pStore->parseJson_StaminaPickupDefinition(
        "{\"StaminaPickupDefinition\":[{\"StaminaPickupDefinitionID\":1,\"StartingTime\":\"12:00:00\"}]}"));
    ASSERT_EQ(2u, m_pStore->m_mmAchievementDefinition.size());
    ASSERT_EQ(1u, m_pStore->m_mmStaminaPickupDefinition.size());
    // Two different failures: valid JSON whose member is a string and not an array, then a text
    // that breaks off and does not parse.
    EXPECT_FALSE(m_pStore->parseJson_AchievementDefinition("{\"AchievementDefinition\":\"gone\"}"));
    EXPECT_FALSE(m_pStore->parseJson_StaminaPickupDefinition("{\"StaminaPickupDefinition\":[{"));
    EXPECT_TRUE(m_pStore->m_mmAchievementDefinition.empty());
    EXPECT_TRUE(m_pStore->m_mmStaminaPickupDefinition.empty());
}

}  // namespace
