// The lottery reward window: the drawn list of a real draw in its ten slots, the flight and the
// reveal, confirm and draw again against the dial window, the slot tips, and a picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "UIWindow/Lottery/GuiLotteryReward.h"
#include "UIWindow/cc_params.h"
#include "lottery_replies.h"
#include "lottery_test_env.h"
#include "modules/UIWidget/UINode.h"
#include "GameServerEnvironment.h"

using namespace lotterytest;

namespace {

// Hero chips (goods type 2) five times, one exp card, one skill card: the reward list's order.
const char* const kGoodsThree = R"("Goods":{
 "TNStorage":[{"TNStorageID":"st-r-1","GoodsType":2,"GoodsID":101,"Amount":9,"NewAmount":5}],
 "TNUserExpCards":[{"TNUserExpCardsID":"ex-r-1","ExpCardNum":1,"Amount":1}],
 "TNUserSkillCards":[{"TNUserSkillCardsID":"sk-r-1","SkillDefinitionID":501,"Amount":1,"NewAmount":1}]})";

// Most tests first play a real one-draw through the dial over loopback, because the reward window
// takes its gifts from the list the manager keeps after a draw. They then open the window on top
// of the dial and step frames by hand: slots are filled on opening, 31 frames bring the reveal,
// and the buttons either close the window or send the dial an event.
class LotteryRewardTest : public LotteryTest
{
protected:
    LotteryRewardTest()
    {
        loadProfile(100, 20000);
        loadLotteryDefinitions();
    }
    // The loopback server is shared by all tests, so switches are cleared here before the next one
    // uses it.
    ~LotteryRewardTest() override { gameserver::GameServer::shared().clearSwitches(); }

    // The gold dial after a one-draw of kGoodsThree over loopback, spun to its end.
    CGuiLottery* drawThree()
    {
        // Gold has 3 of 5 free draws left, which is why the free button can be pressed below.
        // Diamond has none.
        const std::string info = R"({"code":1,"errMsg":"","info":{"Gold":{"SurplusTimes":3,"TotalFreeTimes":5,"RemainingTime":)" +
                                 std::to_string(kNow + 7200) +
                                 R"(,"OnceUnitPrice":1000,"TenUnitPrice":9000},"Diamond":{"SurplusTimes":0,"TotalFreeTimes":1,"RemainingTime":)" +
                                 std::to_string(kNow + 86400) + R"(,"OnceUnitPrice":28,"TenUnitPrice":252}}})";
        fixture("getUserLotteryInfo", info);
        // The same text is served and also parsed here directly, so the entry data is filled
        // before the dial opens.
        EXPECT_EQ(1, CGuiLotteryEntryData::shared()->parseJsonData((void*)info.c_str()));
        fixture("userLottery", drawOf(kGoodsThree));
        // The dial type and the draw's fixture are both set before the dial is pushed and its
        // button fired.
        CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Gold);
        CGuiLottery* pDial = d.push<CGuiLottery>(E_UIWND_Lottery);
        // ASSERT macros cannot be used in a function that returns a value, so null is handed back
        // and the callers assert on it.
        if (!pDial) return nullptr;
        d.fire(pDial, "UISpriteButton_OneTime_GoldFree");
        EXPECT_TRUE(d.pump());
        // 200 frames cover the whole spin. The check on isSpinning() after it fails if the spin
        // ever takes longer.
        d.step(200);
        EXPECT_FALSE(pDial->isSpinning());
        EXPECT_EQ(3, CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData()->size());
        return pDial;
    }
    // Counts only the draw requests in the server's log, so other requests such as the lottery
    // info do not disturb the number.
    int drawsSent()
    {
        int n = 0;
        for (const auto& entry : log()) n += entry.method == "userLottery" ? 1 : 0;
        return n;
    }
};

}  // namespace

// Checks the window at three moments: on opening, after 30 frames and after 31. Texts are already
// filled on opening but hidden, so content and visibility are checked apart.
TEST_F(LotteryRewardTest, ThreeGiftsFillTheFirstSlotsAndTheRevealFollowsTheFlight)
{
    ASSERT_NE(nullptr, drawThree());
    CGUILotteryTNUserDialData* pDrawn = CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData();
    auto* w = d.push<CGuiLotteryReward>(E_UIWND_LotteryReward);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(3, w->getGiftCount());

    // slot: count text, piece mark shown
    const struct
    {
        int nSlot;
        const char* szCount;
        bool bPiece;
    } filled[] = {{0, "5", true}, {1, "", false}, {2, "", false}};
    // Slot 0 shows "5", the chips' NewAmount and not their Amount of 9. The single exp and skill
    // cards show no number at all.
    for (const auto& c : filled) {
        SCOPED_TRACE(c.nSlot);
        const Lottery_TNUser_Gift_Info* pGift = pDrawn->at(c.nSlot);
        ASSERT_NE(nullptr, pGift);
        // The sample definitions name icons the resources lack; the chips' default icon is there.
        if (c.nSlot == 0) {
            EXPECT_EQ(pGift->strIcon, d.image(w, slot("Textrue_Lottery%d", c.nSlot).c_str()));
        }
        EXPECT_FALSE(pGift->strIcon.empty());
        EXPECT_EQ(c.bPiece, d.shown(w, slot("Textrue_Lottery_Fragment%d", c.nSlot).c_str()));
        if (c.bPiece) {
            EXPECT_EQ(ns_GuiHelper::szPieceIcon, d.image(w, slot("Textrue_Lottery_Fragment%d", c.nSlot).c_str()));
        }
        // The expected frame is worked out from the gift's type and stars, so it follows the gift
        // and not a fixed picture name.
        EXPECT_EQ(GetIconFrameNameStr(pGift->nGoodsType, pGift->nStars),
                  d.image(w, slot("Textrue_Lottery_Frame%d", c.nSlot).c_str()));
        EXPECT_EQ(c.szCount, d.text(w, slot("Text_Lottery_Num%d", c.nSlot).c_str()));
        EXPECT_EQ(pGift->strName, d.text(w, slot("Text_Lottery_Name%d", c.nSlot).c_str()));
        EXPECT_FALSE(d.shown(w, slot("Text_Lottery_Num%d", c.nSlot).c_str()));
        EXPECT_FALSE(d.shown(w, slot("Text_Lottery_Name%d", c.nSlot).c_str()));
    }
    // The seven slots without a gift have neither icon nor frame, and no piece mark.
    for (int i = 3; i < CGuiLotteryReward::kSlotCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("", d.image(w, slot("Textrue_Lottery%d", i).c_str()));
        EXPECT_EQ("", d.image(w, slot("Textrue_Lottery_Frame%d", i).c_str()));
        EXPECT_FALSE(d.shown(w, slot("Textrue_Lottery_Fragment%d", i).c_str()));
        const cocos2d::CCPoint at = d.position(w, slot("Textrue_Lottery%d", i).c_str());
        const cocos2d::CCPoint rest = d.position(w, slot("UICustom_LotteryAnchor%d", i).c_str());
        EXPECT_TRUE(at.x == rest.x && at.y == rest.y) << "an empty slot's icon stays at rest";
    }
    EXPECT_FALSE(d.shown(w, "Text_BuySucess"));
    EXPECT_FALSE(d.shown(w, "UISpriteButton_Sure"));

    // The first frame of an action moves nothing: 30 frames of flight follow it.
    d.step(30);
    // The first step only starts the action, so 30 steps are 29 of the 30 flight frames. The next
    // step lands the icons and reveals the buttons.
    EXPECT_FALSE(d.shown(w, "UISpriteButton_Sure")) << "still flying";
    d.step(1);
    for (int i = 0; i < 3; ++i) {
        const cocos2d::CCPoint at = d.position(w, slot("Textrue_Lottery%d", i).c_str());
        const cocos2d::CCPoint to = d.position(w, slot("UICustom_Lottery%d", i).c_str());
        // The end point of the flight is a float result, so a small tolerance is allowed. The
        // resting icons above never moved and are compared exactly.
        EXPECT_NEAR(to.x, at.x, 0.01f);
        EXPECT_NEAR(to.y, at.y, 0.01f);
    }
    for (int i = 0; i < CGuiLotteryReward::kSlotCount; ++i) {
        SCOPED_TRACE(i);
        // The reveal shows the count texts of all slots, with the empty ones staying blank. Names
        // stay hidden even now.
        EXPECT_TRUE(d.shown(w, slot("Text_Lottery_Num%d", i).c_str()));
        EXPECT_FALSE(d.shown(w, slot("Text_Lottery_Name%d", i).c_str()));
        if (i >= 3) {
            EXPECT_EQ("", d.text(w, slot("Text_Lottery_Num%d", i).c_str()));
        }
    }
    EXPECT_TRUE(d.shown(w, "Text_BuySucess"));
    EXPECT_TRUE(d.shown(w, "UISpriteButton_Sure"));
}

TEST_F(LotteryRewardTest, TheTenTimesFlagChoosesTheDrawAgainImage)
{
    const struct
    {
        bool bTen;
        const char* szImage;
    } cases[] = {{false, "Buy_One_Time_again.png"}, {true, "Buy_Ten_Times_again.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szImage);
        // The flag is set before the window is pushed, and the window's isTenTimes() has to match
        // it.
        CGUILotteryManager::shareLotteryManager()->setLotteryTenTimesType(c.bTen);
        auto* w = d.push<CGuiLotteryReward>(E_UIWND_LotteryReward);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.szImage, d.image(w, "UITexture_Continuation_OneTime_Or_TenTime"));
        EXPECT_EQ(c.bTen, w->isTenTimes());
        EXPECT_EQ(0, w->getGiftCount()) << "no draw yet";
        d.manager()->popUIWnd(E_UIWND_LotteryReward);
        // A popped window is gone only after a frame, so one is stepped before the next case
        // pushes it again.
        d.step(1);
    }
}

TEST_F(LotteryRewardTest, ConfirmEndsTheRoundAndCloses)
{
    ASSERT_NE(nullptr, drawThree());
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    // Set by hand after the real draw, so that confirm has both a guide flag and a spinning state
    // to clear.
    pEntry->m_bGuideLottery = true;
    pEntry->m_nDialState = CGuiLotteryEntryData::eDialState_Spinning;
    auto* w = d.push<CGuiLotteryReward>(E_UIWND_LotteryReward);
    ASSERT_NE(nullptr, w);
    // The confirm button is hidden until the reveal, which comes on the 31st frame.
    d.step(31);
    d.fire(w, "UISpriteButton_Sure");
    EXPECT_EQ(1, d.logLines("handle_UISpriteButton_Continuation_Close"));
    EXPECT_FALSE(pEntry->m_bGuideLottery);
    EXPECT_EQ(CGuiLotteryEntryData::eDialState_Idle, pEntry->m_nDialState);
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryReward));
    EXPECT_TRUE(d.isOpen(E_UIWND_Lottery));
    // Confirm sends the dial nothing, unlike draw again, which sends event 2.
    EXPECT_TRUE(d.eventsTo(E_UIWND_Lottery).empty());
}

TEST_F(LotteryRewardTest, DrawAgainHandsTheRepeatToTheIdleDial)
{
    CGuiLottery* pDial = drawThree();
    ASSERT_NE(nullptr, pDial);
    // The code of the first draw is kept to compare it with the repeated request.
    const int nDrawCode = pDial->getDrawCode();
    ASSERT_EQ(1, drawsSent());
    auto* w = d.push<CGuiLotteryReward>(E_UIWND_LotteryReward);
    ASSERT_NE(nullptr, w);
    // Pressed without waiting for the flight: draw again does not depend on the reveal.
    d.fire(w, "UISpriteButton_Continuation_OneTime_Or_TenTime");
    EXPECT_EQ(1, d.logLines("handle_UISpriteButton_Continuation_OneTime"));
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryReward));
    EXPECT_EQ(std::vector<int>{2}, d.eventsTo(E_UIWND_Lottery));
    EXPECT_EQ(2, drawsSent());
    // The repeat asks for the same draw code as before, with the user id as the only other value.
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"LotteryType\":" + std::to_string(nDrawCode) + "}", log().back().paramText);

    // The ten-times flag only changes the log line.
    d.step(200);
    CGUILotteryManager::shareLotteryManager()->setLotteryTenTimesType(true);
    w = d.push<CGuiLotteryReward>(E_UIWND_LotteryReward);
    ASSERT_NE(nullptr, w);
    d.fire(w, "UISpriteButton_Continuation_OneTime_Or_TenTime");
    EXPECT_EQ(1, d.logLines("handle_UISpriteButton_Continuation_TenTime"));
    d.step(1);
    // The event list keeps earlier entries, so {2, 2} means one more event 2 and nothing else.
    EXPECT_EQ((std::vector<int>{2, 2}), d.eventsTo(E_UIWND_Lottery));
}

TEST_F(LotteryRewardTest, HoldingASlotShowsTheTipOfItsGoodsType)
{
    ASSERT_NE(nullptr, drawThree());
    auto* w = d.push<CGuiLotteryReward>(E_UIWND_LotteryReward);
    ASSERT_NE(nullptr, w);
    d.step(31);
    const struct
    {
        int nSlot;
        E_UIWindowId eTip;
    } cases[] = {{0, E_UIWND_CommonPieceTip}, {1, E_UIWND_CommonExpTip}, {2, E_UIWND_CommonSkillTip}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSlot);
        // Touch down opens the tip and touch up closes it. As with other windows, it takes a frame
        // until it is gone.
        w->onGiftTouchDown(c.nSlot);
        EXPECT_TRUE(d.isOpen(c.eTip));
        w->onGiftTouchUp(c.nSlot);
        d.step(1);
        EXPECT_FALSE(d.isOpen(c.eTip));
    }
    auto& pieceTips = d.openedWith(E_UIWND_CommonPieceTip);
    ASSERT_EQ(1u, pieceTips.size());
    // The opening parameters stay readable after the tip has closed. Index 1 is the goods id, 2
    // the goods type, and 3 and 4 the position.
    ASSERT_EQ(6u, pieceTips[0].size());
    EXPECT_EQ(101, pieceTips[0].get_param(1)->getInt());
    EXPECT_EQ(2, pieceTips[0].get_param(2)->getInt());
    // The tip is placed by the node the icon flies to, not by the icon itself.
    const SC_NodePosInUI pos = CGuiHelper::getTipWindowPos(w->getUINodeByName("UICustom_Lottery0"), 1);
    EXPECT_FLOAT_EQ(pos.x, pieceTips[0].get_param(3)->getFloat());
    EXPECT_FLOAT_EQ(pos.y, pieceTips[0].get_param(4)->getFloat());

    // The slot button's own touch, and an empty slot that opens nothing.
    d.fire(w, "UISpriteButton_Lottery1");
    d.step(1);
    // This is the second exp tip, the first being from the loop above. One fire covers press and
    // release, so the tip is closed again after a frame.
    EXPECT_EQ(2u, d.openedWith(E_UIWND_CommonExpTip).size());
    EXPECT_FALSE(d.isOpen(E_UIWND_CommonExpTip));
    // Counted before the touch, so any earlier opening does not matter and only a new one would
    // fail.
    const std::size_t nOpened = d.openedWith(E_UIWND_CommonNormalTip).size() + d.openedWith(E_UIWND_CommonHeroTip).size();
    d.fire(w, "UISpriteButton_Lottery5");
    d.step(1);
    EXPECT_EQ(nOpened, d.openedWith(E_UIWND_CommonNormalTip).size() + d.openedWith(E_UIWND_CommonHeroTip).size());
    EXPECT_TRUE(d.isOpen(E_UIWND_LotteryReward));
}

TEST_F(LotteryRewardTest, ClosingBeforeTheRevealLeavesNothingBehind)
{
    ASSERT_NE(nullptr, drawThree());
    ASSERT_NE(nullptr, d.push<CGuiLotteryReward>(E_UIWND_LotteryReward));
    // Ten frames are in the middle of the flight. The 40 after closing run well past frame 31,
    // where a reveal still pending would touch the closed window.
    d.step(10);
    d.manager()->popUIWnd(E_UIWND_LotteryReward);
    d.step(40);
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryReward));
    EXPECT_EQ(nullptr, d.held(E_UIWND_LotteryReward));
}

// Uses its own driver with pixels and not the fixture, and draws from the guide's canned reply, so
// no served draw is needed.
TEST(LotteryRewardPixels, TheRewardWindowAfterATenDrawDraws)
{
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    // Both blocks are filled by hand because no lottery info reply is read here. With 0 free draws
    // left the ten-draw goes by its price button.
    for (int32_t* pBlock : {pEntry->getGold(), pEntry->getDiamond()}) {
        pBlock[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] = 0;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_TotalFreeTimes] = 5;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_OnceUnitPrice] = 1000;
        pBlock[CGuiLotteryEntryData::eLotteryBlock_TenUnitPrice] = 9000;
    }
    pEntry->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_Gold);
    CUIWindow* pDial = d.pushWindow(E_UIWND_Lottery, cc_params(), false);
    ASSERT_NE(nullptr, pDial);
    pEntry->setGuideLottery(drawOf(kGoodsTenNoHero).c_str());
    d.fire(pDial, "UISpriteButton_TenTime_Need_Money_Gold");
    d.step(2);
    ASSERT_EQ(10, CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData()->size());
    CGUILotteryManager::shareLotteryManager()->setLotteryTenTimesType(true);
    ASSERT_NE(nullptr, d.push<CGuiLotteryReward>(E_UIWND_LotteryReward));
    // One frame past the reveal, so the picture shows the landed icons with texts and buttons.
    d.step(32);
    ASSERT_TRUE(d.keepScreenshot("lottery_reward.png"));
    EXPECT_TRUE(d.looksDrawn());
    // These shared objects outlive the test and no fixture cleans up here, so the guide flag and
    // the drawn list would otherwise carry over to the next test.
    pEntry->m_bGuideLottery = false;
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiLotteryEntryData::purgeShared();
}
