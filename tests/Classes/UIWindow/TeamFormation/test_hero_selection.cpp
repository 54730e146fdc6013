// Window 62, team formation: editing the five slots with the list, taps and drags, and the
// update request over loopback into the store and back into window 58.

#include "team_formation_env.h"

#include "DataPool/UserData/UserData.h"
#include "UIWindow/TeamInstance/GuiHeroSelection.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "UIWindow/TeamInstance/GuiTeamInstance.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "base_inc/KVDBDefine.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "window_test_env.h"

using namespace teamtest;

namespace {

class HeroSelectionTest : public TeamFormationTest
{
protected:
    // Window 62 over the card team of that number, as window 58 leaves the model.
    CGuiHeroSelection* open(int nTeamNum)
    {
        CGuiTeamModel::purgeShared();
        CGuiTeamModel* pModel = CGuiTeamModel::shared();
        pModel->setCurTeamFlags(eTeamInstance_TeamFlags_Own);
        pModel->setCurCardTeamForTeamNum(nTeamNum);
        return d.push<CGuiHeroSelection>(E_UIWND_HeroSelection);
    }
    // Entries past the list's view are built as the list is drawn; these helpers look at the
    // whole list, as a player does a few frames after it opens.
    static KelvoUI::CUINode_List* list(CGuiHeroSelection* p)
    {
        auto* pList = dynamic_cast<KelvoUI::CUINode_List*>(p->getUINodeByName("UIList_HeroSelection_List"));
        if (KelvoUI::CUIListLayer* pLayer = pList ? pList->getListLayer() : nullptr)
            while (pLayer->getQueueLength() > 0) pLayer->addItemInQueue();
        return pList;
    }
    static KelvoUI::CUIInterface* entry(CGuiHeroSelection* p, int i)
    {
        KelvoUI::CUINode_List* pList = list(p);
        return pList ? pList->getItemByIndex(i) : nullptr;
    }
    // The list position of the hero's entry in the current filter; -1 when it is not listed.
    static int indexOf(CGuiHeroSelection* p, const std::string& strHero)
    {
        for (int i = 0; i < d_listItems(p); ++i) {
            auto* pName = dynamic_cast<KelvoUI::CUINode_Text*>(entry(p, i)->getUINodeByName("UIText_HeroSelection_Name"));
            if (pName && pName->getText() == strHero) return i;
        }
        return -1;
    }
    static int d_listItems(CGuiHeroSelection* p)
    {
        list(p);
        return windowkit::WindowDriver::listItems(p, "UIList_HeroSelection_List");
    }
    static int builtEntries(CGuiHeroSelection* p) { return windowkit::WindowDriver::listItems(p, "UIList_HeroSelection_List"); }
    static bool chosen(CGuiHeroSelection* p, const std::string& strHero)
    {
        const int i = indexOf(p, strHero);
        KelvoUI::CUINode* pMark = i < 0 ? nullptr : entry(p, i)->getUINodeByName("Custom_HeroSelection_Selected_Container");
        return pMark && pMark->isVisible();
    }
    static void select(CGuiHeroSelection* p, const std::string& strHero)
    {
        const int i = indexOf(p, strHero);
        ASSERT_GE(i, 0) << strHero;
        auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(entry(p, i)->getUINodeByName("UISpriteButton_HeroSelection_Select"));
        ASSERT_TRUE(pButton);
        pButton->onActivate();
    }
    static std::vector<std::string> slots(CGuiHeroSelection* p)
    {
        std::vector<std::string> v;
        for (int s = 0; s < 5; ++s) v.push_back(p->slotId(s));
        return v;
    }
    // Fire, wood, water, light, dark as shown.
    std::string totals(CGuiHeroSelection* p)
    {
        std::string s;
        for (const char* szName : {"UIText_Fire_ability", "UIText_Wood_ability", "UIText_Water_ability", "UIText_Light_ability",
                                   "UIText_Dark_ability"})
            s += (s.empty() ? "" : " ") + d.text(p, szName);
        return s;
    }
    // A finger from the centre of slot `from` (1 to 5) to slot `to` (0: a short touch, -1: off the slots).
    void gesture(CGuiHeroSelection* p, int from, int to)
    {
        auto centre = [p](int s) { return wndtest::centreOf(p, ("UITexture_HeroMember" + std::to_string(s) + "_BG").c_str()); };
        const cocos2d::CCPoint a = centre(from);
        const cocos2d::CCPoint b = to > 0 ? centre(to) : to == 0 ? cocos2d::CCPoint(a.x + 6, a.y + 5) : cocos2d::CCPoint(a.x, a.y - 300);
        d.drag(p, ("UITexture_HeroMember" + std::to_string(from) + "_BG").c_str(), b.x - a.x, b.y - a.y);
    }
};

}  // namespace

TEST_F(HeroSelectionTest, ListSlotsTapsAndDrags)
{
    records();
    CGuiHeroSelection* p = open(1);
    ASSERT_TRUE(p);
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}), slots(p));
    EXPECT_EQ("200 300 100 400 500", totals(p));
    EXPECT_EQ("HeroLevelKey(20)", d.text(p, "UIText_HeroMember1_Level"));
    EXPECT_EQ(6, d_listItems(p));
    // A full team ignores an unchosen hero's select.
    select(p, "Hero6");
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}), slots(p));
    EXPECT_FALSE(chosen(p, "Hero6"));
    // A short touch on a filled slot takes its hero out.
    gesture(p, 2, 0);
    EXPECT_EQ((std::vector<std::string>{"c1", "", "c3", "c4", "c5"}), slots(p));
    EXPECT_EQ("0 300 100 400 500", totals(p));
    EXPECT_FALSE(chosen(p, "Hero2"));
    // Chosen, the filter switched to its element and back: the overlay stays and select takes it out.
    select(p, "Hero6");
    EXPECT_EQ((std::vector<std::string>{"c1", "c6", "c3", "c4", "c5"}), slots(p));
    EXPECT_EQ("600 300 100 400 500", totals(p));
    d.fire(p, "UIButton_Btn_Fire");
    EXPECT_EQ(2, d_listItems(p));
    EXPECT_EQ("propertyBtn-Selected_02.png", d.image(p, "UIButton_Btn_Fire"));
    EXPECT_EQ("propertyBtn-NotSelect_02.png", d.image(p, "UIButton_Btn_All"));
    EXPECT_TRUE(chosen(p, "Hero6"));
    d.fire(p, "UIButton_Btn_All");
    EXPECT_TRUE(chosen(p, "Hero6"));
    select(p, "Hero6");
    EXPECT_EQ((std::vector<std::string>{"c1", "", "c3", "c4", "c5"}), slots(p));
    EXPECT_FALSE(chosen(p, "Hero6"));
    select(p, "Hero2");
    const std::string before = totals(p);
    // Each gesture starts on slot `from` and ends on slot `to` (0 a short touch, -1 off the slots).
    const struct
    {
        int from, to;
        std::vector<std::string> after;
    } cases[] = {
        {1, 4, {"c4", "c2", "c3", "c1", "c5"}},  // a swap
        {1, -1, {"c4", "c2", "c3", "c1", "c5"}}, // dropped off the slots: back in place
        {5, 0, {"c4", "c2", "c3", "c1", ""}},    // a tap empties the slot
        {5, 0, {"c4", "c2", "c3", "c1", ""}},    // a tap on an empty slot: nothing
        {5, 2, {"c4", "c2", "c3", "c1", ""}},    // a drag from an empty slot: nothing
        {2, 5, {"c4", "", "c3", "c1", "c2"}},    // onto an empty slot: the hero moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        gesture(p, c.from, c.to);
        EXPECT_EQ(c.after, slots(p));
        EXPECT_EQ("", d.text(p, "UIText_Drag_Level"));
        if (c.from == 1) {
            EXPECT_EQ(before, totals(p));
        }
    }
    EXPECT_EQ("200 300 100 400 0", totals(p));
    EXPECT_EQ("HeroLevelKey(20)", d.text(p, "UIText_HeroMember5_Level"));
    EXPECT_EQ("", d.text(p, "UIText_HeroMember2_Level"));
}

TEST_F(HeroSelectionTest, StarsSkillNameAndInfo)
{
    records();
    CGuiHeroSelection* p = open(2);
    ASSERT_TRUE(p);
    EXPECT_EQ("Fivefold", d.text(p, "UIText_TeamSkillName"));
    // A slot shows the one picture of its hero's star count (c2: three).
    EXPECT_EQ("Star3.png", d.image(p, "UITextrue_Member1_Star"));
    // Every entry draws all seven stars: nine stars light seven, none none.
    const struct
    {
        const char* hero;
        int lit;
        int slots;
    } stars[] = {{"Hero5", 7, 7}, {"Hero6", 0, 7}, {"Hero3", 4, 7}};
    for (const auto& s : stars) {
        SCOPED_TRACE(s.hero);
        const int i = indexOf(p, s.hero);
        ASSERT_GE(i, 0);
        int nLit = 0, nSlots = 0;
        for (int k = 1; k <= 7; ++k) {
            auto* pStar = dynamic_cast<KelvoUI::CUINode_Texture*>(
                entry(p, i)->getUINodeByName(("UITexture_HeroSelection_Star" + std::to_string(k)).c_str()));
            ASSERT_TRUE(pStar);
            nLit += pStar->getImageName() == "star_active.png" ? 1 : 0;
            nSlots += pStar->getImageName().empty() ? 0 : 1;
        }
        EXPECT_EQ(s.lit, nLit);
        EXPECT_EQ(s.slots, nSlots);
    }
    // The team's skill goes once its five no longer make the combination, and back.
    select(p, "Hero1");
    EXPECT_EQ("", d.text(p, "UIText_TeamSkillName"));
    EXPECT_FALSE(d.shown(p, "Text_TeamSkill_Caption"));  // no caption over nothing
    for (const char* szHero : {"Hero3", "Hero4", "Hero5"}) select(p, szHero);
    EXPECT_EQ("Fivefold", d.text(p, "UIText_TeamSkillName"));
    EXPECT_TRUE(d.shown(p, "Text_TeamSkill_Caption"));
    // Info opens the hero detail with the card's key.
    const int i = indexOf(p, "Hero4");
    auto* pInfo = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(entry(p, i)->getUINodeByName("UISpriteButton_HeroSelection_Info"));
    ASSERT_TRUE(pInfo);
    pInfo->onActivate();
    ASSERT_EQ(1u, d.openedWith(E_UIWND_HeroSelected).size());
    EXPECT_STREQ("c4", d.openedWith(E_UIWND_HeroSelected)[0].get_param(1)->getString());
}

TEST_F(HeroSelectionTest, UnchangedLineUpsCloseWithoutARequest)
{
    records();
    for (bool bPutBack : {false, true}) {
        SCOPED_TRACE(bPutBack ? "a hero out and back" : "untouched");
        CGuiHeroSelection* p = open(1);
        ASSERT_TRUE(p);
        if (bPutBack) {
            gesture(p, 3, 0);
            select(p, "Hero3");
            EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}), slots(p));
        }
        d.fire(p, "UISpriteButton_UpdateTeamMember");
        ASSERT_TRUE(d.pump());
        EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    }
    EXPECT_TRUE(d.methods().empty());
}

TEST_F(HeroSelectionTest, ASavedSwapIsStoredAndShownInTheCardTeamWindow)
{
    records();
    // The server answers the line-up with two stray rows outside the five positions.
    d.serverFixture("changeCardTeam",
                    R"({"code":1,"errMsg":"","info":{"SelfTeam":[)" +
                        team("T1", 1, 0, "e1", {{"c4", 1}, {"c2", 2}, {"c3", 3}, {"c1", 4}, {"c5", 5}, {"c6", 6}, {"c6", 0}}) +
                        "]}}");
    auto* p58 = d.push<CGuiTeamInstance>(E_UIWND_TeamInstance);
    ASSERT_TRUE(p58);
    d.fire(p58, "UISpriteButton_BookMarkDetail_Item1");
    auto* p = dynamic_cast<CGuiHeroSelection*>(d.held(E_UIWND_HeroSelection));
    ASSERT_TRUE(p && d.isOpen(E_UIWND_HeroSelection));
    gesture(p, 1, 4);
    d.fire(p, "UISpriteButton_UpdateTeamMember");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(std::vector<std::string>{"changeCardTeam"}, d.methods());
    EXPECT_EQ(R"({"TNCardTeamID":"T1","HeroCards":[{"TNUserHeroCardsID":"c4","Position":1},{"TNUserHeroCardsID":"c1","Position":4}],)"
              R"("TNUserID":")" + std::string(windowkit::kUserId) + R"("})",
              lastParam("changeCardTeam"));
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("UpdateSuccess", d.prompts().back().text);
    EXPECT_EQ("1|c4|\n2|c2|\n3|c3|\n4|c1|\n5|c5|\n",
              query(KelvoDB::TblUserData_TNCardTeamMember, "Position, TNUserHeroCardsID", "TNCardTeamID='T1'"));
    EXPECT_EQ("c1|1|\nc2|1|\nc3|1|\nc4|1|\nc5|1|\nc6|0|\n", query(KelvoDB::TblUserData_TNUserHeroCards, "TNUserHeroCardsID, Used"));
    EXPECT_EQ((std::vector<int>{1}), d.eventsTo(E_UIWND_TeamInstance));
    EXPECT_EQ("Hero4", d.text(p58, "UIText_BookMarkDetail_Item1_Name"));
    EXPECT_EQ("Hero1", d.text(p58, "UIText_BookMarkDetail_Item4_Name"));
}

TEST_F(HeroSelectionTest, ARefusalPromptsItsMessageAndKeepsTheWindow)
{
    records();
    d.serverFixture("changeCardTeam", R"({"code":-7,"errMsg":"TeamLocked","info":{}})");
    CGuiHeroSelection* p = open(1);
    ASSERT_TRUE(p);
    gesture(p, 5, 0);
    d.fire(p, "UISpriteButton_UpdateTeamMember");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(std::vector<std::string>{"changeCardTeam"}, d.methods());
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroSelection));
    ASSERT_FALSE(d.prompts().empty());
    EXPECT_EQ("TeamLocked", d.prompts().back().text);
    EXPECT_EQ("1|c1|\n2|c2|\n3|c3|\n4|c4|\n5|c5|\n",
              query(KelvoDB::TblUserData_TNCardTeamMember, "Position, TNUserHeroCardsID", "TNCardTeamID='T1'"));
    // Close leaves the store as it is.
    d.fire(p, "UISpriteButton_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    // Without a card team the window lists nothing; close does nothing and update closes it, sending nothing.
    CGuiTeamModel::purgeShared();
    CGuiHeroSelection* pEmpty = d.push<CGuiHeroSelection>(E_UIWND_HeroSelection);
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(0, d_listItems(pEmpty));
    d.fire(pEmpty, "UISpriteButton_Close");
    d.step(1);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroSelection));
    d.fire(pEmpty, "UISpriteButton_UpdateTeamMember");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSelection));
    EXPECT_EQ(std::vector<std::string>{"changeCardTeam"}, d.methods());
}

// A list longer than its view opens with the entries in view and builds the rest as frames
// pass; each entry shows its hero as the line-up stands when the entry is built.
TEST_F(HeroSelectionTest, ALongListBuildsItsEntriesAsFramesPass)
{
    const int kLong = 40;
    std::string cards;
    // The fewest and the most stars are in the line-up: one of them sorts last.
    for (int i = 1; i <= kLong; ++i) {
        const std::string key = "k" + std::to_string(i);
        const Card c = {key.c_str(), 9001 + i % 6, 1 + i % 5, 100 + i, i == 1 ? 2 : i == kLong ? 6 : 4};
        cards += (cards.empty() ? "" : ",") + card(c, i == 1 || i == kLong);
    }
    d.userRecords(R"({"TNUserHeroCards":[)" + cards + R"(],"UserCardTeam":[)" + team("T1", 1, 0, "", {{"k1", 1}, {"k40", 2}}) + "]}");
    CGuiHeroSelection* p = open(1);
    ASSERT_TRUE(p);
    ASSERT_EQ((std::vector<std::string>{"k1", "k40", "", "", ""}), slots(p));
    const int nOpened = builtEntries(p);
    EXPECT_GT(nOpened, 0);
    EXPECT_LT(nOpened, kLong);
    CGuiHeroTeamModel* pModel = CGuiHeroTeamModel::shared();
    const int nLast = pModel->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID("k1", 0) == kLong - 1 ? 0 : 1;
    ASSERT_EQ(kLong - 1, pModel->getCurrentpropertyResultListIndexWithStrTNUserHeroCardsID(slots(p)[nLast], 0));
    // Taken out through its slot before its entry is built: the entry shows it unchosen.
    const std::string strIn = slots(p)[1 - nLast];
    p->unSelectMemberWithStrTNUserHeroCardsID(nLast);
    for (int f = 0; f < 4 * kLong && builtEntries(p) < kLong; ++f) d.step(1);
    ASSERT_EQ(kLong, builtEntries(p));
    for (int i = 0; i < kLong; ++i) {
        SCOPED_TRACE(i);
        const SC_TNUserHeroCards* pCard = pModel->getHeroTeamMemberItemWithIndex(i, 0)->getCard();
        ASSERT_TRUE(pCard);
        auto* pAttack = dynamic_cast<KelvoUI::CUINode_Text*>(entry(p, i)->getUINodeByName("UIText_Property_Attack_Power"));
        ASSERT_TRUE(pAttack);
        EXPECT_EQ(std::to_string(pCard->AttackPower), pAttack->getText());
        KelvoUI::CUINode* pMark = entry(p, i)->getUINodeByName("Custom_HeroSelection_Selected_Container");
        ASSERT_TRUE(pMark);
        EXPECT_EQ(pCard->TNUserHeroCardsID == strIn, pMark->isVisible());
    }
}
