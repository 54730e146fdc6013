// The lottery dial window: set-up from the chosen kind's block, draws against the stand-in server
// over loopback, the spin with its fly-outs and the hero pause, guide mode, the kind dialog and
// the gift tips, closing, and what must not happen after the window is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Common/UINode_Count_Down.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "lottery_replies.h"
#include "lottery_test_env.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "network/HttpClient.h"
#include "scene/CCNode.h"
#include "sqlite/KVSqliteMgr.h"
#include "GameServerEnvironment.h"

using namespace lotterytest;

namespace {

// These are the six draw buttons as a player could press them, free and paid, single and multiple,
// gold and diamond. The spin test fires each one once, so its expected click count of 7 is the
// length of this list plus the close button. Adding a name here changes that sum.
const char* const kDrawButtons[] = {"UISpriteButton_OneTime_GoldFree",        "UISpriteButton_OneTime_Need_Money_Gold",
                                    "UISpriteButton_OneTime_Diamond",         "UISpriteButton_MoreTime_GoldFree",
                                    "UISpriteButton_TenTime_Need_Money_Gold", "UISpriteButton_TenTime_Diamond"};

class LotteryWindowTest : public LotteryTest
{
protected:
    LotteryWindowTest()
    {
        // The profile holds 100 diamonds and 20000 gold. Later checks lean on both numbers: the
        // gold dial must report 20000 as its own currency and the diamond dial 100.
        loadProfile(100, 20000);
        loadLotteryDefinitions();
    }
    ~LotteryWindowTest() override
    {
        if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
        gameserver::GameServer::shared().clearSwitches();
    }
    // Both kinds' blocks, in the entry data and in the stand-in server: gold prices 1000 and
    // 9000 with the next free draw in 7200 s; diamond prices 28 and 252.
    void lotteryInfo(int nGoldLeft, int nGoldTotal, int nDiamondLeft, long nDiamondEnd = kNow + 86400)
    {
        // RemainingTime is an end moment, not a duration, which is why kNow is added. An
        // nDiamondEnd of kNow + 3725 comes out on the window as 01:02:05, because 3725 = 3600 + 2
        // * 60 + 5.
        const std::string text = "{\"code\":1,\"errMsg\":\"\",\"info\":{\"Gold\":{\"SurplusTimes\":" +
                                 std::to_string(nGoldLeft) + ",\"TotalFreeTimes\":" + std::to_string(nGoldTotal) +
                                 ",\"RemainingTime\":" + std::to_string(kNow + 7200) +
                                 ",\"OnceUnitPrice\":1000,\"TenUnitPrice\":9000},\"Diamond\":{\"SurplusTimes\":" +
                                 std::to_string(nDiamondLeft) + ",\"TotalFreeTimes\":1,\"RemainingTime\":" +
                                 std::to_string(nDiamondEnd) + ",\"OnceUnitPrice\":28,\"TenUnitPrice\":252}}}";
        // The same text serves as the server's reply and as the entry data, so when closing the
        // dial asks for the lottery info again, the answer agrees with what the window was opened
        // on.
        fixture("getUserLotteryInfo", text);
        // A fatal assertion leaves only this helper, not the test that called it. The same holds
        // for drawOverLoopback.
        ASSERT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData((void*)text.c_str()));
    }
    CGuiLottery* open(CGuiLotteryEntryData::LotteryDialType eType)
    {
        // The kind has to be chosen before the push, because the window builds its texts, prices
        // and containers from the chosen kind's block while it is being set up.
        CGuiLotteryEntryData::shared()->setLotteryDialType(eType);
        return d.push<CGuiLottery>(E_UIWND_Lottery);
    }
    // The draw codes sent, in order.
    std::vector<std::string> drawsSent()
    {
        std::vector<std::string> sent;
        // Only the draws are picked out of the log. Opening the hub, the guide's steps and closing
        // the dial may send requests of their own, and those must not upset a comparison of draw
        // codes.
        for (const auto& entry : log())
            if (entry.method == "userLottery") sent.push_back(entry.paramText);
        return sent;
    }
    // This builds the exact parameter text of a draw, so drawParam(7) is
    // {"TNUserID":"10001","LotteryType":7}. It is compared as a string, which means key order and
    // spacing count as well. The tests tie codes to draws: 3 and 4 are the paid single and
    // ten-draw for gold, 5 and 6 the free ones, 7 the free diamond draw.
    static std::string drawParam(int nCode)
    {
        return "{\"TNUserID\":\"10001\",\"LotteryType\":" + std::to_string(nCode) + "}";
    }
    // Presses the button and waits for the reply; the spin starts on the next frame.
    void drawOverLoopback(CGuiLottery* w, const char* szButton)
    {
        d.fire(w, szButton);
        // The pump has to come before the step: until the reply has been delivered there are no
        // gifts, and the frame that follows is the one that sets the dial turning.
        ASSERT_TRUE(d.pump());
        d.step(1);
    }
    // This reads the player's record, not the window's copy. Tests compare it with
    // getOwnCurrency() to see that both were brought to the same figure.
    static int gold() { return CUserInfo::shared()->m_pUserInfo->m_nGameCurrency; }
    // The trace is boiled down to "begins,commits,wrote". The first two are counts and the third
    // is only 0 or 1, so one BEGIN, five INSERTs and one COMMIT give "1,1,1", and an empty trace
    // gives "0,0,0". A change in the number of rows written therefore does not break a test, but
    // splitting them over two transactions does.
    static std::string sqliteWrites(const std::vector<std::string>& statements)
    {
        int nBegin = 0, nCommit = 0, nWrites = 0;
        for (const std::string& s : statements) {
            nBegin += s.find("BEGIN") == 0 ? 1 : 0;
            nCommit += s.find("COMMIT") == 0 ? 1 : 0;
            // A statement counts once even when it holds both words, as "INSERT OR REPLACE" does.
            // The words are searched anywhere in the text, while BEGIN and COMMIT must stand at
            // its start.
            nWrites += s.find("INSERT") != std::string::npos || s.find("REPLACE") != std::string::npos ? 1 : 0;
        }
        return std::to_string(nBegin) + "," + std::to_string(nCommit) + "," + std::to_string(nWrites > 0);
    }
};

// Both dials with no draw left today, nFree free draws a day and the next one 1:02:05 away.
void fillBothDialBlocks(CGuiLotteryEntryData* pEntry, int32_t nFree, int32_t nOnce, int32_t nTen)
{
    // The numbers are written straight into the entry data's own blocks, without JSON or parsing.
    // Here the time is the number of seconds left, unlike the end moment that lotteryInfo puts in
    // its reply.
    for (int32_t* pBlock : {pEntry->getGold(), pEntry->getDiamond()}) {
        pBlock[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] = 0;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_TotalFreeTimes] = nFree;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_Seconds] = 3725;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_OnceUnitPrice] = nOnce;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_TenUnitPrice] = nTen;
    }
}

// The largest difference of one channel between two frames of the same size.
int largestChannelGap(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    // The bytes are promoted to int before the subtraction, so 10 against 13 gives -3 and then 3,
    // with no wrap-around. The loop stops at the shorter buffer and would ignore a surplus, so
    // callers compare the sizes first.
    int nWorst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) nWorst = std::max(nWorst, std::abs(a[i] - b[i]));
    return nWorst;
}

}  // namespace

// Each row loads fresh blocks, opens the dial on one kind and checks the container, texts, icons
// and currency that follow from it. One more dial is opened at the end to watch the count-down
// move.
TEST_F(LotteryWindowTest, SetUpShowsTheChosenKindsBlock)
{
    // The rows cover both sides of "free draws left" for both kinds. Gold swaps its whole
    // container: 3 left shows the free one, 0 left the one with the prices 1000 and 9000. Diamond
    // keeps its container and swaps texts instead: 1 left reads "Free", 0 left reads 28 and the
    // time until the next free draw.
    const struct
    {
        CGuiLotteryEntryData::LotteryDialType type;
        int nGoldLeft, nDiamondLeft;
        const char* shownContainer;
        std::vector<std::pair<const char*, const char*>> texts;
    } cases[] = {
        {CGuiLotteryEntryData::eLotteryDialType_Gold, 3, 0, "UICustom_OneOrMoreTime_Gold_Container",
         {{"UIText_Lottery_Title_FG", "BuyBlueDinosaur"}, {"UIText_CurAllTime_Gold", "AllTimes(5)"},
          {"UIText_CurFreeTime_Gold_Prompt", "3"}}},
        {CGuiLotteryEntryData::eLotteryDialType_Gold, 0, 0, "UICustom_TenTimes_Gold_Container",
         {{"UIText_CurOneTime_Need_Gold", "1000"}, {"UIText_TenTimes_Gold_Needed", "9000"}}},
        {CGuiLotteryEntryData::eLotteryDialType_Diamond, 3, 1, "UICustom_TenTimes_Diamond_Container",
         {{"UIText_Lottery_Title_FG", "BuyPumpkinPrince"}, {"UIText_OneTime_Free_Or_Need_Diamond", "Free"},
          {"UIText_TenTimes_Diamond_Needed", "252"}}},
        {CGuiLotteryEntryData::eLotteryDialType_Diamond, 3, 0, "UICustom_TenTimes_Diamond_Container",
         {{"UIText_OneTime_Free_Or_Need_Diamond", "28"}, {"UIText_FreeOut_Time_Diamond_Prompt", "01:02:05"}}},
    };
    for (const auto& c : cases) {
        // Both diamond rows name the same container, so the number of free diamond draws is added
        // to tell them apart in a failure message.
        SCOPED_TRACE(c.shownContainer + std::to_string(c.nDiamondLeft));
        lotteryInfo(c.nGoldLeft, 5, c.nDiamondLeft, kNow + 3725);
        CGuiLottery* w = open(c.type);
        ASSERT_NE(nullptr, w);
        // Exactly one of the three containers may be visible. The name is wrapped in a std::string
        // because comparing two char pointers would compare addresses, not text.
        for (const char* szContainer : {"UICustom_OneOrMoreTime_Gold_Container", "UICustom_TenTimes_Gold_Container",
                                        "UICustom_TenTimes_Diamond_Container"})
            EXPECT_EQ(std::string(szContainer) == c.shownContainer, d.shown(w, szContainer)) << szContainer;
        for (const auto& t : c.texts) EXPECT_EQ(t.second, d.text(w, t.first)) << t.first;
        if (c.type == CGuiLotteryEntryData::eLotteryDialType_Diamond) {
            // The two prompts take turns: the first belongs to a free draw that is ready, the
            // second carries the count-down and shows only once the free draw is used up.
            EXPECT_EQ(c.nDiamondLeft == 1, d.shown(w, "UIText_Free_Or_FreeOut_Time_Diamond_Prompt"));
            EXPECT_EQ(c.nDiamondLeft == 0, d.shown(w, "UIText_FreeOut_Time_Diamond_Prompt"));
        }
        // Widget w shows sector (w + 5) mod 6; the pointer starts on sector 5.
        EXPECT_EQ("Lottery_Icon_GoldDragon.png", d.image(w, "UITexture_Lottery_Pointer_Gift0"));
        // Worked through the rule above, widget 1 gives (1 + 5) mod 6 = 0, the hero's sector, and
        // widget 0 gives 5, the gold dragon's. The last check is the pointer's own picture, which
        // has to agree with sector 5.
        EXPECT_EQ("Lottery_Icon_Hero.png", d.image(w, "UITexture_Lottery_Pointer_Gift1"));
        EXPECT_EQ("Lottery_Icon_GoldDragon.png", d.image(w, "UITexture_Lottery_Pointer_Gift"));
        for (const char* szHidden : {"UITexture_Lottery_Mask", "UISpriteButton_Sure", "Text_BuySucess",
                                     "UITexture_Lottery_Dial_Dialog", "UISpriteButton_Lottery_Mask"})
            EXPECT_FALSE(d.shown(w, szHidden)) << szHidden;
        EXPECT_EQ(CGuiLotteryEntryData::eDialState_Idle, CGuiLotteryEntryData::shared()->m_nDialState);
        // The currency follows the kind of the dial, so opening the other kind must switch the
        // figure and not keep the one from the row before.
        EXPECT_EQ(c.type == CGuiLotteryEntryData::eLotteryDialType_Gold ? 20000 : 100, w->getOwnCurrency());
        d.manager()->popUIWnd(E_UIWND_Lottery);
        d.step(1);
    }
    // The diamond count-down ticks on the text once a second.
    lotteryInfo(0, 5, 0, kNow + 3725);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Diamond);
    // 62 frames are enough for one tick and too few for a second one: 3725 seconds become 3724,
    // shown as 01:02:04.
    d.step(62);
    EXPECT_EQ("01:02:04", d.text(w, "UIText_FreeOut_Time_Diamond_Prompt"));
}

// With ten free draws left, the ten-draw button must use them up instead of charging gold. The
// test follows that one press through the request code, the window's counters and containers, the
// store and the events posted to the hub.
TEST_F(LotteryWindowTest, TenFreeGoldDrawsAreSentAsAllFreeAndSpendAllTen)
{
    lotteryInfo(10, 10, 0);
    fixture("userLottery", tenDraw());
    ASSERT_NE(nullptr, d.push<CUIWindow>(E_UIWND_MainScene_V2));  // the hub hears about the draw
    ASSERT_TRUE(d.pump());
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(d.shown(w, "UICustom_OneOrMoreTime_Gold_Container"));
    std::vector<std::string> statements;
    // The trace writes into the local vector, so it is switched on only around the draw and taken
    // off again before the vector goes out of scope. That also keeps unrelated statements out of
    // the count.
    KelvoDB::CKVSqliteMgr::traceForTest(&statements);
    drawOverLoopback(w, "UISpriteButton_TenTime_Need_Money_Gold");
    KelvoDB::CKVSqliteMgr::traceForTest(nullptr);
    // The same button sends 6 here, with ten free draws left, and 4 in the next test, where three
    // are left. What is sent depends on the free draws and not on the button's name.
    EXPECT_EQ(std::vector<std::string>{drawParam(6)}, drawsSent());
    EXPECT_EQ(CGuiLottery::eLotteryTimes_GoldFreeTen, w->getDrawCode());
    EXPECT_TRUE(w->isSpinning());
    EXPECT_EQ(10, w->getSlotCount());
    EXPECT_EQ(0, w->getFreeTimes());
    EXPECT_EQ("0", d.text(w, "UIText_CurFreeTime_Gold_Prompt"));
    // 10 - 10 leaves no free draw, so the gold containers change places at once, while the dial is
    // still turning.
    EXPECT_FALSE(d.shown(w, "UICustom_OneOrMoreTime_Gold_Container"));
    EXPECT_TRUE(d.shown(w, "UICustom_TenTimes_Gold_Container"));
    EXPECT_TRUE(d.shown(w, "UISpriteButton_Lottery_Mask"));
    EXPECT_EQ(CGuiLotteryEntryData::eDialState_Spinning, CGuiLotteryEntryData::shared()->m_nDialState);
    // The gifts' rows went in one transaction.
    EXPECT_EQ("1,1,1", sqliteWrites(statements));
    // The draw's heroes are already in the player's cards although the spin has not ended: gifts
    // are booked when the reply arrives, and the animation only displays them.
    EXPECT_EQ(2u, CUserData::shared()->m_mapTNUserHeroCards.size());
    // The whole vector is compared, so an additional event or another order fails as well as a
    // lost one.
    EXPECT_EQ((std::vector<int>{3, 2, 7}), d.eventsTo(E_UIWND_MainScene_V2));
}

TEST_F(LotteryWindowTest, PaidDrawsTakeTheServersCurrencies)
{
    // The player record says 20000 gold, the server 15400: after a ten-draw of 9000 the record
    // holds the server's 6400, not 20000 - 9000.
    lotteryInfo(3, 5, 0);
    fixture("userLottery", drawOf(kGoodsExpExpSkill));
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    drawOverLoopback(w, "UISpriteButton_TenTime_Need_Money_Gold");
    // Three free draws do not cover a ten-draw, so it goes out as the paid code 4 and leaves those
    // three untouched, as the free count below confirms.
    EXPECT_EQ(std::vector<std::string>{drawParam(4)}, drawsSent());
    EXPECT_EQ(6400, gold());
    EXPECT_EQ(6400, w->getOwnCurrency());
    EXPECT_EQ(3, w->getFreeTimes());
    EXPECT_TRUE(w->isSpinning());
    // 200 frames take this spin to its end, so the confirm button is there to be pressed and the
    // next draw starts from an idle dial.
    d.step(200);
    // A free one after the first spin: the free draws go down, the gold stays the server's.
    d.fire(w, "UISpriteButton_Sure");
    // Despite its name this button sends the free code 5, because three free draws are left. With
    // none left it sends 3, as the refused draw below shows. The free count goes from 3 to 2.
    drawOverLoopback(w, "UISpriteButton_OneTime_Need_Money_Gold");
    EXPECT_EQ((std::vector<std::string>{drawParam(4), drawParam(5)}), drawsSent());
    EXPECT_EQ(2, w->getFreeTimes());
    EXPECT_EQ(6400, gold());
}

TEST_F(LotteryWindowTest, AFreeDiamondDrawShowsThePriceAndTheCountDownOnceSpent)
{
    lotteryInfo(0, 5, 1);
    fixture("userLottery", drawOf(kGoodsOneHero));
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Diamond);
    EXPECT_EQ("Free", d.text(w, "UIText_OneTime_Free_Or_Need_Diamond"));
    EXPECT_FALSE(d.shown(w, "UIText_FreeOut_Time_Diamond_Prompt"));
    drawOverLoopback(w, "UISpriteButton_OneTime_Diamond");
    EXPECT_EQ(std::vector<std::string>{drawParam(7)}, drawsSent());
    EXPECT_TRUE(w->isSpinning());
    EXPECT_EQ(0, w->getFreeTimes());
    // Spending the only free draw, 1 - 1 = 0, turns the label from "Free" into the price and swaps
    // the two prompts without the window being opened again.
    EXPECT_EQ("28", d.text(w, "UIText_OneTime_Free_Or_Need_Diamond"));
    EXPECT_TRUE(d.shown(w, "UIText_FreeOut_Time_Diamond_Prompt"));
    EXPECT_FALSE(d.shown(w, "UIText_Free_Or_FreeOut_Time_Diamond_Prompt"));
    // The count-down restarted from the reply's diamond record (the server's period end).
    ASSERT_NE(nullptr, w->getCountDown());
    // The target is the length of the wait: the period end, one day after now, is 86400 seconds
    // away.
    EXPECT_EQ(86400, w->getCountDown()->getTargetSecond());
    // The draw was free, yet the record moves from 100 to 85. That difference proves the balance
    // was taken from the reply and not worked out from the price.
    EXPECT_EQ(85, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);  // the server's figure
}

// A reply whose code is not 1 must stop at the message. No spin starts, neither the record nor the
// window changes its gold, and the hub is told nothing.
TEST_F(LotteryWindowTest, ARefusedDrawShowsItsErrorAndLeavesTheDialStill)
{
    lotteryInfo(0, 5, 0);
    fixture("userLottery", R"({"code":2,"errMsg":"Lottery closed for maintenance","info":{}})");
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    drawOverLoopback(w, "UISpriteButton_OneTime_Need_Money_Gold");
    EXPECT_EQ(std::vector<std::string>{drawParam(3)}, drawsSent());
    EXPECT_EQ("Lottery closed for maintenance", promptText());
    EXPECT_EQ(1, d.logLines("server code  is 2"));
    // The dial is given 30 frames before it is checked, so that a spin starting late would be
    // noticed too.
    d.step(30);
    EXPECT_FALSE(w->isSpinning());
    EXPECT_FLOAT_EQ(0, d.rotation(w, "UITexture_Lottery_Dial"));
    EXPECT_EQ(20000, gold());
    EXPECT_EQ(20000, w->getOwnCurrency());
    EXPECT_TRUE(d.eventsTo(E_UIWND_MainScene_V2).empty());
}

// The test has two halves. While the dial turns, presses make their click sound and do nothing
// else. Once it has stopped, the same close button asks for the lottery info and gives way to the
// entry window.
TEST_F(LotteryWindowTest, DuringASpinButtonsOnlyClickAndCloseIsRefused)
{
    lotteryInfo(3, 5, 1);
    fixture("userLottery", drawOf(kGoodsExpExpSkill));
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    drawOverLoopback(w, "UISpriteButton_OneTime_GoldFree");
    ASSERT_TRUE(w->isSpinning());
    // The request and click counts are taken after the draw that started the spin, so the later
    // comparisons cover just the presses made during it.
    const std::size_t nSent = log().size();
    const int nSounds = d.effects("sfxBtnCommon01");
    for (const char* szButton : kDrawButtons) d.fire(w, szButton);
    w->onEvent(2, nullptr);
    EXPECT_EQ(1, d.logLines("dial is moving"));
    d.fire(w, "UISpriteButton_Lottery_Close_Btn");
    d.step(2);
    ASSERT_TRUE(d.pump());
    // Six draw buttons and the close button make seven clicks, while the request log keeps its
    // length.
    EXPECT_EQ(nSounds + 7, d.effects("sfxBtnCommon01"));
    EXPECT_EQ(nSent, log().size());
    // The single line in the log comes from the press that started the spin. The presses during
    // the spin must end before the handler writes its own.
    EXPECT_EQ(0, d.logLines("handle_UISpriteButton_OneTime") - 1);
    // Had the close been accepted, the status would be Sending, as it is after the second close
    // further down.
    EXPECT_EQ(CGuiLotteryEntryData::eRequestStatus_Failed, CGuiLotteryEntryData::shared()->m_nRequestStatus);
    EXPECT_TRUE(d.isOpen(E_UIWND_Lottery));

    // Idle again: close asks for fresh lottery info, then the entry window replaces the dial.
    d.step(200);
    ASSERT_FALSE(w->isSpinning());
    EXPECT_EQ(1, d.logLines("dial is stop"));
    d.fire(w, "UISpriteButton_Lottery_Close_Btn");
    // The status has to be read before the pump. Once the reply is in, Sending has already given
    // way to the outcome.
    EXPECT_EQ(CGuiLotteryEntryData::eRequestStatus_Sending, CGuiLotteryEntryData::shared()->m_nRequestStatus);
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("getUserLotteryInfo", log().back().method);
    EXPECT_TRUE(d.isOpen(E_UIWND_LotteryEntry));
    // The entry window is there as soon as the reply is handled, while the dial is checked only
    // after one more frame.
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_Lottery));
    EXPECT_EQ(CGuiLotteryEntryData::eRequestStatus_Succeeded, CGuiLotteryEntryData::shared()->m_nRequestStatus);
}

// When the lottery info cannot be fetched, the player must not end up without a window: the dial
// stays, the entry window does not open, and the status says Failed.
TEST_F(LotteryWindowTest, AFailedInfoReplyKeepsTheDial)
{
    lotteryInfo(3, 5, 1);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    ASSERT_TRUE(gameserver::GameServer::shared().setSwitch("getUserLotteryInfo", "http500", 1));
    d.fire(w, "UISpriteButton_Lottery_Close_Btn");
    // The reply travels over a real connection, so the number of frames until the message appears
    // is not fixed. Waiting for the condition keeps the test independent of timing.
    ASSERT_TRUE(d.stepUntil([&]() { return d.isOpen(E_UIWND_DialogConfirm); }, "the network message"));
    d.step(1);
    d.fire(d.held(E_UIWND_DialogConfirm), "Button_Confirm");
    d.step(2);
    EXPECT_EQ(CGuiLotteryEntryData::eRequestStatus_Failed, CGuiLotteryEntryData::shared()->m_nRequestStatus);
    EXPECT_TRUE(d.isOpen(E_UIWND_Lottery));
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
}

// A canned draw goes through the same button and the same spin as a real one but leaves no trace:
// no request, no write, no change to gold, cards or cached lottery. The second half adds a running
// guide, under which close is accepted even in mid-spin.
TEST_F(LotteryWindowTest, TheGuidesCannedDrawSpinsWithoutServerOrStore)
{
    lotteryInfo(1, 5, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    const std::string before = cachedLottery();
    CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsExpExpSkill).c_str());
    std::vector<std::string> statements;
    KelvoDB::CKVSqliteMgr::traceForTest(&statements);
    d.fire(w, "UISpriteButton_OneTime_GoldFree");
    // There is no reply to wait for, so one frame is enough to start the spin, where a real draw
    // needs the pump first.
    d.step(1);
    ASSERT_TRUE(w->isSpinning());
    EXPECT_EQ(3, w->getSlotCount());
    d.step(200);
    KelvoDB::CKVSqliteMgr::traceForTest(nullptr);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ("0,0,0", sqliteWrites(statements));
    EXPECT_EQ(before, cachedLottery());
    EXPECT_EQ(20000, gold());
    // The canned gifts are displayed, not given. In a real draw the cards are in the player's data
    // as soon as the spin starts.
    EXPECT_TRUE(CUserData::shared()->m_mapTNUserSkillCards.count("sk-a") == 0);
    EXPECT_TRUE(d.shown(w, "UISpriteButton_Sure"));
    d.fire(w, "UISpriteButton_Sure");
    EXPECT_FALSE(CGuiLotteryEntryData::shared()->m_bGuideLottery);
    EXPECT_EQ(CGuiLotteryEntryData::eDialState_Idle, CGuiLotteryEntryData::shared()->m_nDialState);
    EXPECT_FALSE(d.shown(w, "UISpriteButton_Sure"));
    EXPECT_EQ("", d.image(w, "Textrue_Lottery0"));

    // While the newbie guide runs, close in mid-spin stops the spin and still asks for the info.
    ASSERT_TRUE(wndtest::enterLoginGuide());
    // Confirming the first result cleared the guide flag, so the canned draw has to be set again
    // for the second spin.
    CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsExpExpSkill).c_str());
    d.fire(w, "UISpriteButton_TenTime_Need_Money_Gold");
    d.step(1);
    ASSERT_TRUE(w->isSpinning());
    d.fire(w, "UISpriteButton_Lottery_Close_Btn");
    // Without a running guide this press would be refused and the dial would keep turning. Here
    // the spin stops within the press itself, before a frame is run.
    EXPECT_FALSE(w->isSpinning());
    ASSERT_TRUE(d.pump());
    // Besides the guide's own step status, only the info is asked for.
    std::vector<std::string> methods;
    for (const auto& entry : log())
        if (entry.method != "updateUserNewTasks") methods.push_back(entry.method);
    EXPECT_EQ(std::vector<std::string>{"getUserLotteryInfo"}, methods);
}

// Each gift image starts at its anchor and flies to its slot. The test records the step at which
// each image leaves, then checks where it lands and what it shows, and finally that confirming
// puts everything back.
TEST_F(LotteryWindowTest, GiftsFlyToTheirSlotsOnScheduleAndTheResultShowsAfterTheLast)
{
    lotteryInfo(0, 5, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsTenNoHero).c_str());
    d.fire(w, "UISpriteButton_TenTime_Need_Money_Gold");
    int anFlown[10];
    // -1 marks a slot whose image has not left yet, so only its first departure is recorded.
    for (int& n : anFlown) n = -1;
    for (int frame = 0; frame < 80; ++frame) {
        d.step(1);
        for (int k = 0; k < 10; ++k) {
            const cocos2d::CCPoint rest = d.position(w, slot("UICustom_LotteryAnchor%d", k).c_str());
            const cocos2d::CCPoint at = d.position(w, slot("Textrue_Lottery%d", k).c_str());
            // Half a unit on either axis counts as having left, which keeps rounding in the
            // positions from looking like movement. The window's own step counter is stored
            // instead of the loop's frame, since the schedule below is expressed in those steps.
            if (anFlown[k] < 0 && (std::fabs(rest.x - at.x) > 0.5f || std::fabs(rest.y - at.y) > 0.5f))
                anFlown[k] = w->getStepCounter();
        }
    }
    ASSERT_EQ(10, w->getSlotCount());
    EXPECT_GE(anFlown[0], 1);
    EXPECT_LE(anFlown[0], 15);
    // From slot 1 on the images leave three steps apart: slot 1 at 18, slot 2 at 21, and slot 9 at
    // 15 + 27 = 42. The first slot only has to leave by step 15.
    for (int k = 1; k < 10; ++k) EXPECT_EQ(15 + 3 * k, anFlown[k]) << k;
    // Slot 9 is still in flight: no result yet.
    EXPECT_FALSE(d.shown(w, "UISpriteButton_Sure"));
    d.step(60);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const cocos2d::CCPoint end = d.position(w, slot("UICustom_Lottery%d", k).c_str());
        const cocos2d::CCPoint at = d.position(w, slot("Textrue_Lottery%d", k).c_str());
        EXPECT_NEAR(end.x, at.x, 0.01);
        EXPECT_NEAR(end.y, at.y, 0.01);
        const int nType = g_Gift_Infos[k].nGoodsType;
        // These four goods types carry the piece picture over their icon. For the others that
        // overlay must be hidden and empty.
        const bool bPiece = nType == 2 || nType == 12 || nType == 14 || nType == 16;
        EXPECT_EQ(bPiece, d.shown(w, slot("Textrue_Lottery_Fragment%d", k).c_str()));
        EXPECT_EQ(bPiece ? "pieceicon.png" : "", d.image(w, slot("Textrue_Lottery_Fragment%d", k).c_str()));
        EXPECT_EQ(GetIconFrameNameStr(nType, g_Gift_Infos[k].nStars), d.image(w, slot("Textrue_Lottery_Frame%d", k).c_str()));
    }
    // This makes sure that a piece type really is among the gifts. Without one, the overlay checks
    // above would only have tested the hidden case.
    EXPECT_EQ(12, g_Gift_Infos[0].nGoodsType);
    for (const char* szShown : {"UITexture_Lottery_Mask", "UISpriteButton_Sure", "Text_BuySucess"})
        EXPECT_TRUE(d.shown(w, szShown)) << szShown;
    EXPECT_FALSE(d.shown(w, "UISpriteButton_Lottery_Mask"));
    // Confirm puts the images back at their anchors, empty.
    d.fire(w, "UISpriteButton_Sure");
    const cocos2d::CCPoint anchor = d.position(w, "UICustom_LotteryAnchor4");
    EXPECT_FLOAT_EQ(anchor.x, d.position(w, "Textrue_Lottery4").x);
    EXPECT_EQ("", d.image(w, "Textrue_Lottery4"));
}

// A hero among the gifts opens the hero show, and the spin waits for it. The dial must freeze
// completely, stay in its spinning state, and go on only after event 1 arrives.
TEST_F(LotteryWindowTest, AHeroCardPausesTheDialUntilTheHeroShowAnswers)
{
    lotteryInfo(1, 5, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsHeroThreeExp).c_str());
    d.fire(w, "UISpriteButton_OneTime_GoldFree");
    int nFrames = 0;
    // The limit of 120 frames turns a hero show that does not open into a failed assertion instead
    // of an endless loop.
    while (!d.isOpen(E_UIWND_CommonHeroShow) && nFrames < 120) {
        d.step(1);
        ++nFrames;
    }
    ASSERT_TRUE(d.isOpen(E_UIWND_CommonHeroShow));
    auto& shows = d.openedWith(E_UIWND_CommonHeroShow);
    ASSERT_EQ(1u, shows.size());
    ASSERT_EQ(3u, shows[0].size());
    EXPECT_EQ(101, shows[0].get_param(1)->getInt());
    EXPECT_EQ(35, shows[0].get_param(2)->getInt());
    EXPECT_EQ(1, shows[0].get_param(3)->getInt());
    const float fRotation = d.rotation(w, "UITexture_Lottery_Dial");
    std::vector<cocos2d::CCPoint> at;
    for (int k = 0; k < 4; ++k) at.push_back(d.position(w, slot("Textrue_Lottery%d", k).c_str()));
    // The rotation and the four image positions were noted beforehand, and 120 frames later they
    // must be the same. A dial or a flight that ignored the pause would have moved by then.
    d.step(120);
    EXPECT_FLOAT_EQ(fRotation, d.rotation(w, "UITexture_Lottery_Dial"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(at[k].x, d.position(w, slot("Textrue_Lottery%d", k).c_str()).x) << k;
        EXPECT_FLOAT_EQ(at[k].y, d.position(w, slot("Textrue_Lottery%d", k).c_str()).y) << k;
    }
    // Paused is not stopped: the window still counts as spinning.
    EXPECT_TRUE(w->isSpinning());
    // The hero show closes and answers with event 1.
    d.manager()->popUIWnd(E_UIWND_CommonHeroShow);
    d.manager()->postEvent(E_UIWND_Lottery, 1);
    d.step(200);
    EXPECT_FALSE(w->isSpinning());
    // The stop is logged once although the spin was interrupted, so the pause and the resume must
    // not end it a second time.
    EXPECT_EQ(1, d.logLines("dial is stop"));
    for (int k = 1; k < 4; ++k) {
        const cocos2d::CCPoint end = d.position(w, slot("UICustom_Lottery%d", k).c_str());
        EXPECT_NEAR(end.x, d.position(w, slot("Textrue_Lottery%d", k).c_str()).x, 0.01) << k;
    }
    EXPECT_TRUE(d.shown(w, "UISpriteButton_Sure"));
}

// Pressing a sector's picture opens a dialog naming its kind of gift. The dialog closes through an
// index beyond the sectors or through a touch elsewhere on the window.
TEST_F(LotteryWindowTest, SectorButtonsOpenTheKindDialogAndATouchClosesIt)
{
    lotteryInfo(1, 5, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    d.fire(w, "UISpriteButton_Lottery_Pointer_Gift1");
    EXPECT_TRUE(d.shown(w, "UITexture_Lottery_Dial_Dialog"));
    EXPECT_EQ("Lottery_Icon_Hero.png", d.image(w, "UITexture_Lottery_Dial_Get_Card_Img"));
    EXPECT_EQ("Lottery_Icon_Hero.png", d.text(w, "UIText_Lottery_Dial_Get_Card_Name"));
    EXPECT_EQ(1, d.logLines("tag is 1 "));
    // The sectors are numbered 0 to 5, so 6 names none of them. The handler takes that as a
    // request to close the dialog.
    w->handle_UISpriteButton_Gifts(6);
    EXPECT_FALSE(d.shown(w, "UITexture_Lottery_Dial_Dialog"));
    d.fire(w, "UISpriteButton_Lottery_Pointer_Gift0");
    EXPECT_EQ("Lottery_Icon_GoldDragon.png", d.image(w, "UITexture_Lottery_Dial_Get_Card_Img"));
    d.tap(w, "UIText_Lottery_Title_FG");
    EXPECT_FALSE(d.shown(w, "UITexture_Lottery_Dial_Dialog"));
}

TEST_F(LotteryWindowTest, TouchingASlotOpensTheTipOfItsGoodsTypeAndReleasingClosesIt)
{
    lotteryInfo(0, 5, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    CGuiLotteryEntryData::shared()->setGuideLottery(tenDraw().c_str());
    d.fire(w, "UISpriteButton_TenTime_Need_Money_Gold");
    d.step(2);
    // The touch handlers look up a gift by its slot in this list, so it must hold the ten entries
    // before the slots are touched.
    ASSERT_EQ(10, CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData()->size());
    // Slots of the ten-draw: heroes, storage 12 and 21, exp cards, skill, equipment, symbols.
    const struct
    {
        // Each row pairs a slot with the window its goods type calls for. Touching down opens it
        // at once, while after releasing one frame is run before it counts as closed.
        int nSlot;
        E_UIWindowId eTip;
    } cases[] = {{0, E_UIWND_CommonHeroTip},   {2, E_UIWND_CommonPieceTip}, {3, E_UIWND_CommonExpTip},
                 {4, E_UIWND_CommonExpTip},    {6, E_UIWND_CommonSkillTip}, {7, E_UIWND_CommonNormalTip},
                 {8, E_UIWND_CommonNormalTip}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSlot);
        w->onGiftTouchDown(c.nSlot);
        EXPECT_TRUE(d.isOpen(c.eTip));
        w->onGiftTouchUp(c.nSlot);
        d.step(1);
        EXPECT_FALSE(d.isOpen(c.eTip));
    }
    // The hero tip's arguments: the detail record's hero, stars and skill, then the placement.
    auto& heroTips = d.openedWith(E_UIWND_CommonHeroTip);
    ASSERT_EQ(1u, heroTips.size());
    ASSERT_EQ(7u, heroTips[0].size());
    EXPECT_EQ(101, heroTips[0].get_param(1)->getInt());
    EXPECT_EQ(3, heroTips[0].get_param(2)->getInt());
    EXPECT_EQ(501, heroTips[0].get_param(3)->getInt());
    // The expected placement is computed with the helper from the slot's own node, so the check
    // holds even if the layout moves the slot.
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(w->getUINodeByName("UICustom_Lottery0"), 1);
    EXPECT_FLOAT_EQ(pos.x, heroTips[0].get_param(4)->getFloat());
    EXPECT_FLOAT_EQ(pos.y, heroTips[0].get_param(5)->getFloat());
    EXPECT_FLOAT_EQ(pos.fAnchorX, heroTips[0].get_param(6)->getFloat());
    EXPECT_FLOAT_EQ(pos.fAnchorY, heroTips[0].get_param(7)->getFloat());

    // The slot buttons' own touch: down opens, up closes.
    d.fire(w, "UISpriteButton_Lottery1");
    // heroTips refers to the driver's own list, so it grows with each opening. Slot 1 also holds a
    // hero, which makes this the second entry.
    EXPECT_EQ(2u, heroTips.size());
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonHeroTip));
    // Slots outside 0-9 and a hero card without its record open nothing.
    w->onGiftTouchDown(-1);
    w->onGiftTouchDown(10);
    // Destroying the record comes after the argument checks, because from here on slot 0 has
    // nothing to describe. The count stays at 2, and the dial being the top window shows that no
    // other tip opened in its place.
    CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData()->at(0)->destroyTNUserGiftDetail();
    w->onGiftTouchDown(0);
    EXPECT_EQ(2u, heroTips.size());
    EXPECT_EQ(E_UIWND_Lottery, d.manager()->getTopUIWndId());
}

// Draw codes outside the range must be dropped before a request is made, and ten free draws that
// return no gifts must leave both the dial and the free count as they were.
TEST_F(LotteryWindowTest, BadCodesSendNothingAndAShortFreeDrawLeavesTheDialStill)
{
    lotteryInfo(10, 10, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    w->httpRequestDialData(0);
    w->httpRequestDialData(9);
    // The pump gives a request that had slipped through the chance to reach the log before it is
    // checked.
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(log().empty());
    // The ten free draws brought back nothing: the gifts (none) are kept, the dial does not turn.
    for (const char* szButton : {"UISpriteButton_TenTime_Need_Money_Gold", "UISpriteButton_MoreTime_GoldFree"}) {
        SCOPED_TRACE(szButton);
        // The canned draw is set anew for each button, so both presses meet the same empty gift
        // list. With ten free draws left, each is treated as a free ten-draw.
        CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsEmpty).c_str());
        d.fire(w, szButton);
        d.step(3);
        EXPECT_FALSE(w->isSpinning());
        EXPECT_FLOAT_EQ(0, d.rotation(w, "UITexture_Lottery_Dial"));
        EXPECT_EQ(10, w->getFreeTimes());
    }
    // One line for each of the two presses. deductDial turns the codes 0 and 9 away as well when
    // it is called directly.
    EXPECT_EQ(2, d.logLines("there is a error in deductDial"));
    EXPECT_FALSE(w->deductDial(0));
    EXPECT_FALSE(w->deductDial(9));
}

// Unlike the free ten-draw, a paid draw without gifts still turns the dial. With no flight to end
// the spin, it has to stop by itself and give the buttons back.
TEST_F(LotteryWindowTest, AnEmptyPaidDrawTurnsSixtyTimesAndLiftsTheSpinMask)
{
    lotteryInfo(0, 5, 0);
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsEmpty).c_str());
    d.fire(w, "UISpriteButton_OneTime_Need_Money_Gold");
    d.step(1);
    ASSERT_TRUE(w->isSpinning());
    EXPECT_TRUE(d.shown(w, "UISpriteButton_Lottery_Mask"));
    d.step(200);
    EXPECT_FALSE(w->isSpinning());
    // 21600 degrees are 60 full turns of 360.
    EXPECT_FLOAT_EQ(21600, w->getTotalAngle());
    EXPECT_FALSE(d.shown(w, "UISpriteButton_Lottery_Mask"));
    for (int k = 0; k < 10; ++k) EXPECT_EQ("", d.image(w, slot("Textrue_Lottery%d", k).c_str()));
}

// A window closed in mid-spin must take its running animation with it, and a reply arriving after
// the close must find no window to act on.
TEST_F(LotteryWindowTest, ClosingMidSpinStopsEverythingAndALateReplyIsDropped)
{
    // Two moments are tried, 20 and 60 frames after the press. The assertion after the step
    // confirms that the spin is still under way at both.
    for (int nFrame : {20, 60}) {
        SCOPED_TRACE(nFrame);
        lotteryInfo(0, 5, 0);
        CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
        CGuiLotteryEntryData::shared()->setGuideLottery(drawOf(kGoodsTenNoHero).c_str());
        d.fire(w, "UISpriteButton_TenTime_Need_Money_Gold");
        d.step(nFrame);
        ASSERT_TRUE(w->isSpinning());
        const int nStops = d.logLines("stopAnimationToDisplayHeroGeted");
        d.manager()->popUIWnd(E_UIWND_Lottery);
        d.step(200);  // the sanitizers catch any call into the gone window
        EXPECT_FALSE(d.isOpen(E_UIWND_Lottery));
        // The count was taken just before closing, so an equal count means that neither the close
        // nor the 200 frames after it ran the end of the animation.
        EXPECT_EQ(nStops, d.logLines("stopAnimationToDisplayHeroGeted"));
        EXPECT_EQ(0, d.logLines("dial is stop"));
    }
    // A draw reply that comes after the window closed reaches nothing.
    CGuiLotteryEntryData::shared()->m_bGuideLottery = false;
    lotteryInfo(1, 5, 0);
    fixture("userLottery", drawOf(kGoodsOneHero));
    CGuiLottery* w = open(CGuiLotteryEntryData::eLotteryDialType_Gold);
    d.fire(w, "UISpriteButton_OneTime_GoldFree");
    // The press and the pump are written out here instead of using drawOverLoopback, because the
    // window has to go while the reply is still on its way.
    d.manager()->popUIWnd(E_UIWND_Lottery);
    ASSERT_TRUE(d.pump());
    d.step(5);
    EXPECT_EQ(1u, drawsSent().size());
    // The model must have let go of the window by now, otherwise the late reply would be handed to
    // a deleted object.
    EXPECT_EQ(nullptr, CGUILotteryModel::sharedLotteryModel()->getLottery());
    EXPECT_TRUE(d.eventsTo(E_UIWND_MainScene_V2).empty());
}

// The diamond dial waiting for its free draw: once its pictures are made, its frames draw nothing
// into a render target while the count-down ticks (the text drawn live; a new texture of it each
// second drops no kept picture), and the frame drawn from pictures is the frame drawn straight.
TEST(LotteryWindowPixels, TheCountDownTicksWithoutMakingPicturesAgain)
{
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    fillBothDialBlocks(pEntry, 1, 28, 252);
    pEntry->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Diamond);
    CUIWindow* w = d.pushWindow(E_UIWND_Lottery, cc_params(), false);
    ASSERT_NE(nullptr, w);
    d.step(40);  // the pictures are made
    cocos2d::CCNode* pPage = w->getUIInterface();
    cocos2d::CCNode* pSlots = w->getUINodeByName("Custom_Continuation_Container");
    cocos2d::CCNode* pDial = w->getUINodeByName("UITexture_Lottery_Dial");
    ASSERT_TRUE(pPage && pSlots && pDial);
    // The three caches must really hold pictures. With empty ones, the frame loop below would find
    // nothing drawn into a target and prove nothing.
    EXPECT_GT(pPage->drawCachePictureCount(), 0u);
    EXPECT_GT(pSlots->drawCachePictureCount(), 0u);
    EXPECT_GT(pDial->drawCachePictureCount(), 0u);

    cocos2d::CCSDLRenderer* pRenderer = cocos2d::CCSDLPlatform::shared()->renderer();
    ASSERT_NE(nullptr, pRenderer);
    const std::string strBefore = d.text(w, "UIText_FreeOut_Time_Diamond_Prompt");
    const unsigned int nTargetsBefore = pRenderer->targetsMade();
    std::vector<cocos2d::CCSDLRenderer::SDLCall> calls;
    for (int frame = 0; frame < 130; ++frame) {
        calls.clear();
        // The trace is on for exactly one frame and off again before the list is read, and the
        // list is emptied each round, so a failure names the frame it belongs to.
        pRenderer->setCallTrace(&calls);
        d.step(1);
        pRenderer->setCallTrace(nullptr);
        ASSERT_FALSE(calls.empty());
        // The first call must be the clear that starts the frame, because its target is the
        // yardstick: a call with a different target went into a picture and not onto the frame.
        EXPECT_EQ(calls.front().kind, cocos2d::CCSDLRenderer::SDLCall::kClear) << "frame " << frame;
        size_t nElsewhere = 0;
        for (const auto& call : calls) nElsewhere += call.target != calls.front().target ? 1 : 0;
        EXPECT_EQ(nElsewhere, 0u) << "frame " << frame << " drew into a render target";
    }
    // The number of targets made is compared too, so the pictures were neither drawn into nor
    // created again over the 130 frames.
    EXPECT_EQ(pRenderer->targetsMade(), nTargetsBefore);
    EXPECT_NE(d.text(w, "UIText_FreeOut_Time_Diamond_Prompt"), strBefore) << "the count-down did not tick";

    // Held still, the frame drawn from the pictures is the frame drawn straight.
    cocos2d::CCDirector::sharedDirector()->pause();
    d.step(2);
    std::vector<unsigned char> kept, straight;
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(d.harness().readFrame(kept, nWidth, nHeight));
    pPage->setCachesStaticChildren(false);
    pSlots->setCachesStaticChildren(false);
    pDial->setCachesChildrenAsItMoves(false);
    // One frame must be drawn after the caches are switched off, or the second reading would
    // return the frame made from pictures again.
    d.step(1);
    ASSERT_TRUE(d.harness().readFrame(straight, nWidth, nHeight));
    ASSERT_EQ(kept.size(), straight.size());
    // Two levels out of 255 allow for rounding when a picture is blended first into a target and
    // then onto the frame.
    EXPECT_LE(largestChannelGap(kept, straight), 2);
    // The director is shared, so it is resumed before the window closes and the pause does not
    // reach the next test.
    cocos2d::CCDirector::sharedDirector()->resume();
    d.manager()->popUIWnd(E_UIWND_Lottery);
    d.step(2);
    // The entry data is shared as well and is dropped here with the blocks this test wrote. pEntry
    // must not be used after this.
    CGuiLotteryEntryData::purgeShared();
}

TEST(LotteryWindowPixels, TheDialMidSpinAndTheEntryWindowDraw)
{
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    const struct
    {
        E_UIWindowId eId;
        const char* file;
    } cases[] = {{E_UIWND_Lottery, "/lottery_dial.png"}, {E_UIWND_LotteryEntry, "/lottery_entry.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The blocks are filled for each row because the dial's draw works on the same shared
        // data. The entry window should start from known numbers too.
        fillBothDialBlocks(pEntry, 5, 1000, 9000);
        pEntry->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Gold);
        CUIWindow* w = d.pushWindow(c.eId, cc_params(), false);
        ASSERT_NE(nullptr, w);
        if (c.eId == E_UIWND_Lottery) {
            // The canned draw makes the spin possible without a server, which this test does not
            // set up.
            pEntry->setGuideLottery(drawOf(kGoodsTen).c_str());
            d.fire(w, "UISpriteButton_TenTime_Need_Money_Gold");
            d.step(24);
        }
        d.step(2);
        ASSERT_TRUE(d.screenshot(d.userFolder() + c.file));
        EXPECT_TRUE(d.looksDrawn());
        if (c.eId == E_UIWND_Lottery) {
            // Mid-spin, the page's static parts come from kept pictures: held still, the frame
            // drawn from them is the frame drawn straight, within a step of rounding.
            cocos2d::CCDirector::sharedDirector()->pause();
            d.step(2);
            std::vector<unsigned char> kept, straight;
            int nWidth = 0, nHeight = 0;
            ASSERT_TRUE(d.harness().readFrame(kept, nWidth, nHeight));
            cocos2d::CCNode* pPage = w->getUIInterface();
            cocos2d::CCNode* pSlots = w->getUINodeByName("Custom_Continuation_Container");
            ASSERT_TRUE(pPage && pSlots);
            // The sum is checked, so it is enough that one of the two nodes keeps pictures. The
            // comparison of the frames would mean nothing if neither did.
            EXPECT_GT(pPage->drawCachePictureCount() + pSlots->drawCachePictureCount(), 0u);
            pPage->setCachesStaticChildren(false);
            pSlots->setCachesStaticChildren(false);
            // Only the static parts are drawn straight at this point. The dial and the gifts still
            // come from their pictures, which makes this frame the base for the second comparison
            // below.
            d.step(1);
            ASSERT_TRUE(d.harness().readFrame(straight, nWidth, nHeight));
            ASSERT_EQ(kept.size(), straight.size());
            EXPECT_LE(largestChannelGap(kept, straight), 2);
            // The dial and the gifts in flight come from pictures turned with them: drawn
            // straight, the frame differs only along the edges of the images placed on them (the
            // icons are sampled twice, into the picture and turned): about 1 pixel in 200 by more
            // than a few levels, the outlined item icons' edges most of them (the dial's own image
            // is sampled once and matches).
            std::vector<cocos2d::CCNode*> moving{w->getUINodeByName("UITexture_Lottery_Dial")};
            for (int k = 0; k < 10; ++k) moving.push_back(w->getUINodeByName(("Textrue_Lottery" + std::to_string(k)).c_str()));
            for (cocos2d::CCNode* pNode : moving) {
                ASSERT_NE(nullptr, pNode);
                // The nodes must have been using pictures until now. If one had not, switching it
                // off would change nothing for it.
                EXPECT_TRUE(pNode->cachesChildrenAsItMoves());
                pNode->setCachesChildrenAsItMoves(false);
            }
            d.step(1);
            std::vector<unsigned char> allStraight;
            ASSERT_TRUE(d.harness().readFrame(allStraight, nWidth, nHeight));
            ASSERT_EQ(allStraight.size(), straight.size());
            size_t nFar = 0;
            // A pixel takes four bytes. The first three channels are compared and the fourth is
            // skipped, and one channel more than 12 levels off is enough to count the pixel once.
            // The inner c is a channel and hides the row's c inside this loop.
            for (size_t i = 0; i < allStraight.size(); i += 4) {
                bool bFar = false;
                for (int c = 0; c < 3; ++c) bFar = bFar || std::abs(allStraight[i + c] - straight[i + c]) > 12;
                nFar += bFar ? 1 : 0;
            }
            // Dividing by 4 gives the pixels, and one in 150 of them may differ: a frame of 600000
            // pixels allows 4000.
            EXPECT_LE(nFar, allStraight.size() / 4 / 150) << nFar << " pixels differ";
            // At least one pixel has to differ. Two identical frames would suggest that switching
            // off the pictures had no effect.
            EXPECT_GT(nFar, 0u);
            cocos2d::CCDirector::sharedDirector()->resume();
        }
        d.manager()->popUIWnd(c.eId);
        d.step(2);
    }
    pEntry->m_bGuideLottery = false;
    // The shared objects are dropped so that later tests start without this draw's gifts. The
    // entry data goes last, after pEntry has been used for the final time.
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiLotteryEntryData::purgeShared();
}
