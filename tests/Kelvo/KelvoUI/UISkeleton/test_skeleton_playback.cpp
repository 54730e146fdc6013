#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SkeletonNodeAction.h"
#include "modules/UISkeleton/SkeletonSprite.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"
#include "skeleton_test_util.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;
using namespace KelvoUI;
using skeltest::partAction;
using skeltest::partSprite;
using skeltest::sdp;

namespace {

// 12 frames at 24 per second (0.5 s). Part 1 moves 10 points a frame to the right and shows
// red.png; part 2, its child, shows green.png from frame 0 and blue.png from frame 6.
const char* const kLine =
    "<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/><NodeTier Tag=\"2\" ParentTag=\"1\"/></SkeletonTree>"
    "<SkeletonAction TotalFrame=\"12\" Rate=\"24\">"
    "<NodeData Tag=\"1\"><FrameData Frame=\"0\" ScaleX=\"1\" ScaleY=\"1\"/>"
    "<FrameData Frame=\"12\" PosX=\"120\" ScaleX=\"1\" ScaleY=\"1\"/></NodeData>"
    "<NodeData Tag=\"2\"><FrameData Frame=\"0\" PosY=\"4\" ScaleX=\"1\" ScaleY=\"1\"/></NodeData>"
    "</SkeletonAction><SkeletonSkin>"
    "<KeyFrameAnim Tag=\"1\"><FrameData Frame=\"0\" Name=\"red.png\"/></KeyFrameAnim>"
    "<KeyFrameAnim Tag=\"2\"><FrameData Frame=\"0\" Name=\"green.png\"/><FrameData Frame=\"6\" Name=\"blue.png\"/>"
    "</KeyFrameAnim></SkeletonSkin>";

const float kFrameTime = 1.0f / 60;

class SkeletonPlaybackTest : public skeltest::SkeletonTest
{
protected:
    SkeletonPlaybackTest()
    {
        write("line.sdp", sdp(kLine));
        writeImage("red.png", 255, 0, 0);
        writeImage("green.png", 0, 255, 0);
        writeImage("blue.png", 0, 0, 255);
        skeleton = new CSkeletonSprite();
        skeleton->InitWithSkeletonParts("line.sdp", nullptr);
        scene->addChild(skeleton);
        skeleton->release();
    }

    // The first step of a new action puts frame 0 on the sprites without advancing time.
    void play(bool finishClean, int maxLoops = -1)
    {
        skeleton->PlayAction(true, finishClean, maxLoops);
        h.step(1);
    }

    CCSprite* part(int tag) { return partSprite(skeleton, tag); }
    CSkeletonNodeAction* action(int tag) { return partAction(skeleton, tag); }
    bool blank(int tag) { return part(tag)->getTexture() == nullptr && part(tag)->getContentSize().width == 0; }

    CSkeletonSprite* skeleton;
};

}  // namespace

TEST_F(SkeletonPlaybackTest, FramesFollowTimeAtTheSkeletonsRate)
{
    play(false);
    ASSERT_NE(action(1), nullptr);
    EXPECT_FLOAT_EQ(action(1)->getDuration(), 0.5f);
    EXPECT_EQ(action(1)->getTag(), -101);
    EXPECT_EQ(action(1)->GetPartName(), "line");
    EXPECT_EQ(action(1)->GetCurrentFrame(), 0.0f);
    h.step(15);  // 0.25 s
    EXPECT_NEAR(action(1)->GetCurrentFrame(), 6, 1e-3);
    EXPECT_NEAR(part(1)->getPositionX(), 60, 0.05);
    EXPECT_NEAR(part(2)->getPositionY(), 4, 1e-4);
    EXPECT_NEAR(action(2)->GetCurrentFrame(), 6, 1e-3);
}

TEST_F(SkeletonPlaybackTest, LoopingWrapsTheTimeLineAndCountsLoops)
{
    skeleton->SetActionLoop(true);
    play(false);
    h.step(72);  // 1.2 s of a 0.5 s time line
    CSkeletonNodeAction* a = action(1);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->GetCurrentFrame(), 4.8, 1e-3);
    EXPECT_EQ(a->GetLoops(), 2);
    EXPECT_NEAR(a->GetTotalTime(), 1.2, 1e-4);
    EXPECT_NEAR(part(1)->getPositionX(), 48, 0.05);

    // Turning looping off lets the running actions stop at the end and hold the last frame.
    skeleton->SetActionLoop(false);
    EXPECT_FALSE(action(2)->IsLoop());
    h.step(60);
    EXPECT_EQ(action(1)->GetCurrentFrame(), 12.0f);
    EXPECT_EQ(action(1)->GetLoops(), 2);
}

// Finish-clean marks the end when it is reached and the action goes on the next step, blanking
// its part; without it the part holds its last pose and image as long as it lives.
TEST_F(SkeletonPlaybackTest, FinishCleanBlanksEachPartOnTheStepAfterItsEnd)
{
    for (bool finishClean : {true, false}) {
        SCOPED_TRACE(finishClean);
        skeleton->InitWithSkeletonParts("", nullptr);
        skeleton->InitWithSkeletonParts("line.sdp", nullptr);
        play(finishClean);
        int steps = 0;
        while (action(1) && action(1)->getElapsed() < 0.5f && steps < 100) {
            h.step(1);
            ++steps;
        }
        EXPECT_NEAR(steps * kFrameTime, 0.5f, 1.5f * kFrameTime);
        ASSERT_NE(action(1), nullptr);
        EXPECT_FALSE(blank(1));
        EXPECT_FLOAT_EQ(part(1)->getPositionX(), 120);
        h.step(1);
        if (finishClean) {
            EXPECT_EQ(action(1), nullptr);
            EXPECT_EQ(action(2), nullptr);
            EXPECT_TRUE(blank(1));
            EXPECT_TRUE(blank(2));
            EXPECT_FLOAT_EQ(part(1)->getPositionX(), 120);
        } else {
            h.step(120);
            ASSERT_NE(action(1), nullptr);
            EXPECT_EQ(action(1)->GetCurrentFrame(), 12.0f);
            EXPECT_FALSE(blank(1));
            EXPECT_FALSE(blank(2));
            EXPECT_FLOAT_EQ(part(1)->getPositionX(), 120);
        }
    }
}

TEST_F(SkeletonPlaybackTest, AMaximumOfLoopsEndsTheActionsAfterTheLastLoop)
{
    skeleton->SetActionLoop(true);
    play(true, 2);
    EXPECT_EQ(action(1)->GetMaxLoops(), 2);
    int steps = 0;
    while (action(1) && action(1)->GetLoops() < 2 && steps < 200) {
        h.step(1);
        ++steps;
    }
    // The second wrap marks the end, about 1 s in; the action goes on the next step.
    EXPECT_NEAR(steps * kFrameTime, 1.0f, 1.5f * kFrameTime);
    ASSERT_NE(action(1), nullptr);
    EXPECT_FALSE(blank(1));
    h.step(1);
    EXPECT_EQ(action(1), nullptr);
    EXPECT_TRUE(blank(1));
}

TEST_F(SkeletonPlaybackTest, PausingKeepsThePoseAndPlayingResumesWhereItStopped)
{
    play(false);
    h.step(10);
    float frame = action(1)->GetCurrentFrame();
    EXPECT_NEAR(frame, 4, 1e-3);
    skeleton->PlayAction(false, false, -1);
    EXPECT_FALSE(skeleton->IsPlay());
    h.step(20);
    EXPECT_EQ(action(1)->GetCurrentFrame(), frame);
    EXPECT_EQ(action(2)->GetCurrentFrame(), frame);
    skeleton->PlayAction(true, false, 3);
    EXPECT_EQ(action(1)->GetMaxLoops(), 3);
    EXPECT_FALSE(action(1)->IsFinishClean());
    h.step(1);
    EXPECT_NEAR(action(1)->GetCurrentFrame(), frame + 0.4f, 1e-3);

    // Stopping with finish-clean removes the actions at once; the parts keep pose and image.
    float x = part(1)->getPositionX();
    skeleton->PlayAction(false, true, -1);
    EXPECT_EQ(action(1), nullptr);
    EXPECT_EQ(action(2), nullptr);
    h.step(5);
    EXPECT_EQ(part(1)->getPositionX(), x);
    EXPECT_FALSE(blank(1));
}

// Leaving the running scene pauses the part actions with the engine's node life cycle.
TEST_F(SkeletonPlaybackTest, LeavingTheSceneParksTheActions)
{
    play(false);
    h.step(6);
    skeleton->retain();
    skeleton->removeFromParentAndCleanup(false);
    float frame = action(1)->GetCurrentFrame();
    h.step(10);
    EXPECT_EQ(action(1)->GetCurrentFrame(), frame);
    scene->addChild(skeleton);
    skeleton->release();
    h.step(1);
    EXPECT_NEAR(action(1)->GetCurrentFrame(), frame + 0.4f, 1e-3);
}

TEST_F(SkeletonPlaybackTest, OffStageOnlyThePlayFlagIsRecorded)
{
    CSkeletonSprite* off = new CSkeletonSprite();
    off->InitWithSkeletonParts("line.sdp", nullptr);
    off->PlayAction(true, false, -1);
    EXPECT_TRUE(off->IsPlay());
    EXPECT_EQ(partAction(off, 1), nullptr);
    scene->addChild(off);
    EXPECT_EQ(partAction(off, 1), nullptr);
    off->PlayAction(true, false, -1);
    EXPECT_NE(partAction(off, 1), nullptr);
    off->release();
}

// Every load that is not skipped rebuilds from the cached record, dropping the actions and the
// play and loop flags; the loaded skeleton's own key skips.
TEST_F(SkeletonPlaybackTest, LoadingAgainRebuildsFromTheCacheUnlessTheKeyIsLoaded)
{
    CSkeletonKeyFrameData* record = skeleton->GetSkeleton();
    ASSERT_NE(record, nullptr);
    skeleton->SetActionLoop(true);
    play(false);
    CCSprite* before = part(1);
    write("line.sdp", sdp("<SkeletonTree><NodeTier Tag=\"9\" ParentTag=\"-1\"/></SkeletonTree>"));

    skeleton->InitWithSkeletonParts("line", nullptr);
    EXPECT_EQ(part(1), before);
    EXPECT_NE(action(1), nullptr);
    EXPECT_TRUE(skeleton->IsPlay());

    skeleton->InitWithSkeletonParts("line.sdp", nullptr);
    EXPECT_EQ(skeleton->GetSkeleton(), record);
    ASSERT_NE(part(1), nullptr);
    EXPECT_NE(part(1), before);
    EXPECT_EQ(part(9), nullptr);
    EXPECT_EQ(action(1), nullptr);
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_FALSE(skeleton->IsPlay());
    EXPECT_FALSE(skeleton->IsLoop());

    // An empty name empties the sprite; playing it does nothing.
    skeleton->InitWithSkeletonParts("", nullptr);
    EXPECT_EQ(skeleton->GetSkeleton(), nullptr);
    EXPECT_EQ(skeleton->GetPartSprites()->count(), 0u);
    EXPECT_EQ(skeleton->getChildrenCount(), 0u);
    skeleton->PlayAction(true, false, -1);
    h.step(2);
}

// The action on its own: bounded wraps, a zero duration, no copies.
TEST_F(SkeletonPlaybackTest, TheActionBoundsItsWrapsAndIsNeverCopied)
{
    CSpriteKeyFrameData* record = skeleton->GetSkeleton()->GetSpriteKeyFrameDataByTag(1);
    CCSprite* sprite = CCSprite::create();
    CSkeletonNodeAction* a = CSkeletonNodeAction::create(0.5f, record, true);
    EXPECT_EQ(a->copy(), nullptr);
    EXPECT_EQ(sprite->runAction(a), a);
    EXPECT_EQ(sprite->getActionByTag(-101), a);
    a->step(0);
    a->step(1000);  // 2000 wraps' worth
    EXPECT_EQ(a->GetLoops(), 100);
    EXPECT_EQ(a->GetCurrentFrame(), 12.0f);
    sprite->stopAllActions();

    CSkeletonNodeAction* still = CSkeletonNodeAction::create(0, record, false);
    still->SetFinishClean(true);
    sprite->runAction(still);
    still->step(0);
    still->step(3);
    EXPECT_EQ(still->GetCurrentFrame(), 0.0f);
    EXPECT_FALSE(still->isDone());
    EXPECT_TRUE(still->isDone());
    sprite->stopAllActions();

    // A time line as long as frame numbers go: the image lookup saturates instead of overflowing.
    record->m_uFrameCount = 0xffffffffu;
    CSkeletonNodeAction* endless = CSkeletonNodeAction::create(1e9f, record, false);
    endless->SetPartName("line");
    sprite->runAction(endless);
    endless->step(0);
    endless->step(1e9f);
    EXPECT_EQ(endless->GetCurrentFrame(), 4294967296.0f);
    EXPECT_NE(sprite->getTexture(), nullptr);
    sprite->stopAllActions();

    CSkeletonNodeAction* orphan = CSkeletonNodeAction::create(1, nullptr, false);
    orphan->step(0.5f);
    EXPECT_TRUE(orphan->isDone());
}
