/*
 * Drives the level-up window and the returned-cards window with taps and frames, and compares what
 * they show with the shared hero data behind them. A test first sets gold, hero and stacks, then
 * opens the window, which works on that data. A tap on a list row moves a card from the working
 * list into a slot, a tap on the slot moves it back, and the start button sends a request whose
 * reply arrives when the driver is pumped. The picture tests draw real pixels and run without the
 * fixture, so they purge the shared data themselves before and after.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "UIWindow/Hero/GuiHeroReturnExp.h"
#include "UIWindow/Hero/GuiHeroUpgrade.h"
#include "UIWindow/UIWindowManager.h"
#include "hero_test_env.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"

using namespace KelvoUI;

namespace herotest {
namespace {

// Builds on the hero fixture with helpers that open the level-up window and tap its card rows.
class HeroWindowTest : public HeroTest
{
protected:
    // The data is set before the push, because the window reads it while opening. The single frame
    // afterwards lets the window settle. A failed push is reported but not fatal here, so null can
    // reach the caller.
    CGuiHeroUpgrade* open(int nTotalExp, int nLevel, const std::string& strStacks, int nTargetLevel)
    {
        hero(nTotalExp, nLevel, 2, strStacks, nTargetLevel);
        CGuiHeroUpgrade* pWindow = d.push<CGuiHeroUpgrade>(E_UIWND_HeroUpgrade);
        EXPECT_TRUE(pWindow);
        d.step(1);
        return pWindow;
    }
    // Gives null when the list, the row or its button is missing, which includes a row that is not
    // built yet.
    CUINode_SpriteButton* rowButton(CUIWindow* pWindow, int nRow)
    {
        auto* pList = pWindow->getUINodeAs<CUINode_List>("List_ExpCard");
        CUIInterface* pItem = pList ? pList->getItemByIndex(nRow) : nullptr;
        return pItem ? dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")) : nullptr;
    }
    // Activates the menu item directly, so no touch position is involved. A failed assertion
    // leaves this helper alone, and the calling test runs on.
    void tapRow(CUIWindow* pWindow, int nRow)
    {
        CUINode_SpriteButton* pButton = rowButton(pWindow, nRow);
        ASSERT_TRUE(pButton && pButton->getMenuItem()) << "row " << nRow;
        pButton->getMenuItem()->activate();
        d.step(1);
    }
    std::string lastPrompt()
    {
        std::vector<windowkit::Prompt> prompts = d.prompts();
        return prompts.empty() ? "<none>" : prompts.back().text;
    }
    int state() { return data()->m_nUpgradeState; }
};

TEST_F(HeroWindowTest, CardsOfOneStackShareASlot)
{
    CGuiHeroUpgrade* w = open(250, 3, kStacks, 20);
    EXPECT_EQ(state(), E_HeroUpgrade_NoCardPlaced);
    EXPECT_EQ(d.listItems(w, "List_ExpCard"), 2);
    EXPECT_EQ(d.text(w, "Text_Hero_Lv"), "Lv. ");
    // Two taps on one row fill one slot twice: 2 * 100 = 200 experience, and the second slot stays
    // disabled.
    tapRow(w, 0);
    tapRow(w, 0);
    EXPECT_EQ(d.text(w, "Text_Exp_Amount1"), "2");
    EXPECT_TRUE(d.enabled(w, "Button_ExpCard1"));
    EXPECT_FALSE(d.enabled(w, "Button_ExpCard2"));
    EXPECT_EQ(data()->m_stUpgradeData.TotalExp, 200);
    EXPECT_EQ(d.text(w, "Text_Gain_ExpNum"), "200");
    EXPECT_TRUE(d.enabled(w, "Button_Start_Upgrade"));

    // A tap on a slot returns a single card, not the whole stack. The slot falls to 1 and the
    // stack of five is back at 4; the next tap empties the slot and disables the start button
    // again.
    d.fire(w, "Button_ExpCard1");
    EXPECT_EQ(d.text(w, "Text_Exp_Amount1"), "1");
    EXPECT_EQ(data()->m_vecWorkExpCard[0].Amount, 4);
    d.fire(w, "Button_ExpCard1");
    EXPECT_FALSE(d.enabled(w, "Button_ExpCard1"));
    EXPECT_FALSE(d.enabled(w, "Button_Start_Upgrade"));
    EXPECT_EQ(state(), E_HeroUpgrade_NoCardPlaced);

    // A reply's "UserData" may replace the hero-card section; the window reads the new record.
    d.userRecords(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Stars":2,"CardLevel":4,"TotalExp":700}]})");
    // The tap makes the window refresh its texts, so level 4 can come only from the record that
    // was just loaded.
    tapRow(w, 1);
    EXPECT_EQ(d.text(w, "Text_Hero_Level"), "4");
}

TEST_F(HeroWindowTest, ASeventhStackLightsTheSlotsForAMoment)
{
    std::string strSeven = "[";
    for (int i = 1; i <= 7; ++i)
        strSeven += std::string(i > 1 ? "," : "") + R"({"TNUserExpCardsID":"t)" + std::to_string(i) + R"(","ExpCardNum":3,"Amount":1})";
    CGuiHeroUpgrade* w = open(250, 3, strSeven + "]", 20);
    // Six different stacks take the six slots, one each.
    for (int nRow = 0; nRow < 6; ++nRow) tapRow(w, nRow);
    EXPECT_EQ(data()->getFillExpCardPosCount(), 6);
    EXPECT_FALSE(d.shown(w, "Textrue_HighLight1"));
    // With no slot free the seventh card is not taken, so its stack keeps its one card, and the
    // highlights point to the slots that have to be emptied first.
    tapRow(w, 6);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(d.shown(w, ("Textrue_HighLight" + std::to_string(i)).c_str()));
    EXPECT_EQ(data()->m_vecWorkExpCard[6].Amount, 1);
    // At 60 frames a second the 24 frames are 0.4 s, by which time the highlights must be gone.
    d.step(24);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(d.shown(w, ("Textrue_HighLight" + std::to_string(i)).c_str()));
}

TEST_F(HeroWindowTest, PreviewCapsAtTheTargetAndStartChecksTheFullCost)
{
    // One short of the 1000 that the card will cost.
    gold(999);
    // The target level 6 starts at 1500, so 300 are missing. The card would bring the hero to
    // 2200, past the target, which is why the preview stops at 6 with a full bar.
    CGuiHeroUpgrade* w = open(1200, 5, R"([{"TNUserExpCardsID":"s1000","ExpCardNum":2,"Amount":1}])", 6);
    tapRow(w, 0);
    EXPECT_EQ(d.text(w, "Text_Hero_Level_upgrade"), "6");
    EXPECT_FLOAT_EQ(d.progress(w, "Textrue_Level_UpExp"), 1.0f);
    EXPECT_EQ(d.text(w, "Text_MaxNeedExpNum"), "300");
    // The gold shown is what the level-up charges: the whole card, past the cap too.
    EXPECT_EQ(d.text(w, "Text_Cost_GoldNum"), "1000");
    CUINode* pGold = w->getUINodeByName("Text_Cost_GoldNum");
    ASSERT_TRUE(pGold);
    EXPECT_EQ(pGold->getColor().g, 0);  // red
    // The tag marks an action that runs on the gold text while the cost can't be paid.
    EXPECT_NE(pGold->getActionByTag(0x4255), nullptr);

    // The refusal happens in the window itself: a prompt appears, the state changes and no request
    // leaves.
    d.fire(w, "Button_Start_Upgrade");
    EXPECT_EQ(lastPrompt(), CUIWindow::str("GoldNotEnough"));
    EXPECT_EQ(state(), E_HeroUpgrade_Refused);
    EXPECT_TRUE(d.methods().empty());

    gold(1000);
    // The card is taken out and placed again so that the window weighs the cost against the new
    // gold. The text then turns from red to its normal colour and the tagged action is gone.
    d.fire(w, "Button_ExpCard1");
    tapRow(w, 0);
    EXPECT_EQ(pGold->getColor().g, 200);
    EXPECT_EQ(pGold->getActionByTag(0x4255), nullptr);
}

TEST_F(HeroWindowTest, LevelUpAnimationRunsThroughTheLevelsGained)
{
    // Both windows have to exist before the level-up starts, as the events sent to them are
    // checked further down.
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    d.manager()->FetchUIWnd(E_UIWND_HeroSelected, true);
    CGuiHeroUpgrade* w = open(250, 3, kStacks, 20);
    // Collects the state at four moments: on opening, after the start, after the animation and
    // after closing.
    std::vector<int> states = {state()};
    tapRow(w, 1);
    tapRow(w, 0);
    d.fire(w, "Button_Start_Upgrade");
    states.push_back(state());
    // Delivers the reply. The window stays pending afterwards, because the animation has yet to
    // run, and its close button is locked until the end.
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(d.methods().back(), "upgradeHeroCard");
    EXPECT_TRUE(w->isPending());
    d.step(1);
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{7, 1, 2, 3}));
    EXPECT_FALSE(d.enabled(w, "Button_Close"));
    // Gathers the level texts seen on the way, which shows that the display passes through the
    // levels between and does not jump to the last one.
    std::set<std::string> levels;
    // Counting begins after the frame stepped above, so a run of 66 frames is counted as 65. The
    // limit of 120 turns an animation that never ends into a failure instead of a hang.
    int nFrames = 0;
    while (w->isPending() && nFrames < 120) {
        d.step(1);
        ++nFrames;
        levels.insert(d.text(w, "Text_Hero_Level"));
    }
    // n = 4: 0.3 s delay and four 0.2 s runs, 66 frames after the start.
    EXPECT_NEAR(nFrames, 65, 2);
    EXPECT_TRUE(levels.count("4") && levels.count("5") && levels.count("6"));
    states.push_back(state());
    EXPECT_EQ(d.text(w, "Text_Hero_Level"), "6");
    EXPECT_TRUE(d.enabled(w, "Button_Close"));

    d.fire(w, "Button_Close");
    d.step(1);
    states.push_back(state());
    // State 3 is the one with no card placed, seen on opening and again once the cards are spent;
    // 2 holds while the request is under way and 0 follows the close.
    EXPECT_EQ(states, (std::vector<int>{3, 2, 3, 0}));
    EXPECT_EQ(d.eventsTo(E_UIWND_HeroSelected), (std::vector<int>{1}));
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroUpgrade));
}

TEST_F(HeroWindowTest, AListTapEndsTheAnimationAtOnce)
{
    CGuiHeroUpgrade* w = open(250, 3, kStacks, 20);
    tapRow(w, 0);
    d.fire(w, "Button_Start_Upgrade");
    ASSERT_TRUE(d.pump());
    // Three frames fall within the animation's opening delay of 0.3 s, so the tap below comes
    // while it is still pending.
    d.step(3);
    ASSERT_TRUE(w->isPending());
    // This tap serves to end the animation and places no card, which the state confirms. The
    // buttons are usable again at once.
    tapRow(w, 0);
    EXPECT_FALSE(w->isPending());
    EXPECT_EQ(state(), E_HeroUpgrade_NoCardPlaced);
    EXPECT_TRUE(d.enabled(w, "Button_Auto_Add"));
}

TEST_F(HeroWindowTest, ARefusedLevelUpKeepsThePlacedCards)
{
    // The variant makes the server refuse this method, so it has to be chosen before the request
    // goes out.
    useVariant("hero-refused", "upgradeHeroCard");
    CGuiHeroUpgrade* w = open(250, 3, kStacks, 20);
    tapRow(w, 0);
    d.fire(w, "Button_Start_Upgrade");
    ASSERT_TRUE(d.pump());
    d.step(2);
    // The prompt shows the server's own text. The card stays in its slot, so the player can try
    // again without choosing it anew.
    EXPECT_EQ(lastPrompt(), "金币不足");
    EXPECT_EQ(state(), E_HeroUpgrade_Refused);
    EXPECT_FALSE(w->isPending());
    EXPECT_EQ(d.text(w, "Text_Exp_Amount1"), "1");
    EXPECT_EQ(data()->getFillExpCardPosCount(), 1);
}

TEST_F(HeroWindowTest, AHeroAtTheCapRefusesCards)
{
    // Level 6 with 1500 experience is exactly the target, so no experience is missing.
    CGuiHeroUpgrade* w = open(1500, 6, kStacks, 6);
    EXPECT_TRUE(w->isLevelCap());
    EXPECT_TRUE(d.shown(w, "Textrue_ExpFull"));
    EXPECT_FALSE(d.shown(w, "Custom_Exp_Container"));
    EXPECT_FALSE(d.enabled(w, "Button_Auto_Add"));
    EXPECT_FALSE(d.enabled(w, "Button_Start_Upgrade"));
    // The rows still take taps at the cap, but a tap brings a prompt and leaves the slots empty.
    tapRow(w, 0);
    EXPECT_EQ(lastPrompt(), CUIWindow::str("HeroLvReachLimitLv"));
    EXPECT_EQ(data()->getFillExpCardPosCount(), 0);
}

TEST_F(HeroWindowTest, AutoAddWithEveryStackUsedUpPlacesNothing)
{
    // The player has a stack, but with amount 0, so it is not listed and the window shows its
    // empty-list note.
    CGuiHeroUpgrade* w = open(250, 3, R"([{"TNUserExpCardsID":"s100","ExpCardNum":1,"Amount":0}])", 20);
    EXPECT_TRUE(d.shown(w, "Textrue_ListPrompt"));
    // The empty list says why it is empty.
    EXPECT_TRUE(d.shown(w, "Text_ListPrompt"));
    EXPECT_EQ(d.text(w, "Text_ListPrompt"), "没有可用的经验卡");
    d.fire(w, "Button_Auto_Add");
    EXPECT_EQ(lastPrompt(), CUIWindow::str("ExpCardNumZero"));
    EXPECT_EQ(data()->getFillExpCardPosCount(), 0);

    // The data is replaced beneath the open window, and auto-add must work from the new stacks.
    // Level 20 starts at 100 * 190 = 19000, so the need is 18750 and all five cards of the second
    // stack fit in its slot.
    hero(250, 3, 2, kStacks, 20);
    d.fire(w, "Button_Auto_Add");
    EXPECT_EQ(data()->getFillExpCardPosCount(), 2);
    EXPECT_EQ(d.text(w, "Text_Exp_Amount2"), "5");
}

// A list longer than its view opens with the rows in view and builds the rest as frames pass; a
// row changed before it is built shows the working list as it stands then, and answers taps.
TEST_F(HeroWindowTest, ALongListBuildsItsRowsAsFramesPass)
{
    // Eleven stacks with one card of 100 each and one stack with three cards of 1000, so the large
    // stack is the last row, the one built latest.
    const int kRows = 12;
    std::string strStacks = "[";
    for (int i = 0; i < kRows - 1; ++i)
        strStacks += R"({"TNUserExpCardsID":"t)" + std::to_string(i) + R"(","ExpCardNum":1,"Amount":1},)";
    // The most experience sorts last.
    strStacks += R"({"TNUserExpCardsID":"big","ExpCardNum":2,"Amount":3}])";
    gold(100000);
    hero(250, 3, 2, strStacks, 20);
    // Pushed here and not through open(), which steps a frame and could build further rows before
    // they are counted.
    CGuiHeroUpgrade* w = d.push<CGuiHeroUpgrade>(E_UIWND_HeroUpgrade);
    ASSERT_TRUE(w);
    const int nOpened = d.listItems(w, "List_ExpCard");
    EXPECT_GT(nOpened, 0);
    EXPECT_LT(nOpened, kRows);
    // The auto-add takes the large cards first, into the first slot; the list is rebuilt.
    d.fire(w, "Button_Auto_Add");
    ASSERT_EQ("big", data()->m_stUpgradeData.Slots[0].TNUserExpCardsID);
    ASSERT_EQ(3, data()->m_stUpgradeData.Slots[0].Count);
    ASSERT_LT(d.listItems(w, "List_ExpCard"), kRows);
    // One large card taken back through its slot before its row is built.
    d.fire(w, "Button_ExpCard1");
    // Three large cards were placed and one came back, so the stack holds 1 and the slot 2.
    ASSERT_EQ(1, data()->m_vecWorkExpCard[kRows - 1].Amount);
    // Allows four frames a row, so a list that stops building fails the check below and does not
    // loop forever.
    for (int f = 0; f < 4 * kRows && d.listItems(w, "List_ExpCard") < kRows; ++f) d.step(1);
    ASSERT_EQ(kRows, d.listItems(w, "List_ExpCard"));
    // Compares the rows with the working list, whichever moment each was built at. A stack used up
    // keeps its row, with "x0" and a disabled button.
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        const _SC_UserExpCard& card = data()->m_vecWorkExpCard[i];
        CUIInterface* pRow = wndtest::item(w, "List_ExpCard", i);
        EXPECT_EQ(card.ExpCardName + " x" + std::to_string(card.Amount), wndtest::itemText(pRow, "Text_Card_Name"));
        EXPECT_EQ(card.Amount > 0, wndtest::itemEnabled(pRow, "Button_Select"));
    }
    EXPECT_EQ("Large x1", wndtest::itemText(wndtest::item(w, "List_ExpCard", kRows - 1), "Text_Card_Name"));
    // The row built frames after the opening places its card and shows the new amount.
    tapRow(w, kRows - 1);
    EXPECT_EQ(3, data()->m_stUpgradeData.Slots[0].Count);
    EXPECT_EQ("Large x0", wndtest::itemText(wndtest::item(w, "List_ExpCard", kRows - 1), "Text_Card_Name"));
    EXPECT_FALSE(wndtest::itemEnabled(wndtest::item(w, "List_ExpCard", kRows - 1), "Button_Select"));
}

TEST_F(HeroWindowTest, ReturnedCardsListSizeAndConfirm)
{
    // The level-up window stays open under the other one, to receive the event sent on each
    // confirmation.
    CGuiHeroUpgrade* pUpgrade = open(250, 3, kStacks, 20);
    ASSERT_TRUE(pUpgrade);
    struct Case
    {
        int records;
        float widthShare, heightShare;
    };
    // The list takes the size its records need: one gives 260 by 140, two sit side by side in 520
    // by 140, and a third opens a second line, 520 by 280.
    for (const Case& c : {Case{1, 0.5f, 0.5f}, Case{2, 1.0f, 0.5f}, Case{3, 1.0f, 1.0f}}) {
        data()->m_vecReturnExpCard.assign(c.records, SC_ReturnExpCardData{1, 2});
        CGuiHeroReturnExp* w = d.push<CGuiHeroReturnExp>(E_UIWND_HeroReturnExp);
        ASSERT_TRUE(w);
        d.step(1);
        auto* pList = w->getUINodeAs<CUINode_List>("List_HeroResolve");
        ASSERT_TRUE(pList);
        EXPECT_FLOAT_EQ(pList->getContentSize().width, 520 * c.widthShare) << c.records;
        EXPECT_FLOAT_EQ(pList->getContentSize().height, 280 * c.heightShare) << c.records;
        EXPECT_EQ(d.listItems(w, "List_HeroResolve"), c.records);
        d.fire(w, "Button_Confirm");
        d.step(2);
        // Confirming clears the shared records as well as closing the window, so the next case
        // starts from an empty list.
        EXPECT_EQ(data()->getVec_ReturnExpCardDataSize(), 0);
        EXPECT_FALSE(d.isOpen(E_UIWND_HeroReturnExp));
    }
    // One event of value 1 for each of the three confirmations.
    EXPECT_EQ(d.eventsTo(E_UIWND_HeroUpgrade), (std::vector<int>{1, 1, 1}));
}

// Window 21 opened in pixel mode over hero "h1" at level 3 with the stacks; null when it did not open.
CGuiHeroUpgrade* openPictured(windowkit::WindowDriver& d, const std::string& strStacks)
{
    // Player, definitions and records are loaded first, since choosing hero "h1" below depends on
    // them.
    d.player("\"Level\":10,\"GameCurrency\":100000");
    d.definitions("HeroDefinition", R"([{"HeroDefinitionID":101,"HeroNum":1,"HeroName":"Aria","Porperty":2,"MinStars":1,
        "MaxStars":5,"MinLevel":1,"MaxLevel":30,"LevelStepExp":100,"LargeIcon":"bigcard_frame_class2.png"}])");
    d.definitions("LevelDefinition", R"([{"Level":10,"MaxLevel":20,"TotalExp":0}])");
    d.definitions("ExpCardDefinition", R"([
      {"ExpCardDefinitionID":1,"ExpCardName":"Small","BaseExperience":100,"SmallIcon":"Porperty1.png"},
      {"ExpCardDefinitionID":2,"ExpCardName":"Large","BaseExperience":1000,"SmallIcon":"Porperty2.png"}])");
    d.userRecords(std::string(R"({"TNUserHeroCards":[{"TNUserHeroCardsID":"h1","HeroDefinitionID":101,"Porperty":2,"Stars":3,
        "CardLevel":3,"TotalExp":250}],"TNUserExpCards":)") + strStacks + "}");
    CGUIHeroUpgradeData* pData = CGUIHeroUpgradeData::shared();
    if (!pData->setHeroData("h1")) return nullptr;
    // The target level and the sorted working list must be ready before the push. The fill takes
    // the stacks as they are recorded, and the sort puts the smallest card first.
    pData->m_nTargetLevel = 20;
    pData->fillDataToVec_UserExpCard();
    pData->sort_vec_UserExpCard_ByExperience();
    return d.push<CGuiHeroUpgrade>(E_UIWND_HeroUpgrade);
}

TEST(HeroWindowPicture, LevelUpWindowDrawsAHeroAndTwoSlots)
{
    CGUIHeroUpgradeData::purgeShared();
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    CGuiHeroUpgrade* w = openPictured(d, kStacks);
    ASSERT_TRUE(w);
    CGUIHeroUpgradeData* pData = CGUIHeroUpgradeData::shared();
    d.step(1);
    // Both stacks are placed, so the picture has two slots filled.
    d.fire(w, "Button_Auto_Add");
    d.step(2);
    EXPECT_EQ(pData->getFillExpCardPosCount(), 2);
    const std::string strPath = d.userFolder() + "/hero_upgrade.png";
    ASSERT_TRUE(d.screenshot(strPath));
    EXPECT_TRUE(d.looksDrawn());
    CGUIHeroUpgradeData::purgeShared();
}

// The star row shows all seven slots, the hero's three stars lit, though it can reach only five.
TEST(HeroWindowPicture, TheStarRowShowsSevenSlots)
{
    CGUIHeroUpgradeData::purgeShared();
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    CGuiHeroUpgrade* w = openPictured(d, kStacks);
    ASSERT_TRUE(w);
    std::vector<std::string> stars;
    for (int k = 1; k <= 7; ++k) stars.push_back(d.image(w, ("Textrue_Star" + std::to_string(k)).c_str()));
    EXPECT_EQ((std::vector<std::string>{"star_active.png", "star_active.png", "star_active.png", "star_inactive.png",
                                        "star_inactive.png", "star_inactive.png", "star_inactive.png"}),
              stars);
    CGUIHeroUpgradeData::purgeShared();
}

// A long list's first frame shows the rows in view filled, though the rows past it are still queued.
TEST(HeroWindowPicture, ALongListShowsTheRowsInViewOnItsFirstFrame)
{
    CGUIHeroUpgradeData::purgeShared();
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    // Forty stacks: the first twenty use card 1 and the others card 2, as 1 + i / 20 divides in
    // whole numbers, and the amounts run 1 to 4 in turn. The first pass writes the opening bracket
    // and the call below adds the closing one.
    std::string strStacks;
    for (int i = 0; i < 40; ++i)
        strStacks += std::string(i ? "," : "[") + R"({"TNUserExpCardsID":"p)" + std::to_string(i) + R"(","ExpCardNum":)" +
                     std::to_string(1 + i / 20) + R"(,"Amount":)" + std::to_string(1 + i % 4) + "}";
    CGuiHeroUpgrade* w = openPictured(d, strStacks + "]");
    ASSERT_TRUE(w);
    // A single frame, so the picture shows the window before the queued rows are built.
    d.step(1);
    ASSERT_TRUE(d.keepScreenshot("hero_upgrade_long.png"));
    EXPECT_TRUE(d.looksDrawn());
    auto* pList = w->getUINodeAs<CUINode_List>("List_ExpCard");
    ASSERT_TRUE(pList && pList->getListLayer());
    // Fewer than 40 proves that rows are still waiting. The checks below then cover just those
    // that exist.
    const int nBuilt = d.listItems(w, "List_ExpCard");
    EXPECT_LT(nBuilt, 40);
    // The built rows reach past the bottom of the view.
    EXPECT_GE(pList->getListLayer()->getContentHeight(), pList->getListLayer()->getViewSize().height);
    const std::vector<_SC_UserExpCard>& vecWork = CGUIHeroUpgradeData::shared()->m_vecWorkExpCard;
    for (int i = 0; i < nBuilt; ++i)
        EXPECT_EQ(vecWork[i].ExpCardName + " x" + std::to_string(vecWork[i].Amount),
                  wndtest::itemText(wndtest::item(w, "List_ExpCard", i), "Text_Card_Name"))
            << i;
    CGUIHeroUpgradeData::purgeShared();
}

}  // namespace
}  // namespace herotest
