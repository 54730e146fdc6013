// The card team model over a real user database: the list and numbers it builds from the
// store, the current team's slots, teams made on the client, a confirmed team written back
// with its members and used marks, and the hero numbers of the current team.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base/CCAutoreleasePool.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

using namespace KelvoDB;

namespace {

// The same id and key open the user database and are set as the current account, so both sides
// must agree.
const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";

// 101 and 106 are two definitions of hero number 1; 102 is hero number 2.
const char* const kHeroes = R"({"HeroDefinition":[
  {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"a"},
  {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"b"},
  {"HeroDefinitionID":106,"HeroNum":1,"HeroName":"a"}]})";

SC_TNCardTeamMember member(const std::string& key, const std::string& team, const std::string& card, int position)
{
    SC_TNCardTeamMember m;
    m.TNCardTeamMemberID = key;
    m.TNCardTeamID = team;
    m.TNUserHeroCardsID = card;
    m.Position = position;
    return m;
}

// Cards and positions as "card@position"; member keys are the team key plus the index.
SC_TNCardTeam team(const std::string& key, int nTeamNum, const std::vector<std::pair<std::string, int>>& members,
                   const std::string& equipment = "")
{
    SC_TNCardTeam t;
    t.TNCardTeamID = key;
    t.TeamNum = nTeamNum;
    t.Usage = 0;
    t.TeamSkillID = 0;
    t.TeamPower = 100;
    t.TeamEquipmentID = equipment;
    t.CardTeamFlag = 0;
    int i = 0;
    // Numbers the member keys from 0: team("T1", 1, {{"h1", 1}, {"h2", 2}}) gives T1m0 and T1m1.
    // Tests can thus tell these keys from those a reply brings.
    for (const auto& m : members) t.vecCardTeamMember.push_back(member(key + "m" + std::to_string(i++), key, m.first, m.second));
    return t;
}

// Gives each test a temporary directory with freshly set up databases and account. Helpers write
// records through the real store, and rows() reads the tables back by SQL, so memory and file can
// be compared independently.
class TeamModelTest : public ::testing::Test
{
protected:
    TeamModelTest()
    {
        // The writable path has to be set before the databases are opened, or they would be
        // created elsewhere.
        dir.useAsWritablePath();
        EXPECT_TRUE(kvdbtest::initBasicAsShell());
        EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
        EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
        // Shared objects left from earlier tests are dropped once the new database is in place.
        // The hero definitions come after this because purgeAll() drops them as well.
        purgeAll();
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_HeroDefinition(kHeroes));
    }
    ~TeamModelTest() override
    {
        // The objects that hold records go first, then the database manager they use, then the
        // account and its settings.
        purgeAll();
        CKVSqliteMgr::purgeShared();
        CUserInfo::purgeShared();
        CKVDBConfig::clearUserRelated();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    static void purgeAll()
    {
        // The model goes before the user data because its list points at the store's own records.
        CGuiTeamModel::purgeShared();
        CGuiTeamJsonData::purgeShared();
        CUserData::purgeShared();
        CDefinitionData::purgeShared();
    }
    static CUserData* store() { return CUserData::shared(); }
    static CGuiTeamModel* model() { return CGuiTeamModel::shared(); }

    // A failed ASSERT in a helper leaves only the helper, so the test goes on; the key in the
    // message tells which team was refused.
    static void addTeam(SC_TNCardTeam t) { ASSERT_EQ(1, store()->updateRecUserCardTeam(&t)) << t.TNCardTeamID; }
    static void addCard(const std::string& key, int nHeroDefinitionID, int nUsed)
    {
        SC_TNUserHeroCards card;
        card.TNUserHeroCardsID = key;
        card.HeroDefinitionID = nHeroDefinitionID;
        card.Used = nUsed;
        ASSERT_EQ(1, store()->updateRecTNUserHeroCards(&card)) << key;
    }
    // Every row of the table in key order, cells joined by "|".
    static std::string rows(E_TblUserData eTbl)
    {
        // Reads the table by SQL and not through the store's records, so it shows what was
        // written. The first column is the key, which makes ORDER BY 1 give a stable order for
        // comparing.
        SC_JsonRecord result;
        std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, eTbl) + " ORDER BY 1;";
        if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
            return "<fail>";
        std::string text;
        for (const auto& row : result.vecRows) {
            for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
            text += "\n";
        }
        return text;
    }
    // Joins the three tables that a confirmed team touches: teams, members and cards with their
    // used marks. One comparison of this text before and after a call shows whether anything was
    // written.
    static std::string teamRows()
    {
        return rows(TblUserData_TNCardTeam) + "--\n" + rows(TblUserData_TNCardTeamMember) + "--\n" +
               rows(TblUserData_TNUserHeroCards);
    }
    // The five slots as "card@position" ("-" for an empty slot) and the equipment id.
    static std::string slots()
    {
        std::string text;
        for (int i = 0; i < 5; ++i) {
            // The record is fetched for empty slots too. A valid index gives a record in either
            // case, and only the status tells whether it is filled.
            const SC_TNCardTeamMember* p = model()->getCurCardTeamMember(i);
            bool bFilled = model()->getCurMemberPostionStatus(i);
            text += bFilled ? p->TNUserHeroCardsID + "@" + std::to_string(p->Position) : "-";
            if (!bFilled) {
                // An empty slot must be fully cleared, with position -1 and no card, so that
                // nothing of the previous team stays behind.
                EXPECT_TRUE(p->Position == -1 && p->TNUserHeroCardsID.empty()) << i;
            }
            text += " ";
        }
        return text + "[" + model()->m_curEquipment.m_strTeamEquipmentID + "]";
    }
    static std::string members(const SC_TNCardTeam* p)
    {
        std::string text;
        for (const SC_TNCardTeamMember& m : p->vecCardTeamMember)
            text += m.TNCardTeamMemberID + ":" + m.TNUserHeroCardsID + "@" + std::to_string(m.Position) + " ";
        return text;
    }
    // Returns -99 for a card the store does not have, so a missing card is never taken for one
    // with the mark 0 or 1.
    static int used(const char* szCard)
    {
        const SC_TNUserHeroCards* p = store()->getSCTNUserHeroCards(szCard);
        return p ? p->Used : -99;
    }

    // Members are destroyed in reverse order, so the harness is set up before the temporary
    // directory and outlives it.
    cocos2d::testkit::Harness h;
    cocos2d::testkit::TempDir dir;
};

}  // namespace

TEST_F(TeamModelTest, TheListIsOrderedByTeamNumberAndNewTeamsGoOneAboveTheLargest)
{
    struct Case
    {
        const char* szName;
        std::vector<std::pair<std::string, int>> teams;  // key, team number
        std::vector<int> numbers;
        // Expected number of a team made next: one above the largest, without filling gaps.
        // Numbers 1, 2 and 5 give 6 and not 3; an empty list gives 1, and so does a list with just
        // 0.
        int nNewTeam;
        // Number to look up. In the case with two teams numbered 3, "Ta" must be found although
        // "Tb" was stored first.
        int nFind;
        const char* szFoundKey;
    } cases[] = {
        {"empty store", {}, {}, 1, 1, nullptr},
        {"1, 2 and 5", {{"T5", 5}, {"T1", 1}, {"T2", 2}}, {1, 2, 5}, 6, 2, "T2"},
        {"two teams numbered 3", {{"Tb", 3}, {"Ta", 3}, {"T1", 1}}, {1, 3, 3}, 4, 3, "Ta"},
        {"numbers from 0", {{"T0", 0}}, {0}, 1, 0, "T0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Cached records are dropped before the rows are deleted, so that the store starts from
        // the empty tables and not from the previous case.
        purgeAll();
        for (E_TblUserData eTbl : {TblUserData_TNCardTeam, TblUserData_TNCardTeamMember}) {
            std::string sql = "DELETE FROM " + CKVDBConfig::getTblName(LDBT_UserData, eTbl) + ";";
            CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), NULL, NULL, NULL);
        }
        EXPECT_TRUE(CDefinitionData::shared()->parseJson_HeroDefinition(kHeroes));
        for (const auto& t : c.teams) addTeam(team(t.first, t.second, {}));
        EXPECT_EQ(c.numbers, model()->getCardTeamNumArray());
        EXPECT_EQ((int)c.numbers.size(), model()->getCardTeamNumCount());
        // Building the list selects nothing; a window has to choose the current team itself.
        EXPECT_EQ(nullptr, model()->getCurCardTeam());
        EXPECT_EQ(0, model()->getCurTeamFlags());
        TNCardTeamItem* pFound = model()->findCardTeamItemForTeamNum(c.nFind);
        if (c.szFoundKey) {
            ASSERT_NE(nullptr, pFound);
            EXPECT_EQ(c.szFoundKey, pFound->strTNCardTeamID);
            // Compares pointers: the entry refers to the store's record and is no copy, so changes
            // to the record are seen through the model.
            EXPECT_EQ(store()->getSCUserCardTeam(c.szFoundKey), pFound->pSCTNCardTeam);
        } else {
            EXPECT_EQ(nullptr, pFound);
        }
        EXPECT_EQ(nullptr, model()->findCardTeamItemForTeamNum(-1));

        // A team made on the client: listed last, not current, owned by the model.
        EXPECT_EQ(c.nNewTeam, model()->createNewTeam());
        std::vector<int> grown = c.numbers;
        grown.push_back(c.nNewTeam);
        EXPECT_EQ(grown, model()->getCardTeamNumArray());
        EXPECT_EQ(nullptr, model()->getCurCardTeam());
        // This reference points into the model's list, so it must not be used after the rebuild
        // further down.
        const TNCardTeamItem& last = model()->m_listCardTeam.back();
        EXPECT_EQ(c.nNewTeam, last.nTeamNum);
        // The empty key and the power of -1 mark a team that the server does not know yet.
        EXPECT_EQ("", last.strTNCardTeamID);
        ASSERT_NE(nullptr, last.pSCTNCardTeam);
        EXPECT_EQ(c.nNewTeam, last.pSCTNCardTeam->TeamNum);
        EXPECT_EQ(-1, last.pSCTNCardTeam->TeamPower);
        EXPECT_TRUE(last.pSCTNCardTeam->vecCardTeamMember.empty());
        model()->setCurCardTeamForTeamNum(c.nNewTeam);
        // A client-made team can be chosen by its number just like a stored one.
        EXPECT_EQ(last.pSCTNCardTeam, model()->getCurCardTeam());
        // A rebuild frees it (ASan checks) and lists the store alone again.
        model()->initAllUserCardTeam();
        EXPECT_EQ(c.numbers, model()->getCardTeamNumArray());
        EXPECT_EQ(nullptr, model()->getCurCardTeam());
    }
}

TEST_F(TeamModelTest, SlotsFollowPositionsAndClearingLeavesNoCurrentTeam)
{
    // Positions 0 and 6 fill nothing; of the two members at 3 the later one stays.
    addTeam(team("T1", 1, {{"c1", 1}, {"c0", 0}, {"cA", 3}, {"c6", 6}, {"cB", 3}}, "E1"));
    addTeam(team("T2", 2, {{"c5", 5}}, "E2"));
    model()->setCurTeamFlags(1);
    model()->setCurCardTeamForTeamNum(1);
    EXPECT_EQ(store()->getSCUserCardTeam("T1"), model()->getCurCardTeam());
    // Slot index i holds position i + 1. So c1 at position 1 is first, cB has replaced cA at
    // position 3, and c0 and c6 appear nowhere.
    EXPECT_EQ("c1@1 - cB@3 - - [E1]", slots());
    EXPECT_EQ(1, model()->getCurTeamFlags());
    // Valid slot indexes are 0 to 4. Outside them the status is false and the member is null,
    // unlike an empty slot, which still gives a record.
    for (int invalid : {-1, 5, 99}) {
        EXPECT_FALSE(model()->getCurMemberPostionStatus(invalid)) << invalid;
        EXPECT_EQ(nullptr, model()->getCurCardTeamMember(invalid)) << invalid;
    }
    model()->setCurCardTeamForTeamNum(2);
    // A change of team replaces every slot and the equipment: c1 and cB of the first team must be
    // gone.
    EXPECT_EQ("- - - - c5@5 [E2]", slots());

    for (int nTeamNum : {-1, 7}) {
        // Team 1 is chosen first each time, so there is something to clear when the unknown number
        // follows.
        model()->setCurCardTeamForTeamNum(1);
        model()->setCurCardTeamForTeamNum(nTeamNum);
        EXPECT_EQ(nullptr, model()->getCurCardTeam()) << nTeamNum;
        EXPECT_EQ("- - - - - []", slots()) << nTeamNum;
    }
    // An entry numbered -1 clears too; the flags are the windows' and stay.
    model()->setCurCardTeamForTeamNum(1);
    TNCardTeamItem none;
    model()->setCurTNCardTeamItem(&none);
    EXPECT_EQ("- - - - - []", slots());
    EXPECT_EQ(1, model()->getCurTeamFlags());
}

TEST_F(TeamModelTest, AConfirmedTeamIsWrittenBackOnlyWhenItsNumberMatches)
{
    // The used marks match the stored team: h1 and h2 are in T1, h3 and h4 are free. The confirmed
    // team swaps the pairs, so all four marks have to change.
    addCard("h1", 101, 1);
    addCard("h2", 102, 1);
    addCard("h3", 102, 0);
    addCard("h4", 106, 0);
    addTeam(team("T1", 1, {{"h1", 1}, {"h2", 2}}, "E1"));
    model()->setCurCardTeamForTeamNum(1);

    // The reply's team as the card-team request keeps it.
    SC_TNCardTeam reply = team("T1", 1, {{"h3", 1}, {"h4", 2}}, "E2");
    // These keys differ from the T1m0 pattern of the stored members, so the result shows that the
    // new members come from the reply.
    reply.vecCardTeamMember[0].TNCardTeamMemberID = "n3";
    reply.vecCardTeamMember[1].TNCardTeamMemberID = "n4";
    CGuiTeamJsonData::shared()->getST_UserCardTeam()->SelfTeam = reply;
    st_TeamInstance_HeroTeam working;
    // Cloning fills in the key, number and slot positions of the stored team; the new cards, power
    // and equipment are then set as the player's choice.
    working.cloneData(store()->getSCUserCardTeam("T1"));
    working.Members[0].TNUserHeroCardsID = "h3";
    working.Members[1].TNUserHeroCardsID = "h4";
    // The reply's team has power 100, so the stored 777 can only come from this working copy.
    working.TeamPower = 777;
    working.TeamEquipmentID = "E2";

    // Another team number: nothing changes, in memory or in the file.
    const std::string before = teamRows();
    st_TeamInstance_HeroTeam other;
    other.cloneData(&working);
    // Only the number differs from the current team, which must be enough to refuse the call.
    other.TeamNum = 2;
    EXPECT_EQ(0, model()->doAddNewSC_TNCardTeam(&other));
    EXPECT_EQ(before, teamRows());
    // The record in memory is checked apart from the rows, since it could change without a write.
    EXPECT_EQ("T1m0:h1@1 T1m1:h2@2 ", members(model()->getCurCardTeam()));
    EXPECT_EQ(100, model()->getCurCardTeam()->TeamPower);
    EXPECT_EQ(0, model()->doAddNewSC_TNCardTeam(nullptr));

    ASSERT_EQ(1, model()->doAddNewSC_TNCardTeam(&working));
    SC_TNCardTeam* pStored = store()->getSCUserCardTeam("T1");
    EXPECT_EQ(pStored, model()->getCurCardTeam());
    // The members were replaced, not added to: the two old ones are gone and the reply's keys are
    // in place.
    EXPECT_EQ("n3:h3@1 n4:h4@2 ", members(pStored));
    EXPECT_EQ(777, pStored->TeamPower);
    EXPECT_EQ("E2", pStored->TeamEquipmentID);
    // Cards that left the team are released and those that joined are marked. A card left at 1
    // would look taken without being in the team.
    EXPECT_EQ(0, used("h1"));
    EXPECT_EQ(0, used("h2"));
    EXPECT_EQ(1, used("h3"));
    EXPECT_EQ(1, used("h4"));

    // The same rows from the file in a fresh store.
    const std::string after = teamRows();
    // Makes sure that the call changed the tables; otherwise the equal text at the end would prove
    // nothing.
    EXPECT_NE(before, after);
    CGuiTeamModel::purgeShared();
    CUserData::purgeShared();
    // The shared objects were dropped, so these records can only come from the file. The cards are
    // loaded as well because their used marks are checked below.
    ASSERT_TRUE(store()->loadTable(TypeOfUserData_TNUserHeroCards, true));
    ASSERT_TRUE(store()->loadTable(TypeOfUserData_UserCardTeam, true));
    ASSERT_NE(nullptr, store()->getSCUserCardTeam("T1"));
    EXPECT_EQ("n3:h3@1 n4:h4@2 ", members(store()->getSCUserCardTeam("T1")));
    EXPECT_EQ(777, store()->getSCUserCardTeam("T1")->TeamPower);
    EXPECT_EQ(0, used("h1"));
    EXPECT_EQ(1, used("h4"));
    EXPECT_EQ(after, teamRows());
}

TEST_F(TeamModelTest, ATeamMadeOnTheClientIsStoredUnderTheKeyTheServerGave)
{
    addCard("h1", 101, 0);
    // The stored team has number 1 and no members, so the team made next gets number 2.
    addTeam(team("T1", 1, {}));
    int nNew = model()->createNewTeam();
    ASSERT_EQ(2, nNew);
    model()->setCurCardTeamForTeamNum(nNew);
    SC_TNCardTeam* pLocal = model()->getCurCardTeam();
    // The key TN exists only in the reply; the client's entry still has an empty key.
    CGuiTeamJsonData::shared()->getST_UserCardTeam()->SelfTeam = team("TN", nNew, {{"h1", 4}});
    st_TeamInstance_HeroTeam working;
    working.TNCardTeamID = "TN";
    working.TeamNum = nNew;
    // Index 3 is position 4, the position the reply gives for h1.
    working.Members[3].TNUserHeroCardsID = "h1";

    // Without a key the store refuses the team; the record and the marks stay as they were.
    st_TeamInstance_HeroTeam keyless;
    keyless.cloneData(&working);
    keyless.TNCardTeamID = "";
    // The call fails as a whole: the current team is still the client's record without members,
    // and h1 was not marked as used.
    EXPECT_EQ(0, model()->doAddNewSC_TNCardTeam(&keyless));
    EXPECT_EQ(pLocal, model()->getCurCardTeam());
    EXPECT_EQ("", members(pLocal));
    EXPECT_EQ(0, used("h1"));
    EXPECT_EQ(nullptr, store()->getSCUserCardTeam(""));

    ASSERT_EQ(1, model()->doAddNewSC_TNCardTeam(&working));
    SC_TNCardTeam* pStored = store()->getSCUserCardTeam("TN");
    ASSERT_NE(nullptr, pStored);
    // From here the current team is the store's record and no longer the one pLocal points at.
    EXPECT_EQ(pStored, model()->getCurCardTeam());
    EXPECT_EQ(0, pStored->CardTeamFlag);
    EXPECT_EQ(1, used("h1"));
    // The entry keeps its empty key until a rebuild lists the team from the store.
    EXPECT_EQ("", model()->m_pCurCardTeamItem->strTNCardTeamID);
    EXPECT_EQ((std::vector<int>{1, 2}), model()->getCardTeamNumArray());
    model()->initAllUserCardTeam();
    // The rebuild lists the stored team in place of the client's entry, so the number 2 now leads
    // to the key TN.
    EXPECT_EQ("TN", model()->findCardTeamItemForTeamNum(2)->strTNCardTeamID);
}

TEST_F(TeamModelTest, HeroNumbersOfTheCurrentTeamAreAppendedOnce)
{
    addCard("h1", 101, 1);
    addCard("h2", 106, 1);  // the same hero number as h1
    addCard("h3", 102, 1);
    addCard("h9", 999, 1);  // a hero without a definition
    addTeam(team("T1", 1, {{"h1", 1}, {"hGone", 2}, {"h9", 3}, {"h2", 4}, {"h3", 5}}));
    // The list starts with a number that no hero here has, which shows that the call appends and
    // does not clear.
    std::vector<int> ids = {7};
    model()->getCurrentTeamHeroID(ids);
    EXPECT_EQ((std::vector<int>{7}), ids);  // no current team
    model()->setCurCardTeamForTeamNum(1);
    model()->getCurrentTeamHeroID(ids);
    // Member by member: h1 gives 1, hGone has no card record, h9 has no definition, h2 gives 1
    // again and is skipped, h3 gives 2. The result follows the order of the positions.
    EXPECT_EQ((std::vector<int>{7, 1, 2}), ids);
    std::vector<int> held = {2};
    model()->getCurrentTeamHeroID(held);
    // The check for duplicates covers what the caller already had: 2 is in the list, so only 1 is
    // added.
    EXPECT_EQ((std::vector<int>{2, 1}), held);
}

TEST_F(TeamModelTest, MembersAreMarkedUnusedOnlyForACurrentTeam)
{
    addCard("h1", 101, 1);
    addCard("h3", 102, 1);
    addTeam(team("T1", 1, {{"h1", 1}}));
    const std::string before = teamRows();
    // Without a current team the call does nothing, in memory or in the file.
    model()->seCurCardTeamMemberUnused();
    EXPECT_EQ(before, teamRows());
    EXPECT_EQ(1, used("h1"));
    model()->setCurCardTeamForTeamNum(1);
    model()->seCurCardTeamMemberUnused();
    EXPECT_EQ(0, used("h1"));
    // Card h3 is marked as used but is not in the team, so its mark must stay.
    EXPECT_EQ(1, used("h3"));
    // Only the mark changes; the card's row itself is still in the table.
    EXPECT_NE(std::string::npos, rows(TblUserData_TNUserHeroCards).find("h1|"));
}

// The working copy is plain data, so this test needs neither a database nor the fixture.
TEST(TeamWorkingCopy, CloneKeepsSavedCardsByPositionAndResetRestoresSlots)
{
    SC_TNCardTeam t = team("T1", 3, {{"c1", 1}, {"c0", 0}, {"cA", 2}, {"cB", 2}, {"c6", 6}}, "E1");
    st_TeamInstance_HeroTeam working;
    working.cloneData(&t);
    // The status tells where the team came from: 12 for one with a key, 11 for one without, and 1
    // after a reset.
    EXPECT_EQ(12, working.Status);
    EXPECT_EQ("T1", working.TNCardTeamID);
    EXPECT_EQ(3, working.TeamNum);
    EXPECT_EQ("E1", working.TeamEquipmentID);
    // Expected by slot: c0 and c6 have no valid position, and cB replaces cA because it comes
    // later at the same position 2.
    const char* saved[5] = {"c1", "cB", "", "", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(saved[i], working.Members[i].SavedTNUserHeroCardsID) << i;
        // Cloning fills only the saved card of a slot, not the chosen one, which a caller has to
        // set itself.
        EXPECT_EQ("", working.Members[i].TNUserHeroCardsID) << i;
        EXPECT_EQ(i + 1, working.Members[i].Position) << i;
    }
    t.TNCardTeamID = "";
    working.cloneData(&t);
    EXPECT_EQ(11, working.Status);
    // The cast picks the overload, since cloneData also takes another working copy. Null is
    // ignored and the copy keeps its status of 11.
    working.cloneData((const SC_TNCardTeam*)nullptr);
    EXPECT_EQ(11, working.Status);
    working.resetData();
    EXPECT_EQ(1, working.Status);
    EXPECT_EQ(-1, working.TeamNum);
    EXPECT_EQ("", working.Members[1].SavedTNUserHeroCardsID);
    // Valid slot indexes run from 0 to 4; the checks take the last valid one and its neighbours
    // outside the range.
    EXPECT_FALSE(checkValidTeamInstance_Member(-1));
    EXPECT_TRUE(checkValidTeamInstance_Member(4));
    EXPECT_FALSE(checkValidTeamInstance_Member(5));
}
