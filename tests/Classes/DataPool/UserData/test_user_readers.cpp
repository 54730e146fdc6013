/*
 * Turns one JSON object at a time into a user record with parseJsonValue and checks the fields.
 * Most tests go through read, which parses a text into m_engine and passes that engine on together
 * with its root. They cover how each kind of field converts odd values, what absent and null
 * members leave behind, and which inputs are refused without touching the record. The last tests
 * follow a card team's member list, which comes either as an array or as JSON text and differs in
 * whose team id it keeps.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <string>

#include "DataPool/UserData/UserDataTbl.h"
#include "modules/json/KVJsonEngine.h"
#include "userdata_test_records.h"

using KelvoHelper::KVJsonEngine;
using namespace userdatatest;

namespace {

class UserReaders : public UserDataTest
{
protected:
    // The root of a parsed text; the engine lives until the case drains the pool.
    const rapidjson::Value& parse(const char* text)
    {
        // Each call replaces the pointer, so m_engine belongs to the text parsed last; a value
        // from an earlier text must not be paired with it.
        m_engine = KVJsonEngine::create(text);
        EXPECT_TRUE(m_engine) << text;
        // EXPECT_TRUE does not stop the test, so a failed parse hands on a null value instead of
        // dereferencing a null engine.
        return m_engine ? m_engine->getRootJson() : KVJsonEngine::getNullValue();
    }
    template <typename V>
    bool read(const char* text, V* record)
    {
        // A statement of its own because parse sets m_engine: inside the call below, the old
        // engine could be passed, since the order in which arguments are evaluated is not fixed.
        const rapidjson::Value& value = parse(text);
        return CUserDataTbl::parseJsonValue(m_engine, value, record);
    }

    KVJsonEngine* m_engine = nullptr;
};

TEST_F(UserReaders, FieldConversionsTable)
{
    // Text gives its leading number, so "5x" is 5 and "x" is 0. Fractions are cut towards zero,
    // making -5.9 a -5. 2147483648 is one more than an int holds and gives 0. None of these
    // refuses the record.
    struct IntCase {
        const char* json;
        int expected;
    } ints[] = {
        {"\"5\"", 5}, {"\"5x\"", 5}, {"\"x\"", 0}, {"5.9", 5}, {"-5.9", -5}, {"true", 1}, {"2147483648", 0},
        {"null", 0},  {"[1]", 0},    {"{}", 0},    {"\" -7\"", -7},
    };
    for (const IntCase& c : ints) {
        SC_TNUserHeroCards card;
        std::string text = std::string("{\"HeroDefinitionID\":") + c.json + "}";
        ASSERT_TRUE(read(text.c_str(), &card)) << text;
        EXPECT_EQ(c.expected, card.HeroDefinitionID) << text;
    }

    // A count reads the same way, wide enough to see a number past an int, and refuses the
    // record (which stays as it was) when the number lies outside 0 to 999,999,999.
    struct CountCase {
        const char* json;
        int expected;  // -1: the record is refused
    } counts[] = {
        {"\"5\"", 5},  {"\"5x\"", 5},       {"5.9", 5},       {"true", 1},         {"null", 0},
        {"999999999", 999999999}, {"1000000000", -1}, {"2147483648", -1}, {"-1", -1},  {"-5.9", -1},
        {"\" -7\"", -1}, {"\"-2147483648\"", -1}, {"1e300", -1},
    };
    for (const CountCase& c : counts) {
        SC_TNUserHeroCards card;
        // A start value that no case expects, so a refused record can be told from one whose Stars
        // were set to 0.
        card.Stars = 3;
        std::string text = std::string("{\"TNUserHeroCardsID\":\"7\",\"Stars\":") + c.json + "}";
        EXPECT_EQ(c.expected >= 0, read(text.c_str(), &card)) << text;
        EXPECT_EQ(c.expected >= 0 ? c.expected : 3, card.Stars) << text;
        // The id comes before Stars in the text and is still empty after a refusal, so nothing is
        // written until the counts have been accepted.
        EXPECT_EQ(c.expected >= 0 ? "7" : "", card.TNUserHeroCardsID) << text;
    }

    // The expected values are exact in binary, which lets the check below compare floats with
    // plain equality.
    struct FloatCase {
        const char* json;
        float expected;
    } floats[] = {{"\"12.5\"", 12.5f}, {"3", 3.0f}, {"false", 0.0f}, {"\"1e1\"", 10.0f}, {"\"abc\"", 0.0f}};
    for (const FloatCase& c : floats) {
        SC_TNUserEquipment equipment;
        std::string text = std::string("{\"HP\":") + c.json + "}";
        ASSERT_TRUE(read(text.c_str(), &equipment)) << text;
        EXPECT_EQ(c.expected, equipment.HP) << text;
    }

    // Fractions are written with two decimals, so 1.5 becomes "1.50". Objects, arrays and null
    // become empty text, not an error.
    struct TextCase {
        const char* json;
        const char* expected;
    } texts[] = {{"12", "12"}, {"1.5", "1.50"}, {"true", "true"}, {"{}", ""}, {"[\"a\"]", ""}, {"null", ""},
                 {"\"Ann\"", "Ann"}};
    for (const TextCase& c : texts) {
        SC_TNFriendCard card;
        std::string text = std::string("{\"FriendName\":") + c.json + "}";
        ASSERT_TRUE(read(text.c_str(), &card)) << text;
        EXPECT_EQ(c.expected, card.FriendName) << text;
    }
}

TEST_F(UserReaders, EmptyObjectSetsEveryFieldToTheReaderDefault)
{
    forEachUserRecord([&](auto tag) {
        using V = typename decltype(tag)::type;
        // Types on the member road are left out of this check.
        if constexpr (SC_UserRecordOf<V>::eRoad != UserRecordRoad_Member) {
            V record;
            // Fills the record with values other than the defaults, so that a field the reader
            // skips stands out.
            fillDistinct(record, 3);
            // The assertion returns from this lambda only; the remaining record types are still
            // checked.
            ASSERT_TRUE(read("{}", &record));
            visitUserColumns(record, [&](const char* szName, const auto& field, E_UserColumnKind eKind) {
                using T = typename std::decay<decltype(field)>::type;
                // Must be if constexpr: the branches compare the field with different types, and
                // comparing an int with "" would not compile.
                if constexpr (std::is_same<T, std::string>::value) {
                    EXPECT_EQ("", field) << szName;
                } else if constexpr (std::is_same<T, float>::value) {
                    EXPECT_EQ(0.0f, field) << szName;
                } else if (eKind == UserColumn_IntAbsent1) {
                    EXPECT_EQ(1, field) << szName;
                } else if (eKind == UserColumn_Flag) {
                    // The value fillDistinct gave the flag: a type with 8 columns would have -308.
                    // An absent flag is the one kind of column the reader does not reset.
                    EXPECT_EQ(-(3 * 100 + SC_UserRecordOf<V>::nColumns), field) << szName;  // kept
                } else {
                    EXPECT_EQ(0, field) << szName;
                }
            });
        }
    });
    SC_TNCardTeam team;
    ASSERT_TRUE(read("{}", &team));
    EXPECT_TRUE(team.vecCardTeamMember.empty());
}

TEST_F(UserReaders, RefusedInputLeavesTheRecordUntouched)
{
    const char* refused[] = {"[{\"Stars\":5}]", "{\"v\":\"text\"}", "{\"v\":null}", "{\"v\":7}", "{\"v\":true}"};
    for (const char* text : refused) {
        const rapidjson::Value& root = parse(text);
        // The array is passed whole; the other refused kinds are wrapped in an object and taken
        // from its member "v".
        const rapidjson::Value& value = root.IsArray() ? root : root["v"];
        SC_TNUserHeroCards card;
        fillDistinct(card, 1);
        SC_TNUserHeroCards before = card;
        EXPECT_FALSE(CUserDataTbl::parseJsonValue(m_engine, value, &card)) << text;
        // An empty difference means that each compared column still has its filled value, not the
        // default.
        EXPECT_EQ("", diffRecords(before, card)) << text;
    }
    const rapidjson::Value& object = parse("{\"Stars\":5}");
    SC_TNStorage storage;
    EXPECT_FALSE(CUserDataTbl::parseJsonValue(nullptr, object, &storage));
    // -1 is what a new record holds; a read that went ahead would have set the absent Amount to
    // its default.
    EXPECT_EQ(-1, storage.Amount);
    // The cast names the record type, which a bare nullptr could not do.
    EXPECT_FALSE(CUserDataTbl::parseJsonValue(m_engine, object, (SC_TNStorage*)nullptr));
}

TEST_F(UserReaders, OptionalMembersOfHeroCards)
{
    // Absent and null differ: without the member, Used becomes 1 and HeroFlag keeps its -1, while
    // null sets both to 0.
    struct Case {
        const char* json;
        int used;
        int flag;
    } cases[] = {
        {"{}", 1, -1},
        {"{\"Used\":null,\"HeroFlag\":null}", 0, 0},
        {"{\"Used\":\"0\",\"HeroFlag\":\"1\"}", 0, 1},
        {"{\"Used\":1,\"HeroFlag\":0}", 1, 0},
    };
    for (const Case& c : cases) {
        SC_TNUserHeroCards card;
        ASSERT_TRUE(read(c.json, &card));
        EXPECT_EQ(c.used, card.Used) << c.json;
        EXPECT_EQ(c.flag, card.HeroFlag) << c.json;
    }
    SC_TNUserEquipment equipment;
    // Set beforehand to show that a text without EquipFlag keeps the old value, not just the
    // initial one.
    equipment.EquipFlag = 1;
    ASSERT_TRUE(read("{\"EquipName\":\"Axe\"}", &equipment));
    EXPECT_EQ(1, equipment.EquipFlag);
    EXPECT_EQ("Axe", equipment.EquipName);
    SC_TNCardTeam team;
    ASSERT_TRUE(read("{\"CardTeamFlag\":null}", &team));
    EXPECT_EQ(0, team.CardTeamFlag);
}

TEST_F(UserReaders, GuideTaskFinishTimeIsText)
{
    SC_TNNewUserTasksRec task;
    // The id is sent as a number and read as text, while Status takes the opposite way, from "2"
    // to 2.
    ASSERT_TRUE(read("{\"NewUserTaskRecID\":7,\"FinishTime\":\"2014-05-06 07:08:09\",\"Status\":\"2\"}", &task));
    EXPECT_EQ("7", task.NewUserTaskRecID);
    EXPECT_EQ("2014-05-06 07:08:09", task.FinishTime);
    EXPECT_EQ(2, task.Status);
    ASSERT_TRUE(read("{\"FinishTime\":12}", &task));
    EXPECT_EQ("12", task.FinishTime);
}

// Writes each member as id/team id/hero card id/position followed by a semicolon. An empty id
// leaves nothing between its slashes, so a missing value shows up in the comparison.
std::string membersOf(const SC_TNCardTeam& team)
{
    std::string text;
    for (const SC_TNCardTeamMember& m : team.vecCardTeamMember) {
        text += m.TNCardTeamMemberID + "/" + m.TNCardTeamID + "/" + m.TNUserHeroCardsID + "/" +
                std::to_string(m.Position) + ";";
    }
    return text;
}

TEST_F(UserReaders, CardTeamMembersArrayFormTakesTheTeamsId)
{
    SC_TNCardTeam team;
    // In the array form the team's id replaces the member's: m1 says "other" and m2 says nothing,
    // yet both get t1. The element 7 is not an object and is skipped without failing the team.
    ASSERT_TRUE(read("{\"TNCardTeamID\":\"t1\",\"CardTeamMember\":["
                     "{\"TNCardTeamMemberID\":\"m1\",\"TNCardTeamID\":\"other\",\"TNUserHeroCardsID\":\"h1\",\"Position\":1},"
                     "7,"
                     "{\"TNCardTeamMemberID\":\"m2\",\"TNUserHeroCardsID\":\"h2\",\"Position\":\"2\"}]}",
                     &team));
    EXPECT_EQ("m1/t1/h1/1;m2/t1/h2/2;", membersOf(team));
}

TEST_F(UserReaders, CardTeamMembersTextFormKeepsEachElementsId)
{
    SC_TNCardTeam team;
    // In the text form the team's id is not passed down: m1 keeps "other" and m2 stays without
    // one. Its missing Position reads as 0, which gives m2//h2/0.
    ASSERT_TRUE(read("{\"TNCardTeamID\":\"t1\",\"CardTeamMember\":\"["
                     "{\\\"TNCardTeamMemberID\\\":\\\"m1\\\",\\\"TNCardTeamID\\\":\\\"other\\\",\\\"TNUserHeroCardsID\\\":\\\"h1\\\",\\\"Position\\\":\\\"4\\\"},"
                     "\\\"skip\\\","
                     "{\\\"TNCardTeamMemberID\\\":\\\"m2\\\",\\\"TNUserHeroCardsID\\\":\\\"h2\\\"}]\"}",
                     &team));
    EXPECT_EQ("m1/other/h1/4;m2//h2/0;", membersOf(team));
}

TEST_F(UserReaders, CardTeamWithoutUsableMembers)
{
    // An absent, empty or wrongly shaped member list does not refuse the team; it only leaves the
    // list empty.
    const char* cases[] = {
        "{}",
        "{\"CardTeamMember\":\"\"}",
        "{\"CardTeamMember\":\"{}\"}",
        "{\"CardTeamMember\":\"[]\"}",
        "{\"CardTeamMember\":null}",
        "{\"CardTeamMember\":{\"TNCardTeamMemberID\":\"m1\"}}",
        "{\"CardTeamMember\":[]}",
    };
    for (const char* text : cases) {
        SC_TNCardTeam team;
        EXPECT_TRUE(read(text, &team)) << text;
        EXPECT_TRUE(team.vecCardTeamMember.empty()) << text;
    }
    // Must be zero here, the empty text included, so that the single error counted at the end can
    // only come from the broken text.
    EXPECT_EQ(0, logCount("GetParseError"));

    // A text that does not parse: still read, with the parser's line as the only trace.
    SC_TNCardTeam team;
    EXPECT_TRUE(read("{\"TNCardTeamID\":\"t1\",\"CardTeamMember\":\"[{broken\"}", &team));
    EXPECT_EQ("t1", team.TNCardTeamID);
    EXPECT_TRUE(team.vecCardTeamMember.empty());
    EXPECT_EQ(1, logCount("GetParseError"));
}

TEST_F(UserReaders, ReadingATeamTwiceAppendsItsMembersAgain)
{
    SC_TNCardTeam team;
    // The reader adds to the member list without clearing it, so a record that is reused collects
    // m1 twice. Read into a new record when the list must match the text.
    const char* text = "{\"TNCardTeamID\":\"t1\",\"CardTeamMember\":[{\"TNCardTeamMemberID\":\"m1\",\"Position\":1}]}";
    ASSERT_TRUE(read(text, &team));
    ASSERT_TRUE(read(text, &team));
    EXPECT_EQ("m1/t1//1;m1/t1//1;", membersOf(team));
}

}  // namespace
