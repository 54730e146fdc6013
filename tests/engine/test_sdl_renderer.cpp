#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "cocos2d.h"
#include "engine_test_util.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using enginetest::Frame;
using enginetest::expectPixel;
using enginetest::grab;

namespace {

const ccBlendFunc kAlpha = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const ccBlendFunc kAdd = {GL_SRC_ALPHA, GL_ONE};

void quad(CCRenderBackend* r, CCRenderHandle tex, float x, float y, float w, float hgt, ccColor4B c,
          const ccBlendFunc& blend)
{
    CCRenderVertex v[4] = {{x, y, 0, 1, c}, {x + w, y, 1, 1, c}, {x, y + hgt, 0, 0, c}, {x + w, y + hgt, 1, 0, c}};
    const unsigned short idx[6] = {0, 1, 2, 2, 1, 3};
    r->drawTriangles(tex, v, 4, idx, 6, blend);
}

// Draws straight to the backend inside the frame, after the scene.
class RawDraw : public CCNode
{
public:
    std::function<void(CCRenderBackend*)> fn;
    void draw() override { fn(CCRenderBackend::current()); }
};

Frame drawOnce(std::function<void(CCRenderBackend*)> fn, int w = 64, int h = 48)
{
    testkit::Harness harness(1, (float)w, (float)h, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    RawDraw* node = new RawDraw();
    node->fn = fn;
    scene->addChild(node);
    node->release();
    CCDirector::sharedDirector()->runWithScene(scene);
    harness.step(1);
    return grab(harness);
}

}  // namespace

TEST(CCSDLRendererTest, BlendModesOnStraightAlpha)
{
    Frame f = drawOnce([](CCRenderBackend* r) {
        quad(r, 0, 0, 0, 64, 48, ccc4(100, 100, 100, 255), kAlpha);       // grey ground
        quad(r, 0, 0, 0, 16, 16, ccc4(255, 0, 0, 128), kAlpha);           // half red over grey
        quad(r, 0, 16, 0, 16, 16, ccc4(100, 0, 0, 255), kAdd);            // add red
        ccBlendFunc mod = {GL_DST_COLOR, GL_ZERO};
        quad(r, 0, 32, 0, 16, 16, ccc4(128, 255, 0, 255), mod);           // modulate
        ccBlendFunc odd = {GL_ONE_MINUS_DST_ALPHA, GL_SRC_COLOR};
        quad(r, 0, 48, 0, 16, 16, ccc4(0, 0, 255, 255), odd);             // unknown pair: plain blend
    });
    expectPixel(f, 5, 5, 178, 50, 50, 3);
    expectPixel(f, 20, 5, 200, 100, 100);
    expectPixel(f, 36, 5, 50, 100, 0, 3);
    expectPixel(f, 52, 5, 0, 0, 255);
    expectPixel(f, 5, 30, 100, 100, 100);
}

TEST(CCSDLRendererTest, TintedTextureAndScissorReplacement)
{
    Frame f = drawOnce([](CCRenderBackend* r) {
        std::vector<unsigned char> px(4 * 4 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 200;
            px[i + 1] = 200;
            px[i + 2] = 200;
            px[i + 3] = 255;
        }
        CCRenderHandle tex = r->createTexture(4, 4, px.data());
        ASSERT_NE(tex, 0u);
        EXPECT_EQ(r->createTexture(0, 4, px.data()), 0u);  // zero-size textures are refused
        quad(r, tex, 0, 0, 32, 32, ccc4(255, 128, 0, 255), kAlpha);  // tint multiplies
        // A second box replaces the first one rather than narrowing it.
        CCPixelRect first = {0, 0, 10, 10};
        CCPixelRect second = {40, 30, 10, 10};
        r->setScissor(true, first);
        r->setScissor(true, second);
        quad(r, 0, 0, 0, 64, 48, ccc4(0, 255, 0, 255), kAlpha);
        r->setScissor(false, second);
        r->destroyTexture(tex);
    });
    expectPixel(f, 10, 10, 200, 100, 0, 3);
    expectPixel(f, 5, 5, 200, 100, 0, 3);    // outside the second box: untouched by the green
    expectPixel(f, 45, 35, 0, 255, 0);       // inside the second box
    expectPixel(f, 39, 35, 0, 0, 0);         // just left of it: cleared black
    expectPixel(f, 45, 39, 0, 255, 0);       // its top row
    expectPixel(f, 45, 40, 0, 0, 0);         // the row above it
    expectPixel(f, 45, 29, 0, 0, 0);         // the row below it
}

TEST(CCSDLRendererTest, RenderTargetComposite)
{
    Frame f = drawOnce([](CCRenderBackend* r) {
        CCRenderHandle target = r->createTarget(16, 16);
        ASSERT_NE(target, 0u);
        r->setTarget(target);
        quad(r, 0, 0, 0, 8, 16, ccc4(0, 0, 255, 255), kAlpha);  // left half blue, right transparent
        r->setTarget(0);
        quad(r, 0, 0, 0, 64, 48, ccc4(50, 50, 50, 255), kAlpha);
        quad(r, target, 10, 10, 32, 32, ccc4(255, 255, 255, 255), kAlpha);
        std::vector<unsigned char> back;
        CCPixelRect rect = {0, 0, 16, 16};
        EXPECT_TRUE(r->readPixels(target, rect, back));
        EXPECT_EQ(back[2], 255);     // top-left texel: blue
        EXPECT_EQ(back[15 * 4 + 3], 0);  // top-right texel: transparent
        r->destroyTexture(target);
    });
    expectPixel(f, 12, 20, 0, 0, 255);
    expectPixel(f, 35, 20, 50, 50, 50);
    expectPixel(f, 5, 5, 50, 50, 50);
}

TEST(CCSDLRendererTest, SceneThroughTheHarnessIsRepeatableAndSavesPNG)
{
    std::vector<unsigned char> runs[2];
    for (int run = 0; run < 2; ++run) {
        testkit::Harness h(3, 120, 80, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        CCLayerColor* a = CCLayerColor::create(ccc4(255, 0, 0, 255), 40, 40);
        CCLayerColor* b = CCLayerColor::create(ccc4(0, 0, 255, 128), 40, 40);
        b->setPosition(20, 20);
        b->setRotation(30);
        scene->addChild(a);
        scene->addChild(b);
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(2);
        int w, hgt;
        ASSERT_TRUE(h.readFrame(runs[run], w, hgt));
        if (run == 0) {
            std::string path = ::testing::TempDir() + "/harness_shot.png";
            ASSERT_TRUE(h.screenshot(path.c_str()));
            std::vector<unsigned char> loaded;
            int lw, lh;
            ASSERT_TRUE(ccLoadPNG(path.c_str(), loaded, lw, lh));
            EXPECT_EQ(lw, 120);
            EXPECT_EQ(lh, 80);
            EXPECT_EQ(loaded, runs[0]);
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}
