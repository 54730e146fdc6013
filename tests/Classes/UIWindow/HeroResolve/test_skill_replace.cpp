// The skill card replacement: window 86's count, price, lists and choices, its start checks,
// the "skillReplacement" exchange over loopback with its records, and window 87.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplace.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceSuc.h"
#include "base_inc/KVDBConfig.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "resolve_test_env.h"

using namespace KelvoUI;
using namespace KelvoDB;

namespace resolvetest {
namespace {

// k1: one card of skill 1; k2: skill 2, not replaceable; k3: three cards of skill 5.
const char* const kStacks = R"([{"TNUserSkillCardsID":"k1","SkillDefinitionID":1,"Amount":1},
                                {"TNUserSkillCardsID":"k2","SkillDefinitionID":2,"Amount":4},
                                {"TNUserSkillCardsID":"k3","SkillDefinitionID":5,"Amount":3}])";

// Tests the skill card replacement from the open window to the stored records. A typical test
// opens window 86 with known stacks, picks an own card and a target skill, fires Start and calls
// d.pump() to bring in the reply; it then compares labels, prompts, database rows, the records in
// memory and the events sent to other windows. The shared data object returned here holds the
// outcome of the last reply, and the last test feeds its parser directly, with no window open.
// Server variants have to be chosen before Start is fired.
CGuiHeroSkillReplaceData* replaceData() { return CGuiHeroSkillReplaceData::shared(); }

// Keeps the steps common to the tests in one place. Rows are addressed by position, so with
// kStacks own row 0 is k1 and own row 1 is k3, since k2 is not listed; target row 1 is skill 5 and
// target row 2 is skill 6.
class SkillReplaceTest : public ResolveTest
{
protected:
    // nUsedToday is the number of replacements already made today: 1 of 3 shows as "2/3". With -1
    // no operation record is stored at all, which the failed write test relies on when it expects
    // an empty table.
    CGuiHeroSkillReplace* open(int nUsedToday = 1)
    {
        stacks(kStacks, nUsedToday);
        // The main scene is fetched first so that the events a replacement sends to it can be
        // checked afterwards.
        d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
        CGuiHeroSkillReplace* pWindow = d.push<CGuiHeroSkillReplace>(E_UIWND_HeroSkillReplace);
        EXPECT_TRUE(pWindow);
        d.step(1);
        return pWindow;
    }
    CUIInterface* item(CUIWindow* pWindow, const char* szList, int nRow)
    {
        auto* pList = pWindow->getUINodeAs<CUINode_List>(szList);
        return pList ? pList->getItemByIndex(nRow) : nullptr;
    }
    // Works for both lists, because their rows use the same button name. An ASSERT in a helper
    // ends just the helper, so after a missing row the calling test still runs on.
    void tapItem(CUIWindow* pWindow, const char* szList, int nRow)
    {
        CUIInterface* pItem = item(pWindow, szList, nRow);
        auto* pButton = pItem ? dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_PlayerSkillCard")) : nullptr;
        ASSERT_TRUE(pButton && pButton->getMenuItem()) << szList << " row " << nRow;
        pButton->getMenuItem()->activate();
        d.step(1);
    }
    // Reads the number shown in the row, not the stored record. The two differ while a card is
    // chosen, as the chosen card is taken off the label before anything is sent.
    std::string amount(CUIWindow* pWindow, int nRow)
    {
        CUIInterface* pItem = item(pWindow, "List_PlayerSkillCard", nRow);
        auto* pText = pItem ? dynamic_cast<CUINode_Text*>(pItem->getUINodeByName("Text_SkillCardNum")) : nullptr;
        return pText && pText->getText() ? pText->getText() : "<none>";
    }
    std::string rowName(CUIWindow* pWindow, const char* szList, int nRow)
    {
        CUIInterface* pItem = item(pWindow, szList, nRow);
        auto* pText = pItem ? dynamic_cast<CUINode_Text*>(pItem->getUINodeByName("Text_SkillCardName")) : nullptr;
        return pText && pText->getText() ? pText->getText() : "<none>";
    }
    // A negative row leaves that side unchosen, which is how the refusal cases leave out the card
    // or the target.
    void choose(CGuiHeroSkillReplace* w, int nOwnRow, int nTargetRow)
    {
        if (nOwnRow >= 0) tapItem(w, "List_PlayerSkillCard", nOwnRow);
        if (nTargetRow >= 0) tapItem(w, "List_SkillCard", nTargetRow);
    }
};

TEST_F(SkillReplaceTest, OpeningShowsTheDaysCountThePriceAndTheReplaceableCards)
{
    CGuiHeroSkillReplace* w = open(1);
    EXPECT_EQ(d.text(w, "Text_RemainderNum"), "2/3");
    // A green part of 0 rules out plain white text, so the remaining count is coloured even with
    // two replacements left.
    EXPECT_EQ(w->getUINodeByName("Text_RemainderNum")->getColor().g, 0);
    EXPECT_EQ(replaceData()->m_nDailyLimit, 3);
    EXPECT_EQ(replaceData()->m_nRemaining, 2);
    // The second purchase of the day costs 500 gold; the player holds 5000.
    EXPECT_EQ(d.text(w, "Text_CostGold"), "500");
    EXPECT_EQ(d.image(w, "Textrue_GoldPic"), "gold.png");
    EXPECT_TRUE(w->isAffordable());
    EXPECT_EQ(d.text(w, "Text_SucProbability"), "40");
    // k1 and k3 in key order; k2's skill is of another category.
    ASSERT_EQ(d.listItems(w, "List_PlayerSkillCard"), 2);
    // The amounts also prove the order: k1 holds 1 card and k3 holds 3.
    EXPECT_EQ(amount(w, 0), "1");
    EXPECT_EQ(amount(w, 1), "3");
    EXPECT_FALSE(d.shown(w, "Text_SkillCardNone"));
    // The targets are the replaceable skills themselves, not the player's cards, so Gale is
    // offered although no stack contains it.
    EXPECT_EQ(d.listItems(w, "List_SkillCard"), 3);
    // Every row names its skill, in both lists: the replaceable skills are those of category 1.
    const std::set<std::string> replaceable = {"Ember Lance", "Stone Wall", "Gale"};
    // A set is compared because the order is not what matters here. Three rows that give three
    // different names also rule out a skill listed twice.
    std::set<std::string> targets;
    for (int i = 0; i < 3; ++i) targets.insert(rowName(w, "List_SkillCard", i));
    EXPECT_EQ(targets, replaceable);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(replaceable.count(rowName(w, "List_PlayerSkillCard", i)), 1u) << i;
    // Nothing is chosen yet, so both sides show their hints and the description stays hidden.
    EXPECT_EQ(d.image(w, "Textrue_SkillCard"), "emptyPic.png");
    EXPECT_EQ(d.text(w, "Text_MaterialSkillDes"), "pleaseSelectPlayerSkill");
    EXPECT_EQ(d.text(w, "Text_TargetSkillDes"), "pleaseSelectSystemSkill");
    EXPECT_FALSE(d.shown(w, "NotePad_SkillDes"));
}

// The price is 10 throughout. A balance of exactly 10 is enough and 9 is not, and the 99999 in the
// other currency shows that the window does not look at the wrong balance.
TEST_F(SkillReplaceTest, PriceIconAndAffordabilityFollowTheCurrencyOfTheRow)
{
    struct Case
    {
        int nCurrency;
        int nGold, nDiamonds;
        const char* szIcon;
        bool bAffordable;
    } cases[] = {
        {1, 0, 10, "little_diamond.png", true},
        {1, 99999, 9, "little_diamond.png", false},
        {2, 10, 0, "gold.png", true},
        {2, 9, 99999, "gold.png", false},
    };
    for (const Case& c : cases) {
        // The price row is for the first purchase, which is why the window is opened with 0
        // replacements used.
        d.definitions("TNPriceDefinition", R"([{"UIType":13,"CurrencyType":)" + std::to_string(c.nCurrency) +
                                               R"(,"UnitPrice":10,"PurchaseTimes":1}])");
        CUserInfo::shared()->m_pUserInfo->m_nGameCurrency = c.nGold;
        CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency = c.nDiamonds;
        CGuiHeroSkillReplace* w = open(0);
        EXPECT_EQ(d.image(w, "Textrue_GoldPic"), c.szIcon) << c.nCurrency << " " << c.nGold << " " << c.nDiamonds;
        EXPECT_EQ(w->isAffordable(), c.bAffordable) << c.nCurrency << " " << c.nGold << " " << c.nDiamonds;
        EXPECT_EQ(d.text(w, "Text_CostGold"), "10");
        d.manager()->popUIWnd(E_UIWND_HeroSkillReplace);
        d.step(1);
    }
}

// Without a player there is no VIP level to look up, so the count and the rate stay blank. The
// limit reads -1, which keeps "unknown" apart from a limit of 0, and the price counts as not
// affordable.
TEST_F(SkillReplaceTest, WithoutAPlayerRecordNoLimitAndNoRateAreShown)
{
    d.noPlayer();
    CGuiHeroSkillReplace* w = open(0);
    EXPECT_EQ(d.text(w, "Text_RemainderNum"), "");
    EXPECT_EQ(d.text(w, "Text_SucProbability"), "");
    EXPECT_EQ(replaceData()->m_nDailyLimit, -1);
    EXPECT_FALSE(w->isAffordable());
}

TEST_F(SkillReplaceTest, WithoutReplaceableCardsTheNoticeShows)
{
    // The one stack given is of a skill that cannot be replaced, so the list is empty although the
    // player does own cards.
    stacks(R"([{"TNUserSkillCardsID":"k2","SkillDefinitionID":2,"Amount":4}])");
    auto* w = d.push<CGuiHeroSkillReplace>(E_UIWND_HeroSkillReplace);
    ASSERT_TRUE(w);
    EXPECT_EQ(d.listItems(w, "List_PlayerSkillCard"), 0);
    EXPECT_TRUE(d.shown(w, "Text_SkillCardNone"));
}

// Choosing changes the label, not the stack. Taking k1 shows 1 - 1 = 0; moving to k3 gives k1 its
// 1 back and shows 3 - 1 = 2.
TEST_F(SkillReplaceTest, TheChosenCardIsCountedOffItsStackUntilAnotherIsChosen)
{
    CGuiHeroSkillReplace* w = open();
    tapItem(w, "List_PlayerSkillCard", 0);
    EXPECT_EQ(amount(w, 0), "0");
    EXPECT_EQ(d.image(w, "Textrue_SkillCard"), "skill_1.png");
    EXPECT_EQ(d.text(w, "Text_SkillCardName"), "Ember Lance");
    EXPECT_FALSE(d.shown(w, "Text_MaterialSkillDes"));
    EXPECT_TRUE(d.shown(w, "NotePad_SkillDes"));
    EXPECT_EQ(d.notes(w, "NotePad_SkillDes"), std::vector<std::string>{"Burns a row."});

    tapItem(w, "List_PlayerSkillCard", 1);
    EXPECT_EQ(amount(w, 0), "1");
    EXPECT_EQ(amount(w, 1), "2");
    // Tapping the chosen row again must not count a second card off, so the label stays at 2.
    tapItem(w, "List_PlayerSkillCard", 1);
    EXPECT_EQ(amount(w, 1), "2");
    EXPECT_EQ(w->getChosenIndex(), 1);
    EXPECT_EQ(d.notes(w, "NotePad_SkillDes"), std::vector<std::string>{"Shields the team."});

    tapItem(w, "List_SkillCard", 2);
    EXPECT_EQ(w->getTargetSkill(), 6);
    EXPECT_EQ(d.image(w, "Textrue_TargetSkillCard"), "skill_17.png");
    EXPECT_EQ(d.text(w, "Text_TargetSkillCard"), "Gale");
    EXPECT_EQ(d.notes(w, "NotePad_TargetSkillDes"), std::vector<std::string>{"Shifts pearls."});
    // Two own rows, one of them tapped twice, and one target make four taps. The repeated tap
    // changes nothing but still plays its sound.
    EXPECT_EQ(d.effects("sfxBtnCommon01"), 4);
}

// The first two cases also have the day's count used up, which proves that a missing card or
// target is reported before the count. In the last case the choices and the count are fine and
// just the money is short, 9 diamonds against a price of 10.
TEST_F(SkillReplaceTest, StartRefusesInOrderAndSendsNothing)
{
    struct Case
    {
        bool bCard, bTarget;
        int nUsed;        // of 3 today
        int nDiamonds;    // the first purchase costs 10 diamonds
        const char* szPrompt;
        const char* szPulse;
        const char* szSound;
    } cases[] = {
        {false, true, 3, 0, "SelectReplaceSkill", nullptr, "sfxBtnCommon01"},
        {true, false, 3, 0, "SelectTargetReplaceSkill", nullptr, "sfxBtnCommon01"},
        {true, true, 3, 0, "SkillCardReplaceCountZero", "Text_RemainderNum", "sfxBtnCommon02"},
        {true, true, 0, 9, "DiamondNotEnough", "Text_CostGold", "sfxBtnCommon02"},
    };
    for (const Case& c : cases) {
        CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency = c.nDiamonds;
        CGuiHeroSkillReplace* w = open(c.nUsed);
        choose(w, c.bCard ? 0 : -1, c.bTarget ? 0 : -1);
        // Counted after choosing, because tapping rows plays sfxBtnCommon01 too. Only the sound
        // added by Start may make the difference of one.
        const int nSounds = d.effects(c.szSound);
        d.fire(w, "Button_StartReplace");
        EXPECT_EQ(lastPrompt(), c.szPrompt);
        EXPECT_EQ(d.effects(c.szSound), nSounds + 1) << c.szPrompt;
        // Refusals about the count or the price make the label concerned pulse: it grows to 1.6,
        // drops back through 1.0 to 0.8 and ends at its normal size. A missing choice has no label
        // to point at, hence the null.
        if (c.szPulse) {
            EXPECT_EQ(windowkit::pulseSteps(d.scaleTrace(w, c.szPulse, 25)), (std::vector<float>{1.6f, 1.0f, 0.8f, 1.0f}))
                << c.szPrompt;
        }
        if (std::string(c.szPrompt) == "DiamondNotEnough") {
            EXPECT_EQ(w->getUINodeByName("Text_CostGold")->getColor().g, 0);
        }
        d.manager()->popUIWnd(E_UIWND_HeroSkillReplace);
        d.step(1);
    }
    // One check after the loop covers all four cases: no refusal reached the server.
    EXPECT_TRUE(d.methods().empty());
}

TEST_F(SkillReplaceTest, ASuccessfulReplacementStoresTheReplyAndShowsTheGainedSkill)
{
    CGuiHeroSkillReplace* w = open(1);
    choose(w, 0, 1);
    d.fire(w, "Button_StartReplace");
    ASSERT_TRUE(d.pump());
    // The card given up is named by its record key and the wanted skill by its definition ID.
    // Swapping the two kinds of ID would break the request.
    EXPECT_EQ(lastParam("skillReplacement"),
              std::string(R"({"TNUserID":")") + windowkit::kUserId + R"(","TNUserSkillCardsID":"k1","SkillDefinitionID":5})");
    EXPECT_TRUE(replaceData()->m_bSuccess);
    EXPECT_EQ(replaceData()->m_nGainSkillDefinitionID, 5);
    // k1 deleted, k5 stored, the operation record stored, both currencies from the reply.
    EXPECT_EQ(rows(TblUserData_TNUserSkillCards), "k2|2|4|\nk3|5|3|\nk5|5|1|\n");
    EXPECT_EQ(rows(TblUserData_TNUserOperationRec), "op13|13|2026-12-12 10:00:00|1|\n");
    EXPECT_EQ(CUserData::shared()->getSCTNUserSkillCards("k1"), nullptr);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 80);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 90000);
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{1, 2, 3}));
    // Start stays off while the result window is open. It comes back when that window is confirmed
    // and window 86 refreshes.
    EXPECT_FALSE(d.enabled(w, "Button_StartReplace"));

    auto* pSuc = dynamic_cast<CGuiHeroSkillReplaceSuc*>(d.held(E_UIWND_HeroSkillReplaceSuc));
    ASSERT_TRUE(pSuc);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroSkillReplaceSuc));
    EXPECT_EQ(d.text(pSuc, "Text_SkillName"), "Stone Wall");
    EXPECT_EQ(d.image(pSuc, "Textrue_SkillCard"), "skill_16.png");
    EXPECT_EQ(d.notes(pSuc, "NotePad_SkillDes"), std::vector<std::string>{"Shields the team."});
    EXPECT_TRUE(d.shown(pSuc, "Skeleton_Suc"));

    // Confirming refreshes window 86: the own list again, one replacement fewer, Start back on.
    d.fire(pSuc, "Button_Confirm");
    d.step(2);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplaceSuc));
    EXPECT_EQ(d.eventsTo(E_UIWND_HeroSkillReplace), std::vector<int>{1});
    // Two of the three replacements are used now, the one given to open() and this one.
    EXPECT_EQ(d.text(w, "Text_RemainderNum"), "1/3");
    EXPECT_EQ(d.listItems(w, "List_PlayerSkillCard"), 2);  // k3 and k5
    EXPECT_TRUE(d.enabled(w, "Button_StartReplace"));
    // The card was spent, so its choice is cleared to -1. The target skill remains selected for
    // another try.
    EXPECT_EQ(w->getChosenIndex(), -1);
    EXPECT_EQ(w->getTargetSkill(), 5);
    // The third purchase has no price row.
    EXPECT_EQ(d.text(w, "Text_CostGold"), "500");
}

// The server accepts the request but the replacement itself fails. The card and the count are gone
// all the same, yet there is no result window, so window 86 must refresh by itself and switch
// Start on again at once.
TEST_F(SkillReplaceTest, AFailedReplacementStillCostsACardAndACount)
{
    useVariant("skill-replace-fail", "skillReplacement");
    CGuiHeroSkillReplace* w = open(1);
    choose(w, 0, 1);
    d.fire(w, "Button_StartReplace");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplaceSuc));
    EXPECT_EQ(lastPrompt(), "HeroSkillCardReplaceFail");
    EXPECT_EQ(d.text(w, "Text_RemainderNum"), "1/3");
    EXPECT_EQ(d.listItems(w, "List_PlayerSkillCard"), 1);  // k1 given up
    EXPECT_EQ(rows(TblUserData_TNUserOperationRec), "op13|13|2026-12-12 10:00:00|1|\n");
    EXPECT_EQ(d.eventsTo(E_UIWND_MainScene_V2), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(d.enabled(w, "Button_StartReplace"));
    // The target stays chosen, the card does not.
    EXPECT_EQ(w->getTargetSkill(), 5);
    // Pressing Start again shows which choice was lost: the prompt asks for a card and not for a
    // target.
    d.fire(w, "Button_StartReplace");
    EXPECT_EQ(lastPrompt(), "SelectReplaceSkill");
}

TEST_F(SkillReplaceTest, ARefusalShowsTheServersTextAndNeverAnOlderOne)
{
    CGuiHeroSkillReplace* w = open(0);
    choose(w, 1, 0);
    useVariant("skill-replace-refused", "skillReplacement");
    d.fire(w, "Button_StartReplace");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(lastPrompt(), "今天的替换次数已经用完了");
    EXPECT_TRUE(d.enabled(w, "Button_StartReplace"));
    // A refused request leaves the stacks alone, k3 included, whose card had been chosen.
    EXPECT_EQ(rows(TblUserData_TNUserSkillCards), "k1|1|1|\nk2|2|4|\nk3|5|3|\n");

    // A later refusal without a message (and one with code 0) shows nothing.
    for (const char* szReply : {R"({"code":3,"info":{}})", R"({"code":0,"errMsg":"zero","info":{}})"}) {
        // The choices survive a refusal, so Start can be fired again without choosing anew. The
        // prompt count is taken first because the list still holds the earlier refusal's text;
        // comparing the last prompt would not show whether it had been repeated.
        const std::size_t nPrompts = d.prompts().size();
        d.serverFixture("skillReplacement", szReply);
        d.fire(w, "Button_StartReplace");
        ASSERT_TRUE(d.pump());
        EXPECT_EQ(d.prompts().size(), nPrompts) << szReply;
        EXPECT_EQ(replaceData()->m_strErrorMsg, "") << szReply;
    }
}

// The two currencies are taken over separately. Gold becomes the reply's 90000, while the
// diamonds, absent from the reply, stay at 100 and are not set to 0.
TEST_F(SkillReplaceTest, AMissingCurrencyKeepsThePlayersValue)
{
    useVariant("skill-replace-no-currency", "skillReplacement");
    CGuiHeroSkillReplace* w = open(0);
    choose(w, 0, 1);
    d.fire(w, "Button_StartReplace");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 100);
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nGameCurrency, 90000);
}

TEST_F(SkillReplaceTest, AFailedWriteKeepsEveryRecordAsItWas)
{
    CGuiHeroSkillReplace* w = open(-1);
    choose(w, 0, 1);
    // The operation record, written last, is refused by the database.
    ASSERT_TRUE(CUserDataSql::createTblIfNotExist(TblUserData_TNUserOperationRec));
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON " + CKVDBConfig::getTblName(LDBT_UserData, TblUserData_TNUserOperationRec) +
                     " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    d.fire(w, "Button_StartReplace");
    ASSERT_TRUE(d.pump());
    // RAISE(ABORT) undoes only the refused statement. That k1 is still here and k5 is not
    // therefore shows that the writes before it were rolled back as well.
    EXPECT_EQ(rows(TblUserData_TNUserSkillCards), "k1|1|1|\nk2|2|4|\nk3|5|3|\n");
    CUserData* pUserData = CUserData::shared();
    // Memory has to match the database: k1 keeps its one card, and neither k5 nor op13 may appear
    // in the maps.
    ASSERT_NE(pUserData->getSCTNUserSkillCards("k1"), nullptr);
    EXPECT_EQ(pUserData->getSCTNUserSkillCards("k1")->Amount, 1);
    EXPECT_EQ(pUserData->getSCTNUserSkillCards("k5"), nullptr);
    EXPECT_EQ(pUserData->m_mapTNUserOperationRec.count("op13"), 0u);
    EXPECT_EQ(rows(TblUserData_TNUserOperationRec), "");
    // The reply's currency is held back too. Had it been applied, the diamonds would read 80, as
    // they do after a successful replacement.
    EXPECT_EQ(CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency, 100);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplaceSuc));
    // The server took the diamonds: the start waits for the next login to read them again.
    EXPECT_FALSE(d.enabled(w, "Button_StartReplace"));
}

TEST_F(SkillReplaceTest, TheReplyForAClosedWindowIsDropped)
{
    CGuiHeroSkillReplace* w = open(0);
    choose(w, 0, 1);
    d.fire(w, "Button_StartReplace");
    // Closed between sending and d.pump(), so the request is already out when the window goes and
    // its reply finds nobody waiting.
    d.fire(w, "UIButton_Close");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplace));
    EXPECT_EQ(lastParam("skillReplacement").empty(), false);
    // Dropping the reply means that its records are not applied either: k1 stays in memory, and no
    // result window opens.
    EXPECT_NE(CUserData::shared()->getSCTNUserSkillCards("k1"), nullptr);
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplaceSuc));
}

TEST_F(SkillReplaceTest, TheResolveTabOpensTheResolveWindowInstead)
{
    CGuiHeroSkillReplace* w = open(0);
    d.fire(w, "Button_HeroResolveLable");
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_HeroResolve));
    EXPECT_FALSE(d.isOpen(E_UIWND_HeroSkillReplace));
}

TEST_F(SkillReplaceTest, AnAcceptedReplyWithoutInfoChangesNothingAndLeavesTheOutcomeUnknown)
{
    stacks(kStacks, 0);
    // Set to true beforehand so that the check below proves the parser clears the last outcome and
    // does not just leave a false in place.
    replaceData()->m_bSuccess = true;
    // Replaced without saying what: a success that keeps nothing, neither outcome known.
    EXPECT_EQ(replaceData()->parseHeroResolveJsonData(R"({"code":1,"errMsg":"","info":[]})"), 1);
    EXPECT_FALSE(replaceData()->m_bSuccess);
    EXPECT_FALSE(replaceData()->m_bOutcomeKnown);
    EXPECT_EQ(replaceData()->m_strErrorMsg, "");
    EXPECT_EQ(rows(TblUserData_TNUserSkillCards), "k1|1|1|\nk2|2|4|\nk3|5|3|\n");
    // Empty text, text that is not JSON and a code given as a string all return 0. The code has to
    // be a number: "1" in quotes is not taken as accepted.
    for (const char* szReply : {"", "not json", R"({"code":"1","info":{}})"})
        EXPECT_EQ(replaceData()->parseHeroResolveJsonData(szReply), 0) << szReply;
    EXPECT_EQ(replaceData()->parseHeroResolveJsonData(nullptr), 0);
}

}  // namespace
}  // namespace resolvetest
