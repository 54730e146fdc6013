// Window 58, the card teams: bookmarks, member slots by team flags, the friend team, the skill or
// combinations, the equipment panel, the unload request and the new-team bookmark.

#include "team_formation_env.h"

#include <algorithm>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/TeamInstance/GuiHeroSelection.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamInstance.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base_inc/KVDBDefine.h"

using namespace teamtest;

namespace {

// n teams numbered 1 to n, each with c1 at position 1.
std::string teams(int n)
{
    // Builds the inside of a JSON array without its brackets. For n = 2 it gives T101 numbered 1,
    // a comma, then T102 numbered 2; for n = 0 it gives an empty string. Card c1 sits in each
    // team.
    std::string list;
    for (int i = 1; i <= n; ++i) list += (i > 1 ? "," : "") + team("T" + std::to_string(100 + i), i, 0, "", {{"c1", 1}});
    return list;
}

// Each test stores its records first, opens the window through open(), fires nodes by name and
// reads back what is drawn. The driver d comes from the base fixture, so a closed window can be
// opened again in the same test.
class TeamInstanceTest : public TeamFormationTest
{
protected:
    // The check is EXPECT because an ASSERT returns void and cannot be used in a function with a
    // result. A failed push therefore still returns null, and callers must assert the pointer
    // before they use it.
    CGuiTeamInstance* open()
    {
        auto* p = d.push<CGuiTeamInstance>(E_UIWND_TeamInstance);
        EXPECT_TRUE(p);
        return p;
    }
    // Sums up slot n, counted from 1, as three parts: hero container shown, add container shown,
    // button enabled. An own empty slot that can be filled reads "-/add/on", and a filled slot of
    // a friend's team reads "hero/-/off".
    std::string slotState(CGuiTeamInstance* p, int n)
    {
        const std::string s = std::to_string(n);
        // The first part is wrapped in std::string so that the + signs join text; two plain
        // literals cannot be added.
        return std::string(d.shown(p, ("UICustom_BookMarkDetail_Item" + s + "_HeroContainer").c_str()) ? "hero" : "-") + "/" +
               (d.shown(p, ("UICustom_BookMarkDetail_Item" + s + "_AddHeroContainer").c_str()) ? "add" : "-") + "/" +
               (d.enabled(p, ("UISpriteButton_BookMarkDetail_Item" + s).c_str()) ? "on" : "off");
    }
};

}  // namespace

TEST_F(TeamInstanceTest, WithoutTeamsEverySlotIsEmptyAndTapsOpenNothing)
{
    // The store gets the cards, all marked unused, but no team and no equipment table.
    std::string cards;
    for (const Card& c : kCards) cards += (cards.empty() ? "" : ",") + card(c, 0);
    d.userRecords(R"({"TNUserHeroCards":[)" + cards + "]}");
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(eTeamInstance_TeamFlags_None, CGuiTeamModel::shared()->getCurTeamFlags());
    // Neither container is shown, yet the buttons stay enabled. The taps below therefore test that
    // the window itself turns them down for want of a current team.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ("-/-/on", slotState(p, n)) << n;
    EXPECT_TRUE(d.shown(p, "UISpriteButton_Add_TeamCombo_Equipment"));
    EXPECT_FALSE(d.shown(p, "UICustom_TeamCombo_Equipment_Info"));
    EXPECT_FALSE(d.shown(p, "UICustom_TeamCombo_Equipment_EmptyInfo"));
    d.fire(p, "UISpriteButton_BookMarkDetail_Item2");
    d.fire(p, "UISpriteButton_Add_TeamCombo_Equipment");
    // One frame passes before the checks, so a window opened by either tap would have had time to
    // appear.
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    EXPECT_FALSE(d.isOpen(E_UIWND_TeamInstanceEquipSelection));
}

TEST_F(TeamInstanceTest, AnOwnTeamsMembersEquipmentAndCombinations)
{
    records();
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    // Records from records() make T1 the first bookmark, and opening the window selects it without
    // a tap.
    EXPECT_EQ("1500", d.text(p, "UIText_BookMarkDetail_TeamPower_Num"));
    EXPECT_EQ("Hero1", d.text(p, "UIText_BookMarkDetail_Item1_Name"));
    EXPECT_EQ("200", d.text(p, "UIText_BookMarkDetail_Item2_AttackNum"));
    EXPECT_EQ("Flame", d.text(p, "UIText_BookMarkDetail_Item2_SkillName"));
    // c5 has nine stars: seven lit.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ("star_active.png", d.image(p, ("UITexture_BookMarkDetail_Item5_Active_Star" + std::to_string(k)).c_str()));
    // c4 has two: the other five of the seven are dark.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(k <= 2 ? "star_active.png" : "star_inactive.png",
                  d.image(p, ("UITexture_BookMarkDetail_Item4_Active_Star" + std::to_string(k)).c_str()));
    // Equipment e1: percents without decimals, no skill, its points.
    EXPECT_TRUE(d.shown(p, "UICustom_TeamCombo_Equipment_Info"));
    // The info panel and the empty panel exclude each other here: with e1 worn only the first is
    // shown, and after the switch to team 2 only the second.
    EXPECT_FALSE(d.shown(p, "UICustom_TeamCombo_Equipment_EmptyInfo"));
    EXPECT_EQ("+10%", d.text(p, "UIText_TeamInstance_Equip_Attack_Power_Num"));
    EXPECT_EQ("+6%", d.text(p, "UIText_TeamInstance_Equip_Defence_Power_Num"));
    EXPECT_EQ("+38%", d.text(p, "UIText_TeamInstance_Equip_HP_Num"));
    EXPECT_EQ("", d.text(p, "UIText_TeamInstance_Equip_SkillName"));
    EXPECT_EQ("450", d.text(p, "UIText_TeamInstance_Equip_Surplus_Num"));
    EXPECT_EQ("equip_s_2.png", d.image(p, "UITexture_TeamCombo_Equipment_Icon"));
    EXPECT_TRUE(d.shown(p, "UISpriteButton_TeamCombo_EquipmentUnload"));
    // No team skill: the combinations of its heroes.
    EXPECT_TRUE(d.shown(p, "UICustom_TeamCombo"));
    EXPECT_FALSE(d.shown(p, "UICustom_Team_Skill"));
    // One combination fits the heroes of T1, so the list holds a single item and the picture for
    // an empty list stays hidden.
    EXPECT_EQ(1, d.listItems(p, "UIList_TeamCombo"));
    EXPECT_FALSE(d.shown(p, "UITextrue_TeamCombo_EmptyTextrue"));
    // Team 2 has the skill, one member, no equipment.
    d.fire(p, "UISpriteButton_BookMark2");
    // The index counts from 0 while the node names count from 1, so bookmark 2 is index 1.
    EXPECT_EQ(1, p->getCurBookMarkIndex());
    // Both bookmark images are checked because a switch has to mark the new one and also unmark
    // the old one.
    EXPECT_EQ("Lable_Vertical_Selected.png", d.image(p, "UITexture_SelectedBookMark2"));
    EXPECT_EQ("Lable_Vertical_Normal.png", d.image(p, "UITexture_SelectedBookMark1"));
    EXPECT_TRUE(d.shown(p, "UICustom_Team_Skill"));
    EXPECT_FALSE(d.shown(p, "UICustom_TeamCombo"));
    EXPECT_EQ("The Five", d.text(p, "UIText_Team_Name"));
    EXPECT_EQ("Fivefold", d.text(p, "UIText_Team_Skill_Name"));
    // The only member of T2 stands at position 1. Slot 1 shows it, and slot 2 offers to add a card
    // where the window without teams offered nothing.
    EXPECT_EQ("hero/-/on", slotState(p, 1));
    EXPECT_EQ("-/add/on", slotState(p, 2));
    EXPECT_FALSE(d.shown(p, "UICustom_TeamCombo_Equipment_Info"));
    EXPECT_TRUE(d.shown(p, "UICustom_TeamCombo_Equipment_EmptyInfo"));
    EXPECT_TRUE(d.shown(p, "UISpriteButton_Add_TeamCombo_Equipment"));
    // A slot opens the formation window; the equipment buttons the chooser.
    d.fire(p, "UISpriteButton_BookMarkDetail_Item3");
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroSelection));
}

TEST_F(TeamInstanceTest, BookmarkRowForNineTenAndElevenTeams)
{
    const struct
    {
        // Number of own teams in the store. The three cases lie just below, at and just above the
        // ten bookmarks that the row can show.
        int teams;
        bool lockShown;
        float friendOffset;  // from bookmark 10
    } cases[] = {{9, true, 75.0f}, {10, false, 75.0f}, {11, false, 75.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.teams);
        records(teams(c.teams));
        CGuiTeamInstance* p = open();
        ASSERT_TRUE(p);
        // The place of bookmark 10 is the reference for the whole row. It can be read even with
        // nine teams, when that bookmark is hidden.
        const float x10 = d.position(p, "UISpriteButton_BookMark10").x;
        EXPECT_EQ(c.lockShown, d.shown(p, "UISpriteButton_BookMark_Lock"));
        if (c.lockShown) {
            // With nine teams the lock takes the place of the hidden bookmark 10, so the friend
            // bookmark stays 75 to the right of that place in all three cases.
            EXPECT_FLOAT_EQ(x10, d.position(p, "UISpriteButton_BookMark_Lock").x);
        }
        EXPECT_FLOAT_EQ(x10 + c.friendOffset, d.position(p, "UISpriteButton_BookMark_Friend").x);
        EXPECT_TRUE(d.shown(p, "UISpriteButton_BookMark9"));
        EXPECT_EQ(c.teams >= 10, d.shown(p, "UISpriteButton_BookMark10"));
        // The arrows move the first bookmark within bounds.
        const int nMax = std::max(0, c.teams - 10);
        // Three taps are more than any case needs. With 11 teams the first tap moves the index to
        // 1 and the other two must leave it there.
        for (int i = 0; i < 3; ++i) d.fire(p, "UISpriteButton_BookMark_RightArrow");
        EXPECT_EQ(nMax, p->getBookMarkBeginIndex());
        // Labels follow the scrolled row, not the node number: with the first index at 1, the node
        // of bookmark 1 reads "2".
        EXPECT_EQ(std::to_string(nMax + 1), d.text(p, "UISpriteButton_BookMark1_Label"));
        for (int i = 0; i < 3; ++i) d.fire(p, "UISpriteButton_BookMark_LeftArrow");
        EXPECT_EQ(0, p->getBookMarkBeginIndex());
        // The window has to be gone before the next case stores its teams and opens it again; the
        // step lets the close take effect.
        d.fire(p, "UISpriteButton_TeamInstance_Close");
        d.step(1);
    }
}

TEST_F(TeamInstanceTest, TheFriendTeamIsReadOnly)
{
    records();
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    // No friend team is stored yet, so the details give way to the notice and no own bookmark
    // stays selected, which the index tells as -1.
    d.fire(p, "UISpriteButton_BookMark_Friend");
    EXPECT_FALSE(d.shown(p, "UICustom_BookMarkDetail_Container"));
    EXPECT_TRUE(d.shown(p, "UICustom_No_ReliefTroops"));
    EXPECT_EQ(-1, p->getCurBookMarkIndex());
    d.fire(p, "UISpriteButton_TeamInstance_Close");
    d.step(1);

    // The friend's card, equipment and team go into tables of their own. The own teams stay in the
    // store, since bookmark 1 still shows its hero at the end of the test.
    d.userRecords(R"({"TNFriendHeroCards":[)" + card({"f1", 9003, 3, 333, 8}, 0) + R"(],"TNFriendEquipment":[)" +
                  equipment("fe1", 1, 1, 0) + R"(],"FriendCardTeam":[)" + team("F7", 7, 0, "fe1", {{"f1", 2}}) + "]}");
    p = open();
    ASSERT_TRUE(p);
    d.fire(p, "UISpriteButton_BookMark_Friend");
    EXPECT_EQ(eTeamInstance_TeamFlags_Friend, CGuiTeamModel::shared()->getCurTeamFlags());
    EXPECT_TRUE(d.shown(p, "UICustom_BookMarkDetail_Container"));
    EXPECT_FALSE(d.shown(p, "UICustom_No_ReliefTroops"));
    EXPECT_EQ("Lable_Vertical_Selected.png", d.image(p, "UITexture_SelectedBookMark_Friend"));
    // The friend's one member stands at position 2, so slot 1 is empty. It does not offer to add a
    // card as an own team's slot would, and each slot button is disabled.
    EXPECT_EQ("-/-/off", slotState(p, 1));
    EXPECT_EQ("hero/-/off", slotState(p, 2));
    EXPECT_EQ("333", d.text(p, "UIText_BookMarkDetail_Item2_AttackNum"));
    EXPECT_TRUE(d.shown(p, "UICustom_TeamCombo_Equipment_Info"));
    // The equipment is shown, but each button that would unload, change or add it is hidden.
    EXPECT_FALSE(d.shown(p, "UISpriteButton_TeamCombo_EquipmentUnload"));
    EXPECT_FALSE(d.shown(p, "UISpriteButton_TeamCombo_EquipmentChange"));
    EXPECT_FALSE(d.shown(p, "UISpriteButton_Add_TeamCombo_Equipment"));
    // The slot holds a hero, so only the read-only state keeps the formation window from opening.
    d.fire(p, "UISpriteButton_BookMarkDetail_Item2");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    // Back on an own bookmark the friend mark goes.
    d.fire(p, "UISpriteButton_BookMark1");
    EXPECT_EQ("Lable_Vertical_Normal.png", d.image(p, "UITexture_SelectedBookMark_Friend"));
    // The slot buttons disabled for the friend team must be enabled again for an own one.
    EXPECT_EQ("hero/-/on", slotState(p, 1));
}

TEST_F(TeamInstanceTest, UnloadStoresTheTeamWithoutEquipmentAndFreesIt)
{
    records();
    // The reply leaves out any equipment list and carries c6 at position 9, outside the five
    // slots. The checks below show what the client does about both.
    d.serverFixture("replaceCardTeamEquipment",
                    R"({"code":1,"errMsg":"","info":{"SelfTeam":[)" +
                        team("T1", 1, 0, "", {{"c1", 1}, {"c2", 2}, {"c3", 3}, {"c4", 4}, {"c5", 5}, {"c6", 9}}) + "]}}");
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    d.fire(p, "UISpriteButton_TeamCombo_EquipmentUnload");
    ASSERT_TRUE(d.pump());
    // An unload is the same request as putting equipment on, but with an empty TeamEquipmentID.
    // The text is compared whole, so the order of the fields counts too.
    EXPECT_EQ(R"({"TNUserID":")" + std::string(windowkit::kUserId) + R"(","TNCardTeamID":"T1","TeamEquipmentID":""})",
              lastParam("replaceCardTeamEquipment"));
    EXPECT_EQ("T1||\nT2||\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID, TeamEquipmentID"));
    // Card c6 stays unused although the reply names it, because position 9 is no slot. The five
    // cards in valid positions keep their used mark.
    EXPECT_EQ("c1|1|\nc2|1|\nc3|1|\nc4|1|\nc5|1|\nc6|0|\n", query(KelvoDB::TblUserData_TNUserHeroCards, "TNUserHeroCardsID, Used"));
    // The query gives one row for each member, as "1|" and a line end. The lambda drops the line
    // ends, so five rows become "1|2|3|4|5|" and a stored position 9 would show up as a sixth
    // entry.
    EXPECT_EQ("1|2|3|4|5|", [&] {
        std::string s;
        for (const std::string& row : {query(KelvoDB::TblUserData_TNCardTeamMember, "Position", "TNCardTeamID='T1'")})
            for (char ch : row) s += ch == '\n' ? std::string() : std::string(1, ch);
        return s;
    }());
    // The reply said nothing about e1, so its usage flag was cleared by the client itself as part
    // of the unload.
    EXPECT_EQ("e1|0|\ne2|0|\ne3|0|\n", query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    // The record in memory must agree with the row just read from the database, as windows read
    // the former.
    EXPECT_EQ(0, CUserData::shared()->getSCTNUserEquipment("e1")->UsageFlag);
    EXPECT_FALSE(d.shown(p, "UICustom_TeamCombo_Equipment_Info"));
    EXPECT_TRUE(d.shown(p, "UICustom_TeamCombo_Equipment_EmptyInfo"));
}

TEST_F(TeamInstanceTest, ARefusedUnloadOnlyLogs)
{
    records();
    // The request is answered, but with a negative code and an empty info, so there is no team to
    // store.
    d.serverFixture("replaceCardTeamEquipment", R"({"code":-3,"errMsg":"Busy","info":{}})");
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    d.fire(p, "UISpriteButton_TeamCombo_EquipmentUnload");
    ASSERT_TRUE(d.pump());
    EXPECT_GE(d.logLines("there is an error in handleResponseDataForUnloadEquipment"), 1);
    // Both tables must still tell the same story: T1 wears e1 and e1 is marked as used. Changing
    // just one of them would break that link.
    EXPECT_EQ("T1|e1|\nT2||\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID, TeamEquipmentID"));
    EXPECT_EQ("e1|1|\ne2|0|\ne3|0|\n", query(KelvoDB::TblUserData_TNUserEquipment, "TNUserEquipmentID, UsageFlag"));
    EXPECT_TRUE(d.shown(p, "UICustom_TeamCombo_Equipment_Info"));
}

TEST_F(TeamInstanceTest, ANewTeamStaysCurrentUntilTheFormationWindowCreatesIt)
{
    records();
    // The reply gives the new team its key T9 and repeats the number 3 that the client chose. It
    // is set up now but used only once the formation window sends its request.
    d.serverFixture("createCardTeam",
                    R"({"code":1,"errMsg":"","info":{"SelfTeam":[)" + team("T9", 3, 0, "", {{"c6", 1}, {"c4", 2}}) + "]}}");
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    d.fire(p, "UISpriteButton_BookMark_AddNewTeam");
    // The new team is selected at once: teams 1 and 2 have the indexes 0 and 1, so it gets index 2
    // and the number 3, one above the largest.
    EXPECT_EQ(2, p->getCurBookMarkIndex());
    ASSERT_TRUE(CGuiTeamModel::shared()->getCurCardTeam());
    EXPECT_EQ(3, CGuiTeamModel::shared()->getCurCardTeam()->TeamNum);
    EXPECT_TRUE(d.shown(p, "UISpriteButton_BookMark3"));
    // A team that so far exists only on the client can already be filled, so its empty slots offer
    // to add a card.
    EXPECT_EQ("-/add/on", slotState(p, 1));
    d.fire(p, "UISpriteButton_BookMarkDetail_Item1");
    auto* p62 = dynamic_cast<CGuiHeroSelection*>(d.held(E_UIWND_HeroSelection));
    ASSERT_TRUE(p62 && d.isOpen(E_UIWND_HeroSelection));
    // The list is addressed by index, so the index is looked up from the card's key. The order of
    // the two calls matters: c6 is chosen first and gets position 1, c4 gets position 2.
    p62->selectMemberWithListIndex(CGuiHeroTeamModel::shared()->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("c6", 0));
    p62->selectMemberWithListIndex(CGuiHeroTeamModel::shared()->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("c4", 0));
    d.fire(p62, "UISpriteButton_UpdateTeamMember");
    ASSERT_TRUE(d.pump());
    // The request has no team key, only the number and the members, since the server is the one to
    // give the key.
    EXPECT_EQ(R"({"TeamNum":3,"HeroCards":[{"TNUserHeroCardsID":"c6","Position":1},{"TNUserHeroCardsID":"c4","Position":2}],)"
              R"("TNUserID":")" + std::string(windowkit::kUserId) + R"("})",
              lastParam("createCardTeam"));
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    EXPECT_EQ("T1|1|\nT2|2|\nT9|3|\n", query(KelvoDB::TblUserData_TNCardTeam, "TNCardTeamID, TeamNum"));
    // The stored T9 replaces the client's own entry and is not listed beside it, so the count is 3
    // and not 4.
    EXPECT_EQ(3, CGuiTeamModel::shared()->getCardTeamNumCount());
    EXPECT_TRUE(d.shown(p, "UISpriteButton_BookMark3"));
    // The team window was open underneath all the time and has to redraw itself from the created
    // team.
    EXPECT_EQ("Hero6", d.text(p, "UIText_BookMarkDetail_Item1_Name"));
    // A new team never created goes with the next redraw from the store.
    d.fire(p, "UISpriteButton_BookMark_AddNewTeam");
    // This second new team is never sent. It counts as the fourth until bookmark 1 is tapped.
    EXPECT_EQ(4, CGuiTeamModel::shared()->getCardTeamNumCount());
    d.fire(p, "UISpriteButton_BookMark1");
    EXPECT_EQ(3, CGuiTeamModel::shared()->getCardTeamNumCount());
}

TEST_F(TeamInstanceTest, EquipmentEventsRedrawThePanel)
{
    records();
    CGuiTeamInstance* p = open();
    ASSERT_TRUE(p);
    SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
    ASSERT_TRUE(pTeam);
    // The record in memory is changed directly, without a request or a write, so only the event
    // can bring the new values to the screen.
    pTeam->TeamEquipmentID = "e3";
    pTeam->TeamPower = -5;
    // Event 9 is what the equipment chooser sends to this window after a successful change.
    p->onEvent(9, nullptr);
    EXPECT_EQ("Pair", d.text(p, "UIText_TeamInstance_Equip_SkillName"));
    // The skill's percent keeps its decimal, while the three base values of e1 are shown as whole
    // percents.
    EXPECT_EQ("+12.2%", d.text(p, "UIText_TeamInstance_Equip_Skill_Num"));
    // A negative team power is drawn as 0; the event refreshes the power as well as the panel.
    EXPECT_EQ("0", d.text(p, "UIText_BookMarkDetail_TeamPower_Num"));
    EXPECT_EQ("littlecard0004.png", d.image(p, "UITexture_TeamCombo_Equipment_Icon"));
}
