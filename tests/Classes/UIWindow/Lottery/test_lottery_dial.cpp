// The dial's spin: the sector lookup, a draw laid onto the ten slots, the planned total angle,
// and the per-step pointer check that flies the slots out, stepped at 1/60 s on a bare node.

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/LotteryDial.h"
#include "lottery_replies.h"
#include "lottery_test_env.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "sqlite/KVSqliteMgr.h"

using namespace lotterytest;

namespace {

// Records what the spin asks of its window, with the step it happened at.
class RecordingDial : public CLotteryDial
{
public:
    std::vector<std::pair<int, int>> flights;  // (slot, step)
    std::vector<int> pointer;                   // sector shown per call
    std::vector<std::string> pointerIcons;      // pictures shown other than a sector's
    int nStarted = 0;

protected:
    void showPointerSector(int nSector) override { pointer.push_back(nSector); }
    void showPointerIcon(const std::string& strIcon) override { pointerIcons.push_back(strIcon); }
    // The step counter is read at the moment of the call, which lets a test check the rhythm of
    // the flights as well as their order.
    void flyOutSlot(int nSlot) override { flights.emplace_back(nSlot, getStepCounter()); }
    void onSpinStarted() override { ++nStarted; }
};

class LotteryDialTest : public LotteryTest
{
protected:
    // The sector table and the ten slots are globals, so they are set afresh here; otherwise a
    // test would start from the targets and windows an earlier spin left behind.
    LotteryDialTest()
    {
        loadProfile(100, 20000);
        loadLotteryDefinitions();
        randomGiftTypeAndGiftName();
        resetGiftInfos();
        CGUILotteryManager::shareLotteryManager()->resetTNUserData();
        m_pNode = cocos2d::CCNode::create();
        env.scene()->addChild(m_pNode);
    }
    // Runs before the base destructor, so the node leaves the scene while the window environment
    // still exists.
    ~LotteryDialTest() override { m_pNode->removeFromParent(); }

    // The cards differ in their IDs alone (H0, H1 and so on). They share definition 101, which the
    // constructor has loaded, so an icon can be found for them.
    static s_Lottery heroes(int n)
    {
        s_Lottery lottery;
        for (int i = 0; i < n; ++i) {
            s_Lottery_TNUserHeroCard_Item hero;
            hero.TNUserHeroCardsID = "H" + std::to_string(i);
            hero.HeroDefinitionID = 101;
            hero.Stars = 3;
            hero.CardLevel = 1;
            lottery.vecTNUserHeroCard.push_back(hero);
        }
        return lottery;
    }
    static s_Lottery_TNUserExpCard_Item exp(const char* id) { return {id, 1, 1}; }
    // Runs the spin to its end, one frame at a time.
    void spin(CLotteryDial& dial, int nFrames = 200)
    {
        // At 1/60 s a frame, the default 200 frames cover about 3.3 seconds, and the callers check
        // afterwards that the spin has ended.
        dial.doDrivingDial(m_pNode);
        d.step(nFrames);
    }

    cocos2d::CCNode* m_pNode = nullptr;
};

}  // namespace

TEST_F(LotteryDialTest, SectorLookupReportsNoneOnBoundariesAndFiveAtZero)
{
    // Sectors are 60 degrees wide and leave out their edges: 30 lies in sector 0, 60 in none, 90
    // in sector 1. Zero is the exception and gives 5, while 360 gives -1, so an angle has to be
    // reduced to a single turn before the lookup.
    const std::pair<float, int> cases[] = {{0, 5}, {0.0000001f, 0}, {30, 0}, {60, -1}, {90, 1}, {120, -1},
                                           {150, 2}, {240, -1}, {299.9f, 4}, {300, -1}, {359.5f, 5}, {360, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.second, getIndexFromGifAngleArray(c.first)) << c.first;
}

TEST_F(LotteryDialTest, SetUpGivesSectorsTheirKindsAndResetEmptiesEverySlot)
{
    EXPECT_EQ(1, gifAngleArray[0].nBelongingType);
    EXPECT_EQ("Lottery_Icon_Hero.png", gifAngleArray[0].strIcon);
    EXPECT_EQ(6, gifAngleArray[5].nBelongingType);
    EXPECT_EQ("Lottery_Icon_GoldDragon.png", gifAngleArray[5].strIcon);
    // A target of -1 marks an empty slot, and an empty slot counts as already shown, so there is
    // nothing in it left to fly out.
    for (const s_Gift_Info& slot : g_Gift_Infos) {
        EXPECT_EQ(-1, slot.nTarget);
        EXPECT_TRUE(slot.bShown);
        EXPECT_EQ(-1, slot.nID);
    }
}

TEST_F(LotteryDialTest, PlanningShiftsTheWindowsByTheExtraTurns)
{
    RecordingDial dial;
    s_Lottery one = heroes(1);
    dial.modifyGiftInfosForGoods(&one, nullptr);
    ASSERT_EQ(1, dial.getSlotCount());
    // Targets count from 1 while sectors count from 0, so target 1 is sector 0, from 0 to 60
    // degrees.
    EXPECT_EQ(1, g_Gift_Infos[0].nTarget);
    EXPECT_EQ(101, g_Gift_Infos[0].nID);
    EXPECT_FALSE(g_Gift_Infos[0].bShown);
    EXPECT_EQ(2, dial.analysisMinLoopForMoreTime());
    dial.setTenGiftAnglesForMoreTime(0, 0);
    // Two whole turns come first: 2 * 360 = 720, and the hero sector's 0 to 60 lies on top of
    // that. The total angle ends halfway through, at 720 + 30 = 750.
    EXPECT_FLOAT_EQ(720, g_Gift_Infos[0].fWindowStart);
    EXPECT_FLOAT_EQ(780, g_Gift_Infos[0].fWindowEnd);
    EXPECT_FLOAT_EQ(750, dial.getTotalAngle()) << "the middle of the last gift's sector";

    s_Lottery mixed;
    mixed.vecTNUserExpCard = {exp("E1"), exp("E2")};
    mixed.vecTNUserSkillCard.push_back({"S1", 501, 1, 1});
    dial.modifyGiftInfosForGoods(&mixed, nullptr);
    ASSERT_EQ(3, dial.getSlotCount());
    EXPECT_EQ(3, dial.analysisMinLoopForMoreTime());
    dial.setTenGiftAnglesForMoreTime(0, 2);
    // Three turns make 1080, and the exp sector begins at 120, hence 1200. The second exp card has
    // the same target and needs a whole further turn, 1200 + 360 = 1560. The skill sector is the
    // next one along, so it adds just 60 and opens at 1620; its middle, 1650, is the total.
    const float windows[3][2] = {{1200, 1260}, {1560, 1620}, {1620, 1680}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(windows[i][0], g_Gift_Infos[i].fWindowStart) << i;
        EXPECT_FLOAT_EQ(windows[i][1], g_Gift_Infos[i].fWindowEnd) << i;
    }
    EXPECT_FLOAT_EQ(1650, dial.getTotalAngle());
    EXPECT_EQ(1, d.logLines("temp_delta = 60"));

    // A target lower than the previous one goes round once more.
    resetGiftInfos();
    g_Gift_Infos[0] = {4, "", "", false, 0, 0, 0, 4, 1, 1};
    g_Gift_Infos[1] = {2, "", "", false, 0, 0, 0, 2, 1, 1};
    dial.setTenGiftAnglesForMoreTime(0, 1);
    // Target 4 opens at 720 + 180 = 900. Going on to target 2 means 360 - 120 = 240 degrees more,
    // which gives 1140, or three turns plus the 60 where target 2 begins.
    EXPECT_FLOAT_EQ(180 + 240, g_Gift_Infos[1].fWindowStart - 720);
    EXPECT_EQ(1, d.logLines("temPtemp_delta = 240"));
}

// The spin stops with the pointer in the middle of the hero's sector (not on a boundary beside
// another sector), showing the drawn hero's own picture.
TEST_F(LotteryDialTest, OneHeroSpinStopsOnTheHeroDrawnAfterItsFlight)
{
    RecordingDial dial;
    s_Lottery one = heroes(1);
    dial.modifyGiftInfosForGoods(&one, nullptr);
    dial.doDrivingDial(m_pNode);
    EXPECT_TRUE(dial.isSpinning());
    EXPECT_EQ(1, dial.nStarted);
    ASSERT_FALSE(dial.pointer.empty());
    // The node starts at angle 0, for which the lookup gives sector 5.
    EXPECT_EQ(5, dial.pointer.front());
    d.step(200);
    EXPECT_FALSE(dial.isSpinning());
    EXPECT_EQ(1, d.logLines("dial is stop"));
    EXPECT_FLOAT_EQ(750, dial.getCurrentAngle());
    EXPECT_FLOAT_EQ(750, m_pNode->getRotation());
    // 750 less two turns is 30, the middle of sector 0.
    EXPECT_EQ(0, getIndexFromGifAngleArray(std::fmod(dial.getCurrentAngle(), 360.0f))) << "the hero kind's sector";
    ASSERT_FALSE(dial.pointer.empty());
    EXPECT_EQ(0, dial.pointer.back());
    // Comparing the whole list also proves that the drawn hero's picture was shown exactly once.
    EXPECT_EQ(std::vector<std::string>{g_Gift_Infos[0].strIcon}, dial.pointerIcons);
    EXPECT_FALSE(g_Gift_Infos[0].strIcon.empty());
    ASSERT_EQ(1u, dial.flights.size());
    EXPECT_EQ(0, dial.flights[0].first);
    EXPECT_EQ(1, dial.getLastTarget());
}

TEST_F(LotteryDialTest, TenGiftsFlyAtTheFirstSectorStepThenEveryThirdStep)
{
    std::string error;
    ASSERT_EQ(1, CGUILotteryModel::sharedLotteryModel()->praseJsonString(tenDraw().c_str(), error)) << error;
    RecordingDial dial;
    dial.modifyGiftInfosForGoods(CGUILotteryModel::sharedLotteryModel()->getLottery(), nullptr);
    // Two heroes, two storage rows, two exp cards, a skill card, a piece of equipment and two
    // symbols fill the ten slots.
    ASSERT_EQ(10, dial.getSlotCount());
    spin(dial);
    ASSERT_EQ(10u, dial.flights.size());
    EXPECT_EQ(0, dial.flights[0].first);
    EXPECT_LE(dial.flights[0].second, 15);
    for (int k = 1; k < 10; ++k) {
        EXPECT_EQ(k, dial.flights[k].first);
        // Slot 1 flies at step 18, slot 2 at 21 and slot 9 at 42, well inside the frames that spin
        // runs.
        EXPECT_EQ(15 + 3 * k, dial.flights[k].second) << k;
    }
    EXPECT_FALSE(dial.isSpinning());
}

TEST_F(LotteryDialTest, AnEmptyDrawTurnsSixtyTimesAndFliesNothing)
{
    RecordingDial dial;
    s_Lottery none;
    dial.modifyGiftInfosForGoods(&none, nullptr);
    EXPECT_EQ(0, dial.getSlotCount());
    spin(dial);
    // Sixty turns of 360 degrees make 21600, and the spin still ends within the same 200 frames.
    EXPECT_FLOAT_EQ(21600, dial.getTotalAngle());
    EXPECT_TRUE(dial.flights.empty());
    EXPECT_FALSE(dial.isSpinning());
}

TEST_F(LotteryDialTest, AnOwnerGoneMidSpinGetsNoFurtherCall)
{
    // Held by pointer so that the test can destroy the dial while its node, and the action running
    // on it, live on.
    auto dial = std::make_unique<RecordingDial>();
    s_Lottery five = heroes(5);
    dial->modifyGiftInfosForGoods(&five, nullptr);
    dial->doDrivingDial(m_pNode);
    d.step(20);
    EXPECT_EQ(20, dial->getStepCounter());
    dial.reset();
    d.step(200);  // the sanitizers catch a call into the gone dial
    EXPECT_EQ(0, m_pNode->numberOfRunningActions());
}

TEST_F(LotteryDialTest, ATenDrawSavesItsGiftsInOneTransaction)
{
    // The reply keeps every gift in one transaction; laying them on the dial writes nothing.
    auto count = [](const std::vector<std::string>& statements, int* pBegin, int* pCommit, int* pWrites) {
        *pBegin = *pCommit = *pWrites = 0;
        // BEGIN and COMMIT have to open the statement, while a write may have its keyword
        // anywhere; a statement with both INSERT and REPLACE counts once.
        for (const std::string& s : statements) {
            *pBegin += s.find("BEGIN") == 0 ? 1 : 0;
            *pCommit += s.find("COMMIT") == 0 ? 1 : 0;
            *pWrites += s.find("INSERT") != std::string::npos || s.find("REPLACE") != std::string::npos ? 1 : 0;
        }
    };
    std::string error;
    std::vector<std::string> statements;
    KelvoDB::CKVSqliteMgr::traceForTest(&statements);
    const int nParsed = CGUILotteryModel::sharedLotteryModel()->praseJsonString(tenDraw().c_str(), error);
    // The trace points at a local vector, so it is detached before the ASSERT below can leave the
    // test early.
    KelvoDB::CKVSqliteMgr::traceForTest(nullptr);
    ASSERT_EQ(1, nParsed) << error;
    int nBegin = 0, nCommit = 0, nWrites = 0;
    count(statements, &nBegin, &nCommit, &nWrites);
    EXPECT_EQ(1, nBegin);
    EXPECT_EQ(1, nCommit);
    // One write per gift is the least expected; further rows in the same transaction are allowed.
    EXPECT_GE(nWrites, 10);

    statements.clear();
    KelvoDB::CKVSqliteMgr::traceForTest(&statements);
    RecordingDial dial;
    dial.modifyGiftInfosForGoods(CGUILotteryModel::sharedLotteryModel()->getLottery(), nullptr);
    KelvoDB::CKVSqliteMgr::traceForTest(nullptr);
    EXPECT_EQ(10, dial.getSlotCount());
    count(statements, &nBegin, &nCommit, &nWrites);
    // The counts cannot be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(0, nBegin + nCommit + nWrites);
}
