/*
 * Runs the engine's director under a test harness that steps frames one at a time, then checks
 * what those frames updated, drew and logged. A test makes its harness first, hands a scene to the
 * director, steps, and reads the harness's draw list or the values its nodes recorded. Two small
 * helpers make time visible: a layer that stores the delta of each update, and an action that
 * turns progress into scale. The determinism check instead launches a whole application from a
 * seed and compares complete runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// Being a 100 by 60 colour layer as well as a recorder, one node lets a test check both the update
// calls and the draws. It gets updates only once a test calls scheduleUpdate on it.
class StepRecorder : public CCLayerColor
{
public:
    static StepRecorder* create()
    {
        StepRecorder* r = new StepRecorder();
        r->initWithColor(ccc4(200, 100, 50, 128), 100, 60);
        r->autorelease();
        return r;
    }
    void update(float dt) override { dts.push_back(dt); }
    std::vector<float> dts;
};

// Progress t runs from 0 to 1, so the target's scale goes from 1 to 2; halfway through it is 1.5.
// A scale that stands still therefore means the action got no time.
class GrowAction : public CCActionInterval
{
public:
    static GrowAction* create(float d)
    {
        GrowAction* a = new GrowAction();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    void update(float t) override { m_pTarget->setScale(1 + t); }
};

// A little application: a scene with tinted layers that move; used for the determinism check.
class DemoApp : public CCApplication
{
public:
    bool applicationDidFinishLaunching() override
    {
        CCScene* scene = CCScene::create();
        for (int i = 0; i < 5; ++i) {
            CCLayerColor* layer = CCLayerColor::create(ccc4(40 * i, 255 - 40 * i, 128, 200), 50, 50);
            // The positions come from the engine's generator, which is what makes the draws depend
            // on the seed. C++ leaves the order of the two calls open, so a given seed may place
            // layers differently under another compiler, while two runs of one build still agree.
            layer->setPosition(CCRANDOM_0_1() * 800, CCRANDOM_0_1() * 400);
            // Durations run from 0.5 to 0.9 seconds. The 45 steps of runDemo, at 1/60 second each,
            // cover about 0.75, so some actions finish and others are caught midway.
            layer->runAction(GrowAction::create(0.5f + i * 0.1f));
            scene->addChild(layer, 5 - i);
        }
        CCDirector::sharedDirector()->runWithScene(scene);
        CCLog("demo launched with %d layers", 5);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Holds its own copies, because the harness that produced them is destroyed when runDemo returns.
struct RunResult
{
    std::vector<std::string> logs;
    std::vector<CCDrawRecord> draws;
};

RunResult runDemo(uint64_t seed)
{
    testkit::Harness h(seed);
    h.renderer().setAccumulate(true);
    // Declared after the harness, so it is destroyed before it.
    DemoApp app;
    EXPECT_TRUE(h.launch(&app));
    h.step(45);
    return {h.logLines(), h.drawList()};
}

}  // namespace

TEST(CCDirectorTest, PauseStopsUpdatesAndActionsButFramesAndDrawingGoOn)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    StepRecorder* rec = StepRecorder::create();
    scene->addChild(rec);
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(scene);
    rec->scheduleUpdate();
    GrowAction* grow = GrowAction::create(1.0f);
    rec->runAction(grow);
    h.step(10);
    // Ten frames into a one-second action the scale is still changing, so an action that ignored
    // the pause would be noticed.
    float scaleBefore = rec->getScaleX();
    size_t updatesBefore = rec->dts.size();
    unsigned int framesBefore = director->getTotalFrames();

    director->pause();
    h.step(10);
    EXPECT_EQ(rec->dts.size(), updatesBefore);
    EXPECT_FLOAT_EQ(rec->getScaleX(), scaleBefore);
    EXPECT_EQ(director->getTotalFrames(), framesBefore + 10);
    EXPECT_FALSE(h.drawList().empty());  // still drawn while paused

    director->resume();
    h.step(2);
    // Must stop the test on failure, since the next lines index these two entries.
    ASSERT_EQ(rec->dts.size(), updatesBefore + 2);
    EXPECT_EQ(rec->dts[updatesBefore], 0.0f);  // the first frame after resume
    EXPECT_FLOAT_EQ(rec->dts[updatesBefore + 1], 1.0f / 60.0f);
}

TEST(CCDirectorTest, LayerColorDrawsThroughTheRenderer)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    StepRecorder* rec = StepRecorder::create();
    rec->setPosition(30, 40);
    scene->addChild(rec);
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    // One draw in all: the scene itself adds none.
    ASSERT_EQ(h.drawList().size(), 1u);
    const CCDrawRecord& d = h.drawList()[0];
    EXPECT_EQ(d.texture, 0u);
    // The box starts at the layer's position, not half its size to the left and below, so the
    // layer is placed by its lower left corner.
    EXPECT_FLOAT_EQ(d.bounds.origin.x, 30);
    EXPECT_FLOAT_EQ(d.bounds.origin.y, 40);
    EXPECT_FLOAT_EQ(d.bounds.size.width, 100);
    EXPECT_FLOAT_EQ(d.bounds.size.height, 60);
    // The colour is recorded as given, not multiplied by alpha, which would make this red about
    // 100.
    EXPECT_EQ(d.color.r, 200);
    EXPECT_EQ(d.color.a, 128);
    EXPECT_EQ(d.blend.src, (GLenum)GL_SRC_ALPHA);
    EXPECT_EQ(d.blend.dst, (GLenum)GL_ONE_MINUS_SRC_ALPHA);
}

TEST(CCDirectorTest, DesignResolutionMapsPointsToFramePixels)
{
    // Twice the design size in both directions (2272 / 1136 = 1280 / 640 = 2), so a point is
    // exactly two pixels and no border shifts the origin.
    testkit::Harness h(1, 2272, 1280);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1136, 640, kResolutionShowAll);
    EXPECT_FLOAT_EQ(CCDirector::sharedDirector()->getWinSize().width, 1136);
    CCScene* scene = CCScene::create();
    StepRecorder* rec = StepRecorder::create();
    rec->setPosition(10, 20);
    scene->addChild(rec);
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    ASSERT_EQ(h.drawList().size(), 1u);
    EXPECT_FLOAT_EQ(h.drawList()[0].bounds.origin.x, 20);
    EXPECT_FLOAT_EQ(h.drawList()[0].bounds.size.height, 120);
    // Scissor boxes land in pixels, truncated.
    CCEGLView::sharedOpenGLView()->enableScissor(true);
    CCEGLView::sharedOpenGLView()->setScissorInPoints(10.3f, 0, 50.6f, 10);
    // Read back in points, so the truncated pixel values come out halved.
    CCRect sc = CCEGLView::sharedOpenGLView()->getScissorRect();
    EXPECT_FLOAT_EQ(sc.origin.x, 10.0f);  // 20.6 px truncated to 20
    EXPECT_FLOAT_EQ(sc.size.width, 50.5f);  // 101.2 px truncated to 101
}

TEST(CCDirectorTest, SameSeedAndStepsGiveIdenticalRuns)
{
    RunResult a = runDemo(7);
    RunResult b = runDemo(7);
    ASSERT_EQ(a.draws.size(), b.draws.size());
    // Two empty runs would agree with each other and prove nothing.
    ASSERT_FALSE(a.draws.empty());
    for (size_t i = 0; i < a.draws.size(); ++i) {
        EXPECT_TRUE(a.draws[i].bounds.equals(b.draws[i].bounds)) << i;
        EXPECT_EQ(a.draws[i].color.r, b.draws[i].color.r) << i;
    }
    EXPECT_EQ(a.logs, b.logs);
    RunResult c = runDemo(8);
    bool differs = false;
    // Another seed need not give the same number of draws, so only the common length is compared.
    for (size_t i = 0; i < std::min(a.draws.size(), c.draws.size()); ++i)
        differs |= !a.draws[i].bounds.equals(c.draws[i].bounds);
    EXPECT_TRUE(differs);  // the seed reaches the engine's random generator
}

TEST(CCDirectorTest, EngineRandomNeverTouchesTheProgramSequence)
{
    srand(1234);
    int expected[3] = {rand(), rand(), rand()};
    srand(1234);
    // If these calls drew from rand(), the three values read afterwards would come from further
    // along the sequence.
    for (int i = 0; i < 100; ++i) (void)CCRANDOM_0_1();
    CCArray* arr = CCArray::createWithCapacity(2);
    (void)arr->randomObject();
    int got[3] = {rand(), rand(), rand()};
    // Copied into vectors because comparing the arrays themselves would compare addresses.
    EXPECT_EQ(std::vector<int>(expected, expected + 3), std::vector<int>(got, got + 3));
}
