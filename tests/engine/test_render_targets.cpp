// Render targets behind kept pictures: each goes when its picture no longer needs it, they are
// made a few a frame from the renderer's spares, and a renderer that cannot make one still shows
// every pixel, drawn straight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

namespace rendertargets {

// A page over a backdrop kept as a picture of the whole frame (a screen's panel and title), so
// the renderer's spare of the frame's size goes to the backdrop and the panels' pictures are
// made at their own size.
struct PageOverBackdrop : Page
{
    CCNode* backdrop;
    CCSprite* ground;

    PageOverBackdrop() : Page(4, 1)
    {
        backdrop = CCNode::create();
        ground = CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(120, 90, 60, 255)));
        ground->setAnchorPoint(CCPointZero);
        ground->setScale(80);
        backdrop->addChild(ground);
        CCSprite* title = CCSprite::createWithTexture(enginetest::solidTexture(60, 12, ccc4(250, 250, 200, 140)));
        title->setPosition(ccp(160, 180));
        backdrop->addChild(title);
        backdrop->setCachesStaticChildren(true);
        page->addChild(backdrop, -1);
    }
    unsigned int allPictures() const { return pictures() + backdrop->drawCachePictureCount(); }
    // The frame drawn again with no picture at all.
    enginetest::Frame straight()
    {
        for (CCNode* panel : panels) panel->setCachesStaticChildren(false);
        backdrop->setCachesStaticChildren(false);
        h.step(1);
        return enginetest::grab(h);
    }
};

int worstDifference(const enginetest::Frame& a, const enginetest::Frame& b)
{
    int worst = a.rgba.size() == b.rgba.size() && !a.rgba.empty() ? 0 : 256;
    for (size_t i = 0; worst < 256 && i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    return worst;
}

}  // namespace rendertargets

// The panels' pictures, made at their own size once the backdrop's picture holds the frame-size
// spare, get their targets while the page is first drawn: the frames they are made in make no
// target, and the page drawn from pictures shows what it shows drawn straight.
TEST(CCRenderTargetsTest, AFirstDrawingTakesTheTargetsItsPicturesWillBeMadeIn)
{
    rendertargets::PageOverBackdrop p;
    const unsigned int madeBefore = p.renderer()->targetsMade();
    p.h.step(1);  // first drawn
    const unsigned int madeFirst = p.renderer()->targetsMade();
    EXPECT_EQ(madeFirst - madeBefore, 4u) << "one for each panel that shows something";
    for (int frame = 0; frame < 30 && p.allPictures() < 6; ++frame) {
        p.h.step(1);
        EXPECT_EQ(p.renderer()->targetsMade(), madeFirst) << "frame " << frame;
    }
    EXPECT_EQ(p.allPictures(), 6u);
    EXPECT_TRUE(p.renderer()->targetWouldBeMade(320, 200)) << "the backdrop holds the frame-size spare";
    const enginetest::Frame kept = enginetest::grab(p.h);
    EXPECT_LE(rendertargets::worstDifference(kept, p.straight()), 2);
}

// A picture of the whole frame is read back and straightened a part a frame: until it is whole
// the backdrop is drawn straight, each frame showing exactly what the straight drawing shows, and
// a change meanwhile shows at once and is kept once it holds.
TEST(CCRenderTargetsTest, APictureOfTheWholeFrameIsTakenOverSeveralFrames)
{
    rendertargets::PageOverBackdrop p;
    for (CCNode* panel : p.panels) panel->setCachesStaticChildren(false);
    const enginetest::Frame before = p.straight();
    p.backdrop->setCachesStaticChildren(true);
    p.h.step(1);  // changed: drawn straight
    int pendingFrames = 0;
    for (int frame = 0; frame < 30 && p.backdrop->drawCachePictureCount() == 0; ++frame) {
        p.h.step(1);
        if (p.backdrop->drawCachePictureCount() != 0) break;
        ++pendingFrames;
        EXPECT_EQ(rendertargets::worstDifference(enginetest::grab(p.h), before), 0) << "frame " << frame;
    }
    EXPECT_GE(pendingFrames, 2) << "taken in one frame";
    ASSERT_EQ(p.backdrop->drawCachePictureCount(), 1u);
    EXPECT_LE(rendertargets::worstDifference(enginetest::grab(p.h), before), 2);

    // A change while the picture is taken: shown in the next frame, then kept.
    p.backdrop->setCachesStaticChildren(false);
    p.h.step(1);
    p.backdrop->setCachesStaticChildren(true);
    p.h.step(3);
    ASSERT_EQ(p.backdrop->drawCachePictureCount(), 0u);
    p.ground->setColor(ccc3(40, 200, 40));
    p.h.step(1);
    const enginetest::Frame changed = enginetest::grab(p.h);
    enginetest::expectPixel(changed, 5, 5, 40 * 120 / 255, 200 * 90 / 255, 40 * 60 / 255, 2);
    p.h.step(30);
    EXPECT_EQ(p.backdrop->drawCachePictureCount(), 1u);
    EXPECT_LE(rendertargets::worstDifference(enginetest::grab(p.h), changed), 2);
}
