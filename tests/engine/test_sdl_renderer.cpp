#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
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
const ccBlendFunc kMod = {GL_DST_COLOR, GL_ZERO};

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
        quad(r, 0, 32, 0, 16, 16, ccc4(128, 255, 0, 255), kMod);          // modulate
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

namespace {

typedef CCSDLRenderer::SDLCall SDLCall;

CCSDLRenderer* sdlRenderer() { return CCSDLPlatform::shared()->renderer(); }

// A texture of 16x16 texels, each its own colour (or all one colour), with the given alpha.
CCRenderHandle patternTexture(CCRenderBackend* r, unsigned char alpha, bool flat = false)
{
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int i = 0; i < 256; ++i) {
        px[i * 4] = (unsigned char)(flat ? 200 : 30 + (i % 16) * 13);
        px[i * 4 + 1] = (unsigned char)(flat ? 150 : 30 + (i / 16) * 13);
        px[i * 4 + 2] = (unsigned char)(flat ? 90 : (i * 37) % 256);
        px[i * 4 + 3] = alpha;
    }
    return r->createTexture(16, 16, px.data());
}

// A quad from four corners (bottom-left, bottom-right, top-left, top-right) and their texture
// coordinates, with one colour per corner.
void quadAt(CCRenderBackend* r, CCRenderHandle tex, const float xy[8], const float uv[8], const ccColor4B c[4],
            const ccBlendFunc& blend)
{
    CCRenderVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], c[i]};
    const unsigned short idx[6] = {0, 1, 2, 2, 1, 3};
    r->drawTriangles(tex, v, 4, idx, 6, blend);
}

const float kWholeTexture[8] = {0, 1, 1, 1, 0, 0, 1, 0};

// Declares the whole texture, opaque white, at xy as the frame's cover (placed as quadAt draws it).
void coverAt(CCRenderBackend* r, CCRenderHandle tex, const float xy[8])
{
    const ccColor4B white = ccc4(255, 255, 255, 255);
    CCRenderVertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = {xy[i * 2], xy[i * 2 + 1], kWholeTexture[i * 2], kWholeTexture[i * 2 + 1], white};
    r->coverFrame(tex, q);
}

void texturedQuad(CCRenderBackend* r, CCRenderHandle tex, float x, float y, float w, float h, ccColor4B c,
                  const ccBlendFunc& blend, const float* uv = kWholeTexture)
{
    const float xy[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
    const ccColor4B cs[4] = {c, c, c, c};
    quadAt(r, tex, xy, uv, cs, blend);
}

// The corners, in quad order, of a box of half-sides hw and hh about (cx, cy) turned by the angle
// whose cosine and sine are cs and sn.
void turnedCorners(float cx, float cy, float hw, float hh, float cs, float sn, float xy[8])
{
    const float corners[8] = {-hw, -hh, hw, -hh, -hw, hh, hw, hh};
    for (int i = 0; i < 4; ++i) {
        xy[i * 2] = cx + corners[i * 2] * cs - corners[i * 2 + 1] * sn;
        xy[i * 2 + 1] = cy + corners[i * 2] * sn + corners[i * 2 + 1] * cs;
    }
}

// The same square of half-side `half` as two more triangles of a vertex list, in one colour.
void addTurnedSquare(std::vector<CCRenderVertex>& v, std::vector<unsigned short>& idx, float cx, float cy, float half,
                     float cs, float sn, ccColor4B c)
{
    float xy[8];
    turnedCorners(cx, cy, half, half, cs, sn, xy);
    const unsigned short base = (unsigned short)v.size();
    for (int k = 0; k < 4; ++k) v.push_back({xy[k * 2], xy[k * 2 + 1], kWholeTexture[k * 2], kWholeTexture[k * 2 + 1], c});
    for (unsigned short k : {0, 1, 2, 2, 1, 3}) idx.push_back((unsigned short)(base + k));
}

// A 16x16 quad turned by the angle (degrees, counter-clockwise) about its centre.
void turnedQuad(CCRenderBackend* r, CCRenderHandle tex, float cx, float cy, float degrees, ccColor4B c,
                const ccBlendFunc& blend)
{
    float a = degrees * 3.14159265f / 180, cs = cosf(a), sn = sinf(a);
    float xy[8];
    turnedCorners(cx, cy, 8, 8, cs, sn, xy);
    const ccColor4B cols[4] = {c, c, c, c};
    quadAt(r, tex, xy, kWholeTexture, cols, blend);
}

// A ground of gently changing colours (under one level per pixel), so blends have something
// to show and a one-pixel shift stays within one level.
void gentleGround(CCRenderBackend* r, int w, int h)
{
    const float xy[8] = {0, 0, (float)w, 0, 0, (float)h, (float)w, (float)h};
    const ccColor4B c[4] = {ccc4(110, 90, 140, 255), ccc4(140, 100, 120, 255), ccc4(100, 120, 150, 255),
                            ccc4(130, 130, 110, 255)};
    quadAt(r, 0, xy, kWholeTexture, c, kAlpha);
}

// Pixels of a that no pixel of b within one pixel matches within two levels per channel: SDL's
// blitter for plain alpha copies rounds with a shift where its triangles divide by 255.
int unmatchedPixels(const Frame& a, const Frame& b)
{
    int bad = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int bx = x + dx, by = y + dy;
                    if (bx < 0 || by < 0 || bx >= b.w || by >= b.h) continue;
                    const unsigned char *p = a.at(x, y), *q = b.at(bx, by);
                    found = abs(p[0] - q[0]) <= 2 && abs(p[1] - q[1]) <= 2 && abs(p[2] - q[2]) <= 2 &&
                            abs(p[3] - q[3]) <= 2;
                }
            if (!found) ++bad;
        }
    return bad;
}

}  // namespace

// Each kind of draw, by the fast path and by SDL's triangles: the same picture within two levels
// and one pixel, or the fast path is not taken for it. Where SDL draws the triangles one a call
// (turned, additive, modulating) its sampler strays by up to a texel, so those cases draw a
// texture of one colour; the patterned cases show that copies pick the texels the triangles do.
TEST(CCSDLRendererTest, FastPathsDrawWhatTheTrianglesDraw)
{
    typedef std::function<void(CCRenderBackend*, CCRenderHandle translucent, CCRenderHandle opaque,
                               CCRenderHandle flat)>
        DrawFn;
    struct Case
    {
        const char* name;
        DrawFn draw;
        SDLCall::Kind expected;  // the call the draw under test becomes
        bool blended;
    };
    static const float halfU[8] = {0.5f, 1, 0, 1, 0.5f, 0, 0, 0};  // the left half, mirrored
    static const float turnedUV[8] = {0, 0, 0, 1, 1, 0, 1, 1};     // an atlas frame stored turned
    static const float skewedUV[8] = {0, 1, 1, 1, 0.25f, 0, 1.25f, 0};
    const ccColor4B white = ccc4(255, 255, 255, 255);
    // t: translucent pattern, o: opaque pattern, f: translucent, one colour.
    const Case cases[] = {
        {"solid opaque rectangle",
         [](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle) {
             quad(r, 0, 5.3f, 7.6f, 30.4f, 20.2f, ccc4(10, 200, 90, 255), kAlpha);
         },
         SDLCall::kFillRect, false},
        {"solid translucent rectangle",
         [](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle) {
             quad(r, 0, 4.5f, 3.5f, 40, 30, ccc4(250, 20, 90, 120), kAlpha);
         },
         SDLCall::kFillRect, true},
        {"opaque sprite",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle o, CCRenderHandle) {
             texturedQuad(r, o, 6, 5, 16, 16, white, kAlpha);
         },
         SDLCall::kCopy, false},
        {"translucent sprite",
         [&](CCRenderBackend* r, CCRenderHandle t, CCRenderHandle, CCRenderHandle) {
             texturedQuad(r, t, 6, 5, 16, 16, white, kAlpha);
         },
         SDLCall::kCopy, true},
        {"sprite scaled at a fraction",
         [&](CCRenderBackend* r, CCRenderHandle t, CCRenderHandle, CCRenderHandle) {
             texturedQuad(r, t, 3.4f, 2.7f, 41.3f, 33.1f, white, kAlpha);
         },
         SDLCall::kCopy, true},
        {"tinted half-transparent sprite",
         [](CCRenderBackend* r, CCRenderHandle t, CCRenderHandle, CCRenderHandle) {
             texturedQuad(r, t, 10, 8, 32, 24, ccc4(255, 128, 60, 128), kAlpha);
         },
         SDLCall::kCopy, true},
        {"mirrored half of a texture",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             texturedQuad(r, f, 10, 8, 8, 16, white, kAlpha, halfU);
         },
         SDLCall::kCopyEx, true},
        {"turned atlas frame",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             texturedQuad(r, f, 12, 9, 16, 16, white, kAlpha, turnedUV);
         },
         SDLCall::kCopyEx, true},
        {"sprite turned by 30 degrees",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle o, CCRenderHandle) {
             turnedQuad(r, o, 32, 24, 30, white, kAlpha);
         },
         SDLCall::kTurned, true},
        {"additive quad into the frame",
         [](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             texturedQuad(r, f, 20.6f, 12.2f, 30, 20, ccc4(255, 200, 100, 200), kAdd);
         },
         SDLCall::kCopy, true},
        {"additive quad turned by 45 degrees",
         [](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             turnedQuad(r, f, 30, 20, 45, ccc4(255, 200, 100, 200), kAdd);
         },
         SDLCall::kSummed, true},
        {"additive quads turned, overlapping to saturation, in one draw under a scissor box",
         [](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             // Particles as a particle system gives them: many quads, one colour each.
             std::vector<CCRenderVertex> v;
             std::vector<unsigned short> idx;
             for (int i = 0; i < 24; ++i) {
                 float a = (float)(i * 37 % 360) * 3.14159265f / 180, cs = cosf(a), sn = sinf(a);
                 float cx = 20.3f + (float)(i % 6) * 4.7f, cy = 14.6f + (float)(i / 6) * 5.1f;
                 ccColor4B c = ccc4((GLubyte)(255 - i * 5), (GLubyte)(120 + i * 4), (GLubyte)(40 + i * 7),
                                    (GLubyte)(90 + i * 6));
                 addTurnedSquare(v, idx, cx, cy, 7, cs, sn, c);
             }
             r->setScissor(true, CCPixelRect{6, 4, 44, 34});
             r->drawTriangles(f, v.data(), (int)v.size(), idx.data(), (int)idx.size(), kAdd);
             r->setScissor(false, CCPixelRect{0, 0, 0, 0});
         },
         SDLCall::kSummed, true},
        {"additive quad into a render texture",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             CCRenderHandle target = r->createTarget(32, 32);
             r->setTarget(target);
             quad(r, 0, 0, 0, 32, 32, ccc4(40, 40, 120, 200), kAlpha);
             texturedQuad(r, f, 4, 4, 16, 16, white, kAdd);
             r->setTarget(0);
             texturedQuad(r, target, 8, 8, 32, 32, white, kAlpha);
             r->destroyTexture(target);
         },
         SDLCall::kCpuAdd, true},
        {"modulating quad",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             texturedQuad(r, f, 7.5f, 6, 40, 30.5f, ccc4(250, 240, 230, 255), kMod);
         },
         SDLCall::kCopy, true},
        {"modulating quad turned by 20 degrees",
         [&](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle f) {
             turnedQuad(r, f, 32, 24, 20, white, kMod);
         },
         SDLCall::kTriangles, true},
        {"skewed quad",
         [&](CCRenderBackend* r, CCRenderHandle t, CCRenderHandle, CCRenderHandle) {
             texturedQuad(r, t, 8, 8, 32, 24, white, kAlpha, skewedUV);
         },
         SDLCall::kTriangles, true},
        {"per-vertex gradient",
         [](CCRenderBackend* r, CCRenderHandle, CCRenderHandle, CCRenderHandle) {
             const float xy[8] = {8, 8, 40, 8, 8, 40, 40, 40};
             const ccColor4B c[4] = {ccc4(255, 0, 0, 255), ccc4(0, 255, 0, 200), ccc4(0, 0, 255, 128),
                                     ccc4(255, 255, 255, 255)};
             quadAt(r, 0, xy, kWholeTexture, c, kAlpha);
         },
         SDLCall::kTriangles, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame pictures[2];
        std::vector<SDLCall> calls;
        for (int fast = 0; fast < 2; ++fast) {
            pictures[fast] = drawOnce([&](CCRenderBackend* r) {
                sdlRenderer()->setFastPaths(fast == 1);
                CCRenderHandle t = patternTexture(r, 160), o = patternTexture(r, 255), f = patternTexture(r, 160, true);
                gentleGround(r, 64, 48);
                if (fast) sdlRenderer()->setCallTrace(&calls);
                c.draw(r, t, o, f);
                sdlRenderer()->setCallTrace(NULL);
                for (CCRenderHandle h : {t, o, f}) r->destroyTexture(h);
            });
        }
        EXPECT_EQ(unmatchedPixels(pictures[1], pictures[0]), 0);
        EXPECT_EQ(unmatchedPixels(pictures[0], pictures[1]), 0);
        ASSERT_FALSE(calls.empty());
        bool found = false;
        for (const SDLCall& call : calls) {
            if (call.kind == c.expected && call.blended == c.blended) found = true;
            if (c.expected != SDLCall::kTriangles && c.expected != SDLCall::kCpuAdd) {
                EXPECT_NE(call.kind, SDLCall::kTriangles) << "the quad went through SDL's triangles";
            }
        }
        EXPECT_TRUE(found) << "the draw did not become the expected call";
    }
}

// One texture drawn in two tints and then untinted in one frame: each draw shows its own tint,
// whichever path drew the one before it.
TEST(CCSDLRendererTest, TwoTintsOfOneTextureInOneFrame)
{
    Frame f = drawOnce([](CCRenderBackend* r) {
        std::vector<unsigned char> px(4 * 4 * 4, 200);
        CCRenderHandle tex = r->createTexture(4, 4, px.data());  // grey, alpha 200
        quad(r, 0, 0, 0, 64, 48, ccc4(0, 0, 0, 255), kAlpha);
        quad(r, tex, 0, 0, 16, 16, ccc4(255, 0, 0, 255), kAlpha);
        quad(r, tex, 16, 0, 16, 16, ccc4(0, 255, 0, 255), kAlpha);
        // Turned by 30 degrees, so it goes through the triangles, and then a plain copy again.
        CCRenderVertex v[4] = {{40, 4, 0, 1, ccc4(0, 0, 255, 255)},
                               {52.1f, 11, 1, 1, ccc4(0, 0, 255, 255)},
                               {33, 16.1f, 0, 0, ccc4(0, 0, 255, 255)},
                               {45.1f, 23.1f, 1, 0, ccc4(0, 0, 255, 255)}};
        const unsigned short idx[6] = {0, 1, 2, 2, 1, 3};
        r->drawTriangles(tex, v, 4, idx, 6, kAlpha);
        quad(r, tex, 0, 24, 16, 16, ccc4(255, 255, 255, 255), kAlpha);
        quad(r, tex, 16, 24, 16, 16, ccc4(255, 255, 255, 128), kAlpha);
        r->destroyTexture(tex);
    });
    expectPixel(f, 8, 8, 157, 0, 0);      // 200 x 200/255
    expectPixel(f, 24, 8, 0, 157, 0);
    expectPixel(f, 43, 13, 0, 0, 157);
    expectPixel(f, 8, 32, 157, 157, 157);  // untinted after the tints
    expectPixel(f, 24, 32, 79, 79, 79);    // half as opaque
}

// Additive quads summed apart from SDL reach the frame in their place among the other draws, and
// a texture changed since its last summed draw is summed with its new texels.
TEST(CCSDLRendererTest, SummedQuadsKeepTheirPlaceAndFollowTextureUpdates)
{
    std::vector<SDLCall> calls;
    Frame f = drawOnce([&](CCRenderBackend* r) {
        std::vector<unsigned char> red(4 * 4 * 4), green(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) {
            red[i * 4] = 255, red[i * 4 + 3] = 255;
            green[i * 4 + 1] = 255, green[i * 4 + 3] = 255;
        }
        CCRenderHandle tex = r->createTexture(4, 4, red.data());
        quad(r, 0, 0, 0, 64, 48, ccc4(0, 0, 40, 255), kAlpha);
        sdlRenderer()->setCallTrace(&calls);
        turnedQuad(r, tex, 14, 24, 30, ccc4(255, 255, 255, 255), kAdd);
        quad(r, 0, 4, 20, 8, 8, ccc4(0, 0, 255, 255), kAlpha);  // over the left of it, drawn after
        r->updateTexture(tex, 0, 0, 4, 4, green.data());
        turnedQuad(r, tex, 46, 24, 30, ccc4(255, 255, 255, 128), kAdd);
        turnedQuad(r, tex, 46, 8, 30, ccc4(255, 255, 255, 255), kAdd);
        // Texels of their own alpha drawn white add their colour weighed by it.
        std::vector<unsigned char> amber(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) amber[i * 4] = 200, amber[i * 4 + 1] = 100, amber[i * 4 + 2] = 40, amber[i * 4 + 3] = 128;
        CCRenderHandle translucent = r->createTexture(4, 4, amber.data());
        turnedQuad(r, translucent, 31, 8, 30, ccc4(255, 255, 255, 255), kAdd);
        sdlRenderer()->setCallTrace(NULL);
        r->destroyTexture(tex);
        r->destroyTexture(translucent);
    });
    expectPixel(f, 8, 24, 0, 0, 255);     // the later quad covers the sum
    expectPixel(f, 17, 24, 255, 0, 40);   // red added to the ground
    expectPixel(f, 46, 24, 0, 128, 40);   // the new texels, at half strength
    expectPixel(f, 46, 8, 0, 255, 40);    // and at full strength
    expectPixel(f, 31, 8, 100, 50, 60);   // 200, 100, 40 at 128 of 255, over the ground
    int summed = 0;
    for (const SDLCall& c : calls) summed += c.kind == SDLCall::kSummed;
    EXPECT_EQ(summed, 4);
}

// The sum of additive quads covers only the box of the draw under way, in a buffer the size of
// the largest such box so far: draws here and there over a bigger frame, each bigger or smaller
// than the last, partly off the frame or under a scissor box, leave nothing of one draw in the
// next. Saturating sums come out the same in any grouping, so each cluster drawn in one call
// gives the frame each of its quads drawn alone gives, to the byte.
TEST(CCSDLRendererTest, SumsOfDrawsAllOverTheFrameAddUpAsEachQuadAlone)
{
    struct Cluster
    {
        const char* name;
        float x, y;  // the first quad's centre
        float dx, dy;  // the step to the next
        int count;
        bool clipped;
    };
    const Cluster clusters[] = {
        {"small, top left", 30, 30, 3.1f, 2.3f, 6, false},
        {"bigger, bottom right", 120, 90, 17.3f, 9.1f, 11, false},
        {"small again, in the middle of where the big one was", 150, 120, 2.2f, 1.7f, 5, false},
        {"partly off the frame's top left", 3, 2, -2.4f, -1.9f, 4, false},
        {"two far corners in one draw", 12, 14, 290, 170, 2, false},
        {"under a scissor box", 200, 40, 6.3f, 4.1f, 8, true},
        {"partly off the frame's bottom right", 312, 195, 3.3f, 2.1f, 4, false},
    };
    Frame pictures[2];
    int summed[2] = {0, 0};
    for (int alone = 0; alone < 2; ++alone) {
        std::vector<SDLCall> calls;
        pictures[alone] = drawOnce(
            [&](CCRenderBackend* r) {
                CCRenderHandle f = patternTexture(r, 200);
                gentleGround(r, 320, 200);
                sdlRenderer()->setCallTrace(&calls);
                for (const Cluster& c : clusters) {
                    std::vector<CCRenderVertex> v;
                    std::vector<unsigned short> idx;
                    for (int i = 0; i < c.count; ++i) {
                        float a = (float)(i * 53 % 360) * 3.14159265f / 180, cs = cosf(a), sn = sinf(a);
                        float cx = c.x + c.dx * (float)i, cy = c.y + c.dy * (float)i;
                        ccColor4B col = ccc4((GLubyte)(250 - i * 9), (GLubyte)(90 + i * 11), (GLubyte)(60 + i * 13), 180);
                        addTurnedSquare(v, idx, cx, cy, 9, cs, sn, col);
                    }
                    if (c.clipped) r->setScissor(true, CCPixelRect{195, 30, 30, 25});
                    if (alone) {
                        for (size_t q = 0; q < v.size(); q += 4) r->drawTriangles(f, &v[q], 4, idx.data(), 6, kAdd);
                    } else {
                        r->drawTriangles(f, v.data(), (int)v.size(), idx.data(), (int)idx.size(), kAdd);
                    }
                    if (c.clipped) r->setScissor(false, CCPixelRect{0, 0, 0, 0});
                }
                sdlRenderer()->setCallTrace(NULL);
                r->destroyTexture(f);
            },
            320, 200);
        for (const SDLCall& c : calls) summed[alone] += c.kind == SDLCall::kSummed;
    }
    const int drawn = (int)(sizeof(clusters) / sizeof(clusters[0]));
    EXPECT_EQ(summed[0], drawn);
    EXPECT_GT(summed[1], drawn);  // quads wholly off the frame or the box are left out
    ASSERT_FALSE(pictures[0].rgba.empty());
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
}

// A picture taken from a target band by band, its whole target handed over or a part of it
// copied, shows the pixels the engine's read, straighten and upload give; a handed-over target is
// spent (not drawn into, not drawn), and its texture goes among the spares when destroyed, so the
// next target of its size is no fresh one.
TEST(CCSDLRendererTest, PicturesTakenFromTargetsShowTheSamePixels)
{
    struct Case
    {
        const char* name;
        CCPixelRect rect;  // of the 160x130 target (big enough to be kept spare), bottom-left origin
    };
    const Case cases[] = {
        {"the whole target", {0, 0, 160, 130}},
        {"a part of it", {3, 5, 129, 117}},
        {"one row", {0, 62, 160, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawOnce([&](CCRenderBackend* r) {
            CCSDLRenderer* sdl = sdlRenderer();
            CCRenderHandle targets[2], textures[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                targets[k] = r->createTarget(160, 130);
                ASSERT_NE(targets[k], 0u);
                r->setTarget(targets[k]);
                // Translucent over translucent: premultiplied colour to straighten.
                quad(r, 0, 2, 3, 120, 80, ccc4(200, 80, 30, 120), kAlpha);
                quad(r, 0, 50, 30, 100, 90, ccc4(20, 160, 220, 90), kAlpha);
                quad(r, 0, 0, 0, 6, 130, ccc4(255, 255, 255, 255), kAlpha);
                r->setTarget(0);
            }
            ASSERT_TRUE(r->CCRenderBackend::takeStraight(targets[0], c.rect, textures[0]));
            const size_t live = sdl->liveTargets();
            ASSERT_TRUE(r->takeStraight(targets[1], c.rect, textures[1]));
            ASSERT_NE(textures[0], 0u);
            ASSERT_NE(textures[1], 0u);
            EXPECT_EQ(sdl->liveTargets(), live) << "a target is made or lost by taking its picture";
            const bool whole = c.rect.w == 160 && c.rect.h == 130;
            if (whole) {
                // Spent: refused as a target, drawn as nothing, destroyed without harm.
                r->setTarget(targets[1]);
                quad(r, targets[1], 0, 0, 340, 140, ccc4(255, 255, 255, 255), kAlpha);
            }
            for (CCRenderHandle t : targets) r->destroyTexture(t);
            // Each picture over the same opaque ground, in a half of the frame of its own.
            quad(r, 0, 0, 0, 340, 140, ccc4(90, 90, 90, 255), kAlpha);
            texturedQuad(r, textures[0], 0, 0, (float)c.rect.w, (float)c.rect.h, ccc4(255, 255, 255, 255), kAlpha);
            texturedQuad(r, textures[1], 170, 0, (float)c.rect.w, (float)c.rect.h, ccc4(255, 255, 255, 255), kAlpha);
            std::vector<unsigned char> a, b;
            ASSERT_TRUE(r->readPixels(0, CCPixelRect{0, 0, c.rect.w, c.rect.h}, a));
            ASSERT_TRUE(r->readPixels(0, CCPixelRect{170, 0, c.rect.w, c.rect.h}, b));
            EXPECT_EQ(a, b);
            const unsigned int made = sdl->targetsMade();
            for (CCRenderHandle t : textures) r->destroyTexture(t);
            if (whole) {
                CCRenderHandle again = r->createTarget(160, 130);
                EXPECT_EQ(sdl->targetsMade(), made) << "the handed-over texture was not kept as a spare";
                r->destroyTexture(again);
            }
        }, 340, 140);
    }
}

// A picture of a whole target taken a part at a time (a few rows a frame) shows the pixels of one
// taken at once, whatever the parts' sizes; a target drawn into again from a clear meanwhile
// starts over, and its picture shows the new drawing.
TEST(CCSDLRendererTest, PicturesTakenAPartAtATimeShowTheSamePixels)
{
    const int parts[] = {1, 37 * 160, 161, 130 * 160};  // pixels a call: a row, rows and a bit, all
    for (int part : parts) {
        SCOPED_TRACE(part);
        for (bool redrawn : {false, true}) {
            SCOPED_TRACE(redrawn ? "drawn into again" : "as drawn");
            drawOnce([&](CCRenderBackend* r) {
                auto drawInto = [r](CCRenderHandle target, ccColor4B last) {
                    r->setTarget(target);
                    r->clear(ccc4f(0, 0, 0, 0));
                    quad(r, 0, 2, 3, 120, 80, ccc4(200, 80, 30, 120), kAlpha);
                    quad(r, 0, 50, 30, 100, 90, ccc4(20, 160, 220, 90), kAlpha);
                    quad(r, 0, 0, 0, 6, 130, last, kAlpha);
                    r->setTarget(0);
                };
                const ccColor4B last = redrawn ? ccc4(90, 250, 10, 200) : ccc4(255, 255, 255, 255);
                CCRenderHandle targets[2], textures[2] = {0, 0};
                for (int k = 0; k < 2; ++k) {
                    targets[k] = r->createTarget(160, 130);
                    ASSERT_NE(targets[k], 0u);
                    drawInto(targets[k], last);
                }
                ASSERT_TRUE(r->takeStraight(targets[0], CCPixelRect{0, 0, 160, 130}, textures[0]));
                int calls = 0;
                if (redrawn) {
                    EXPECT_FALSE(r->straightenTargetPart(targets[1], 40 * 160));
                    drawInto(targets[1], ccc4(255, 255, 255, 255));
                    drawInto(targets[1], last);
                }
                while (!r->straightenTargetPart(targets[1], part) && calls < 20000) ++calls;
                EXPECT_GT(calls, part < 160 * 130 ? 0 : -1);
                ASSERT_TRUE(r->takeStraight(targets[1], CCPixelRect{0, 0, 160, 130}, textures[1]));
                ASSERT_NE(textures[0], 0u);
                ASSERT_NE(textures[1], 0u);
                for (CCRenderHandle t : targets) r->destroyTexture(t);
                quad(r, 0, 0, 0, 340, 140, ccc4(90, 90, 90, 255), kAlpha);
                texturedQuad(r, textures[0], 0, 0, 160, 130, ccc4(255, 255, 255, 255), kAlpha);
                texturedQuad(r, textures[1], 170, 0, 160, 130, ccc4(255, 255, 255, 255), kAlpha);
                std::vector<unsigned char> a, b;
                ASSERT_TRUE(r->readPixels(0, CCPixelRect{0, 0, 160, 130}, a));
                ASSERT_TRUE(r->readPixels(0, CCPixelRect{170, 0, 160, 130}, b));
                EXPECT_EQ(a, b);
                for (CCRenderHandle t : textures) r->destroyTexture(t);
            }, 340, 140);
        }
    }
}

// Big blended fills and big sums of additive quads are blended by the renderer itself, on pixels
// read back from SDL: the picture is SDL's own to the byte, clipped or not, partly off the frame
// or in a render target of translucent pixels, and the calls traced are the same.
TEST(CCSDLRendererTest, BigBlendsHereGiveSDLsOwnPixels)
{
    const int kW = 160, kH = 120;
    // A ground that changes everywhere, alpha included, drawn without blending.
    auto ground = [](CCRenderBackend* r, int w, int h) {
        std::vector<unsigned char> px((size_t)w * h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 2654435761u) >> 13);
        CCRenderHandle tex = r->createTexture(w, h, px.data());
        texturedQuad(r, tex, 0, 0, (float)w, (float)h, ccc4(255, 255, 255, 255), {GL_ONE, GL_ZERO});
        r->destroyTexture(tex);
    };
    // Three big quads of a translucent pattern turned about the frame's middle, added.
    auto rays = [](CCRenderBackend* r) {
        CCRenderHandle tex = patternTexture(r, 170);
        for (int i = 0; i < 3; ++i) {
            float a = 0.4f + 0.9f * i, cs = cosf(a), sn = sinf(a);
            float xy[8];
            turnedCorners(80, 60, 60, 35, cs, sn, xy);
            const ccColor4B c = i == 1 ? ccc4(255, 200, 120, 200) : ccc4(255, 255, 255, 255);
            const ccColor4B cols[4] = {c, c, c, c};
            quadAt(r, tex, xy, kWholeTexture, cols, kAdd);
        }
        r->destroyTexture(tex);
    };
    const CCPixelRect clip = {30, 20, 90, 70};
    struct Case
    {
        const char* name;
        std::function<void(CCRenderBackend*)> draw;
        bool blendsHere;  // false: nothing reaches the target
    };
    const Case cases[] = {
        {"translucent fill", [](CCRenderBackend* r) { quad(r, 0, 10.5f, 8, 130, 90, ccc4(250, 20, 90, 120), kAlpha); },
         true},
        {"fill of the whole frame, in bands of rows",
         [](CCRenderBackend* r) { quad(r, 0, 0, 0, 160, 120, ccc4(40, 40, 40, 200), kAlpha); }, true},
        {"fill partly off the frame, clipped",
         [&](CCRenderBackend* r) {
             r->setScissor(true, clip);
             quad(r, 0, -40, -30, 150, 110, ccc4(0, 0, 0, 140), kAlpha);
             r->setScissor(false, clip);
         },
         true},
        {"fill outside its clip box",
         [](CCRenderBackend* r) {
             const CCPixelRect corner = {0, 0, 20, 20};
             r->setScissor(true, corner);
             quad(r, 0, 40, 30, 110, 80, ccc4(200, 200, 0, 100), kAlpha);
             r->setScissor(false, corner);
         },
         false},
        {"fill in a target of translucent pixels",
         [&](CCRenderBackend* r) {
             CCRenderHandle target = r->createTarget(120, 90);
             r->setTarget(target);
             ground(r, 120, 90);
             quad(r, 0, 5, 5, 110, 80, ccc4(30, 60, 240, 77), kAlpha);
             r->setTarget(0);
             texturedQuad(r, target, 20, 15, 120, 90, ccc4(255, 255, 255, 255), kAlpha);
             r->destroyTexture(target);
         },
         true},
        {"additive quads summed", rays, true},
        {"additive quads summed, clipped",
         [&](CCRenderBackend* r) {
             r->setScissor(true, clip);
             rays(r);
             quad(r, 0, 0, 0, 8, 8, ccc4(0, 0, 255, 255), kAlpha);  // the sum is added before it
             r->setScissor(false, clip);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frames[2];
        std::vector<SDLCall> calls[2];
        for (int here = 0; here < 2; ++here) {
            frames[here] = drawOnce(
                [&](CCRenderBackend* r) {
                    sdlRenderer()->setOwnBlends(here == 1);
                    ground(r, kW, kH);
                    sdlRenderer()->setCallTrace(&calls[here]);
                    c.draw(r);
                    sdlRenderer()->setCallTrace(NULL);
                    // Whatever waits is drawn before the frame is read.
                    quad(r, 0, 0, 0, 1, 1, ccc4(0, 0, 0, 255), kAlpha);
                    if (here) {
                        EXPECT_EQ(sdlRenderer()->ownBlendsMatch(), c.blendsHere);
                    }
                },
                kW, kH);
        }
        ASSERT_EQ(frames[0].rgba.size(), frames[1].rgba.size());
        EXPECT_TRUE(frames[0].rgba == frames[1].rgba);
        ASSERT_EQ(calls[0].size(), calls[1].size());
        for (size_t i = 0; i < calls[0].size(); ++i) {
            EXPECT_EQ(calls[0][i].kind, calls[1][i].kind);
            EXPECT_EQ(calls[0][i].x0, calls[1][i].x0);
            EXPECT_EQ(calls[0][i].y1, calls[1][i].y1);
        }
    }
}

// Degenerate and damaged quads draw nothing, reach SDL with nothing and log once per kind.
TEST(CCSDLRendererTest, DegenerateQuadsDrawNothingAndLogOncePerKind)
{
    const float inf = INFINITY, nan = NAN;
    struct Bad
    {
        const char* name;
        float x, y, w, h;
        const char* log;  // the line it logs, or null
    };
    const Bad bad[] = {
        {"zero width", 10, 10, 0, 20, NULL},
        {"zero height", 10, 10, 20, 0, NULL},
        {"NaN corner", nan, 10, 20, 20, "NaN or infinite coordinates"},
        {"infinite size", 10, 10, inf, 20, "NaN or infinite coordinates"},
        {"huge and across the frame", -3e9f, -3e9f, 6e9f, 6e9f, "coordinates far off the target"},
        {"huge and off the frame", 5e8f, 10, 30, 20, "coordinates far off the target"},
        {"far off the frame", 5000, 10, 30, 20, NULL},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        testkit::Harness harness(1, 64, 48, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        std::vector<SDLCall> calls;
        node->fn = [&](CCRenderBackend* r) {
            std::vector<unsigned char> px(4 * 4 * 4, 255);
            CCRenderHandle tex = r->createTexture(4, 4, px.data());
            sdlRenderer()->setCallTrace(&calls);
            for (int i = 0; i < 3; ++i) {
                quad(r, 0, b.x, b.y, b.w, b.h, ccc4(255, 255, 255, 255), kAlpha);
                quad(r, tex, b.x, b.y, b.w, b.h, ccc4(255, 255, 255, 255), kAdd);
            }
            sdlRenderer()->setCallTrace(NULL);
            r->destroyTexture(tex);
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        harness.step(3);
        Frame f = grab(harness);
        for (size_t i = 0; i < f.rgba.size(); i += 4) ASSERT_EQ(f.rgba[i], 0) << "pixel " << i / 4 << " drawn";
        EXPECT_TRUE(calls.empty()) << calls.size() << " calls, the first of kind " << (calls.empty() ? -1 : (int)calls[0].kind);
        int lines = 0;
        for (const std::string& line : harness.logLines())
            if (line.find("CCSDLRenderer::drawTriangles") != std::string::npos) {
                ++lines;
                if (b.log) {
                    EXPECT_NE(line.find(b.log), std::string::npos) << line;
                }
            }
        EXPECT_EQ(lines, b.log ? 1 : 0);
    }
}

namespace {

// 17x16 texels of one colour, but for one odd texel in the last column when `odd`: the quad
// below reads only the first 16 columns, so both textures show the same texels and only the
// one without the odd texel is known to be of one colour.
CCRenderHandle oneColourTexture(CCRenderBackend* r, const unsigned char rgba[4], bool odd)
{
    std::vector<unsigned char> px(17 * 16 * 4);
    for (size_t i = 0; i < px.size(); i += 4) memcpy(&px[i], rgba, 4);
    if (odd) px[16 * 4] ^= 0x55;
    return r->createTexture(17, 16, px.data());
}

const float kFirstSixteenColumns[8] = {0, 1, 16.0f / 17, 1, 0, 0, 16.0f / 17, 0};
const float kFirstSixteenMirrored[8] = {16.0f / 17, 1, 0, 1, 16.0f / 17, 0, 0, 0};

// The texture `make` gives, drawn as one quad over a ground of every level of every channel,
// alpha included (through a target first when asked); `calls` traces that quad's SDL calls alone.
Frame drawOverGround(const std::function<CCRenderHandle(CCRenderBackend*)>& make, float x, float y, float w, float h,
                     ccColor4B tint, const float* uv, bool intoTarget, std::vector<SDLCall>* calls)
{
    const ccColor4B white = ccc4(255, 255, 255, 255);
    return drawOnce([&](CCRenderBackend* r) {
        std::vector<unsigned char> ground(64 * 48 * 4);
        for (size_t i = 0; i < ground.size(); ++i) ground[i] = (unsigned char)((i * 97 + i / 4 * 31) % 256);
        CCRenderHandle g = r->createTexture(64, 48, ground.data());
        CCRenderHandle t = make(r);
        CCRenderHandle target = intoTarget ? r->createTarget(64, 48) : 0;
        if (target) r->setTarget(target);
        texturedQuad(r, g, 0, 0, 64, 48, white, kAlpha);
        sdlRenderer()->setCallTrace(calls);
        texturedQuad(r, t, x, y, w, h, tint, kAlpha, uv);
        sdlRenderer()->setCallTrace(NULL);
        if (target) {
            r->setTarget(0);
            texturedQuad(r, target, 0, 0, 64, 48, white, kAlpha);
            r->destroyTexture(target);
        }
        r->destroyTexture(t);
        r->destroyTexture(g);
    });
}

int differingBytes(const Frame& a, const Frame& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
    return differing;
}

}  // namespace

// A stretched or tinted texture of one colour is drawn as a filled rectangle: the same pixels,
// to the level, as SDL's copy of the same texels, on a ground of every level and in a target.
TEST(CCSDLRendererTest, TexturesOfOneColourFillWhatTheirCopiesDraw)
{
    struct Case
    {
        const char* name;
        unsigned char texel[4];
        float x, y, w, h;
        ccColor4B tint;
        const float* uv;
        bool intoTarget;
        bool filled;  // drawn by a fill rather than a copy
    };
    const ccColor4B white = ccc4(255, 255, 255, 255);
    const Case cases[] = {
        {"dimming layer stretched over the frame", {0, 0, 0, 150}, 0, 0, 64, 48, white, kFirstSixteenColumns, false, true},
        // SDL's clipped stretch can leave an edge row undrawn: it stays a copy.
        {"dimming layer partly off the frame", {0, 0, 0, 150}, -2, -3, 70, 55, white, kFirstSixteenColumns, false, false},
        {"coloured pane stretched at a fraction", {10, 200, 30, 170}, 3.4f, 2.7f, 41.3f, 33.1f, white, kFirstSixteenColumns, false, true},
        {"faint layer, tinted and faded", {255, 255, 255, 1}, 5, 4, 30, 20, ccc4(200, 100, 50, 180), kFirstSixteenColumns, false, true},
        {"opaque pane, tinted", {90, 90, 90, 255}, 5, 4, 16, 16, ccc4(200, 180, 160, 255), kFirstSixteenColumns, false, true},
        {"mirrored and tinted", {40, 80, 160, 200}, 6, 5, 32, 24, ccc4(128, 255, 255, 200), kFirstSixteenMirrored, false, true},
        {"stretched into a render target", {0, 0, 0, 140}, 2, 2, 40, 30, white, kFirstSixteenColumns, true, true},
        // SDL's plain blended copy rounds its blend another way than its fill: it stays a copy.
        {"plain copy at its own size", {0, 0, 0, 150}, 6, 5, 16, 16, white, kFirstSixteenColumns, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame pictures[2];
        std::vector<SDLCall> calls[2];
        for (int odd = 0; odd < 2; ++odd) {
            pictures[odd] = drawOverGround([&](CCRenderBackend* r) { return oneColourTexture(r, c.texel, odd == 1); }, c.x, c.y, c.w, c.h,
                                           c.tint, c.uv, c.intoTarget, &calls[odd]);
        }
        ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
        EXPECT_EQ(differingBytes(pictures[0], pictures[1]), 0);
        ASSERT_EQ(calls[0].size(), 1u);
        ASSERT_EQ(calls[1].size(), 1u);
        EXPECT_EQ(calls[0][0].kind, c.filled ? SDLCall::kFillRect : SDLCall::kCopy);
        EXPECT_NE(calls[1][0].kind, SDLCall::kFillRect) << "the texture with an odd texel was filled";
    }
}

namespace {

enum RowAlpha
{
    kOpaqueRows,
    kTranslucentRows,
    kSomeRowsClear,
};

// 17x16 texels whose rows are each of one colour (pairs of rows alike when `pairs`), but for one
// odd texel in the last column of a middle row when `odd`: the quads below read only the first 16
// columns, so both textures show the same texels and only the one without it has rows of one
// colour.
CCRenderHandle rowColourTexture(CCRenderBackend* r, RowAlpha alpha, bool pairs, bool odd)
{
    std::vector<unsigned char> px(17 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        const int k = pairs ? y / 2 : y;
        const unsigned char a = alpha == kOpaqueRows                   ? 255
                                : alpha == kSomeRowsClear && k % 3 == 0 ? 0
                                                                        : (unsigned char)(30 + k * 14);
        const unsigned char texel[4] = {(unsigned char)(20 + k * 15), (unsigned char)(230 - k * 9),
                                        (unsigned char)(k * 37 % 256), a};
        for (int x = 0; x < 17; ++x) memcpy(&px[(y * 17 + x) * 4], texel, 4);
    }
    if (odd) px[(7 * 17 + 16) * 4 + 1] ^= 0x55;
    return r->createTexture(17, 16, px.data());
}

}  // namespace

// A texture whose rows are each of one colour (a gradient behind a window) stretched or tinted is
// drawn as a filled band per run of rows of one colour: the same pixels, to the level, as SDL's
// copy of the same texels, on a ground of every level and in a target.
TEST(CCSDLRendererTest, TexturesOfOneColourPerRowFillWhatTheirCopiesDraw)
{
    struct Case
    {
        const char* name;
        RowAlpha alpha;
        bool pairs;
        float x, y, w, h;
        ccColor4B tint;
        bool intoTarget;
        int fills;  // fill calls drawing it (0: a copy draws it)
    };
    const ccColor4B white = ccc4(255, 255, 255, 255);
    const Case cases[] = {
        {"opaque gradient stretched over the frame", kOpaqueRows, false, 0, 0, 64, 48, white, false, 16},
        {"translucent rows stretched at a fraction", kTranslucentRows, false, 3.4f, 2.7f, 41.3f, 33.1f, white, false, 16},
        {"rows in pairs: one band per pair", kOpaqueRows, true, 2, 1, 50, 45, white, false, 8},
        {"squeezed into fewer rows than texels", kTranslucentRows, false, 4, 6, 40, 7, white, false, 7},
        {"clear rows draw nothing", kSomeRowsClear, false, 1, 2, 60, 40, white, false, 10},
        {"tinted and faded at its own size", kTranslucentRows, false, 5, 4, 16, 16, ccc4(200, 100, 50, 180), false, 16},
        {"stretched into a render target", kTranslucentRows, false, 2, 2, 40, 30, white, true, 16},
        // SDL's plain blended copy rounds its blend another way than its fill: it stays a copy.
        {"plain copy at its own size", kTranslucentRows, false, 6, 5, 16, 16, white, false, 0},
        // SDL's clipped stretch can leave an edge row undrawn: it stays a copy.
        {"partly off the frame", kOpaqueRows, false, -2, -3, 70, 55, white, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame pictures[2];
        std::vector<SDLCall> calls[2];
        for (int odd = 0; odd < 2; ++odd) {
            pictures[odd] = drawOverGround([&](CCRenderBackend* r) { return rowColourTexture(r, c.alpha, c.pairs, odd == 1); }, c.x, c.y, c.w, c.h,
                                           c.tint, kFirstSixteenColumns, c.intoTarget, &calls[odd]);
        }
        ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
        EXPECT_EQ(differingBytes(pictures[0], pictures[1]), 0);
        int fills = 0;
        for (const SDLCall& call : calls[0]) fills += call.kind == SDLCall::kFillRect;
        if (c.fills > 0) {
            EXPECT_EQ(fills, c.fills);
            EXPECT_EQ(calls[0].size(), (size_t)fills);
        } else {
            EXPECT_EQ(fills, 0);
        }
        for (const SDLCall& call : calls[1]) EXPECT_NE(call.kind, SDLCall::kFillRect) << "the texture with an odd texel was filled";
    }
}

// Quads that blend or add nothing (a clear texture, a node faded out) make no SDL call and
// leave the picture as it was; a modulating one still darkens.
TEST(CCSDLRendererTest, ClearQuadsDrawNothing)
{
    const unsigned char clear[4] = {0, 0, 0, 0}, grey[4] = {120, 120, 120, 200};
    struct Case
    {
        const char* name;
        const unsigned char* texel;
        ccColor4B tint;
        ccBlendFunc blend;
        bool drawn;
    };
    const Case cases[] = {
        {"clear hit area stretched", clear, ccc4(255, 255, 255, 255), kAlpha, false},
        {"clear texture added", clear, ccc4(255, 255, 255, 255), kAdd, false},
        {"faded out", grey, ccc4(255, 255, 255, 0), kAlpha, false},
        {"faded out and added", grey, ccc4(255, 255, 255, 0), kAdd, false},
        {"clear texture modulating", clear, ccc4(255, 255, 255, 255), kMod, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDLCall> calls;
        Frame picture = drawOnce([&](CCRenderBackend* r) {
            gentleGround(r, 64, 48);
            CCRenderHandle t = oneColourTexture(r, c.texel, false);
            sdlRenderer()->setCallTrace(&calls);
            texturedQuad(r, t, 2.5f, 3, 50, 40, c.tint, c.blend);
            sdlRenderer()->setCallTrace(NULL);
            r->destroyTexture(t);
        });
        Frame ground = drawOnce([&](CCRenderBackend* r) { gentleGround(r, 64, 48); });
        EXPECT_EQ(!calls.empty(), c.drawn);
        EXPECT_EQ(picture.rgba != ground.rgba, c.drawn);
    }
}

// A stretched backdrop drawn on frame after frame is stretched once and then copied at its size:
// each frame shows the picture of the first within two levels (SDL's plain and stretching
// blends round apart); an upload to the texture, a clip across it or a tint stretch it again.
// A turned one (a picture stored on its side) is kept as the pixels its turned copy left and shows
// the first frame's picture exactly, clipped or not; over most of the frame, from its first frame.
TEST(CCSDLRendererTest, SteadyStretchedBackdropIsStretchedOnce)
{
    struct Case
    {
        const char* name;
        int changeAt;     // the frame whose draw uploads new texels first, or -1
        bool clipped;     // drawn partly outside the scissor box
        ccColor4B tint;
        bool kept;        // later frames copy the kept stretch
        bool turned;      // the texture runs a quarter turn round on the screen
        bool opaque;      // every texel's alpha is 255
        bool backdrop;    // over most of the frame (else over less than half of it)
    };
    const ccColor4B white = ccc4(255, 255, 255, 255);
    const Case cases[] = {
        {"steady backdrop", -1, false, white, true, false, false, true},
        {"backdrop whose texels change", 2, false, white, true, false, false, true},
        {"backdrop cut by the scissor box", -1, true, white, false, false, false, true},
        {"tinted backdrop", -1, false, ccc4(200, 255, 255, 255), false, false, false, true},
        {"turned picture", -1, false, white, true, true, false, false},
        {"opaque turned picture", -1, false, white, true, true, true, false},
        {"turned picture whose texels change", 2, false, white, true, true, false, false},
        {"turned picture cut by the scissor box", -1, true, white, true, true, false, false},
        {"tinted turned picture", -1, false, ccc4(200, 255, 255, 255), false, true, false, false},
        {"turned backdrop", -1, false, white, true, true, false, true},
    };
    const float kTurned[8] = {1, 1, 1, 0, 0, 1, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frameW = c.backdrop ? 256 : 320, frameH = c.backdrop ? 192 : 240;
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle tex = 0;
        std::vector<unsigned char> px(48 * 40 * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
        if (c.opaque)
            for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        int frame = 0;
        std::vector<std::vector<SDLCall>> calls(5);
        node->fn = [&](CCRenderBackend* r) {
            if (!tex) tex = r->createTexture(48, 40, px.data());
            if (frame == c.changeAt) {
                for (size_t i = 3; i < px.size(); i += 4) px[i] = (unsigned char)(255 - px[i]);
                r->updateTexture(tex, 0, 0, 48, 40, px.data());
            }
            gentleGround(r, frameW, frameH);
            if (c.clipped) r->setScissor(true, CCPixelRect{0, 0, 150, 192});
            sdlRenderer()->setCallTrace(&calls[frame]);
            texturedQuad(r, tex, 20, 12, 200, 160, c.tint, kAlpha, c.turned ? kTurned : kWholeTexture);
            sdlRenderer()->setCallTrace(NULL);
            if (c.clipped) r->setScissor(false, CCPixelRect{0, 0, 0, 0});
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        Frame first, afterChange;
        for (frame = 0; frame < 5; ++frame) {
            harness.step(1);
            Frame f = grab(harness);
            if (frame == 0) first = f;
            if (frame == c.changeAt) afterChange = f;
            const Frame& expected = c.changeAt >= 0 && frame >= c.changeAt ? afterChange : first;
            int far = 0;
            for (size_t i = 0; i < f.rgba.size(); ++i) far += std::abs(f.rgba[i] - expected.rgba[i]) > (c.turned ? 0 : 2);
            EXPECT_EQ(far, 0) << "frame " << frame;
            ASSERT_EQ(calls[frame].size(), 1u) << "frame " << frame;
            // The kept stretch shows as a copy at its own size; the first frame and the one of an
            // upload stretch.
            const SDLCall& call = calls[frame][0];
            bool copiedAtSize = call.src[2] == (int)call.dst[2] && call.src[3] == (int)call.dst[3];
            bool eager = c.turned && c.backdrop;
            bool expectKept = c.kept && (eager || (frame >= 1 && frame != c.changeAt));
            EXPECT_EQ(copiedAtSize, expectKept) << "frame " << frame;
        }
        EXPECT_FALSE(afterChange.rgba.empty() && c.changeAt >= 0);
        if (tex) CCRenderBackend::current()->destroyTexture(tex);
    }
}

// A stretch drawn into the frame and then into a render target (a kept picture being made) has
// not been drawn twice running in one place: it is stretched there, not kept in a target of its
// own that the picture would never draw from; drawn into that target again, it is kept.
TEST(CCSDLRendererTest, AStretchIsKeptWhenDrawnTwiceIntoTheSameTarget)
{
    const int frameW = 256, frameH = 192;
    testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    RawDraw* node = new RawDraw();
    CCRenderHandle tex = 0, target = 0;
    std::vector<unsigned char> px(48 * 40 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
    int frame = 0;
    std::vector<std::vector<SDLCall>> calls(4);
    node->fn = [&](CCRenderBackend* r) {
        if (!tex) tex = r->createTexture(48, 40, px.data());
        if (!target) target = r->createTarget(frameW, frameH);
        if (frame >= 1) r->setTarget(target);
        sdlRenderer()->setCallTrace(&calls[frame]);
        texturedQuad(r, tex, 20, 12, 200, 160, ccc4(255, 255, 255, 255), kAlpha, kWholeTexture);
        sdlRenderer()->setCallTrace(NULL);
        if (frame >= 1) r->setTarget(0);
    };
    scene->addChild(node);
    node->release();
    CCDirector::sharedDirector()->runWithScene(scene);
    const bool expectKept[4] = {false, false, true, true};
    for (frame = 0; frame < 4; ++frame) {
        harness.step(1);
        ASSERT_EQ(calls[frame].size(), 1u) << "frame " << frame;
        const SDLCall& call = calls[frame][0];
        const bool copiedAtSize = call.src[2] == (int)call.dst[2] && call.src[3] == (int)call.dst[3];
        EXPECT_EQ(copiedAtSize, expectKept[frame]) << "frame " << frame;
    }
    CCRenderBackend::current()->destroyTexture(target);
    CCRenderBackend::current()->destroyTexture(tex);
}

// A window over a gradient backdrop (rows of one colour, stretched over the frame) and a stretched
// panel: the backdrop is filled band by band and keeps nothing, so the panel's kept copy takes the
// spare made with the frame and no target is made in the frames after the first.
TEST(CCSDLRendererTest, AGradientBackdropLeavesTheFrameSizeSpareToThePanel)
{
    const int frameW = 256, frameH = 192, kFrames = 4;
    testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    RawDraw* node = new RawDraw();
    CCRenderHandle backdrop = 0, panel = 0;
    std::vector<unsigned char> rows(16 * 16 * 4), px(48 * 40 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const unsigned char texel[4] = {(unsigned char)(10 + y * 4), (unsigned char)(20 + y * 3), (unsigned char)(60 + y * 8), 255};
            memcpy(&rows[(y * 16 + x) * 4], texel, 4);
        }
    for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
    int frame = 0;
    std::vector<std::vector<SDLCall>> calls(kFrames);
    node->fn = [&](CCRenderBackend* r) {
        if (!backdrop) backdrop = r->createTexture(16, 16, rows.data());
        if (!panel) panel = r->createTexture(48, 40, px.data());
        sdlRenderer()->setCallTrace(&calls[frame]);
        texturedQuad(r, backdrop, 0, 0, (float)frameW, (float)frameH, ccc4(255, 255, 255, 255), kAlpha);
        texturedQuad(r, panel, 20, 12, 200, 160, ccc4(255, 255, 255, 255), kAlpha);
        sdlRenderer()->setCallTrace(NULL);
    };
    scene->addChild(node);
    node->release();
    CCDirector::sharedDirector()->runWithScene(scene);
    unsigned int madeAtFirst = 0;
    for (frame = 0; frame < kFrames; ++frame) {
        harness.step(1);
        if (frame == 0) madeAtFirst = sdlRenderer()->targetsMade();
        EXPECT_EQ(sdlRenderer()->targetsMade(), madeAtFirst) << "frame " << frame;
        // Sixteen bands, then the panel: stretched at first, kept from its second frame on.
        ASSERT_EQ(calls[frame].size(), 17u) << "frame " << frame;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(calls[frame][i].kind, SDLCall::kFillRect) << "frame " << frame;
        const SDLCall& copy = calls[frame][16];
        EXPECT_EQ(copy.kind, SDLCall::kCopy);
        EXPECT_EQ(copy.src[2] == (int)copy.dst[2] && copy.src[3] == (int)copy.dst[3], frame >= 1) << "frame " << frame;
    }
    CCRenderBackend::current()->destroyTexture(panel);
    CCRenderBackend::current()->destroyTexture(backdrop);
}

// A window whose first frame draws several big stretched copies: asked with that frame
// (prepareKeepsAfterFrame), each copy takes its target at the frame's end, so the frames that
// keep them one by one make none; unasked, the keeping frames make them. The pixels are the same.
TEST(CCSDLRendererTest, CopiesOfAWindowsFirstFrameTakeTheirTargetsWithIt)
{
    const int frameW = 256, frameH = 192, kFrames = 6;
    // Big copies all (from 128 x 128 pixels): small ones are kept in memory the process holds.
    const int boxes[3][4] = {{8, 8, 200, 160}, {40, 20, 180, 140}, {100, 40, 150, 130}};
    std::vector<unsigned char> px(48 * 40 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
    std::vector<unsigned char> lastFrame[2];
    for (bool prepare : {true, false}) {
        SCOPED_TRACE(prepare ? "asked with the first frame" : "not asked");
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle tex[3] = {0, 0, 0};
        int frame = 0;
        node->fn = [&](CCRenderBackend* r) {
            for (int i = 0; i < 3; ++i)
                if (!tex[i]) tex[i] = r->createTexture(48, 40, px.data());
            if (frame == 0 && prepare) r->prepareKeepsAfterFrame();
            quad(r, 0, 0, 0, (float)frameW, (float)frameH, ccc4(90, 90, 90, 255), kAlpha);
            for (int i = 0; i < 3; ++i)
                texturedQuad(r, tex[i], (float)boxes[i][0], (float)boxes[i][1], (float)boxes[i][2], (float)boxes[i][3],
                             ccc4(255, 255, 255, 255), kAlpha);
            if (frame == kFrames - 1) {
                ASSERT_TRUE(r->readPixels(0, CCPixelRect{0, 0, frameW, frameH}, lastFrame[prepare]));
            }
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        harness.step(1);
        const unsigned int madeWithFirst = sdlRenderer()->targetsMade();
        for (frame = 1; frame < kFrames; ++frame) harness.step(1);
        if (prepare)
            EXPECT_EQ(sdlRenderer()->targetsMade(), madeWithFirst) << "no target made after the first frame";
        else
            EXPECT_GT(sdlRenderer()->targetsMade(), madeWithFirst) << "the keeping frames made their targets";
        for (CCRenderHandle t : tex) CCRenderBackend::current()->destroyTexture(t);
    }
    ASSERT_FALSE(lastFrame[0].empty());
    EXPECT_EQ(lastFrame[0], lastFrame[1]);
}

// Kept copies take the targets of copies let go before, and targets made ahead by prepareKeeps,
// when those are big enough: a copy kept in a bigger target that still holds another picture
// shows what the same copy kept in a fresh target shows. Each case draws picture A kept for two
// frames, then nothing of it (it is let go), then picture B at another size and place.
TEST(CCSDLRendererTest, KeptCopiesInSpareTargetsShowTheSamePicture)
{
    struct Case
    {
        const char* name;
        bool turned;    // B runs a quarter turn round on the screen
        bool prepare;   // prepareKeeps runs until done before the first frame's draws
        bool aTurned;   // A, let go before B, is a turned copy (kept in a texture not drawn into)
    };
    const Case cases[] = {
        {"stretched copy in the spare of another", false, false, false},
        {"stretched copy in a prepared target", false, true, false},
        {"turned copy in the spare of another", true, false, false},
        {"turned copy through a prepared target", true, true, false},
        {"stretched copy after a turned one let go", false, false, true},
    };
    const float kTurned[8] = {1, 1, 1, 0, 0, 1, 0, 0};
    const int frameW = 256, frameH = 192, kFrames = 7, kFirstB = 4;
    std::vector<unsigned char> pxA(40 * 30 * 4), pxB(48 * 40 * 4);
    for (size_t i = 0; i < pxA.size(); ++i) pxA[i] = (unsigned char)((i * 31 + i / 4 * 11) % 256 | 0x40);
    for (size_t i = 0; i < pxB.size(); ++i) pxB[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
    // Picture B alone, from a fresh renderer: its kept copy's frames against its first frame.
    auto runB = [&](const Case& c, bool withA) {
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle texA = 0, texB = 0;
        int frame = 0;
        std::vector<std::vector<SDLCall>> calls(kFrames);
        node->fn = [&](CCRenderBackend* r) {
            if (!texA) texA = r->createTexture(40, 30, pxA.data());
            if (!texB) texB = r->createTexture(48, 40, pxB.data());
            if (frame == 0 && c.prepare) {
                // What it would make was made with the frame: nothing is left for a later frame.
                const unsigned int made = sdlRenderer()->targetsMade();
                EXPECT_FALSE(r->prepareKeeps());
                EXPECT_EQ(sdlRenderer()->targetsMade(), made);
            }
            gentleGround(r, frameW, frameH);
            if (withA && frame < 2)
                texturedQuad(r, texA, 4, 6, 240, 176, ccc4(255, 255, 255, 255), kAlpha, c.aTurned ? kTurned : kWholeTexture);
            if (frame >= kFirstB) {
                sdlRenderer()->setCallTrace(&calls[frame]);
                texturedQuad(r, texB, 30, 14, 190, 150, ccc4(255, 255, 255, 255), kAlpha,
                             c.turned ? kTurned : kWholeTexture);
                sdlRenderer()->setCallTrace(NULL);
            }
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        std::vector<Frame> frames;
        for (frame = 0; frame < kFrames; ++frame) {
            harness.step(1);
            frames.push_back(grab(harness));
            if (frame >= kFirstB + 1) {
                // Kept from B's second frame on: a copy at its own size.
                EXPECT_EQ(calls[frame].size(), 1u) << "frame " << frame;
                if (calls[frame].size() == 1) {
                    const SDLCall& call = calls[frame][0];
                    EXPECT_TRUE(call.src[2] == (int)call.dst[2] && call.src[3] == (int)call.dst[3]) << "frame " << frame;
                }
            }
        }
        CCRenderBackend::current()->destroyTexture(texA);
        CCRenderBackend::current()->destroyTexture(texB);
        return frames;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Frame> fresh = runB(c, false), reused = runB(c, true);
        for (int frame = kFirstB; frame < kFrames; ++frame) {
            int far = 0;
            for (size_t i = 0; i < reused[frame].rgba.size(); ++i)
                far += std::abs(reused[frame].rgba[i] - fresh[frame].rgba[i]) > 0;
            EXPECT_EQ(far, 0) << "frame " << frame << ": the same copy kept elsewhere";
            far = 0;
            for (size_t i = 0; i < reused[frame].rgba.size(); ++i)
                far += std::abs(reused[frame].rgba[i] - fresh[kFirstB].rgba[i]) > (c.turned ? 0 : 2);
            EXPECT_EQ(far, 0) << "frame " << frame << ": against B's first, drawn directly";
        }
    }
}

// A turned or mirrored picture kept from its second frame is made here, not by SDL's turned
// copy, wherever SDL's placement is known (box sides both even or both odd, corners not left of
// or above the frame at a fraction): every later frame shows exactly what SDL's own turned copy
// drew on the first, for each turn and mirror, stretched by whole and broken factors, opaque or
// not, at whole and fractional places and partly off the frame; other boxes stay with SDL.
TEST(CCSDLRendererTest, TurnedPicturesKeptShowWhatSDLsTurnedCopyDrew)
{
    // Three frames of one picture drawn with the given texture mapping: each frame's pixels and
    // the SDL calls it made.
    struct Run
    {
        std::vector<Frame> frames;
        std::vector<std::vector<SDLCall>> calls = std::vector<std::vector<SDLCall>>(3);
    };
    auto run = [](int frameW, int frameH, int texW, int texH, bool opaque, float x, float y, float w, float h,
                  const float* uv) {
        Run out;
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle tex = 0;
        std::vector<unsigned char> px((size_t)texW * texH * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
        if (opaque)
            for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        int frame = 0;
        node->fn = [&](CCRenderBackend* r) {
            if (!tex) tex = r->createTexture(texW, texH, px.data());
            gentleGround(r, frameW, frameH);
            sdlRenderer()->setCallTrace(&out.calls[frame]);
            texturedQuad(r, tex, x, y, w, h, ccc4(255, 255, 255, 255), kAlpha, uv);
            sdlRenderer()->setCallTrace(NULL);
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        for (frame = 0; frame < 3; ++frame) {
            harness.step(1);
            out.frames.push_back(grab(harness));
        }
        if (tex) CCRenderBackend::current()->destroyTexture(tex);
        return out;
    };
    struct Mapping
    {
        const char* name;
        float uv[8];
    };
    const Mapping mappings[] = {
        {"quarter turn", {1, 1, 1, 0, 0, 1, 0, 0}},
        {"three quarters", {0, 0, 0, 1, 1, 0, 1, 1}},
        {"quarter turn mirrored", {1, 0, 1, 1, 0, 0, 0, 1}},
        {"three quarters mirrored", {0, 1, 0, 0, 1, 1, 1, 0}},
        {"mirrored across", {1, 1, 0, 1, 1, 0, 0, 0}},
        {"mirrored down", {0, 0, 1, 0, 0, 1, 1, 1}},
        {"half turn", {1, 0, 0, 0, 1, 1, 0, 1}},
    };
    struct Place
    {
        const char* name;
        float x, y, w, h;  // GL coordinates, y up
    };
    const Place places[] = {
        {"even sides", 20, 12, 200, 160},
        {"odd sides at fractions", 21.5f, 13.25f, 151, 121},
        {"sides of both kinds", 20, 12, 150, 121},
        {"partly off the left and top", -30, 130, 180, 140},
        {"off the left and top at fractions", -30.5f, 130.5f, 180, 140},
    };
    for (bool opaque : {false, true})
        for (const Mapping& m : mappings)
            for (const Place& p : places) {
                SCOPED_TRACE(std::string(m.name) + ", " + p.name + (opaque ? ", opaque" : ""));
                const Run r = run(320, 240, 48, 40, opaque, p.x, p.y, p.w, p.h, m.uv);
                for (int frame = 0; frame < 3; ++frame) {
                    ASSERT_EQ(r.calls[frame].size(), 1u) << "frame " << frame;
                    EXPECT_EQ(r.calls[frame][0].kind, frame == 0 ? SDLCall::kCopyEx : SDLCall::kCopy) << "frame " << frame;
                    if (frame == 0) continue;
                    int differ = 0;
                    for (size_t i = 0; i < r.frames[frame].rgba.size(); ++i)
                        differ += r.frames[frame].rgba[i] != r.frames[0].rgba[i];
                    EXPECT_EQ(differ, 0) << "frame " << frame;
                }
            }
    // A picture turned over the whole frame (the logo) is kept from its first frame; opaque, it
    // is copied without blending, which leaves the same pixels.
    const float kQuarter[8] = {1, 1, 1, 0, 0, 1, 0, 0};
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque backdrop" : "backdrop");
        const Run r = run(160, 120, 30, 40, opaque, 0, 0, 160, 120, kQuarter);
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(r.calls[frame].size(), 1u) << "frame " << frame;
            EXPECT_EQ(r.calls[frame][0].kind, SDLCall::kCopy) << "frame " << frame;
            EXPECT_EQ(r.calls[frame][0].blended, !opaque) << "frame " << frame;
            EXPECT_TRUE(r.frames[frame].rgba == r.frames[0].rgba) << "frame " << frame;
        }
    }
}

// Additive draws into a render target wait as one sum until something else touches the target:
// a run of them (a label's rim), then a normal draw and more adds, leaves exactly the pixels it
// leaves when the target is read after every draw (each add then reaches the target alone), also
// when the adds saturate, and a target drawn from while adds wait shows them.
TEST(CCSDLRendererTest, AddsIntoATargetInARowLeaveWhatEachAloneLeaves)
{
    std::vector<unsigned char> results[2];
    for (int eachAlone = 0; eachAlone < 2; ++eachAlone) {
        Frame f = drawOnce([&](CCRenderBackend* r) {
            CCRenderHandle pattern = patternTexture(r, 160);
            CCRenderHandle flat = patternTexture(r, 255, true);
            CCRenderHandle target = r->createTarget(40, 30);
            ASSERT_NE(target, 0u);
            std::vector<unsigned char> scratch;
            const CCPixelRect whole = {0, 0, 40, 30};
            auto settle = [&] {
                if (eachAlone) r->readPixels(target, whole, scratch);
            };
            r->setTarget(target);
            r->clear(ccc4f(0, 0, 0, 0));
            for (int i = 0; i < 12; ++i) {
                float a = 0.5236f * i;
                texturedQuad(r, pattern, 8 + 3 * cosf(a), 6 + 3 * sinf(a), 20, 14, ccc4(255, 180, 60, 255), kAdd);
                settle();
            }
            texturedQuad(r, flat, 2, 2, 10, 10, ccc4(255, 255, 255, 255), kAlpha);
            settle();
            for (int i = 0; i < 6; ++i) {
                texturedQuad(r, flat, 4.5f + i, 3.25f, 16, 12, ccc4(200, 200, 255, 200), {GL_ONE, GL_ONE});
                settle();
            }
            r->setTarget(0);
            // Drawn from before anything else touches it: the waiting adds are in.
            texturedQuad(r, target, 0, 0, 40, 30, ccc4(255, 255, 255, 255), kAlpha);
            r->setTarget(target);
            texturedQuad(r, pattern, 20, 10, 16, 16, ccc4(255, 255, 255, 255), kAdd);
            r->setTarget(0);
            texturedQuad(r, target, 20, 14, 40, 30, ccc4(255, 255, 255, 255), kAlpha);
            EXPECT_TRUE(r->readPixels(target, whole, results[eachAlone]));
            r->destroyTexture(target);
            r->destroyTexture(pattern);
            r->destroyTexture(flat);
        });
        results[eachAlone].insert(results[eachAlone].end(), f.rgba.begin(), f.rgba.end());
    }
    ASSERT_FALSE(results[0].empty());
    EXPECT_EQ(results[0], results[1]);
}

namespace {

// A 16x12 panel whose corners are clear, like a rounded window frame: opaque from one texel in.
CCRenderHandle roundedPanel(CCRenderBackend* r)
{
    std::vector<unsigned char> px(16 * 12 * 4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &px[(y * 16 + x) * 4];
            p[0] = (unsigned char)(40 + x * 9), p[1] = (unsigned char)(60 + y * 11), p[2] = 90, p[3] = 255;
            bool corner = (x == 0 || x == 15) && (y == 0 || y == 11);
            if (corner) p[3] = 0;
            if ((x == 1 || x == 14) && (y == 0 || y == 11)) p[3] = 120;
        }
    return r->createTexture(16, 12, px.data());
}

}  // namespace

// A cover's panel stretched over a big box is kept from its first frame: that frame already shows
// what the frames after it show without a cover (where SDL's blending stretch draws the first and
// the kept stretch the rest), and no frame stretches it while blending.
TEST(CCSDLRendererTest, StretchedCoverIsKeptFromItsFirstFrame)
{
    const int frameW = 256, frameH = 192, kFrames = 3;
    struct Run
    {
        std::vector<Frame> frames;
        std::vector<std::vector<SDLCall>> calls;
    };
    auto draw = [&](bool cover) {
        Run run;
        run.calls.resize(kFrames);
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle panel = 0;
        int frame = 0;
        node->fn = [&](CCRenderBackend* r) {
            if (!panel) panel = roundedPanel(r);
            // 15 times the panel's size: 240 x 180 pixels at (8, 6).
            const float xy[8] = {8, 6, 248, 6, 8, 186, 248, 186};
            const ccColor4B white[4] = {ccc4(255, 255, 255, 255), ccc4(255, 255, 255, 255),
                                        ccc4(255, 255, 255, 255), ccc4(255, 255, 255, 255)};
            if (cover) coverAt(r, panel, xy);
            gentleGround(r, frameW, frameH);
            sdlRenderer()->setCallTrace(&run.calls[frame]);
            quadAt(r, panel, xy, kWholeTexture, white, kAlpha);
            sdlRenderer()->setCallTrace(NULL);
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        for (frame = 0; frame < kFrames; ++frame) {
            harness.step(1);
            run.frames.push_back(grab(harness));
        }
        CCRenderBackend::current()->destroyTexture(panel);
        return run;
    };
    auto stretches = [](const std::vector<SDLCall>& calls) {
        int n = 0;
        for (const SDLCall& c : calls) n += c.kind == SDLCall::kCopy && (c.src[2] != (int)c.dst[2] || c.src[3] != (int)c.dst[3]);
        return n;
    };
    const Run plain = draw(false), covered = draw(true);
    EXPECT_EQ(stretches(plain.calls[0]), 1) << "without a cover the first frame is SDL's blending stretch";
    ASSERT_GE(plain.frames.size(), 2u);
    ASSERT_TRUE(plain.frames[0].rgba != plain.frames[1].rgba) << "the case does not tell the two stretches apart";
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(stretches(covered.calls[frame]), 0);
        const std::vector<unsigned char>& expected = plain.frames[std::max(frame, 1)].rgba;
        ASSERT_EQ(covered.frames[frame].rgba.size(), expected.size());
        int differing = 0;
        for (size_t i = 0; i < expected.size(); ++i) differing += covered.frames[frame].rgba[i] != expected[i];
        EXPECT_EQ(differing, 0);
    }
}

// A cover's stretched panel made ahead, before its screen draws it, waits undrawn for it: the
// screen's first frame takes the kept stretch, the pixels a covered first frame shows, even
// without a cover. Only the newest such panel waits, and only so many frames; one let go is
// stretched again by SDL when it comes.
TEST(CCSDLRendererTest, CoverMadeAheadWaitsForItsScreen)
{
    const int frameW = 256, frameH = 192;
    // 15 times the panel's size at (8, 6), or 14 times at (16, 12).
    const float big[8] = {8, 6, 248, 6, 8, 186, 248, 186};
    const float other[8] = {16, 12, 240, 12, 16, 180, 240, 180};
    enum Step
    {
        kWait,
        kPrepareBig,
        kPrepareOther,
        kDraw,
    };
    struct Run
    {
        std::vector<int> stretches;  // per drawing of the panel: SDL's stretches of it
        std::vector<std::vector<unsigned char>> frames;
    };
    auto run = [&](const std::vector<std::pair<Step, int>>& steps) {
        Run out;
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle panel = 0;
        Step step = kWait;
        std::vector<SDLCall> calls;
        node->fn = [&](CCRenderBackend* r) {
            if (!panel) panel = roundedPanel(r);
            const ccColor4B white = ccc4(255, 255, 255, 255);
            if (step == kPrepareBig || step == kPrepareOther) {
                CCRenderVertex q[4];
                const float* xy = step == kPrepareBig ? big : other;
                for (int i = 0; i < 4; ++i)
                    q[i] = {xy[i * 2], xy[i * 2 + 1], kWholeTexture[i * 2], kWholeTexture[i * 2 + 1], white};
                r->prepareCover(panel, q);
            }
            gentleGround(r, frameW, frameH);
            if (step != kDraw) return;
            const ccColor4B c[4] = {white, white, white, white};
            calls.clear();
            sdlRenderer()->setCallTrace(&calls);
            quadAt(r, panel, big, kWholeTexture, c, kAlpha);
            sdlRenderer()->setCallTrace(NULL);
            int n = 0;
            for (const SDLCall& call : calls)
                n += call.kind == SDLCall::kCopy && (call.src[2] != (int)call.dst[2] || call.src[3] != (int)call.dst[3]);
            out.stretches.push_back(n);
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        for (const auto& s : steps) {
            step = s.first;
            harness.step(s.second);
            if (step == kDraw) out.frames.push_back(grab(harness).rgba);
        }
        CCRenderBackend::current()->destroyTexture(panel);
        return out;
    };
    // Drawn twice in a row without anything made ahead: SDL's blending stretch, then the kept one.
    const Run plain = run({{kWait, 1}, {kDraw, 1}, {kDraw, 1}});
    ASSERT_EQ(plain.stretches, (std::vector<int>{1, 0}));
    ASSERT_TRUE(plain.frames[0] != plain.frames[1]) << "the case does not tell the two stretches apart";
    const unsigned int kWaited = 600;
    struct Case
    {
        const char* what;
        std::vector<std::pair<Step, int>> steps;
        int stretches;  // of the panel's first drawing
    };
    const Case cases[] = {
        {"made ahead, drawn next frame", {{kWait, 1}, {kPrepareBig, 1}, {kDraw, 1}}, 0},
        {"made ahead, drawn after a long wait", {{kWait, 1}, {kPrepareBig, 1}, {kWait, (int)kWaited - 1}, {kDraw, 1}}, 0},
        {"made ahead, waited too long", {{kWait, 1}, {kPrepareBig, 1}, {kWait, (int)kWaited + 1}, {kDraw, 1}}, 1},
        {"made ahead, then another", {{kWait, 1}, {kPrepareBig, 1}, {kPrepareOther, 1}, {kDraw, 1}}, 1},
        {"another, then made ahead", {{kWait, 1}, {kPrepareOther, 1}, {kPrepareBig, 1}, {kDraw, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run r = run(c.steps);
        ASSERT_EQ(r.stretches.size(), 1u);
        EXPECT_EQ(r.stretches[0], c.stretches);
        EXPECT_TRUE(r.frames[0] == plain.frames[c.stretches ? 0 : 1]);
    }
}

// A cover declared for a panel drawn later in the frame leaves out the draws wholly under the
// panel's opaque texels and draws everything else (across its edge, under its clear corners,
// into a target, after it), in parts where a copy goes partly under it: the same pixels, to the
// level, as without the cover. A cover that does not come logs once and is not taken again.
TEST(CCSDLRendererTest, CoverLeavesOutOnlyWhatItHides)
{
    struct Run
    {
        Frame frame;
        std::vector<SDLCall> calls;
    };
    auto draw = [](bool cover) {
        Run run;
        run.frame = drawOnce([&](CCRenderBackend* r) {
            std::vector<unsigned char> ground(64 * 48 * 4);
            for (size_t i = 0; i < ground.size(); i += 4)
                ground[i] = (unsigned char)(i / 4 % 64 * 3), ground[i + 1] = (unsigned char)(i / 256 * 5),
                ground[i + 2] = 30, ground[i + 3] = 255;
            CCRenderHandle groundTex = r->createTexture(64, 48, ground.data());
            std::vector<unsigned char> white(4 * 4 * 4, 255);
            CCRenderHandle whiteTex = r->createTexture(4, 4, white.data());
            CCRenderHandle panel = roundedPanel(r);
            CCRenderHandle target = r->createTarget(8, 8);
            sdlRenderer()->setCallTrace(&run.calls);
            // The panel goes 3x stretched at (8, 6): opaque from (8 + 3 + 1, 6 + 3 + 1) in.
            const float xy[8] = {8, 6, 56, 6, 8, 42, 56, 42};
            const ccColor4B opaque[4] = {ccc4(255, 255, 255, 255), ccc4(255, 255, 255, 255),
                                         ccc4(255, 255, 255, 255), ccc4(255, 255, 255, 255)};
            if (cover) coverAt(r, panel, xy);
            texturedQuad(r, groundTex, 0, 0, 64, 48, ccc4(255, 255, 255, 255), kAlpha);           // 0: in parts
            texturedQuad(r, whiteTex, 20, 16, 10, 10, ccc4(200, 0, 0, 255), kAlpha);              // 1: hidden
            quad(r, 0, 30, 20, 8, 8, ccc4(0, 0, 200, 128), kAdd);                                 // 2: hidden
            texturedQuad(r, whiteTex, 50, 20, 10, 8, ccc4(0, 200, 0, 255), kAlpha);               // 3: across
            texturedQuad(r, whiteTex, 8, 6, 3, 3, ccc4(250, 250, 0, 255), kAlpha);                // 4: corner
            r->setTarget(target);
            texturedQuad(r, whiteTex, 0, 0, 8, 8, ccc4(0, 250, 250, 255), kAlpha);                // 5: target
            r->setTarget(0);
            texturedQuad(r, target, 24, 20, 8, 8, ccc4(255, 255, 255, 255), kAlpha);              // 6: hidden
            quadAt(r, panel, xy, kWholeTexture, opaque, kAlpha);                                  // the panel
            texturedQuad(r, whiteTex, 22, 18, 6, 6, ccc4(0, 0, 0, 255), kAlpha);                  // after it
            sdlRenderer()->setCallTrace(NULL);
            for (CCRenderHandle h : {groundTex, whiteTex, panel, target}) r->destroyTexture(h);
        });
        return run;
    };
    Run plain = draw(false), covered = draw(true);
    ASSERT_EQ(plain.frame.rgba.size(), covered.frame.rgba.size());
    int differing = 0;
    for (size_t i = 0; i < plain.frame.rgba.size(); ++i) differing += plain.frame.rgba[i] != covered.frame.rgba[i];
    EXPECT_EQ(differing, 0);
    // The cover hides 12..52 x 10..38 (top-left origin): no call reaches into it but the panel's.
    auto inside = [](const SDLCall& c) { return c.x0 >= 12 && c.x1 <= 52 && c.y0 >= 10 && c.y1 <= 38; };
    auto after = [](const SDLCall& c) { return c.x0 == 22 && c.y0 == 24 && c.x1 == 28 && c.y1 == 30; };
    int hiddenCalls = 0, groundParts = 0;
    for (const SDLCall& c : covered.calls) {
        hiddenCalls += inside(c) && !after(c);
        groundParts += c.kind == SDLCall::kCopy && (c.x0 == 0 || c.x1 == 64) && c.x1 - c.x0 < 64 + 1;
    }
    EXPECT_EQ(hiddenCalls, 0);
    EXPECT_GE(groundParts, 4) << "the ground was not copied in parts around the cover";
    // Without a cover nothing is left out.
    int plainHidden = 0;
    for (const SDLCall& c : plain.calls) plainHidden += inside(c);
    EXPECT_GE(plainHidden, 3);

    // Declared and never drawn: the frame is wrong once, said once, and no cover is taken again.
    testkit::Harness harness(1, 64, 48, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    RawDraw* node = new RawDraw();
    int frames = 0;
    std::vector<SDLCall> calls;
    CCRenderHandle panel = 0;
    node->fn = [&](CCRenderBackend* r) {
        if (!panel) panel = roundedPanel(r);
        const ccColor4B c = ccc4(255, 255, 255, 255);
        CCRenderVertex q[4] = {{8, 6, 0, 1, c}, {56, 6, 1, 1, c}, {8, 42, 0, 0, c}, {56, 42, 1, 0, c}};
        r->coverFrame(panel, q);
        calls.clear();
        sdlRenderer()->setCallTrace(&calls);
        quad(r, 0, 20, 16, 10, 10, ccc4(200, 0, 0, 255), kAlpha);
        sdlRenderer()->setCallTrace(NULL);
        ++frames;
    };
    scene->addChild(node);
    node->release();
    CCDirector::sharedDirector()->runWithScene(scene);
    harness.step(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(calls.size(), 1u) << "covers are still taken after one was not drawn";
    int lines = 0;
    for (const std::string& line : harness.logLines()) lines += line.find("CCSDLRenderer::coverFrame") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Still copies a screen about to open will draw stretched or turned, made ahead: its first frame
// copies the kept pictures (no stretch or turned copy by SDL) and shows what its steady frames
// show. Beyond four made ahead, the rest are drawn the direct way first.
TEST(CCSDLRendererTest, StillCopiesMadeAheadWaitForTheirScreen)
{
    const int frameW = 320, frameH = 240;
    const float kTurned[8] = {1, 1, 1, 0, 0, 1, 0, 0};
    const float stretchedXY[8] = {10, 10, 170, 10, 10, 130, 170, 130};   // 160 x 120
    const float turnedXY[8] = {180, 20, 310, 20, 180, 220, 310, 220};    // 130 x 200
    struct Run
    {
        std::vector<int> direct;  // per drawn frame: SDL's stretches and turned copies
        std::vector<std::vector<unsigned char>> frames;
    };
    // Draws nothing for a frame, makes `others` other stretches and then the two ahead when
    // `ahead`, then draws the two for `frames` frames.
    auto run = [&](bool ahead, int others, int frames) {
        Run out;
        testkit::Harness harness(1, (float)frameW, (float)frameH, testkit::Harness::kPixels);
        CCScene* scene = CCScene::create();
        RawDraw* node = new RawDraw();
        CCRenderHandle panel = 0, tex = 0;
        int frame = 0;
        std::vector<SDLCall> calls;
        const ccColor4B white = ccc4(255, 255, 255, 255);
        const ccColor4B c[4] = {white, white, white, white};
        auto quad = [&](const float xy[8], const float uv[8], CCRenderVertex q[4]) {
            for (int i = 0; i < 4; ++i) q[i] = {xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], white};
        };
        node->fn = [&](CCRenderBackend* r) {
            if (!panel) {
                panel = roundedPanel(r);
                std::vector<unsigned char> px(48 * 40 * 4);
                for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i * 53 + i / 4 * 7) % 256);
                tex = r->createTexture(48, 40, px.data());
            }
            gentleGround(r, frameW, frameH);
            if (frame++ == 0) {
                CCRenderVertex q[4];
                for (int i = 0; i < others; ++i) {
                    // Kept stretches go by size, not place.
                    const float xy[8] = {0, 0, (float)i + 200, 0, 0, 150, (float)i + 200, 150};
                    quad(xy, kWholeTexture, q);
                    r->prepareCopy(panel, q);
                }
                if (ahead) {
                    quad(stretchedXY, kWholeTexture, q);
                    r->prepareCopy(panel, q);
                    quad(turnedXY, kTurned, q);
                    r->prepareCopy(tex, q);
                }
                return;
            }
            calls.clear();
            sdlRenderer()->setCallTrace(&calls);
            quadAt(r, panel, stretchedXY, kWholeTexture, c, kAlpha);
            quadAt(r, tex, turnedXY, kTurned, c, kAlpha);
            sdlRenderer()->setCallTrace(NULL);
            int n = 0;
            for (const SDLCall& call : calls)
                n += call.kind == SDLCall::kCopyEx ||
                     (call.kind == SDLCall::kCopy && (call.src[2] != (int)call.dst[2] || call.src[3] != (int)call.dst[3]));
            out.direct.push_back(n);
        };
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        harness.step(1);
        for (int i = 0; i < frames; ++i) {
            harness.step(1);
            out.frames.push_back(grab(harness).rgba);
        }
        CCRenderBackend::current()->destroyTexture(panel);
        CCRenderBackend::current()->destroyTexture(tex);
        return out;
    };
    // Drawn the direct way first, each copy kept from its second frame on, one a frame.
    const Run plain = run(false, 0, 4);
    ASSERT_EQ(plain.direct, (std::vector<int>{2, 1, 0, 0}));
    ASSERT_TRUE(plain.frames[0] != plain.frames[3]) << "the case does not tell the two ways apart";
    const Run ahead = run(true, 0, 1);
    EXPECT_EQ(ahead.direct, std::vector<int>{0});
    EXPECT_TRUE(ahead.frames[0] == plain.frames[3]) << "the first frame shows the steady picture";
    const Run crowded = run(true, 4, 1);
    EXPECT_EQ(crowded.direct, std::vector<int>{2}) << "four others made ahead wait already";
    EXPECT_TRUE(crowded.frames[0] == plain.frames[0]);
}

namespace {

// 16x16 texels of varied colours whose alphas run through clear, opaque and everything between.
CCRenderHandle variedAlphaTexture(CCRenderBackend* r)
{
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int i = 0; i < 256; ++i) {
        px[i * 4] = (unsigned char)(i * 29 + 7);
        px[i * 4 + 1] = (unsigned char)(255 - i * 11);
        px[i * 4 + 2] = (unsigned char)(i * 71 + 40);
        px[i * 4 + 3] = (unsigned char)(i % 5 == 0 ? 0 : (i % 5 == 1 ? 255 : i * 53 + 3));
    }
    return r->createTexture(16, 16, px.data());
}

}  // namespace

// Quads blended normally at angles no copy draws are drawn by the renderer itself: byte for byte
// the pixels SDL's triangles give, into the frame and into a transparent render texture.
TEST(CCSDLRendererTest, TurnedQuadsDrawnHereAreSDLsTrianglePixels)
{
    enum Tex { kTranslucent, kOpaque, kVaried };
    struct Case
    {
        const char* name;
        float cx, cy, hw, hh, degrees;
        ccColor4B colour;
        Tex tex;
        const float* uv;
        bool scissor, intoTarget;
    };
    static const float innerUV[8] = {0.25f, 0.8125f, 0.75f, 0.8125f, 0.25f, 0.1875f, 0.75f, 0.1875f};
    const ccColor4B white = ccc4(255, 255, 255, 255);
    const Case cases[] = {
        {"1 degree", 32, 24, 12, 8, 1, white, kOpaque, kWholeTexture, false, false},
        {"15 degrees at a fraction of a pixel", 31.3f, 23.7f, 12, 8, 15, white, kTranslucent, kWholeTexture, false, false},
        {"45 degrees, texels of every alpha", 30.6f, 22.2f, 13, 13, 45, white, kVaried, kWholeTexture, false, false},
        {"89.9 degrees", 32.5f, 24.5f, 12, 8, 89.9f, white, kTranslucent, kWholeTexture, false, false},
        {"137 degrees, shrunk", 20.4f, 17.9f, 5, 3.5f, 137, white, kVaried, kWholeTexture, false, false},
        {"200 degrees, stretched unevenly", 33.1f, 25.3f, 22, 6, 200, white, kVaried, kWholeTexture, false, false},
        {"359 degrees, tinted and faded", 30.2f, 20.8f, 14, 10, 359, ccc4(255, 128, 60, 128), kVaried, kWholeTexture,
         false, false},
        {"faded only", 28.7f, 21.1f, 10, 15, 70, ccc4(255, 255, 255, 100), kOpaque, kWholeTexture, false, false},
        {"tinted only", 28.7f, 21.1f, 10, 15, 250, ccc4(90, 200, 255, 255), kTranslucent, kWholeTexture, false, false},
        {"partly off the frame", 2.5f, 45.2f, 14, 14, 30, white, kVaried, kWholeTexture, false, false},
        {"off the frame's far corner", 61.7f, 1.4f, 9, 12, 300, white, kVaried, kWholeTexture, false, false},
        {"one to two pixels", 10.3f, 10.7f, 0.6f, 0.9f, 30, white, kOpaque, kWholeTexture, false, false},
        {"a pixel", 40.5f, 30.5f, 0.5f, 0.5f, 75, white, kOpaque, kWholeTexture, false, false},
        {"part of an atlas", 29.4f, 23.6f, 11, 16, 25, white, kVaried, innerUV, false, false},
        {"part of an atlas, one triangle past the frame's top", 30.2f, 48.3f, 10, 10, 45, white, kVaried, innerUV,
         false, false},
        {"under a scissor box", 32, 24, 18, 14, 33, white, kVaried, kWholeTexture, true, false},
        {"into a render texture", 19.3f, 15.8f, 13, 9, 52, ccc4(255, 255, 255, 200), kVaried, kWholeTexture, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame pictures[2];
        std::vector<unsigned char> targetPixels[2];
        std::vector<SDLCall> calls;
        int matched = -1;
        for (int own = 0; own < 2; ++own) {
            pictures[own] = drawOnce([&](CCRenderBackend* r) {
                sdlRenderer()->setFastPaths(own == 1);
                CCRenderHandle t = patternTexture(r, 160), o = patternTexture(r, 255), v = variedAlphaTexture(r);
                CCRenderHandle tex = c.tex == kOpaque ? o : (c.tex == kTranslucent ? t : v);
                CCRenderHandle target = 0;
                if (c.intoTarget) {
                    target = r->createTarget(40, 32);
                    r->setTarget(target);
                    r->clear(ccc4f(0, 0, 0, 0));
                    quad(r, 0, 20, 0, 20, 32, ccc4(40, 160, 90, 120), kAlpha);
                } else {
                    gentleGround(r, 64, 48);
                }
                if (c.scissor) r->setScissor(true, CCPixelRect{14, 9, 29, 23});
                float a = c.degrees * 3.14159265f / 180, xy[8];
                turnedCorners(c.cx, c.cy, c.hw, c.hh, cosf(a), sinf(a), xy);
                const ccColor4B cols[4] = {c.colour, c.colour, c.colour, c.colour};
                if (own) sdlRenderer()->setCallTrace(&calls);
                quadAt(r, tex, xy, c.uv, cols, kAlpha);
                // A second quad over the first in the same draw: blended over it in order.
                turnedCorners(c.cx + 3.4f, c.cy - 2.1f, c.hw, c.hh, cosf(a + 0.4f), sinf(a + 0.4f), xy);
                quadAt(r, tex, xy, c.uv, cols, kAlpha);
                sdlRenderer()->setCallTrace(NULL);
                if (own) matched = sdlRenderer()->ownQuadsMatch();
                r->setScissor(false, CCPixelRect{0, 0, 0, 0});
                if (target) {
                    r->readPixels(target, CCPixelRect{0, 0, 40, 32}, targetPixels[own]);
                    r->setTarget(0);
                    r->destroyTexture(target);
                }
                for (CCRenderHandle h : {t, o, v}) r->destroyTexture(h);
            });
        }
        EXPECT_TRUE(pictures[1].rgba == pictures[0].rgba) << unmatchedPixels(pictures[1], pictures[0]);
        EXPECT_TRUE(targetPixels[1] == targetPixels[0]);
        int turned = 0;
        for (const SDLCall& call : calls) {
            turned += call.kind == SDLCall::kTurned;
            EXPECT_NE(call.kind, SDLCall::kTriangles) << "the quad went through SDL's triangles";
        }
        EXPECT_EQ(turned, 2);
        EXPECT_EQ(matched, 1) << "the check against SDL's triangles failed";
    }
}
