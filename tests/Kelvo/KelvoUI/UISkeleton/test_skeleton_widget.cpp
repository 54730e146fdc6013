/*
 * Checks when the skeleton and effect widgets load, free and rebuild what they show. The fixture
 * writes a skeleton, a particle file and two images into its own folder and builds a page whose
 * widgets name them; enter() and leave() then move that page on and off the running scene. On
 * leaving, the widgets give up their records and particle systems but keep the file names, and
 * entering again rebuilds from those names in a stopped state. Part actions come from a play
 * request made on stage, so the order of enter() and playAction() decides what a test sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SkeletonNodeAction.h"
#include "modules/UISkeleton/SkeletonSprite.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "particle_nodes/CCParticleSystem.h"
#include "skeleton_test_util.h"

USING_NS_CC;
using namespace KelvoUI;
using skeltest::partAction;
using skeltest::sdp;

namespace {

// The page of SkeletonStage.json: a skeleton widget naming block.sdp, one naming no file and an
// effect widget naming spark.plist.
class SkeletonWidgetTest : public skeltest::SkeletonTest
{
protected:
    SkeletonWidgetTest()
    {
        // Set before the page is created: the layout is found in the second folder, and the files
        // its widgets name are found in the test's own folder, which is searched first.
        CCFileUtils::sharedFileUtils()->setSearchPaths({dir.path(), SKELETON_TEST_LAYOUTS});
        // A single part with tag 1 has keys at frames 0 and 12, the second at x 120. At 24 frames
        // a second one pass lasts 12 / 24 = 0.5 s.
        write("block.sdp", sdp("<SkeletonTree><NodeTier Tag=\"1\" ParentTag=\"-1\"/></SkeletonTree>"
                               "<SkeletonAction TotalFrame=\"12\" Rate=\"24\"><NodeData Tag=\"1\">"
                               "<FrameData Frame=\"0\" ScaleX=\"1\" ScaleY=\"1\"/>"
                               "<FrameData Frame=\"12\" PosX=\"120\" ScaleX=\"1\" ScaleY=\"1\"/></NodeData>"
                               "</SkeletonAction><SkeletonSkin><KeyFrameAnim Tag=\"1\">"
                               "<FrameData Frame=\"0\" Name=\"red.png\"/></KeyFrameAnim></SkeletonSkin>"));
        writeImage("red.png", 255, 0, 0);
        writeImage("dot.png", 255, 255, 255);
        // A duration of -1 makes a cocos2d system emit without end. It spreads maxParticles over
        // one lifespan, here 20 in 1 s or one every 0.05 s, so even the 5 steps used below (about
        // 0.083 s) leave a live particle.
        write("spark.plist", "<plist><dict><key>maxParticles</key><integer>20</integer>"
                             "<key>particleLifespan</key><real>1</real><key>duration</key><real>-1</real>"
                             "<key>textureFileName</key><string>dot.png</string></dict></plist>");
        page = CUIInterface::createUIInterface("SkeletonStage.uii", false);
    }
    // Gives up the fixture's own reference, which is separate from the scene's; the macro skips a
    // null page.
    ~SkeletonWidgetTest() override { CC_SAFE_RELEASE(page); }

    CUINode_Skeleton* widget(const char* name) { return dynamic_cast<CUINode_Skeleton*>(page->getUINodeByName(name)); }
    CUINode_Effect* effect() { return dynamic_cast<CUINode_Effect*>(page->getUINodeByName("Effect_Spark")); }

    void enter()
    {
        // The scene is already running, so addChild itself enters the page and makes its widgets
        // load.
        scene->addChild(page);
        h.step(1);
    }
    void leave()
    {
        // Without cleanup the removal leaves actions and schedules alone, so whatever a test then
        // finds freed or stopped was done by the page and its widgets as they left.
        page->removeFromParentAndCleanup(false);
        h.step(1);
    }

    CUIInterface* page;
};

}  // namespace

TEST_F(SkeletonWidgetTest, TheWidgetLoadsItsRecordsFileWhenThePageFirstEnters)
{
    ASSERT_NE(page, nullptr);
    CUINode_Skeleton* block = widget("Skeleton_Block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getUINodeType(), E_UINodeType_Skeleton);
    ASSERT_NE(block->getSkeletonSprite(), nullptr);
    EXPECT_EQ(block->getSkeletonSprite()->getParent(), block);
    // The sprite exists from creation, as a child of the widget, but it has no record until the
    // page enters.
    EXPECT_EQ(block->getSkeletonSprite()->GetSkeleton(), nullptr);

    enter();
    ASSERT_NE(block->getSkeletonSprite()->GetSkeleton(), nullptr);
    // The record is named without the extension, while the widget keeps the full file name it was
    // given.
    EXPECT_EQ(block->getSkeletonSprite()->GetSkeleton()->GetName(), "block");
    EXPECT_EQ(block->getSkeletonFile(), "block.sdp");
    EXPECT_EQ(block->getSkeletonSprite()->GetPartSprites()->count(), 1u);
    CUINode_Skeleton* empty = widget("Skeleton_Empty");
    ASSERT_NE(empty, nullptr);
    // A widget without a file name still has its sprite; entering leaves that sprite without a
    // record.
    EXPECT_EQ(empty->getSkeletonSprite()->GetSkeleton(), nullptr);
    EXPECT_EQ(empty->getSkeletonFile(), "");

    block->setActionLoop(true);
    block->playAction(false);
    // The first step starts the action without counting time, so 16 steps give 15 / 60 = 0.25 s,
    // and 0.25 x 24 = frame 6.
    h.step(16);
    ASSERT_NE(partAction(block->getSkeletonSprite(), 1), nullptr);
    EXPECT_TRUE(partAction(block->getSkeletonSprite(), 1)->IsLoop());
    EXPECT_EQ(partAction(block->getSkeletonSprite(), 1)->GetMaxLoops(), -1);
    EXPECT_NEAR(partAction(block->getSkeletonSprite(), 1)->GetCurrentFrame(), 6, 1e-3);
}

// Without the free-all flag the page still frees skeletons and effects when it leaves; entering
// again rebuilds them from the kept names, stopped, until the window starts them again.
TEST_F(SkeletonWidgetTest, LeavingFreesAndEnteringRebuildsWithoutRestarting)
{
    ASSERT_FALSE(page->isFreeAllResOnExit());
    enter();
    CUINode_Skeleton* block = widget("Skeleton_Block");
    CSkeletonSprite* sprite = block->getSkeletonSprite();
    block->playAction(false);
    // The system was loaded stopped, so it has to be reset before it emits.
    effect()->getEffect()->resetSystem();
    h.step(10);
    EXPECT_GT(effect()->getEffect()->getParticleCount(), 0u);

    // Covers the time off stage, when the scene's reference is gone. It is given back after
    // enter(), once the scene holds the page again.
    page->retain();
    leave();
    EXPECT_TRUE(block->isFreeRes());
    // The sprite object survives and loses just its record and part sprites, so this pointer can
    // be compared again after the page re-enters. The effect widget drops its whole particle
    // system instead.
    EXPECT_EQ(sprite->GetSkeleton(), nullptr);
    EXPECT_EQ(sprite->GetPartSprites()->count(), 0u);
    EXPECT_EQ(block->getSkeletonFile(), "block.sdp");
    EXPECT_EQ(effect()->getEffect(), nullptr);
    EXPECT_EQ(effect()->getEffectFile(), "spark.plist");

    enter();
    page->release();
    EXPECT_FALSE(block->isFreeRes());
    EXPECT_EQ(block->getSkeletonSprite(), sprite);
    ASSERT_NE(sprite->GetSkeleton(), nullptr);
    ASSERT_EQ(sprite->GetPartSprites()->count(), 1u);
    EXPECT_FALSE(sprite->IsPlay());
    EXPECT_EQ(partAction(sprite, 1), nullptr);
    ASSERT_NE(effect()->getEffect(), nullptr);
    EXPECT_FALSE(effect()->getEffect()->isActive());
    // The same ten steps produced particles before the page left; a rebuilt system must stay at
    // zero.
    h.step(10);
    EXPECT_EQ(effect()->getEffect()->getParticleCount(), 0u);

    block->playAction(true);
    h.step(1);
    ASSERT_NE(partAction(sprite, 1), nullptr);
    // The argument of playAction arrives in the part's action as its finish-clean flag.
    EXPECT_TRUE(partAction(sprite, 1)->IsFinishClean());
}

// Before the page is on stage a play request is only remembered; the window plays again later.
TEST_F(SkeletonWidgetTest, PlayingOffStageOnlyRecordsTheFlag)
{
    CUINode_Skeleton* block = widget("Skeleton_Block");
    block->setSkeletonWithFile("block.sdp");
    // A null name is ignored and the earlier one stays.
    block->setSkeletonWithFile(nullptr);
    EXPECT_EQ(block->getSkeletonFile(), "block.sdp");
    block->playAction(false);
    // The flag shows that playing was asked for, the null action that nothing is running yet.
    EXPECT_TRUE(block->getSkeletonSprite()->IsPlay());
    EXPECT_EQ(partAction(block->getSkeletonSprite(), 1), nullptr);
    enter();
    // Entering loads the record's file again (a name with an extension never matches the loaded
    // key), which clears the flag: nothing plays until the window asks on stage.
    EXPECT_FALSE(block->getSkeletonSprite()->IsPlay());
    EXPECT_EQ(partAction(block->getSkeletonSprite(), 1), nullptr);
    // On stage the part's action exists as soon as the call returns, without a step.
    block->getSkeletonSprite()->PlayAction(true, false, -1);
    EXPECT_NE(partAction(block->getSkeletonSprite(), 1), nullptr);
}

// The effect widget on its own: loaded stopped, replaced only by a new name, freed and rebuilt.
TEST_F(SkeletonWidgetTest, TheEffectWidgetKeepsOneStoppedSystemPerName)
{
    // Emitter type 1 is radius mode, which spark.plist does not ask for, so the mode read further
    // down proves that this file was used.
    write("other.plist", "<plist><dict><key>maxParticles</key><integer>5</integer>"
                         "<key>particleLifespan</key><real>2</real><key>emitterType</key><integer>1</integer>"
                         "</dict></plist>");
    CUINode_Effect* fx = static_cast<CUINode_Effect*>(CUINode::createUINode(E_UINodeType_Effect, true));
    scene->addChild(fx);
    EXPECT_EQ(fx->getUINodeType(), E_UINodeType_Effect);
    EXPECT_EQ(fx->getEffect(), nullptr);

    fx->setEffectByFile("spark.plist");
    CCParticleSystem* first = fx->getEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), fx);
    EXPECT_FALSE(first->isActive());
    // Stopping a cocos2d system sets its elapsed time to its duration, so both are -1 here.
    EXPECT_FLOAT_EQ(first->getElapsed(), first->getDuration());
    // The effect sits at the widget's origin, so placing the widget places the effect.
    EXPECT_TRUE(first->getPosition().equals(CCPointZero));
    EXPECT_TRUE(first->getAnchorPoint().equals(CCPointZero));
    first->resetSystem();
    h.step(5);
    unsigned int live = first->getParticleCount();
    EXPECT_GT(live, 0u);

    fx->setEffectByFile("spark.plist");
    EXPECT_EQ(fx->getEffect(), first);
    // A rebuilt system would come back stopped. That it still runs shows that the same object was
    // kept.
    EXPECT_TRUE(first->isActive());

    fx->setEffectByFile("other.plist");
    CCParticleSystem* second = fx->getEffect();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_FALSE(second->isActive());
    // One child means that the old system was removed when the new one was added.
    EXPECT_EQ(fx->getChildrenCount(), 1u);

    // A file that cannot be loaded drops the system and keeps the name.
    fx->setEffectByFile("nothing.plist");
    EXPECT_EQ(fx->getEffect(), nullptr);
    EXPECT_EQ(fx->getEffectFile(), "other.plist");
    EXPECT_EQ(fx->getChildrenCount(), 0u);

    // Kept quirk: after freeRes the stored name still matches, so setting it does nothing;
    // recreateRes builds a new stopped system from it.
    fx->setEffectByFile("spark.plist");
    ASSERT_NE(fx->getEffect(), nullptr);
    // Drops the system while its name stays behind, which is what the next two calls depend on.
    fx->freeRes();
    EXPECT_EQ(fx->getEffect(), nullptr);
    fx->setEffectByFile("spark.plist");
    EXPECT_EQ(fx->getEffect(), nullptr);
    fx->recreateRes();
    ASSERT_NE(fx->getEffect(), nullptr);
    EXPECT_FALSE(fx->getEffect()->isActive());
    EXPECT_EQ(fx->getEffectFile(), "spark.plist");
    h.step(2);
    fx->removeFromParentAndCleanup(true);
    h.step(2);
}
