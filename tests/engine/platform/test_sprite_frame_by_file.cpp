/*
 * Pins down where a sprite frame comes from when it is asked for by file name: the shared frame
 * cache first, then the registered texture sets, then a whole image. The tests write a small
 * resource tree, point the resource manager at it and call init, which decides whether texture
 * sets are consulted. Sizes and pointers tell the sources apart, and the log shows whether a miss
 * was reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "res_test_util.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;
using namespace restest;

namespace {

// One indexed folder with an atlas (8x8 frames side by side, "turned.png" stored turned) and
// loose whole images, one of them named like an atlas frame.
class SpriteTree
{
public:
    SpriteTree()
    {
        EXPECT_TRUE(dir.write("ResPath.xml", "<R><RelativePath Name=\"A\"/></R>"));
        writeAtlas(dir, "A", "set", {"atlas_only.png", "both.png", "turned.png"}, "turned.png");
        // The loose image is 20 x 10 and the atlas frame of the same name is 8 x 8, so the
        // rectangle of the result shows which one was used.
        EXPECT_TRUE(dir.write("A/both.png", solidPNG(20, 10, 0, 0, 255)));
        EXPECT_TRUE(dir.write("A/whole.png", solidPNG(12, 6, 0, 255, 0)));
    }
    testkit::TempDir dir;
};

CCSpriteFrame* frameOf(const char* file) { return CKVResManager::shared()->getSpriteFrameByFile(file); }

}  // namespace

TEST(CKVResManagerSpriteFrames, FrameCacheThenTextureSetThenWholeImage)
{
    testkit::Harness h;
    SpriteTree tree;
    useFiles(tree.dir.path());
    CKVResManager::shared()->init();

    // A frame the cache already holds wins over everything.
    CCTexture2D* blue = CCTextureCache::sharedTextureCache()->addImage(tree.dir.file("A/both.png").c_str());
    ASSERT_NE(blue, nullptr);
    // A 3 x 3 frame on an unrelated texture, so getting this very pointer back proves that the
    // atlas was not asked.
    CCSpriteFrame* preset = CCSpriteFrame::createWithTexture(blue, CCRectMake(0, 0, 3, 3));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(preset, "atlas_only.png");
    EXPECT_EQ(frameOf("atlas_only.png"), preset);

    // A texture-set frame wins over a whole image of the same name.
    CCSpriteFrame* both = frameOf("both.png");
    ASSERT_NE(both, nullptr);
    // both.png is second in the row of 8 x 8 frames, so it starts at x = 8.
    EXPECT_TRUE(both->getRectInPixels().equals(CCRectMake(8, 0, 8, 8)));
    EXPECT_FALSE(both->isRotated());
    // The tree has no ui folder; the lookup goes by the part after the last separator.
    CCSpriteFrame* turned = frameOf("ui/turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getTexture(), both->getTexture());

    // A whole image covers its texture and is cached under the bare name.
    CCSpriteFrame* whole = frameOf("some/dir/whole.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->getRectInPixels().equals(CCRectMake(0, 0, 12, 6)));
    // The same pointer, not merely an equal frame, shows that the first lookup's result was kept.
    EXPECT_EQ(frameOf("whole.png"), whole);
    EXPECT_EQ(frameOf("elsewhere\\whole.png"), whole);

    EXPECT_EQ(frameOf("nothing.png"), nullptr);
    EXPECT_EQ(frameOf(""), nullptr);
    EXPECT_EQ(frameOf(NULL), nullptr);
    // Nothing follows the separator, so the bare name is empty.
    EXPECT_EQ(frameOf("dir/"), nullptr);
}

TEST(CKVResManagerSpriteFrames, BeforeInitTheTextureSetsAreNotConsulted)
{
    testkit::Harness h;
    SpriteTree tree;
    // Registers the set by hand, so a whole-image result below can't be put down to an unknown
    // frame name.
    CKVTextureSet::shared()->analysisTextureSet(tree.dir.file("A/set.plist").c_str());
    ASSERT_NE(CKVTextureSet::shared()->getTextureSet("both.png"), nullptr);
    CCFileUtils::sharedFileUtils()->addSearchPath(tree.dir.file("A").c_str());

    CCSpriteFrame* both = frameOf("both.png");
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both->getRectInPixels().equals(CCRectMake(0, 0, 20, 10)));
    // This name has no loose image to fall back on, so skipping the texture sets leaves nothing to
    // return.
    EXPECT_EQ(frameOf("atlas_only.png"), nullptr);
}

TEST(CKVResManagerSpriteFrames, AFrameWhoseTextureSetFailsToLoadIsNullNotTheWholeImage)
{
    testkit::Harness h;
    SpriteTree tree;
    ASSERT_TRUE(tree.dir.write("B/broken.plist", atlasPlist({"ghost.png"}, "no_such_texture.png")));
    // A loadable image of the same name, there to show that it is not used as a fallback.
    ASSERT_TRUE(tree.dir.write("B/ghost.png", solidPNG(4, 4, 255, 255, 255)));
    // Replaces the tree's index so that both folders are listed; it has to be written before init.
    ASSERT_TRUE(tree.dir.write("ResPath.xml", "<R><RelativePath Name=\"A\"/><RelativePath Name=\"B\"/></R>"));
    useFiles(tree.dir.path());
    CKVResManager::shared()->init();
    ASSERT_NE(CKVTextureSet::shared()->getTextureSet("ghost.png"), nullptr);
    EXPECT_EQ(frameOf("ghost.png"), nullptr);
    // Asked again to show that the failed first attempt leaves no frame behind for later calls.
    EXPECT_EQ(frameOf("ghost.png"), nullptr);
}

TEST(CKVResManagerSpriteFrames, AWholeImageIsFoundQuietlyAndARealMissLogsOneLine)
{
    // The resource singletons outlive a harness; this test starts them fresh.
    CKVResManager::purgeShared();
    CKVTextureSet::shared()->clearForTests();
    testkit::Harness h;
    SpriteTree tree;
    useFiles(tree.dir.path());
    CKVResManager::shared()->init();
    const struct
    {
        const char* file;
        bool found;
    } cases[] = {{"whole.png", true}, {"both.png", true}, {"turned.png", true}, {"nothing.png", false}};
    for (const auto& c : cases) {
        // Emptied for each name, so the count below belongs to a single lookup.
        CCConsoleCapture::clear();
        EXPECT_EQ(frameOf(c.file) != nullptr, c.found) << c.file;
        EXPECT_EQ(countLogLines(c.file), c.found ? 0 : 1) << c.file;
    }
}
