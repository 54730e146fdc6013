// The guide overlay on the guide layer: entering and leaving, the touches it lets through the
// real dispatcher to a spy underneath, and what each drawing operation places.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "UIWindow/UILayer.h"
#include "WindowDriver.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "network/HttpClient.h"
#include "spine/SkeletonAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "touch/CCTouchDelegateProtocol.h"
#include "touch/CCTouchDispatcher.h"

// Drives the guide's overlay, step machine and helper singletons through a windowkit driver and
// compares what lands on the page: touches, rectangles, images and sprites. A test usually enters
// a one-step guide, takes that step away, then hands the machine a step built in memory and calls
// the drawing operations itself. The drawing operations take no arguments and work from the
// current step, so setCurStep has to come first. The singletons outlive a test, so the fixture
// purges or exits them, and the plain TESTs clean up by hand. Rectangles are compared as text, and
// touches are judged by the counters of a spy delegate under the overlay.
USING_NS_CC;
using namespace KelvoUI;
using windowkit::WindowDriver;

namespace {

// Stands below the overlay as a window would: claims every touch, swallows nothing.
struct SpyTouches : CCTargetedTouchDelegate
{
    // The dispatcher serves targeted delegates from the lowest priority number up. The cases that
    // expect no began call work only if the overlay is served before this -100.
    SpyTouches() { CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -100, false); }
    // A spy lives on the stack for one loop pass, so it must leave the dispatcher before it is
    // destroyed.
    ~SpyTouches() override { CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this); }
    // The comma counts first and then returns true. Claiming matters: a targeted delegate that
    // returns false here gets no moved, ended or cancelled call for that touch, and the cancel
    // counts would stay 0.
    bool ccTouchBegan(CCTouch*, CCEvent*) override { return ++began, true; }
    void ccTouchMoved(CCTouch*, CCEvent*) override { ++moved; }
    void ccTouchEnded(CCTouch*, CCEvent*) override { ++ended; }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { ++cancelled; }
    int began = 0, moved = 0, ended = 0, cancelled = 0;
};

// A step with a proper hole from (400, 260) to (560, 380), no dialog and no hand.
SC_UserGuideStepDefinition holeStep(int nOperation, int nTaskType = 1, int nLocation = 2)
{
    SC_UserGuideStepDefinition step;
    step.UserGuideStepDefinitionID = 40;
    step.TaskType = nTaskType;
    step.OperationType = nOperation;
    step.TaskLocation = nLocation;
    step.MaskType = 0;
    step.MaskHoleX1 = 400;
    step.MaskHoleX2 = 560;
    // Y1 is the upper edge and Y2 the lower, since y grows upwards. The rectangle is therefore
    // origin (400, 260) with size 560 - 400 = 160 by 380 - 260 = 120.
    step.MaskHoleY1 = 380;
    step.MaskHoleY2 = 260;
    // An arrow at (0, 0) counts as no arrow, so a test that wants the hand must set both
    // coordinates.
    step.ArrowLocationX = 0;
    step.ArrowLocationY = 0;
    step.SpeakerX = 120;
    step.SpeakerY = 200;
    return step;
}

// Finds a node on the overlay's current page. A missing page or name records a non-fatal failure
// and returns null, so a caller that dereferences the result at once relies on the layout holding
// that name.
CUINode* node(const char* szName)
{
    CUIInterface* pPage = CGuideUI::shared()->getPage();
    CUINode* pNode = pPage ? pPage->getUINodeByName(szName) : nullptr;
    EXPECT_NE(nullptr, pNode) << szName;
    return pNode;
}

// The position is in the parent's coordinates and the size is the content size without scale. A
// piece inside Custom_Route_Mask is therefore measured from the board's corner, not the screen's.
CCRect placed(const char* szName)
{
    CUINode* pNode = node(szName);
    if (!pNode) return CCRectZero;
    return CCRectMake(pNode->getPositionX(), pNode->getPositionY(), pNode->getContentSize().width,
                      pNode->getContentSize().height);
}

// Gives rectangles a form that reads well in a failure message. %g keeps six significant digits,
// so tiny float noise drops out: 1136.0001 and 1136 both print as 1136.
std::string rectText(const CCRect& r)
{
    char buf[96];
    snprintf(buf, sizeof(buf), "(%g, %g, %g, %g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return buf;
}

std::string imageOf(const char* szName)
{
    auto* pTexture = dynamic_cast<CUINode_Texture*>(node(szName));
    return pTexture ? pTexture->getImageName() : std::string("<none>");
}

// Makes current a guide of one step that opens no window (location 0), so the guide can be
// entered; parkMachine then takes the step away so the drawing and the touches are the test's.
void waitingGuide(WindowDriver& d)
{
    // Both tables must be in place before the trigger, which picks the guide from them. Step 90 is
    // the ID that the last-step test finds again in the first status request.
    d.definitions("UserGuideDefinition",
                  R"([{"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0}])");
    d.definitions("UserGuideStepDefinition",
                  R"([{"UserGuideStepDefinitionID":90,"Type":1,"TaskType":1,"OperationType":4,"TaskLocation":0}])");
    EXPECT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
}

void parkMachine()
{
    // exists() is asked first because shared() makes a machine on demand, as the narrow-screen
    // test relies on. Parking after a failed entry must not create one.
    if (CGuiGuideMain::exists()) CGuiGuideMain::shared()->setCurStep(nullptr, CGuiGuideMain::eStepState_None);
}

class GuideOverlay : public testing::Test
{
protected:
    GuideOverlay()
    {
        // Singletons left by an earlier test would carry their state into this one, so they go
        // before the player record is set.
        CGuideHelper::purgeShared();
        CGuideUI::purgeShared();
        d.player("\"Level\":10");
    }
    ~GuideOverlay() override
    {
        // Covers tests that leave the guide running, including those stopped early by a failed
        // ASSERT. The guide has to go while the driver still stands.
        if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
        // The HTTP client hands finished responses to the main thread on a frame. So the worker is
        // waited for first, the two frames deliver what came back, and only then is the helper
        // purged.
        extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGuideHelper::purgeShared();
    }
    CGuiGuideMain* enter()
    {
        // The order is fixed: make the guide current, enter it, then park the machine before any
        // frame can run step 90. The guide still counts as running afterwards, only without a
        // current step.
        waitingGuide(d);
        CGuideHelper::shared()->enterGuide();
        parkMachine();
        EXPECT_TRUE(CGuideHelper::shared()->isGuideRunning());
        return CGuiGuideMain::shared();
    }
    // The step becomes current and is drawn as a step start draws it.
    void draw(SC_UserGuideStepDefinition& step)
    {
        CGuiGuideMain* pMain = CGuiGuideMain::shared();
        // The state is set to Run directly, which skips the start state and its wait for the
        // step's window. Tests can thus use any location without opening that window.
        pMain->setCurStep(&step, CGuiGuideMain::eStepState_Run);
        pMain->setMask();
        pMain->setDialog();
        pMain->setHand();
        pMain->setOperationType();
    }

    // As a member, the driver is built before the constructor's body and destroyed after the
    // destructor's, so the purges and the last frames run with the window environment alive.
    WindowDriver d;
};

}  // namespace

TEST_F(GuideOverlay, EnterAttachesTheLayoutAndExitRemovesTheLayer)
{
    enter();
    CGuideLayer* pLayer = d.manager()->getGuideLayer();
    ASSERT_NE(nullptr, pLayer);
    CUIInterface* pPage = CGuideUI::shared()->getPage();
    ASSERT_NE(nullptr, pPage);
    EXPECT_EQ(pPage, pLayer->getChildByTag(48433));
    EXPECT_EQ(-100, pPage->getZOrder());
    // Nothing of the overlay shows until a step draws it.
    for (const char* szName : {"Custom_Mask", "Textrue_Dialog", "Textrue_Speaker", "Custom_Hand", "Custom_Route_Mask"})
        EXPECT_FALSE(node(szName)->isVisible()) << szName;
    EXPECT_TRUE(CGuiGuideMain::shared()->initAllNodes());

    // No frame runs between this call and the checks below, so the layer, the page and the machine
    // must all be gone by the time exitGuide returns.
    CGuideHelper::shared()->exitGuide();
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ(nullptr, d.manager()->getGuideLayer());
    EXPECT_EQ(nullptr, CGuideUI::shared()->getPage());
    EXPECT_FALSE(CGuiGuideMain::exists());
}

TEST_F(GuideOverlay, AnotherNodeOnTheOverlaysTagKeepsTheGuideOut)
{
    // The layer is made ahead of the guide so that the tag can be taken before enterGuide tries to
    // attach the overlay.
    d.manager()->createGuideLayer();
    CCNode* pIntruder = CCNode::create();
    d.manager()->getGuideLayer()->addChild(pIntruder, 0, 48433);
    CGuideHelper::shared()->enterGuide();
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_FALSE(CGuiGuideMain::exists()) << "no step machine without the overlay";
    EXPECT_EQ(1, d.logLines("CGuideUI::onEnter: another node holds the overlay's tag"));
}

// The machine ends the guide from inside its own frame (relayed by the overlay's update): the
// machine, the overlay and the guide layer go while the frame still runs.
TEST_F(GuideOverlay, TheLastStepEndsTheGuideFromInsideTheFrame)
{
    CGuiGuideMain* pMain = enter();
    SC_UserGuideStepDefinition last = holeStep(1);
    last.UserGuideStepDefinitionID = 46;
    // Putting the step straight into Complete replaces the touch that would end it. The step names
    // no next step, so the following frame ends the guide.
    pMain->setCurStep(&last, CGuiGuideMain::eStepState_Complete);
    d.step();
    EXPECT_FALSE(CGuiGuideMain::exists());
    EXPECT_FALSE(CGuideHelper::shared()->isGuideRunning());
    EXPECT_EQ(nullptr, d.manager()->getGuideLayer());
    EXPECT_EQ(1, d.logLines("toNextStep CGuideHelper::shared()->exitGuide()"));
    // The requests must have gone through before the server's log is read.
    ASSERT_TRUE(d.pump());
    std::vector<std::string> sent;
    // The log holds requests of other kinds too. Comparing the whole filtered list below also
    // fixes the order and rules out a repeated report.
    for (const gameserver::LogEntry& entry : d.requests())
        if (entry.method == "updateUserNewTasks") sent.push_back(entry.paramText);
    // The guide's start reported its first step; the last step reports itself finished.
    EXPECT_EQ((std::vector<std::string>{std::string("{\"TNUserID\":\"") + windowkit::kUserId +
                                            "\",\"UserGuideStepDefinitionID\":90,\"Status\":2}",
                                        std::string("{\"TNUserID\":\"") + windowkit::kUserId +
                                            "\",\"UserGuideStepDefinitionID\":46,\"Status\":1}"}),
              sent);
    // An update still scheduled after the exit could build a new machine through shared(); two
    // more frames would show it.
    d.step(2);
    EXPECT_FALSE(CGuiGuideMain::exists()) << "no frame brings the machine back";
}

TEST_F(GuideOverlay, TouchesReachTheWindowsBelowOnlyWhereTheStepAllows)
{
    enum Move { kNone, kInside, kOutside };
    const struct
    {
        const char* name;
        int operation, location;
        bool bProperHole, bBeginInside;
        Move move;
        // Calls the spy must have seen. A began of 0 means the overlay swallowed the touch. In the
        // fourth case the touch starts at (480, 320), so began is 1, and the move to (900, 600)
        // leaves the hole, so cancelled is 1.
        int began, cancelled;
    } cases[] = {
        {"type 2: a touch inside goes on", 2, 2, true, true, kNone, 1, 0},
        {"type 2: a touch outside is swallowed", 2, 2, true, false, kNone, 0, 0},
        {"type 2: moving inside goes on", 2, 2, true, true, kInside, 1, 0},
        {"type 2: moving out is cancelled", 2, 2, true, true, kOutside, 1, 1},
        {"type 2 on window 17: moving inside is cancelled", 2, 1, true, true, kInside, 1, 1},
        {"type 2 on window 19: moving inside is cancelled", 2, 18, true, true, kInside, 1, 1},
        {"type 2 on window 90: moving inside is cancelled", 2, 11, true, true, kInside, 1, 1},
        {"type 2 without a window: moving inside goes on", 2, 0, true, true, kInside, 1, 0},
        {"type 3 swallows nothing", 3, 2, true, false, kOutside, 1, 0},
        {"type 1 swallows the hole too", 1, 2, true, true, kNone, 0, 0},
        {"type 4 swallows the hole too", 4, 2, true, true, kNone, 0, 0},
    };
    enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Task type 1 does not shift the touch rectangle on the wide screen, so the hole stays at
        // 400 to 560 by 260 to 380 for every case.
        SC_UserGuideStepDefinition step = holeStep(c.operation, 1, c.location);
        draw(step);
        SpyTouches spy;
        // (480, 320) is the middle of the hole and (100, 100) is well outside it. The inside move
        // goes to (490, 330), still in the hole, so a cancel there comes from the window's rule
        // and not from leaving the rectangle.
        float x = c.bBeginInside ? 480 : 100, y = c.bBeginInside ? 320 : 100;
        d.harness().touchBegan(x, y);
        if (c.move == kInside) d.harness().touchMoved(x + 10, y + 10);
        if (c.move == kOutside) d.harness().touchMoved(900, 600);
        d.harness().touchEnded(x, y);
        EXPECT_EQ(c.began, spy.began);
        EXPECT_EQ(c.cancelled, spy.cancelled);
    }
}

TEST_F(GuideOverlay, AZeroSizeHoleKeepsTheTouchSettingsAndDrawsOnlyTheCentre)
{
    enter();
    // A proper hole is drawn first so that there are known settings to keep: a 160 by 120 touch
    // rectangle, swallowing on and moves allowed.
    SC_UserGuideStepDefinition proper = holeStep(2);
    draw(proper);
    const CCRect rectBefore = CGuideUI::shared()->getPenetrateRect();
    EXPECT_EQ(rectText(CCRectMake(400, 260, 160, 120)), rectText(rectBefore));
    const CCRect leftBefore = placed("Textrue_Mask_Left");

    SC_UserGuideStepDefinition flat = holeStep(2);
    // X2 now equals X1 and Y1 equals Y2, which leaves a 0 by 0 hole at (400, 260).
    flat.MaskHoleX2 = 400;
    flat.MaskHoleY1 = 260;
    draw(flat);
    EXPECT_EQ(rectText(rectBefore), rectText(CGuideUI::shared()->getPenetrateRect()));
    EXPECT_TRUE(CGuideUI::shared()->isSwallowsTouches());
    EXPECT_TRUE(CGuideUI::shared()->canTouchMoveInPenetrateRect());
    EXPECT_EQ("mask.png", imageOf("Textrue_Mask_Center"));
    EXPECT_EQ(rectText(CCRectMake(400, 260, 0, 0)), rectText(placed("Textrue_Mask_Center")));
    EXPECT_EQ(rectText(leftBefore), rectText(placed("Textrue_Mask_Left"))) << "the sides keep their placement";

    // MaskType other than 0 leaves the mask hidden.
    node("Custom_Mask")->setVisible(false);
    // The mask was hidden by hand because an earlier draw had shown it; drawing this step must not
    // bring it back.
    SC_UserGuideStepDefinition unmasked = holeStep(2);
    unmasked.MaskType = 1;
    draw(unmasked);
    EXPECT_FALSE(node("Custom_Mask")->isVisible());
}

// 1136 x 640: the UI size is the screen's; the hole's sides darken the rest of it.
TEST_F(GuideOverlay, TheMaskPiecesFrameTheHoleAndOnlyTouchAndHandShiftOnAWideScreen)
{
    const struct
    {
        int taskType, location;
        // The shift is half the width beyond 960: (1136 - 960) / 2 = 88. That it equals task type
        // 88 means nothing, as type 89 shifts by -88. Type 50 shifts at location 2 but not at 3.
        float shift;
    } cases[] = {{1, 2, 0}, {88, 2, 88}, {89, 2, -88}, {50, 2, -88}, {50, 3, 0}};
    enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "task type " << c.taskType << " location " << c.location);
        SC_UserGuideStepDefinition step = holeStep(2, c.taskType, c.location);
        step.ArrowLocationX = 480;
        step.ArrowLocationY = 330;
        draw(step);
        EXPECT_TRUE(node("Custom_Mask")->isVisible());
        // Left and right are only as high as the hole, while top and bottom span the full width,
        // so the pieces meet without overlapping. Right is 1136 - 560 = 576 wide and top is 640 -
        // 380 = 260 high.
        EXPECT_EQ(rectText(CCRectMake(0, 260, 400, 120)), rectText(placed("Textrue_Mask_Left")));
        EXPECT_EQ(rectText(CCRectMake(0, 380, 1136, 260)), rectText(placed("Textrue_Mask_Top")));
        EXPECT_EQ(rectText(CCRectMake(560, 260, 576, 120)), rectText(placed("Textrue_Mask_Right")));
        EXPECT_EQ(rectText(CCRectMake(0, 0, 1136, 260)), rectText(placed("Textrue_Mask_Bottom")));
        EXPECT_EQ(rectText(CCRectMake(400, 260, 160, 120)), rectText(placed("Textrue_Mask_Center")));
        EXPECT_EQ("guide_mask.png", imageOf("Textrue_Mask_Center"));
        // For task type 88 the touch rectangle starts at 488 and the hand stands at 568, while the
        // drawn centre stays at 400.
        EXPECT_EQ(rectText(CCRectMake(400 + c.shift, 260, 160, 120)),
                  rectText(CGuideUI::shared()->getPenetrateRect()));
        EXPECT_FLOAT_EQ(480 + c.shift, node("Custom_Hand")->getPositionX());
        EXPECT_FLOAT_EQ(330, node("Custom_Hand")->getPositionY());
    }
}

TEST(GuideOverlayNarrow, NoShiftOnA3To2Screen)
{
    // The fixture is not used because this test needs its own screen size. At 960 the extra width
    // is 0, so task type 88, which shifts by 88 on the wide screen, must leave everything in
    // place.
    wndtest::WindowEnv env(960, 640);
    // The overlay and the machine's drawing only; no guide runs.
    ASSERT_TRUE(CGuideUI::shared()->onEnter());
    ASSERT_NE(nullptr, CGuideUI::shared()->getPage());
    // No guide is entered here, so the machine has to be given its nodes by hand, after onEnter
    // has put the page up and before anything is drawn.
    ASSERT_TRUE(CGuiGuideMain::shared()->initAllNodes());
    SC_UserGuideStepDefinition step = holeStep(2, 88, 2);
    step.ArrowLocationX = 480;
    step.ArrowLocationY = 330;
    CGuiGuideMain* pMain = CGuiGuideMain::shared();
    pMain->setCurStep(&step, CGuiGuideMain::eStepState_Run);
    pMain->setHand();
    pMain->setOperationType();
    EXPECT_EQ(rectText(CCRectMake(400, 260, 160, 120)), rectText(CGuideUI::shared()->getPenetrateRect()));
    EXPECT_FLOAT_EQ(480, node("Custom_Hand")->getPositionX());
    // The machine goes first, while the page whose nodes it works on is still attached.
    CGuiGuideMain::purgeShared();
    CGuideUI::shared()->onExit();
}

TEST_F(GuideOverlay, TheSpeakerStandsOnTheSideItsXSaysAndIsMirroredOnTheRight)
{
    const struct
    {
        // The step's x chooses the side. 120 is used as it stands, while 800 ends up at 1040 with
        // the image flipped by a scale of -1.
        int speakerX;
        CCPoint dialog, text, speaker;
        float scaleX;
    } cases[] = {
        {120, ccp(254, 240), ccp(106, 10), ccp(120, 200), 1},
        {800, ccp(453, 239), ccp(28, 10), ccp(1040, 200), -1},
    };
    enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speakerX);
        SC_UserGuideStepDefinition step = holeStep(1);
        step.SpeakerX = c.speakerX;
        step.SpeakerIcon = "guide_speaker.png";
        step.Dialog = "Tap the glowing button.";
        draw(step);
        ASSERT_TRUE(node("Textrue_Dialog")->isVisible());
        EXPECT_EQ(c.dialog.x, node("Textrue_Dialog")->getPositionX());
        EXPECT_EQ(c.dialog.y, node("Textrue_Dialog")->getPositionY());
        EXPECT_EQ(c.text.x, node("NotePad_DialogText")->getPositionX());
        EXPECT_EQ(c.text.y, node("NotePad_DialogText")->getPositionY());
        auto* pPad = dynamic_cast<CUINode_NotePad*>(node("NotePad_DialogText"));
        ASSERT_NE(nullptr, pPad);
        // Both passes draw on the same page, so a single entry in the second pass shows that the
        // new text replaces the old instead of being added to it.
        EXPECT_EQ(std::vector<std::string>{"Tap the glowing button."}, pPad->getTexts());
        ASSERT_TRUE(node("Textrue_Speaker")->isVisible());
        EXPECT_EQ("guide_speaker.png", imageOf("Textrue_Speaker"));
        EXPECT_EQ(c.speaker.x, node("Textrue_Speaker")->getPositionX());
        EXPECT_EQ(c.speaker.y, node("Textrue_Speaker")->getPositionY());
        EXPECT_EQ(c.scaleX, node("Textrue_Speaker")->getScaleX());
    }
}

TEST_F(GuideOverlay, TheHandPlaysWhereTheArrowIsUnlessTheStepHasNone)
{
    const struct
    {
        const char* name;
        int taskType, arrowX, arrowY;
        bool bShown;
    } cases[] = {
        {"an arrow", 1, 480, 330, true},
        {"no arrow", 1, 0, 0, false},
        {"the hero show step", 9, 480, 330, false},
        {"the draw step before its reward window", 35, 480, 330, false},
    };
    enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a finger in the node and the node visible. Without this reset the
        // later cases, which expect no hand, would find them.
        node("Custom_Hand")->removeAllChildrenWithCleanup(true);
        node("Custom_Hand")->setVisible(false);
        SC_UserGuideStepDefinition step = holeStep(1, c.taskType);
        step.ArrowLocationX = c.arrowX;
        step.ArrowLocationY = c.arrowY;
        draw(step);
        EXPECT_EQ(c.bShown, CGuiGuideMain::shared()->isHandShown());
        EXPECT_EQ(c.bShown, node("Custom_Hand")->isVisible());
        int nFingers = 0;
        CCObject* pChild = nullptr;
        // The loop macro accepts a null array, which getChildren() returns for a node that never
        // had a child.
        CCARRAY_FOREACH(node("Custom_Hand")->getChildren(), pChild)
        {
            if (auto* pFinger = dynamic_cast<spine::SkeletonAnimation*>(pChild)) {
                ++nFingers;
                // The finger sits at its parent's origin, since the arrow position and the
                // wide-screen shift go to Custom_Hand itself.
                EXPECT_EQ(0, pFinger->getPositionX());
                EXPECT_NE(nullptr, pFinger->getCurrent(0)) << "playing";
            }
        }
        EXPECT_EQ(c.bShown ? 1 : 0, nFingers);
    }
}

TEST_F(GuideOverlay, TheRouteDarkensTheBoardButItsCellsAndDrawsLinesAndArrow)
{
    const struct
    {
        bool bZombieWindow;
        CCRect board;
    } cases[] = {{false, CCRectMake(156, 22, 648, 540)}, {true, CCRectMake(157, 21, 756, 540)}};
    enter();
    // Each case is copied because the zombie case overwrites its board origin with the one
    // measured from the window.
    for (auto c : cases) {
        SCOPED_TRACE(c.bZombieWindow ? "zombie window" : "other window");
        if (c.bZombieWindow) {
            // The board's size; its corner is where the zombie screen shows its board (in the
            // middle of the wide screen).
            CUIWindow* pZombies = d.push(E_UIWND_PlantZombie_2);
            ASSERT_TRUE(pZombies && pZombies->getUINodeByName("PearlPanel"));
            c.board.origin = pZombies->getUINodeByName("PearlPanel")->convertToWorldSpace(CCPointZero);
            EXPECT_EQ(rectText(CCRectMake(244, 40, 756, 540)), rectText(c.board));
        }
        CUINode* pRoute = node("Custom_Route_Mask");
        // The old sprites are collected first and removed afterwards, because removing a child
        // while walking the children array would disturb the walk. Nodes that are no sprites, such
        // as the four side pieces, stay.
        std::vector<CCNode*> vecOld;
        CCObject* pOld = nullptr;
        CCARRAY_FOREACH(pRoute->getChildren(), pOld)
        {
            if (dynamic_cast<CCSprite*>(pOld)) vecOld.push_back(static_cast<CCNode*>(pOld));
        }
        for (CCNode* pSprite : vecOld) pRoute->removeChild(pSprite, true);
        // Cells count along rows of seven from the top left, so 8 is row 1 column 1, 9 is its
        // right neighbour and 16 lies below 9.
        CGuiGuideMain::shared()->addRouteNodes({8, 9, 16});
        EXPECT_TRUE(pRoute->isVisible());
        EXPECT_EQ(rectText(c.board), rectText(placed("Custom_Route_Mask")));
        float bx = c.board.origin.x, by = c.board.origin.y, bw = c.board.size.width;
        // These pieces are children of the board node, so the screen's left edge is at -bx. Unlike
        // the hole's mask, left and right take the full height here. In the first case right is
        // 1136 - (156 + 648) = 332 wide and top is 640 - (22 + 540) = 78 high.
        EXPECT_EQ(rectText(CCRectMake(-bx, -by, bx, 640)), rectText(placed("Textrue_Route_Mask_Left")));
        EXPECT_EQ(rectText(CCRectMake(0, 540, bw, 640 - (by + 540))), rectText(placed("Textrue_Route_Mask_Top")));
        EXPECT_EQ(rectText(CCRectMake(bw, -by, 1136 - (bx + bw), 640)), rectText(placed("Textrue_Route_Mask_Right")));
        EXPECT_EQ(rectText(CCRectMake(0, -by, bw, by)), rectText(placed("Textrue_Route_Mask_Bottom")));

        std::set<std::string> darkCentres, expected;
        for (int nCell = 0; nCell < 35; ++nCell) {
            if (nCell == 8 || nCell == 9 || nCell == 16) continue;
            // Centre of a 108-unit cell, with rows turned from top-down to y-up. Cell 8 would be
            // at 108 * 1 + 54 = 162 and 108 * (5 - 1) - 54 = 378.
            expected.insert(rectText(CCRectMake(108 * (nCell % 7) + 54, 108 * (5 - nCell / 7) - 54, 108, 108)));
        }
        std::vector<std::string> lines, arrows;
        CCObject* pChild = nullptr;
        CCARRAY_FOREACH(pRoute->getChildren(), pChild)
        {
            auto* pSprite = dynamic_cast<CCSprite*>(pChild);
            if (!pSprite) continue;
            char buf[96];
            snprintf(buf, sizeof(buf), "(%g, %g) rot %g anchor %.3f", pSprite->getPositionX(), pSprite->getPositionY(),
                     pSprite->getRotation(), pSprite->getAnchorPoint().x);
            // The z-order tells the sprites apart: 0 is a dark cell, 1 a line and anything else
            // the arrow.
            if (pSprite->getZOrder() == 0) {
                CCSize size = pSprite->getContentSize();
                darkCentres.insert(rectText(CCRectMake(pSprite->getPositionX(), pSprite->getPositionY(),
                                                       size.width * pSprite->getScaleX(),
                                                       size.height * pSprite->getScaleY())));
            } else {
                (pSprite->getZOrder() == 1 ? lines : arrows).push_back(buf);
            }
        }
        EXPECT_EQ(32u, darkCentres.size());
        EXPECT_EQ(expected, darkCentres);
        // Three cells need two lines, each placed on the centre of the cell it leaves. Rotation is
        // clockwise, so 0 points right from 8 to 9 and 90 points down from 9 to 16. The anchor
        // near the left end makes the line stretch towards the next cell.
        EXPECT_EQ((std::vector<std::string>{"(162, 378) rot 0 anchor 0.074", "(270, 378) rot 90 anchor 0.074"}), lines);
        // The arrow lies on the last cell's centre, 16 at (270, 270), and takes the direction of
        // the last line.
        EXPECT_EQ((std::vector<std::string>{"(270, 270) rot 90 anchor 0.500"}), arrows);
    }
    // A route without cells draws nothing.
    CUINode* pRoute = node("Custom_Route_Mask");
    pRoute->setVisible(false);
    unsigned int nChildren = pRoute->getChildrenCount();
    CGuiGuideMain::shared()->addRouteNodes({});
    EXPECT_FALSE(pRoute->isVisible());
    EXPECT_EQ(nChildren, pRoute->getChildrenCount());
    EXPECT_EQ(1, d.logLines("CGuiGuideMain::addRouteNodes: the route has no cell"));
}

// The route steps draw their route from the battle file: route 0 for task type 21.
TEST_F(GuideOverlay, ARouteStepDrawsItsRouteInsteadOfTheMask)
{
    // The helper's data has to be loaded before the step is drawn, as both the drawing and the
    // check below use its route 0.
    ASSERT_TRUE(CGuideHelper::shared()->onInit());
    enter();
    SC_UserGuideStepDefinition step = holeStep(4, 21);
    draw(step);
    EXPECT_FALSE(node("Custom_Mask")->isVisible());
    EXPECT_TRUE(node("Custom_Route_Mask")->isVisible());
    const std::vector<int>& route = CGuideHelper::shared()->getGuideData_AttackZQ()->vecRoutes[0];
    // Four side pieces, a dark cell for each cell off the route, a line between neighbouring cells
    // and one arrow. For three cells that is 4 + 32 + 2 + 1 = 39, and the sum is 39 for other
    // lengths too, because each further cell trades a dark cell for a line.
    EXPECT_EQ(4u + 35u - route.size() + (route.size() - 1) + 1u, node("Custom_Route_Mask")->getChildrenCount());
}

TEST(GuideOverlayScreenshot, MaskDialogAndHandOverTheHub)
{
    // This mode renders real pixels, which the screenshot and the looksDrawn check need.
    WindowDriver d(testkit::Harness::kPixels);
    d.player("\"Level\":10");
    ASSERT_NE(nullptr, d.push(E_UIWND_MainScene_V2));
    d.step(2);
    waitingGuide(d);
    CGuideHelper::shared()->enterGuide();
    parkMachine();
    ASSERT_TRUE(CGuideHelper::shared()->isGuideRunning());
    // The hole over the hub's lottery button, the speaker above it.
    SC_UserGuideStepDefinition step = holeStep(2, 1, 1);
    // Replaces the usual hole with one of 100 by 100 at (125, 5). The arrow at (200, 70) lies
    // inside it.
    step.MaskHoleX1 = 125;
    step.MaskHoleX2 = 225;
    step.MaskHoleY1 = 105;
    step.MaskHoleY2 = 5;
    step.SpeakerX = 60;
    step.SpeakerY = 150;
    step.SpeakerIcon = "guide_speaker.png";
    step.Dialog = "Welcome! Tap the lottery to call your first hero.";
    step.ArrowLocationX = 200;
    step.ArrowLocationY = 70;
    CGuiGuideMain* pMain = CGuiGuideMain::shared();
    pMain->setCurStep(&step, CGuiGuideMain::eStepState_Run);
    // setOperationType is left out, as this test sends no touch and looks only at the picture.
    pMain->setMask();
    pMain->setDialog();
    pMain->setHand();
    d.step(20);
    ASSERT_TRUE(d.keepScreenshot("guide_overlay.png"));
    EXPECT_TRUE(d.looksDrawn());
    // No fixture destructor runs here, so the guide is ended and the helper purged by hand while
    // the driver is still alive.
    CGuideHelper::shared()->exitGuide();
    CGuideHelper::purgeShared();
}
