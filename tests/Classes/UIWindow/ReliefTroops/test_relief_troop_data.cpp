/*
 * Checks the relief troop data layer without opening a window: the request bodies, the borrowed
 * hero list and the reading of server replies. The tests hand literal JSON to ns_ReliefTroopReply
 * and compare the returned flag and message with SQL queries on the user store and with the
 * records CUserData holds in memory. The hero list is built from the friend cards in the store, so
 * a test stores its cards before it calls getHeroData(). That list lives in a shared object, which
 * is why its selections and its emptying at log-out are checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "UIWindow/ReliefTroops/ReliefTroopReplies.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendTroopData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "relief_test_env.h"

namespace relieftest {
namespace {

using ReliefData = ReliefTest;

TEST_F(ReliefData, RequestBodiesNameTheirIdsInOrderAndEmptyListsGiveNothing)
{
    // Compared as text, so the order of the keys counts as well as the values. The id lists go in
    // unsorted ("8103" before "8101", "b" before "a") to show that the bodies keep the caller's
    // order.
    ReliefTroop_FriendHeroData* pHeroes = ReliefTroop_FriendHeroData::shared();
    ReliefTroop_FriendTroopData* pTroops = ReliefTroop_FriendTroopData::shared();
    struct Case
    {
        std::string strBody;
        const char* szParam;
    } cases[] = {
        {pHeroes->getPostData_getHeroList("10002"), R"({"TNUserID":"10001","FriendID":"10002","Type":"1"})"},
        {pTroops->getPostData_FriendTropList("10002"), R"({"TNUserID":"10001","FriendID":"10002","Type":"2"})"},
        {pHeroes->getPostData_AddFriendHero("10002", {"8103", "8101"}),
         R"({"TNUserID":"10001","FriendID":"10002","HeroCardData":["8103","8101"]})"},
        {pHeroes->getPostData_DeleteReliefHero({"b", "a"}), R"({"TNUserID":"10001","FriendCardData":["b","a"]})"},
        {pTroops->getPostData_SelectFriendTrop("8301"), R"({"TNUserID":"10001","TNCardTeamID":"8301"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(paramOf(c.strBody), c.szParam);
    // With no ids there is nothing to ask for, so the body is an empty string instead of a request
    // with an empty array.
    EXPECT_EQ(pHeroes->getPostData_AddFriendHero("10002", {}), "");
    EXPECT_EQ(pHeroes->getPostData_DeleteReliefHero({}), "");
    // Building a body is separate from sending it: after seven bodies were asked for, the server
    // has still seen no request.
    EXPECT_TRUE(d.requests().empty());
}

TEST_F(ReliefData, TheReliefHeroListFollowsTheCardIdsAndARebuildClearsSelections)
{
    // Stored as 905, 901, 903, so the expected 901, 903, 905 cannot come from the order of
    // insertion.
    friendCards({{"905", "1001", "3", "1"}, {"901", "1101", "4", "2"}, {"903", "1201", "5", "63"}});
    ReliefTroop_HeroData* pData = ReliefTroop_HeroData::shared();
    ASSERT_TRUE(pData->getHeroData());
    std::vector<ReliefTroopHeroData>& rows = pData->getReliefTroopHeroData();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].CardID + rows[1].CardID + rows[2].CardID, "901903905");
    EXPECT_EQ(rows[0].TNUserHeroCardsID, "h901");
    // The helper derives the numbers from the card id: HP is 1000 plus the id, here 1000 + 901 =
    // 1901.
    EXPECT_EQ(rows[0].HP, 1901);
    EXPECT_EQ(rows[0].Position, 0);
    rows[1].setSelected(true);
    // Valid and selected are separate flags: taking the selection away must not clear the valid
    // mark.
    rows[1].setValid(true);
    rows[1].setSelected(false);
    EXPECT_TRUE(rows[1].getValid());
    // Leaves one row selected, so that the rebuild below has a selection to clear. The list is
    // then fetched anew for the check.
    rows[2].setSelected(true);
    pData->getHeroData();
    for (const ReliefTroopHeroData& row : pData->getReliefTroopHeroData()) EXPECT_FALSE(row.getSelected());
}

// One table of reply texts and what each leaves in the reader's result and in the store.
TEST_F(ReliefData, ReplyFormats)
{
    // Offered teams: positions outside 1 to 5 fill nothing, a repeated position keeps the later one.
    std::vector<ReliefTroopData> teams(1);
    // The list starts with one blank entry, so a size of 1 afterwards means that the offer
    // replaced it. Entries that are no objects, the member 7 and the team "no team", are passed
    // over without failing the whole reply.
    ASSERT_TRUE(ns_ReliefTroopReply::readFriendTeams(R"({"code":1,"errMsg":"","info":{"UserCardTeam":[
        {"TNCardTeamID":"T1","TeamPower":"700","HP":"12.5","CardTeamMember":[
          {"TNUserHeroCardsID":"zero","Position":0},{"TNUserHeroCardsID":"six","Position":6},
          {"TNUserHeroCardsID":"minus","Position":-1},{"TNUserHeroCardsID":"first","Position":2,"HeroPower":5},
          {"TNUserHeroCardsID":"later","Position":2,"HeroPower":6}, 7]}, "no team"]}})",
                                                     teams));
    ASSERT_EQ(teams.size(), 1u);
    // The reply gives these numbers as strings, "700" and "12.5", and the reader converts them.
    EXPECT_EQ(teams[0].TeamPower, 700);
    EXPECT_FLOAT_EQ(teams[0].HP, 12.5f);
    // Slots count from 0 and positions from 1, so position 2 is slot 1, the only one that may be
    // valid here.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(teams[0].slots[k].getValid(), k == 1) << k;
    EXPECT_EQ(teams[0].slots[1].CardID, "later");
    EXPECT_EQ(teams[0].slots[1].HeroPower, 6);
    // A failed offer keeps the list; code 1 without an object "info" empties it and fails.
    EXPECT_FALSE(ns_ReliefTroopReply::readFriendTeams(R"({"code":2,"errMsg":"no","info":{}})", teams));
    EXPECT_EQ(teams.size(), 1u);
    EXPECT_FALSE(ns_ReliefTroopReply::readFriendTeams(R"({"code":1,"info":[]})", teams));
    EXPECT_TRUE(teams.empty());

    // One string serves all the cases. The last two expect an empty message right after a case
    // that left "OperateFailed" in it, so a success has to overwrite the old text as well.
    std::string strMessage = "kept";
    struct Case
    {
        const char* szReply;
        // Picks the reader: true runs storeBorrowedTeam, false storeBorrowedHeroes. The two differ
        // on a code 1 reply without usable info.
        bool bTeam;
        bool bSuccess;
        const char* szMessage;
    } cases[] = {
        // Heroes lent without saying which: nothing kept, the common failure text over the server's
        // words. A team lent without saying what is a success that keeps nothing.
        {R"({"code":1,"errMsg":"Borrowed","info":"text"})", false, false, "OperateFailed"},
        {R"({"code":3,"errMsg":"Full"})", true, false, "Full"},
        {R"({"code":1,"errMsg":7,"info":[]})", false, false, "OperateFailed"},
        {nullptr, false, false, "OperateFailed"},
        {"{broken", true, false, "OperateFailed"},
        {R"({"code":1,"errMsg":""})", true, true, ""},
        {R"({"code":1,"errMsg":"","info":{}})", true, true, ""},
    };
    for (const Case& c : cases) {
        const bool bResult = c.bTeam ? ns_ReliefTroopReply::storeBorrowedTeam(c.szReply, strMessage)
                                     : ns_ReliefTroopReply::storeBorrowedHeroes(c.szReply, strMessage);
        EXPECT_EQ(bResult, c.bSuccess) << (c.szReply ? c.szReply : "null");
        EXPECT_EQ(strMessage, c.szMessage) << (c.szReply ? c.szReply : "null");
    }

    // Borrowed heroes are stored with no last use.
    ASSERT_TRUE(ns_ReliefTroopReply::storeBorrowedHeroes(R"({"code":1,"errMsg":"","info":{"TNFriendCard":[
        {"TNFriendCardID":"FC7","TNUserHeroCardsID":"8101","FriendID":"10002","FriendName":"Brisa","Usage":1,
         "LastUseTime":"2026-01-01 10:00:00","HeroDefinitionID":1001,"Stars":3}]}})",
                                                         strMessage));
    // The reply carries a LastUseTime of 10:00, yet the column must be empty, which is the gap
    // between the two bars in "FC7|8101||3".
    EXPECT_EQ(query("SELECT TNFriendCardID, TNUserHeroCardsID, LastUseTime, Stars FROM TBL_TNFriendCard ORDER BY 1"),
              "FC7|8101||3");

    // A borrowed team: only the first team, read back as a friend team with its members; friend
    // hero copies; an equipment array is no equipment.
    ASSERT_TRUE(ns_ReliefTroopReply::storeBorrowedTeam(R"({"code":1,"errMsg":"","info":{
        "FriendCardTeam":[{"TNCardTeamID":"8301","TeamNum":1,"TeamPower":6000,"TeamSkillID":3,"TeamEquipmentID":"8201",
            "CardTeamMember":[{"TNCardTeamMemberID":"m1","TNCardTeamID":"8301","TNUserHeroCardsID":"8101","Position":1}]},
          {"TNCardTeamID":"8302","TeamNum":2,"CardTeamMember":[]}],
        "TNFriendHeroCards":[{"TNUserHeroCardsID":"8101","HeroDefinitionID":1001,"Stars":3}],
        "TNFriendEquipment":[{"TNUserEquipmentID":"8201","GoodsID":5010}]}})",
                                                       strMessage));
    // The reply has no CardTeamFlag; the reader sets the 1 that marks the team as a friend's. Team
    // 8302 has no row because only the first team is kept.
    EXPECT_EQ(query("SELECT TNCardTeamID, TeamPower, CardTeamFlag FROM TBL_TNCardTeam ORDER BY 1"), "8301|6000|1");
    EXPECT_EQ(query("SELECT TNCardTeamMemberID, TNUserHeroCardsID, Position FROM TBL_TNCardTeamMember "
                    "WHERE TNCardTeamID = '8301'"),
              "m1|8101|1");
    // HeroFlag is not in the reply either and comes out as 1 for the friend's copy.
    EXPECT_EQ(query("SELECT TNUserHeroCardsID, HeroFlag FROM TBL_TNUserHeroCards WHERE TNUserHeroCardsID = '8101'"),
              "8101|1");
    // Unusable equipment does not fail the borrowing: the team above is stored, while 8201 is in
    // neither the table nor the memory.
    EXPECT_EQ(query("SELECT COUNT(*) FROM TBL_TNUserEquipment WHERE TNUserEquipmentID = '8201'"), "0");
    CUserData* pStore = CUserData::shared();
    ASSERT_NE(pStore->m_mapFriendCardTeam.find("8301"), pStore->m_mapFriendCardTeam.end());
    EXPECT_EQ(pStore->m_mapFriendCardTeam.count("8302"), 0u);
    EXPECT_EQ(pStore->getSCTNFriendEquipment("8201"), nullptr);
}

// Returning heroes deletes their friend cards together; an id the store lacks is not counted.
TEST_F(ReliefData, ReturnedCardsLeaveTheStoreTogether)
{
    friendCards({{"901", "1001", "3", "1"}, {"902", "1101", "4", "2"}});
    // The code has to be the number 1; the string "1" is no success, and neither is a null reply.
    EXPECT_FALSE(ns_ReliefTroopReply::isSuccess(R"({"code":"1"})"));
    EXPECT_FALSE(ns_ReliefTroopReply::isSuccess(nullptr));
    EXPECT_TRUE(ns_ReliefTroopReply::isSuccess(R"({"code":1})"));
    // Two ids go in and one is in the store, so the count is 1. The unknown id does not stop 902
    // from being deleted.
    EXPECT_EQ(ns_ReliefTroopReply::deleteFriendCards({"902", "nope"}), 1);
    EXPECT_EQ(query("SELECT TNFriendCardID FROM TBL_TNFriendCard ORDER BY 1"), "901");
    // The record in memory has to go together with its table row, or lookups would still find a
    // returned card.
    EXPECT_EQ(CUserData::shared()->getSCTNFriendCard("902"), nullptr);
}

// The relief hero list is the signed-in player's: the log-out teardown purges it, so the next
// player's hero picker counts none of the last one's heroes.
TEST_F(ReliefData, TheLogOutTeardownForgetsTheReliefHeroes)
{
    friendCards({{"901", "1001", "3", "1"}, {"902", "1101", "4", "2"}});
    // Builds the list first; without it the list would be empty before the teardown and the last
    // check would prove nothing.
    ReliefTroop_HeroData::shared()->getHeroData();
    ASSERT_EQ(ReliefTroop_HeroData::shared()->getReliefTroopHeroData().size(), 2u);
    EXPECT_TRUE(ns_PurgeRegistry::isRegistered("ReliefTroop_HeroData"));
    // The log-out's own list of names must end with this one. Being registered is not enough, as
    // the teardown runs by name.
    size_t nCount = 0;
    const char* const* pNames = CHttpInterfaceManager::teardownNames(&nCount);
    ASSERT_EQ(std::string(pNames[nCount - 1]), "ReliefTroop_HeroData");
    // Runs the purge for this single name, so the result is 1 and nothing else is torn down under
    // the test.
    const char* const names[] = {"ReliefTroop_HeroData"};
    EXPECT_EQ(ns_PurgeRegistry::runTeardown(names, 1), 1);
    EXPECT_TRUE(ReliefTroop_HeroData::shared()->getReliefTroopHeroData().empty());
}

}  // namespace
}  // namespace relieftest
