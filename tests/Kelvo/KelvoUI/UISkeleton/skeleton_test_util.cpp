/*
 * Puts a test on a known stage and finds a skeleton's part sprites and their actions by tag.
 * Skeleton records sit in a process-wide cache, so the fixture clears it on the way in and again
 * on the way out. A test must write a file before loading it, because a failed load is cached too.
 */
#include "skeleton_test_util.h"

#include "cocos2d.h"
#include "modules/UISkeleton/SkeletonDataCache.h"
#include "modules/UISkeleton/SkeletonKeyFrameData.h"
#include "modules/UISkeleton/SkeletonNodeAction.h"
#include "modules/UISkeleton/SkeletonSprite.h"
#include "res_test_util.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;
using namespace KelvoUI;

namespace skeltest {

std::string sdp(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SkeletonParts version=\"1.0\">\n" + body + "\n</SkeletonParts>\n";
}

SkeletonTest::SkeletonTest()
{
    CSkeletonDataCache::shared()->clearForTests();
    CSkeletonKeyFrameData::resetPartCounterForTest();
    CCFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    // The director takes up the new scene on its next frame; until then nodes added to it are not
    // running.
    h.step(1);
}

SkeletonTest::~SkeletonTest() { CSkeletonDataCache::shared()->clearForTests(); }

void SkeletonTest::write(const std::string& name, const std::string& text) { ASSERT_TRUE(dir.write(name, text)); }

void SkeletonTest::writeImage(const std::string& name, unsigned char r, unsigned char g, unsigned char b)
{
    ASSERT_TRUE(dir.write(name, restest::solidPNG(8, 8, r, g, b)));
}

CCSprite* partSprite(CSkeletonSprite* skeleton, int tag)
{
    CCArray* sprites = skeleton->GetPartSprites();
    for (unsigned int i = 0; i < sprites->count(); ++i) {
        CCSprite* s = static_cast<CCSprite*>(sprites->objectAtIndex(i));
        if (s->getTag() == tag) return s;
    }
    return nullptr;
}

CSkeletonNodeAction* partAction(CSkeletonSprite* skeleton, int tag)
{
    CCSprite* sprite = partSprite(skeleton, tag);
    if (!sprite) return nullptr;
    // The cast is unchecked: it relies on this tag being used for skeleton actions alone on a part
    // sprite.
    return static_cast<CSkeletonNodeAction*>(CCDirector::sharedDirector()->getActionManager()->getActionByTag(
        (unsigned int)CSkeletonNodeAction::kSkeletonActionTag, sprite));
}

}  // namespace skeltest
