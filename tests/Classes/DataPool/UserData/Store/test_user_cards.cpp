// The card operations of the user store on a real user database: the write-through rule of
// every setter, teams with their member rows, team values from the combination definitions,
// the sorted lists and the lookups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UserStoreTestSupport.h"
#include "base_inc/KVDBConfig.h"
#include "base_inc/KVMethod.h"

using namespace KelvoDB;
using namespace userdatatest;
using namespace userstoretest;

namespace {

// Hero names: U+963F sorts before U+5F20 in GBK (B0A2 < D5C5) but after it in UTF-8.
const char* const kNameA = "\xE9\x98\xBF";
const char* const kNameZ = "\xE5\xBC\xA0";

// Heroes 101 to 105 are hero numbers 1 to 5 with skills 501 to 505; 106 is a second
// definition of hero number 1; 107 is hero number 6.
const char* const kHeroes = R"({"HeroDefinition":[
  {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"\u963f","SkillDefinitionID":501},
  {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"\u5f20","SkillDefinitionID":502},
  {"HeroDefinitionID":103,"HeroNum":3,"HeroName":"c","SkillDefinitionID":503},
  {"HeroDefinitionID":104,"HeroNum":4,"HeroName":"d","SkillDefinitionID":504},
  {"HeroDefinitionID":105,"HeroNum":5,"HeroName":"e","SkillDefinitionID":505},
  {"HeroDefinitionID":106,"HeroNum":1,"HeroName":"\u963f","SkillDefinitionID":501},
  {"HeroDefinitionID":107,"HeroNum":6,"HeroName":"f","SkillDefinitionID":506},
  {"HeroDefinitionID":108,"HeroNum":8,"HeroName":"b\ud83d\ude00z","SkillDefinitionID":508},
  {"HeroDefinitionID":109,"HeroNum":9,"HeroName":"b","SkillDefinitionID":509}]})";
// 1 and 2 hold the same five pairs in other orders; 3 holds hero number 6 in place of 5.
const char* const kCombs = R"({"TeamCombDefinition":[
  {"TeamCombDefinitionID":1,"SkillDefinitionID":9001,"TeamMember1":5,"Member1Skill":505,"TeamMember2":4,
   "Member2Skill":504,"TeamMember3":3,"Member3Skill":503,"TeamMember4":2,"Member4Skill":502,"TeamMember5":1,"Member5Skill":501},
  {"TeamCombDefinitionID":2,"SkillDefinitionID":9002,"TeamMember1":1,"Member1Skill":501,"TeamMember2":2,
   "Member2Skill":502,"TeamMember3":3,"Member3Skill":503,"TeamMember4":4,"Member4Skill":504,"TeamMember5":5,"Member5Skill":505},
  {"TeamCombDefinitionID":3,"SkillDefinitionID":9003,"TeamMember1":1,"Member1Skill":501,"TeamMember2":2,
   "Member2Skill":502,"TeamMember3":3,"Member3Skill":503,"TeamMember4":4,"Member4Skill":504,"TeamMember5":6,"Member5Skill":506}]})";

// Builds a card with distinct values in the fields a test does not care about, then fixes those
// that the sorting, team and lookup tests depend on.
SC_TNUserHeroCards heroCard(const char* key, int nHeroDefinitionID, int nHeroPower)
{
    SC_TNUserHeroCards card;
    fillDistinct(card, 3);
    card.TNUserHeroCardsID = key;
    card.HeroDefinitionID = nHeroDefinitionID;
    // For 101 to 105 this equals the definition's skill, such as 501 for 101. Card 106 gets 506
    // where its definition says 501, and 107 gets 507 against 506, so these two fit a combination
    // only by way of their definitions.
    card.SkillDefinitionID = nHeroDefinitionID + 400;
    card.HeroPower = nHeroPower;
    card.Used = 0;
    return card;
}

SC_TNCardTeamMember teamMember(const char* key, const char* team, const char* card, int position)
{
    SC_TNCardTeamMember member;
    member.TNCardTeamMemberID = key;
    member.TNCardTeamID = team;
    member.TNUserHeroCardsID = card;
    member.Position = position;
    return member;
}

// Member keys become card keys with a "c" in front, and positions count from 1: {"2", "9"} gives
// cards "c2" and "c9" at positions 1 and 2.
SC_TNCardTeam cardTeam(const char* key, const std::vector<std::string>& memberKeys)
{
    SC_TNCardTeam team;
    fillDistinct(team, 4);
    team.TNCardTeamID = key;
    int position = 0;
    for (const std::string& memberKey : memberKeys)
        team.vecCardTeamMember.push_back(teamMember(memberKey.c_str(), key, ("c" + memberKey).c_str(), ++position));
    return team;
}

// The trigger makes SQLite abort the matching statement, which lets a test fail a write on demand.
// Its name comes from the event alone, so it has to be dropped before the same event is refused on
// another table.
std::string refuse(const std::string& table, const char* event)
{
    return std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event + " ON " + table +
           " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
}

// One setter of the store with the table it writes and the map it fills.
template <typename V>
struct SetterCase
{
    const char* name;
    E_TblUserData eTbl;
    std::function<int(V*)> set;
    // A reference into the shared store, valid only until that store is purged.
    std::map<std::string, V*>& map;
};

class UserCardsTest : public UserStoreTest
{
protected:
    // The definitions are shared by the whole process. They are purged before loading, so that
    // earlier ones do not mix in, and again in the destructor, so that later tests do not see
    // these heroes.
    UserCardsTest()
    {
        CDefinitionData::purgeShared();
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_HeroDefinition(kHeroes));
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_TeamCombDefinition(kCombs));
    }
    ~UserCardsTest() override { CDefinitionData::purgeShared(); }

    // The write-through rule for one setter: a failing row write keeps the map (an earlier
    // record included), an update keeps the record's address, the stored record itself is
    // accepted, and an empty key stores nothing.
    template <typename V>
    void checkWriteThrough(const SetterCase<V>& c)
    {
        SCOPED_TRACE(c.name);
        std::map<std::string, V*>& map = c.map;
        const std::string table = CKVDBConfig::getTblName(LDBT_UserData, c.eTbl);
        V first;
        fillDistinct(first, 1);
        // Table 9's key is an activity type's text.
        const std::string key = c.eTbl == TblUserData_TMP_TNActInstanceRecord ? "1" : "k1";
        setKey(first, key);
        ASSERT_EQ(1, c.set(&first));
        ASSERT_EQ(1u, map.count(key));
        V* pStored = map[key];
        // The store keeps a copy of its own, so the caller's record may go out of scope after the
        // call.
        ASSERT_NE(&first, pStored);
        EXPECT_EQ("", diffRecords(first, *pStored));

        // second has the stored key with new values and takes the update path; other has a new key
        // and takes the insert path.
        V second;
        fillDistinct(second, 2);
        setKey(second, key);
        V other;
        fillDistinct(other, 5);
        setKey(other, key + "x");

        // Both events are refused, so neither path can reach the table whichever statement the
        // setter picks.
        ASSERT_TRUE(exec(refuse(table, "UPDATE")));
        ASSERT_TRUE(exec(refuse(table, "INSERT")));
        // Taken by value, because pStored would show a wrongly changed record on both sides of the
        // comparison.
        const V before = *pStored;
        const std::string rows = tableText(c.eTbl);
        EXPECT_EQ(0, c.set(&second));
        EXPECT_EQ(0, c.set(&other));
        // A new key must not leave an entry behind when its row was refused, not even one with a
        // null record.
        EXPECT_EQ(1u, map.size());
        EXPECT_EQ(pStored, map[key]);
        EXPECT_EQ("", diffRecords(before, *pStored));
        EXPECT_EQ(rows, tableText(c.eTbl));
        ASSERT_TRUE(exec("DROP TRIGGER refuse_UPDATE; DROP TRIGGER refuse_INSERT;"));

        // The update fills the existing record in place. Pointers that callers got from earlier
        // lookups therefore stay valid and show the new values.
        ASSERT_EQ(1, c.set(&second));
        EXPECT_EQ(pStored, map[key]);
        EXPECT_EQ("", diffRecords(second, *pStored));
        pStored = map[key];
        // Source and target are the same object here, so the setter must not release or clear the
        // stored record before it has read the given one.
        EXPECT_EQ(1, c.set(pStored));
        EXPECT_EQ(pStored, map[key]);
        EXPECT_EQ("", diffRecords(second, *pStored));
        // Three successful calls with one key still leave a single row.
        EXPECT_EQ(1, lineCount(tableText(c.eTbl)));

        // An empty key is refused by the SQL layer (table 9 alone writes one).
        if (c.eTbl != TblUserData_TMP_TNActInstanceRecord) {
            V empty;
            fillDistinct(empty, 6);
            setKey(empty, "");
            EXPECT_EQ(0, c.set(&empty));
            EXPECT_EQ(0u, map.count(""));
            EXPECT_EQ(1, lineCount(tableText(c.eTbl)));
        }
        EXPECT_EQ(0, c.set(nullptr));
    }

};

}  // namespace

TEST_F(UserCardsTest, EverySetterWritesTheRowFirstAndKeepsTheStoredRecord)
{
    CUserData* s = store();
    // The cases hold the store's pointer and references to its maps, so the store must not be
    // purged while they run.
    checkWriteThrough(SetterCase<SC_TNUserHeroCards>{"own hero cards", TblUserData_TNUserHeroCards,
        [s](SC_TNUserHeroCards* p) { return s->updateRecTNUserHeroCards(p); }, s->m_mapTNUserHeroCards});
    // Own and friends' records share a table: the table is emptied between them.
    ASSERT_TRUE(exec("DELETE FROM TBL_TNUserHeroCards;"));
    // Only the rows were deleted; the own map still holds its record. The friend setter fills a
    // different map, so the count of one checked there is not disturbed.
    checkWriteThrough(SetterCase<SC_TNUserHeroCards>{"friend hero cards", TblUserData_TNUserHeroCards,
        [s](SC_TNUserHeroCards* p) { return s->updateRecTNFriendHeroCards(p); }, s->m_mapTNFriendHeroCards});
    checkWriteThrough(SetterCase<SC_TNUserEquipment>{"own equipment", TblUserData_TNUserEquipment,
        [s](SC_TNUserEquipment* p) { return s->updateRecTNUserEquipment(p); }, s->m_mapTNUserEquipment});
    ASSERT_TRUE(exec("DELETE FROM TBL_TNUserEquipment;"));
    checkWriteThrough(SetterCase<SC_TNUserEquipment>{"friend equipment", TblUserData_TNUserEquipment,
        [s](SC_TNUserEquipment* p) { return s->updateRecTNFriendEquipment(p); }, s->m_mapTNFriendEquipment});
    // From here on each setter has a table to itself, so no table needs emptying in between.
    checkWriteThrough(SetterCase<SC_TNUserExpCards>{"experience cards", TblUserData_TNUserExpCards,
        [s](SC_TNUserExpCards* p) { return s->updateRecTNUserExpCards(p); }, s->m_mapTNUserExpCards});
    checkWriteThrough(SetterCase<SC_TNUserSkillCards>{"skill cards", TblUserData_TNUserSkillCards,
        [s](SC_TNUserSkillCards* p) { return s->updateRecTNUserSkillCards(p); }, s->m_mapTNUserSkillCards});
    checkWriteThrough(SetterCase<SC_TNInstanceRecord>{"instance records", TblUserData_TNInstanceRecord,
        [s](SC_TNInstanceRecord* p) { return s->updateRecTNInstanceRecord(p); }, s->m_mapTNInstanceRecord});
    checkWriteThrough(SetterCase<TMP_SC_TNInstanceRecord>{"local instance records", TblUserData_TMP_TNInstanceRecord,
        [s](TMP_SC_TNInstanceRecord* p) { return s->updateRecTMPTNInstanceRecord(p); }, s->m_mapTMP_TNInstanceRecord});
    checkWriteThrough(SetterCase<SC_TNActInstanceRecord>{"activity records", TblUserData_TNActInstanceRecord,
        [s](SC_TNActInstanceRecord* p) { return s->updateRecTNActInstanceRecord(p); }, s->m_mapTNActInstanceRecord});
    checkWriteThrough(SetterCase<TMP_SC_TNActInstanceRecord>{"local activity records",
        TblUserData_TMP_TNActInstanceRecord,
        [s](TMP_SC_TNActInstanceRecord* p) { return s->updateRecTMPTNActInstanceRecord(p); },
        s->m_mapTMP_TNActInstanceRecord});
    checkWriteThrough(SetterCase<SC_TNStarAwardPickup>{"star-award pickups", TblUserData_TNStarAwardPickup,
        [s](SC_TNStarAwardPickup* p) { return s->updateRecTNStarAwardPickup(p); }, s->m_mapTNStarAwardPickup});
}

TEST_F(UserCardsTest, SettersForceTheirSectionsFlag)
{
    // A friend's card given to the own setter is an own card, in the map and in its row.
    SC_TNUserHeroCards card = heroCard("7", 101, 10);
    // 1 marks a friend's card and 0 an own one. The setter overwrites the mark in the caller's
    // record before storing it.
    card.HeroFlag = 1;
    card.Used = 5;
    ASSERT_EQ(1, store()->updateRecTNUserHeroCards(&card));
    EXPECT_EQ(0, card.HeroFlag);
    ASSERT_NE(nullptr, store()->getSCTNUserHeroCards("7"));
    EXPECT_EQ(0, store()->getSCTNUserHeroCards("7")->HeroFlag);
    EXPECT_EQ(nullptr, store()->getSCTNFriendHeroCards("7"));
    const std::string row = tableText(TblUserData_TNUserHeroCards);
    // The last two cells of the row are Used and HeroFlag. The minimum keeps the start position
    // from wrapping around when the row is shorter than six characters.
    EXPECT_EQ("|5|0|\n", row.substr(row.size() - std::min<size_t>(row.size(), 6))) << row;

    // The caller's record keeps the forced flag also when the write fails.
    SC_TNUserEquipment equipment;
    fillDistinct(equipment, 2);
    // The empty key makes the write fail, and the flag must have been forced by then.
    equipment.TNUserEquipmentID = "";
    EXPECT_EQ(0, store()->updateRecTNFriendEquipment(&equipment));
    EXPECT_EQ(1, equipment.EquipFlag);
    SC_TNCardTeam team = cardTeam("", {});
    EXPECT_EQ(0, store()->updateRecFriendCardTeam(&team));
    EXPECT_EQ(1, team.CardTeamFlag);
}

TEST_F(UserCardsTest, DeletersAndTheUsedMark)
{
    CUserData* s = store();
    SC_TNUserHeroCards card = heroCard("7", 101, 10);
    ASSERT_EQ(1, s->updateRecTNUserHeroCards(&card));
    SC_TNUserExpCards exp;
    fillDistinct(exp, 1);
    exp.TNUserExpCardsID = "e1";
    ASSERT_EQ(1, s->updateRecTNUserExpCards(&exp));
    SC_TNUserSkillCards skill;
    fillDistinct(skill, 1);
    skill.TNUserSkillCardsID = "s1";
    ASSERT_EQ(1, s->updateRecTNUserSkillCards(&skill));
    // A row the map does not hold, which an absent key must not delete.
    ASSERT_TRUE(exec("INSERT INTO TBL_TNUserExpCards VALUES('ghost', 1, 1);"));
    // Taken after the ghost row went in, so the later comparison also notices if that row is
    // deleted.
    const std::map<int, std::string> tables = allTables();

    struct Absent {
        const char* name;
        std::function<int()> call;
    } absent[] = {
        {"hero card", [s] { return s->deleteRecTNUserHeroCards("8"); }},
        {"experience card", [s] { return s->deleteRecTNUserExpCards("ghost"); }},
        {"skill card", [s] { return s->deleteRecTNUserSkillCards("e1"); }},
        {"null key", [s] { return s->deleteRecTNUserSkillCards(nullptr); }},
        {"empty key", [s] { return s->deleteRecTNUserHeroCards(""); }},
        {"used mark", [s] { return s->setSCTNUserHeroCardsUsed("8", true); }},
        {"used mark, null key", [s] { return s->setSCTNUserHeroCardsUsed(nullptr, true); }},
    };
    for (const Absent& c : absent) {
        // The empty trace shows that an unknown key is turned away by looking at the map, before
        // any statement runs. That is why the ghost row survives although its key is in the table.
        trace.clear();
        EXPECT_EQ(0, c.call()) << c.name;
        EXPECT_TRUE(trace.empty()) << c.name;
    }
    EXPECT_EQ(tables, allTables());

    // The used mark reaches the row, then the stored card; a refused write changes neither.
    SC_TNUserHeroCards* pStored = s->getSCTNUserHeroCards("7");
    // Cleared so that the count below covers this one call.
    trace.clear();
    ASSERT_EQ(1, s->setSCTNUserHeroCardsUsed("7", true));
    EXPECT_EQ(1, countTraced("UPDATE"));
    EXPECT_EQ(pStored, s->getSCTNUserHeroCards("7"));
    EXPECT_EQ(1, pStored->Used);
    ASSERT_TRUE(exec(refuse("TBL_TNUserHeroCards", "UPDATE")));
    // The row is written before the stored card changes, so a refused write leaves Used at 1 in
    // both places.
    EXPECT_EQ(0, s->setSCTNUserHeroCardsUsed("7", false));
    EXPECT_EQ(1, pStored->Used);
    ASSERT_TRUE(exec("DROP TRIGGER refuse_UPDATE;"));
    ASSERT_EQ(1, s->setSCTNUserHeroCardsUsed("7", false));
    EXPECT_EQ(0, pStored->Used);

    // A refused delete keeps the record; a delete removes row and record.
    ASSERT_TRUE(exec(refuse("TBL_TNUserSkillCards", "DELETE")));
    // The row goes first and the record after it, so the refused delete leaves the record
    // available.
    EXPECT_EQ(0, s->deleteRecTNUserSkillCards("s1"));
    EXPECT_NE(nullptr, s->getSCTNUserSkillCards("s1"));
    ASSERT_TRUE(exec("DROP TRIGGER refuse_DELETE;"));
    EXPECT_EQ(1, s->deleteRecTNUserSkillCards("s1"));
    EXPECT_EQ(nullptr, s->getSCTNUserSkillCards("s1"));
    EXPECT_EQ("", tableText(TblUserData_TNUserSkillCards));
    EXPECT_EQ(1, s->deleteRecTNUserHeroCards("7"));
    EXPECT_EQ(1, s->deleteRecTNUserExpCards("e1"));
    // The delete goes by key, so the row that the map never held is still there.
    EXPECT_EQ("ghost|1|1|\n", tableText(TblUserData_TNUserExpCards));
    EXPECT_TRUE(s->m_mapTNUserHeroCards.empty());
    EXPECT_TRUE(s->m_mapTNUserExpCards.empty());
}

TEST_F(UserCardsTest, TeamsAreWrittenWithTheirMembersInOneTransaction)
{
    CUserData* s = store();
    // An own team with five members: its row and five member rows.
    SC_TNCardTeam own = cardTeam("T1", {"1", "2", "3", "4", "5"});
    ASSERT_EQ(1, s->updateRecUserCardTeam(&own));
    EXPECT_EQ(1, lineCount(tableText(TblUserData_TNCardTeam)));
    // Every member has a row of its own, next to the one row of the team.
    EXPECT_EQ(5, lineCount(tableText(TblUserData_TNCardTeamMember)));
    SC_TNCardTeam* pStored = s->getSCUserCardTeam("T1");
    ASSERT_NE(nullptr, pStored);
    EXPECT_EQ(0, pStored->CardTeamFlag);
    EXPECT_EQ("", diffRecords(own, *pStored));

    // Saved again with fewer members: the old member rows go, the stored team keeps its address.
    SC_TNCardTeam smaller = cardTeam("T1", {"1", "2"});
    smaller.TeamPower = 345;
    // Saving replaces the whole member set: of the five rows, those of "3", "4" and "5" must be
    // gone afterwards.
    ASSERT_EQ(1, s->updateRecUserCardTeam(&smaller));
    EXPECT_EQ(pStored, s->getSCUserCardTeam("T1"));
    EXPECT_EQ("", diffRecords(smaller, *pStored));
    EXPECT_EQ(2, lineCount(tableText(TblUserData_TNCardTeamMember)));

    // A friend's team whose member key belongs to the own team rewrites that member row.
    SC_TNCardTeam friendTeam = cardTeam("F1", {"2", "9"});
    ASSERT_EQ(1, s->updateRecFriendCardTeam(&friendTeam));
    EXPECT_EQ(1, friendTeam.CardTeamFlag);
    // Indexing a map adds a null entry for an unknown key, so the assertion has to stop the test
    // before the pointer is followed.
    ASSERT_NE(nullptr, s->m_mapFriendCardTeam["F1"]);
    EXPECT_EQ("", diffRecords(friendTeam, *s->m_mapFriendCardTeam["F1"]));
    // Member "2" had been at position 2 of T1; its row now names F1 and position 1. The table
    // keeps one row per member key, so the last writer wins here.
    EXPECT_NE(std::string::npos, tableText(TblUserData_TNCardTeamMember).find("2|F1|c2|1|"));

    // The own team setter inserts its members: a key another team holds fails the whole save,
    // for a new team and for a stored one, with every row and the map as before.
    const std::map<int, std::string> tables = allTables();
    const std::string teams = sectionText(TypeOfUserData_UserCardTeam);
    // T2 would be a new team and T1 is a stored one, so both the insert and the update of the team
    // row have to be undone.
    for (const char* key : {"T2", "T1"}) {
        // "7" is free, but "9" belongs to F1. The save therefore fails at its second member, and
        // the unchanged tables show that the row of "7" and the removal of T1's old members were
        // rolled back too.
        SC_TNCardTeam clash = cardTeam(key, {"7", "9"});
        clash.TeamPower = 999;
        EXPECT_EQ(0, s->updateRecUserCardTeam(&clash)) << key;
        EXPECT_EQ(tables, allTables()) << key;
        EXPECT_EQ(teams, sectionText(TypeOfUserData_UserCardTeam)) << key;
    }
    EXPECT_EQ(0, s->updateRecUserCardTeam(nullptr));
    // The failed saves neither replaced nor moved the stored team.
    EXPECT_EQ(pStored, s->getSCUserCardTeam("T1"));

    // assignSCTNCardTeam copies members; a team given itself or null is no copy.
    SC_TNCardTeam copy;
    EXPECT_EQ(1, s->assignSCTNCardTeam(&copy, &friendTeam));
    EXPECT_EQ("", diffRecords(friendTeam, copy));
    EXPECT_EQ(1, s->assignSCTNCardTeam(&copy, &copy));
    EXPECT_EQ(0, s->assignSCTNCardTeam(nullptr, &copy));
    EXPECT_EQ(0, s->assignSCTNCardTeam(&copy, nullptr));
}

TEST_F(UserCardsTest, TeamPowerIsRestoredWhenItsRowIsNotWritten)
{
    CUserData* s = store();
    SC_TNCardTeam own = cardTeam("T1", {"1"});
    own.TeamPower = 100;
    ASSERT_EQ(1, s->updateRecUserCardTeam(&own));
    // Kept to show that a change of power rewrites the team row and leaves the member rows alone.
    const std::string members = tableText(TblUserData_TNCardTeamMember);
    ASSERT_EQ(1, s->updateTeamPower("T1", 250));
    EXPECT_EQ(250, s->getSCUserCardTeam("T1")->TeamPower);
    EXPECT_NE(std::string::npos, tableText(TblUserData_TNCardTeam).find("|250|"));
    EXPECT_EQ(members, tableText(TblUserData_TNCardTeamMember));

    ASSERT_TRUE(exec(refuse("TBL_TNCardTeam", "UPDATE")));
    // The refused 400 must not stay in memory, or the stored team would differ from its row until
    // the next load.
    EXPECT_EQ(0, s->updateTeamPower("T1", 400));
    EXPECT_EQ(250, s->getSCUserCardTeam("T1")->TeamPower);
    EXPECT_EQ(0, s->updateTeamPower("T2", 400));
    EXPECT_EQ(0, s->updateTeamPower("", 400));
    EXPECT_EQ(0, s->updateTeamPower(nullptr, 400));
}

TEST_F(UserCardsTest, TeamValuesFromCardsAndCombinations)
{
    CUserData* s = store();
    struct Card {
        const char* key;
        int nDefinition;
        int nPower;
    };
    // c7 has its skill replaced; c9 has no hero definition.
    for (const Card& c : std::vector<Card>{{"c1", 101, 10}, {"c2", 102, 20}, {"c3", 103, 30}, {"c4", 104, 40},
                                           {"c5", 105, 50}, {"c6", 106, 60}, {"c7", 101, 5}, {"c8", 107, 70},
                                           {"c9", 999, 80}}) {
        // The card's skill is its definition number plus 400. Each power is unique among the own
        // cards, so the sums below show which cards were counted.
        SC_TNUserHeroCards card = heroCard(c.key, c.nDefinition, c.nPower);
        // The definition of 101 says skill 501. With 777 on the card, a match proves that the
        // definition's skill is the one compared.
        if (std::string(c.key) == "c7") card.SkillDefinitionID = 777;
        ASSERT_EQ(1, s->updateRecTNUserHeroCards(&card));
    }
    // Friends' cards f1 to f5 are heroes 1 to 5 with powers 1 to 5, which add up to 15. Their keys
    // differ from the own ones because both kinds share a table.
    for (int i = 1; i <= 5; ++i) {
        SC_TNUserHeroCards card = heroCard(("f" + std::to_string(i)).c_str(), 100 + i, i);
        ASSERT_EQ(1, s->updateRecTNFriendHeroCards(&card));
    }

    struct Case {
        const char* name;
        std::vector<std::string> cards;
        bool bOwn;
        int nResult;
        int nPower;  // 77 and 88 are the team's values before the call
        int nSkill;
    } cases[] = {
        {"four members", {"c1", "c2", "c3", "c4"}, true, 1, 100, 0},
        {"no members", {}, true, 1, 0, 0},
        {"missing card", {"c1", "zz"}, true, 0, 77, 88},
        {"empty card key", {"c1", ""}, true, 0, 77, 88},
        {"card without hero definition", {"c1", "c9"}, true, 0, 77, 88},
        {"combination in another order", {"c4", "c2", "c5", "c1", "c3"}, true, 1, 150, 9001},
        {"a later combination", {"c8", "c2", "c3", "c4", "c1"}, true, 1, 170, 9003},
        {"one pair twice", {"c1", "c6", "c2", "c3", "c4"}, true, 1, 160, 0},
        {"hero number, not definition", {"c6", "c2", "c3", "c4", "c5"}, true, 1, 200, 9001},
        {"replaced skill counts as the definition's", {"c7", "c2", "c3", "c4", "c5"}, true, 1, 145, 9001},
        {"friends' cards", {"f1", "f2", "f3", "f4", "f5"}, false, 1, 15, 9001},
        {"own cards are not friends'", {"c1", "c2", "c3", "c4", "c5"}, false, 0, 77, 88},
        {"six members", {"c1", "c2", "c3", "c4", "c5", "c6"}, true, 1, 210, 0},
    };
    // Power is the sum of the members' cards: c4, c2, c5, c1 and c3 give 40+20+50+10+30 = 150. The
    // five heroes fit combinations 1 and 2, and the first one wins with skill 9001. c1 and c6 are
    // both hero 1, so with c2, c3 and c4 the power is 160 but hero 5 is not there and the skill is
    // 0.
    for (const Case& c : cases) {
        SC_TNCardTeam team;
        team.TNCardTeamID = "T";
        team.TeamPower = 77;
        team.TeamSkillID = 88;
        // All members get the same key and position, so the card key is the only thing that can
        // tell them apart in the result.
        for (const std::string& card : c.cards) team.vecCardTeamMember.push_back(teamMember("m", "T", card.c_str(), 1));
        trace.clear();
        EXPECT_EQ(c.nResult, s->calculateSCTNCardTeamValue(&team, c.bOwn)) << c.name;
        // A failure leaves 77 and 88 untouched: for "c1" and "zz" the 10 already added for c1 must
        // not show up in the team.
        EXPECT_EQ(c.nPower, team.TeamPower) << c.name;
        EXPECT_EQ(c.nSkill, team.TeamSkillID) << c.name;
        // The calculation works from memory alone and runs no statement. It changes the team it is
        // given and leaves saving to the caller.
        EXPECT_TRUE(trace.empty()) << c.name;
    }
    EXPECT_EQ(0, s->calculateSCTNCardTeamValue(nullptr, true));
    EXPECT_TRUE(s->m_mapUserCardTeam.empty());
}

TEST_F(UserCardsTest, LookupsByOtherFields)
{
    CUserData* s = store();
    // The lookup asks for 100 with skill 600. Cards of definitions 100 and 106 count as a match
    // while 99 and 107 do not, and the skill has to be exactly the same.
    struct Exist {
        int nDefinition;
        int nSkill;
        int nExpected;
    } exist[] = {{106, 600, 1}, {100, 600, 1}, {107, 600, 0}, {99, 600, 0}, {106, 601, 0}};
    for (const Exist& c : exist) {
        // Empties the map but not the table, so each round looks at a single card. From the second
        // round on, the setter meets a row whose key the map does not hold and still has to
        // succeed.
        s->clear_map(s->m_mapTNUserHeroCards);
        SC_TNUserHeroCards card = heroCard("1", c.nDefinition, 1);
        card.SkillDefinitionID = c.nSkill;
        ASSERT_EQ(1, s->updateRecTNUserHeroCards(&card));
        EXPECT_EQ(c.nExpected, s->isUserHeroCardExist(100, 600)) << c.nDefinition << "/" << c.nSkill;
    }

    // The first own team in key order that carries the equipment; friends' teams do not count.
    for (const char* key : {"9", "10", "11"}) {
        SC_TNCardTeam team = cardTeam(key, {});
        team.TeamEquipmentID = std::string(key) == "11" ? "E2" : "E1";
        // The skill is the team's key as a number, so the result of a lookup tells which team was
        // found.
        team.TeamSkillID = atoi(key);
        ASSERT_EQ(1, s->updateRecUserCardTeam(&team));
    }
    // Key "1" sorts before the own teams' keys, and only this team carries E3, so a search that
    // included friends would find it.
    SC_TNCardTeam friendTeam = cardTeam("1", {});
    friendTeam.TeamEquipmentID = "E3";
    ASSERT_EQ(1, s->updateRecFriendCardTeam(&friendTeam));
    // "9" and "10" both carry E1. Keys are ordered as text, which puts "10" before "9", so the
    // answer is 10 although "9" was added first.
    EXPECT_EQ(10, s->getTeamSkillIDByTeamEquipmentID("E1"));
    EXPECT_EQ(11, s->getTeamSkillIDByTeamEquipmentID("E2"));
    EXPECT_EQ(-1, s->getTeamSkillIDByTeamEquipmentID("E3"));
    EXPECT_EQ(-1, s->getTeamSkillIDByTeamEquipmentID(""));
    EXPECT_EQ(-1, s->getTeamSkillIDByTeamEquipmentID(nullptr));

    // "a" and "b" share skill 1 and "b" is added first, so finding "a" shows that key order
    // decides and not the order of adding.
    for (const char* key : {"b", "a", "c"}) {
        SC_TNUserSkillCards stack;
        stack.TNUserSkillCardsID = key;
        stack.SkillDefinitionID = std::string(key) == "c" ? 2 : 1;
        stack.Amount = 1;
        ASSERT_EQ(1, s->updateRecTNUserSkillCards(&stack));
    }
    ASSERT_NE(nullptr, s->getSCTNUserSkillCards(1));
    EXPECT_EQ("a", s->getSCTNUserSkillCards(1)->TNUserSkillCardsID);
    EXPECT_EQ("c", s->getSCTNUserSkillCards(2)->TNUserSkillCardsID);
    EXPECT_EQ(nullptr, s->getSCTNUserSkillCards(3));
    EXPECT_EQ(nullptr, s->getSCTNUserSkillCards(""));
    // The cast picks the lookup by key; the calls with plain numbers go to the lookup by skill
    // definition.
    EXPECT_EQ(nullptr, s->getSCTNUserSkillCards((const char*)nullptr));
}

TEST_F(UserCardsTest, SortedLists)
{
    std::string gbk;
    KelvoHelper::CKVMethod::utf8_to_mbcs(kNameA, gbk);
    // Names are compared in GBK, so the converter is checked first. Without it the wrong order
    // below would look like a mistake in the sorting.
    ASSERT_EQ("\xB0\xA2", gbk) << "the GBK converter is missing: the image needs glibc's gconv modules (GBK)";

    CUserData* s = store();
    struct Card {
        const char* key;
        int nDefinition;
        int nUsed;
        int nStars;
        int nExp;
    };
    // 101 is named U+963F, 102 U+5F20; 999 has no definition and sorts as an empty name.
    for (const Card& c : std::vector<Card>{{"a", 101, 0, 9, 999}, {"b", 101, 1, 3, 500}, {"c", 102, 1, 5, 200},
                                           {"d", 102, 1, 5, 100}, {"e", 101, 1, 5, 100}, {"g", 102, 1, 5, 100},
                                           {"f", 102, 1, 5, 100}, {"h", 999, 1, 5, 100}, {"10", 103, 1, 4, 7},
                                           {"9", 103, 1, 4, 7}}) {
        SC_TNUserHeroCards card = heroCard(c.key, c.nDefinition, 1);
        card.Used = c.nUsed;
        card.Stars = c.nStars;
        card.TotalExp = c.nExp;
        ASSERT_EQ(1, s->updateRecTNUserHeroCards(&card));
    }
    // Order: Used, stars and experience descending, then name, then key. a comes last despite its
    // 9 stars because it is unused, and c leads with experience 200. Among the five cards at 100,
    // h has an empty name, e has U+963F, and d, f and g share U+5F20. "10" precedes "9" because
    // keys compare as text.
    EXPECT_EQ("c,h,e,d,f,g,10,9,b,a", keysOf(s->getVecSCTNUserHeroCards_UseInHeroCollege()));
    // Used cards still come first, but stars and experience now ascend: b has 3 stars, "10" and
    // "9" have 4, the rest 5, with c last of them for its 200. Names do not matter here, so d to h
    // follow in key order.
    EXPECT_EQ("b,10,9,d,e,f,g,h,c,a", keysOf(s->getVecSCTNUserHeroCards_UseInHeroResolve()));

    // A name GBK cannot hold is compared by the part converted before the character it lacks:
    // "b" then an emoji ties with "b", so key order decides.
    for (const Card& c : std::vector<Card>{{"x1", 109, 2, 0, 0}, {"x0", 108, 2, 0, 0}}) {
        SC_TNUserHeroCards card = heroCard(c.key, c.nDefinition, 1);
        // Used is 2 here, which puts both cards ahead of the others, so the first nine characters
        // of the list are enough to check them.
        card.Used = c.nUsed;
        card.Stars = c.nStars;
        card.TotalExp = c.nExp;
        ASSERT_EQ(1, s->updateRecTNUserHeroCards(&card));
    }
    // x1 went in first and the full name of x0 is the longer one, so x0 can lead only if the names
    // tie as "b" and the key decides.
    EXPECT_EQ("x0,x1,c,h", keysOf(s->getVecSCTNUserHeroCards_UseInHeroCollege()).substr(0, 9));

    for (const Card& c : std::vector<Card>{{"s1", 30, 0, 0, 2}, {"s2", 10, 0, 0, 5}, {"s3", 20, 0, 0, 2},
                                           {"s4", 5, 0, 0, 2}}) {
        // The Card fields are reused for other things: nDefinition is the skill definition, and
        // nExp is the amount of the skill stack and the number of the experience card.
        SC_TNUserSkillCards stack;
        stack.TNUserSkillCardsID = c.key;
        stack.SkillDefinitionID = c.nDefinition;
        stack.Amount = c.nExp;
        ASSERT_EQ(1, s->updateRecTNUserSkillCards(&stack));
        SC_TNUserExpCards exp;
        exp.TNUserExpCardsID = c.key;
        exp.ExpCardNum = c.nExp;
        exp.Amount = 1;
        ASSERT_EQ(1, s->updateRecTNUserExpCards(&exp));
    }
    // Larger amounts come first, then lower skill definitions: s2 has 5, and the three stacks of 2
    // follow by definition 5, 20 and 30.
    EXPECT_EQ("s2,s4,s3,s1", keysOf(s->getSortedVecSCTNUserSkillCards()));
    // The higher card number comes first, and the three cards with number 2 keep key order.
    EXPECT_EQ("s2,s1,s3,s4", keysOf(s->getSortedVecSCTNUserExpCards()));
    // The rows stay in the table, so an empty list shows that it is built from the map and not
    // from the database.
    s->clear_map(s->m_mapTNUserHeroCards);
    EXPECT_TRUE(s->getVecSCTNUserHeroCards_UseInHeroCollege().empty());
}
