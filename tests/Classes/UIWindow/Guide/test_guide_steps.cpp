// The guide's step machine over real windows: when a step starts, what completes it (touches in
// the hole, windows coming on top, timers on the engine clock, the request states of branch
// steps), the next step it chooses, the status requests it sends, and the award window 102.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Common/GuiCommonHeroShowData.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "guide_step_rows.h"
#include "window_test_env.h"
#include "base/CCTime.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "network/HttpClient.h"

using windowkit::WindowDriver;

namespace {

using guidetest::Step;
using guidetest::sampleRows;
using guidetest::stepRow;

class GuideSteps : public testing::Test
{
protected:
    GuideSteps()
    {
        CGuideHelper::purgeShared();
        CGuideUI::purgeShared();
        d.player("\"Level\":10");
    }
    ~GuideSteps() override
    {
        if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGuideHelper::purgeShared();
        CGuiLotteryEntryData::purgeShared();
        CGUIStoreData::purgeShared();
        CGuiAchievementData::purgeShared();
        // Steps that switch game states leave the manager and its states behind.
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_PlantZombie_Ver2::purgeShared();
    }
    // A login guide of these steps (the lowest id starts), entered.
    void enter(const std::vector<Step>& steps)
    {
        std::string rows;
        for (const Step& s : steps) rows += (rows.empty() ? "" : ",") + stepRow(s);
        d.definitions("UserGuideDefinition",
                      R"([{"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0}])");
        d.definitions("UserGuideStepDefinition", "[" + rows + "]");
        // A fresh player record: an earlier guide's progress would keep this one from starting.
        EXPECT_TRUE(d.pump());
        d.userRecords("{\"TNNewUserTasksRec\":[]}");
        ASSERT_TRUE(CGuideHelper::shared()->onInit());
        ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
        m_nSent = statusRequests().size();
        CGuideHelper::shared()->enterGuide();
    }
    CGuiGuideMain* machine() { return CGuiGuideMain::exists() ? CGuiGuideMain::shared() : nullptr; }
    int curStep()
    {
        CGuiGuideMain* p = machine();
        return p && p->getCurStep() ? p->getCurStep()->UserGuideStepDefinitionID : 0;
    }
    int state() { return machine() ? machine()->getStepState() : 0; }
    std::vector<std::string> statusRequests()
    {
        std::vector<std::string> out;
        for (const gameserver::LogEntry& entry : d.requests())
            if (entry.method == "updateUserNewTasks") out.push_back(entry.paramText);
        return out;
    }
    // The status requests since the guide was entered.
    std::vector<std::string> sent()
    {
        EXPECT_TRUE(d.pump());
        std::vector<std::string> all = statusRequests();
        return std::vector<std::string>(all.begin() + std::min(m_nSent, all.size()), all.end());
    }
    static std::string status(int nStep, int nStatus)
    {
        return std::string("{\"TNUserID\":\"") + windowkit::kUserId + "\",\"UserGuideStepDefinitionID\":" +
               std::to_string(nStep) + ",\"Status\":" + std::to_string(nStatus) + "}";
    }
    // The machine's frame at the virtual clock's second plus milliseconds, without a frame.
    void updateAt(int64_t nSecond, int nMs)
    {
        cocos2d::CCTime::setVirtualClock(nSecond, nMs * 1000);
        if (CGuiGuideMain* p = machine()) p->update(0);
    }

    WindowDriver d;
    std::size_t m_nSent = 0;
};

}  // namespace

// Over real windows: each step waits for its window; an operation-type-2 step completes on a
// touch that begins and ends in the hole, or without a touch when the next step's window comes on
// top; the requests are (first, 2), (step, 2) on leaving each such step, (last, 1) at the end.
TEST_F(GuideSteps, AWholeGuideOverRealWindows)
{
    // 11 on window 102 (location 17), 12 on the hero show (location 10), 13 on window 102 again.
    enter({{11, 1, 2, 17, 12, 0}, {12, 1, 2, 10, 13, 0}, {13, 1, 1, 17, 0, 0}});
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_TRUE(d.isOpen(E_UIWND_GuideAward)) << "the start step brings up its window";
    EXPECT_TRUE(CGuideUI::shared()->isSwallowsTouches());
    d.step(2);
    EXPECT_EQ(11, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());

    // A touch that starts outside the hole does not count; one inside does.
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(480, 320);
    d.step(1);
    EXPECT_EQ(11, curStep());
    d.harness().touchBegan(480, 320);
    d.harness().touchEnded(470, 300);
    d.step(2);
    EXPECT_EQ(12, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state()) << "waits for the hero show";
    d.step(5);
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state());

    d.push<CUIWindow>(E_UIWND_CommonHeroShow);
    d.step(2);
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    // The next step's window on top completes it without a touch.
    d.push<CUIWindow>(E_UIWND_GuideAward, {1, 10, 20});
    d.step(3);
    EXPECT_EQ(13, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(100, 100);
    d.step(3);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_FALSE(CGuiGuideMain::exists());
    EXPECT_EQ(nullptr, CGuideUI::shared()->getPage());
    EXPECT_EQ((std::vector<std::string>{status(11, 2), status(11, 2), status(12, 2), status(13, 1)}), sent());
}

// The dungeon road: the hub (location 1), the world map (2), a chapter's stages (3) and the team
// window (16). Each step waits for its window; an operation-type-2 step completes on a touch that
// begins and ends in its hole (the touch also reaches the window under the hole), or without a
// touch when the next step's window comes on top, but not when that window is its own. The server
// hears (first, 2), (step, 2) on leaving each such step and (last, 1) at the end.
TEST_F(GuideSteps, AGuideAlongTheDungeonRoad)
{
    // Step 1's hole lies on an empty stretch of the hub, step 2's on the adventure island.
    enter({{1, 1, 2, 1, 2, 0, 930, 430, 1000, 370},
           {2, 1, 2, 1, 3, 0, 238, 370, 538, 170},
           {3, 1, 2, 2, 4, 0},
           {4, 1, 1, 3, 5, 0},
           {5, 1, 1, 16, 0, 0}});
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ(1, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state()) << "the hub is not on top yet";
    d.step(2);
    ASSERT_EQ(E_UIWND_MainScene_V2, d.manager()->getTopUIWndId()) << "the start step brings up the hub";
    EXPECT_NE(nullptr, dynamic_cast<CGuiMainScene_V2*>(d.held(E_UIWND_MainScene_V2)));
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());

    // Step 1: its next step waits on the hub too, so the hub on top completes nothing. A touch
    // that begins outside the hole is no tap, nor is a finger that moves in the hole on the hub.
    d.step(5);
    EXPECT_EQ(1, curStep());
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(965, 400);
    d.step(1);
    EXPECT_EQ(1, curStep());
    d.harness().touchBegan(965, 400);
    d.harness().touchMoved(970, 405);
    d.harness().touchEnded(970, 405);
    d.step(2);
    EXPECT_EQ(1, curStep());
    d.harness().touchBegan(965, 400);
    d.harness().touchEnded(960, 395);
    d.step(2);
    ASSERT_EQ(2, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());

    // Step 2: the tap on the island completes it and the hub opens the world map under it.
    d.harness().touchBegan(388, 270);
    d.harness().touchEnded(388, 270);
    d.step(3);
    ASSERT_EQ(E_UIWND_Instance, d.manager()->getTopUIWndId());
    ASSERT_EQ(3, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());

    // Step 3: the stages window coming on top completes it without a touch.
    d.step(3);
    EXPECT_EQ(3, curStep());
    d.push<CUIWindow>(E_UIWND_InstanceStage, {1, 1, 1});
    // Its scene request keeps the network window over it for a few frames.
    ASSERT_TRUE(d.pump());
    d.step(4);
    ASSERT_EQ(4, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());

    // Step 4 ends with any touch; step 5 waits for the team window.
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(100, 100);
    d.step(2);
    ASSERT_EQ(5, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state());
    d.step(5);
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state());
    d.push<CUIWindow>(E_UIWND_InstanceTeam, {1, 1, 1, 0});
    d.step(2);
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(100, 100);
    d.step(3);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_FALSE(CGuiGuideMain::exists());
    EXPECT_EQ(nullptr, CGuideUI::shared()->getPage()) << "the overlay is gone";
    EXPECT_EQ((std::vector<std::string>{status(1, 2), status(1, 2), status(2, 2), status(3, 2), status(5, 1)}),
              sent());
}

// The sample login guide: a new player is welcomed on the hub, led into the zombie tutorial
// (played through in the tours), then pointed at the adventure island, whose tap opens the world
// map, and told one line there; the sample player has finished it.
TEST_F(GuideSteps, TheSampleLoginGuide)
{
    d.definitions("UserGuideDefinition", sampleRows("UserGuideDefinition"));
    d.definitions("UserGuideStepDefinition", sampleRows("UserGuideStepDefinition"));
    EXPECT_TRUE(d.pump());
    d.userRecords(R"({"TNNewUserTasksRec":[{"NewUserTaskRecID":"1901","Type":1,"UserGuideStep":4,"Status":1,)"
                  R"("FinishTime":"2024-04-20 18:40:00"}]})");
    ASSERT_TRUE(CGuideHelper::shared()->onInit());
    EXPECT_EQ(0, CGuideHelper::shared()->tryTriggerGuide(1, -1)) << "the sample player has finished it";
    CUserData::shared()->clear_map(CUserData::shared()->m_mapTNNewUserTasksRec);
    ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
    m_nSent = statusRequests().size();
    CGuideHelper::shared()->enterGuide();
    d.step(3);
    ASSERT_EQ(E_UIWND_MainScene_V2, d.manager()->getTopUIWndId());
    EXPECT_EQ(1, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    KelvoUI::CUIInterface* pPage = CGuideUI::shared()->getPage();
    ASSERT_TRUE(pPage);
    EXPECT_TRUE(pPage->getUINodeByName("Textrue_Dialog")->isVisible());
    EXPECT_TRUE(CGuideUI::shared()->isSwallowsTouches());

    d.harness().touchBegan(1000, 600);
    d.harness().touchEnded(1000, 600);
    d.step(2);
    // The welcome's tap starts the tutorial battle by itself, on whose screen its first step runs.
    ASSERT_EQ(5, curStep());
    EXPECT_EQ(14, machine()->getCurStep()->TaskLocation);
    ASSERT_TRUE(CGameStateManager::hasShared());
    EXPECT_EQ(eGameState_PlantZombie, CGameStateManager::shared()->getCurrentGameStateType());
    // Back on the hub as the tutorial's last step leaves it, the step after the tutorial's.
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    const auto& steps = CGuideHelper::shared()->getStepMap();
    ASSERT_TRUE(steps.count(9) && steps.at(9)->SuccessNextStep == 2 && steps.count(2));
    machine()->setCurStep(steps.at(2), CGuiGuideMain::eStepState_Start);
    d.step(3);
    ASSERT_EQ(E_UIWND_MainScene_V2, d.manager()->getTopUIWndId());
    ASSERT_EQ(2, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    EXPECT_TRUE(pPage->getUINodeByName("Custom_Mask")->isVisible());
    EXPECT_TRUE(machine()->isHandShown());
    EXPECT_EQ(E_UIWND_MainScene_V2, d.manager()->getTopUIWndId()) << "the welcome's tap reached nothing";

    d.harness().touchBegan(388, 270);
    d.harness().touchEnded(388, 270);
    d.step(3);
    ASSERT_EQ(E_UIWND_Instance, d.manager()->getTopUIWndId()) << "the island under the hole took the tap";
    ASSERT_EQ(4, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    d.harness().touchBegan(1000, 600);
    d.harness().touchEnded(1000, 600);
    d.step(3);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ((std::vector<std::string>{status(1, 2), status(2, 2), status(4, 1)}), sent());
}

// A finger that moves inside the hole still taps, except on the windows whose lists scroll under
// it (the hub, the hero college, the daily activities).
TEST_F(GuideSteps, AFingerThatMovesInTheHole)
{
    wndtest::ForcedStandIns spies({E_UIWND_MainScene_V2, E_UIWND_HeroCollege, E_UIWND_CommonHeroShow});
    const struct
    {
        int loc;
        bool bTaps;
    } cases[] = {{1, false}, {18, false}, {10, true}, {17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loc);
        enter({{141, 1, 2, c.loc, 142, 0}, {142, 1, 1, 0, 0, 0}});
        d.step(3);
        ASSERT_EQ(CGuiGuideMain::eStepState_Run, state());
        d.harness().touchBegan(480, 320);
        d.harness().touchMoved(500, 330);
        d.harness().touchEnded(500, 330);
        d.step(2);
        EXPECT_EQ(c.bTaps ? 142 : 141, curStep());
        CGuideHelper::shared()->exitGuide();
        d.manager()->popUIWnd(static_cast<E_UIWindowId>(CGuiGuideMain::getUIIdRelatedWithStep(c.loc)));
        d.step(2);
    }
}

// An operation-type-2 step whose next step waits on its own window does not complete by that
// window being on top; a step outside the locations starts at once.
TEST_F(GuideSteps, TheStepsOwnWindowAndUnknownLocations)
{
    enter({{21, 1, 2, 17, 22, 0}, {22, 1, 1, 17, 0, 0}});
    d.step(5);
    EXPECT_EQ(21, curStep());
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    CGuideHelper::shared()->exitGuide();

    enter({{31, 1, 4, 99, 0, 0}});
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state());
    d.step(1);
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state()) << "location 99 starts as location 0 does";
}

// Timers on the engine clock, strictly greater than their limit.
TEST_F(GuideSteps, TimedStepsCompleteOnlyAfterTheirLimit)
{
    const struct
    {
        int task, op, limit;
    } cases[] = {{4, 4, 3000}, {38, 4, 2000}, {131, 5, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        enter({{41, c.task, c.op, 0, 42, 43}, {42, 1, 1, 0, 0, 0}, {43, 1, 1, 0, 0, 0}});
        updateAt(5000, 0);
        ASSERT_EQ(CGuiGuideMain::eStepState_Run, state());
        updateAt(5000 + c.limit / 1000, c.limit % 1000);
        EXPECT_EQ(CGuiGuideMain::eStepState_Run, state()) << "not at exactly the limit";
        updateAt(5000 + (c.limit + 1) / 1000, (c.limit + 1) % 1000);
        EXPECT_EQ(CGuiGuideMain::eStepState_Complete, state());
        if (c.task == 131) {
            updateAt(5001, 0);
            EXPECT_EQ(43, curStep()) << "no zombie in the gunsight: the failure step";
        }
        if (c.task == 38) {
            ASSERT_TRUE(d.isOpen(E_UIWND_GuideAward));
            const std::vector<cc_params>& opened = d.openedWith(E_UIWND_GuideAward);
            ASSERT_FALSE(opened.empty());
            SC_Guide_Award* pAward = CGuideHelper::shared()->getGuideData_Award();
            ASSERT_TRUE(pAward);
            cc_params last = opened.back();
            ASSERT_EQ(3u, last.size());
            EXPECT_EQ(1, last.get_param(1)->getInt());
            EXPECT_EQ(pAward->Gold1, last.get_param(2)->getInt());
            EXPECT_EQ(pAward->Diamond, last.get_param(3)->getInt());
            d.manager()->popUIWnd(E_UIWND_GuideAward);
            d.step(1);
        }
        CGuideHelper::shared()->exitGuide();
    }
}

// Branch steps wait while their request is in flight (state 0), then take the success step for 1
// and the failure step for 2; meanwhile only the message box may be touched.
TEST_F(GuideSteps, BranchStepsFollowTheRequestStates)
{
    struct Case
    {
        int task;
        int* pState;
    };
    const Case cases[] = {
        {107, &CGuiLotteryEntryData::shared()->m_nRequestStatus},
        {148, &CGUIStoreData::shared()->m_nRequestStatus},
    };
    for (const Case& c : cases) {
        for (int nResult : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.task << " result " << nResult);
            *c.pState = 0;
            enter({{51, c.task, 5, 0, 52, 53}, {52, 1, 1, 0, 0, 0}, {53, 1, 1, 0, 0, 0}});
            d.step(3);
            EXPECT_EQ(51, curStep());
            EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
            EXPECT_TRUE(CGuideUI::shared()->isSwallowsTouches());
            *c.pState = nResult;
            d.step(2);
            EXPECT_EQ(nResult == 1 ? 52 : 53, curStep());
            CGuideHelper::shared()->exitGuide();
        }
    }
    for (int nResult : {1, 2}) {
        CGuiAchievementData::shared()->setRewardState(0);
        enter({{61, 136, 5, 0, 62, 63}, {62, 1, 1, 0, 0, 0}, {63, 1, 1, 0, 0, 0}});
        d.step(3);
        EXPECT_EQ(61, curStep());
        CGuiAchievementData::shared()->setRewardState(nResult);
        d.step(2);
        EXPECT_EQ(nResult == 1 ? 62 : 63, curStep());
        CGuideHelper::shared()->exitGuide();
    }

    // The message box on top lets touches through while the branch waits.
    CGuiLotteryEntryData::shared()->m_nRequestStatus = 0;
    enter({{71, 107, 5, 0, 72, 72}, {72, 1, 1, 0, 0, 0}});
    d.step(2);
    d.push<CUIWindow>(E_UIWND_DialogConfirm);
    d.step(1);
    EXPECT_FALSE(CGuideUI::shared()->isSwallowsTouches());
    d.manager()->popUIWnd(E_UIWND_DialogConfirm);
    d.step(2);
    EXPECT_TRUE(CGuideUI::shared()->isSwallowsTouches());
}

// Tasks 119 and 133 complete at once and open window 102 with the second award.
TEST_F(GuideSteps, TheSecondAwardStepsOpenTheAwardWindow)
{
    for (int nTask : {119, 133}) {
        SCOPED_TRACE(nTask);
        enter({{81, nTask, 5, 0, 82, 0}, {82, 1, 1, 17, 0, 0}});
        d.step(2);
        ASSERT_TRUE(d.isOpen(E_UIWND_GuideAward));
        SC_Guide_Award* pAward = CGuideHelper::shared()->getGuideData_Award();
        ASSERT_TRUE(pAward);
        cc_params last = d.openedWith(E_UIWND_GuideAward).back();
        ASSERT_EQ(4u, last.size());
        EXPECT_EQ(2, last.get_param(1)->getInt());
        EXPECT_EQ(pAward->Gold2, last.get_param(2)->getInt());
        EXPECT_EQ(pAward->ExpCardID, last.get_param(3)->getInt());
        EXPECT_EQ(pAward->ExpCardNum, last.get_param(4)->getInt());
        d.step(2);
        EXPECT_EQ(82, curStep());
        CGuideHelper::shared()->exitGuide();
        d.manager()->popUIWnd(E_UIWND_GuideAward);
        d.step(1);
    }
}

// Task 36 follows the battle's result window: the win to the success step, the loss to the
// failure step, and with neither (a touch completed it) the guide ends. Task 37 starts without
// waiting for its window and follows window 22 once the upgrade has ended.
TEST_F(GuideSteps, ResultAndUpgradeStepsFollowTheWindowOnTop)
{
    wndtest::ForcedStandIns spies(
        {E_UIWND_SettleAccounts, E_UIWND_SettleAccountsFail, E_UIWND_HeroUpgrade, E_UIWND_HeroReturnExp,
         E_UIWND_CommonNormalTip});
    const struct
    {
        E_UIWindowId top;
        int next;
    } results[] = {{E_UIWND_SettleAccounts, 102}, {E_UIWND_SettleAccountsFail, 103}};
    for (const auto& c : results) {
        SCOPED_TRACE(c.top);
        enter({{101, 36, 4, 0, 102, 103}, {102, 1, 1, 0, 0, 0}, {103, 1, 1, 0, 0, 0}});
        d.step(3);
        EXPECT_EQ(101, curStep());
        EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
        d.push<CUIWindow>(c.top);
        d.step(3);
        EXPECT_EQ(c.next, curStep());
        CGuideHelper::shared()->exitGuide();
        d.manager()->popUIWnd(c.top);
        d.step(1);
    }
    enter({{104, 36, 1, 0, 105, 106}, {105, 1, 1, 0, 0, 0}, {106, 1, 1, 0, 0, 0}});
    d.step(2);
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(100, 100);
    d.step(3);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning()) << "no result window: no next step";
    EXPECT_EQ((std::vector<std::string>{status(104, 2), status(104, 1)}), sent());

    for (bool bReturnExp : {true, false}) {
        SCOPED_TRACE(bReturnExp);
        CGUIHeroUpgradeData::shared()->m_nUpgradeState = E_HeroUpgrade_Closed;
        // Location 20 is the upgrade window; the step runs before it is on top.
        enter({{111, 37, 4, 20, 112, 113}, {112, 1, 1, 0, 0, 0}, {113, 1, 1, 0, 0, 0}});
        d.push<CUIWindow>(E_UIWND_CommonNormalTip);
        d.step(3);
        EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
        d.step(3);
        EXPECT_EQ(111, curStep()) << "the upgrade has not ended";
        if (bReturnExp) d.push<CUIWindow>(E_UIWND_HeroReturnExp);
        CGUIHeroUpgradeData::shared()->m_nUpgradeState = bReturnExp ? E_HeroUpgrade_NoCardPlaced : E_HeroUpgrade_Refused;
        d.step(3);
        EXPECT_EQ(bReturnExp ? 112 : 113, curStep());
        CGuideHelper::shared()->exitGuide();
        d.step(1);
    }
    CGUIHeroUpgradeData::purgeShared();
}

// Operation type 7 on a result window: the touch that completes it returns to the run state and
// the hub.
TEST_F(GuideSteps, OperationSevenReturnsToTheHub)
{
    wndtest::ForcedStandIns spies({E_UIWND_SettleAccounts});
    CGameStateManager::shared()->changeToGameState(eGameState_PlantZombie);
    enter({{121, 1, 7, 4, 0, 0}});
    d.step(3);
    ASSERT_EQ(E_UIWND_SettleAccounts, d.manager()->getTopUIWndId()) << "the start step brings up its window";
    EXPECT_EQ(CGuiGuideMain::eStepState_Run, state());
    d.harness().touchBegan(100, 100);
    d.harness().touchEnded(100, 100);
    d.step(3);
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
    EXPECT_EQ(E_UIWND_MainScene_V2, d.manager()->getTopUIWndId());
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ((std::vector<std::string>{status(121, 2), status(121, 1)}), sent());
}

// Operation type 6 confirms the achievement reward window itself, only when it is open and on
// top; asking never builds one.
TEST_F(GuideSteps, TheRewardConfirmStep)
{
    wndtest::ForcedStandIns spies({E_UIWND_CommonNormalTip});
    enter({{131, 39, 6, 0, 132, 0}, {132, 1, 1, 0, 0, 0}});
    d.step(2);
    ASSERT_EQ(CGuiGuideMain::eStepState_Run, state());
    auto tap = [this] {
        d.harness().touchBegan(100, 100);
        d.harness().touchEnded(100, 100);
        d.step(2);
    };
    tap();
    EXPECT_EQ(131, curStep()) << "no reward window to confirm";
    EXPECT_EQ(nullptr, d.held(E_UIWND_AchievementReward)) << "the question built no window";

    d.push<CUIWindow>(E_UIWND_AchievementReward);
    d.push<CUIWindow>(E_UIWND_CommonNormalTip);
    d.step(1);
    tap();
    EXPECT_EQ(131, curStep()) << "the reward window is not on top";
    d.manager()->popUIWnd(E_UIWND_CommonNormalTip);
    d.step(1);
    tap();
    EXPECT_EQ(132, curStep());
    EXPECT_FALSE(d.isOpen(E_UIWND_AchievementReward)) << "confirmed: it closed itself";
}

// Task 8 puts the two award heroes in the show data, opens the hero show and returns to the run
// state.
TEST_F(GuideSteps, TheHeroShowStep)
{
    CGameStateManager::shared()->changeToGameState(eGameState_PlantZombie);
    enter({{91, 8, 4, 0, 0, 0}});
    d.step(3);
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
    SC_Guide_Award* pAward = CGuideHelper::shared()->getGuideData_Award();
    ASSERT_TRUE(pAward);
    const SC_ShowData& show = CGuiCommonHeroShowData::shared()->getSC_ShowData();
    EXPECT_EQ(2, show.Type);
    ASSERT_EQ(2u, show.vecHeroes.size());
    EXPECT_EQ(pAward->HeroID1, show.vecHeroes[0].HeroDefinitionID);
    EXPECT_EQ(pAward->HeroID2, show.vecHeroes[1].HeroDefinitionID);
    EXPECT_TRUE(d.isOpen(E_UIWND_CommonHeroShow));
    EXPECT_EQ((std::vector<std::string>{status(91, 2), status(91, 1)}), sent());
}

// A guide without a start step reports step 0 finished and ends inside its own start; a route
// step without its route ends the guide rather than wait for a drag that cannot be made.
TEST_F(GuideSteps, GuidesThatCannotRunEndAtOnce)
{
    d.definitions("UserGuideDefinition",
                  R"([{"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0}])");
    d.definitions("UserGuideStepDefinition", "[]");
    CGuideHelper::shared()->enterGuide();
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_FALSE(CGuiGuideMain::exists());
    EXPECT_EQ(nullptr, CGuideUI::shared()->getPage());
    EXPECT_EQ((std::vector<std::string>{status(0, 1)}), sent());

    // A window's push enters a guide whose steps are missing: it ends inside its own start, and
    // that push starts no second one.
    wndtest::ForcedStandIns spies({E_UIWND_CommonHeroShow});
    d.definitions("UserGuideDefinition",
                  R"([{"UserGuideDefinitionID":6,"Type":6,"TriggerType":6,"TriggerPoint":10,"FinishRequired":0}])");
    m_nSent = statusRequests().size();
    d.push<CUIWindow>(E_UIWND_CommonHeroShow);
    d.step(2);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_FALSE(CGuiGuideMain::exists());
    EXPECT_EQ((std::vector<std::string>{status(0, 1)}), sent());
    d.manager()->popUIWnd(E_UIWND_CommonHeroShow);
    d.step(1);

    enter({{95, 21, 4, 0, 0, 0}});
    d.step(2);
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning()) << "no zombie battle to drag on";
    EXPECT_EQ((std::vector<std::string>{status(95, 2), status(95, 1)}), sent());
}

// ---------------------------------------------------------------------------------------------
// Window 102

TEST_F(GuideSteps, TheAwardWindow)
{
    d.definitions("ExpCardDefinition",
                  R"([{"ExpCardDefinitionID":1,"ExpCardName":"Small Tome","BaseExperience":500,)"
                  R"("SmallIcon":"expcard_1.png","LotteryWeight":200,"Description":"x"}])");
    const struct
    {
        const char* name;
        std::vector<int> params;
        bool bSetUp;
        std::string gold, title, diamond, card, cardImage;  // "" where hidden
    } cases[] = {
        {"kind 1", {1, 500, 20}, true, "500", "GuideName1", "20", "", ""},
        {"kind 2, unknown card", {2, 300, 77, 3}, true, "300", "GuideName2", "", "0", "-"},
        {"kind 2, known card", {2, 300, 1, 3}, true, "300", "GuideName2", "", "Small Tome x3", "expcard_1.png"},
        {"kind 1 with four values", {1, 500, 20, 7}, false, "", "", "", "", ""},
        {"kind 2 without the record", {2, -1, 1, 3}, false, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cc_params params;
        for (int n : c.params) params.push_back(n);
        CUIWindow* pWindow = d.pushWindow(E_UIWND_GuideAward, params);
        ASSERT_TRUE(pWindow);
        if (c.bSetUp) {
            EXPECT_EQ(c.gold, WindowDriver::text(pWindow, "Text_Gold"));
            EXPECT_EQ(CUIWindow::str(c.title.c_str()), WindowDriver::text(pWindow, "Text_Title"));
            EXPECT_EQ(!c.diamond.empty(), WindowDriver::shown(pWindow, "Text_Diamond"));
            if (!c.diamond.empty()) {
                EXPECT_EQ(c.diamond, WindowDriver::text(pWindow, "Text_Diamond"));
            }
            EXPECT_EQ(!c.card.empty(), WindowDriver::shown(pWindow, "Text_ExpCard"));
            EXPECT_EQ(!c.card.empty(), WindowDriver::shown(pWindow, "Textrue_ExpCard"));
            if (!c.card.empty()) {
                EXPECT_EQ(c.card, WindowDriver::text(pWindow, "Text_ExpCard"));
            }
            if (!c.cardImage.empty() && c.cardImage != "-") {
                EXPECT_EQ(c.cardImage, WindowDriver::image(pWindow, "Textrue_ExpCard"));
            }
        } else {
            EXPECT_EQ("0", WindowDriver::text(pWindow, "Text_Gold")) << "the layout as loaded";
            EXPECT_FALSE(WindowDriver::shown(pWindow, "Text_ExpCard"));
        }
        // The forward button closes it, refused parameters or not.
        d.tap(pWindow, "Button_Forward");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_GuideAward));
    }
}

// Window 102 drawn for real: both kinds of award over the hub, written and not blank.
TEST(GuideAwardScreen, BothKindsDraw)
{
    const struct
    {
        const char* file;
        std::vector<int> params;
    } cases[] = {{"guide_award_1.png", {1, 5000, 50}}, {"guide_award_2.png", {2, 8000, 1, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        d.player("\"Level\":10");
        d.definitions("ExpCardDefinition", sampleRows("ExpCardDefinition"));
        d.push<CUIWindow>(E_UIWND_MainScene_V2);
        cc_params params;
        for (int n : c.params) params.push_back(n);
        ASSERT_NE(nullptr, d.pushWindow(E_UIWND_GuideAward, params));
        d.step(12);
        ASSERT_TRUE(d.keepScreenshot(c.file));
        EXPECT_GT(d.lookAtFrame().nColours, 16u);
    }
}
