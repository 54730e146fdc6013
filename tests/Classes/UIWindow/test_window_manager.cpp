#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/UIWindowFactory.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "window_test_env.h"

USING_NS_CC;
using ns_StandIn::record;
using wndtest::params;

namespace {

// Three windows made stand-ins for these tests play the windows A, B and C of the scenarios (Z sits
// below them).
const E_UIWindowId A = E_UIWND_TeamInstance;
const E_UIWindowId B = E_UIWND_ReliefTroopsHeroDeleteSure;
const E_UIWindowId C = E_UIWND_TeamInstanceBuyTeam;
const E_UIWindowId Z = E_UIWND_StorageCompose;

class WindowManager : public testing::Test
{
protected:
    wndtest::ForcedStandIns standIns{{A, B, C, Z}};
    CUIWindowManager* mgr() { return env.manager(); }
    // Index 0 is the bottom of the stack. at() throws when the index is past the top, so a missing
    // record fails the test. The pointer is borrowed from the stack and lasts only as long as the
    // record does.
    const CUIWndRecord* recordAt(std::size_t n) { return mgr()->getUIWndStack().at(n).get(); }
    // The levels from bottom to top; two windows opened in turn give {1, 2}.
    std::vector<int> levels()
    {
        std::vector<int> v;
        for (const auto& r : mgr()->getUIWndStack()) v.push_back(r->nLevel);
        return v;
    }
    wndtest::WindowEnv env;
};

}  // namespace

TEST_F(WindowManager, OnlyTheTopWindowIsTouchedUntilItCloses)
{
    mgr()->pushUIWnd(A);
    mgr()->pushUIWnd(B);
    EXPECT_EQ((std::vector<int>{1, 2}), levels());
    EXPECT_EQ(2, mgr()->getUIRootLayer()->m_nExclusiveLevel);
    // The root layer's exclusive level must also reach the touch dispatcher. Here it is 2, the
    // level of B, which is why the tap below reaches B and not A at level 1.
    EXPECT_EQ(2, CCDirector::sharedDirector()->getTouchDispatcher()->getExclusiveLevel());

    env.harness().tap(300, 300);
    EXPECT_EQ(0, record(A).nTouchBegan);
    EXPECT_EQ(1, record(B).nTouchBegan);
    EXPECT_EQ(1, record(B).nTouchEnded);

    mgr()->popUIWnd(B);
    env.harness().tap(300, 300);
    EXPECT_EQ(2, record(B).nTouchBegan) << "the pop waits for the next update";
    env.step();
    env.harness().tap(300, 300);
    EXPECT_EQ(1, record(A).nTouchBegan);
    EXPECT_EQ(1, mgr()->getTopLevel());
}

TEST_F(WindowManager, PopThenPushInOneFrameOnlyWarnsAndThePopClosesNextUpdate)
{
    mgr()->pushUIWnd(A);
    mgr()->popUIWnd(A);
    cc_params args = params({7});
    // The pop is still queued, so A is on top when this push comes. No record is added and the
    // argument 7 is dropped, which leaves A with one set of init arguments. The queued pop then
    // closes A, and the push has no lasting effect.
    mgr()->pushUIWnd(A, &args);
    EXPECT_TRUE(env.harness().logContains("WARNING : THE WINDOW(58) IS SHOWING AT THE TOP !!!"));
    EXPECT_EQ(1u, record(A).vecInitParams.size());
    EXPECT_EQ(1u, mgr()->getUIWndStack().size());
    env.step();
    EXPECT_TRUE(mgr()->getUIWndStack().empty());
    EXPECT_EQ(nullptr, mgr()->FetchUIWnd(A, false)) << "a closed window is destroyed";
}

TEST_F(WindowManager, EventsReachCachedWindowsUnlessPoppedEarlierInTheSameRun)
{
    mgr()->pushUIWnd(A);
    // With true the window is made and cached without going on the stack, which is enough for it
    // to receive events.
    mgr()->FetchUIWnd(B, true);  // fetched, never opened
    cc_params args = params({4, 5});
    mgr()->popUIWnd(A);
    // Queued after the pop of A. Commands run in order, so A is gone when this one's turn comes
    // and the event is dropped.
    mgr()->postEvent(A, 1);
    mgr()->postEvent(B, 2, &args);
    mgr()->postEvent(C, 3);  // neither cached nor open
    env.step();
    EXPECT_TRUE(record(A).vecEvents.empty());
    ASSERT_EQ(1u, record(B).vecEvents.size());
    EXPECT_EQ(2, record(B).vecEvents[0].nEvent);
    // Parameters count from 1, so number 2 of {4, 5} is 5.
    EXPECT_EQ(5, record(B).vecEvents[0].params.get_param(2)->getInt());
    EXPECT_TRUE(record(C).vecEvents.empty());
    // Events that found no window have left the queue as well; they are not kept for a later
    // update.
    EXPECT_EQ(0u, mgr()->getUIWndCommandCount());
}

TEST_F(WindowManager, CommandsQueuedByAnEventRunInTheSamePass)
{
    mgr()->pushUIWnd(A);
    mgr()->pushUIWnd(B);
    // The hook runs while the queue is being worked through and adds two commands to it. Both must
    // run before the single step below returns: A gets event 9 and B closes.
    record(B).onEventHook = [&](int nEvent) {
        // The hook is called for each event B gets, so only event 1 may queue more.
        if (nEvent != 1) return;
        mgr()->postEvent(A, 9);
        mgr()->popUIWnd(B);
    };
    mgr()->postEvent(B, 1);
    env.step();
    ASSERT_EQ(1u, record(A).vecEvents.size());
    EXPECT_EQ(9, record(A).vecEvents[0].nEvent);
    EXPECT_EQ(static_cast<int>(A), mgr()->getTopUIWndId());
}

// A plain window under one that covers and unloads: unloaded in the next update with its record
// kept, rebuilt at its old level when the cover closes, from what it saved or from its first
// arguments.
TEST_F(WindowManager, UnloadedWindowIsRebuiltFromItsSavedStateOrItsFirstArguments)
{
    for (bool bSaves : {true, false}) {
        SCOPED_TRACE(bSaves ? "saves" : "saves nothing");
        env.loadUiTable(wndtest::uiRows({{B, true, true}}));
        // Both rounds use the same ids, so the counts must start again from zero.
        ns_StandIn::resetStandInRecords();
        if (bSaves) record(A).saveOnExit.push_back("page 2");
        cc_params args = params({11});
        mgr()->pushUIWnd(A, &args);
        mgr()->pushUIWnd(B);
        // The state changes during the push, but the window object stays until the update. Code
        // that looks in between sees an unloaded record with a window.
        EXPECT_EQ(CUIWndRecord::UNLOADED, recordAt(0)->nState);
        EXPECT_NE(nullptr, recordAt(0)->pWindow) << "unloading waits for the update";
        env.step();
        EXPECT_EQ(1, record(A).nExitCount);
        EXPECT_EQ(nullptr, recordAt(0)->pWindow);
        EXPECT_EQ(nullptr, mgr()->FetchUIWnd(A, false));
        EXPECT_EQ(1, recordAt(0)->nLevel);
        EXPECT_EQ(bSaves, recordAt(0)->pSaved != nullptr);

        mgr()->popUIWnd(B);
        env.step();
        ASSERT_EQ(1u, mgr()->getUIWndStack().size());
        EXPECT_EQ(CUIWndRecord::LOADED, recordAt(0)->nState);
        EXPECT_EQ(1, recordAt(0)->nLevel);
        ASSERT_NE(nullptr, recordAt(0)->pWindow);
        // The z-order follows the record's level, so a rebuilt window goes back to its old depth
        // and not on top.
        EXPECT_EQ(1, recordAt(0)->pWindow->getUIInterface()->getZOrder());
        // One registration from the opening and one from the rebuild, which makes a new window.
        EXPECT_EQ(2, record(A).nRegisterCount);
        if (bSaves) {
            ASSERT_EQ(1u, record(A).vecRestoreParams.size());
            EXPECT_STREQ("page 2", record(A).vecRestoreParams[0].get_param(1)->getString());
            EXPECT_EQ(1u, record(A).vecInitParams.size());
        } else {
            EXPECT_TRUE(record(A).vecRestoreParams.empty());
            // The first entry is from the opening and the second from the rebuild. The second
            // holds 11 again, so the record kept the arguments of the push.
            ASSERT_EQ(2u, record(A).vecInitParams.size());
            EXPECT_EQ(11, record(A).vecInitParams[1].get_param(1)->getInt());
        }
        mgr()->clearAllUIWnd();
    }
}

TEST_F(WindowManager, AnOnInitThatClearsTheWindowsStillReadsItsArguments)
{
    // At opening, and at the rebuild after the window above it closes.
    for (bool bRebuild : {false, true}) {
        SCOPED_TRACE(bRebuild ? "rebuild" : "opening");
        env.loadUiTable(wndtest::uiRows({{B, true, true}}));
        ns_StandIn::resetStandInRecords();
        std::vector<std::string> read;
        record(A).onInitHook = [&](cc_params* pParams) {
            // In the rebuild round the first OnInit must pass untouched, or there would be no
            // window to rebuild. The call is already in vecInitParams when the hook runs, so a
            // size of 2 means the rebuild.
            if (bRebuild && record(A).vecInitParams.size() < 2) return;
            // Clears the stack, and with it the record of the window now being opened, before the
            // arguments are read. They must stay readable until OnInit returns.
            mgr()->clearAllUIWnd();
            ASSERT_NE(nullptr, pParams);
            read.push_back(pParams->get_param(1)->getString() ? pParams->get_param(1)->getString() : "");
            read.push_back(std::to_string(pParams->get_param(2)->getInt()));
        };
        cc_params args;
        args.push_back("a reward of 50 gems");
        args.push_back(50);
        mgr()->pushUIWnd(A, &args);
        if (bRebuild) {
            mgr()->pushUIWnd(B);
            env.step();
            mgr()->popUIWnd(B);
            env.step();
        }
        EXPECT_EQ((std::vector<std::string>{"a reward of 50 gems", "50"}), read);
        EXPECT_TRUE(mgr()->getUIWndStack().empty());
        // The hook holds a reference to read, which ends with this round, so it is removed first.
        record(A).onInitHook = nullptr;
        env.step();
    }
}

TEST_F(WindowManager, RebuildWalkStopsAtTheFirstCoveringWindow)
{
    // A covers without unloading, and C does both. With Z, A, B and C at levels 1 to 4, opening C
    // unloads the three below. Once C closes, the walk goes down from B to A, rebuilds both and
    // stops at A, so Z stays unloaded.
    env.loadUiTable(wndtest::uiRows({{A, true, false}, {C, true, true}}));
    mgr()->pushUIWnd(Z);
    mgr()->pushUIWnd(A);
    mgr()->pushUIWnd(B);
    mgr()->pushUIWnd(C);
    env.step();
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(nullptr, recordAt(n)->pWindow);

    mgr()->popUIWnd(C);
    env.step();
    EXPECT_EQ(nullptr, recordAt(0)->pWindow) << "below the cover nothing is rebuilt";
    EXPECT_NE(nullptr, recordAt(1)->pWindow);
    EXPECT_NE(nullptr, recordAt(2)->pWindow);
    EXPECT_EQ(2, record(B).nRegisterCount);
    EXPECT_EQ(2, record(A).nRegisterCount);
    EXPECT_EQ(1, record(Z).nRegisterCount);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), levels());
}

// One window object opened twice shares it between two records; destroying it unloads both, so
// the rebuild walk makes it again and no record keeps a destroyed window.
TEST_F(WindowManager, ClosingAWindowOpenedTwiceRebuildsTheLowerRecord)
{
    cc_params first = params({1});
    cc_params second = params({2});
    mgr()->pushUIWnd(A, &first);
    mgr()->pushUIWnd(B);
    mgr()->pushUIWnd(A, &second);
    // The second push of A adds a record but no second window; both records point to the same
    // object.
    EXPECT_EQ(recordAt(0)->pWindow, recordAt(2)->pWindow);
    mgr()->popUIWnd(A);
    env.step();
    ASSERT_EQ(2u, mgr()->getUIWndStack().size());
    ASSERT_NE(nullptr, recordAt(0)->pWindow);
    EXPECT_EQ(mgr()->FetchUIWnd(A, false), recordAt(0)->pWindow);
    ASSERT_EQ(3u, record(A).vecInitParams.size());
    // A was given 1, then 2, and at the rebuild 1 again: the lower record uses its own arguments
    // and not those of the later push.
    EXPECT_EQ(1, record(A).vecInitParams[2].get_param(1)->getInt());
    // Another push and update go over the records once more after the rebuild.
    mgr()->pushUIWnd(C);
    env.step();
}

TEST_F(WindowManager, EmptyStackHasNoTopWindow)
{
    EXPECT_EQ(-1, mgr()->getTopUIWndId());
    mgr()->pushUIWnd(A);
    EXPECT_EQ(static_cast<int>(A), mgr()->getTopUIWndId());
}

TEST_F(WindowManager, IdsOutsideTheTablePrintTheDiagnosticAndChangeNothing)
{
    mgr()->pushUIWnd(A);
    // The first id past the table, the one just below it, and one far outside.
    for (int nId : {kUIWindowIdCount, -1, 4000}) {
        SCOPED_TRACE(nId);
        E_UIWindowId eId = static_cast<E_UIWindowId>(nId);
        std::string out = wndtest::stdoutOf([&] {
            mgr()->pushUIWnd(eId);
            mgr()->popUIWnd(eId);
            mgr()->postEvent(eId, 1);
        });
        EXPECT_EQ(1, wndtest::diagnosticCount(out, "pushUIWnd")) << out;
        EXPECT_EQ(1, wndtest::diagnosticCount(out, "popUIWnd"));
        EXPECT_EQ(1, wndtest::diagnosticCount(out, "postEvent"));
        EXPECT_NE(std::string::npos, out.find("DEBUG_MSG ==> FILE:("));
        // Even when asked to make a window, the manager gives null for such an id.
        EXPECT_EQ(nullptr, mgr()->FetchUIWnd(eId, true));
        EXPECT_EQ(1u, mgr()->getUIWndStack().size());
        EXPECT_EQ(0u, mgr()->getUIWndCommandCount());
    }
}

namespace {
// An updater ahead of the window manager, as a game state's update is.
struct EarlyUpdater : CCObject
{
    bool bPush = false;
    void update(float) override
    {
        if (bPush) CUIWindowManager::shared()->pushUIWnd(E_UIWND_DialogConfirm);
        // Cleared after each update, so setting it once gives a single push.
        bPush = false;
    }
};
}  // namespace

TEST_F(WindowManager, WindowPushedByAnEarlierUpdaterIsDrawnInThatFrame)
{
    EarlyUpdater updater;
    // The scheduler runs lower priorities first, so -1024 puts this update ahead of the manager's.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(&updater, -1024, false);
    env.step();
    // With no window open nothing is drawn, so the draws after the next step come from the pushed
    // window.
    EXPECT_TRUE(env.harness().drawList().empty());
    updater.bPush = true;
    env.step();
    EXPECT_FALSE(env.harness().drawList().empty());
    // The updater is a local object, so the scheduler must let go of it before the test returns.
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(&updater);
}

TEST_F(WindowManager, GuideOverlayTakesEveryTouchFirstAndLetsThroughItsRectangle)
{
    // A guide started by pushing G: location 13 stands for window 13, made a stand-in here.
    const E_UIWindowId G = E_UIWND_UserLevelUp;
    ASSERT_EQ(13, static_cast<int>(G));
    wndtest::ForcedStandIns standInsWithG{{A, B, C, Z, G}};
    wndtest::definitions("UserGuideDefinition",
                         R"([{"UserGuideDefinitionID":1,"Type":3,"TriggerType":6,"TriggerPoint":13,"FinishRequired":0}])");
    wndtest::definitions("UserGuideStepDefinition",
                         R"([{"UserGuideStepDefinitionID":5,"Type":3,"TaskType":1,"OperationType":1,"TaskLocation":13}])");
    mgr()->pushUIWnd(A);
    // The trigger point is 13, so opening A, window 58, starts nothing.
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    mgr()->pushUIWnd(G);
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning());
    ASSERT_NE(nullptr, mgr()->getGuideLayer());
    EXPECT_EQ(2, mgr()->getGuideLayer()->m_nExclusiveLevel);
    ASSERT_NE(nullptr, CGuideHelper::shared()->getCurGuide());
    EXPECT_EQ(1, CGuideHelper::shared()->getCurGuide()->UserGuideDefinitionID);

    CGuideUI::shared()->setSwallowsTouches(true);
    env.harness().tap(100, 100);
    EXPECT_EQ(0, record(G).nTouchBegan);

    // The rectangle spans 50 to 150 on both axes. The tap at (100, 100) falls inside and reaches
    // G; the one at (400, 400) falls outside and stops at the overlay.
    CGuideUI::shared()->setPenetrateRect(CCRectMake(50, 50, 100, 100));
    env.harness().tap(100, 100);
    EXPECT_EQ(1, record(G).nTouchBegan);
    env.harness().tap(400, 400);
    EXPECT_EQ(1, record(G).nTouchBegan);
    EXPECT_EQ(0, record(A).nTouchBegan);

    CGuideHelper::shared()->exitGuide();
    EXPECT_EQ(nullptr, mgr()->getGuideLayer());
    EXPECT_FALSE(CGuiGuideMain::exists());
    // G, a stand-in, closed on the tap it was let through: the next touch reaches A.
    env.step();
    EXPECT_FALSE(mgr()->isUIWndOnStack(G));
    env.harness().tap(400, 400);
    EXPECT_EQ(1, record(G).nTouchBegan);
    EXPECT_EQ(1, record(A).nTouchBegan);
}

TEST_F(WindowManager, ClearingDestroysEveryWindowAndEmptiesTheRootLayer)
{
    mgr()->pushUIWnd(A);
    mgr()->pushUIWnd(B);
    // C is cached but was never opened, so clearing must empty the cache as well as the stack.
    mgr()->FetchUIWnd(C, true);
    mgr()->clearAllUIWnd();
    EXPECT_TRUE(mgr()->getUIWndStack().empty());
    EXPECT_EQ(0u, mgr()->getUIRootLayer()->getChildrenCount());
    for (E_UIWindowId eId : {A, B, C}) EXPECT_EQ(nullptr, mgr()->FetchUIWnd(eId, false));
    EXPECT_EQ(0, mgr()->getTopLevel());
}
