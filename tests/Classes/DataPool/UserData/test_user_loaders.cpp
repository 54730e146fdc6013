/*
 * Loads lists of user records into a map by two roads and checks what is left there. The table
 * road, parseJson_fromTable, takes a text and a table id; the server road,
 * parseJson_fromInterface, takes an engine, a value it has already parsed and a section id. Both
 * store records one by one and stop at the first element they refuse, keeping those stored before
 * it, so a false result can still leave a partly filled map. The cases therefore compare the keys
 * as well as the result. Later tests cover nested team members, the own/friend flag and unusual
 * keys.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <string>

#include "DataPool/UserData/UserDataTbl.h"
#include "modules/json/KVJsonEngine.h"
#include "userdata_test_records.h"

using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;
using namespace userdatatest;

namespace {

class UserLoaders : public UserDataTest
{
protected:
    // A record already in the map under key "2", for the cases that need one.
    static void preload(OwnedMap<SC_TNStorage>& map)
    {
        // Amount 77 appears in none of the loaded rows, so finding it afterwards proves that the
        // loader neither replaced nor refilled the record.
        SC_TNStorage* pOld = new SC_TNStorage();
        pOld->TNStorageID = "2";
        pOld->Amount = 77;
        map.records["2"] = pOld;
    }
};

// One row of either failure table. A false result goes with the keys stored before the failing
// element, not with an empty map.
struct LoaderCase {
    const char* name;
    const char* json;
    // A plain int, so that ids outside the enums such as -1 and 25 fit; it is cast at the call.
    int where;  // table (table road) or section (server road)
    bool preloaded;
    bool result;
    // The map's keys in map order, joined with commas. An empty map and a map whose single key is
    // empty both give "".
    const char* keys;
    // Checked on the table road only; the server test looks at the log once, at its end.
    int parseErrors;
};

// With key "2" preloaded, row 1 is stored, row 2 collides and row 3 is not reached, which gives
// "1,2".
const char* const kThreeRows = "[{\"TNStorageID\":\"1\"},{\"TNStorageID\":\"2\"},{\"TNStorageID\":\"3\"}]";

TEST_F(UserLoaders, TableRowsFailureTable)
{
    // The id is checked before the text is parsed: broken text for table 25 logs no parse error.
    // The member table refuses rows but accepts an empty list. For the duplicate key, the first
    // row is stored, the second refused and row 3 not reached, leaving "1". Two keyless rows fail
    // for the same reason, as both have the empty key.
    const LoaderCase cases[] = {
        {"null text", nullptr, 17, false, false, "", 0},
        {"empty text", "", 17, false, false, "", 0},
        {"blank text", "  \n ", 17, false, false, "", 1},
        {"object root", "{\"TNStorageID\":\"1\"}", 17, false, false, "", 0},
        {"table 25", kThreeRows, 25, false, false, "", 0},
        {"table 25, broken text", "[{", 25, false, false, "", 0},
        {"table -1", kThreeRows, -1, false, false, "", 0},
        {"member table with a row", "[{\"TNStorageID\":\"1\"}]", 2, false, false, "", 0},
        {"member table, no rows", "[]", 2, false, true, "", 0},
        {"no rows", "[]", 17, false, true, "", 0},
        {"another type's table", kThreeRows, 18, false, true, "1,2,3", 0},
        {"third element a number", "[{\"TNStorageID\":\"1\"},{\"TNStorageID\":\"2\"},3,{\"TNStorageID\":\"4\"}]", 17,
         false, false, "1,2", 0},
        {"third element a text", "[{\"TNStorageID\":\"1\"},{\"TNStorageID\":\"2\"},\"3\"]", 17, false, false, "1,2", 0},
        {"duplicate key", "[{\"TNStorageID\":\"1\",\"Amount\":\"5\"},{\"TNStorageID\":\"1\",\"Amount\":\"6\"},"
                          "{\"TNStorageID\":\"3\"}]", 17, false, false, "1", 0},
        {"two keyless rows", "[{\"Amount\":\"1\"},{\"Amount\":\"2\"}]", 17, false, false, "", 0},
        {"key already in the map", kThreeRows, 17, true, false, "1,2", 0},
        {"keys compare as text", "[{\"TNStorageID\":\"9\"},{\"TNStorageID\":\"10\"},{\"TNStorageID\":\"100\"}]", 17,
         false, true, "10,100,9", 0},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared between cases, so it is emptied for the count below to belong to this
        // case alone.
        cocos2d::CCConsoleCapture::clear();
        OwnedMap<SC_TNStorage> map;
        if (c.preloaded) preload(map);
        EXPECT_EQ(c.result, CUserDataTbl::parseJson_fromTable(c.json, (E_TblUserData)c.where, map.records));
        EXPECT_EQ(c.keys, map.keys());
        // The total must equal the parse error count, so a refusal for another reason has to stay
        // silent.
        EXPECT_EQ(c.parseErrors, (int)cocos2d::CCConsoleCapture::logLines().size());
        EXPECT_EQ(c.parseErrors, logCount("GetParseError"));
        if (c.preloaded) {
            EXPECT_EQ(77, map.records["2"]->Amount);
        }
        if (map.records.count("1")) {
            // 6 is the Amount of the second row in the duplicate case; seeing it would mean that
            // the later row had replaced the first.
            EXPECT_NE(6, map.records["1"]->Amount);
        }
        // Drains the pool after each case, so engines made for one text do not pile up over the
        // table.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(UserLoaders, ServerSectionFailureTable)
{
    // One document holds a member for each kind of input and is parsed once. The cases share this
    // engine, so the loop below does not drain the pool as the table test does.
    KVJsonEngine* pEngine = KVJsonEngine::create(
        "{\"three\":[{\"TNStorageID\":\"1\"},{\"TNStorageID\":\"2\"},{\"TNStorageID\":\"3\"}],"
        "\"object\":{\"TNStorageID\":\"1\"},\"text\":\"[]\",\"number\":3,\"null\":null,\"empty\":[],"
        "\"third number\":[{\"TNStorageID\":\"1\"},{\"TNStorageID\":\"2\"},3,{\"TNStorageID\":\"4\"}],"
        "\"duplicate\":[{\"TNStorageID\":\"1\",\"Amount\":5},{\"TNStorageID\":\"1\",\"Amount\":6},{\"TNStorageID\":\"3\"}],"
        "\"keyless\":[{\"Amount\":1},{\"TNStorageID\":null},{\"TNStorageID\":{}}],"
        "\"number and text\":[{\"TNStorageID\":12},{\"TNStorageID\":\"12\"}],"
        "\"out of range key\":[{\"TNStorageID\":2147483648},{\"TNStorageID\":[1]}],"
        "\"ordered\":[{\"TNStorageID\":\"9\"},{\"TNStorageID\":10},{\"TNStorageID\":\"100\"}]}");
    ASSERT_TRUE(pEngine);
    const rapidjson::Value& root = pEngine->getRootJson();
    // Here json names a member of the document instead of holding a text. The text "[]" is refused
    // because this road wants a real array and does not parse strings. Number 12 and text "12"
    // give the same key, so the second one fails and "12" remains.
    const LoaderCase cases[] = {
        {"object", "object", 17, false, false, "", 0},
        {"text", "text", 17, false, false, "", 0},
        {"number", "number", 17, false, false, "", 0},
        {"null", "null", 17, false, false, "", 0},
        {"section 25", "three", 25, false, false, "", 0},
        {"section -1", "three", -1, false, false, "", 0},
        {"no elements", "empty", 17, false, true, "", 0},
        {"any section 6 to 24", "three", 9, false, true, "1,2,3", 0},
        {"third element a number", "third number", 17, false, false, "1,2", 0},
        {"duplicate key", "duplicate", 17, false, false, "1", 0},
        {"keyless elements", "keyless", 17, false, false, "", 0},
        {"number and text keys collide", "number and text", 17, false, false, "12", 0},
        {"keys out of reach", "out of range key", 17, false, false, "", 0},
        {"key already in the map", "three", 17, true, false, "1,2", 0},
        {"keys compare as text", "ordered", 17, false, true, "10,100,9", 0},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedMap<SC_TNStorage> map;
        if (c.preloaded) preload(map);
        const rapidjson::Value& value = KVJsonEngine::getSubDictionary_json(root, c.json);
        EXPECT_EQ(c.result, CUserDataTbl::parseJson_fromInterface(pEngine, value, (E_TypeOfUserData)c.where, map.records));
        EXPECT_EQ(c.keys, map.keys());
        if (c.preloaded) {
            EXPECT_EQ(77, map.records["2"]->Amount);
        }
        if (map.records.count("1")) {
            EXPECT_NE(6, map.records["1"]->Amount);
        }
    }
    OwnedMap<SC_TNStorage> map;
    // Without an engine the load is refused, although both the value and the section are good.
    EXPECT_FALSE(CUserDataTbl::parseJson_fromInterface(nullptr, KVJsonEngine::getSubDictionary_json(root, "three"),
                                                       TypeOfUserData_TNStorage, map.records));
    EXPECT_TRUE(map.records.empty());
    // Covers the whole test: none of the refusals above may write to the log.
    EXPECT_TRUE(cocos2d::CCConsoleCapture::logLines().empty());
}

// A failing card team is freed with its members; LeakSanitizer checks both roads.
TEST_F(UserLoaders, FailedCardTeamsAreFreedWithTheirMembers)
{
    // Both teams have id 5 but different members, 8 and 9. The second is refused as a duplicate,
    // and the member left shows which team was kept. In table rows the member list is itself JSON
    // text, hence the double escaping.
    const char* rows =
        "[{\"TNCardTeamID\":\"5\",\"CardTeamMember\":\"[{\\\"TNCardTeamMemberID\\\":\\\"8\\\"}]\"},"
        "{\"TNCardTeamID\":\"5\",\"CardTeamMember\":\"[{\\\"TNCardTeamMemberID\\\":\\\"9\\\"}]\"}]";
    OwnedMap<SC_TNCardTeam> teams;
    EXPECT_FALSE(CUserDataTbl::parseJson_fromTable(rows, TblUserData_TNCardTeam, teams.records));
    ASSERT_EQ("5", teams.keys());
    EXPECT_EQ("8", teams.records["5"]->vecCardTeamMember.at(0).TNCardTeamMemberID);

    OwnedMap<SC_TNCardTeam> refused;
    // The same rows under the member table's id are refused before the first is stored, so the map
    // stays empty.
    EXPECT_FALSE(CUserDataTbl::parseJson_fromTable(rows, TblUserData_TNCardTeamMember, refused.records));
    EXPECT_TRUE(refused.records.empty());

    // The same collision on the server road, where the members are a nested array and not a text.
    KVJsonEngine* pEngine = KVJsonEngine::create(
        "[{\"TNCardTeamID\":\"5\",\"CardTeamMember\":[{\"TNCardTeamMemberID\":\"8\"}]},"
        "{\"TNCardTeamID\":\"5\",\"CardTeamMember\":[{\"TNCardTeamMemberID\":\"9\"}]}]");
    ASSERT_TRUE(pEngine);
    OwnedMap<SC_TNCardTeam> section;
    EXPECT_FALSE(CUserDataTbl::parseJson_fromInterface(pEngine, pEngine->getRootJson(), TypeOfUserData_UserCardTeam,
                                                       section.records));
    EXPECT_EQ("5", section.keys());
}

TEST_F(UserLoaders, CardTeamRowsWithAnyRowTableButTwo)
{
    // The row a card-team table read gives for team 5 with one member.
    const char* golden =
        "[{\"TNCardTeamID\":\"5\",\"CardTeamMember\":\"[{\\\"TNCardTeamMemberID\\\":\\\"8\\\",\\\"TNCardTeamID\\\":\\\"5\\\","
        "\\\"TNUserHeroCardsID\\\":\\\"3\\\",\\\"Position\\\":\\\"2\\\"}]\",\"TeamNum\":\"1\",\"Usage\":\"0\","
        "\"TeamSkillID\":\"0\",\"TeamPower\":\"0\",\"TeamEquipmentID\":\"\",\"CardTeamFlag\":\"0\"},"
        "{\"TNCardTeamID\":\"6\",\"TeamNum\":\"2\",\"CardTeamFlag\":\"1\"}]";
    // The table id does not choose the record type, which comes from the map; a hero card id must
    // therefore give the same teams.
    for (E_TblUserData t : {TblUserData_TNCardTeam, TblUserData_TNUserHeroCards}) {
        OwnedMap<SC_TNCardTeam> teams;
        ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(golden, t, teams.records)) << t;
        ASSERT_EQ("5,6", teams.keys());
        const SC_TNCardTeam& team = *teams.records["5"];
        EXPECT_EQ(1, team.TeamNum);
        EXPECT_EQ(0, team.CardTeamFlag);
        ASSERT_EQ(1u, team.vecCardTeamMember.size());
        EXPECT_EQ("8", team.vecCardTeamMember[0].TNCardTeamMemberID);
        EXPECT_EQ("5", team.vecCardTeamMember[0].TNCardTeamID);
        EXPECT_EQ("3", team.vecCardTeamMember[0].TNUserHeroCardsID);
        EXPECT_EQ(2, team.vecCardTeamMember[0].Position);
        // Row 6 has no CardTeamMember at all, which is accepted and leaves the list empty.
        EXPECT_TRUE(teams.records["6"]->vecCardTeamMember.empty());
        EXPECT_EQ(1, teams.records["6"]->CardTeamFlag);
    }
}

// The own/friend flag of one flagged record type, as each road leaves it.
template <typename V>
void checkFlagMatrix()
{
    const E_TblUserData t = SC_UserRecordOf<V>::eTbl;
    const std::string key = CUserDataTbl::getKeyInDB(t);
    // Relies on the flag being the last field in the type's column list; a column added after it
    // would make this test check the wrong one.
    const std::string flag = CUserDataTbl::getVecSCFieldNT(t)->back().strName;
    // The section for the player's own records; the one right after it holds the friend's.
    const int own = firstSectionOf<V>();
    SCOPED_TRACE(flag);
    // The @ stands for the flag's name, which differs by type and is put in below. Without the
    // member, a new record keeps its -1.
    struct Said {
        const char* member;  // appended to the element, "" for none
        int read;            // what the reader leaves in a new record
    } said[] = {{"", -1}, {",\"@\":0", 0}, {",\"@\":1", 1}, {",\"@\":\"1\"", 1}};
    for (const Said& s : said) {
        std::string member = s.member;
        // The empty member has to be skipped: find would return npos and replace would throw.
        if (!member.empty()) member.replace(member.find('@'), 1, flag);
        std::string rows = "[{\"" + key + "\":\"a\"" + member + "}]";
        KVJsonEngine* pEngine = KVJsonEngine::create(rows.c_str());
        ASSERT_TRUE(pEngine);
        for (int section = 0; section < 25; ++section) {
            OwnedMap<V> map;
            ASSERT_TRUE(CUserDataTbl::parseJson_fromInterface(pEngine, pEngine->getRootJson(), (E_TypeOfUserData)section,
                                                              map.records));
            // The section outranks the element: a flag of 1 still ends as 0 in the own section,
            // and a flag of 0 ends as 1 in the next. Elsewhere the element's own value stays.
            int expected = section == own ? 0 : section == own + 1 ? 1 : s.read;
            EXPECT_EQ(expected, *userRecordOwnFriendFlag(*map.records["a"])) << rows << " section " << section;
        }
        for (int table = 0; table < 25; ++table) {
            // The member table refuses rows, so it would fail the assertion below.
            if (table == TblUserData_TNCardTeamMember) continue;
            OwnedMap<V> map;
            ASSERT_TRUE(CUserDataTbl::parseJson_fromTable(rows.c_str(), (E_TblUserData)table, map.records));
            // No table id sets the flag on this road; what the reader left is final, even for the
            // type's own table.
            EXPECT_EQ(s.read, *userRecordOwnFriendFlag(*map.records["a"])) << rows << " table " << table;
        }
        // The engine must not be used after this; the next round parses its own.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(UserLoaders, OwnFriendFlagComesFromTheSectionOnly)
{
    checkFlagMatrix<SC_TNUserHeroCards>();
    checkFlagMatrix<SC_TNUserEquipment>();
    checkFlagMatrix<SC_TNCardTeam>();
}

TEST_F(UserLoaders, MonthCardAndGuideTaskKeys)
{
    // Month cards are keyed by TNUserID, so a second entry for u1 is a duplicate and the first,
    // "a", stays. Of the three spellings of the task id, only NewUserTaskRecID is read.
    KVJsonEngine* pEngine = KVJsonEngine::create(
        "{\"month\":[{\"TNUserID\":\"u1\",\"LastPickupTime1\":\"a\"},{\"TNUserID\":\"u1\",\"LastPickupTime1\":\"b\"}],"
        "\"tasks\":[{\"NewUserTaskRecID\":\"5\",\"Type\":1},{\"TNNewUserTasksRecID\":\"6\",\"Type\":2},"
        "{\"NewUserTasksRecID\":\"7\",\"Type\":3}]}");
    ASSERT_TRUE(pEngine);
    const rapidjson::Value& root = pEngine->getRootJson();

    OwnedMap<SC_Monthcard_log> month;
    EXPECT_FALSE(CUserDataTbl::parseJson_fromInterface(pEngine, root["month"], TypeOfUserData_Monthcard_log,
                                                       month.records));
    ASSERT_EQ("u1", month.keys());
    EXPECT_EQ("a", month.records["u1"]->LastPickupTime1);

    OwnedMap<SC_TNNewUserTasksRec> tasks;
    EXPECT_FALSE(CUserDataTbl::parseJson_fromInterface(pEngine, root["tasks"], TypeOfUserData_TNNewUserTasksRec,
                                                       tasks.records));
    // Tasks 6 and 7 both end up with an empty key: 6 is stored under it and 7 collides, which
    // fails the load. The empty key sorts before "5", hence the leading comma.
    EXPECT_EQ(",5", tasks.keys());
    // Type 2 shows that the record under the empty key is the first keyless one.
    EXPECT_EQ(2, tasks.records[""]->Type);
}

}  // namespace
