#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UIWindow/UIOpaqueCover.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

CCSprite* spriteOf(int w, int h, unsigned char r, unsigned char g, unsigned char b, bool roundCorners)
{
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[((size_t)y * w + x) * 4];
            p[0] = (unsigned char)(r + x % 7), p[1] = (unsigned char)(g + y % 5), p[2] = b, p[3] = 255;
            if (roundCorners && (x == 0 || x == w - 1) && (y == 0 || y == h - 1)) p[3] = 0;
        }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSizeMake((float)w, (float)h));
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    texture->release();
    sprite->setAnchorPoint(CCPointZero);
    return sprite;
}

struct Drawn
{
    std::vector<unsigned char> rgba;
    bool markDrawn = false;  // a call reached the mark's box
};

// A ground, a small mark in the middle and, in a layer above them, a 60x40 panel stretched to
// 120x80 with clear corners; the cover for the panel when asked, then the change under test.
Drawn drawScene(bool cover, const std::function<void(CCLayer*, CCSprite*)>& change)
{
    testkit::Harness harness(1, 160, 120, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    scene->addChild(spriteOf(160, 120, 30, 90, 40, false));
    CCSprite* mark = spriteOf(10, 10, 220, 20, 20, false);
    mark->setPosition(ccp(75, 55));
    scene->addChild(mark);
    CCLayer* layer = CCLayer::create();
    scene->addChild(layer, 5);
    CCSprite* panel = spriteOf(60, 40, 40, 50, 120, true);
    panel->setScale(2);
    panel->setPosition(ccp(20, 20));
    layer->addChild(panel);
    CCDirector::sharedDirector()->runWithScene(scene);
    CUIOpaqueCover* pCover = cover ? CUIOpaqueCover::attach(panel) : nullptr;
    if (change) change(layer, panel);
    std::vector<CCSDLRenderer::SDLCall> calls;
    CCSDLRenderer* renderer = CCSDLPlatform::shared()->renderer();
    renderer->setCallTrace(&calls);
    harness.step(1);
    renderer->setCallTrace(NULL);
    Drawn out;
    int w = 0, h = 0;
    harness.readFrame(out.rgba, w, h);
    // The mark lies at 75..85 x 55..65 (65..55 from the top).
    for (const CCSDLRenderer::SDLCall& c : calls)
        if (c.x0 == 75 && c.x1 == 85 && c.y0 == 55 && c.y1 == 65) out.markDrawn = true;
    if (pCover) {
        pCover->detach();
        pCover->release();
    }
    return out;
}

}  // namespace

// The panel's cover leaves out the mark wholly under it and changes no pixel; a panel that is
// hidden, faded, turned or detached declares nothing, so the mark is drawn.
TEST(UIOpaqueCoverTest, LeavesOutOnlyWhatTheShownPanelHides)
{
    struct Case
    {
        const char* name;
        std::function<void(CCLayer*, CCSprite*)> change;
        bool markDrawn;
    };
    const Case cases[] = {
        {"shown", nullptr, false},
        {"its layer hidden", [](CCLayer* layer, CCSprite*) { layer->setVisible(false); }, true},
        {"faded", [](CCLayer*, CCSprite* panel) { panel->setOpacity(200); }, true},
        {"turned", [](CCLayer*, CCSprite* panel) { panel->setRotation(10); }, true},
        {"moved off the mark", [](CCLayer*, CCSprite* panel) { panel->setPosition(ccp(90, 20)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn plain = drawScene(false, c.change), covered = drawScene(true, c.change);
        EXPECT_TRUE(plain.markDrawn);
        EXPECT_EQ(covered.markDrawn, c.markDrawn);
        ASSERT_EQ(plain.rgba.size(), covered.rgba.size());
        EXPECT_TRUE(plain.rgba == covered.rgba) << "the cover changed the picture";
    }
}
