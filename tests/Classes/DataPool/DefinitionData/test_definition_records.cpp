/*
 * Checks the definition records against their schema: the number and kinds of the fields, the
 * values a new record starts with, and a trip of each field through JSON and back. The tests reach
 * the records through forEachDefinitionTable and their fields through visitDefinitionFields, so a
 * new table or field is picked up without new code here, but the fixed totals must then be raised.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "definitiondata_test_records.h"

using namespace defdatatest;

namespace {

TEST(DefinitionRecords, FieldCountsAndKinds)
{
    int nInts = 0, nReals = 0, nTexts = 0;
    std::set<int> realTables;
    forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        const int t = SC_DefinitionRecordOf<R>::eTbl;
        int nFields = 0;
        R record;
        visitDefinitionFields(record, [&](const char*, auto& field, E_DefinitionFieldKind eKind) {
            using T = typename std::decay<decltype(field)>::type;
            // nFields is still the index of the current field here, so the kinds are compared in
            // visiting order; it must be incremented after this line.
            EXPECT_EQ(SC_DefinitionRecordOf<R>::arrKinds[nFields], eKind);
            ++nFields;
            if constexpr (std::is_same<T, int>::value) {
                ++nInts;
            } else if constexpr (std::is_same<T, float>::value) {
                ++nReals;
                // A table with several real fields inserts its number repeatedly; the set keeps it
                // once.
                realTables.insert(t);
            } else {
                ++nTexts;
            }
        });
        EXPECT_EQ(SC_DefinitionRecordOf<R>::nFields, nFields) << t;
    });
    // The sum guards the schema as a whole (287 + 13 + 84 = 384); the separate counts also notice
    // a field that changed its type.
    EXPECT_EQ(384, nInts + nReals + nTexts);
    EXPECT_EQ(287, nInts);
    EXPECT_EQ(13, nReals);
    EXPECT_EQ(84, nTexts);
    EXPECT_EQ((std::set<int>{4, 7, 13, 14}), realTables);
}

TEST(DefinitionRecords, ConstructionDefaults)
{
    forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        const char* szName = TableOf<R>::szName;
        R record;
        visitDefinitionFields(record, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
            using T = typename std::decay<decltype(field)>::type;
            if constexpr (std::is_same<T, std::string>::value) {
                EXPECT_EQ("", field) << szName << "." << szKey;
            } else if constexpr (std::is_same<T, float>::value) {
                EXPECT_EQ(0.0f, field) << szName << "." << szKey;
            } else {
                // The one integer that starts at 0 and not at -1. The record type is part of the
                // condition because SC_MonsterDefinition has a field of the same name that starts
                // at -1, as the last check shows.
                const bool bStartsAtZero = std::is_same<R, SC_HeroDefinition>::value && std::string(szKey) == "BulletFlyingTime";
                EXPECT_EQ(bStartsAtZero ? 0 : -1, field) << szName << "." << szKey;
            }
        });
    });
    EXPECT_EQ(-1, SC_MonsterDefinition().BulletFlyingTime);
}

class DefinitionRoundTrip : public DefinitionDataTest
{
};

// Every field of every table leaves as its JSON member and comes back through the table's reader.
TEST_F(DefinitionRoundTrip, EveryTableEveryField)
{
    forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        const char* szName = TableOf<R>::szName;
        const int t = SC_DefinitionRecordOf<R>::eTbl;
        SCOPED_TRACE(szName);
        R written;
        // The second argument differs from table to table and is not 0 even for the first: 1 for
        // table 0, 42 for table 41.
        fillDistinct(written, t + 1);
        const std::string text = tableJson(szName, elementJson(written));
        // A failing ASSERT returns from the lambda only, so the remaining tables are still tried.
        ASSERT_TRUE(TableOf<R>::read(*m_pStore, text.c_str())) << text;
        const auto& mm = TableOf<R>::records(*m_pStore);
        ASSERT_EQ(1u, mm.size());
        EXPECT_EQ(definitionRecordKey(written), mm.begin()->first);
        EXPECT_EQ("", diffRecords(written, *mm.begin()->second));
    });
    // Covers the whole loop, since the log is not cleared between tables.
    EXPECT_EQ(0, logCount("GetParseError"));
}

}  // namespace
