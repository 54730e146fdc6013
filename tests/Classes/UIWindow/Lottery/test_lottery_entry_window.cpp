// The lottery entry window: free draws and the diamond count-down from the entry data, the
// ticking seconds written back for the dial, and the two kind buttons opening the dial.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntry.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/cc_params.h"
#include "lottery_test_env.h"

using namespace lotterytest;

namespace {

class LotteryEntryWindowTest : public LotteryTest
{
protected:
    LotteryEntryWindowTest() { loadProfile(100, 20000); }
    // SurplusTimes and seconds of both kinds.
    static void blocks(int nGoldTimes, int nGoldSeconds, int nDiamondTimes, int nDiamondSeconds)
    {
        CGuiLotteryEntryData* p = CGuiLotteryEntryData::shared();
        p->getGold()[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] = nGoldTimes;
        p->getGold()[CGuiLotteryEntryData::eLotteryBlock_Seconds] = nGoldSeconds;
        p->getDiamond()[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] = nDiamondTimes;
        p->getDiamond()[CGuiLotteryEntryData::eLotteryBlock_Seconds] = nDiamondSeconds;
    }
    static int goldSeconds() { return CGuiLotteryEntryData::shared()->getGold()[CGuiLotteryEntryData::eLotteryBlock_Seconds]; }
    static int diamondSeconds()
    {
        return CGuiLotteryEntryData::shared()->getDiamond()[CGuiLotteryEntryData::eLotteryBlock_Seconds];
    }
};

}  // namespace

TEST_F(LotteryEntryWindowTest, FreeGoldDrawsShowWithoutACountDownWhileDiamondSecondsTick)
{
    blocks(2, 500, 0, 3725);
    CGuiLotteryEntry* w = d.push<CGuiLotteryEntry>(E_UIWND_LotteryEntry);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("2", d.text(w, "UIText_SurplusTimes"));
    EXPECT_EQ("01:02:05", d.text(w, "UIText_GoldRemainingTime"));
    // The scheduler's one-second interval fires every 61 frames of 1/60 s (the summed frame
    // times fall just short of 1 at frame 60).
    d.step(62);
    EXPECT_EQ("01:02:04", d.text(w, "UIText_GoldRemainingTime"));
    EXPECT_EQ(3724, diamondSeconds());
    d.step(122);
    EXPECT_EQ("01:02:02", d.text(w, "UIText_GoldRemainingTime"));
    EXPECT_EQ(3722, diamondSeconds());
    EXPECT_EQ(500, goldSeconds());  // free gold draws left: the gold seconds stand still
}

TEST_F(LotteryEntryWindowTest, WithoutFreeGoldDrawsTheGoldSecondsTickToo)
{
    blocks(0, 90, 1, 7000);
    CGuiLotteryEntry* w = d.push<CGuiLotteryEntry>(E_UIWND_LotteryEntry);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("0", d.text(w, "UIText_SurplusTimes"));
    d.step(123);
    EXPECT_EQ(88, goldSeconds());
    EXPECT_EQ(7000, diamondSeconds());
    // Free diamond draws left: the count-down text stays as laid out, a free draw ready now.
    EXPECT_EQ("00:00:00", d.text(w, "UIText_GoldRemainingTime"));
}

TEST_F(LotteryEntryWindowTest, EachSideOpensItsDialKindAndTheEntryCloses)
{
    // "Fortune" is the gold lottery and "Gold" the diamond one.
    const struct
    {
        const char* button;
        CGuiLotteryEntryData::LotteryDialType type;
        const char* title;
    } cases[] = {{"UISpriteButton_Gold_Btn", CGuiLotteryEntryData::eLotteryDialType_Diamond, "BuyPumpkinPrince"},
                 {"UISpriteButton_Fortune_Btn", CGuiLotteryEntryData::eLotteryDialType_Gold, "BuyBlueDinosaur"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        blocks(1, 0, 1, 0);
        CGuiLotteryEntryData::shared()->setLotteryDialType(CGuiLotteryEntryData::eLotteryDialType_None);
        CGuiLotteryEntry* w = d.push<CGuiLotteryEntry>(E_UIWND_LotteryEntry);
        ASSERT_NE(nullptr, w);
        int nSounds = d.effects("sfxBtnCommon01");
        d.fire(w, c.button);
        EXPECT_EQ(c.type, CGuiLotteryEntryData::shared()->getLotteryDialType());
        EXPECT_EQ(nSounds + 1, d.effects("sfxBtnCommon01"));
        d.step(1);
        EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
        EXPECT_TRUE(d.isOpen(E_UIWND_Lottery));
        // The dial read its kind while it was set up.
        CGuiLottery* pDial = dynamic_cast<CGuiLottery*>(d.held(E_UIWND_Lottery));
        ASSERT_NE(nullptr, pDial);
        EXPECT_EQ(c.type, pDial->getDialType());
        EXPECT_EQ(c.title, d.text(pDial, "UIText_Lottery_Title_FG"));
        d.manager()->popUIWnd(E_UIWND_Lottery);
        d.step(1);
    }
}

// A weekly free draw, or a device clock days slow, puts the next free draw past 99:59:59: the
// hub's lottery button still opens the entry, which counts the hours down past two digits.
TEST_F(LotteryEntryWindowTest, TheHubOpensTheLotteryWithAFreeDrawHundredsOfHoursAway)
{
    fixture("getUserLotteryInfo",
            "{\"code\":1,\"errMsg\":\"\",\"info\":{\"Gold\":{\"SurplusTimes\":1,\"TotalFreeTimes\":1,\"RemainingTime\":" +
                std::to_string(kNow) +
                ",\"OnceUnitPrice\":10000,\"TenUnitPrice\":90000},\"Diamond\":{\"SurplusTimes\":0,"
                "\"TotalFreeTimes\":1,\"RemainingTime\":" +
                std::to_string(kNow + 150 * 3600) + ",\"OnceUnitPrice\":280,\"TenUnitPrice\":2500}}}");
    auto* pHub = d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2);
    ASSERT_NE(nullptr, pHub);
    d.tap(pHub, "Button_Lottery");
    ASSERT_TRUE(d.pump());
    d.step(1);
    ASSERT_TRUE(d.isOpen(E_UIWND_LotteryEntry));
    EXPECT_EQ(CGuiLotteryEntryData::eRequestStatus_Succeeded, CGuiLotteryEntryData::shared()->m_nRequestStatus);
    EXPECT_EQ("150:00:00", d.text(d.held(E_UIWND_LotteryEntry), "UIText_GoldRemainingTime"));
}

TEST_F(LotteryEntryWindowTest, CloseLeavesTheEntryWithoutOpeningTheDial)
{
    blocks(1, 0, 0, 10);
    CGuiLotteryEntry* w = d.push<CGuiLotteryEntry>(E_UIWND_LotteryEntry);
    ASSERT_NE(nullptr, w);
    d.fire(w, "UISpriteButton_Lottery_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_LotteryEntry));
    EXPECT_FALSE(d.isOpen(E_UIWND_Lottery));
    d.step(120);  // the count-down went with the window
    EXPECT_EQ(10, diamondSeconds());
}

TEST(LotteryEntryWindowPicture, PixelModeScreenshotIsDrawnAndNotBlank)
{
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    CGuiLotteryEntryData* p = CGuiLotteryEntryData::shared();
    p->getGold()[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] = 3;
    p->getDiamond()[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] = 0;
    p->getDiamond()[CGuiLotteryEntryData::eLotteryBlock_Seconds] = 3725;
    ASSERT_NE(nullptr, d.push(E_UIWND_LotteryEntry));
    d.step(2);
    ASSERT_TRUE(d.screenshot(d.userFolder() + "/lottery_entry.png"));
    EXPECT_TRUE(d.looksDrawn(8));
    CGuiLotteryEntryData::purgeShared();
}
