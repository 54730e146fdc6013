/*
 * Checks how an image widget cuts its picture to a progress value, how it loads, frees and
 * recreates that picture, how a side bar turns scroll numbers into scale and position, and how two
 * actions behave over frames. The fixture puts a running scene and a few registered images in
 * place, and its helper builds each widget from a data record. Most checks read the sprites
 * directly after a call; the atlas test steps a frame and reads the recorded draw, since only that
 * shows which texels reach the screen. The action tests depend on the harness advancing in fixed
 * steps, so times are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cocos2d.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIExecuteFunction.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/UIWidget/UISideBar.h"
#include "modules/UIWidget/UITextureProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "testkit/CCTestHarness.h"
#include "ui_test_util.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// Compares the four numbers separately and without stopping the test, so a failure shows which
// side of the rectangle is off. The label is needed because the callers loop over cases that share
// these lines.
void expectRect(const CCRect& expected, const CCRect& actual, const std::string& what)
{
    EXPECT_FLOAT_EQ(expected.origin.x, actual.origin.x) << what;
    EXPECT_FLOAT_EQ(expected.origin.y, actual.origin.y) << what;
    EXPECT_FLOAT_EQ(expected.size.width, actual.size.width) << what;
    EXPECT_FLOAT_EQ(expected.size.height, actual.size.height) << what;
}

class UIImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::useOwnWidgets();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        // The director only swaps in a new scene during its loop, so one frame has to pass before
        // the scene is the running one.
        h.step(1);
        // These two frames cover their whole texture, so an expected cut can be read as plain
        // image pixels starting at 0, 0.
        uitest::addTestFrame("bar100x20.png", uitest::addTestImage("bar100x20.png", 100, 20), CCRectMake(0, 0, 100, 20));
        uitest::addTestFrame("bar100x40.png", uitest::addTestImage("bar100x40.png", 100, 40), CCRectMake(0, 0, 100, 40));
        atlas = uitest::addTestImage("atlas.png", 256, 128);
        // The frame starts at 64, 32 rather than in the corner, so a cut that left out the frame's
        // own origin would give different numbers.
        uitest::addTestFrame("atlas_bar.png", atlas, CCRectMake(64, 32, 100, 20));
        // Shown 100 x 20, lying turned in the atlas as 20 wide and 100 high.
        uitest::addTestFrame("atlas_turned.png", atlas, CCRectMake(64, 32, 100, 20), true);
    }

    // An image widget of the record, in the scene, with its content loaded.
    CUINode_Texture* image(const char* file, const CCSize& size, bool flipX = false)
    {
        CUINodeData_Texture* data =
            static_cast<CUINodeData_Texture*>(CUIDataManager::shared()->createUINodeData(E_UINodeType_Texture));
        // The size given here need not match the picture: the sprite is scaled to it. A 100 wide
        // image in a 50 wide widget ends up with a scale of 0.5.
        data->m_rectAbsolute = CCRect(0, 0, size.width, size.height);
        data->m_strImage = file;
        data->m_bFlipX = flipX;
        CUINode_Texture* node = static_cast<CUINode_Texture*>(CUINode::createUINode(E_UINodeType_Texture, true));
        node->initBaseData(data);
        node->createNode();
        scene->addChild(node);
        node->initNode();
        return node;
    }

    // The draw of the texture in the last frame; null when it was not drawn.
    const CCDrawRecord* drawOf(CCTexture2D* texture)
    {
        // The draw list describes a finished frame, so a change made just before this call shows
        // only after another step.
        h.step(1);
        // Returns the first match in list order, so a test that wants one particular widget must
        // not leave another one with the same texture in the scene. The pointer leads into the
        // harness's list; use it before stepping again.
        for (const CCDrawRecord& draw : h.drawList())
            if (draw.texture == texture->getRenderHandle()) return &draw;
        return nullptr;
    }

    testkit::Harness h;
    CCScene* scene = nullptr;
    CCTexture2D* atlas = nullptr;
};

// One rectangle and one position describe each result. Type 1 cuts the width: 0.45 of 100 gives
// 45. Types 2 and 3 cut the height: 0.25 of 40 gives the top 10 rows. Type 3 also lifts the sprite
// by the part left out, 40 - 10 = 30, which shrinks to 0 at full progress.
TEST_F(UIImage, ProgressCutsOnWholeImages)
{
    struct Case
    {
        const char* file;
        int type;
        float progress;
        CCRect main;
        CCPoint position;
    } cases[] = {
        {"bar100x20.png", 1, 1.7f, CCRectMake(0, 0, 100, 20), CCPointZero},
        {"bar100x20.png", 1, -0.2f, CCRectMake(0, 0, 0, 20), CCPointZero},
        {"bar100x20.png", 1, 0.45f, CCRectMake(0, 0, 45, 20), CCPointZero},
        {"bar100x20.png", 1, NAN, CCRectMake(0, 0, 0, 20), CCPointZero},
        {"bar100x40.png", 2, 0.25f, CCRectMake(0, 0, 100, 10), CCPointZero},
        {"bar100x40.png", 3, 0.25f, CCRectMake(0, 0, 100, 10), ccp(0, 30)},
        {"bar100x40.png", 3, 1.0f, CCRectMake(0, 0, 100, 40), ccp(0, 0)},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.file) + " type " + std::to_string(c.type) + " at " + std::to_string(c.progress);
        CUINode_Texture* node = image(c.file, CCSizeMake(100, 40));
        node->setProgressType((E_ProgressBarType)c.type);
        node->setProgress(c.progress);
        // Values out of range are stored clamped, 1.7 as 1 and -0.2 as 0. NaN fails both
        // comparisons, so this pair also proves that it was replaced by a number before being
        // kept.
        EXPECT_GE(node->getProgress(), 0.0f) << what;
        EXPECT_LE(node->getProgress(), 1.0f) << what;
        expectRect(c.main, node->getSprite()->getTextureRect(), what);
        EXPECT_FLOAT_EQ(c.position.x, node->getSprite()->getPositionX()) << what;
        EXPECT_FLOAT_EQ(c.position.y, node->getSprite()->getPositionY()) << what;
        // The single-piece types need no second sprite; only the both-ends type makes a cap.
        EXPECT_EQ(nullptr, node->getCapSprite()) << what;
    }
}

TEST_F(UIImage, BothEndsKeepTheCapRightAfterTheMainPart)
{
    // Drawn twice as wide as the image, so the cap's offset counts in the sprite's scale.
    CUINode_Texture* node = image("bar100x20.png", CCSizeMake(200, 20));
    // No type is set, so this runs on the widget's default, both ends. Progress 0.6 of 100 pixels
    // keeps 60, split into 30 from the left and 30 from the right, which begins at 100 - 30 = 70.
    node->setProgress(0.6f);
    ASSERT_NE(nullptr, node->getCapSprite());
    expectRect(CCRectMake(0, 0, 30, 20), node->getSprite()->getTextureRect(), "main");
    expectRect(CCRectMake(70, 0, 30, 20), node->getCapSprite()->getTextureRect(), "cap");
    EXPECT_FLOAT_EQ(2.0f, node->getSprite()->getScaleX());
    // The cap starts where the main part ends on screen: 30 texels at scale 2 are 60 points.
    // Adding the unscaled 30 would lay the cap over the main part.
    EXPECT_FLOAT_EQ(node->getSprite()->getPositionX() + 30 * 2.0f, node->getCapSprite()->getPositionX());
    EXPECT_FLOAT_EQ(2.0f, node->getCapSprite()->getScaleX());

    // Without a cached frame of the image the cap stays empty and only the left part shows.
    CUINode_Texture* bare = image("", CCSizeMake(100, 20));
    bare->setProgress(0.5f);
    ASSERT_NE(nullptr, bare->getCapSprite());
    EXPECT_EQ(nullptr, bare->getCapSprite()->getTexture());
}

TEST_F(UIImage, ChangingTheTypeRedrawsOnlyForTheHorizontalKinds)
{
    CUINode_Texture* node = image("bar100x20.png", CCSizeMake(100, 20));
    node->setProgressType(E_ProgressBar_Horizontal);
    node->setProgress(0.5f);
    expectRect(CCRectMake(0, 0, 50, 20), node->getSprite()->getTextureRect(), "type 1");
    node->setProgressType(E_ProgressBar_BothEnds);
    // Still progress 0.5, but now each end gets half of the 50 pixels. The new cut is there
    // without another call to setProgress.
    expectRect(CCRectMake(0, 0, 25, 20), node->getSprite()->getTextureRect(), "type 0 at once");
    ASSERT_NE(nullptr, node->getCapSprite());

    CUINode_Texture* other = image("bar100x20.png", CCSizeMake(100, 20));
    other->setProgressType(E_ProgressBar_Horizontal);
    other->setProgress(0.5f);
    other->setProgressType(E_ProgressBar_Vertical);
    // Switching to a vertical type stores the type but leaves the old horizontal cut on the sprite
    // until the progress is set again.
    expectRect(CCRectMake(0, 0, 50, 20), other->getSprite()->getTextureRect(), "type 2 waits");
    // The same value as before must still redraw, so setProgress cannot skip equal values. Half of
    // the 20 rows gives 10.
    other->setProgress(0.5f);
    expectRect(CCRectMake(0, 0, 100, 10), other->getSprite()->getTextureRect(), "type 2 drawn");
    // A number outside the known types is ignored and the previous type stays.
    other->setProgressType((E_ProgressBarType)7);
    EXPECT_EQ(E_ProgressBar_Vertical, other->getProgressType());
}

TEST_F(UIImage, CutsOnAtlasFramesSelectTheFramesOwnPixels)
{
    struct Case
    {
        const char* file;
        int type;
        float progress;
        CCRect texture;        // the rectangle of the atlas shown, in texels
        // Tells the orientation, which the rectangle alone cannot. Texture rows count downwards,
        // so an upright frame has its lower left corner at 32 + 20 = 52. In the turned frame the
        // image's bottom lies at the left, giving 64, 32; keeping only the top half moves that
        // edge to 64 + 20 - 10 = 74.
        CCPoint lowerLeftUV;   // in texels as well
    } cases[] = {
        {"atlas_bar.png", 1, 0.5f, CCRectMake(64, 32, 50, 20), ccp(64, 52)},
        {"atlas_bar.png", 2, 0.5f, CCRectMake(64, 32, 100, 10), ccp(64, 42)},
        // Turned: the image's width runs down the atlas and its top lies at the right.
        {"atlas_turned.png", 1, 0.5f, CCRectMake(64, 32, 20, 50), ccp(64, 32)},
        {"atlas_turned.png", 2, 0.5f, CCRectMake(74, 32, 10, 100), ccp(74, 32)},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.file) + " type " + std::to_string(c.type);
        CUINode_Texture* node = image(c.file, CCSizeMake(100, 20));
        node->setProgressType((E_ProgressBarType)c.type);
        node->setProgress(c.progress);
        const CCDrawRecord* draw = drawOf(atlas);
        ASSERT_NE(nullptr, draw) << what;
        // The record holds texture coordinates from 0 to 1; multiplying by the atlas size of 256 x
        // 128 turns them back into texels.
        CCRect texels(draw->texBounds.origin.x * 256, draw->texBounds.origin.y * 128, draw->texBounds.size.width * 256,
                      draw->texBounds.size.height * 128);
        expectRect(c.texture, texels, what);
        EXPECT_NEAR(c.lowerLeftUV.x, draw->texAtLowerLeft.x * 256, 1e-3) << what;
        EXPECT_NEAR(c.lowerLeftUV.y, draw->texAtLowerLeft.y * 128, 1e-3) << what;
        // The next case looks for the first draw of the same atlas, so this widget has to be gone
        // by then or its draw would be found instead.
        node->removeFromParent();
    }

    // Both ends on an atlas frame: the cap is the right end of the frame, not of the atlas.
    CUINode_Texture* node = image("atlas_bar.png", CCSizeMake(100, 20));
    // The right end is measured from the frame: 64 + 100 - 30 = 134. Measured from the 256 wide
    // atlas it would be 226.
    node->setProgress(0.6f);
    ASSERT_NE(nullptr, node->getCapSprite());
    expectRect(CCRectMake(64, 32, 30, 20), node->getSprite()->getTextureRect(), "main");
    expectRect(CCRectMake(134, 32, 30, 20), node->getCapSprite()->getTextureRect(), "cap");
}

TEST_F(UIImage, TexturesFreeAndRecreateMirroredAsBefore)
{
    CUINode_Texture* node = image("bar100x20.png", CCSizeMake(50, 10), true);
    EXPECT_EQ("bar100x20.png", node->getImageName());
    EXPECT_TRUE(node->getSprite()->isFlipX());
    EXPECT_FLOAT_EQ(0.5f, node->getSprite()->getScaleX());

    // Freeing drops the texture and empties the rectangle but keeps the name, which is what lets
    // recreateRes bring back the same picture. The mirroring and the scale must return with it.
    node->freeRes();
    EXPECT_EQ(nullptr, node->getSprite()->getTexture());
    expectRect(CCRectZero, node->getSprite()->getTextureRect(), "freed");
    EXPECT_EQ("bar100x20.png", node->getImageName());
    node->recreateRes();
    EXPECT_NE(nullptr, node->getSprite()->getTexture());
    EXPECT_TRUE(node->getSprite()->isFlipX());
    EXPECT_FLOAT_EQ(0.5f, node->getSprite()->getScaleX());

    // The empty name shows nothing, and a recreation keeps it so: a list page reused from the
    // pool and reset to an empty layout picture does not show its last item's picture again.
    node->setTexture("");
    EXPECT_EQ(nullptr, node->getSprite()->getTexture());
    expectRect(CCRectZero, node->getSprite()->getTextureRect(), "cleared");
    EXPECT_EQ("", node->getImageName());
    node->recreateRes();
    EXPECT_EQ(nullptr, node->getSprite()->getTexture());
    // Clearing is not final: a later name loads a picture into the same sprite.
    node->setTexture("bar100x20.png");
    EXPECT_NE(nullptr, node->getSprite()->getTexture());

    // A folder in front is dropped from the name; an unknown file leaves the name alone.
    node->setTexture("some/folder/bar100x40.png");
    EXPECT_EQ("bar100x40.png", node->getImageName());
    node->setTexture("missing.png");
    EXPECT_EQ("bar100x40.png", node->getImageName());

    node->freeRes();
    EXPECT_EQ(nullptr, node->getSprite()->getTexture());
    EXPECT_EQ(nullptr, drawOf(atlas));
}

TEST_F(UIImage, CreatedFromAFileOutsideAnyPage)
{
    // Without a data record, the widget takes its place and size from the frame's rectangle in the
    // atlas, and the image name stays empty although a sprite is shown.
    CUINode_Texture* node = CUINode_Texture::createUINode_Texture("atlas_bar.png", true);
    ASSERT_NE(nullptr, node);
    expectRect(CCRectMake(64, 32, 100, 20), node->getAbsoluteRect(), "placed as the frame lies");
    EXPECT_EQ(0, node->getUIExclusiveLevel());
    EXPECT_EQ("", node->getImageName());
    ASSERT_NE(nullptr, node->getSprite());
    expectRect(CCRectMake(64, 32, 100, 20), node->getSprite()->getTextureRect(), "sprite");
    node->setProgressType(E_ProgressBar_Horizontal);
    node->setProgress(0.5f);
    // Cutting works here despite the empty name: half of the 100 texels, still starting at 64.
    expectRect(CCRectMake(64, 32, 50, 20), node->getSprite()->getTextureRect(), "cut");

    // A null name, an empty name, an unknown file and a frame without area each give null rather
    // than an empty widget, so callers must check the result.
    EXPECT_EQ(nullptr, CUINode_Texture::createUINode_Texture(nullptr, true));
    EXPECT_EQ(nullptr, CUINode_Texture::createUINode_Texture("", true));
    EXPECT_EQ(nullptr, CUINode_Texture::createUINode_Texture("missing.png", true));
    uitest::addTestFrame("empty.png", atlas, CCRectZero);
    EXPECT_EQ(nullptr, CUINode_Texture::createUINode_Texture("empty.png", true));

    // With false the caller owns the one reference and has to release it, as done below.
    CUINode_Texture* owned = CUINode_Texture::createUINode_Texture("bar100x20.png", false);
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(1u, owned->retainCount());
    owned->release();
}

TEST_F(UIImage, SideBarShowsTheVisibleShareAndTheOffset)
{
    uitest::addTestImage("sb_bar.png", 8, 50);
    uitest::addTestImage("sb_base.png", 8, 100);
    CUISideBar* bar = CUISideBar::create();
    scene->addChild(bar);
    bar->setBarTexture("sb_bar.png", false);
    bar->setBaseTexture("sb_base.png", false);
    // A view of 300 x 200 with a 10 wide bar. The bar image is 50 high, so filling the view takes
    // a scale of 200 / 50 = 4; the base image is 100 high and needs 2. Both are 8 wide, so the
    // width scale is 10 / 8. An anchor of 1 at x 300 puts the right edges on the view's right
    // edge.
    bar->setAllSize(10, CCSizeMake(300, 200), false);
    ASSERT_TRUE(bar->getBarSprite() && bar->getBaseSprite());
    EXPECT_FLOAT_EQ(4.0f, bar->getFullLengthScale());
    EXPECT_FLOAT_EQ(10.0f / 8, bar->getBarSprite()->getScaleX());
    EXPECT_FLOAT_EQ(2.0f, bar->getBaseSprite()->getScaleY());
    EXPECT_FLOAT_EQ(1.0f, bar->getBarSprite()->getAnchorPoint().x);
    EXPECT_FLOAT_EQ(300.0f, bar->getBarSprite()->getPositionX());

    // Content of 150 fits into the 200 high view at offset 0, so there is nothing to scroll and
    // both sprites hide.
    bar->updateBar(0, 150);
    EXPECT_FALSE(bar->getBarSprite()->isVisible());
    EXPECT_FALSE(bar->getBaseSprite()->isVisible());

    // Visible share 200 / 800 = 0.25, which times the full length scale of 4 gives a bar scale of
    // 1. The offset moves the bar down by 50 / 800 of the height: 200 - 12.5 = 187.5.
    bar->updateBar(50, 800);
    EXPECT_TRUE(bar->getBarSprite()->isVisible());
    EXPECT_TRUE(bar->getBaseSprite()->isVisible());
    EXPECT_FLOAT_EQ(0.25f, bar->getVisibleRatio());
    EXPECT_FLOAT_EQ(187.5f, bar->getBarSprite()->getPositionY());
    EXPECT_FLOAT_EQ(300.0f, bar->getBarSprite()->getPositionX());
    EXPECT_FLOAT_EQ(1.0f, bar->getBarSprite()->getScaleY());

    // Content that fits but is pulled past its start still shows the bar, at full length.
    bar->updateBar(-20, 150);
    EXPECT_TRUE(bar->getBarSprite()->isVisible());
    EXPECT_FLOAT_EQ(1.0f, bar->getVisibleRatio());
    // The pull of 20 moves the bar up by exactly 20, as content shorter than the view counts as
    // 200 high. Dividing by the real 150 would give about 226.7.
    EXPECT_FLOAT_EQ(220.0f, bar->getBarSprite()->getPositionY());

    // The note pad's side: left edges at the node's right edge.
    bar->setAllSize(10, CCSizeMake(300, 200), true);
    EXPECT_FLOAT_EQ(0.0f, bar->getBaseSprite()->getAnchorPoint().x);

    // A bar whose image cannot be loaded is still a sprite, and never divides by its size.
    CUISideBar* broken = CUISideBar::create();
    // A null name creates no sprite at all, while a missing file below does create one. Updating
    // has to cope with both states.
    broken->setBarTexture(nullptr, false);
    EXPECT_EQ(nullptr, broken->getBarSprite());
    broken->updateBar(10, 500);
    broken->setBarTexture("missing_bar.png", false);
    ASSERT_NE(nullptr, broken->getBarSprite());
    broken->setAllSize(10, CCSizeMake(100, 100), false);
    broken->updateBar(10, 500);
    // The ratio comes from the view and content heights alone, 100 / 500, so it is right even
    // without an image.
    EXPECT_FLOAT_EQ(0.2f, broken->getVisibleRatio());
}

TEST_F(UIImage, ProgressTimerMovesTheProgressOverFrames)
{
    CUINode_Texture* node = image("bar100x20.png", CCSizeMake(100, 20));
    node->setProgressType(E_ProgressBar_Horizontal);
    node->runAction(CCUITextureProgressTimer::create(0.5f, 0.2f, 0.8f));
    // The first frame starts the action at 0 s; every later one adds 1/60 s.
    h.step(1);
    EXPECT_NEAR(0.2f, node->getProgress(), 1e-5);
    // After 15 further frames 0.25 s of the 0.5 s have passed, so the progress is 0.2 + 0.6 x 0.5
    // = 0.5 and the cut is 50 wide. The next 15 frames reach the end, where the value stays.
    h.step(15);
    EXPECT_NEAR(0.5f, node->getProgress(), 1e-4);
    EXPECT_NEAR(50.0f, node->getSprite()->getTextureRect().size.width, 1e-2);
    h.step(15);
    EXPECT_FLOAT_EQ(0.8f, node->getProgress());
    h.step(5);
    EXPECT_FLOAT_EQ(0.8f, node->getProgress());

    // A copy moves the progress too.
    CCUITextureProgressTimer* timer = CCUITextureProgressTimer::create(0.1f, 1.0f, 0.0f);
    // The copy belongs to the caller. The running action is kept by the action manager, so the
    // caller's reference is given up right after starting it.
    CCAction* copy = static_cast<CCAction*>(timer->copy());
    node->runAction(static_cast<CCFiniteTimeAction*>(copy));
    copy->release();
    h.step(10);
    EXPECT_FLOAT_EQ(0.0f, node->getProgress());
}

// A target for the function actions. The static counters outlive the object, so a test can still
// read them once the last reference is gone; they must be reset before each part that relies on
// them.
class Receiver : public CCObject
{
public:
    ~Receiver() override { ++destroyed; }
    void fire()
    {
        ++calls;
        ++fired;
        // Works only while one receiver has existed since the last reset, because an earlier one's
        // destruction would raise the flag as well.
        if (destroyed != 0) calledAfterDestruction = true;
    }
    void fireWith(void* parameter)
    {
        ++calls;
        // Keeps the pointer itself, so the test can tell that the very same argument was passed
        // through.
        lastParameter = parameter;
    }
    static int destroyed;
    static int fired;
    static bool calledAfterDestruction;
    int calls = 0;
    void* lastParameter = nullptr;
};
int Receiver::destroyed = 0;
int Receiver::fired = 0;
bool Receiver::calledAfterDestruction = false;

TEST_F(UIImage, ExecuteFunctionCallsEveryRoundAndHoldsItsTargetUntilDestroyed)
{
    Receiver::destroyed = Receiver::fired = 0;
    Receiver::calledAfterDestruction = false;
    CCNode* runner = CCNode::create();
    scene->addChild(runner);

    // The owner lets go before the first call; every round still reaches a live target.
    Receiver* target = new Receiver();
    CCRepeat* repeat = CCRepeat::create(
        CCSequence::create(CCDelayTime::create(0.1f),
                           CCExecuteFunction::create(target, callfunc_selector(Receiver::fire)), NULL),
        3);
    // Keeps the action alive after the runner drops it at the end, which allows the checks on
    // isDone and on the target it still holds.
    repeat->retain();
    runner->runAction(repeat);
    // One reference is the test's own and one the action's. After the release below, only the
    // action keeps the target alive.
    EXPECT_EQ(2u, target->retainCount());
    target->release();
    // Three rounds of 0.1 s take about 18 frames; 40 leave room to show that no fourth call
    // follows.
    h.step(40);
    EXPECT_EQ(3, Receiver::fired);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(0, Receiver::destroyed);  // the finished action still holds it
    // The last reference to the repeat goes, and with it the sequence, the function action and
    // finally the target.
    repeat->release();
    EXPECT_EQ(1, Receiver::destroyed);
    EXPECT_FALSE(Receiver::calledAfterDestruction);

    // Forever: one call per round, each in its own frame, for ten rounds.
    Receiver::destroyed = Receiver::fired = 0;
    Receiver* ticker = new Receiver();
    runner->runAction(CCRepeatForever::create(CCSequence::create(
        CCDelayTime::create(0.1f), CCExecuteFunction::create(ticker, callfunc_selector(Receiver::fire)), NULL)));
    ticker->release();
    int lastCallFrame = 0;
    // Ten rounds of about 6 frames need some 60; the limit of 70 ends the loop if the calls stop
    // coming.
    for (int frame = 1; frame <= 70 && Receiver::fired < 10; ++frame) {
        int before = Receiver::fired;
        h.step(1);
        // Two calls in one frame would mean that a round was run twice or caught up in a burst, so
        // the test stops at once.
        ASSERT_LE(Receiver::fired, before + 1) << "frame " << frame;
        if (Receiver::fired > before) {
            EXPECT_NEAR(6, frame - lastCallFrame, 1) << "round " << Receiver::fired;
            lastCallFrame = frame;
        }
    }
    EXPECT_EQ(10, Receiver::fired);
    EXPECT_FALSE(Receiver::calledAfterDestruction);
    // Stopping removes the endless action, and the ticker is destroyed with it since nothing else
    // holds it.
    runner->stopAllActions();
    EXPECT_EQ(1, Receiver::destroyed);

    // A null argument stores nothing: the function is never called.
    Receiver kept;
    int argument = 7;
    // Three instant actions, each lacking one thing: the argument, the target or the function.
    // None may call, and none may stop the sequence with a crash.
    runner->runAction(CCSequence::create(
        CCExecuteFunction::createByParameter(&kept, callfuncP_selector(Receiver::fireWith), nullptr),
        CCExecuteFunction::createByParameter(nullptr, callfuncP_selector(Receiver::fireWith), &argument),
        CCExecuteFunction::create(&kept, nullptr), NULL));
    h.step(3);
    EXPECT_EQ(0, kept.calls);
    kept.retain();  // stack object: never let a stray release free it
    runner->runAction(
        CCExecuteFunction::createByParameter(&kept, callfuncP_selector(Receiver::fireWith), &argument));
    h.step(2);
    EXPECT_EQ(1, kept.calls);
    EXPECT_EQ(&argument, kept.lastParameter);
    // One reference from construction and one from the retain above; the finished action has
    // returned its own.
    EXPECT_EQ(2u, kept.retainCount());

    // This action is never run. It offers neither a copy nor a reverse, so code that copies or
    // reverses actions gets null here and cannot use the result unchecked.
    CCExecuteFunction* action = CCExecuteFunction::create(&kept, callfunc_selector(Receiver::fire));
    EXPECT_EQ(nullptr, action->copy());
    EXPECT_EQ(nullptr, action->reverse());
    h.step(1);  // the autoreleased action goes, and lets the target go with it
    EXPECT_EQ(2u, kept.retainCount());
}

}  // namespace
