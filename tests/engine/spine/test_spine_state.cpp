#include <gtest/gtest.h>

#include <limits>
#include <vector>
#include "base/CCConsole.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Skeleton.h"
#include "test_spine_fixture.h"

using namespace spine;
using namespace spinetest;

namespace {

const float kFrame = 1.0f / 60;

class SpineStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        atlas = loadAtlas();
        data = loadSkeleton(*atlas, fixtureJson());
        ASSERT_TRUE(data);
        skeleton.reset(new spSkeleton(data));
        state.listener = [this](int track, spEventType type, int loops) {
            events.push_back({frame, track, type, loops});
        };
    }

    const spAnimation* anim(const char* name) { return data->findAnimation(name); }

    // Steps whole frames; the frame number goes into the recorded events.
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            state.update(kFrame);
        }
    }

    float rootX()
    {
        skeleton->setToSetupPose();
        state.apply(*skeleton);
        skeleton->updateWorldTransform();
        return skeleton->bones[0].worldX;
    }

    // First frame on which an event of this type happened on track 0, or -1.
    int frameOf(spEventType type, int nth = 1)
    {
        for (const Event& e : events)
            if (e.type == type && --nth == 0) return e.frame;
        return -1;
    }

    struct Event
    {
        int frame, track;
        spEventType type;
        int loops;
    };
    std::unique_ptr<spAtlas> atlas;
    std::shared_ptr<spSkeletonData> data;
    std::unique_ptr<spSkeleton> skeleton;
    spAnimationState state;
    std::vector<Event> events;
    int frame = 0;
};

}  // namespace

TEST_F(SpineStateTest, SetAnimationReturnsTheEntryWithItsDuration)
{
    spTrackEntry* e = state.setAnimation(0, anim("misc"), false);
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(2, e->endTime);
    EXPECT_EQ(e, state.getCurrent(0));
    EXPECT_FLOAT_EQ(1, state.addAnimation(0, anim("linear"), true, 0)->endTime);
    EXPECT_EQ(nullptr, state.setAnimation(0, nullptr, false));
    cocos2d::CCConsoleCapture::setQuiet(true);
    EXPECT_EQ(nullptr, state.setAnimation(-1, anim("misc"), false));
    EXPECT_EQ(nullptr, state.addAnimation(spAnimationState::kMaxTracks, anim("misc"), false, 0));
    cocos2d::CCConsoleCapture::setQuiet(false);
}

TEST_F(SpineStateTest, NonLoopingCompletesExactlyAtItsDurationAndHolds)
{
    struct Row
    {
        const char* animation;
        float timeScale;
        int completeFrame;
    } table[] = {
        {"linear", 1, 60},
        {"half", 1, 30},
        {"misc", 1, 120},
        {"linear", 0.5f, 120},
        {"half", 2, 15},
    };
    for (const Row& r : table) {
        events.clear();
        frame = 0;
        state.clearTracks();
        events.clear();
        state.timeScale = r.timeScale;
        state.setAnimation(0, anim(r.animation), false);
        step(r.completeFrame - 1);
        EXPECT_EQ(-1, frameOf(SP_ANIMATION_COMPLETE)) << r.animation << " x" << r.timeScale;
        step(1 + 600);
        EXPECT_EQ(r.completeFrame, frameOf(SP_ANIMATION_COMPLETE)) << r.animation << " x" << r.timeScale;
        EXPECT_EQ(-1, frameOf(SP_ANIMATION_COMPLETE, 2)) << "completes once";
        EXPECT_TRUE(state.getCurrent(0)) << "holds its last pose";
    }
    state.timeScale = 1;
    state.setAnimation(0, anim("linear"), false);
    step(300);
    EXPECT_NEAR(10, rootX(), 1e-4);
}

TEST_F(SpineStateTest, LoopingCompletesEveryPass)
{
    state.setAnimation(0, anim("half"), true);
    step(95);
    EXPECT_EQ(30, frameOf(SP_ANIMATION_COMPLETE, 1));
    EXPECT_EQ(60, frameOf(SP_ANIMATION_COMPLETE, 2));
    EXPECT_EQ(90, frameOf(SP_ANIMATION_COMPLETE, 3));
    EXPECT_EQ(3, state.getCurrent(0)->loopCount);
    // Frame 95: 5 frames into the fourth pass of a 0.5 s move from x 0 to 5.
    EXPECT_NEAR(5 * (5 / 30.0f), rootX(), 1e-3);
}

TEST_F(SpineStateTest, QueuedEntriesStartOnTheRightFrame)
{
    struct Row
    {
        float delay;
        int startFrame;  // of the queued "half" after "linear" (1 s) set at frame 0
    } table[] = {
        {0, 60},     // at the end of the one before
        {-0.25f, 45},
        {0.5f, 30},  // a positive delay counts from the start of the one before
        {2, 120},
    };
    for (const Row& r : table) {
        frame = 0;
        state.setAnimation(0, anim("linear"), false);
        events.clear();
        spTrackEntry* next = state.addAnimation(0, anim("half"), false, r.delay);
        ASSERT_TRUE(next);
        step(r.startFrame - 1);
        EXPECT_NE(next, state.getCurrent(0)) << r.delay;
        step(1);
        EXPECT_EQ(next, state.getCurrent(0)) << r.delay;
        EXPECT_EQ(r.startFrame, frameOf(SP_ANIMATION_START)) << r.delay;
        EXPECT_EQ(r.startFrame, frameOf(SP_ANIMATION_END)) << r.delay;
        // The queued entry starts from its own beginning (less than a frame of overshoot).
        EXPECT_LT(state.getCurrent(0)->time, kFrame + 1e-6) << r.delay;
    }

    // Several queued in a row, as "jump" then "attack" then "jump": each after the one before.
    frame = 0;
    events.clear();
    state.setAnimation(0, anim("half"), false);
    state.addAnimation(0, anim("linear"), false, 0);
    state.addAnimation(0, anim("half"), true, 0);
    step(200);
    EXPECT_EQ(0, frameOf(SP_ANIMATION_START, 1));
    EXPECT_EQ(30, frameOf(SP_ANIMATION_START, 2));
    EXPECT_EQ(90, frameOf(SP_ANIMATION_START, 3));
    EXPECT_EQ(anim("half"), state.getCurrent(0)->animation);
    EXPECT_TRUE(state.getCurrent(0)->loop);

    // Queued on an empty track: waits out its delay, then plays.
    state.clearTracks();
    frame = 0;
    events.clear();
    state.addAnimation(1, anim("half"), false, 0.25f);
    step(14);
    EXPECT_EQ(-1, frameOf(SP_ANIMATION_START));
    step(1);
    EXPECT_EQ(15, frameOf(SP_ANIMATION_START));
}

TEST_F(SpineStateTest, TimeScaleZeroFreezesAndHalfSlows)
{
    state.setAnimation(0, anim("linear"), true);
    step(30);
    EXPECT_NEAR(5, rootX(), 1e-3);
    state.timeScale = 0;
    step(100);
    EXPECT_NEAR(5, rootX(), 1e-3);
    EXPECT_EQ(-1, frameOf(SP_ANIMATION_COMPLETE));
    state.timeScale = 0.5f;
    step(30);  // a quarter second of animation
    EXPECT_NEAR(7.5f, rootX(), 1e-3);
    // An entry's own scale multiplies the state's.
    state.getCurrent(0)->timeScale = 2;
    step(15);
    EXPECT_NEAR(0, rootX(), 1e-3);  // a whole pass: wrapped back to the start
    // Bad steps change nothing.
    state.update(-1);
    state.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(0, rootX(), 1e-3);
}

TEST_F(SpineStateTest, MixFadesFromTheOldAnimationAndTracksLayer)
{
    state.data().setMix(anim("stepped"), anim("half"), 0.5f);
    state.setAnimation(0, anim("stepped"), false);
    step(60);
    EXPECT_NEAR(10, rootX(), 1e-3);
    state.setAnimation(0, anim("half"), false);
    step(15);  // a quarter second in: half of the old pose (10) and half of the new one (2.5)
    EXPECT_NEAR(10 + (2.5f - 10) * 0.5f, rootX(), 1e-3);
    step(15);
    EXPECT_NEAR(5, rootX(), 1e-3);

    // A higher track applies over a lower one.
    state.setAnimation(0, anim("linear"), false);
    state.setAnimation(1, anim("stepped"), false);
    step(15);
    EXPECT_NEAR(0, rootX(), 1e-3);
    state.clearTrack(1);
    EXPECT_NEAR(2.5f, rootX(), 1e-3);  // track 0 alone: a quarter of the 0 -> 10 move
    EXPECT_EQ(nullptr, state.getCurrent(1));
}

TEST_F(SpineStateTest, ListenerMayChangeAnimationsDuringEvents)
{
    // What the game does after a hit: replace the animation from inside the completion.
    state.listener = [this](int track, spEventType type, int) {
        events.push_back({frame, track, type, 0});
        if (type == SP_ANIMATION_COMPLETE && state.getCurrent(0)->animation == anim("half"))
            state.setAnimation(0, anim("linear"), true);
    };
    state.setAnimation(0, anim("half"), false);
    step(31);
    EXPECT_EQ(anim("linear"), state.getCurrent(0)->animation);
    EXPECT_EQ(30, frameOf(SP_ANIMATION_END));
}
