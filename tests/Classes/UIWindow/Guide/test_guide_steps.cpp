// The guide's step machine over real windows: when a step starts, what completes it (touches in
// the hole, windows coming on top, timers on the engine clock, the request states of branch
// steps), the next step it chooses, the status requests it sends, and the award window 102.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/Common/GuiCommonHeroShowData.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/cc_params.h"
#include "WindowDriver.h"
#include "base/CCTime.h"
#include "network/HttpClient.h"

using windowkit::WindowDriver;

namespace {

// A step of guide number 1: id, task type, operation type, location, success and failure links,
// with the hole (400, 260)-(560, 380).
struct Step
{
    int id, task, op, loc, yes, no;
};

std::string stepRow(const Step& s)
{
    return "{\"UserGuideStepDefinitionID\":" + std::to_string(s.id) + ",\"Type\":1,\"TaskType\":" +
           std::to_string(s.task) + ",\"OperationType\":" + std::to_string(s.op) + ",\"TaskLocation\":" +
           std::to_string(s.loc) + ",\"SuccessNextStep\":" + std::to_string(s.yes) + ",\"FailureNextStep\":" +
           std::to_string(s.no) +
           ",\"RestartNextStep\":0,\"MaskType\":0,\"MaskHoleX1\":400,\"MaskHoleY1\":380,\"MaskHoleX2\":560,"
           "\"MaskHoleY2\":260,\"ArrowLocationX\":0,\"ArrowLocationY\":0}";
}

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

// Task 8 puts the two award heroes in the show data and opens the hero show.
TEST_F(GuideSteps, TheHeroShowStep)
{
    enter({{91, 8, 4, 0, 0, 0}});
    d.step(3);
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
            if (!c.diamond.empty()) EXPECT_EQ(c.diamond, WindowDriver::text(pWindow, "Text_Diamond"));
            EXPECT_EQ(!c.card.empty(), WindowDriver::shown(pWindow, "Text_ExpCard"));
            EXPECT_EQ(!c.card.empty(), WindowDriver::shown(pWindow, "Textrue_ExpCard"));
            if (!c.card.empty()) EXPECT_EQ(c.card, WindowDriver::text(pWindow, "Text_ExpCard"));
            if (!c.cardImage.empty() && c.cardImage != "-")
                EXPECT_EQ(c.cardImage, WindowDriver::image(pWindow, "Textrue_ExpCard"));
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
