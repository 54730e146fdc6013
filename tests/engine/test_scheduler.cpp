/*
 * Checks the order, timing and removal of scheduler callbacks by stepping whole frames and
 * comparing what was recorded. Per-frame updates append names to one global list, while node
 * timers store the times they receive in the probe itself. Each test makes a Harness and then
 * calls runScene before it schedules anything. The updaters live on the stack, so they have to be
 * unscheduled before their test returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// Outlives each test, so a test that reads it clears it after registering and before the steps it
// measures.
std::vector<std::string> g_calls;

class Updater : public CCObject
{
public:
    explicit Updater(const std::string& name) : m_name(name) {}
    void update(float) override { g_calls.push_back(m_name); }

private:
    std::string m_name;
};

class TimerProbe : public CCNode
{
public:
    std::vector<float> fired;
    void tick(float dt) { fired.push_back(dt); }
    void stopSelf(float) { fired.push_back(-1); unschedule(schedule_selector(TimerProbe::stopSelf)); }
    static TimerProbe* create()
    {
        TimerProbe* p = new TimerProbe();
        p->init();
        p->autorelease();
        return p;
    }
};

// The step lets the director enter the scene, so nodes added to it afterwards are running and
// their timers are not left paused.
CCScene* runScene(testkit::Harness& h)
{
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    return scene;
}

}  // namespace

TEST(CCSchedulerTest, UpdatesRunByAscendingPriorityBeforeOrdinaryOnes)
{
    testkit::Harness h;
    runScene(h);
    CCScheduler* s = CCDirector::sharedDirector()->getScheduler();
    Updater zero("0"), audio("-1022"), states("-1024"), windows("-1023"), late("5");
    // Registered in a scrambled order; priorities decide.
    s->scheduleUpdateForTarget(&zero, 0, false);
    s->scheduleUpdateForTarget(&late, 5, false);
    s->scheduleUpdateForTarget(&states, -1024, false);
    s->scheduleUpdateForTarget(&audio, -1022, false);
    s->scheduleUpdateForTarget(&windows, -1023, false);
    g_calls.clear();
    h.step(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"-1024", "-1023", "-1022", "0", "5"}));
    for (Updater* u : {&zero, &audio, &states, &windows, &late}) s->unscheduleUpdateForTarget(u);
}

TEST(CCSchedulerTest, EqualPrioritiesKeepRegistrationOrderAndRemovalDuringUpdateIsSafe)
{
    testkit::Harness h;
    runScene(h);
    CCScheduler* s = CCDirector::sharedDirector()->getScheduler();

    // Sits between a and b at the same priority and removes both b, whose turn is still to come in
    // that frame, and itself. The first frame thus gives "a", "remover" and the second just "a".
    struct Remover : public CCObject
    {
        CCScheduler* s;
        CCObject* victim;
        void update(float) override
        {
            g_calls.push_back("remover");
            s->unscheduleUpdateForTarget(victim);
            s->unscheduleUpdateForTarget(this);
        }
    };
    Updater a("a"), b("b");
    Remover r;
    r.s = s;
    r.victim = &b;
    s->scheduleUpdateForTarget(&a, 0, false);
    s->scheduleUpdateForTarget(&r, 0, false);
    s->scheduleUpdateForTarget(&b, 0, false);
    g_calls.clear();
    h.step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "remover", "a"}));
    s->unscheduleUpdateForTarget(&a);
}

TEST(CCSchedulerTest, OneSecondTimerFiresWithAccumulatedTime)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    TimerProbe* probe = TimerProbe::create();
    scene->addChild(probe);
    probe->schedule(schedule_selector(TimerProbe::tick), 1.0f);
    h.step(1);  // the first call only starts counting
    EXPECT_TRUE(probe->fired.empty());
    h.advance(10.0);
    // A firing can come up to a frame late. At 61 frames each, nine take 9.15 seconds and ten
    // would take 10.17, so nine are certain within ten seconds.
    ASSERT_GE(probe->fired.size(), 9u);
    for (float dt : probe->fired) {
        EXPECT_GE(dt, 1.0f);
        // Allows one late frame (1.017) but not two (1.033).
        EXPECT_LT(dt, 1.0f + 1.5f / 60.0f);
    }
}

TEST(CCSchedulerTest, RepeatAndDelayCounts)
{
    struct Case
    {
        float interval;
        unsigned int repeat;
        float delay;
        int frames;
        size_t expectedCalls;
    };
    // A finite repeat gives one call more than its number. For the last case, 17 frames make 0.283
    // seconds and 18 make 0.3; the first of the 61 frames starts the count, so calls fall 18, 36
    // and 54 frames later.
    const Case cases[] = {
        {0.0f, 0, 0.0f, 30, 1},          // once
        {0.0f, 2, 0.0f, 30, 3},          // repeat 2 = three calls
        {0.49f, 1, 0.0f, 120, 2},        // twice, about half a second apart
        {0.0f, 0, 1.0f, 59, 0},          // delay not reached yet
        {0.0f, 0, 1.0f, 70, 1},          // delay reached
        {0.29f, kCCRepeatForever, 0.0f, 61, 3},  // every 18th frame
    };
    for (const Case& c : cases) {
        testkit::Harness h;
        CCScene* scene = runScene(h);
        TimerProbe* probe = TimerProbe::create();
        scene->addChild(probe);
        probe->schedule(schedule_selector(TimerProbe::tick), c.interval, c.repeat, c.delay);
        h.step(c.frames);
        EXPECT_EQ(probe->fired.size(), c.expectedCalls)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
        bool stillScheduled = probe->isScheduled(schedule_selector(TimerProbe::tick));
        // A timer that has made its repeat + 1 calls must be gone. With repeat 2, three calls mean
        // finished; with repeat 0 and the delay not reached, 0 <= 0 means still waiting.
        EXPECT_EQ(stillScheduled, c.repeat == kCCRepeatForever || c.expectedCalls <= c.repeat);
    }
}

TEST(CCSchedulerTest, TimerUnschedulingItselfAndMisuseIsLogged)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    TimerProbe* probe = TimerProbe::create();
    scene->addChild(probe);
    probe->schedule(schedule_selector(TimerProbe::stopSelf));
    probe->schedule(schedule_selector(TimerProbe::tick));
    // stopSelf is registered first and removes itself while the node's timers are being run; tick,
    // next in line, must not lose its turn in that frame.
    h.step(5);
    EXPECT_EQ(std::count(probe->fired.begin(), probe->fired.end(), -1.0f), 1);
    EXPECT_EQ(probe->fired.size(), 1u + 4u);  // stopSelf once, tick on the four frames after the first
    probe->unschedule(schedule_selector(TimerProbe::stopSelf));
    EXPECT_TRUE(h.logContains("was not scheduled"));
}
