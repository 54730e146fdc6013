// Windows 85, 88 and 89: the heroes that can be resolved, the preview of what resolving one
// returns, the resolve over the stand-in server and the list of what it returned.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/HeroResolve/GuiHeroResolve.h"
#include "UIWindow/HeroResolve/GuiHeroResolveStart.h"
#include "UIWindow/HeroResolve/GuiHeroResolveSuc.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "resolve_test_env.h"

using namespace KelvoUI;

namespace resolvetest {
namespace {

// Checks the hero resolve windows from list to preview to result, against definitions and hero
// records that the fixture's constructor loads afresh for each test. A test pushes a window, reads
// its rows through the static helpers and fires a button; for a resolve, d.pump() then brings in
// the reply and d.step() lets windows open or close before the next look. The expected rows are
// worked out from the numbers in the constructor, so a change there changes what the tests further
// down must expect.
class ResolveWindowsTest : public ResolveTest
{
protected:
    ResolveWindowsTest()
    {
        d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,
          "MaxStars":7,"SmallIcon":"hero_s_1.png","PieceIcon":"pieceicon.png"}])");
        // Type 1 rows are looked up by the hero's stars, type 2 rows by its skill level. Type 2
        // stops at 2 on purpose: hero c has skill level 3, and the preview test needs a level
        // without a row.
        d.definitions("UpgradationDefinition", R"([
          {"UpgradationType":1,"StarNum":1,"Amount":5,"TotalNum":100},{"UpgradationType":1,"StarNum":2,"Amount":10,"TotalNum":200},
          {"UpgradationType":1,"StarNum":3,"Amount":20,"TotalNum":400},{"UpgradationType":1,"StarNum":4,"Amount":40,"TotalNum":800},
          {"UpgradationType":1,"StarNum":5,"Amount":60,"TotalNum":1600},{"UpgradationType":1,"StarNum":6,"Amount":80,"TotalNum":3200},
          {"UpgradationType":1,"StarNum":7,"Amount":100,"TotalNum":6400},
          {"UpgradationType":2,"StarNum":1,"Amount":1,"TotalNum":1},{"UpgradationType":2,"StarNum":2,"Amount":1,"TotalNum":2}])");
        d.definitions("ExpCardDefinition", R"([{"ExpCardDefinitionID":1,"ExpCardName":"Small Tome","SmallIcon":"expcard_1.png"}])");
        // The four heroes share one definition and differ in what the tests measure. Only d has
        // Used 1, so it must stay out of the list. c has more experience than b (70 against 50)
        // but fewer stars, which shows that stars decide the order first.
        d.userRecords(R"({"TNUserHeroCards":[
          {"TNUserHeroCardsID":"a","HeroDefinitionID":101,"Stars":1,"CardLevel":4,"TotalExp":40,"SkillDefinitionID":1,"SkillLevel":1,"Used":0},
          {"TNUserHeroCardsID":"b","HeroDefinitionID":101,"Stars":3,"CardLevel":9,"TotalExp":50,"SkillDefinitionID":1,"SkillLevel":2,"Used":0,
           "HP":700,"AttackPower":210,"RestoreHP":80,"DefensePower":120,"HeroPower":1300},
          {"TNUserHeroCardsID":"c","HeroDefinitionID":101,"Stars":2,"CardLevel":6,"TotalExp":70,"SkillDefinitionID":1,"SkillLevel":3,"Used":0},
          {"TNUserHeroCardsID":"d","HeroDefinitionID":101,"Stars":1,"CardLevel":2,"TotalExp":10,"SkillDefinitionID":1,"SkillLevel":1,"Used":1}]})");
    }
    // Opens the preview for the hero record with this key. The cast gives null when the window did
    // not open or is of another class, so callers assert the result before they use it.
    CGuiHeroResolveStart* start(const char* szKey)
    {
        return dynamic_cast<CGuiHeroResolveStart*>(d.pushWindow(E_UIWND_HeroResolveStart, wndtest::params(szKey)));
    }
    static CUIInterface* row(CUIWindow* w, const char* szList, int n)
    {
        auto* pList = w->getUINodeAs<CUINode_List>(szList);
        return pList ? pList->getItemByIndex(n) : nullptr;
    }
    static std::string text(CUIInterface* pItem, const char* szName)
    {
        auto* pText = pItem ? dynamic_cast<CUINode_Text*>(pItem->getUINodeByName(szName)) : nullptr;
        return pText && pText->getText() ? pText->getText() : "<none>";
    }
    static std::string image(CUIInterface* pItem, const char* szName)
    {
        auto* pImage = pItem ? dynamic_cast<CUINode_Texture*>(pItem->getUINodeByName(szName)) : nullptr;
        return pImage ? pImage->getImageName() : "<none>";
    }
    // Each row of a resolve list as "frame name number", the frame the visible one.
    static std::vector<std::string> rowsOf(CUIWindow* w)
    {
        std::vector<std::string> out;
        const int nCount = windowkit::WindowDriver::listItems(w, "List_HeroResolve");
        for (int i = 0; i < nCount; ++i) {
            CUIInterface* pItem = row(w, "List_HeroResolve", i);
            std::string frame;
            // "Textrue_" is eight characters long, so substr(8, 3) leaves "Pie", "Ski" or "Exp".
            // The names of visible frames are joined: a row showing two frames would read "PieSki"
            // and a row showing none would start with a blank, and both fail the comparison.
            for (const char* szFrame : {"Textrue_Piece_Frame", "Textrue_Skill_Frame", "Textrue_Exp_Frame"})
                if (pItem->getUINodeByName(szFrame)->isVisible()) frame += std::string(szFrame).substr(8, 3);
            out.push_back(frame + " " + text(pItem, "Text_HeroName") + " " + text(pItem, "Text_Num"));
        }
        return out;
    }
};



// Pieces add up over the stars reached: b has 3, giving 5 + 10 + 20 = 35, and c has 2, giving 5 +
// 10 = 15. Experience is the hero's own plus TotalNum of the stars below the present one: b gives
// 50 + 100 + 200 = 350, while a, at one star, gives just its own 40.
TEST_F(ResolveWindowsTest, ThePreviewCountsPiecesSkillCardsAndExperienceByStars)
{
    struct Case
    {
        const char* key;
        std::vector<std::string> rows;
    } cases[] = {
        {"a", {"Pie Aria X 5", "Ski Ember Lance X 1", "Exp ExpText 40"}},
        {"b", {"Pie Aria X 35", "Ski Ember Lance X 2", "Exp ExpText 350"}},
        // No skill row for skill level 3: the preview ends after the pieces.
        {"c", {"Pie Aria X 15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CGuiHeroResolveStart* w = start(c.key);
        ASSERT_TRUE(w);
        EXPECT_EQ(rowsOf(w), c.rows);
        // The window is closed and stepped before the next key, so that each pass reads a newly
        // opened preview.
        d.manager()->popUIWnd(E_UIWND_HeroResolveStart);
        d.step(1);
    }
    CGuiHeroResolveStart* w = start("b");
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w, "Text_Card_Name"), "Aria");
    EXPECT_EQ(d.text(w, "Text_Card_Level"), "9");
    EXPECT_EQ(d.text(w, "Text_HPNum") + " " + d.text(w, "Text_AttackNum") + " " + d.text(w, "Text_RestoreNum") + " " +
                  d.text(w, "Text_DefenseNum") + " " + d.text(w, "Text_HeroPowerNum"),
              "700 210 80 120 1300");
    EXPECT_EQ(d.text(w, "Text_SkillName"), "Ember Lance");
    // Hero b has three stars, so the third and fourth icons are the two sides of the limit.
    EXPECT_EQ(d.image(w, "Textrue_Star3"), "star_active.png");
    EXPECT_EQ(d.image(w, "Textrue_Star4"), "star_inactive.png");
    CUIInterface* pPieces = row(w, "List_HeroResolve", 0);
    EXPECT_EQ(image(pPieces, "Textrue_Piece_Frame"), "pieceicon.png");
    EXPECT_EQ(image(pPieces, "Textrue_Card"), "hero_s_1.png");
    EXPECT_EQ(image(row(w, "List_HeroResolve", 2), "Textrue_Card"), "Icon_Exp.png");
}

TEST_F(ResolveWindowsTest, TheListLeavesOutHeroesInUseAndOpensTheStartWindow)
{
    auto* w = dynamic_cast<CGuiHeroResolve*>(d.pushWindow(E_UIWND_HeroResolve, cc_params(), false));
    ASSERT_TRUE(w);
    ASSERT_EQ(d.listItems(w, "UIList_list"), 3);
    // Fewer stars first, then less experience.
    EXPECT_EQ(text(row(w, "UIList_list", 0), "Text_Card_Level"), "4");
    // Levels stand in for the heroes here: 4 is a, 6 is c and 9 is b.
    EXPECT_EQ(text(row(w, "UIList_list", 1), "Text_Card_Level"), "6");
    EXPECT_EQ(text(row(w, "UIList_list", 2), "Text_Card_Level"), "9");
    EXPECT_EQ(image(row(w, "UIList_list", 2), "Textrue_Item_Star3"), "star_active.png");
    EXPECT_EQ(image(row(w, "UIList_list", 2), "Textrue_Item_Star4"), "star_inactive.png");
    EXPECT_EQ(text(row(w, "UIList_list", 0), "Text_Skill"), "Ember Lance");
    auto* pButton = dynamic_cast<CUINode_SpriteButton*>(row(w, "UIList_list", 1)->getUINodeByName("Button_Select"));
    ASSERT_TRUE(pButton && pButton->getMenuItem());
    // The button sits inside a list row, so it is reached through that row and activated by its
    // menu item. Row 1 is hero c, whose key has to arrive as the start window's parameter.
    pButton->getMenuItem()->activate();
    d.step(1);
    ASSERT_EQ(d.openedWith(E_UIWND_HeroResolveStart).size(), 1u);
    EXPECT_STREQ(d.openedWith(E_UIWND_HeroResolveStart)[0].get_param(1)->getString(), "c");
    EXPECT_EQ(d.effects("sfxBtnCommon01"), 1);
}

TEST_F(ResolveWindowsTest, AResolveListsWhatCameBackAndClosingRefreshesTheCollege)
{
    // Amount and NewAmount differ on purpose in most entries. The result window has to show what
    // was gained, NewAmount: 5 pieces and not 12, 1 skill card and not 3, 2 tomes and not 7. The
    // entry with GoodsType 11 gets no row.
    d.serverFixture("decomposeHero", R"({"code":1,"errMsg":"","info":{
      "TNUserExpCards":[{"TNUserExpCardsID":"e1","ExpCardNum":1,"Amount":7,"NewAmount":2}],
      "TNStorage":[{"TNStorageID":"q1","GoodsType":11,"GoodsID":31,"Amount":1,"NewAmount":1},
                   {"TNStorageID":"p1","GoodsType":2,"GoodsID":1,"Amount":12,"NewAmount":5}],
      "TNUserSkillCards":[{"TNUserSkillCardsID":"k9","SkillDefinitionID":1,"Amount":3,"NewAmount":1}],
      "DeleteHero":"{card}"}})");
    // The college window is fetched before the resolve because the last check reads the events
    // sent to it.
    d.fetch(E_UIWND_HeroCollege);
    CGuiHeroResolveStart* w = start("a");
    ASSERT_TRUE(w);
    d.fire(w, "Button_StartResolve");
    // Looked at before d.pump(): the button has to go off with the tap itself, while the reply is
    // still outstanding.
    EXPECT_FALSE(d.enabled(w, "Button_StartResolve"));
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_EQ(lastParam("decomposeHero"), R"({"TNUserID":"10001","TNUserHeroCardsID":"a"})");
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroResolveStart));
    ASSERT_TRUE(d.isOpen(E_UIWND_HeroResolveSuc));
    CUIWindow* pSuc = d.held(E_UIWND_HeroResolveSuc);
    EXPECT_EQ(rowsOf(pSuc), (std::vector<std::string>{"Pie Aria X 5", "Ski Ember Lance X 1", "Exp Small Tome X 2"}));
    EXPECT_EQ(CUserData::shared()->getSCTNUserHeroCards("a"), nullptr);
    d.fire(pSuc, "Button_Confirm");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroResolveSuc));
    EXPECT_EQ(d.eventsTo(E_UIWND_HeroCollege), std::vector<int>{1});
}

// A refusal keeps both the hero record and the window, but the button stays off until the window
// is popped and pushed again.
TEST_F(ResolveWindowsTest, ARefusalKeepsTheStartButtonDisabledWithTheServersText)
{
    d.serverFixture("decomposeHero", R"({"code":3,"errMsg":"hero is locked","info":{}})");
    CGuiHeroResolveStart* w = start("b");
    ASSERT_TRUE(w);
    d.fire(w, "Button_StartResolve");
    ASSERT_TRUE(d.pump());
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroResolveStart));
    EXPECT_FALSE(d.enabled(w, "Button_StartResolve"));
    EXPECT_EQ(lastPrompt(), "hero is locked");
    EXPECT_NE(CUserData::shared()->getSCTNUserHeroCards("b"), nullptr);
    d.manager()->popUIWnd(E_UIWND_HeroResolveStart);
    d.step(1);
    w = start("b");
    ASSERT_TRUE(w);
    EXPECT_TRUE(d.enabled(w, "Button_StartResolve")) << "reopening enables it again";
}

}  // namespace
}  // namespace resolvetest
