// Render targets behind kept pictures: each goes when its picture no longer needs it, they are
// made a few a frame from the renderer's spares, and a renderer that cannot make one still shows
// every pixel, drawn straight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "cocos2d.h"
#include "engine_test_util.h"
#include "render/CCDrawCache.h"
#include "solid_texture.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace rendertargets {

// A page of panels over an opaque ground, each panel keeping its children as pictures: most
// show two sprites, and some (like a window's hidden gifts) show nothing at all.
struct Page
{
    testkit::Harness h;
    CCScene* scene;
    CCNode* page;
    std::vector<CCNode*> panels;

    Page(int shown, int hidden) : h(1, 320, 200, testkit::Harness::kPixels)
    {
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        CCSprite* ground = CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(30, 60, 90, 255)));
        ground->setAnchorPoint(CCPointZero);
        ground->setScale(80);
        scene->addChild(ground);
        h.step(2);  // the frame and what the renderer makes with it
        page = CCNode::create();
        scene->addChild(page);
        for (int k = 0; k < shown + hidden; ++k) {
            CCNode* panel = CCNode::create();
            for (int s = 0; s < 2; ++s) {
                CCSprite* sprite =
                    CCSprite::createWithTexture(enginetest::solidTexture(20, 14, ccc4(200 - 20 * k, 40 * s, 90, 180)));
                sprite->setPosition(ccp(20 + 36 * k + 8 * s, 40 + 50 * s));
                sprite->setVisible(k < shown);
                panel->addChild(sprite);
            }
            panel->setCachesStaticChildren(true);
            page->addChild(panel);
            panels.push_back(panel);
        }
    }
    CCSDLRenderer* renderer() { return CCSDLPlatform::shared()->renderer(); }
    unsigned int pictures() const
    {
        unsigned int n = 0;
        for (CCNode* panel : panels) n += panel->drawCachePictureCount();
        return n;
    }
};

}  // namespace rendertargets

using rendertargets::Page;

// Pictures of every panel, empty ones included, are made a frame or two at a time through one
// spare target, and no target outlives the making of its picture or the page.
TEST(CCRenderTargetsTest, EveryTargetGoesWhenItsPictureNoLongerNeedsIt)
{
    Page p(5, 3);
    ASSERT_NE(p.renderer(), nullptr);
    const size_t before = p.renderer()->liveTargets();
    const unsigned int madeBefore = p.renderer()->targetsMade();
    p.h.step(1);  // changed: drawn straight
    unsigned int previous = p.pictures();
    int frames = 0;
    while (p.pictures() < 8 && frames < 10) {
        p.h.step(1);
        ++frames;
        EXPECT_LE(p.pictures() - previous, (unsigned int)kMostDrawPicturesPerFrame) << "frame " << frames;
        previous = p.pictures();
        EXPECT_EQ(p.renderer()->liveTargets(), before) << "frame " << frames;
    }
    // Five pictures with pixels and three empty ones, two a frame.
    EXPECT_EQ(p.pictures(), 8u);
    EXPECT_EQ(frames, 4);
    p.h.step(3);
    EXPECT_EQ(p.pictures(), 8u);
    EXPECT_EQ(p.renderer()->targetsMade(), madeBefore) << "pictures are drawn through a spare target";
    EXPECT_EQ(p.renderer()->liveTargets(), before);
    p.page->removeFromParentAndCleanup(true);
    p.h.step(2);
    EXPECT_EQ(p.renderer()->liveTargets(), before);
}

// A renderer that cannot make a target draws every picture straight, with one log line: the
// frame shows what it shows without pictures, never a black one.
TEST(CCRenderTargetsTest, NoTargetMeansDrawnStraightWithOneLogLine)
{
    Page p(4, 1);
    p.h.step(1);
    for (CCNode* panel : p.panels) panel->setCachesStaticChildren(false);
    p.h.step(1);
    enginetest::Frame straight = enginetest::grab(p.h);
    ASSERT_FALSE(straight.rgba.empty());

    // Pictures give back their targets as they are made: none is alive to reuse.
    p.renderer()->setRefuseTargets(true);
    for (CCNode* panel : p.panels) panel->setCachesStaticChildren(true);
    p.h.step(10);
    enginetest::Frame refused = enginetest::grab(p.h);
    p.renderer()->setRefuseTargets(false);
    EXPECT_EQ(refused.rgba, straight.rgba);
    int lines = 0;
    for (const std::string& line : p.h.logLines()) lines += line.find("no render target") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Panels that draw nothing keep empty pictures without asking for a target at all: a window's
// hidden parts cost no frame-size buffer, even where the renderer could make none.
TEST(CCRenderTargetsTest, PicturesOfNothingAskForNoTarget)
{
    Page p(0, 3);
    p.renderer()->setRefuseTargets(true);
    p.h.step(6);
    p.renderer()->setRefuseTargets(false);
    EXPECT_EQ(p.pictures(), 3u);
    for (const std::string& line : p.h.logLines()) EXPECT_EQ(line.find("no render target"), std::string::npos) << line;
}

// Where no spare target of the frame's size is kept (a whole-frame picture holds it), pictures
// are made in targets of their own drawing's size rather than a fresh one of the frame's size,
// with the same pixels, still or turning with their node.
TEST(CCRenderTargetsTest, WithoutAFrameSizeSparePicturesAreMadeAtTheirOwnSize)
{
    auto frameOf = [](bool bHoldSpare) {
        Page p(4, 1);
        p.panels[1]->setCachesChildrenAsItMoves(true);
        p.panels[1]->setPosition(ccp(90, 30));
        p.panels[1]->setRotation(30);
        CCRenderTarget held;
        if (bHoldSpare) { EXPECT_TRUE(held.ensure(320, 200)); }
        p.h.step(8);
        EXPECT_EQ(p.pictures(), 5u);
        if (bHoldSpare) { EXPECT_TRUE(p.renderer()->targetWouldBeMade(320, 200)) << "a frame-size target was made"; }
        return enginetest::grab(p.h);
    };
    const enginetest::Frame withSpare = frameOf(false);
    const enginetest::Frame own = frameOf(true);
    ASSERT_FALSE(own.rgba.empty());
    EXPECT_EQ(own.rgba, withSpare.rgba);
}
