/*
 * Checks how actions advance frame by frame: when the first and last update arrive, when the
 * action manager drops a finished action, and what state is left on the node. The tests move time
 * only through testkit::Harness steps of 1/60 s. A scene enters at the end of its first frame, so
 * an action added before that waits. An action's first step is at elapsed 0, so one lasting n
 * frames needs n + 1 steps. Small recording actions note their updates, while a stage with a frame
 * counter lets callbacks be dated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// Records every t handed to update, so a test can check the exact sequence afterwards. The list
// and the stop count belong to one instance, but the copy count is static and survives from test
// to test, so a test that reads it must reset it first.
class Probe : public CCActionInterval
{
public:
    static Probe* create(float d)
    {
        Probe* p = new Probe();
        p->initWithDuration(d);
        p->autorelease();
        return p;
    }
    void update(float t) override { ts.push_back(t); }
    // Counts the call and then passes it on, because the base class still has to do its own part
    // of ending the action.
    void stop() override
    {
        ++stops;
        CCActionInterval::stop();
    }
    // Returns a new Probe with the same duration but an empty record; the caller owns its one
    // reference. Copying an ease also copies the action inside it, so the ease test below depends
    // on this override.
    CCObject* copyWithZone(CCZone*) override
    {
        ++copies;
        Probe* p = new Probe();
        p->initWithDuration(m_fDuration);
        return p;
    }
    std::vector<float> ts;
    int stops = 0;
    static int copies;
};
int Probe::copies = 0;

class Once : public CCActionInstant
{
public:
    static Once* create()
    {
        Once* o = new Once();
        o->autorelease();
        return o;
    }
    void update(float) override { ++calls; }
    int calls = 0;
};

}  // namespace

TEST(CCActionTest, IntervalActionTimingContract)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);

    Probe::copies = 0;
    Probe* probe = Probe::create(0.1f);  // six frames of 1/60 s
    // The test's own reference keeps the probe readable after the manager and the autorelease pool
    // have let go of theirs. The check for a retain count of 1 further down shows that both did.
    probe->retain();
    CCAction* returned = node->runAction(probe);
    EXPECT_EQ(returned, probe);  // no copy
    EXPECT_EQ(Probe::copies, 0);
    EXPECT_EQ(probe->getTarget(), node);

    // Elapsed time after these six steps runs from 0 to 5/60 s, so t goes 0, 1/6 and so on up to
    // 5/6, and the action must still be listed after each of them.
    for (int frame = 0; frame < 6; ++frame) {
        h.step(1);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << frame;
    }
    h.step(1);  // the seventh step reaches t = 1 and finishes it
    ASSERT_EQ(probe->ts.size(), 7u);
    EXPECT_EQ(probe->ts.front(), 0.0f);  // first step at elapsed 0
    for (size_t i = 1; i < probe->ts.size(); ++i) EXPECT_GT(probe->ts[i], probe->ts[i - 1]);
    EXPECT_EQ(probe->ts.back(), 1.0f);   // exact completion
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);  // removed after the finishing step
    EXPECT_EQ(probe->retainCount(), 1u);
    // Further frames must add no update: a finished action is really gone from the manager, not
    // merely marked as done.
    h.step(3);
    EXPECT_EQ(probe->ts.size(), 7u);
    probe->release();
}

TEST(CCActionTest, InstantActionActsOnceInItsFirstStep)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    Once* once = Once::create();
    node->runAction(once);
    once->retain();
    // The first of these steps only lets the scene enter, the second runs the action, and the
    // third would reveal a second call if the action were still listed.
    h.step(3);
    EXPECT_EQ(once->calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    once->release();
}

TEST(CCActionTest, StoppingAnActionFromInsideItsOwnStepIsSafe)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);

    struct SelfStopper : public CCActionInterval
    {
        int steps = 0;
        void update(float) override
        {
            // The stop comes in the second step, while the manager is in the middle of stepping
            // this very action. It also removes the probe that was added after it.
            if (++steps == 2) m_pTarget->stopAllActions();
        }
    };
    SelfStopper* s = new SelfStopper();
    s->initWithDuration(1.0f);
    node->runAction(s);
    Probe* other = Probe::create(1.0f);
    other->retain();
    node->runAction(other);
    // From here the manager holds the only reference to s, so stopping drops the last owner while
    // update is still on the stack. That is the case under test, and s must not be touched after
    // the steps below.
    s->release();
    h.step(4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Each ran until the frame of the stop; the second was dropped in that frame before its step.
    EXPECT_EQ(other->retainCount(), 1u);
    // The first frame lets the scene enter, the second steps both actions, and in the third the
    // stop comes before the probe's turn. That leaves the probe a single update out of four
    // frames.
    EXPECT_EQ(other->ts.size(), 1u);
    other->release();
}

TEST(CCActionTest, ZeroDurationFinishesOnItsSecondStep)
{
    testkit::Harness h;
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);  // the scene enters at the end of its first frame
    Probe* p = Probe::create(0.0f);
    node->runAction(p);
    p->retain();
    h.step(1);
    ASSERT_EQ(p->ts.size(), 1u);
    EXPECT_EQ(p->ts[0], 0.0f);  // elapsed 0 of a zero duration still hands t = 0 on the first step
    h.step(1);
    EXPECT_EQ(p->ts.back(), 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    p->release();
}

// Timing with exact 1/60 s frames, through the action manager as the program runs them.

namespace {

// A running scene with one node, and a frame counter the callbacks can read.
struct Stage
{
    testkit::Harness h;
    CCLayerColor* node;
    int frame = 0;

    Stage()
    {
        CCScene* scene = CCScene::create();
        node = CCLayerColor::create(ccc4(10, 20, 30, 200), 10, 10);
        scene->addChild(node);
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);  // the scene enters at the end of its first frame
    }
    // Raises the counter before the step, so a callback fired during the step reads the number of
    // the frame in progress. The entering step in the constructor is not counted: frame 1 is an
    // action's elapsed 0, and frame f is elapsed (f - 1) / 60 s.
    void run(int frames, const std::function<void()>& afterEach = nullptr)
    {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            h.step(1);
            if (afterEach) afterEach();
        }
    }
};

// Notes which callback ran in which frame.
class Calls : public CCObject
{
public:
    explicit Calls(Stage* stage) : m_stage(stage) {}
    void a() { log.push_back({"a", m_stage->frame}); }
    void b() { log.push_back({"b", m_stage->frame}); }
    void c() { log.push_back({"c", m_stage->frame}); }
    void withNode(CCNode* n) { nodes.push_back(n); }
    void withData(CCNode* n, void* d)
    {
        nodes.push_back(n);
        data.push_back(d);
    }
    void withObject(CCObject* o) { objects.push_back(o); }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const auto& e : log) n += e.first == name;
        return n;
    }
    // Gives the frame of the first matching entry, or -1 if the callback never ran, which no real
    // frame number can equal.
    int frameOf(const std::string& name) const
    {
        for (const auto& e : log)
            if (e.first == name) return e.second;
        return -1;
    }
    std::vector<std::pair<std::string, int>> log;
    std::vector<CCNode*> nodes;
    std::vector<void*> data;
    std::vector<CCObject*> objects;

private:
    Stage* m_stage;
};

}  // namespace

TEST(CCActionTimingTest, InstantActionsInSequencesActOnceAtTheirBoundary)
{
    Stage s;
    Calls* calls = new Calls(&s);
    // 0.5 s is 30 frames: b belongs to the frame that reaches 0.5 s, c to the one that reaches 1 s.
    s.node->runAction(CCSequence::create(CCCallFunc::create(calls, callfunc_selector(Calls::a)), CCDelayTime::create(0.5f),
                                         CCCallFunc::create(calls, callfunc_selector(Calls::b)), CCDelayTime::create(0.5f),
                                         CCCallFunc::create(calls, callfunc_selector(Calls::c)), NULL));
    s.run(70);
    EXPECT_EQ(calls->count("a"), 1);
    EXPECT_EQ(calls->count("b"), 1);
    EXPECT_EQ(calls->count("c"), 1);
    EXPECT_EQ(calls->frameOf("a"), 1);
    // Frame 1 is elapsed 0, so 30 frames later is frame 31. One frame of tolerance allows for the
    // rounding of summed float frame times.
    EXPECT_NEAR(calls->frameOf("b"), 31, 1);
    EXPECT_NEAR(calls->frameOf("c"), 61, 1);
    EXPECT_EQ(s.node->numberOfRunningActions(), 0u);

    // Only instants: each acts once, in order.
    calls->log.clear();
    s.node->runAction(CCSequence::create(CCCallFunc::create(calls, callfunc_selector(Calls::a)),
                                         CCCallFunc::create(calls, callfunc_selector(Calls::b)),
                                         CCCallFunc::create(calls, callfunc_selector(Calls::c)), NULL));
    s.run(5);
    ASSERT_EQ(calls->log.size(), 3u);
    EXPECT_EQ(calls->log[0].first + calls->log[1].first + calls->log[2].first, "abc");

    // Repeated: once per round; spawned beside a move: once.
    calls->log.clear();
    s.node->runAction(CCRepeat::create(
        CCSequence::create(CCDelayTime::create(0.1f), CCCallFunc::create(calls, callfunc_selector(Calls::a)), NULL), 3));
    s.node->runAction(CCSpawn::create(CCCallFunc::create(calls, callfunc_selector(Calls::b)),
                                      CCMoveBy::create(0.2f, ccp(1, 1)), NULL));
    s.node->runAction(CCSpawn::create(CCCallFunc::create(calls, callfunc_selector(Calls::c)),
                                      CCCallFunc::create(calls, callfunc_selector(Calls::c)), NULL));
    // Three rounds of 0.1 s take 18 frames and the move takes 12, so 30 frames finish everything.
    // Callback c is expected twice because it stands twice in its spawn.
    s.run(30);
    EXPECT_EQ(calls->count("a"), 3);
    EXPECT_EQ(calls->count("b"), 1);
    EXPECT_EQ(calls->count("c"), 2);
    EXPECT_EQ(s.node->numberOfRunningActions(), 0u);
    calls->release();
}

TEST(CCActionTimingTest, RepeatForeverBlinkKeepsItsPhaseOverTenSeconds)
{
    Stage s;
    // 0.71 s is not a whole number of frames: every round overshoots a little.
    const double period = 0.71;
    s.node->runAction(CCRepeatForever::create(CCBlink::create((float)period, 2)));
    int checked = 0;
    int wrong = 0;
    int switches = 0;
    bool last = true;
    s.run(601, [&]() {
        double t = (s.frame - 1) / 60.0;  // the action's first step is at 0
        double half = period / 4;         // hidden, then shown, each for a quarter of a round
        double inSlice = fmod(t, period / 2);
        bool expected = inSlice > half;
        bool visible = s.node->isVisible();
        if (visible != last) ++switches;
        last = visible;
        // Within a millisecond of a switch, float rounding may put the node on either side, so
        // such frames are not compared. The switch has already been counted above, and the check
        // on the number compared shows that few frames are skipped.
        if (fabs(inSlice - half) < 1e-3 || inSlice < 1e-3 || period / 2 - inSlice < 1e-3) return;
        ++checked;
        if (visible != expected) ++wrong;
    });
    EXPECT_GT(checked, 550);
    EXPECT_EQ(wrong, 0);
    // The node starts visible and is hidden at t = 0, which counts as the first switch. Later ones
    // follow each 0.1775 s up to 9.94 s, giving 57 in all against the quotient of 56.3.
    EXPECT_NEAR(switches, 10.0 / (period / 4), 1.0);
}

TEST(CCActionTimingTest, CurvedMovesLandExactlyOnTheirEndPoints)
{
    struct Case
    {
        const char* name;
        // A factory rather than a finished action, so that each action is created inside the loop,
        // once its own stage and harness exist.
        std::function<CCFiniteTimeAction*()> make;
        CCPoint end;
        bool rises;  // a curve that climbs above both ends on its way
    };
    const CCPoint start(13.7f, 21.1f);
    ccBezierConfig to;
    to.endPosition = ccp(123.4f, 56.7f);
    to.controlPoint_1 = ccp(50, 200);
    to.controlPoint_2 = ccp(100, -50);
    ccBezierConfig by;
    by.endPosition = ccp(0.1f, 0.2f);
    by.controlPoint_1 = ccp(-30, 40);
    by.controlPoint_2 = ccp(60, 70);
    const Case cases[] = {
        {"BezierTo", [&]() { return CCBezierTo::create(0.5f, to); }, to.endPosition, true},
        {"BezierBy", [&]() { return CCBezierBy::create(0.5f, by); }, start + by.endPosition, true},
        {"JumpTo", [&]() { return CCJumpTo::create(0.7f, ccp(301.3f, -40.9f), 50, 3); }, ccp(301.3f, -40.9f), true},
        {"JumpBy", [&]() { return CCJumpBy::create(0.7f, ccp(0.3f, -0.7f), 50, 3); }, start + ccp(0.3f, -0.7f), true},
        {"MoveTo", [&]() { return CCMoveTo::create(0.3f, ccp(0.1f, 0.3f)); }, ccp(0.1f, 0.3f), false},
        {"eased BezierTo", [&]() { return CCEaseSineInOut::create(CCBezierTo::create(0.5f, to)); }, to.endPosition,
         true},
        {"JumpTo in a sequence", [&]() { return CCSequence::create(CCDelayTime::create(0.1f),
                                             CCJumpTo::create(0.3f, ccp(-5.5f, 7.25f), 10, 1), NULL); },
         ccp(-5.5f, 7.25f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.node->setPosition(start);
        s.node->runAction(c.make());
        float highest = start.y;
        // 60 frames cover the longest case, 0.7 s or 42 frames, with room to spare, so the
        // position read afterwards is the final one.
        s.run(60, [&]() { highest = std::max(highest, s.node->getPositionY()); });
        // Compared exactly, without tolerance: the last step must land on the end point itself,
        // not on a curve formula's rounded result.
        EXPECT_EQ(s.node->getPositionX(), c.end.x);
        EXPECT_EQ(s.node->getPositionY(), c.end.y);
        if (c.rises) {
            EXPECT_GT(highest, std::max(start.y, c.end.y));
        }
    }
}

TEST(CCActionTimingTest, EveryEaseHandsExactlyZeroFirstAndOneLast)
{
    typedef std::function<CCActionInterval*(CCActionInterval*)> Wrap;
    const std::vector<std::pair<const char*, Wrap>> eases = {
        {"ExponentialOut", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); }},
        {"ExponentialIn", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); }},
        {"ExponentialInOut", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); }},
        {"In", [](CCActionInterval* a) { return CCEaseIn::create(a, 2.5f); }},
        {"Out", [](CCActionInterval* a) { return CCEaseOut::create(a, 2.5f); }},
        {"InOut", [](CCActionInterval* a) { return CCEaseInOut::create(a, 3); }},
        {"SineIn", [](CCActionInterval* a) { return CCEaseSineIn::create(a); }},
        {"SineOut", [](CCActionInterval* a) { return CCEaseSineOut::create(a); }},
        {"SineInOut", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); }},
        {"ElasticIn", [](CCActionInterval* a) { return CCEaseElasticIn::create(a); }},
        {"ElasticOut", [](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.4f); }},
        {"ElasticInOut", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); }},
        {"BounceIn", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }},
        {"BounceOut", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }},
        {"BounceInOut", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }},
        {"BackIn", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }},
        {"BackOut", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }},
        {"BackInOut", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }},
    };
    for (const auto& e : eases) {
        SCOPED_TRACE(e.first);
        Stage s;
        Probe* inner = Probe::create(0.3f);
        inner->retain();
        CCActionInterval* eased = e.second(inner);
        eased->retain();
        s.node->runAction(eased);
        s.run(30);
        // 0.3 s is 18 frames, and the step at elapsed 0 makes 19 updates. The inner probe sees the
        // values after easing, so its first and last entries show what the curve hands on at both
        // ends.
        ASSERT_GE(inner->ts.size(), 19u);
        EXPECT_EQ(inner->ts.front(), 0.0f);
        EXPECT_EQ(inner->ts.back(), 1.0f);
        // A copy eases the same way, and the reverse is an action too.
        CCActionInterval* copy = (CCActionInterval*)eased->copy();
        EXPECT_EQ(copy->getDuration(), eased->getDuration());
        copy->release();
        eased->release();
        inner->release();
    }
    // The exponential-out curve itself rises all the way.
    Stage s;
    Probe* inner = Probe::create(0.3f);
    inner->retain();
    s.node->runAction(CCEaseExponentialOut::create(inner));
    s.run(30);
    for (size_t i = 1; i < inner->ts.size(); ++i) EXPECT_GT(inner->ts[i], inner->ts[i - 1]);
    // With 19 entries the middle one is index 9, at t = 0.5, where the exponential-out curve gives
    // 1 - 2^-5, about 0.97. A linear pass-through would give 0.5 and fail.
    EXPECT_GT(inner->ts[inner->ts.size() / 2], 0.9f);
    inner->release();
}

TEST(CCActionTimingTest, ScalesMoveXAndYSeparately)
{
    Stage s;
    s.node->setScaleX(1);
    s.node->setScaleY(3);
    s.node->runAction(CCScaleTo::create(0.25f, 2.0f, 0.5f));
    std::vector<std::pair<float, float>> seen;
    s.run(20, [&]() { seen.push_back({s.node->getScaleX(), s.node->getScaleY()}); });
    EXPECT_EQ(s.node->getScaleX(), 2.0f);
    EXPECT_EQ(s.node->getScaleY(), 0.5f);
    // 0.25 s is 15 frames, so entry 0 is the starting scale and entry 15 the final one. The loop
    // stays within the moving part, where x must grow while y shrinks.
    for (size_t i = 1; i < 15; ++i) {
        EXPECT_GT(seen[i].first, seen[i - 1].first);
        EXPECT_LT(seen[i].second, seen[i - 1].second);
    }
    s.node->setScaleX(1.5f);
    s.node->setScaleY(0.5f);
    s.node->runAction(CCScaleBy::create(0.25f, 2, 3));
    s.run(20);
    EXPECT_EQ(s.node->getScaleX(), 3.0f);
    EXPECT_EQ(s.node->getScaleY(), 1.5f);
    // Reversed, it comes back.
    s.node->runAction(CCScaleBy::create(0.25f, 2, 3)->reverse());
    s.run(20);
    // The reverse multiplies by 1/2 and 1/3. A third has no exact float value, so this check
    // allows rounding where the ones above do not.
    EXPECT_FLOAT_EQ(s.node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(s.node->getScaleY(), 0.5f);
}

TEST(CCActionTimingTest, RepeatedMovesFollowTimeAcrossRounds)
{
    Stage s;
    s.node->setPosition(ccp(0, 0));
    s.node->runAction(CCRepeat::create(CCMoveBy::create(0.1f, ccp(10, 0)), 3));
    float worst = 0;
    s.run(25, [&]() {
        // Three moves of 10 units in 0.1 s each make a steady 100 units per second: frame 10 is
        // 0.15 s and x = 15, halfway through the second round. Time lost or counted twice at a
        // round's boundary would show up as an error here.
        double t = std::min(0.3, (s.frame - 1) / 60.0);
        worst = std::max(worst, (float)fabs(s.node->getPositionX() - 100 * t));
    });
    EXPECT_EQ(s.node->getPositionX(), 30.0f);
    EXPECT_LT(worst, 1e-3f);
    EXPECT_EQ(s.node->numberOfRunningActions(), 0u);
}

TEST(CCActionTimingTest, OtherActionsEndWhereTheySay)
{
    Stage s;
    Calls* calls = new Calls(&s);
    int tag = 5;
    CCString* payload = CCString::create("payload");
    s.node->setRotation(350);
    s.node->setOpacity(200);
    s.node->runAction(CCSpawn::create(
        CCRotateTo::create(0.2f, 10),  // the short way: +20 degrees
        CCFadeTo::create(0.2f, 10), CCTintTo::create(0.2f, 1, 2, 3), CCSkewBy::create(0.2f, 5, -5),
        CCCallFuncN::create(calls, callfuncN_selector(Calls::withNode)),
        CCCallFuncND::create(calls, callfuncND_selector(Calls::withData), &tag),
        CCCallFuncO::create(calls, callfuncO_selector(Calls::withObject), payload), NULL));
    s.run(15);
    // The rotation is not folded back into 0 to 360: 350 plus the short way of 20 reads as 370.
    EXPECT_FLOAT_EQ(s.node->getRotation(), 370);
    EXPECT_EQ(s.node->getOpacity(), 10);
    EXPECT_TRUE(ccc3BEqual(s.node->getColor(), ccc3(1, 2, 3)));
    EXPECT_FLOAT_EQ(s.node->getSkewX(), 5);
    EXPECT_FLOAT_EQ(s.node->getSkewY(), -5);
    // Two entries, because both the node callback and the node-with-data callback record their
    // node in the same list.
    ASSERT_EQ(calls->nodes.size(), 2u);
    EXPECT_EQ(calls->nodes[0], s.node);
    EXPECT_EQ(calls->data[0], &tag);
    ASSERT_EQ(calls->objects.size(), 1u);
    EXPECT_EQ(calls->objects[0], payload);

    // A fade through an overshooting ease stays at full opacity, never wrapping round.
    s.node->setOpacity(0);
    s.node->runAction(CCEaseBackOut::create(CCFadeIn::create(0.3f)));
    int previous = 0;
    bool fell = false;
    s.run(25, [&]() {
        // An overshoot to 1.1 would ask for an opacity of about 280, which a byte would store as
        // 24. Any such wrap is a drop from one frame to the next, and this flag remembers it even
        // if the fade ends correctly.
        fell = fell || s.node->getOpacity() < previous;
        previous = s.node->getOpacity();
    });
    EXPECT_FALSE(fell);
    EXPECT_EQ(s.node->getOpacity(), 255);

    // Show, hide, toggle, place, and a copy that runs on its own.
    CCFiniteTimeAction* steps = CCSequence::create(CCHide::create(), CCPlace::create(ccp(7, 8)), CCToggleVisibility::create(),
                                                   CCMoveBy::create(0.1f, ccp(1, 1)), NULL);
    // The twin needs its own copy because an action holds a single target. The copy is taken
    // before the original starts, and both must end the same way: placed at (7, 8), then moved by
    // (1, 1).
    CCNode* twin = CCNode::create();
    s.node->getParent()->addChild(twin);
    twin->runAction((CCAction*)steps->copy()->autorelease());
    s.node->runAction(steps);
    s.run(10);
    for (CCNode* n : {(CCNode*)s.node, twin}) {
        EXPECT_TRUE(n->isVisible());
        EXPECT_FLOAT_EQ(n->getPositionX(), 8);
        EXPECT_FLOAT_EQ(n->getPositionY(), 9);
    }

    // Removing itself ends the node's actions safely.
    s.node->retain();
    // The extra reference taken above keeps the node alive once its parent drops it, so it can
    // still be queried. The endless rotation beside this sequence never finishes by itself, so a
    // running count of 0 shows that the removal cleared it.
    s.node->runAction(CCSequence::create(CCDelayTime::create(0.1f), CCRemoveSelf::create(),
                                         CCCallFunc::create(calls, callfunc_selector(Calls::a)), NULL));
    s.node->runAction(CCRepeatForever::create(CCRotateBy::create(1, 360)));
    s.run(10);
    EXPECT_EQ(s.node->getParent(), nullptr);
    EXPECT_EQ(s.node->numberOfRunningActions(), 0u);
    EXPECT_EQ(calls->count("a"), 1);  // the sequence finishes the frame it was in
    s.node->release();
    calls->release();
}
