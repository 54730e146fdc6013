// The VIP windows: the benefit pages of levels 1 to 15 with their marks and paging quirks, the
// header, and the used-up prompt of gold or stamina.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyDiamond/GuiVIPDescribe.h"
#include "UIWindow/BuyDiamond/GuiVipDesShwo.h"
#include "buy_test_env.h"

using namespace buytest;
using windowkit::WindowDriver;

namespace {

// Drives the VIP benefit window and the used-up prompt through a shared fixture. The constructor
// gives the driver a default player, fifteen VIP levels and four benefits, and a test then
// replaces the player or the levels before it pushes a window, since the window reads them on
// opening. The helpers turn a page into plain values, a list of benefit texts and one string for
// the page and its marks, so a whole page is compared at once.
class VipWindowsTest : public ::testing::Test
{
protected:
    VipWindowsTest()
    {
        d.player();
        // The thresholds rise by 100 a level: level 4 needs 400 and level 15 needs 1500.
        d.definitions("VIPDefinition", vipRows(15, 100));
        // Level 3 has three benefits in this store order; level 4 one; other levels none.
        d.definitions("VIPBenefitDefinition",
                      R"([{"VIPLevel":3,"BenefitType":14,"BenefitAmount":4,"BenefitDescription":"Refresh four times"},)"
                      R"({"VIPLevel":4,"BenefitType":11,"BenefitAmount":6,"BenefitDescription":"Stamina six times"},)"
                      R"({"VIPLevel":3,"BenefitType":11,"BenefitAmount":5,"BenefitDescription":"Stamina five times"},)"
                      R"({"VIPLevel":3,"BenefitType":12,"BenefitAmount":8,"BenefitDescription":"Gold eight times"}])");
        // The shared data object outlives a single test, so it is dropped here to keep an earlier
        // test's state out of this one.
        CGuiBuyDiamondData::purgeShared();
    }
    // The benefit texts the page lists.
    std::vector<std::string> benefits(CUIWindow* w)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < d.listItems(w, "List_Des"); ++i) texts.push_back(itemText(w, "List_Des", i, "Text_Des"));
        return texts;
    }
    // The page, whether each mark shows and the marks' levels, as "3 <2 4>".
    std::string page(CUIWindow* w)
    {
        // The space after the level stays even when the left mark is hidden, so page 1 reads "1
        // 2>" with two spaces, while page 15 without a right mark reads "15 <14".
        std::string text = d.text(w, "Text_VIP_DesLv") + " ";
        if (d.shown(w, "Custom_Pre")) text += "<" + d.text(w, "Text_Pre_VIP");
        if (d.shown(w, "Custom_Next")) text += " " + d.text(w, "Text_Next_VIP") + ">";
        return text;
    }

    WindowDriver d;
};

}  // namespace

TEST_F(VipWindowsTest, TheWindowOpensOnThePlayersLevelWithItsBenefitsInStoreOrder)
{
    d.player("\"VIPLevel\":3,\"CumulateRMB\":350");
    auto* w = d.push<CGuiVIPDescribe>(E_UIWND_VipDescribe);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(3, w->getPage());
    EXPECT_EQ("3 <2 4>", page(w));
    // The order is that of the definition rows, types 14, 11, 12, and not sorted by type; the
    // level 4 row between them is left out.
    EXPECT_EQ((std::vector<std::string>{"Refresh four times", "Stamina five times", "Gold eight times"}), benefits(w));
    EXPECT_EQ("3", d.text(w, "Text_Cur_VIPLv"));
    EXPECT_TRUE(d.shown(w, "Custom_MaxVip"));
    EXPECT_EQ("4", d.text(w, "Text_TargetVIP"));
    // Level 4 needs 400 and the player has 350, so 50 is missing and the bar stands at 350 / 400 =
    // 0.875.
    EXPECT_EQ("RechargeRMB(50)", d.text(w, "Text_BuyMore"));
    EXPECT_EQ("350/400", d.text(w, "Text_VipRatio"));
    EXPECT_NEAR(0.875f, d.progress(w, "Textrue_VipRatio"), 1e-4);
}

TEST_F(VipWindowsTest, PagingRunsFromOneToFifteenAndWrapsOnlyToTheRight)
{
    const struct
    {
        int level;
        // Clicks made in order after opening. From level 3, three times "L" goes 2, 1 and then
        // stays on 1, while "R" on 15 goes to 1.
        std::initializer_list<const char*> steps;  // "L" or "R"
        const char* shown;
        // Only levels 3 and 4 have benefits, so of these cases just the one ending on page 4 lists
        // any.
        std::size_t benefits;
    } cases[] = {
        {0, {}, "1  2>", 0},
        {1, {"L"}, "1  2>", 0},
        {3, {"R"}, "4 <3 5>", 1},
        {3, {"L", "L", "L"}, "1  2>", 0},
        {14, {"R"}, "15 <14", 0},
        {15, {"R"}, "1  2>", 0},
        {15, {"L"}, "14 <13 15>", 0},
        // Levels past the pages show page 1.
        {16, {}, "1  2>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Sixteen rows instead of the fixture's fifteen, so that level 16 is a defined level that
        // merely has no page.
        d.definitions("VIPDefinition", vipRows(16, 100));
        d.player("\"VIPLevel\":" + std::to_string(c.level));
        auto* w = d.push<CGuiVIPDescribe>(E_UIWND_VipDescribe);
        ASSERT_NE(nullptr, w);
        for (const char* szStep : c.steps) {
            if (szStep[0] == 'L') {
                w->onBtnClick_ButtonLeft();
            } else {
                w->onBtnClick_ButtonRight();
            }
        }
        EXPECT_EQ(c.shown, page(w));
        EXPECT_EQ(c.benefits, benefits(w).size());
        // Removes the window so that the next case opens it anew on its own player's level.
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

TEST_F(VipWindowsTest, AtTheTopTheRatioUsesTheTopLevelsOwnThreshold)
{
    d.player("\"VIPLevel\":15,\"CumulateRMB\":1200");
    auto* w = d.push<CGuiVIPDescribe>(E_UIWND_VipDescribe);
    ASSERT_NE(nullptr, w);
    // Custom_MaxVip shows while there is a next level to reach and is hidden at the top, the
    // reverse of what its name suggests.
    EXPECT_FALSE(d.shown(w, "Custom_MaxVip"));
    EXPECT_EQ("1200/1500", d.text(w, "Text_VipRatio"));
    // There is no level 16 to aim for, so the bar measures against level 15's own 15 * 100: 1200 /
    // 1500 = 0.8.
    EXPECT_NEAR(0.8f, d.progress(w, "Textrue_VipRatio"), 1e-4);
    EXPECT_EQ("15 <14", page(w));
}

TEST_F(VipWindowsTest, WithoutAPlayerRecordNothingIsShown)
{
    d.noPlayer();
    auto* w = d.push<CGuiVIPDescribe>(E_UIWND_VipDescribe);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, d.listItems(w, "List_Des"));
    // Without a player there is no level to open on, and the page falls back to 1.
    EXPECT_EQ(1, w->getPage());
}

TEST_F(VipWindowsTest, TheButtonsCloseOrLeadToTheDiamondWindow)
{
    auto* w = d.push<CGuiVIPDescribe>(E_UIWND_VipDescribe);
    // Counted before the click, so that the check below sees just the sound this button adds.
    const int nSounds = d.effects("sfxBtnCommon01");
    d.fire(w, "Button_BuyDiamond");
    d.step(2);
    EXPECT_EQ(nSounds + 1, d.effects("sfxBtnCommon01"));
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyDiamond));
    EXPECT_FALSE(d.isOpen(E_UIWND_VipDescribe));
    // Clears the diamond window opened by the first button; otherwise the last check could not
    // tell that closing leaves it shut.
    d.manager()->clearAllUIWnd();
    d.step(2);
    w = d.push<CGuiVIPDescribe>(E_UIWND_VipDescribe);
    d.fire(w, "UIButton_Close");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_VipDescribe));
    EXPECT_FALSE(d.isOpen(E_UIWND_BuyDiamond));
}

TEST_F(VipWindowsTest, TheUsedUpPromptNamesGoldOrStaminaAndLeadsToTheBenefits)
{
    const struct
    {
        const char* name;
        std::initializer_list<int> params;
        bool withList;
        // The prompt expected for the parameters. Anything but exactly one value falls back to
        // gold, whereas a single unknown value gives no prompt at all.
        std::vector<std::string> notes;
    } cases[] = {
        {"stamina", {2}, true, {"BuyPowerNumZeroDes"}},
        {"gold", {1}, true, {"BuyGoldNumZero"}},
        {"no parameter", {}, false, {"BuyGoldNumZero"}},
        {"an unknown kind", {5}, true, {}},
        // Two values are not a kind.
        {"two values", {2, 2}, true, {"BuyGoldNumZero"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives null both for a failed push and for a window of another class, and the
        // assertion below catches either.
        auto* w = dynamic_cast<CGuiVipDesShwo*>(
            d.pushWindow(E_UIWND_VipDesShow, c.withList ? wndtest::params(c.params) : cc_params(), c.withList));
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.notes, d.notes(w, "NotePad_Prompt"));
        d.fire(w, "Button_Cancel");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_VipDesShow));
        EXPECT_FALSE(d.isOpen(E_UIWND_VipDescribe));
    }
    auto* w = d.push<CGuiVipDesShwo>(E_UIWND_VipDesShow, {2});
    d.fire(w, "Button_Confirm");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_VipDesShow));
    EXPECT_TRUE(d.isOpen(E_UIWND_VipDescribe));
    // Asserted before the index below is used. The benefit window is opened once and without
    // parameters.
    ASSERT_EQ(1u, d.openedWith(E_UIWND_VipDescribe).size());
    EXPECT_EQ(0u, d.openedWith(E_UIWND_VipDescribe)[0].size());
}
