/*
 * Drives the relief windows as a player would: it opens them through the window driver, presses
 * buttons, list rows and swipes, answers their requests from the test server and reads back
 * widgets, open windows and the user store. ReliefWindows adds helpers that build offers and
 * borrowed teams and open the two pickers with a reply. Records, clock and server replies are set
 * before the step that uses them. After a press that sends a request a test calls d.pump() to let
 * the reply arrive, and after a plain close d.step(1), since closing waits for the next frame.
 * ReliefPixels reuses all this with real drawing for screenshots.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/ReliefTroops/GuiReliefTroops.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDelete.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsHeroDeleteSure.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsTroops.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendTroopData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/UIWidget/UIInterface.h"
#include "relief_test_env.h"

namespace relieftest {
namespace {

using windowkit::WindowDriver;

// The tests that depend on the date set the clock to kDay + 12 * 3600 = 1767268800, noon of that
// day, so that both midnights are well away.
const int64_t kDay = 1767225600;  // 2026-01-01 00:00:00 in the kit's zone

// A friend's offered team as the server sends it: (team id, positions of its members).
std::string offeredTeam(const std::string& strId, const std::vector<int>& positions, const char* szExtra = "")
{
    // Each member's card id is "c" plus its position, and every stat has its own value (100, 200,
    // 300, 400, 77), so a number shown under the wrong label fails the test.
    std::string members;
    for (int nPosition : positions) {
        members += std::string(members.empty() ? "" : ",") + R"({"TNUserHeroCardsID":"c)" + std::to_string(nPosition) +
                   R"(","Position":)" + std::to_string(nPosition) +
                   R"(,"HeroDefinitionID":1001,"HP":100,"AttackPower":200,"RestoreHP":300,"DefensePower":400,)"
                   R"("HeroPower":77,"Stars":2,"CardLevel":9,"SkillDefinitionID":1})";
    }
    // TeamPower is 1000 plus the number of members, so positions {1, 3, 5} give 1003. The team has
    // no skill (0) and no equipment. Text in szExtra goes in the middle of the object and must
    // begin with its own comma.
    return R"({"TNCardTeamID":")" + strId + R"(","TeamPower":)" + std::to_string(1000 + positions.size()) +
           R"(,"TeamSkillID":0,"TeamEquipmentID":"")" + szExtra + R"(,"CardTeamMember":[)" + members + "]}";
}

// Wraps teams made by offeredTeam in a successful offer reply. An empty vector gives an empty
// "UserCardTeam" array, which is still valid JSON.
std::string teamOffer(const std::vector<std::string>& teams)
{
    std::string list;
    for (const std::string& t : teams) list += (list.empty() ? "" : ",") + t;
    return R"({"code":1,"errMsg":"","info":{"AlreadyCardNum":0,"UserCardTeam":[)" + list + "]}}";
}

// Fixture for the window tests. Its helpers only prepare data or open a picker; what a window does
// afterwards is left to the test, which has to check the returned pointer, as the cast gives null
// when no window of that class was opened.
class ReliefWindows : public ReliefTest
{
protected:
    // The default lets the test framework build the fixture without arguments, while ReliefPixels
    // passes its own drawing mode through the same constructor.
    explicit ReliefWindows(cocos2d::testkit::Harness::Drawing eDrawing = cocos2d::testkit::Harness::kRecorded)
        : ReliefTest(eDrawing)
    {
    }
    CGuiReliefTroopsFriendTroop* openTroopPicker(const std::string& strReply)
    {
        // The friend id is set on the fetched window before it is pushed with the reply, because
        // an offer such as teamOffer builds does not name the friend whose teams it lists.
        d.fetch<CGuiReliefTroopsFriendTroop>(E_UIWND_ReliefTroopsFriendTroop)->setFriendID("10002");
        cc_params params;
        params.push_back(strReply);
        return dynamic_cast<CGuiReliefTroopsFriendTroop*>(d.pushWindow(E_UIWND_ReliefTroopsFriendTroop, params));
    }
    CGuiReliefTroopsFriendHero* openHeroPicker(const std::string& strReply)
    {
        // Same order as for the troop picker. The id set here comes back as "FriendID" in the
        // borrow request.
        d.fetch<CGuiReliefTroopsFriendHero>(E_UIWND_ReliefTroopsFriendHero)->setFriendID("10002");
        cc_params params;
        params.push_back(strReply);
        return dynamic_cast<CGuiReliefTroopsFriendHero*>(d.pushWindow(E_UIWND_ReliefTroopsFriendHero, params));
    }
    // A borrowed friend team in the store (hero cards with the id's digit in their numbers).
    void borrowedTeam(const std::string& strTeamID, const std::vector<int>& positions, const char* szEquipment = "")
    {
        // Ids join team and position: team T1 at position 2 gives member mT1_2 and card hT1_2. Two
        // borrowed teams therefore never share a card.
        std::string members, cards;
        for (int nPosition : positions) {
            const std::string k = strTeamID + "_" + std::to_string(nPosition);
            members += std::string(members.empty() ? "" : ",") + R"({"TNCardTeamMemberID":"m)" + k +
                       R"(","TNCardTeamID":")" + strTeamID + R"(","TNUserHeroCardsID":"h)" + k + R"(","Position":)" +
                       std::to_string(nPosition) + "}";
            cards += std::string(cards.empty() ? "" : ",") + R"({"TNUserHeroCardsID":"h)" + k +
                     R"(","HeroDefinitionID":1101,"Stars":4,"CardLevel":31,"HP":1500,"AttackPower":300,"RestoreHP":160,)"
                     R"("DefensePower":260,"SkillDefinitionID":2,"HeroPower":2100,"HeroFlag":1})";
        }
        // TeamPower is the digit 6 followed by the last character of the team id, so T1 has 61 and
        // T2 has 62, which tells on screen which team is shown. The id must end in a digit, or the
        // number in the JSON breaks.
        d.userRecords(R"({"FriendCardTeam":[{"TNCardTeamID":")" + strTeamID + R"(","TeamNum":1,"TeamPower":6)" +
                      strTeamID.substr(strTeamID.size() - 1) + R"(,"TeamSkillID":3,"TeamEquipmentID":")" + szEquipment +
                      R"(","CardTeamFlag":1,"CardTeamMember":[)" + members + R"(]}],"TNFriendHeroCards":[)" + cards +
                      "]}");
    }
};

// Opens the windows one after another by id and checks the class that comes out. A mix-up in the
// factory would still give a window with a matching id, so the id alone is not enough.
TEST_F(ReliefWindows, TheFactoryBuildsEachReliefWindowUnderItsId)
{
    struct Case
    {
        E_UIWindowId eId;
        // The lambdas capture nothing, so they convert to plain function pointers and the
        // dynamic_cast to each class can sit in the table.
        bool (*pfnIsClass)(CUIWindow*);
    } cases[] = {
        {E_UIWND_ReliefTroops, [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroops*>(p) != nullptr; }},
        {E_UIWND_ReliefTroopsTroops, [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroopsTroops*>(p) != nullptr; }},
        {E_UIWND_ReliefTroopsFriendList, [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroopsFriendList*>(p) != nullptr; }},
        {E_UIWND_ReliefTroopsFriendHero, [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroopsFriendHero*>(p) != nullptr; }},
        {E_UIWND_ReliefTroopsFriendTroop, [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroopsFriendTroop*>(p) != nullptr; }},
        {E_UIWND_ReliefTroopsHeroDelete, [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroopsHeroDelete*>(p) != nullptr; }},
        {E_UIWND_ReliefTroopsHeroDeleteSure,
         [](CUIWindow* p) { return dynamic_cast<CGuiReliefTroopsHeroDeleteSure*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        CUIWindow* pWindow = d.push(c.eId);
        ASSERT_NE(pWindow, nullptr) << c.eId;
        EXPECT_TRUE(c.pfnIsClass(pWindow)) << c.eId;
        EXPECT_EQ(pWindow->getUIWndId(), c.eId);
        // Each window is closed and the frame run before the next one opens, so the windows do not
        // pile up.
        d.manager()->popUIWnd(c.eId);
        d.step(1);
    }
    // Counted once after the loop, so it covers the widget lookups of all seven windows.
    EXPECT_EQ(d.logLines("findUINode"), 0) << "every window finds its widgets in its layout";
}

TEST_F(ReliefWindows, WithoutFriendCardsTheHeroWindowShowsOnlyTheEmptyTextAndTheCounts)
{
    CGuiReliefTroops* pWindow = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(d.shown(pWindow, "Text_No_Relief_Hero"));
    EXPECT_EQ(d.listItems(pWindow, "List_ReliefTroops"), 0);
    EXPECT_EQ(d.text(pWindow, "Text_Count_Owned"), "0");
    // The maximum comes from the player, not from the cards: the sample player at level 12 may
    // hold five relief heroes.
    EXPECT_EQ(d.text(pWindow, "Text_Count_Max"), "5");
}

TEST_F(ReliefWindows, HeroRowsShowTheirCardAndATapOpensTheDetailOfThatRowOnly)
{
    // Card 902 is stored first, but rows follow the card id, so 901 is row 0. It has eight stars,
    // one more than the card can draw.
    friendCards({{"902", "1101", "4", "2"}, {"901", "1001", "8", "63"}});
    CGuiReliefTroops* pWindow = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    ASSERT_EQ(d.listItems(pWindow, "List_ReliefTroops"), 2);
    EXPECT_FALSE(d.shown(pWindow, "Text_No_Relief_Hero"));
    EXPECT_EQ(d.text(pWindow, "Text_Count_Owned"), "2");
    KelvoUI::CUIInterface* pFirst = item(pWindow, "List_ReliefTroops", 0);  // card 901: stars 8
    KelvoUI::CUIInterface* pSecond = item(pWindow, "List_ReliefTroops", 1);  // card 902
    // The expected numbers follow from the id 902: level 22, life 1902, attack 2902, recovery 3902
    // and defence 4902. getPowerNum takes them as life, recovery, attack, defence, which is not
    // the order in which the row lists them.
    struct Row
    {
        const char* szName;
        std::string strText;
    } rows[] = {
        {"UIText_ReliefTroops_Hero_Name", "Orwen"},
        {"UIText_ReliefTroops_Hero_Level", "22"},
        {"UIText_ReliefTroops_Hero_LifeNum", "1902"},
        {"UIText_ReliefTroops_Hero_AttackNum", "2902"},
        {"UIText_ReliefTroops_Hero_RecoverNum", "3902"},
        {"UIText_ReliefTroops_Hero_DefenseNum", "4902"},
        {"UIText_ReliefTroops_Hero_StrengthNum", std::to_string(CGUIHeroUpgradeData::getPowerNum(1902, 3902, 2902, 4902))},
        {"UIText_ReliefTroops_Hero_SkillName", "Dewfall"},
    };
    for (const Row& r : rows) EXPECT_EQ(itemText(pSecond, r.szName), r.strText) << r.szName;
    EXPECT_EQ(itemImage(pSecond, "UITexture_ReliefTroops_Hero_Icon"), "hero_s_2.png");
    // Card 902 has four stars, so star 4 is the last lit one and star 5 the first dark one;
    // together they catch a count that is off by one.
    EXPECT_EQ(itemImage(pSecond, "UITexture_ReliefTroops_Hero_Active_Star4"), "star_active.png");
    EXPECT_EQ(itemImage(pSecond, "UITexture_ReliefTroops_Hero_Active_Star5"), "star_inactive.png");
    EXPECT_FALSE(itemShown(pSecond, "Textrue_Select"));
    // Stars beyond the seven keep the layout's stars.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(itemImage(pFirst, ("UITexture_ReliefTroops_Hero_Active_Star" + std::to_string(n)).c_str()),
                  "star_inactive.png");
    EXPECT_EQ(itemText(pFirst, "UIText_ReliefTroops_Hero_SkillName"), "Dusk Edge");

    std::vector<ReliefTroopHeroData>& heroes = ReliefTroop_HeroData::shared()->getReliefTroopHeroData();
    // Row 0 is selected beforehand, so the press on row 1 has to clear the old selection too.
    // Selection here lives in the shared list; the row's own mark stays hidden.
    heroes[0].setSelected(true);
    pressItem(pSecond, "UISpriteButton_ReliefTroops_Hero");
    EXPECT_FALSE(heroes[0].getSelected());
    EXPECT_TRUE(heroes[1].getSelected());
    EXPECT_FALSE(itemShown(pSecond, "Textrue_Select"));
    ASSERT_EQ(d.openedWith(E_UIWND_ReliefTroopsHeroDelete).size(), 1u);
    // The detail window is told the row by its index from 0, so the second row passes 1.
    EXPECT_EQ(d.openedWith(E_UIWND_ReliefTroopsHeroDelete)[0].get_param(1)->getInt(), 1);
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroopsHeroDelete));
    // With two rows the valid indexes are 0 and 1. Index 2 must be ignored, so the number of
    // opened detail windows stays at 1.
    pWindow->onBtnClick_ListItem(2);  // outside the list
    EXPECT_EQ(d.openedWith(E_UIWND_ReliefTroopsHeroDelete).size(), 1u);
}

TEST_F(ReliefWindows, TheTabsSwitchBetweenHeroesAndTroop)
{
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    // The new tab opens at once while the old window stays until the next frame, so for a moment
    // both are open. The way back below goes through the same two steps.
    d.fire(pHeroes, "Button_Troop");
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroopsTroops));
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroops)) << "closing waits for the next frame";
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroops));
    auto* pTroop = dynamic_cast<CGuiReliefTroopsTroops*>(d.held(E_UIWND_ReliefTroopsTroops));
    ASSERT_NE(pTroop, nullptr);
    EXPECT_TRUE(d.shown(pTroop, "Text_No_Relief_Troop"));
    EXPECT_FALSE(d.shown(pTroop, "Custom_Troop"));
    d.fire(pTroop, "Button_Hero");
    d.step(1);
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroops));
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsTroops));
}

// Borrowed teams are looked up in the store when the window opens. The test mixes free positions,
// invalid positions and missing equipment in one team, to show that each gap affects only its own
// widgets.
TEST_F(ReliefWindows, TheTroopWindowShowsTheFirstBorrowedTeamWithEverySlotUnderItsOwnLabel)
{
    // T2 is stored before T1, yet T1 has to be shown: the first team is the first by id, not by
    // arrival. The power of 61 further down confirms it.
    borrowedTeam("T2", {1});
    // Positions 0 and 6 lie outside the five slots and must fill nothing, so only slots 2 and 4
    // hold a hero.
    borrowedTeam("T1", {2, 0, 6, 4}, "E404");  // its equipment record is missing
    // The team was last used at 09:00 and the clock says noon of the same day, so today's single
    // use is spent and the window shows "1/1".
    d.player("\"Level\":12,\"FriendsTeamLastUsed\":\"2026-01-01 09:00:00\"");
    d.setClock(kDay + 12 * 3600);
    CGuiReliefTroopsTroops* pWindow = d.push<CGuiReliefTroopsTroops>(E_UIWND_ReliefTroopsTroops);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(d.shown(pWindow, "Custom_Troop"));
    EXPECT_TRUE(d.shown(pWindow, "Custom_Team_Info"));
    EXPECT_FALSE(d.shown(pWindow, "Text_No_Relief_Troop"));
    // Position n must land in the widgets named Hero followed by n, so a shift by one slot would
    // show at once. The strength is compared with getPowerNum(1500, 160, 300, 260), computed from
    // the stats, not with the HeroPower of 2100 in the record.
    for (int n : {2, 4}) {
        const std::string t = "UIText_ReliefTroops_Hero" + std::to_string(n) + "_";
        EXPECT_EQ(d.text(pWindow, (t + "Name").c_str()), "Orwen");
        EXPECT_EQ(d.text(pWindow, (t + "Level").c_str()), "31");
        EXPECT_EQ(d.text(pWindow, (t + "LifeNum").c_str()), "1500");
        EXPECT_EQ(d.text(pWindow, (t + "AttackNum").c_str()), "300");
        EXPECT_EQ(d.text(pWindow, (t + "RecoverNum").c_str()), "160");
        EXPECT_EQ(d.text(pWindow, (t + "DefenseNum").c_str()), "260");
        EXPECT_EQ(d.text(pWindow, (t + "StrengthNum").c_str()), std::to_string(CGUIHeroUpgradeData::getPowerNum(1500, 160, 300, 260)));
        EXPECT_EQ(d.text(pWindow, (t + "SkillName").c_str()), "Dewfall");
        EXPECT_EQ(d.image(pWindow, ("UITexture_ReliefTroops_Hero" + std::to_string(n) + "_Active_Star4").c_str()),
                  "star_active.png");
    }
    for (int n : {1, 3, 5}) {
        const std::string t = "UIText_ReliefTroops_Hero" + std::to_string(n) + "_";
        EXPECT_EQ(d.text(pWindow, (t + "Name").c_str()), "") << n;
        // A free position keeps the cleared slot: empty texts, zeros, seven dark stars.
        EXPECT_EQ(d.text(pWindow, (t + "LifeNum").c_str()), "0") << n;
        EXPECT_TRUE(d.shown(pWindow, (t + "LifeNum").c_str())) << n;
        EXPECT_EQ(d.image(pWindow, ("UITexture_ReliefTroops_Hero" + std::to_string(n) + "_Active_Star1").c_str()),
                  "star_inactive.png")
            << n;
        EXPECT_EQ(d.image(pWindow, ("UITexture_ReliefTroops_Hero" + std::to_string(n) + "_Icon").c_str()),
                  "littlecard_empty.png");
    }
    // Without its equipment record only the equipment stays unfilled.
    EXPECT_TRUE(d.shown(pWindow, "Custom_Team_Equipment"));
    // Empty, not "0": this widget was not written at all. A picker without a team writes "0" here
    // instead.
    EXPECT_EQ(d.text(pWindow, "Text_Weapon_Attack_Value"), "");
    // 6 followed by the last digit of T1, as borrowedTeam builds it.
    EXPECT_EQ(d.text(pWindow, "Text_Troop_Attack_Power_Value"), "61");
    EXPECT_EQ(d.text(pWindow, "Text_Troop_Left_Time_Value"), "1/1");
    // The team's skill does not depend on its equipment, so skill 3 is shown in full although E404
    // has no record.
    EXPECT_TRUE(d.shown(pWindow, "Custom_Team_Skill"));
    EXPECT_EQ(d.text(pWindow, "Text_Team_Name"), "Fire and Tide");
    EXPECT_EQ(d.text(pWindow, "Text_Team_Skill_Name"), "Pearl Shift");
    EXPECT_EQ(d.notes(pWindow, "NotePad_Team_Skill_Des"), std::vector<std::string>{"Turns pearls."});
}

// Every relief hero card, in the lists and on the troop panels, draws all seven stars whatever
// the hero's cap: Kessa (cap 5) with 2 stars, Orwen (cap 6) with 4.
TEST_F(ReliefWindows, EveryHeroCardDrawsSevenStarsWhateverTheHerosCap)
{
    const std::string a = "star_active.png", i = "star_inactive.png";
    // The expected rows in full: two lit and five dark for Kessa, four lit and three dark for
    // Orwen. Comparing all seven also catches stars hidden or skipped above the hero's cap.
    const std::vector<std::string> kessa = {a, a, i, i, i, i, i}, orwen = {a, a, a, a, i, i, i};
    // Reads the stars of the first list row only, so each list in this test needs its hero in row
    // 0.
    auto listRow = [&](CUIWindow* w) {
        std::vector<std::string> stars;
        for (int n = 1; n <= 7; ++n)
            stars.push_back(itemImage(item(w, "List_ReliefTroops", 0),
                                      ("UITexture_ReliefTroops_Hero_Active_Star" + std::to_string(n)).c_str()));
        return stars;
    };
    // The troop panels put the slot number into the widget name, while list rows use the same
    // names in every row; hence two readers.
    auto panelSlot = [&](CUIWindow* w, int nSlot) {
        std::vector<std::string> stars;
        for (int n = 1; n <= 7; ++n)
            stars.push_back(d.image(w, ("UITexture_ReliefTroops_Hero" + std::to_string(nSlot) + "_Active_Star" +
                                        std::to_string(n)).c_str()));
        return stars;
    };
    // Each of the four windows gets its stars from another source: a stored friend card, a
    // borrowed team's hero card, an offered hero and a member of an offered team. All must end in
    // the same seven-star drawing.
    friendCards({{"901", "1001", "2", "1"}});
    borrowedTeam("T1", {3});
    CUIWindow* pHeroes = d.push(E_UIWND_ReliefTroops);
    ASSERT_NE(pHeroes, nullptr);
    EXPECT_EQ(listRow(pHeroes), kessa) << "the relief heroes' list";
    CUIWindow* pTroop = d.push(E_UIWND_ReliefTroopsTroops);
    ASSERT_NE(pTroop, nullptr);
    EXPECT_EQ(panelSlot(pTroop, 3), orwen) << "the borrowed troop";
    CUIWindow* pHeroPicker = openHeroPicker(R"({"code":1,"errMsg":"","info":{"TNUserHeroCards":[
        {"TNUserHeroCardsID":"8101","HeroDefinitionID":1001,"Stars":2}]}})");
    ASSERT_NE(pHeroPicker, nullptr);
    EXPECT_EQ(listRow(pHeroPicker), kessa) << "a friend's heroes on offer";
    CUIWindow* pTroopPicker = openTroopPicker(teamOffer({offeredTeam("A", {1})}));
    ASSERT_NE(pTroopPicker, nullptr);
    EXPECT_EQ(panelSlot(pTroopPicker, 1), kessa) << "a friend's team on offer";
}

TEST_F(ReliefWindows, DailyUseCountsOnlyAUseOfToday)
{
    borrowedTeam("T1", {1});
    d.setClock(kDay + 12 * 3600);
    // The limit is the calendar day, not 24 hours. At noon, a use at 23:59:59 the day before is
    // only 12 hours and 1 second old and already no longer counts, while one at 00:00:01 does. An
    // empty time means no use.
    struct Case
    {
        const char* szLastUsed;
        const char* szShown;
    } cases[] = {{"2026-01-01 00:00:01", "1/1"}, {"2025-12-31 23:59:59", "0/1"}, {"", "0/1"}};
    for (const Case& c : cases) {
        // The player record is replaced before the window opens, and the window is closed at the
        // end of each round, so every case is read by a newly opened window.
        d.player(std::string("\"Level\":12,\"FriendsTeamLastUsed\":\"") + c.szLastUsed + "\"");
        CGuiReliefTroopsTroops* pWindow = d.push<CGuiReliefTroopsTroops>(E_UIWND_ReliefTroopsTroops);
        EXPECT_EQ(d.text(pWindow, "Text_Troop_Left_Time_Value"), c.szShown) << c.szLastUsed;
        d.manager()->popUIWnd(E_UIWND_ReliefTroopsTroops);
        d.step(1);
    }
}

TEST_F(ReliefWindows, TheFriendListAsksTheChosenFriendsHeroesOrTeams)
{
    // The records arrive as Brisa, Abel, Zed, but the list is expected as Zed, Brisa, Abel, so it
    // cannot simply follow the order of arrival.
    d.userRecords(R"({"TNFriends":[{"TNFriendsID":"1601","TNUserID":"10002","Level":14,"UserName":"Brisa"},
        {"TNFriendsID":"1700","TNUserID":"10009","Level":3,"UserName":"Abel","UserPhoto":"x/y.png"},
        {"TNFriendsID":"1500","TNUserID":"10008","Level":30,"UserName":"Zed","UserPhoto":"playerhead_1.png"}]})");
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    d.fire(pHeroes, "Button_Add");
    auto* pList = dynamic_cast<CGuiReliefTroopsFriendList*>(d.held(E_UIWND_ReliefTroopsFriendList));
    ASSERT_NE(pList, nullptr);
    // The mode is set by whoever opens the list: from the heroes window it is hero mode, and it
    // decides what a press on a friend asks for.
    EXPECT_EQ(pList->getMode(), CGuiReliefTroopsFriendList::E_Mode_Hero);
    ASSERT_EQ(d.listItems(pList, "UIList_list"), 3);
    const char* const names[] = {"Zed", "Brisa", "Abel"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(itemText(item(pList, "UIList_list", i), "Text_Card_Name"), names[i]);
    EXPECT_EQ(itemText(item(pList, "UIList_list", 0), "Text_ExpCardLevel"), "30");
    EXPECT_EQ(itemImage(item(pList, "UIList_list", 0), "Textrue_Card"), "playerhead_1.png");
    EXPECT_EQ(itemImage(item(pList, "UIList_list", 2), "Textrue_Card"), "") << "a photo name with a folder opens no file";

    // Hero mode: a refusal stays here, a success opens the hero picker with the reply.
    d.serverFixture("getFriendHeroCardAndTeamInfo", R"([{"code":2,"errMsg":"Not now","info":{}},{"code":1,"errMsg":"","info":{}}])");
    // The fixture is a list of replies used in turn: this press gets the refusal with code 2, the
    // next one the success.
    pressItem(item(pList, "UIList_list", 1), "Button_Select");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendHero));
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroopsFriendList));
    pressItem(item(pList, "UIList_list", 1), "Button_Select");
    ASSERT_TRUE(d.pump());
    ASSERT_TRUE(d.isOpen(E_UIWND_ReliefTroopsFriendHero));
    // One opening after two presses: the refused reply must not have opened the picker, even for a
    // moment.
    ASSERT_EQ(d.openedWith(E_UIWND_ReliefTroopsFriendHero).size(), 1u);
    EXPECT_NE(std::string(d.openedWith(E_UIWND_ReliefTroopsFriendHero)[0].get_param(1)->getString()).find("\"code\":1"),
              std::string::npos);
    // Type "1" asks for the friend's heroes; the troop reader builds the same request with "2".
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","FriendID":"10002","Type":"1"})");
    auto* pPicker = dynamic_cast<CGuiReliefTroopsFriendHero*>(d.held(E_UIWND_ReliefTroopsFriendHero));
    EXPECT_EQ(d.text(pPicker, "UIText_Friend_Name"), "Brisa");

    // Troop mode opens the troop picker whatever the reply says.
    d.manager()->popUIWnd(E_UIWND_ReliefTroopsFriendHero);
    d.step(1);
    // The mode is changed on the list that is still open, so the same row and button now lead to
    // the other picker.
    pList->setMode(CGuiReliefTroopsFriendList::E_Mode_Troop);
    d.serverFixture("getFriendHeroCardAndTeamInfo", R"({"code":5,"errMsg":"Nothing"})");
    pressItem(item(pList, "UIList_list", 1), "Button_Select");
    ASSERT_TRUE(d.pump());
    auto* pTroops = dynamic_cast<CGuiReliefTroopsFriendTroop*>(d.held(E_UIWND_ReliefTroopsFriendTroop));
    ASSERT_TRUE(d.isOpen(E_UIWND_ReliefTroopsFriendTroop));
    EXPECT_EQ(d.text(pTroops, "UIText_Friend_Name"), "Brisa");
    EXPECT_FALSE(d.shown(pTroops, "Button_Left"));
    EXPECT_FALSE(d.shown(pTroops, "Button_Right"));
    // The panel stays as cleared: no team, zeros.
    EXPECT_EQ(d.text(pTroops, "Text_Team_Skill_Name"), "None");
    EXPECT_EQ(d.text(pTroops, "Text_Troop_Attack_Power_Value"), "0");
    EXPECT_EQ(d.image(pTroops, "UITexture_ReliefTroops_Hero1_Icon"), "littlecard_empty.png");
}

TEST_F(ReliefWindows, TheHeroPickerSelectsWithinTheCapacityAndBorrowsTheSelection)
{
    // Three heroes are held and five allowed, so exactly two more can be selected.
    friendCards({{"901", "1001", "3", "1"}, {"902", "1101", "4", "2"}, {"903", "1201", "5", "63"}});
    // This window must be opened before the picker: opening it builds the shared relief hero list
    // that the picker counts. Without it the picker would show 0 held and allow more heroes.
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    d.fire(pHeroes, "Button_Add");
    d.serverFixture("getFriendHeroCardAndTeamInfo", R"({"code":1,"errMsg":"","info":{}})");
    // The offer comes from the test server, which fills the fixture's empty info with the friend's
    // three heroes. The picker then gets that reply as its parameter.
    const std::string strOffer = d.send(ReliefTroop_FriendHeroData::shared()->getPostData_getHeroList("10002"));
    CGuiReliefTroopsFriendHero* pPicker = openHeroPicker(strOffer);
    ASSERT_NE(pPicker, nullptr);
    ASSERT_EQ(d.listItems(pPicker, "List_ReliefTroops"), 3);
    EXPECT_EQ(d.text(pPicker, "Text_Count_Owned"), "3");
    EXPECT_EQ(d.text(pPicker, "Text_Count_Max"), "5");
    EXPECT_EQ(itemText(item(pPicker, "List_ReliefTroops", 1), "UIText_ReliefTroops_Hero_Name"), "Orwen");

    // Nothing selected: nothing is sent.
    const int nBefore = static_cast<int>(d.requests().size());
    d.fire(pPicker, "Button_Add");
    d.step(1);
    ASSERT_TRUE(d.pump());  // whatever was sent has reached the server
    EXPECT_EQ(static_cast<int>(d.requests().size()), nBefore);

    // Finds the row again on each call, so it reads the state after the latest press and not a
    // saved item.
    auto mark = [&](int i) { return itemShown(item(pPicker, "List_ReliefTroops", i), "Textrue_Select"); };
    // Rows 2 and 0 bring the total to 3 + 2 = 5, so the third choice is refused without disturbing
    // the other two.
    pPicker->onBtnClick_List_HeroSelect(2);
    pPicker->onBtnClick_List_HeroSelect(0);
    pPicker->onBtnClick_List_HeroSelect(1);  // 3 held + 2 selected: full
    EXPECT_TRUE(mark(0) && mark(2));
    EXPECT_FALSE(mark(1));
    // Selecting a selected row takes it back. That frees a place, and row 1, refused a moment ago,
    // now fits.
    pPicker->onBtnClick_List_HeroSelect(0);
    pPicker->onBtnClick_List_HeroSelect(1);
    EXPECT_FALSE(mark(0));
    EXPECT_TRUE(mark(1) && mark(2));
    // There are only three rows; an index beyond them must change nothing.
    pPicker->onBtnClick_List_HeroSelect(9);

    d.serverFixture("addTNFriendCard", R"({"code":1,"errMsg":"","info":{}})");
    // The server answers its own errMsg; a test fixture can give one.
    d.fire(pPicker, "Button_Add");
    ASSERT_TRUE(d.pump());
    // Row 2 was chosen before row 1, yet the request names 8102 before 8103: the ids follow the
    // rows, not the order of selection.
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","FriendID":"10002","HeroCardData":["8102","8103"]})");
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendHero));
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendList));
    // The heroes window hears of the borrowing through a single event with the value 1 and then
    // rebuilds its list: 3 held + 2 borrowed = 5.
    EXPECT_EQ(d.eventsTo(E_UIWND_ReliefTroops), std::vector<int>{1});
    EXPECT_EQ(d.text(pHeroes, "Text_Count_Owned"), "5");
    EXPECT_EQ(d.listItems(pHeroes, "List_ReliefTroops"), 5);
}

TEST_F(ReliefWindows, ABorrowReplyShowsItsMessageAndAFailureKeepsThePicker)
{
    const std::string strOffer = R"({"code":1,"errMsg":"","info":{"TNUserHeroCards":[
        {"TNUserHeroCardsID":"8101","HeroDefinitionID":1001,"Stars":3}]}})";
    CGuiReliefTroopsFriendHero* pPicker = openHeroPicker(strOffer);
    // Opened before the relief heroes window was ever built: none are counted.
    EXPECT_EQ(d.text(pPicker, "Text_Count_Owned"), "0");
    // Selected only once. The second attempt below works without another choice, because a failure
    // has to keep the selection.
    pPicker->onBtnClick_List_HeroSelect(0);
    // Replies used in turn: first a refusal with a message, then a success with a message and one
    // card.
    d.serverFixture("addTNFriendCard", R"([{"code":3,"errMsg":"Too many"},{"code":1,"errMsg":"Borrowed!","info":{"TNFriendCard":[
        {"TNFriendCardID":"FC1","TNUserHeroCardsID":"8101","FriendID":"10002","HeroDefinitionID":1001}]}}])");
    d.fire(pPicker, "Button_Add");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(promptTexts(), "Too many");
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroopsFriendHero));
    EXPECT_TRUE(itemShown(item(pPicker, "List_ReliefTroops", 0), "Textrue_Select"));
    // A refused borrowing must leave no trace in the store, otherwise the player would own a hero
    // the server never lent.
    EXPECT_EQ(CUserData::shared()->getSCTNFriendCard("FC1"), nullptr);
    d.fire(pPicker, "Button_Add");
    ASSERT_TRUE(d.pump());
    // Searched for instead of compared, as promptTexts() joins all prompts on show and the first
    // message may still be among them.
    EXPECT_NE(promptTexts().find("Borrowed!"), std::string::npos);
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendHero));
    ASSERT_NE(CUserData::shared()->getSCTNFriendCard("FC1"), nullptr);
    // The reply has no LastUseTime, and the new card counts as not used yet.
    EXPECT_EQ(CUserData::shared()->getSCTNFriendCard("FC1")->LastUseTime, "");
}

TEST_F(ReliefWindows, TheTroopPickerPagesWithSwipesAndButtons)
{
    // The three teams share no position: A fills 1, 3 and 5, B only 2 and C only 4. The filled
    // slots therefore tell which page is on show.
    CGuiReliefTroopsFriendTroop* pPicker =
        openTroopPicker(teamOffer({offeredTeam("A", {1, 3, 5}), offeredTeam("B", {2}), offeredTeam("C", {4})}));
    ASSERT_NE(pPicker, nullptr);
    EXPECT_EQ(pPicker->getCurPage(), 0);
    // Pages count from 0. The left button is hidden on the first page and the right one on the
    // last, so the buttons cannot wrap round as swipes do.
    EXPECT_FALSE(d.shown(pPicker, "Button_Left"));
    EXPECT_TRUE(d.shown(pPicker, "Button_Right"));
    EXPECT_EQ(d.text(pPicker, "UIText_ReliefTroops_Hero1_Name"), "Kessa");
    // The offer's own HeroPower of 77 is shown as it came, whereas the window of the borrowed
    // troop computes the strength from the stats.
    EXPECT_EQ(d.text(pPicker, "UIText_ReliefTroops_Hero1_StrengthNum"), "77");
    EXPECT_EQ(d.text(pPicker, "UIText_ReliefTroops_Hero1_LifeNum"), "100");
    EXPECT_EQ(d.text(pPicker, "UIText_ReliefTroops_Hero1_AttackNum"), "200");
    for (int n : {2, 4}) {
        const std::string t = "UIText_ReliefTroops_Hero" + std::to_string(n) + "_";
        // In a page with a team, a free slot shows level "0"; in the cleared panel without any
        // team the level is empty instead.
        EXPECT_EQ(d.text(pPicker, (t + "Level").c_str()), "0");
        EXPECT_EQ(d.text(pPicker, (t + "Name").c_str()), "");
    }
    EXPECT_EQ(d.image(pPicker, "Textrue_PageDot1"), "PageDot01.png");
    // All five dots show, those past the three teams unlit.
    for (int n = 2; n <= 5; ++n) {
        EXPECT_TRUE(d.shown(pPicker, ("Textrue_PageDot" + std::to_string(n)).c_str())) << n;
        EXPECT_EQ(d.image(pPicker, ("Textrue_PageDot" + std::to_string(n)).c_str()), "PageDot00.png") << n;
    }

    // Each swipe starts from the page the last one left. From page 0, -250 goes on to 1 and +250
    // back to 0; another +250 wraps to the last page, 2. A move of -200 is too short and stays on
    // 2. Then -250, begun on the borrow button, wraps forward to 0, and +20 does nothing.
    struct Swipe
    {
        const char* szFrom;
        float fDx;
        int nPage;
    } swipes[] = {
        {"Custom_Troop", -250.0f, 1}, {"Custom_Troop", 250.0f, 0}, {"Custom_Troop", 250.0f, 2},
        {"Custom_Troop", -200.0f, 2}, {"Button_Add", -250.0f, 0}, {"Custom_Troop", 20.0f, 0},
    };
    for (const Swipe& s : swipes) {
        d.drag(pPicker, s.szFrom, s.fDx, 0.0f);
        d.step(1);
        EXPECT_EQ(pPicker->getCurPage(), s.nPage) << s.szFrom << " " << s.fDx;
    }
    // The swipe that began on Button_Add turned the page, so it must not count as a press of that
    // button as well.
    EXPECT_EQ(sent("addOrAlterFriendCardTeam"), 0) << "a swipe from the borrow button borrows nothing";
    d.fire(pPicker, "Button_Right");
    EXPECT_EQ(pPicker->getCurPage(), 1);
    EXPECT_TRUE(d.shown(pPicker, "Button_Left"));
    EXPECT_EQ(d.text(pPicker, "UIText_ReliefTroops_Hero2_Name"), "Kessa");
    // Page 1 is team B, which has no hero at position 1. The "0" shows that Kessa from team A was
    // cleared out of the slot when the page turned.
    EXPECT_EQ(d.text(pPicker, "UIText_ReliefTroops_Hero1_Level"), "0");
    EXPECT_EQ(d.image(pPicker, "Textrue_PageDot2"), "PageDot01.png");
    EXPECT_EQ(d.image(pPicker, "Textrue_PageDot1"), "PageDot00.png");
    // Goes on to page 2, the last of three, where the right button has to disappear.
    d.fire(pPicker, "Button_Right");
    EXPECT_FALSE(d.shown(pPicker, "Button_Right"));
    d.fire(pPicker, "Button_Left");
    EXPECT_EQ(pPicker->getCurPage(), 1);
}

// A friend who offers no team, or an offer reply that failed or never came, leaves the troop
// picker's panel cleared: empty cards with zeros and dark stars, no equipment picture, no team
// skill, the page buttons hidden. There is no team to borrow and no word of its own.
TEST_F(ReliefWindows, TheTroopPickerWithoutTeamsShowsTheClearedPanel)
{
    // Three ways to have no team: a successful but empty offer, a refused one, and an empty string
    // for a reply that never came. All must give the same panel.
    for (const char* szReply : {R"({"code":1,"errMsg":"","info":{"AlreadyCardNum":0,"UserCardTeam":[]}})",
                                R"({"code":5,"errMsg":"Not now"})", ""}) {
        SCOPED_TRACE(szReply);
        CGuiReliefTroopsFriendTroop* pPicker = openTroopPicker(szReply);
        ASSERT_NE(pPicker, nullptr);
        EXPECT_EQ(pPicker->getUINodeByName("Text_Word_Empty"), nullptr);
        EXPECT_TRUE(d.shown(pPicker, "Custom_Troop"));
        EXPECT_TRUE(d.shown(pPicker, "Custom_Team_Info"));
        for (int n = 1; n <= 5; ++n) {
            const std::string t = "UIText_ReliefTroops_Hero" + std::to_string(n) + "_";
            const std::string i = "UITexture_ReliefTroops_Hero" + std::to_string(n) + "_";
            EXPECT_EQ(d.image(pPicker, (i + "Icon").c_str()), "littlecard_empty.png") << n;
            EXPECT_EQ(d.text(pPicker, (t + "Name").c_str()), "") << n;
            // The level is empty while the stats next to it are "0"; the cleared card treats the
            // two differently.
            EXPECT_EQ(d.text(pPicker, (t + "Level").c_str()), "") << n;
            for (const char* szNumber : {"LifeNum", "AttackNum", "RecoverNum", "DefenseNum", "StrengthNum"})
                EXPECT_EQ(d.text(pPicker, (t + szNumber).c_str()), "0") << n << " " << szNumber;
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(d.image(pPicker, (i + "Active_Star" + std::to_string(k)).c_str()), "star_inactive.png") << n;
        }
        // The equipment picture uses the same empty card image as the hero slots, so a picture
        // from an earlier team cannot remain.
        EXPECT_EQ(d.image(pPicker, "Textrue_pic"), "littlecard_empty.png");
        EXPECT_EQ(d.text(pPicker, "Text_Weapon_Attack_Value"), "0");
        EXPECT_EQ(d.text(pPicker, "Text_Team_Skill_Name"), "None");
        EXPECT_EQ(d.text(pPicker, "Text_Troop_Attack_Power_Value"), "0");
        EXPECT_FALSE(d.shown(pPicker, "Button_Left"));
        EXPECT_FALSE(d.shown(pPicker, "Button_Right"));
        d.tap(pPicker, "Button_Add");
        // Lets any request reach the server before the count is read; without it a wrongly sent
        // one could go unnoticed.
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(sent("addOrAlterFriendCardTeam"), 0);
        d.manager()->popUIWnd(E_UIWND_ReliefTroopsFriendTroop);
        d.step(1);
    }
}

// A friend who offers no hero, or an offer reply that failed, leaves the hero picker's list empty
// with the counts shown; borrowing sends nothing.
TEST_F(ReliefWindows, TheHeroPickerWithoutHeroesShowsAnEmptyListAndTheCounts)
{
    // An empty offer and a refused one have to look alike. The counts do not depend on the offer:
    // no hero is held, and the player's level allows five.
    for (const char* szReply : {R"({"code":1,"errMsg":"","info":{"TNUserHeroCards":[]}})", R"({"code":5,"errMsg":"Not now"})"}) {
        SCOPED_TRACE(szReply);
        CGuiReliefTroopsFriendHero* pPicker = openHeroPicker(szReply);
        ASSERT_NE(pPicker, nullptr);
        EXPECT_EQ(pPicker->getUINodeByName("Text_Word_Empty"), nullptr);
        EXPECT_TRUE(d.shown(pPicker, "List_ReliefTroops"));
        EXPECT_EQ(d.listItems(pPicker, "List_ReliefTroops"), 0);
        EXPECT_EQ(d.text(pPicker, "Text_Count_Owned"), "0");
        EXPECT_EQ(d.text(pPicker, "Text_Count_Max"), "5");
        d.tap(pPicker, "Button_Add");
        ASSERT_TRUE(d.pump());
        // The count covers the whole test, so in the second round it also confirms that the first
        // sent nothing late.
        EXPECT_EQ(sent("addTNFriendCard"), 0);
        d.manager()->popUIWnd(E_UIWND_ReliefTroopsFriendHero);
        d.step(1);
    }
}

TEST_F(ReliefWindows, PagesAfterTheFifthLightNoDot)
{
    std::vector<std::string> teams;
    // Seven teams, two more than the five dots the layout has.
    for (int i = 0; i < 7; ++i) teams.push_back(offeredTeam("T" + std::to_string(i), {1}));
    CGuiReliefTroopsFriendTroop* pPicker = openTroopPicker(teamOffer(teams));
    for (int nPage : {5, 6}) {
        // Jumps straight to the page. Pages 5 and 6 are the sixth and seventh team, for which no
        // dot exists; none may be lit, and looking for one must do no harm.
        pPicker->updateTroopInfo(nPage);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(d.image(pPicker, ("Textrue_PageDot" + std::to_string(n)).c_str()), "PageDot00.png") << nPage;
    }
}

TEST_F(ReliefWindows, BorrowingATeamFromTroopModeRefreshesTheTroopWindow)
{
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    // The troop window is reached through its tab and stays open below the list and the picker, so
    // that it can be refreshed in place later.
    d.fire(pHeroes, "Button_Troop");
    d.step(1);
    auto* pTroop = dynamic_cast<CGuiReliefTroopsTroops*>(d.held(E_UIWND_ReliefTroopsTroops));
    d.fire(pTroop, "Button_Add");
    auto* pList = dynamic_cast<CGuiReliefTroopsFriendList*>(d.held(E_UIWND_ReliefTroopsFriendList));
    ASSERT_NE(pList, nullptr);
    // The same friend list as for heroes, but opened from the troop window and therefore in troop
    // mode.
    EXPECT_EQ(pList->getMode(), CGuiReliefTroopsFriendList::E_Mode_Troop);
    pressItem(item(pList, "UIList_list", 0), "Button_Select");
    ASSERT_TRUE(d.pump());
    auto* pPicker = dynamic_cast<CGuiReliefTroopsFriendTroop*>(d.held(E_UIWND_ReliefTroopsFriendTroop));
    ASSERT_TRUE(d.isOpen(E_UIWND_ReliefTroopsFriendTroop));
    d.fire(pPicker, "Button_Add");  // the sample friend's first team, with its equipment
    ASSERT_TRUE(d.pump());
    // Exactly one request for one press; the picker and the friend list close once its reply is
    // in.
    EXPECT_EQ(sent("addOrAlterFriendCardTeam"), 1);
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendTroop));
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendList));
    // The window was not opened again, so these texts can only come from a refresh after the
    // borrowing. The weapon values also show that the equipment was stored along with the team.
    EXPECT_TRUE(d.shown(pTroop, "Custom_Troop"));
    EXPECT_EQ(d.text(pTroop, "UIText_ReliefTroops_Hero1_Name"), "Kessa");
    EXPECT_EQ(d.text(pTroop, "Text_Troop_Attack_Power_Value"), "1960");
    EXPECT_EQ(d.text(pTroop, "Text_Weapon_Attack_Value"), "+16%");
    EXPECT_EQ(d.text(pTroop, "Text_Weapon_Skill_Value"), "+5.0%");
    EXPECT_EQ(d.text(pTroop, "Text_Weapon_Skill_Name"), "Keen Edge");
    EXPECT_EQ(d.image(pTroop, "Textrue_pic"), "skill_9.png");
}

TEST_F(ReliefWindows, BorrowingATeamThroughTheHeroPickerLeavesTheTroopWindowAlone)
{
    // Opened before the heroes window and left below it, without a troop, so that any refresh
    // would be visible.
    CGuiReliefTroopsTroops* pTroop = d.push<CGuiReliefTroopsTroops>(E_UIWND_ReliefTroopsTroops);
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    d.fire(pHeroes, "Button_Add");
    auto* pList = dynamic_cast<CGuiReliefTroopsFriendList*>(d.held(E_UIWND_ReliefTroopsFriendList));
    pressItem(item(pList, "UIList_list", 0), "Button_Select");
    ASSERT_TRUE(d.pump());
    auto* pHeroPicker = dynamic_cast<CGuiReliefTroopsFriendHero*>(d.held(E_UIWND_ReliefTroopsFriendHero));
    ASSERT_NE(pHeroPicker, nullptr);
    // Changes from heroes to teams of the same friend. This needs a new request, so the troop
    // picker takes over only after the reply has arrived.
    d.fire(pHeroPicker, "Button_Troop");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendHero));
    auto* pPicker = dynamic_cast<CGuiReliefTroopsFriendTroop*>(d.held(E_UIWND_ReliefTroopsFriendTroop));
    ASSERT_TRUE(d.isOpen(E_UIWND_ReliefTroopsFriendTroop));
    d.fire(pPicker, "Button_Add");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendTroop));
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsFriendList));
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroops));
    // Here the borrowing began at the heroes window, so the troop window is not refreshed and
    // still shows its empty text, although the team is in the store, as the next check shows.
    EXPECT_TRUE(d.shown(pTroop, "Text_No_Relief_Troop"));
    EXPECT_NE(CUserData::shared()->m_mapFriendCardTeam.find("8301"), CUserData::shared()->m_mapFriendCardTeam.end());
}

TEST_F(ReliefWindows, TheDetailShowsTheHerosOwnSkillAndItsFriend)
{
    // The card's skill is 63 while its hero definition 1101 has another one, so the test can tell
    // which of the two the detail shows. The level of 26 comes from the last digit of 906.
    friendCards({{"906", "1101", "6", "63"}});
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    pressItem(item(pHeroes, "List_ReliefTroops", 0), "UISpriteButton_ReliefTroops_Hero");
    auto* pDetail = dynamic_cast<CGuiReliefTroopsHeroDelete*>(d.held(E_UIWND_ReliefTroopsHeroDelete));
    ASSERT_NE(pDetail, nullptr);
    EXPECT_EQ(d.text(pDetail, "UIText_Skill_Name"), "Dewfall") << "the definition's skill, not the card's";
    EXPECT_EQ(d.notes(pDetail, "UINotePad_Relief_Troops_Hero_Skill_Des"), std::vector<std::string>{"Heals the team."});
    EXPECT_EQ(d.image(pDetail, "UITexture_Relief_Troops_Hero_Frame"), "littlecard_frame_class6.png");
    EXPECT_EQ(d.image(pDetail, "UITexture_Relief_Troops_Hero_Property"), "Porperty1.png");
    EXPECT_EQ(d.text(pDetail, "UIText_Relief_Troops_Hero_Level"), "26");
    // The card names its friend by id; name and level are those of friend 10002 in the store.
    EXPECT_EQ(d.text(pDetail, "UIText_Friend_Name"), "Brisa");
    EXPECT_EQ(d.text(pDetail, "UIText_LV"), "LV.14");

    d.fire(pDetail, "UIButton_Delete_Relief_Hero");
    auto* pSure = dynamic_cast<CGuiReliefTroopsHeroDeleteSure*>(d.held(E_UIWND_ReliefTroopsHeroDeleteSure));
    ASSERT_NE(pSure, nullptr);
    // Cancelling closes only the question on top. The detail below stays open with its contents,
    // and nothing is deleted.
    d.fire(pSure, "UIButton_Cancel");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsHeroDeleteSure));
    EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroopsHeroDelete));
    EXPECT_EQ(d.text(pDetail, "UIText_Skill_Name"), "Dewfall");
}

TEST_F(ReliefWindows, ReturningTheOnlyHeroEmptiesTheListAndAFailedReplyChangesNothing)
{
    friendCards({{"901", "1001", "3", "1"}});
    // Three replies in turn: a refusal, a text that is not JSON and a success. The first two must
    // behave alike.
    d.serverFixture("deleteTNFriendCard", R"([{"code":4,"errMsg":"No"},"not json",{"code":1,"errMsg":"","info":{"Returned":1}}])");
    CGuiReliefTroops* pHeroes = d.push<CGuiReliefTroops>(E_UIWND_ReliefTroops);
    pressItem(item(pHeroes, "List_ReliefTroops", 0), "UISpriteButton_ReliefTroops_Hero");
    d.fire(d.held(E_UIWND_ReliefTroopsHeroDelete), "UIButton_Delete_Relief_Hero");
    CUIWindow* pSure = d.held(E_UIWND_ReliefTroopsHeroDeleteSure);
    // Both failures leave the confirming window open and the card in the store, so the same window
    // can be pressed again for the third reply.
    for (int nTry = 0; nTry < 2; ++nTry) {
        d.fire(pSure, "UIButton_Sure");
        ASSERT_TRUE(d.pump());
        EXPECT_TRUE(d.isOpen(E_UIWND_ReliefTroopsHeroDeleteSure)) << nTry;
        EXPECT_EQ(query("SELECT TNFriendCardID FROM TBL_TNFriendCard"), "901") << nTry;
    }
    // The request names the friend card, 901, and not the hero card h901 that belongs to it.
    EXPECT_EQ(d.requests().back().paramText, R"({"TNUserID":"10001","FriendCardData":["901"]})");
    d.fire(pSure, "UIButton_Sure");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsHeroDeleteSure));
    // Success closes the confirming window and also the detail below it, whose hero no longer
    // exists.
    EXPECT_FALSE(d.isOpen(E_UIWND_ReliefTroopsHeroDelete));
    EXPECT_EQ(query("SELECT COUNT(*) FROM TBL_TNFriendCard"), "0");
    // Three presses but one event: only the successful reply tells the heroes window to rebuild,
    // which brings back its empty text.
    EXPECT_EQ(d.eventsTo(E_UIWND_ReliefTroops), std::vector<int>{1});
    EXPECT_TRUE(d.shown(pHeroes, "Text_No_Relief_Hero"));
    EXPECT_EQ(d.text(pHeroes, "Text_Count_Owned"), "0");
    EXPECT_EQ(d.listItems(pHeroes, "List_ReliefTroops"), 0);
}

// The same helpers with real drawing switched on, which is needed because a screenshot has to
// contain pixels. The other tests use the recorded mode.
class ReliefPixels : public ReliefWindows
{
protected:
    ReliefPixels() : ReliefWindows(cocos2d::testkit::Harness::kPixels) {}
};

// Every relief window drawn with borrowed heroes, a borrowed team and a friend's offers: the
// picture is there and not flat.
TEST_F(ReliefPixels, ScreenshotsOfEveryReliefWindow)
{
    friendCards({{"901", "1001", "3", "1"}, {"902", "1101", "5", "2"}, {"903", "1201", "6", "63"}});
    // Unlike the missing E404 above, E1 gets its record in the next step, so the picture shows the
    // equipment panel filled.
    borrowedTeam("T1", {1, 2, 4}, "E1");
    d.userRecords(R"({"TNFriendEquipment":[{"TNUserEquipmentID":"E1","GoodsID":5010,"EquipLevel":3,"TeamSkillID":9,
        "TotalCredit":750,"HP":62.5,"Attack":16.25,"Defense":10,"Restore":2.5,"Skill":5,"EquipFlag":1}]})");
    d.serverFixture("getFriendHeroCardAndTeamInfo", R"({"code":1,"errMsg":"","info":{}})");
    // The offers are fetched before any window opens and are then passed to the pickers as
    // parameters, just as the friend list does with its replies.
    const std::string strHeroes = d.send(ReliefTroop_FriendHeroData::shared()->getPostData_getHeroList("10002"));
    const std::string strTeams = d.send(ReliefTroop_FriendTroopData::shared()->getPostData_FriendTropList("10002"));
    // A friend who offers nothing: the pickers' empty states.
    const std::string strNone = R"({"code":1,"errMsg":"","info":{"AlreadyCardNum":0,"UserCardTeam":[],"TNUserHeroCards":[]}})";
    struct Case
    {
        E_UIWindowId eId;
        const char* szFile;
        // Null except for the two pickers. The loop dereferences it for those ids without a check,
        // so a new picker case must supply a reply.
        const std::string* pOffer;  // the pickers' offer reply
    } cases[] = {
        {E_UIWND_ReliefTroops, "relief_heroes.png", nullptr},
        {E_UIWND_ReliefTroopsTroops, "relief_troop.png", nullptr},
        {E_UIWND_ReliefTroopsFriendList, "relief_friends.png", nullptr},
        {E_UIWND_ReliefTroopsFriendHero, "relief_hero_picker.png", &strHeroes},
        {E_UIWND_ReliefTroopsFriendHero, "relief_hero_picker_empty.png", &strNone},
        {E_UIWND_ReliefTroopsFriendTroop, "relief_troop_picker.png", &strTeams},
        {E_UIWND_ReliefTroopsFriendTroop, "relief_troop_picker_empty.png", &strNone},
        {E_UIWND_ReliefTroopsHeroDelete, "relief_detail.png", nullptr},
        {E_UIWND_ReliefTroopsHeroDeleteSure, "relief_return.png", nullptr},
    };
    for (const Case& c : cases) {
        if (c.eId == E_UIWND_ReliefTroopsFriendHero) {
            ASSERT_NE(openHeroPicker(*c.pOffer), nullptr);
        } else if (c.eId == E_UIWND_ReliefTroopsFriendTroop) {
            ASSERT_NE(openTroopPicker(*c.pOffer), nullptr);
        } else if (c.eId == E_UIWND_ReliefTroopsHeroDelete) {
            // The detail needs to know its row: index 1 is the second hero, card 902. The heroes
            // window comes first in the table, so the shared list has been built by then.
            ASSERT_NE(d.push(c.eId, {1}), nullptr);
        } else {
            ASSERT_NE(d.push(c.eId), nullptr);
        }
        // Runs two frames so that the window has been laid out and drawn before the picture is
        // taken.
        d.step(2);
        ASSERT_TRUE(d.keepScreenshot(c.szFile));
        EXPECT_TRUE(d.looksDrawn()) << c.szFile;
        // Needed between the cases, as each picker comes twice in a row under the same id, first
        // with an offer and then empty.
        d.manager()->popUIWnd(c.eId);
        d.step(1);
    }
}

}  // namespace
}  // namespace relieftest
