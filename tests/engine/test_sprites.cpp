#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "platform/CCGLTextureContent.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// A harness with the sample atlas written to a temporary folder.
struct AtlasScene
{
    testkit::Harness h;
    testkit::TempDir dir;
    std::string plist;
    CCScene* scene;

    AtlasScene()
    {
        enginetest::writeAtlas(dir.path());
        plist = dir.file("atlas.plist");
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);  // the scene runs from its first frame on
    }
    CCSpriteFrameCache* frames() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
};

void expectRect(const CCRect& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

}  // namespace

TEST(CCSpriteFrameCacheTest, ReadsAnAtlasWithRotatedAndTrimmedFrames)
{
    AtlasScene s;
    s.frames()->addSpriteFramesWithFile(s.plist.c_str());
    ASSERT_EQ(s.frames()->count(), 3u);

    CCSpriteFrame* plain = s.frames()->spriteFrameByName("plain.png");
    CCSpriteFrame* rotated = s.frames()->spriteFrameByName("rotated.png");
    CCSpriteFrame* trimmed = s.frames()->spriteFrameByName("trimmed.png");
    ASSERT_TRUE(plain && rotated && trimmed);
    expectRect(rotated->getRect(), 20, 0, 16, 8);
    EXPECT_TRUE(rotated->isRotated());
    EXPECT_FALSE(plain->isRotated());
    EXPECT_TRUE(trimmed->getOffset().equals(ccp(-4, 2)));
    EXPECT_TRUE(trimmed->getOriginalSize().equals(CCSizeMake(24, 24)));
    // The texture named in the metadata, found next to the plist, loaded once.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(s.dir.file("atlas.png").c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(plain->getTexture(), texture);
    EXPECT_EQ(rotated->getTexture(), texture);

    // A plist is read once; an unknown name logs and gives null.
    size_t logs = s.h.logLines().size();
    s.frames()->addSpriteFramesWithFile(s.plist.c_str());
    EXPECT_EQ(s.h.logLines().size(), logs);
    EXPECT_EQ(s.frames()->spriteFrameByName("missing.png"), nullptr);
    EXPECT_TRUE(s.h.logContains("Frame 'missing.png' not found"));

    // A trimmed frame keeps its untrimmed size; the quad sits at the frame's offset in it.
    CCSprite* t = CCSprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_TRUE(t->getContentSize().equals(CCSizeMake(24, 24)));
    ccV3F_C4B_T2F_Quad q = t->getQuad();
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 2);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, 8);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 14);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 20);
    EXPECT_TRUE(t->isFrameDisplayed(trimmed));
    EXPECT_FALSE(t->isFrameDisplayed(plain));

    // A rotated frame reads its texture turned back: the quad's bottom-left shows the
    // atlas's top-left corner of the frame.
    CCSprite* r = CCSprite::createWithSpriteFrame(rotated);
    EXPECT_TRUE(r->getContentSize().equals(CCSizeMake(16, 8)));
    q = r->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 20 / 64.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 28 / 64.0f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, 16 / 32.0f);
    r->setFlipX(true);
    q = r->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 16 / 32.0f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 0);
}

TEST(CCSpriteFrameCacheTest, FramesAndTexturesStillHeldSurviveThePurge)
{
    AtlasScene s;
    s.frames()->addSpriteFramesWithFile(s.plist.c_str());
    CCSpriteFrame* held = s.frames()->spriteFrameByName("plain.png");
    held->retain();
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("rotated.png");
    sprite->setPosition(ccp(40, 40));
    s.scene->addChild(sprite);
    CCAnimation* anim = CCAnimation::create();
    anim->addSpriteFrame(held);
    CCAnimationCache::sharedAnimationCache()->addAnimation(anim, "one");

    CCDirector::sharedDirector()->purgeCachedData();
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->count(), 0u);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->count(), 0u);
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName("one"), nullptr);

    // The held frame keeps its texture, and the sprite keeps drawing with it.
    ASSERT_NE(held->getTexture(), nullptr);
    unsigned int handle = held->getTexture()->getRenderHandle();
    EXPECT_NE(handle, 0u);
    s.h.step(1);
    ASSERT_EQ(s.h.drawList().size(), 1u);
    EXPECT_EQ(s.h.drawList()[0].texture, handle);
    held->release();
}

TEST(CCSpriteFrameCacheTest, DamagedAtlasRegistersNothingAndLogs)
{
    using enginetest::plistDocument;
    using enginetest::plistFrame2;
    const std::string good = plistFrame2("a.png", "{{0,0},{16,16}}", "{0,0}", false, "{16,16}");
    const std::string meta2 = "<key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string>";
    struct Case
    {
        const char* what;
        std::string plist;  // empty: no file at all
    } cases[] = {
        {"missing file", ""},
        {"not a plist", "garbage <dict"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"bad rectangle", plistDocument(good + plistFrame2("b.png", "{{0,0},{16}}", "{0,0}", false, "{16,16}"), meta2)},
        {"outside the texture", plistDocument(plistFrame2("b.png", "{{60,0},{16,16}}", "{0,0}", false, "{16,16}"), meta2)},
        {"rotated past the bottom", plistDocument(plistFrame2("b.png", "{{20,20},{16,8}}", "{0,0}", true, "{16,8}"), meta2)},
        {"unknown format", plistDocument(good, "<key>format</key><integer>7</integer>")},
        {"frame not a dictionary", plistDocument("<key>b.png</key><string>{{0,0},{4,4}}</string>", meta2)},
        {"missing texture", plistDocument(good, "<key>format</key><integer>2</integer>"
                                                "<key>textureFileName</key><string>nothere.png</string>")},
    };
    AtlasScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = s.dir.file(std::string("damaged_") + std::to_string(&c - cases) + ".plist");
        if (!c.plist.empty()) s.dir.write(path.substr(s.dir.path().size()), c.plist);
        size_t logs = s.h.logLines().size();
        s.frames()->addSpriteFramesWithFile(path.c_str());
        EXPECT_EQ(s.frames()->count(), 0u);
        EXPECT_GT(s.h.logLines().size(), logs);
        EXPECT_EQ(s.frames()->spriteFrameByName("a.png"), nullptr);
    }
}

TEST(CCAnimateTest, ThreeFramesAtSixtyMillisecondsThenRemovesItself)
{
    AtlasScene s;
    s.frames()->addSpriteFramesWithFile(s.plist.c_str());
    const char* names[3] = {"plain.png", "rotated.png", "trimmed.png"};
    CCArray* frames = CCArray::create();
    for (const char* n : names) frames->addObject(s.frames()->spriteFrameByName(n));
    frames->retain();
    CCAnimation* anim = CCAnimation::createWithSpriteFrames(frames, 0.06f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.18f);
    CCSprite* sprite = CCSprite::create();
    s.scene->addChild(sprite);
    sprite->runAction(CCSequence::create(CCAnimate::create(anim), CCRemoveSelf::create(), NULL));

    // Frame k shows from k x 0.06 s on; the first step runs at 0 s, each later one 1/60 s on.
    const int expected[11] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (int step = 0; step < 11; ++step) {
        s.h.step(1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sprite->isFrameDisplayed((CCSpriteFrame*)frames->objectAtIndex(k)), k == expected[step])
                << "step " << step << " frame " << k;
        EXPECT_EQ(sprite->getParent(), s.scene) << "step " << step;
    }
    sprite->retain();
    s.h.step(1);  // 11/60 s > 0.18 s: the animation is over and the sprite removes itself
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed((CCSpriteFrame*)frames->objectAtIndex(2)));
    sprite->release();
    frames->release();
}

TEST(CCSpriteTest, MissingOrDamagedImageGivesNullAndDrawsNothing)
{
    AtlasScene s;
    s.dir.write("bad.png", std::string("\x89PNG\r\n\x1a\n this is not a picture at all"));
    // A missing file is reported by the file utilities alone, a damaged one by the image alone.
    struct Case
    {
        const char* file;
        const char* reporter;
    } cases[] = {{"nothere.png", "Get data from file("}, {"bad.png", "CCImage::initWithImageData"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = s.dir.file(c.file);
        size_t logs = s.h.logLines().size();
        EXPECT_EQ(CCSprite::create(path.c_str()), nullptr);
        ASSERT_EQ(s.h.logLines().size(), logs + 1);
        EXPECT_NE(s.h.logLines().back().find(c.reporter), std::string::npos) << s.h.logLines().back();
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(path.c_str()), nullptr);
    }
    // A sprite that fails to load another image keeps what it showed.
    CCSprite* kept = CCSprite::create(s.dir.file("atlas.png").c_str());
    ASSERT_NE(kept, nullptr);
    CCTexture2D* texture = kept->getTexture();
    EXPECT_FALSE(kept->initWithFile(s.dir.file("nothere.png").c_str()));
    EXPECT_EQ(kept->getTexture(), texture);
    expectRect(kept->getTextureRect(), 0, 0, 64, 32);

    // Sprites without a texture draw nothing.
    CCSprite* empty = CCSprite::create();
    empty->setTextureRect(CCRectMake(0, 0, 10, 10));
    s.scene->addChild(empty);
    s.h.step(1);
    EXPECT_TRUE(s.h.drawList().empty());
}

TEST(CCSpriteDrawingTest, TransformChainTintBlendOrderAndVisibility)
{
    AtlasScene s;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(s.dir.file("atlas.png").c_str());
    ASSERT_NE(texture, nullptr);
    CCNodeRGBA* parent = CCNodeRGBA::create();
    parent->setPosition(ccp(100, 50));
    parent->setScale(2.0f);
    parent->setOpacity(100);  // does not cascade: the toolkit fades its own nodes
    s.scene->addChild(parent);

    auto frameSprite = [&](int z, const ccColor3B& color, GLubyte opacity) {
        CCSprite* sp = CCSprite::createWithTexture(texture, CCRectMake(0, 0, 16, 16));
        sp->setPosition(ccp(10, 10));
        sp->setColor(color);
        sp->setOpacity(opacity);
        parent->addChild(sp, z);
        return sp;
    };
    CCSprite* back = frameSprite(-1, ccRED, 128);
    CCSprite* front = frameSprite(1, ccGREEN, 255);
    CCSprite* middle = frameSprite(0, ccBLUE, 255);
    CCSprite* hidden = frameSprite(2, ccWHITE, 255);
    hidden->setVisible(false);
    ccBlendFunc additive = {GL_SRC_ALPHA, GL_ONE};
    front->setBlendFunc(additive);
    middle->setRotation(90);
    s.h.step(1);

    const std::vector<CCDrawRecord>& d = s.h.drawList();
    ASSERT_EQ(d.size(), 3u);
    // Drawn in z order; the hidden one not at all.
    EXPECT_EQ(d[0].color.r, 255);
    EXPECT_EQ(d[1].color.b, 255);
    EXPECT_EQ(d[2].color.g, 255);
    // Straight alpha: the tint keeps its colour, opacity goes to alpha; no cascade from the parent.
    EXPECT_EQ(d[0].color.a, 128);
    EXPECT_EQ(d[2].color.a, 255);
    for (const CCDrawRecord& r : d) {
        EXPECT_EQ(r.texture, texture->getRenderHandle());
        EXPECT_EQ(r.target, 0u);
        EXPECT_FALSE(r.scissor);
    }
    EXPECT_EQ(d[0].blend.src, (GLenum)GL_SRC_ALPHA);
    EXPECT_EQ(d[0].blend.dst, (GLenum)GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(d[2].blend.dst, (GLenum)GL_ONE);
    // Parent (100,50) x2, sprite centred at (10,10) with 16x16: (104,54) to (136,86).
    expectRect(d[0].bounds, 104, 54, 32, 32);
    expectRect(d[1].bounds, 104, 54, 32, 32);  // a square turned 90 degrees about its centre

    // With cascading switched on, the parent's opacity reaches its children.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(100);
    s.h.step(1);
    EXPECT_EQ(s.h.drawList()[2].color.a, 100);
    EXPECT_EQ(s.h.drawList()[0].color.a, 50);  // 128 x 100 / 255
    CC_UNUSED_PARAM(back);
}

// Touch areas are fully transparent images: they are skipped only while drawing them could not
// change a pixel, and drawn again once their texture gets visible pixels.
TEST(CCSpriteDrawingTest, AClearTextureIsSkippedOnlyWhileItCannotChangeAPixel)
{
    AtlasScene s;
    auto textureOf = [](unsigned char r, unsigned char a) {
        std::vector<unsigned char> rgba(4 * 4 * 4, 0);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 3] = a;
        CCTexture2D* t = new CCTexture2D();
        EXPECT_TRUE(t->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSizeMake(4, 4)));
        t->autorelease();
        return t;
    };
    CCTexture2D* clear = textureOf(0, 0);
    CCTexture2D* colourAtZeroAlpha = textureOf(200, 0);  // adds colour under a (ONE, ONE) blend
    CCTexture2D* faint = textureOf(0, 1);
    CCTexture2D* cleared = textureOf(0, 0);
    CCTexture2D* empty = new CCTexture2D();  // contents undefined: uploaded without pixels
    ASSERT_TRUE(empty->initWithData(NULL, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSizeMake(4, 4)));
    empty->autorelease();
    EXPECT_TRUE(ccGLTextureIsClear(clear->getName()));
    EXPECT_FALSE(ccGLTextureIsClear(colourAtZeroAlpha->getName()));
    EXPECT_FALSE(ccGLTextureIsClear(empty->getName()));

    const ccBlendFunc normal = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    const ccBlendFunc add = {GL_ONE, GL_ONE};
    const ccBlendFunc replace = {GL_ONE, GL_ZERO};  // erases what lies below
    struct Case
    {
        CCTexture2D* texture;
        ccBlendFunc blend;
        bool drawn;
    } cases[] = {
        {clear, normal, false}, {clear, add, false},  {clear, replace, true},
        {colourAtZeroAlpha, add, true}, {faint, normal, true}, {empty, normal, true},
        {cleared, normal, false},
    };
    CCNode* holder = CCNode::create();
    s.scene->addChild(holder);
    for (const Case& c : cases) {
        CCSprite* sp = CCSprite::createWithTexture(c.texture);
        sp->setBlendFunc(c.blend);
        holder->addChild(sp);
    }
    s.h.step(1);
    std::vector<CCRenderHandle> drawn;
    for (const CCDrawRecord& r : s.h.drawList()) drawn.push_back(r.texture);
    std::vector<CCRenderHandle> expected;
    for (const Case& c : cases)
        if (c.drawn) expected.push_back(c.texture->getRenderHandle());
    EXPECT_EQ(drawn, expected);

    // Visible pixels written into the clear one: it draws from the next frame on.
    std::vector<unsigned char> red(4 * 4 * 4, 255);
    ccGLBindTexture2D(cleared->getName());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, red.data());
    EXPECT_FALSE(ccGLTextureIsClear(cleared->getName()));
    s.h.step(1);
    ASSERT_FALSE(s.h.drawList().empty());
    EXPECT_EQ(s.h.drawList().back().texture, cleared->getRenderHandle());
}

TEST(CCSpriteDrawingTest, ScissorBoxesAndTargetsAreRecordedPerDraw)
{
    AtlasScene s;
    s.frames()->addSpriteFramesWithFile(s.plist.c_str());
    using enginetest::ScissorNode;
    ScissorNode* outer = ScissorNode::create(8, 8, 40, 24);
    ScissorNode* inner = ScissorNode::create(40, 28, 20, 14);
    outer->addChild(CCSprite::createWithSpriteFrameName("plain.png"), 0);
    outer->addChild(inner, 1);
    inner->addChild(CCSprite::createWithSpriteFrameName("plain.png"));
    outer->addChild(CCSprite::createWithSpriteFrameName("plain.png"), 2);
    s.scene->addChild(outer);

    CCRenderTexture* rt = CCRenderTexture::create(32, 16);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(ccp(200, 100));
    s.scene->addChild(rt, 5);
    CCSprite* stencil = CCSprite::createWithSpriteFrameName("plain.png");
    CCClippingNode* clip = CCClippingNode::create(stencil);
    clip->addChild(CCSprite::createWithSpriteFrameName("trimmed.png"));
    clip->setPosition(ccp(300, 100));
    s.scene->addChild(clip, 6);

    // Drawn into the render texture between frames.
    s.h.renderer().setAccumulate(true);
    s.h.renderer().clearRecords();
    CCSprite* into = CCSprite::createWithSpriteFrameName("rotated.png");
    into->setPosition(ccp(16, 8));
    rt->begin();
    into->visit();
    rt->end();
    s.h.step(1);

    const std::vector<CCDrawRecord>& d = s.h.drawList();
    ASSERT_EQ(d.size(), 8u);
    unsigned int rtTarget = d[0].target;
    EXPECT_NE(rtTarget, 0u);  // the sprite drawn into the render texture
    EXPECT_FALSE(d[0].scissor);
    expectRect(d[0].bounds, 8, 4, 16, 8);  // texture pixels
    // In the frame: the outer box, the inner box replacing it, then no box at all.
    EXPECT_TRUE(d[1].scissor);
    EXPECT_EQ(d[1].scissorRect.x, 8);
    EXPECT_EQ(d[1].scissorRect.w, 40);
    EXPECT_TRUE(d[2].scissor);
    EXPECT_EQ(d[2].scissorRect.x, 40);
    EXPECT_EQ(d[2].scissorRect.h, 14);
    EXPECT_FALSE(d[3].scissor);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(d[i].target, 0u);
    // The render texture's sprite shows its own texture, centred on the node.
    EXPECT_EQ(d[4].target, 0u);
    EXPECT_EQ(d[4].texture, rt->getSprite()->getTexture()->getRenderHandle());
    expectRect(d[4].bounds, 184, 92, 32, 16);
    // The clipping node: stencil and content each into a target of their own, then the result.
    EXPECT_NE(d[5].target, 0u);
    EXPECT_NE(d[6].target, 0u);
    EXPECT_NE(d[5].target, d[6].target);
    EXPECT_NE(d[5].target, rtTarget);
    EXPECT_EQ(d[7].target, 0u);
    expectRect(d[7].bounds, 292, 92, 16, 16);  // the stencil's box

    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 40);
    EXPECT_EQ(box[3], 14);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
}

TEST(CCRenderTextureTest, RefusesZeroSizesAndUnbalancedCalls)
{
    testkit::Harness h;
    h.captureAsserts(true);
    EXPECT_EQ(CCRenderTexture::create(0, 16), nullptr);
    EXPECT_EQ(CCRenderTexture::create(16, -1), nullptr);
    EXPECT_EQ(CCRenderTexture::create(9000, 16), nullptr);
    CCRenderTexture* rt = CCRenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    size_t logs = h.logLines().size();
    rt->end();  // without begin: logged, nothing popped
    rt->begin();
    rt->begin();  // twice: logged, still one level
    rt->end();
    EXPECT_EQ(h.logLines().size(), logs + 2);
    EXPECT_EQ(kmGLStackDepth(KM_GL_PROJECTION), 0);
    EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), 0);
}
