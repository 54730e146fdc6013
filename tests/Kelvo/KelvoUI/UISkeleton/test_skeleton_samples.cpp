/*
 * Runs two sample skeletons, two sample particle files and the start-up's sample page against the
 * build's resource folder, in package mode and again in file mode. SetUp empties the process-wide
 * caches, picks the mode and gives the tests a running scene. The tests then add nodes to that
 * scene, step the harness so that actions and emitters advance, and read the nodes' state. Two of
 * them also search the log, so a load problem that is merely reported there still fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "SamplePage.h"
#include "cocos2d.h"
#include "modules/UISkeleton/KeyFrameData.h"
#include "modules/UISkeleton/SkeletonDataCache.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SkeletonNodeAction.h"
#include "modules/UISkeleton/SkeletonSprite.h"
#include "modules/UISkeleton/SpriteKeyFrameData.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "particle_nodes/CCParticleDataCache.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/KVResManager.h"
#include "shell_resources.h"
#include "skeleton_test_util.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// The build's resource folder as the client starts on it, package mode (true) reading data.dat
// and file mode the loose tree, with a running scene.
class SampleEffects : public ::testing::TestWithParam<bool>
{
protected:
    // The skeleton and particle caches keep, for the process, records whose images belong to
    // an earlier test's renderer; the page manager keeps the pages it made.
    void SetUp() override
    {
        // The caches are emptied before the mode is chosen, so a record loaded in one mode cannot
        // answer a lookup made in the other.
        clearCaches();
        shelltest::useResources(app, TARNELS_RESOURCE_DIR, GetParam());
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        // runWithScene only queues the scene; this step makes it the running one, so nodes added
        // later enter the stage at once.
        h.step(1);
    }
    void TearDown() override { clearCaches(); }
    static void clearCaches()
    {
        CSkeletonDataCache::shared()->clearForTests();
        CCParticleDataCache::shared()->clearForTests();
        CUIInterfaceManager::purgeShared();
    }

    // Members are destroyed in reverse order, so the harness outlives the shell, and TearDown has
    // emptied the caches before either of them goes.
    testkit::Harness h;
    shelltest::Shell app;
    CCScene* scene = nullptr;
};

}  // namespace

TEST_P(SampleEffects, BothSkeletonsLoadWithEveryImageAndPlay)
{
    struct Case
    {
        const char* file;
        unsigned int parts;
        float duration;
        unsigned int imageParts;  // parts that show an image
    };
    // One of the five parts of award_glow.sdp shows no image, so its two counts differ. That part
    // still needs an animation array in the loop below, though the array may be empty.
    const Case cases[] = {{"xiaoshi.sdp", 4, 0.5f, 4}, {"award_glow.sdp", 5, 2.0f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CSkeletonSprite* s = new CSkeletonSprite();
        s->InitWithSkeletonParts(c.file, nullptr);
        CSkeletonKeyFrameData* record = s->GetSkeleton();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->GetSpriteKeyFrameDataNum(), c.parts);
        for (unsigned int i = 0; i < c.parts; ++i) {
            CSpriteKeyFrameData* part = record->GetSpriteKeyFrameDataByIndex(i);
            CCArray* set = part->GetKeyFrameAnimationArray(record->GetName().c_str());
            ASSERT_NE(set, nullptr);
            // A key frame whose image was not found has no sprite frame; the failure then prints
            // the texture name it asked for.
            for (unsigned int j = 0; j < set->count(); ++j)
                EXPECT_NE(static_cast<CKeyFrameAnimation*>(set->objectAtIndex(j))->GetSpriteFrame(), nullptr)
                    << static_cast<CKeyFrameAnimation*>(set->objectAtIndex(j))->GetTextureName();
        }
        s->setPosition(ccp(300, 300));
        scene->addChild(s);
        // The scene took its own reference in addChild, so this gives up the one from new. The
        // sprite then lives until it is removed at the end of the pass.
        s->release();
        s->SetActionLoop(true);
        // Played after the sprite has joined the running scene, because the part actions looked up
        // below are created on stage.
        s->PlayAction(true, false, -1);
        h.step(1);
        // Actions are found by the part's tag, which need not equal its index.
        CSkeletonNodeAction* action = skeltest::partAction(s, record->GetSpriteKeyFrameDataByIndex(0)->m_nTag);
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(action->getDuration(), c.duration);
        h.step(2);
        // xiaoshi's shards are hidden until frame 4, so count the parts in their first frames.
        unsigned int shown = 0;
        CCArray* sprites = s->GetPartSprites();
        // The comparison gives 0 or 1, so the sum is the number of part sprites that hold a
        // texture.
        for (unsigned int i = 0; i < sprites->count(); ++i) shown += static_cast<CCSprite*>(sprites->objectAtIndex(i))->getTexture() != nullptr;
        EXPECT_EQ(shown, c.imageParts);
        s->removeFromParentAndCleanup(true);
    }
    EXPECT_FALSE(h.logContains("failed!"));
    EXPECT_FALSE(h.logContains("ReadSkeletonParts"));
}

TEST_P(SampleEffects, BothParticleFilesLoadByEitherPathAndEmit)
{
    CCParticleDataCache::shared()->clearForTests();
    for (const char* file : {"spark_named.plist", "glow_embedded.plist"}) {
        SCOPED_TRACE(file);
        // The same file is loaded twice: straight from the plist here, and through the data cache
        // below.
        CCParticleSystemQuad* own = CCParticleSystemQuad::create(file);
        ASSERT_NE(own, nullptr);
        CCParticleSystemQuad* cached = new CCParticleSystemQuad();
        ASSERT_TRUE(cached->initFromDataCacheWithFile(file));
        // Balances the new; addChild takes the scene's reference before the pool is drained.
        cached->autorelease();
        for (CCParticleSystemQuad* p : {own, cached}) {
            ASSERT_NE(p->getTexture(), nullptr);
            p->setPosition(ccp(500, 300));
            scene->addChild(p);
        }
        // The two paths are compared with each other, so these checks need no numbers from the
        // sample files.
        EXPECT_EQ(own->getTexture()->getPixelsWide(), cached->getTexture()->getPixelsWide());
        EXPECT_EQ(own->getEmitterMode(), cached->getEmitterMode());
    }
    h.step(30);
    // Two files loaded by two paths make 2 x 2 = 4 systems, and each has to add one entry to the
    // draw list.
    EXPECT_EQ(h.drawList().size(), 4u);
    EXPECT_FALSE(h.logContains("error"));
    EXPECT_FALSE(h.logContains("failed!"));
}

// The start-up's sample page: its skeleton loops and its effect emits once the page is on stage.
TEST_P(SampleEffects, TheSamplePageStartsItsSkeletonAndEffect)
{
    addSamplePage(scene);
    h.step(3);
    CUIInterface* page = nullptr;
    // The page is found by its type: the loop stops at the first child that casts to CUIInterface,
    // and page stays null if none does.
    for (unsigned int i = 0; i < scene->getChildrenCount() && !page; ++i)
        page = dynamic_cast<CUIInterface*>(scene->getChildren()->objectAtIndex(i));
    ASSERT_NE(page, nullptr);
    CUINode_Skeleton* hero = dynamic_cast<CUINode_Skeleton*>(page->getUINodeByName("Skeleton_Hero"));
    CUINode_Effect* glow = dynamic_cast<CUINode_Effect*>(page->getUINodeByName("Effect_Glow"));
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(hero->getSkeletonSprite()->GetSkeleton(), nullptr);
    EXPECT_EQ(hero->getSkeletonSprite()->GetSkeleton()->GetName(), "award_glow");
    EXPECT_TRUE(hero->getSkeletonSprite()->IsLoop());
    CSkeletonNodeAction* ring = skeltest::partAction(hero->getSkeletonSprite(), 1);
    ASSERT_NE(ring, nullptr);
    // At 60 steps a second this is 150 / 60 = 2.5 s, so the action has wrapped at least once.
    h.step(150);  // past the 2 s loop
    EXPECT_GE(ring->GetLoops(), 1);
    ASSERT_NE(glow->getEffect(), nullptr);
    EXPECT_TRUE(glow->getEffect()->isActive());
    EXPECT_GT(glow->getEffect()->getParticleCount(), 0u);
}

// The lambda supplies the end of the test name, so a failure shows its mode: true gives "Package"
// and false gives "File".
INSTANTIATE_TEST_SUITE_P(BothModes, SampleEffects, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "File"; });
