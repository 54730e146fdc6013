/*
 * Holds the JSON sample files on disk against the record types and reads them into the store. One
 * test parses each file with rapidjson and compares its members and their kinds with the record's
 * fields, then compares the directory listing with the table names. The others fill the store
 * through readAll and look for particular keys, or read again to see that tables are replaced. A
 * table's file is its name with .json added.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <rapidjson/document.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "definitiondata_test_records.h"

using namespace defdatatest;

namespace {

// Gives an empty text when the file cannot be opened, so callers notice a missing sample by the
// empty text or by the failed read. The name is appended directly, so the directory macro must end
// with a separator.
std::string readSample(const std::string& file)
{
    std::ifstream in(TARNELS_DEFINITION_SAMPLES + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// A real field accepts any number, so 2 passes as well as 2.5. An integer field needs a value that
// fits an int: 2.0, true and 2147483648 do not match.
bool kindMatches(E_DefinitionFieldKind eKind, const rapidjson::Value& value)
{
    switch (eKind) {
    case DefinitionField_Int:
    case DefinitionField_Int0:
        return value.IsInt();
    case DefinitionField_Real:
        return value.IsNumber();
    case DefinitionField_Text:
        return value.IsString();
    }
    // Reached only for a value outside the kinds listed above.
    return false;
}

class DefinitionSamples : public DefinitionDataTest
{
protected:
    // Reads every sample table into the store; the number of records of each, in table order.
    std::vector<size_t> readAll()
    {
        std::vector<size_t> counts;
        forEachDefinitionTable([&](auto tag) {
            using R = typename decltype(tag)::type;
            const std::string text = readSample(std::string(TableOf<R>::szName) + ".json");
            EXPECT_TRUE(TableOf<R>::read(*m_pStore, text.c_str())) << TableOf<R>::szName;
            // Added even when the read failed, so that position i in the result remains table i.
            counts.push_back(TableOf<R>::records(*m_pStore).size());
        });
        return counts;
    }
};

// The sample tables hold exactly the schema's members with the schema's kinds, so the data the
// stand-in server serves and the records cannot drift apart.
TEST_F(DefinitionSamples, EveryTableCarriesExactlyTheSchemaMembers)
{
    // The only file in the directory that belongs to no table; a new extra file must be added here
    // or the listing check fails.
    std::set<std::string> expectedFiles = {"README.md"};
    forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        const char* szName = TableOf<R>::szName;
        SCOPED_TRACE(szName);
        expectedFiles.insert(std::string(szName) + ".json");
        const std::string text = readSample(std::string(szName) + ".json");
        ASSERT_FALSE(text.empty());
        rapidjson::Document document;
        document.Parse(text.c_str());
        ASSERT_FALSE(document.HasParseError());
        ASSERT_TRUE(document.IsObject());
        ASSERT_EQ(1u, document.MemberCount());
        ASSERT_TRUE(document.HasMember(szName));
        const rapidjson::Value& array = document[szName];
        ASSERT_TRUE(array.IsArray());
        ASSERT_GE(array.Size(), 1u);
        for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
            const rapidjson::Value& element = array[i];
            ASSERT_TRUE(element.IsObject()) << i;
            int nFields = 0;
            const R names;
            visitDefinitionFields(names, [&](const char* szKey, const auto&, E_DefinitionFieldKind eKind) {
                ++nFields;
                auto found = element.FindMember(szKey);
                // The iterator may be dereferenced only when the member exists, so a missing one
                // is reported and the visit goes on to the next field.
                if (found == element.MemberEnd()) {
                    ADD_FAILURE() << "record " << i << " lacks " << szKey;
                } else {
                    EXPECT_TRUE(kindMatches(eKind, found->value)) << "record " << i << " member " << szKey;
                }
            });
            // With all fields found, an equal count leaves no room for an unknown or repeated
            // member.
            EXPECT_EQ((rapidjson::SizeType)nFields, element.MemberCount()) << "record " << i << " has other members";
        }
        EXPECT_TRUE(TableOf<R>::read(*m_pStore, text.c_str()));
        // Rows that share a key must all be kept, so the number of records equals the array's
        // length.
        EXPECT_EQ(array.Size(), TableOf<R>::records(*m_pStore).size());
    });

    std::set<std::string> files;
    DIR* pDir = opendir(TARNELS_DEFINITION_SAMPLES);
    ASSERT_TRUE(pDir);
    while (dirent* pEntry = readdir(pDir)) {
        // Skips "." and ".." together with other names that begin with a dot.
        if (pEntry->d_name[0] != '.') files.insert(pEntry->d_name);
    }
    closedir(pDir);
    EXPECT_EQ(expectedFiles, files);
}

// The lookups to come need a few shapes in the samples: shared keys and text-ordered product ids.
TEST_F(DefinitionSamples, HoldTheEdgeRowsTheLookupsNeed)
{
    readAll();
    EXPECT_EQ(3u, m_pStore->m_mmTNInstanceScene.count(1));
    EXPECT_EQ(3u, m_pStore->m_mmSkillEffectDefinition.count(1));
    EXPECT_EQ(5u, m_pStore->m_mmVIPBenefitDefinition.count(1));
    EXPECT_EQ(10u, m_pStore->m_mmLoginBonusDefinition.count(1));
    // Keys sort as text: "10" comes before "105-01" because it is its prefix, and "9" comes last
    // because '9' is greater than '1'. The two products under "10" are 300 and 320.
    EXPECT_EQ("10:300,10:320,105-01:60,105-02:300,105-03:980,105-04:2180,105-05:6480,9:60",
              entries(m_pStore->m_mmDepositDefinition));
}

// Reading every table twice replaces rather than adds; clearing and destroying free every record
// once (the sanitizers watch for leaks and double frees).
TEST_F(DefinitionSamples, RereadsReplaceAndTheStoreFreesEverything)
{
    const std::vector<size_t> first = readAll();
    ASSERT_EQ(42u, first.size());
    for (size_t count : first) EXPECT_GE(count, 1u);
    // If a read added to the table, each count would double here.
    EXPECT_EQ(first, readAll());

    m_pStore->clear_all_multimaps();
    forEachDefinitionTable([&](auto tag) {
        using R = typename decltype(tag)::type;
        EXPECT_TRUE(TableOf<R>::records(*m_pStore).empty()) << TableOf<R>::szName;
    });
    // Reads into cleared tables, then over filled ones, and leaves the store full so that its
    // destruction has records to free.
    EXPECT_EQ(first, readAll());
    EXPECT_EQ(first, readAll());
}

}  // namespace
