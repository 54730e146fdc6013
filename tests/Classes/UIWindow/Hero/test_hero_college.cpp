// The hero college (window 19): its tabs, its rows in the college order, the red dot, and the
// row that opens the detail window; and a picture of windows 19 and 20.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/Hero/GuiHeroCollege.h"
#include "UIWindow/Hero/GuiHeroSelected.h"
#include "ListRows.h"
#include "hero_detail_env.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace herotest {
namespace {

// The "all" tab last: it starts pressed, so disabled.
const char* const kTabs[] = {"Button_HeroWater", "Button_HeroFire", "Button_HeroWood",
                             "Button_HeroLight", "Button_HeroDark", "Button_HeroAll"};

// Opens the college and reads single rows of its list. The row helpers accept a null row and
// answer "<missing>" or false, so a row that isn't there shows up as a failed comparison and not
// as a crash.
class HeroCollegeTest : public HeroDetailTest
{
protected:
    // The frame stepped after the push lets the window settle before a test looks at it. The
    // expectation doesn't stop the test, so the pointer returned can be null.
    CGuiHeroCollege* open()
    {
        auto* w = d.push<CGuiHeroCollege>(E_UIWND_HeroCollege);
        EXPECT_TRUE(w);
        d.step(1);
        return w;
    }
    // The index counts from 0 within the tab now shown, not within the whole college order.
    static CUIInterface* row(CGuiHeroCollege* w, int nRow)
    {
        auto* pList = w->getUINodeAs<CUINode_List>("UIList_list");
        return pList ? pList->getItemByIndex(nRow) : nullptr;
    }
    // Unlike rowText(), a missing image node is also recorded as a failure of its own, with the
    // node's name.
    static std::string rowImage(CUIInterface* pRow, const std::string& strName)
    {
        auto* pImage = pRow ? dynamic_cast<CUINode_Texture*>(pRow->getUINodeByName(strName.c_str())) : nullptr;
        EXPECT_TRUE(pImage) << strName;
        return pImage ? pImage->getImageName() : "<missing>";
    }
    static std::string rowText(CUIInterface* pRow, const char* szName)
    {
        auto* pText = pRow ? dynamic_cast<CUINode_Text*>(pRow->getUINodeByName(szName)) : nullptr;
        return pText && pText->getText() ? pText->getText() : "<missing>";
    }
    // A missing row or node counts as not shown.
    static bool rowShown(CUIInterface* pRow, const char* szName)
    {
        CUINode* pNode = pRow ? pRow->getUINodeByName(szName) : nullptr;
        return pNode && pNode->isVisible();
    }
    // Activates the button's menu item directly, without a touch at a screen position. A failed
    // assertion leaves only this helper, so callers check for the detail window themselves.
    void tapRow(CGuiHeroCollege* w, int nRow)
    {
        CUIInterface* pRow = row(w, nRow);
        auto* pButton = pRow ? dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("Button_Select")) : nullptr;
        ASSERT_TRUE(pButton && pButton->getMenuItem()) << "row " << nRow;
        pButton->getMenuItem()->activate();
        d.step(1);
    }
    // Reads all seven star nodes, more than the MaxStars of 5, so that tests also see what happens
    // to the surplus ones.
    static std::vector<std::string> stars(CUIInterface* pRow)
    {
        std::vector<std::string> out;
        for (int k = 1; k <= 7; ++k) out.push_back(rowImage(pRow, "Textrue_Item_Star" + std::to_string(k)));
        return out;
    }
};

TEST_F(HeroCollegeTest, NoHeroCardsGiveEmptyListsOnEveryTab)
{
    cards({}, 0, 0);
    CGuiHeroCollege* w = open();
    EXPECT_FALSE(d.enabled(w, "Button_HeroAll"));
    EXPECT_TRUE(d.enabled(w, "Button_HeroFire"));
    EXPECT_TRUE(d.shown(w, "Textrue_HeroAll"));
    EXPECT_FALSE(d.shown(w, "Textrue_HeroWater"));
    EXPECT_EQ(d.image(w, "Textrue_TextHeroAll"), "heroTextSelect6.png");
    EXPECT_EQ(d.image(w, "Textrue_TextHeroWater"), "heroTextNormal1.png");
    // Each tab is disabled while it is the current one, which is how the loop knows that the tap
    // took effect.
    for (const char* szTab : kTabs) {
        SCOPED_TRACE(szTab);
        d.fire(w, szTab);
        EXPECT_FALSE(d.enabled(w, szTab));
        EXPECT_EQ(d.listItems(w, "UIList_list"), 0);
    }
    // One sound for each of the six taps above; opening the window adds none.
    EXPECT_EQ(d.effects("sfxBtnCommon01"), 6);
}

TEST_F(HeroCollegeTest, AFireRowOpensTheDetailAtItsPlaceInTheWholeOrder)
{
    // Eight cards in order of total exp; the Fire ones (element 2) are at 2, 5 and 7.
    std::vector<HeroCard> vecCards;
    // The cards differ only in key, element and total exp. The exp falls from 1000 to 930 in steps
    // of 10, so the college order is c0 to c7.
    for (int i = 0; i < 8; ++i) {
        HeroCard c;
        c.key = "c" + std::to_string(i);
        c.used = 0;
        c.stars = 1;
        c.level = 3;
        c.totalExp = 1000 - i * 10;
        c.porperty = (i == 2 || i == 5 || i == 7) ? 2 : 1;
        vecCards.push_back(c);
    }
    cards(vecCards, 0, 0);
    CGuiHeroCollege* w = open();
    EXPECT_EQ(d.listItems(w, "UIList_list"), 8);
    d.fire(w, "Button_HeroFire");
    EXPECT_EQ(w->getCurTab(), CGuiHeroCollege::E_HeroType_Fire);
    ASSERT_EQ(d.listItems(w, "UIList_list"), 3);
    EXPECT_TRUE(d.shown(w, "Textrue_HeroFire"));
    EXPECT_FALSE(d.shown(w, "Textrue_HeroAll"));
    EXPECT_EQ(d.image(w, "Textrue_TextHeroFire"), "heroTextSelect2.png");
    EXPECT_EQ(d.image(w, "Textrue_TextHeroAll"), "heroTextNormal6.png");

    // Row 2 of the Fire tab is the third Fire card, c7. The detail must get its index in the whole
    // order, 7, and not the row number 2.
    tapRow(w, 2);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroSelected));
    EXPECT_EQ(data()->m_nHeroIndex, 7);
    EXPECT_EQ(data()->getCurHeroKey(), "c7");
    // From there the detail window's arrows walk the whole order.
    auto* pDetail = d.fetch<CGuiHeroSelected>(E_UIWND_HeroSelected);
    ASSERT_TRUE(pDetail);
    // c7 is the last of eight, so going right wraps round to c0, which isn't a Fire card: the
    // arrows ignore the tab's filter.
    d.fire(pDetail, "Button_Right");
    EXPECT_EQ(data()->getCurHeroKey(), "c0");

    // Event 1 keeps the tab.
    d.manager()->postEvent(E_UIWND_HeroCollege, 1);
    d.step(1);
    EXPECT_EQ(w->getCurTab(), CGuiHeroCollege::E_HeroType_Fire);
    EXPECT_EQ(d.listItems(w, "UIList_list"), 3);
}

TEST_F(HeroCollegeTest, RowsShowTheCardStarsStatusAndSkill)
{
    // The hero keeps the defaults of key h1, element 2 and used 1. At level 7 its total exp is 7 *
    // 6 * 100 / 2 = 2100 against 1000 for the spare, and it is expected in row 0.
    HeroCard hero;
    hero.stars = 3;
    hero.level = 7;
    HeroCard spare;
    spare.key = "h2";
    spare.definition = 102;
    spare.porperty = 1;
    spare.used = 0;
    spare.stars = 1;
    cards({hero, spare}, 0, 0);
    CGuiHeroCollege* w = open();
    CUIInterface* pRow = row(w, 0);
    ASSERT_TRUE(pRow);
    EXPECT_EQ(rowText(pRow, "Text_Card_Name"), "CardNameAndLv(Aria,7)");
    EXPECT_EQ(rowImage(pRow, "Textrue_Card"), "hero_s_1.png");
    EXPECT_EQ(rowText(pRow, "Text_Skill"), "Tide");
    EXPECT_EQ(rowImage(pRow, "Textrue_SkillPic"), "skill_1.png");
    EXPECT_TRUE(rowShown(pRow, "Textrue_Status"));
    EXPECT_EQ(rowImage(pRow, "Textrue_Status"), n_HeroCollege::szHeroStatePng);
    // The spare card has used 0, so its status picture stays hidden.
    EXPECT_FALSE(rowShown(row(w, 1), "Textrue_Status"));
    const std::string on = "star_active.png", off = "star_inactive.png";
    // 3 of MaxStars 5: three active and four inactive in the "all" tab.
    EXPECT_EQ(stars(pRow), (std::vector<std::string>{on, on, on, off, off, off, off}));

    // Only the hero has element 2, so it is row 0 here as well.
    d.fire(w, "Button_HeroFire");
    pRow = row(w, 0);
    ASSERT_TRUE(pRow);
    // Only MaxStars (5) images are set in an element tab; the rest keep the layout's.
    EXPECT_EQ(stars(pRow), (std::vector<std::string>{on, on, on, off, off, "", ""}));
    EXPECT_EQ(rowImage(pRow, "Textrue_Status"), n_HeroCollege::szHeroStatePng);
    // The Water tab holds the spare card alone. As it isn't in use, no status image is set and the
    // name stays empty.
    d.fire(w, "Button_HeroWater");
    EXPECT_EQ(rowImage(row(w, 0), "Textrue_Status"), "");
}

TEST_F(HeroCollegeTest, TheRedDotForLevelUpsStopsAfterLevelTen)
{
    // Adds a player level of 12, where heroes are capped at 25, beside level 10 with its cap of
    // 20.
    d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":20},{"Level":12,"MaxLevel":25}])");
    // The player's level, the hero's level and the hero pieces decide whether the dot is expected;
    // gold and exp cards are the same in each case.
    struct Case
    {
        int playerLevel;
        int heroLevel;
        int pieces;
        bool dot;
    };
    // The five exp cards give 500 exp, just what cardJson() puts between level 5 (1000) and level
    // 6 (1500). Level 20 equals the cap at player level 10, so exp can't help there. With 2 stars,
    // evolving to 3 takes 10 pieces and 5000 gold, which only the third case can pay, as the
    // others have no pieces.
    const Case cases[] = {
        {10, 5, 0, true},    // can level up, the player is at most level 10
        {12, 5, 0, false},   // can level up, but the player is past level 10
        {12, 30, 10, true},  // can evolve
        {10, 20, 0, false},  // at the cap and nothing to evolve with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerLevel << "/" << c.heroLevel);
        // Player and cards are set before the window opens, so its rows are built from this case's
        // data.
        d.player("\"Level\":" + std::to_string(c.playerLevel) + ",\"GameCurrency\":100000");
        HeroCard hero;
        hero.level = c.heroLevel;
        cards({hero}, c.pieces, 0, R"([{"TNUserExpCardsID":"s100","ExpCardNum":1,"Amount":5}])");
        CGuiHeroCollege* w = open();
        EXPECT_EQ(rowShown(row(w, 0), "Textrue_RedNode"), c.dot);
        // Closing the window here makes the next case open a new one.
        d.manager()->popUIWnd(E_UIWND_HeroCollege);
        d.step(1);
    }
}

// 3,000 cards: the opening builds the rows in view, the rest follow a page at a time and the list
// is whole within 60 frames, showing what it shows when every waiting row is built in one frame;
// a row built late still opens the detail at its own place.
TEST_F(HeroCollegeTest, ThreeThousandCardsFillWithinSixtyFramesAsTheWholeList)
{
    const int kCards = 3000;
    std::vector<HeroCard> vecCards;
    for (int i = 0; i < kCards; ++i) {
        HeroCard c;
        c.key = "c" + std::to_string(i);
        // Every ninth card is in use, so the college order needn't follow the creation order. The
        // test therefore asks CUserData for the order further down and doesn't work it out from i.
        c.used = i % 9 == 0;
        c.stars = 1 + i % 5;
        c.level = 1 + i % 20;
        // Totals fall by 7 a card, from 100000 to 79007, so no two cards tie and the order is the
        // same on each run.
        c.totalExp = 100000 - i * 7;
        // The element cycles through 1 to 5, which gives each of them 600 of the 3,000 cards. That
        // is the kCards / 5 expected in the Fire tab.
        c.porperty = 1 + i % 5;
        c.definition = i % 4 ? 101 : 102;
        vecCards.push_back(c);
    }
    cards(vecCards, 0, 0);
    const char* const kList = "UIList_list";
    struct Case
    {
        const char* szTab;  // nullptr: the tab the window opens on
        int nRows;
    };
    for (const Case& c : {Case{nullptr, kCards}, Case{"Button_HeroFire", kCards / 5}}) {
        SCOPED_TRACE(c.szTab ? c.szTab : "all");
        std::vector<std::string> paged, whole;
        // The first pass lets the list fill by pages, the second builds it in one go as the
        // reference. Both open a new window on the same cards.
        for (bool bWhole : {false, true}) {
            auto* w = d.push<CGuiHeroCollege>(E_UIWND_HeroCollege);
            ASSERT_TRUE(w);
            if (c.szTab) d.fire(w, c.szTab);
            // Counted before any frame is stepped here: some rows must exist already, but not all,
            // or there would be no paging to test.
            const int nOpened = windowkit::listItemCount(w, kList);
            EXPECT_GT(nOpened, 0);
            EXPECT_LT(nOpened, c.nRows);
            // Has to be asked for before the loop steps its first frame, since the check below
            // wants the list whole after exactly one.
            if (bWhole) windowkit::buildWholeNextFrame(w, kList);
            int nFrames = 0;
            // The frame limit makes a list that stops filling fail at the assertion below and not
            // hang the test.
            while (nFrames < 60 && windowkit::listItemCount(w, kList) < c.nRows) {
                d.step(1);
                ++nFrames;
            }
            ASSERT_EQ(c.nRows, windowkit::listItemCount(w, kList));
            if (bWhole) { EXPECT_EQ(1, nFrames); }
            (bWhole ? whole : paged) = windowkit::listRows(w, kList);
            // The tap comes after the rows were read, so opening the detail can't affect the texts
            // being compared.
            if (!bWhole) {
                // The last row, built frames after the opening, opens the detail at its card.
                tapRow(w, c.nRows - 1);
                EXPECT_TRUE(d.isOpen(E_UIWND_HeroSelected));
                const std::vector<SC_TNUserHeroCards*> order = CUserData::shared()->getVecSCTNUserHeroCards_UseInHeroCollege();
                // On the opening tab the last row is simply the last card, index 2999. On the Fire
                // tab the loop walks back from there to the last card with the Fire element.
                int nLast = kCards - 1;
                while (c.szTab && nLast > 0 && order[nLast]->Porperty != CGuiHeroCollege::E_HeroType_Fire) --nLast;
                EXPECT_EQ(data()->m_nHeroIndex, nLast);
                EXPECT_EQ(data()->getCurHeroKey(), order[nLast]->TNUserHeroCardsID);
                // The detail is closed before the college under it, so the second pass starts
                // without either window.
                d.manager()->popUIWnd(E_UIWND_HeroSelected);
            }
            d.manager()->popUIWnd(E_UIWND_HeroCollege);
            d.step(1);
        }
        // Equal sizes are asserted first because the loop indexes both vectors with one counter.
        // The loop stops at the first differing row and so reports one failure, not thousands.
        ASSERT_EQ(paged.size(), whole.size());
        for (size_t i = 0; i < paged.size(); ++i) ASSERT_EQ(whole[i], paged[i]) << "row " << i;
    }
}

// A plain TEST, because it needs a driver in pixel mode and the fixture brings its own. It
// therefore repeats the purging and the definitions that the fixture would do.
TEST(HeroWindowsPicture, PixelModeScreenshotsOfTheCollegeAndTheDetail)
{
    CGUIHeroUpgradeData::purgeShared();
    windowkit::WindowDriver pixels(cocos2d::testkit::Harness::kPixels);
    pixels.player("\"Level\":10,\"GameCurrency\":100000");
    pixels.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_1.png","LargeIcon":"hero_l_1.png"},
      {"HeroDefinitionID":102,"HeroNum":2,"HeroName":"Brann","Porperty":1,"MinStars":1,"MaxStars":5,"MinLevel":1,
       "MaxLevel":30,"LevelStepExp":100,"SkillDefinitionID":4010,"SmallIcon":"hero_s_2.png","LargeIcon":"hero_l_2.png"}])");
    pixels.definitions("SkillDefinition", R"([{"SkillDefinitionID":4010,"SkillName":"Tide","MaxLevel":5,"SkillIcon":"skill_1.png",
                                                "SkillDescription":"Washes a row of pearls"}])");
    pixels.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":20}])");
    pixels.definitions("SkillEffectDefinition", R"([{"SkillDefinitionID":4010,"SkillLevel":1,"ReleaseFrequency":8}])");
    // Only the rows the two cards can ask for next are given or needed by h1: 2 stars going to 3,
    // and skill level 1 going to 2. With 4 of 10 pieces and 3 of 7 skill cards, h1 falls short of
    // both.
    pixels.definitions("UpgradationDefinition", R"([{"UpgradationType":1,"StarNum":3,"Amount":10,"Cost":5000},
                                                     {"UpgradationType":2,"StarNum":2,"Amount":7,"Cost":1000}])");
    HeroCard a, b;
    a.stars = 2;
    // cardJson() is public and static, so it can be used here without the fixture.
    auto cardJson = &HeroDetailTest::cardJson;
    b.key = "h2";
    b.definition = 102;
    b.porperty = 1;
    b.used = 0;
    b.stars = 3;
    pixels.userRecords(R"({"TNUserHeroCards":[)" + cardJson(a) + "," + cardJson(b) +
                       R"(],"TNStorage":[{"TNStorageID":"p1","GoodsType":2,"GoodsID":1,"Amount":4}],
                          "TNUserSkillCards":[{"TNUserSkillCardsID":"k1","SkillDefinitionID":4010,"Amount":3}]})");
    // No college row is tapped in this test, so the current hero must be set by hand before the
    // detail window opens.
    ASSERT_TRUE(CGUIHeroUpgradeData::shared()->setHeroData("h1"));
    struct Shot
    {
        E_UIWindowId id;
        const char* file;
    };
    for (const Shot& s : {Shot{E_UIWND_HeroCollege, "/hero_college.png"}, Shot{E_UIWND_HeroSelected, "/hero_detail.png"}}) {
        SCOPED_TRACE(s.file);
        ASSERT_NE(nullptr, pixels.push(s.id));
        // Frames must run after the push so that the window has been drawn when the picture is
        // taken.
        pixels.step(2);
        ASSERT_TRUE(pixels.keepScreenshot(s.file));
        EXPECT_TRUE(pixels.looksDrawn());
        // Each window is closed before the next opens, so the detail's picture doesn't have the
        // college beneath it.
        pixels.manager()->popUIWnd(s.id);
        pixels.step(1);
    }
    // Leaves no current hero behind in the singleton for whichever test runs next.
    CGUIHeroUpgradeData::purgeShared();
}

}  // namespace
}  // namespace herotest
