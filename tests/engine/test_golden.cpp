// Small scenes drawn headless by the software renderer and compared with golden pictures.
// Each scene is drawn twice: the two frames must be byte-identical.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using enginetest::expectPixel;
using enginetest::Frame;
using enginetest::ScissorNode;

namespace {

const ccColor4B kGrey = {60, 60, 60, 255};

// Draws a scene made by `build` (after the background) in a fresh pixel harness.
Frame drawScene(int w, int h, const std::function<void(CCScene*, const std::string& atlasDir)>& build)
{
    testkit::Harness harness(1, (float)w, (float)h, testkit::Harness::kPixels);
    testkit::TempDir dir;
    enginetest::writeAtlas(dir.path());
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(dir.file("atlas.plist").c_str());
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(kGrey, (float)w, (float)h), -100);
    build(scene, dir.path());
    CCDirector::sharedDirector()->runWithScene(scene);
    harness.step(2);
    return enginetest::grab(harness);
}

// Both runs alike, then the golden picture.
Frame drawTwiceAndCompare(const std::string& name, int w, int h,
                          const std::function<void(CCScene*, const std::string&)>& build)
{
    Frame first = drawScene(w, h, build);
    Frame second = drawScene(w, h, build);
    EXPECT_EQ(first.rgba, second.rgba) << name << ": two runs differ";
    enginetest::expectGolden(first, name);
    return first;
}

CCSprite* frameSprite(const char* name, float x, float y, float scale = 1.0f)
{
    CCSprite* s = CCSprite::createWithSpriteFrameName(name);
    s->setPosition(ccp(x, y));
    s->setScale(scale);
    return s;
}

}  // namespace

TEST(GoldenTest, AtlasFramesPlainRotatedAndTrimmed)
{
    Frame f = drawTwiceAndCompare("atlas_frames", 96, 48, [](CCScene* scene, const std::string&) {
        scene->addChild(frameSprite("plain.png", 20, 24));
        scene->addChild(frameSprite("rotated.png", 50, 24, 2.0f));
        scene->addChild(frameSprite("trimmed.png", 80, 24));
    });
    expectPixel(f, 14, 30, 255, 0, 0);    // plain: red top-left
    expectPixel(f, 26, 30, 0, 255, 0);    // green top-right
    expectPixel(f, 14, 18, 0, 0, 255);    // blue bottom-left
    expectPixel(f, 26, 18, 255, 255, 0);  // yellow bottom-right
    expectPixel(f, 40, 24, 255, 0, 0);    // rotated frame drawn upright: red left half
    expectPixel(f, 60, 24, 0, 0, 255);    // blue right half
    expectPixel(f, 40, 31, 255, 255, 255);  // white top row
    expectPixel(f, 76, 26, 0, 255, 0);    // trimmed frame at its offset in the 24x24 box
    expectPixel(f, 88, 26, 60, 60, 60);
    expectPixel(f, 71, 18, 60, 60, 60);
}

TEST(GoldenTest, TintedHalfTransparentSprite)
{
    Frame f = drawTwiceAndCompare("tinted_sprite", 48, 32, [](CCScene* scene, const std::string&) {
        scene->addChild(CCLayerColor::create(ccc4(0, 0, 255, 255), 48, 32), -1);
        CCSprite* s = frameSprite("plain.png", 24, 16, 2.0f);
        s->setColor(ccc3(255, 128, 0));
        s->setOpacity(128);
        scene->addChild(s);
    });
    expectPixel(f, 12, 24, 128, 0, 127, 3);  // red x tint, half over blue
    expectPixel(f, 36, 24, 0, 64, 127, 3);   // green x tint
    expectPixel(f, 2, 2, 0, 0, 255);
}

TEST(GoldenTest, NestedScissorReplacesTheOuterBox)
{
    Frame f = drawTwiceAndCompare("nested_scissor", 64, 48, [](CCScene* scene, const std::string&) {
        ScissorNode* outer = ScissorNode::create(8, 8, 40, 24);
        outer->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), 64, 48));
        ScissorNode* inner = ScissorNode::create(40, 28, 20, 14);
        inner->addChild(CCLayerColor::create(ccc4(0, 255, 0, 255), 64, 48));
        outer->addChild(inner);
        // Drawn after the inner node switched the test off: not clipped by anything.
        outer->addChild(CCLayerColor::create(ccc4(0, 0, 255, 255), 6, 6));
        scene->addChild(outer);
    });
    expectPixel(f, 10, 10, 255, 0, 0);  // inside the outer box
    expectPixel(f, 4, 20, 60, 60, 60);  // outside it
    expectPixel(f, 44, 30, 0, 255, 0);  // the inner box, inside the outer one
    expectPixel(f, 55, 38, 0, 255, 0);  // the inner box beyond the outer one: no intersection
    expectPixel(f, 2, 2, 0, 0, 255);    // after the inner box: unclipped
}

TEST(GoldenTest, RenderTextureCompositeMatchesDirectDrawing)
{
    auto content = [](CCNode* parent) {
        CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 128), 16, 32);
        CCLayerColor* green = CCLayerColor::create(ccc4(0, 255, 0, 255), 16, 16);
        green->setPosition(ccp(16, 0));
        parent->addChild(red);
        parent->addChild(green);
    };
    Frame f = drawTwiceAndCompare("render_texture", 64, 48, [&](CCScene* scene, const std::string&) {
        CCRenderTexture* rt = CCRenderTexture::create(32, 32, kCCTexture2DPixelFormat_RGBA8888);
        CCNode* holder = CCNode::create();
        content(holder);
        rt->begin();
        holder->visit();
        rt->end();
        rt->setPosition(ccp(16, 24));  // its sprite is centred on the node
        scene->addChild(rt);
        // The same content drawn directly, to the right.
        CCNode* direct = CCNode::create();
        content(direct);
        direct->setPosition(ccp(32, 8));
        scene->addChild(direct);
    });
    for (int y : {10, 20, 30, 38}) {
        for (int x : {4, 12, 20, 28}) {
            const unsigned char* viaTexture = f.at(x, y);
            const unsigned char* direct = f.at(x + 32, y);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(viaTexture[c], direct[c], 2) << x << "," << y;
        }
    }
    expectPixel(f, 4, 20, 158, 30, 30, 3);  // half red over grey
    expectPixel(f, 20, 12, 0, 255, 0);
    expectPixel(f, 20, 36, 60, 60, 60);  // transparent part of the texture
}

TEST(GoldenTest, ClippingNodeWithAlphaThreshold)
{
    Frame f = drawTwiceAndCompare("clipping_node", 64, 48, [](CCScene* scene, const std::string&) {
        // Stencil: opaque left half, alpha 64 right half; only the left half passes 0.5.
        std::vector<unsigned char> px = enginetest::makePicture(16, 16, [](int x, int, unsigned char* p) {
            p[0] = p[1] = p[2] = 255;
            p[3] = x < 8 ? 255 : 64;
        });
        CCImage* image = new CCImage();
        image->initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, 16, 16);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "stencil");
        image->release();
        CCSprite* stencil = CCSprite::createWithTexture(texture);
        stencil->setScale(2.0f);
        CCClippingNode* clip = CCClippingNode::create(stencil);
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(ccp(24, 24));
        CCLayerColor* content = CCLayerColor::create(ccc4(255, 255, 0, 255), 64, 48);
        content->setPosition(ccp(-24, -24));
        clip->addChild(content);
        scene->addChild(clip);
        // Inverted: everything but the stencil's passing part, over a smaller box.
        CCSprite* stencil2 = CCSprite::createWithTexture(texture);
        CCClippingNode* inverted = CCClippingNode::create(stencil2);
        inverted->setAlphaThreshold(0.5f);
        inverted->setInverted(true);
        inverted->setPosition(ccp(52, 24));
        CCLayerColor* content2 = CCLayerColor::create(ccc4(0, 255, 255, 255), 24, 24);
        content2->setPosition(ccp(-12, -12));
        inverted->addChild(content2);
        scene->addChild(inverted);
    });
    expectPixel(f, 12, 24, 255, 255, 0);  // stencil's opaque half
    expectPixel(f, 34, 24, 60, 60, 60);   // its faint half does not pass
    expectPixel(f, 4, 44, 60, 60, 60);    // outside the stencil
    expectPixel(f, 48, 24, 60, 60, 60);   // inverted: the stencil's passing half is cut out
    expectPixel(f, 56, 24, 0, 255, 255);  // its faint half shows the content
    expectPixel(f, 42, 34, 0, 255, 255);  // content outside the stencil shows
}

TEST(GoldenTest, RotatedFrameUnderEveryFlip)
{
    // Each flip of a frame stored turned in its atlas is drawn as an exact turned copy.
    struct Case
    {
        bool flipX, flipY;
        int leftR, rightR;  // red channel left and right of the centre line
        int whiteY;         // the row that holds the white edge
    } cases[] = {{false, false, 255, 0, 15}, {true, false, 0, 255, 15}, {false, true, 255, 0, 0}, {true, true, 0, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipX) + std::to_string(c.flipY));
        Frame f = drawScene(32, 16, [&](CCScene* scene, const std::string&) {
            CCSprite* s = frameSprite("rotated.png", 16, 8, 2.0f);
            s->setFlipX(c.flipX);
            s->setFlipY(c.flipY);
            scene->addChild(s);
        });
        int other = c.whiteY == 15 ? 4 : 11;
        expectPixel(f, 4, other, c.leftR, 0, 255 - c.leftR, 0);
        expectPixel(f, 27, other, c.rightR, 0, 255 - c.rightR, 0);
        expectPixel(f, 2, c.whiteY, 255, 255, 255, 0);
        expectPixel(f, 29, c.whiteY, 255, 255, 255, 0);
    }
}

TEST(GoldenTest, AdditiveDrawingIntoRenderTextureRaisesAlpha)
{
    // A dark rim drawn additively into a fresh render texture (as label decorations are)
    // must show where the texture is drawn: GL raises the alpha by source alpha squared.
    Frame f = drawScene(48, 16, [](CCScene* scene, const std::string&) {
        scene->addChild(CCLayerColor::create(ccc4(255, 255, 255, 255), 48, 16), -1);
        ccBlendFunc additive = {GL_SRC_ALPHA, GL_ONE};
        CCRenderTexture* rt = CCRenderTexture::create(48, 16);
        rt->begin();
        for (int i = 0; i < 2; ++i) {
            CCLayerColor* black = CCLayerColor::create(ccc4(0, 0, 0, 128), 16, 16);
            black->setBlendFunc(additive);
            black->visit();
        }
        CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 16, 16);
        red->setPosition(ccp(32, 0));
        red->setBlendFunc(additive);
        red->visit();
        rt->end();
        rt->setPosition(ccp(24, 8));
        scene->addChild(rt);
    });
    expectPixel(f, 8, 8, 128, 128, 128, 3);  // two half-alpha black copies: alpha 0.5
    expectPixel(f, 24, 8, 255, 255, 255);    // nothing drawn there
    expectPixel(f, 40, 8, 255, 0, 0);        // opaque additive colour shows as drawn
}
