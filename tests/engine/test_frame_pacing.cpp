// Frames run back to back (no pacing) still give work off the main thread a frame's time: a
// frame with work in flight waits for it, up to its interval, and counts that as waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "platform/CCBackgroundWork.h"
#include "platform/CCFrameTimes.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

std::vector<ccFrameTimes> s_times;
void recordTimes(unsigned int, const ccFrameTimes& times) { s_times.push_back(times); }

// Starts the work a case asks for in its first frame and notes, frame by frame, whether the
// worker's result had arrived when the frame began.
class WorkNode : public CCNode
{
public:
    enum E_Work
    {
        eNone,     // nothing off the main thread
        eFinished, // a worker that finishes at once
        eStuck,    // work that stays in flight for the whole run
    };
    explicit WorkNode(E_Work eWork) : m_eWork(eWork) {}
    ~WorkNode() override
    {
        if (m_worker.joinable()) m_worker.join();
    }
    void update(float) override
    {
        seen.push_back(m_bResult.load());
        if (seen.size() != 1) return;
        if (m_eWork == eStuck) m_stuck = ccBackgroundWork::start();
        if (m_eWork != eFinished) return;
        ccBackgroundWork work = ccBackgroundWork::start();
        m_worker = std::thread([this, w = std::move(work)]() mutable {
            m_bResult = true;
            w.finish();
        });
    }
    std::vector<bool> seen;

private:
    E_Work m_eWork;
    std::atomic<bool> m_bResult{false};
    std::thread m_worker;
    ccBackgroundWork m_stuck;
};

class PacingApp : public CCApplication
{
public:
    explicit PacingApp(WorkNode* node) : m_node(node) {}
    bool applicationDidFinishLaunching() override
    {
        CCScene* scene = CCScene::create();
        scene->addChild(m_node);
        m_node->scheduleUpdate();
        CCDirector::sharedDirector()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    WorkNode* m_node;
};

struct PacedRun
{
    std::vector<bool> seen;
    std::vector<ccFrameTimes> times;
};

PacedRun runUnpaced(WorkNode::E_Work eWork, double interval, unsigned int frames)
{
    testkit::Harness h;
    WorkNode* node = new WorkNode(eWork);
    node->autorelease();
    node->retain();
    PacingApp app(node);
    app.setFramePacing(false);
    app.setFrameLimit(frames);
    s_times.clear();
    ccSetFrameTimesObserver(recordTimes);
    EXPECT_TRUE(h.launch(&app));
    CCDirector::sharedDirector()->setAnimationInterval(interval);
    app.runLaunched();
    ccSetFrameTimesObserver(nullptr);
    PacedRun run{node->seen, s_times};
    node->removeFromParent();
    node->release();
    return run;
}

}  // namespace

TEST(FramePacing, UnpacedFramesWaitForWorkInFlightOnlyWhileThereIsSome)
{
    // An interval far beyond any run: a frame that waited it out would stall the test, so the
    // worker's result in the second frame shows the wait ended when the work did.
    // The scene's first frame enters it; its updates run from the second frame on.
    PacedRun finished = runUnpaced(WorkNode::eFinished, 600.0, 4);
    EXPECT_EQ((std::vector<bool>{false, true, true}), finished.seen);
    ASSERT_EQ(4u, finished.times.size());
    EXPECT_LT(finished.times[1].wait, 600.0);
    EXPECT_EQ(0, ccBackgroundWork::inFlight());

    // Work that stays in flight: every frame from the one that started it to the last but one
    // waits out its interval, and the wait is reported as waiting.
    const double interval = 0.005;
    PacedRun stuck = runUnpaced(WorkNode::eStuck, interval, 5);
    ASSERT_EQ(5u, stuck.times.size());
    for (size_t i = 1; i + 1 < stuck.times.size(); ++i) {
        EXPECT_GE(stuck.times[i].logic + stuck.times[i].draw + stuck.times[i].wait, interval * 0.999) << i;
        EXPECT_GT(stuck.times[i].wait, 0.0) << i;
    }
    EXPECT_EQ(0.0, stuck.times.back().wait);
    EXPECT_EQ(0, ccBackgroundWork::inFlight());

    // Nothing in flight: frames run back to back, the far interval never waited for.
    PacedRun idle = runUnpaced(WorkNode::eNone, 600.0, 3);
    EXPECT_EQ(3u, idle.times.size());
}
