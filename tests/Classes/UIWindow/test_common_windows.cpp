/*
 * Runs the waiting window, the message box and the handle prompt under a window manager and checks
 * what they show, whom they call and when they close. A typical test opens a window with a
 * parameter list, presses a button by name, checks the immediate effect, then steps a frame before
 * checking that the window has gone. Server replies go through the shared CTarnelsDelegate, which
 * holds one parked reply that the message box can deliver or drop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Common/GuiNetworking.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINoteLayer.h"
#include "spine/Animation.h"
#include "spine/SkeletonAnimation.h"
#include "window_test_env.h"

USING_NS_CC;
using wndtest::isShown;
using wndtest::params;
using wndtest::pressButton;
using wndtest::textOf;

namespace {

// An owner of server replies and prompts, as a data pool or a feature window is.
struct Owner : CCObject, CParkedReplyListener
{
    // Delivered and dropped replies are kept as lists, so a second delivery of the same reply
    // would fail the comparison too.
    std::vector<std::string> replies;
    std::vector<std::string> dropped;
    int confirmed = 0;
    // The reply arrives as an untyped pointer to C text and is copied at once.
    void onReply(void* pData) { replies.push_back(static_cast<const char*>(pData)); }
    void onConfirm() { ++confirmed; }
    void onParkedReplyDropped(const std::string& strReply) override { dropped.push_back(strReply); }
};

// Builds the message box's arguments in the order it reads them: type first, then text.
cc_params box(int nType, const char* szText)
{
    cc_params list;
    list.push_back(nType);
    list.push_back(szText);
    return list;
}

// The environment is a member, so googletest builds a new one for each test.
class CommonWindows : public testing::Test
{
protected:
    CUIWindowManager* mgr() { return env.manager(); }
    // Pushes the window, then looks it up without creating it. The result is null if the window is
    // absent or is not a W, so a wrong class shows up as null too.
    template <class W>
    W* open(E_UIWindowId eId, cc_params* pParams = nullptr)
    {
        mgr()->pushUIWnd(eId, pParams);
        return dynamic_cast<W*>(mgr()->FetchUIWnd(eId, false));
    }
    // The C-style cast would also accept a handler of another signature, so onReply must keep the
    // form the delegate calls.
    void park(Owner* pOwner, const char* szReply)
    {
        CTarnelsDelegate::shared()->setHttpEngineData(pOwner, (CTarnelsDelegate::SEL_HttpReply)&Owner::onReply, szReply);
    }
    // Counts only direct children of the base panel. The child array is null for a node that never
    // had children, which counts as 0.
    int animationsUnder(CGuiNetworking* pWindow)
    {
        int n = 0;
        CCArray* pChildren = pWindow->getUINodeByName("Custom_BasePanel")->getChildren();
        for (unsigned int i = 0; pChildren && i < pChildren->count(); ++i) {
            if (dynamic_cast<spine::SkeletonAnimation*>(pChildren->objectAtIndex(i))) ++n;
        }
        return n;
    }
    wndtest::WindowEnv env;
};

}  // namespace

// The tip needs exactly one argument, and it must be non-empty text. Any other list leaves the tip
// blank and plays a further animation in its place.
TEST_F(CommonWindows, WaitingWindowShowsATipOnlyForOneNonEmptyText)
{
    struct Case
    {
        const char* name;
        cc_params args;
        bool bTip;
    };
    // The first value alone would give a tip; the extra int is what turns it off.
    cc_params two = params("Connecting");
    two.push_back(3);
    std::vector<Case> cases = {{"none", cc_params(), false},
                               {"one text", params("Connecting"), true},
                               {"two values", two, false},
                               {"empty text", params(""), false},
                               {"an int", params({5}), false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pWindow = open<CGuiNetworking>(E_UIWND_Networking, &c.args);
        ASSERT_NE(nullptr, pWindow);
        // The second animation loops "loading" in every case; only the first one depends on the
        // arguments.
        ASSERT_NE(nullptr, pWindow->getSecondAnima());
        ASSERT_NE(nullptr, pWindow->getSecondAnima()->getCurrent(0));
        EXPECT_EQ("loading", pWindow->getSecondAnima()->getCurrent(0)->animation->name);
        if (c.bTip) {
            EXPECT_EQ("Connecting", textOf(pWindow, "Text_Tip"));
            KelvoUI::CUINode* pTip = pWindow->getUINodeByName("Text_Tip");
            auto* pParent = dynamic_cast<KelvoUI::CUINode*>(pTip->getParent());
            ASSERT_NE(nullptr, pParent);
            // The tip sits at 23% of its parent's height: in a parent 100 high, at y = 23.
            EXPECT_FLOAT_EQ(0.23f * pParent->getContentSize().height, pTip->getPositionY());
            EXPECT_EQ(nullptr, pWindow->getFirstAnima());
            EXPECT_EQ(1, animationsUnder(pWindow));
        } else {
            EXPECT_EQ("", textOf(pWindow, "Text_Tip"));
            ASSERT_NE(nullptr, pWindow->getFirstAnima());
            EXPECT_EQ("play", pWindow->getFirstAnima()->getCurrent(0)->animation->name);
            EXPECT_EQ(2, animationsUnder(pWindow));
        }
        mgr()->popUIWnd(E_UIWND_Networking);
        env.step();
        // An id of -1 means that the stack is empty, so the next case opens a new display.
        EXPECT_EQ(-1, mgr()->getTopUIWndId());
    }
}

// A push of the window already on top is logged and otherwise ignored: its arguments are not
// applied, so the tip stays blank.
TEST_F(CommonWindows, WaitingWindowPushedTwiceOnTopKeepsItsFirstDisplay)
{
    auto* pWindow = open<CGuiNetworking>(E_UIWND_Networking);
    cc_params tip = params("Again");
    mgr()->pushUIWnd(E_UIWND_Networking, &tip);
    EXPECT_TRUE(env.harness().logContains("WARNING : THE WINDOW(0) IS SHOWING AT THE TOP !!!"));
    EXPECT_EQ("", textOf(pWindow, "Text_Tip"));
    // One pop empties the stack, which shows that the second push added no entry.
    mgr()->popUIWnd(E_UIWND_Networking);
    env.step();
    EXPECT_TRUE(mgr()->getUIWndStack().empty());
}

// Once another window covers it, a repeated push does go through: the same object gets a third
// stack entry and is set up again. The old animations must go in the process, or the panel would
// hold 4 instead of 2.
TEST_F(CommonWindows, WaitingWindowPushedAgainWhileCoveredReplacesItsAnimations)
{
    auto* pWindow = open<CGuiNetworking>(E_UIWND_Networking);
    mgr()->pushUIWnd(E_UIWND_TeamInstance);
    mgr()->pushUIWnd(E_UIWND_Networking);
    EXPECT_EQ(pWindow, mgr()->FetchUIWnd(E_UIWND_Networking, false));
    EXPECT_EQ(3u, mgr()->getUIWndStack().size());
    EXPECT_EQ(2, animationsUnder(pWindow));
    // Counted again after three frames to catch an animation added or removed late.
    env.step(3);
    EXPECT_EQ(2, animationsUnder(pWindow));
}

TEST_F(CommonWindows, ConfirmOnlyBoxCentresConfirmAndHidesClose)
{
    cc_params args = box(5, "LoginFailed");
    auto* pBox = open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args);
    ASSERT_NE(nullptr, pBox);
    KelvoUI::CUINode* pFrame = pBox->getUINodeByName("Custom_Wnd_Frame");
    KelvoUI::CUINode* pClose = pBox->getUINodeByName("Button_Close");
    KelvoUI::CUINode* pConfirm = pBox->getUINodeByName("Button_Confirm");
    EXPECT_FALSE(isShown(pBox, "Button_Close"));
    // Being hidden is not enough; the button must also be disabled.
    EXPECT_FALSE(pClose->isEnable());
    EXPECT_TRUE(isShown(pBox, "Button_Confirm"));
    // Half of the leftover width goes on each side: a button 100 wide in a frame 500 wide gets x =
    // 200.
    EXPECT_FLOAT_EQ((pFrame->getContentSize().width - pConfirm->getContentSize().width) * 0.5f,
                    pConfirm->getPositionX());
    EXPECT_EQ("LoginFailed", textOf(pBox, "NotePad_Word"));
    pressButton(pBox, "Button_Confirm");
    env.step();
    EXPECT_EQ(-1, mgr()->getTopUIWndId());
}

// Type 3: Confirm always delivers the parked reply, once; Close delivers it only during a guide
// and otherwise drops it, telling its owner.
TEST_F(CommonWindows, ParkedReplyBoxDeliversOnConfirmAndOnCloseOnlyDuringAGuide)
{
    struct Case
    {
        const char* button;
        bool bGuide;
        const char* text;
        bool bDelivered;
    };
    // The second case shows that an empty text does not stop a delivery. The last two differ only
    // in the guide, which decides what Close does.
    for (const Case& c : {Case{"Button_Confirm", false, "PlayWithoutNetwork", true},
                          Case{"Button_Confirm", false, "", true},
                          Case{"Button_Close", true, "PlayWithoutNetwork", true},
                          Case{"Button_Close", false, "PlayWithoutNetwork", false}}) {
        SCOPED_TRACE(std::string(c.button) + (c.bGuide ? " in a guide" : "") + " text '" + c.text + "'");
        // A new owner for each case, so its lists hold only this case's outcome.
        Owner owner;
        park(&owner, "{\"code\":902}");
        if (c.bGuide) {
            wndtest::loginGuide();
            ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
            CGuideHelper::shared()->enterGuide();
        }
        cc_params args = box(3, c.text);
        auto* pBox = open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args);
        pressButton(pBox, c.button);
        // Asks for delivery once more after the press. A reply still parked would arrive here, so
        // the exact lists below also prove that the box used it up.
        CTarnelsDelegate::shared()->exeHttpEngineResponse();
        EXPECT_EQ(c.bDelivered ? std::vector<std::string>{"{\"code\":902}"} : std::vector<std::string>{},
                  owner.replies);
        EXPECT_EQ(c.bDelivered ? std::vector<std::string>{} : std::vector<std::string>{"{\"code\":902}"},
                  owner.dropped);
        env.step();
        EXPECT_EQ(-1, mgr()->getTopUIWndId());
        // The guide helper is shared, and the next case counts on no guide running.
        if (c.bGuide) CGuideHelper::shared()->exitGuide();
    }
}

// There is room for one parked reply. Parking a second one tells the first owner that its reply
// was dropped, and only the second is delivered.
TEST_F(CommonWindows, ANewerParkedReplyDropsTheOlderOne)
{
    Owner first;
    Owner second;
    park(&first, "old");
    park(&second, "new");
    CTarnelsDelegate::shared()->exeHttpEngineResponse();
    EXPECT_EQ(std::vector<std::string>{"old"}, first.dropped);
    EXPECT_TRUE(first.replies.empty());
    EXPECT_EQ(std::vector<std::string>{"new"}, second.replies);
}

TEST_F(CommonWindows, LogoutBoxRunsItsHookNextFrameAndStaysOpen)
{
    int nLogouts = 0;
    // The hook itself clears the stack, box included; the box only schedules the call.
    CGuiDialogConfirm::setLogoutHook([&] {
        ++nLogouts;
        mgr()->clearAllUIWnd();
    });
    cc_params args = box(4, "ClearUserLocalDataTip");
    auto* pBox = open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args);
    pressButton(pBox, "Button_Confirm");
    // Nothing has happened right after the press: the hook waits for the next frame, and no pop is
    // queued.
    EXPECT_EQ(0, nLogouts);
    EXPECT_EQ(0u, mgr()->getUIWndCommandCount()) << "the box does not pop itself";
    env.step();
    EXPECT_EQ(1, nLogouts);
    EXPECT_TRUE(mgr()->getUIWndStack().empty());
    // Two further frames show that the scheduled call does not repeat.
    env.step(2);
    EXPECT_EQ(1, nLogouts);
}

TEST_F(CommonWindows, SyncBoxCallsItsHookOrLogsAndCloses)
{
    for (bool bHook : {false, true}) {
        int nSyncs = 0;
        // A null function leaves the box without a hook, and Confirm then only logs and closes.
        CGuiDialogConfirm::setSyncRecordHook(bHook ? std::function<void()>([&] { ++nSyncs; }) : nullptr);
        cc_params args = box(1, "RequireSync_Has_NetWork");
        pressButton(open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args), "Button_Confirm");
        // Checked before the step because this hook runs within the press, unlike the logout hook.
        EXPECT_EQ(bHook ? 1 : 0, nSyncs);
        env.step();
        EXPECT_EQ(-1, mgr()->getTopUIWndId());
    }
    EXPECT_TRUE(env.harness().logContains("no battle-record synchroniser yet"));
}

// A lone type is not enough: 3 would mean a parked-reply box, but without a text the box stays at
// DlgType_None. Neither button then touches the parked reply.
TEST_F(CommonWindows, BoxWithoutTypeAndTextKeepsItsLayoutAndOnlyCloses)
{
    for (const char* button : {"Button_Close", "Button_Confirm"}) {
        SCOPED_TRACE(button);
        Owner owner;
        park(&owner, "parked");
        cc_params one = params({3});
        auto* pBox = open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &one);
        EXPECT_EQ(CGuiDialogConfirm::DlgType_None, pBox->getDlgType());
        EXPECT_TRUE(isShown(pBox, "Button_Close"));
        // 300 is the button's place in the layout, so the confirm-only centring was not applied.
        EXPECT_FLOAT_EQ(300, pBox->getUINodeByName("Button_Confirm")->getPositionX());
        EXPECT_EQ("", textOf(pBox, "NotePad_Word"));
        pressButton(pBox, button);
        EXPECT_TRUE(owner.replies.empty());
        EXPECT_TRUE(owner.dropped.empty());
        env.step();
        EXPECT_EQ(-1, mgr()->getTopUIWndId());
        // The reply is still parked and names an owner that ends with this round, so the shared
        // delegate is discarded before the next one.
        CTarnelsDelegate::purgeShared();
    }
}

TEST_F(CommonWindows, EveryButtonPlaysTheCommonButtonSound)
{
    // Counts presses so that the total, 2 for the box and 3 for the prompt, must equal the sounds
    // played; a silent or doubled button breaks it.
    int nPresses = 0;
    for (const char* button : {"Button_Close", "Button_Confirm"}) {
        cc_params args = box(2, "RequireSync_No_NetWork");
        pressButton(open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args), button);
        ++nPresses;
        env.step();
    }
    for (const char* button : {"Button_Cancel", "Button_Confirm", "Button_OnlyConfirm"}) {
        pressButton(open<CGuiUIHandlePrompt>(E_UIWND_PromptHandle), button);
        ++nPresses;
        env.step();
    }
    EXPECT_EQ(nPresses, env.effectsPlayed("sfxBtnCommon01"));
}

TEST_F(CommonWindows, PromptCentresOneLineAndLeftAlignsAWrappedText)
{
    struct Case
    {
        const char* text;
        KelvoUI::E_UITextAlignment eAlign;
    };
    // 400 wide letters cannot fit on one line, which forces wrapping. The string outlives the loop
    // because the case keeps only its pointer.
    std::string longText(400, 'W');
    for (const Case& c : {Case{"Sell it?", KelvoUI::E_UITextAlign_Center},
                          Case{longText.c_str(), KelvoUI::E_UITextAlign_Left}}) {
        Owner owner;
        // Fetching with true creates the prompt before it is on the stack, so its type, text and
        // callback are set before it is shown.
        auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(mgr()->FetchUIWnd(E_UIWND_PromptHandle, true));
        pPrompt->setPromptTypeAndContent(&owner, UIPromptType_TwoButton, c.text, callfunc_selector(Owner::onConfirm));
        mgr()->pushUIWnd(E_UIWND_PromptHandle);
        auto* pNotes = dynamic_cast<KelvoUI::CUINode_NotePad*>(pPrompt->getUINodeByName("NotePad_Prompt"));
        EXPECT_EQ(c.text, textOf(pPrompt, "NotePad_Prompt"));
        EXPECT_EQ(c.eAlign, pNotes->getNoteLayer()->getTextAlignment());
        EXPECT_TRUE(isShown(pPrompt, "Custom_Prompt"));
        EXPECT_TRUE(isShown(pPrompt, "Button_Cancel"));
        EXPECT_FALSE(isShown(pPrompt, "Button_OnlyConfirm"));
        mgr()->popUIWnd(E_UIWND_PromptHandle);
        env.step();
    }
}

TEST_F(CommonWindows, PromptConfirmCallsTheOwnerThenClosesAndCancelNever)
{
    struct Case
    {
        const char* button;
        bool bConfigured;
        int nConfirmed;
    };
    // Both confirm buttons reach the owner. An unconfigured prompt has nobody to call, yet must
    // still close.
    for (const Case& c : {Case{"Button_Confirm", true, 1}, Case{"Button_OnlyConfirm", true, 1},
                          Case{"Button_Cancel", true, 0}, Case{"Button_Confirm", false, 0}}) {
        SCOPED_TRACE(std::string(c.button) + (c.bConfigured ? "" : " unconfigured"));
        Owner owner;
        auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(mgr()->FetchUIWnd(E_UIWND_PromptHandle, true));
        if (c.bConfigured) {
            pPrompt->setPromptTypeAndContent(&owner, UIPromptType_OneButton, "Go?", callfunc_selector(Owner::onConfirm));
        }
        mgr()->pushUIWnd(E_UIWND_PromptHandle);
        if (c.bConfigured) {
            EXPECT_TRUE(isShown(pPrompt, "Button_OnlyConfirm"));
        }
        pressButton(pPrompt, c.button);
        // The callback runs inside the press; closing is checked only after the step.
        EXPECT_EQ(c.nConfirmed, owner.confirmed);
        env.step();
        EXPECT_EQ(-1, mgr()->getTopUIWndId());
        // The closed prompt is no longer held by the manager, so each round has to create and
        // configure it again.
        EXPECT_EQ(nullptr, mgr()->FetchUIWnd(E_UIWND_PromptHandle, false));
    }
}

// Replies and prompt callbacks kept for a window that has closed since reach nobody.
TEST_F(CommonWindows, TargetsThatAreGoneAreNotCalled)
{
    // Makes this id open as a CGuiStandIn, whose handlers record their calls.
    wndtest::ForcedStandIns standIns({E_UIWND_PrivilegeUseUp});
    auto* pHub = open<CGuiStandIn>(E_UIWND_PrivilegeUseUp);
    CTarnelsDelegate::shared()->setHttpEngineData(pHub, (CTarnelsDelegate::SEL_HttpReply)&CGuiStandIn::recordReply,
                                                  "{\"code\":903}");
    // The prompt is set up while its owner is still open; the owner closes before anything is
    // pressed.
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(mgr()->FetchUIWnd(E_UIWND_PromptHandle, true));
    pPrompt->setPromptTypeAndContent(pHub, UIPromptType_OneButton, "Leave?",
                                     callfunc_selector(CGuiStandIn::recordTap));
    mgr()->popUIWnd(E_UIWND_PrivilegeUseUp);
    env.step();
    // The rest proves nothing unless the window has really gone, so the test stops here otherwise.
    ASSERT_EQ(nullptr, mgr()->FetchUIWnd(E_UIWND_PrivilegeUseUp, false));

    mgr()->pushUIWnd(E_UIWND_PromptHandle);
    pressButton(pPrompt, "Button_OnlyConfirm");
    env.step();
    cc_params args = box(3, "PlayWithoutNetwork");
    pressButton(open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args), "Button_Confirm");
    env.step();
    // The record is looked up by window id, so it can be read after the window has closed.
    EXPECT_TRUE(ns_StandIn::record(E_UIWND_PrivilegeUseUp).vecCalls.empty());
    // The two log lines show that both calls got as far as looking for their target, so the empty
    // record does not come from a press that did nothing.
    EXPECT_TRUE(env.harness().logContains("the reply's target is gone"));
    EXPECT_TRUE(env.harness().logContains("the prompt's owner is gone"));
}

// The counterpart for replies: with the target still open, the same parked reply and the same
// press do reach it.
TEST_F(CommonWindows, LiveTargetsAreCalled)
{
    wndtest::ForcedStandIns standIns({E_UIWND_PrivilegeUseUp});
    auto* pHub = open<CGuiStandIn>(E_UIWND_PrivilegeUseUp);
    CTarnelsDelegate::shared()->setHttpEngineData(pHub, (CTarnelsDelegate::SEL_HttpReply)&CGuiStandIn::recordReply,
                                                  "{\"code\":903}");
    cc_params args = box(3, "PlayWithoutNetwork");
    pressButton(open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args), "Button_Confirm");
    EXPECT_EQ(std::vector<std::string>{"recordReply({\"code\":903})"}, ns_StandIn::record(E_UIWND_PrivilegeUseUp).vecCalls);
}

// A real tap through the touch dispatcher reaches the top window's button; a window below gets
// nothing.
TEST_F(CommonWindows, TappedConfirmClosesTheBox)
{
    // Lies under the box to show that the tap does not pass through, and becomes the top window
    // again once the box closes.
    mgr()->pushUIWnd(E_UIWND_TeamInstance);
    cc_params args = box(2, "RequireSync_No_NetWork");
    auto* pBox = open<CGuiDialogConfirm>(E_UIWND_DialogConfirm, &args);
    // The tap needs a screen position, so it is taken from the button's centre instead of pressing
    // the button by name.
    CCPoint at = wndtest::centreOf(pBox, "Button_Confirm");
    env.harness().tap(at.x, at.y);
    EXPECT_EQ(1, env.effectsPlayed("sfxBtnCommon01"));
    EXPECT_EQ(0, ns_StandIn::record(E_UIWND_TeamInstance).nTouchBegan);
    env.step();
    EXPECT_EQ(static_cast<int>(E_UIWND_TeamInstance), mgr()->getTopUIWndId());
}
