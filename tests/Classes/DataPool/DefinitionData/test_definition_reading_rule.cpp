/*
 * Runs JSON texts through the definition table readers and compares the reader's result and the
 * records left in the store. The texts of the main cases are templates, so one list serves both an
 * int-keyed and a text-keyed table. Each case starts from a table with one known record, which
 * shows whether a false result keeps the old contents or empties them. Two further tests check
 * that a reader leaves another table alone and how a member of an unexpected JSON type is
 * converted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitiondata_test_records.h"

using namespace defdatatest;

namespace {

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty: it would match after each insertion and the loop
// would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One case of the reading rule. In the texts $N is the table's name, $K its key member, $S its
// second (integer) member, and $1, $3, $7 key values of the table's key type. Entries read
// "key:second" in multimap order, $Z being the key a record without one is filed under.
struct RuleCase
{
    const char* szWhat;
    const char* szText;  // null: a null text
    bool bResult;
    const char* szEntries;
    int nParseErrors;
};

// Only a null or empty text keeps the old record 1:99; the other false results leave the table
// empty. The result depends on the member being an array, not on what the array holds: an element
// that is no object still files a default record under $Z. A scalar root logs a parse error, while
// an array root fails without one.
const RuleCase kRuleCases[] = {
    {"null text keeps the table", nullptr, false, "1:99", 0},
    {"empty text keeps the table", "", false, "1:99", 0},
    {"empty array", "{\"$N\":[]}", true, "", 0},
    {"member missing", "{\"Other\":[{\"$K\":$7,\"$S\":1}]}", false, "", 0},
    {"member an object", "{\"$N\":{\"$K\":$7,\"$S\":1}}", false, "", 0},
    {"member null", "{\"$N\":null}", false, "", 0},
    {"not JSON", "{\"$N\":[", false, "", 1},
    {"root a scalar", "17", false, "", 1},
    {"root an array", "[{\"$N\":[{\"$K\":$7,\"$S\":1}]}]", false, "", 0},
    {"null element", "{\"$N\":[null]}", true, "$Z:0", 0},
    {"element without its key", "{\"$N\":[{\"$S\":3}]}", true, "$Z:3", 0},
    {"equal keys keep array order", "{\"$N\":[{\"$K\":$7,\"$S\":1},{\"$K\":$3,\"$S\":5},{\"$K\":$7,\"$S\":2}]}", true,
     "3:5,7:1,7:2", 0},
    {"elements that are no objects", "{\"$N\":[5,\"x\",[1],true]}", true, "$Z:0,$Z:0,$Z:0,$Z:0", 0},
    {"other members ignored", "{\"Before\":1,\"$N\":[{\"Extra\":[],\"$S\":4,\"$K\":$1}],\"After\":{}}", true, "1:4", 0},
};

class DefinitionReadingRule : public DefinitionDataTest
{
protected:
    // Runs every case on one table, each on a table that already holds one record.
    template <typename R>
    void runCases()
    {
        const char* szName = TableOf<R>::szName;
        const bool bTextKey = std::is_same<typename SC_DefinitionRecordOf<R>::KeyType, std::string>::value;
        // Filled in the order the fields are visited, so keys[0] is the key member and keys[1] the
        // second member that the templates and entries() rely on.
        std::vector<std::string> keys;
        const R names;
        visitDefinitionFields(names, [&](const char* szKey, const auto&, E_DefinitionFieldKind) { keys.push_back(szKey); });
        // For the text-keyed table $7 becomes "7" with its quotes and $Z becomes nothing, so
        // "$Z:3" is expected as ":3". For an int key they become 7 and 0, giving "0:3". The key
        // values in the expected entries are written without $ because entries() prints them
        // unquoted.
        auto expand = [&](std::string text) {
            text = replaceAll(text, "$N", szName);
            text = replaceAll(text, "$K", keys[0]);
            text = replaceAll(text, "$S", keys[1]);
            for (const char* szValue : {"1", "3", "7"}) {
                text = replaceAll(text, std::string("$") + szValue, bTextKey ? std::string("\"") + szValue + "\"" : szValue);
            }
            return replaceAll(text, "$Z", bTextKey ? "" : "0");
        };
        auto& mm = TableOf<R>::records(*m_pStore);
        for (const RuleCase& c : kRuleCases) {
            SCOPED_TRACE(std::string(szName) + ": " + c.szWhat);
            // Cleared per case, so that the GetParseError count below belongs to this case alone.
            cocos2d::CCConsoleCapture::clear();
            // The seed record 1:99. If it cannot be read, the ASSERT leaves runCases and the
            // remaining cases are skipped, since their starting state would be unknown.
            ASSERT_TRUE(TableOf<R>::read(*m_pStore, expand("{\"$N\":[{\"$K\":$1,\"$S\":99}]}").c_str()));
            ASSERT_EQ("1:99", entries(mm));
            // A std::string must not be built from a null pointer, so null is replaced here by an
            // empty text and handed to the reader separately below.
            const std::string text = c.szText ? expand(c.szText) : "";
            EXPECT_EQ(c.bResult, TableOf<R>::read(*m_pStore, c.szText ? text.c_str() : nullptr)) << text;
            EXPECT_EQ(expand(c.szEntries), entries(mm)) << text;
            EXPECT_EQ(c.nParseErrors, logCount("GetParseError")) << text;
            // Entries that begin with $Z:0 come from elements without any usable member, so the
            // whole record must read as defaults and not just its first two fields. "$Z:3" does
            // not match, as its second member was given.
            if (std::string(c.szEntries).find("$Z:0") == 0) {
                for (const auto& entry : mm) EXPECT_EQ("", nonZeroFields(*entry.second)) << text;
            }
        }
    }
};

TEST_F(DefinitionReadingRule, CasesOnAnIntKeyedTable)
{
    runCases<SC_HeroDefinition>();
}

TEST_F(DefinitionReadingRule, CasesOnTheTextKeyedTable)
{
    runCases<SC_DepositDefinition>();
}

// A reader touches its own table only.
TEST_F(DefinitionReadingRule, OtherTablesUntouched)
{
    // The second text is valid and holds an empty GUTips array: a reader that followed the member
    // found in the text, not its own table, would empty GUTips. The third does not parse at all.
    ASSERT_TRUE(m_pStore->parseJson_GUTips("{\"GUTips\":[{\"GUTipsID\":1,\"UserLevel\":2,\"Message\":\"m\"}]}"));
    EXPECT_FALSE(m_pStore->parseJson_HeroDefinition("{\"GUTips\":[]}"));
    EXPECT_FALSE(m_pStore->parseJson_HeroDefinition("nonsense"));
    EXPECT_EQ(1u, m_pStore->m_mmGUTips.size());
}

// Members of another type read leniently; nothing fails on a member.
TEST_F(DefinitionReadingRule, LenientFields)
{
    // MaxLevel is read as an integer, HPStep as a real and HeroName as text. Fractions are cut
    // toward zero (-3.7 gives -3), " -8 lv" skips the blank and stops behind the digits, and
    // 2147483648, one above the largest int, gives 0 and does not wrap. Expected texts carry
    // quotes because fieldText adds them.
    struct FieldCase
    {
        const char* szMember;
        const char* szValue;
        const char* szRead;
    } cases[] = {
        {"MaxLevel", "\"12\"", "12"},      {"MaxLevel", "3.7", "3"},          {"MaxLevel", "-3.7", "-3"},
        {"MaxLevel", "true", "1"},         {"MaxLevel", "false", "0"},        {"MaxLevel", "\"abc\"", "0"},
        {"MaxLevel", "\" -8 lv\"", "-8"},  {"MaxLevel", "2147483648", "0"},   {"MaxLevel", "{}", "0"},
        {"HPStep", "2", "2"},              {"HPStep", "\"2.5e1\"", "25"},     {"HPStep", "true", "1"},
        {"HPStep", "[1]", "0"},            {"HeroName", "5", "\"5\""},        {"HeroName", "1.5", "\"1.50\""},
        {"HeroName", "false", "\"false\""}, {"HeroName", "null", "\"\""},     {"HeroName", "[\"a\"]", "\"\""},
    };
    for (const FieldCase& c : cases) {
        const std::string text =
            std::string("{\"HeroDefinition\":[{\"HeroDefinitionID\":1,\"") + c.szMember + "\":" + c.szValue + "}]}";
        ASSERT_TRUE(m_pStore->parseJson_HeroDefinition(text.c_str())) << text;
        ASSERT_EQ(1u, m_pStore->m_mmHeroDefinition.size());
        const SC_HeroDefinition& hero = *m_pStore->m_mmHeroDefinition.begin()->second;
        // Stays empty when szMember names no field, which matches none of the expected values, so
        // a misspelt member fails the case.
        std::string read;
        visitDefinitionFields(hero, [&](const char* szKey, const auto& field, E_DefinitionFieldKind) {
            if (std::string(szKey) == c.szMember) read = fieldText(field);
        });
        EXPECT_EQ(c.szRead, read) << text;
        // Every other field reads the getter's default, BulletFlyingTime included.
        SC_HeroDefinition others = hero;
        // The key and the member under test are reset on a copy; whatever is still non-zero then
        // was set without being in the text.
        others.HeroDefinitionID = 0;
        visitDefinitionFields(others, [&](const char* szKey, auto& field, E_DefinitionFieldKind) {
            if (std::string(szKey) == c.szMember) field = typename std::decay<decltype(field)>::type();
        });
        EXPECT_EQ("", nonZeroFields(others)) << text;
    }
}

}  // namespace
