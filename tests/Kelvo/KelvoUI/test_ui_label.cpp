/*
 * Exercises textures built from raw pixels, parsed line buffers and strings, then the labels drawn
 * from such textures. Each test starts a Harness before it touches the engine and reads results
 * back through the texture or label getters, the harness's log and assert records, or the pixels
 * of a drawn frame. The rendering test follows the whole path: the shared parser cuts a line into
 * its buffer, a label is made from that buffer, and a stepped frame is read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "modules/UIWidget/UILabelTTF.h"
#include "modules/UIWidget/UITexture2D.h"
#include "modules/string/CCMultiStringParser.h"
#include "platform/CCGL.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using KelvoHelper::CCMultiStringParser;
using namespace KelvoUI;

namespace {

// Owns the reference that new gives, so the texture is released even when an ASSERT leaves the
// test early. Declare it after the Harness: locals are destroyed in reverse order, so the texture
// then goes first. A copy would release the same texture twice.
struct TextureRef
{
    CUITexture2D* t = new CUITexture2D();
    ~TextureRef() { t->release(); }
};

// Pixels of the last frame brighter than the background in every channel.
int brightPixels(testkit::Harness& h)
{
    std::vector<unsigned char> rgba;
    int w = 0, hgt = 0;
    // A failed read gives -1 rather than 0, so it can't pass for a frame without bright pixels.
    if (!h.readFrame(rgba, w, hgt)) return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] > 150 && rgba[i + 1] > 150 && rgba[i + 2] > 150) ++n;
    return n;
}

}  // namespace

TEST(UITexture2D, UploadsRowsAlignedAsTheEngineDoes)
{
    testkit::Harness h;
    // At 3 pixels wide, the rows take 12, 9 and 3 bytes. Only 12 is a multiple of 4, so the other
    // two formats need alignment 1.
    struct Case
    {
        CCTexture2DPixelFormat format;
        int bytesPerPixel;
        int alignment;
    } cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888, 4, 4},
        {kCCTexture2DPixelFormat_RGB888, 3, 1},
        {kCCTexture2DPixelFormat_A8, 1, 1},
    };
    for (const Case& c : cases) {
        // Rows are packed without padding. Read with alignment 4, the RGB888 case would take 4 *
        // 12 + 9 = 57 bytes from a buffer of 45.
        std::vector<unsigned char> pixels(3 * 5 * c.bytesPerPixel, 200);
        TextureRef ref;
        ASSERT_TRUE(ref.t->initWithData(pixels.data(), c.format, 3, 5, CCSizeMake(3, 5)));
        EXPECT_EQ(c.alignment, ccGLLastUploadAlignment()) << c.format;
        EXPECT_EQ(c.format, ref.t->getPixelFormat());
        EXPECT_FALSE(ref.t->hasPremultipliedAlpha());
        EXPECT_FLOAT_EQ(1.0f, ref.t->getMaxS());
    }
}

TEST(UITexture2D, LineBuffersArePremultipliedAndEmptyLinesKeepTheirHeight)
{
    testkit::Harness h;
    std::vector<unsigned char> line(10 * 4 * 4, 255);
    TextureRef full;
    ASSERT_TRUE(full.t->initWithMultiData(line.data(), 10, 4));
    EXPECT_TRUE(full.t->hasPremultipliedAlpha());
    EXPECT_EQ(10u, full.t->getPixelsWide());
    EXPECT_NE(0u, full.t->getName());

    // An empty line of rich text is 0 pixels wide but still a line high.
    TextureRef empty;
    ASSERT_TRUE(empty.t->initWithMultiData(line.data(), 0, 4));
    EXPECT_FLOAT_EQ(4.0f, empty.t->getContentSize().height);
    // Name 0 means no GL texture exists, although the init succeeded.
    EXPECT_EQ(0u, empty.t->getName());
}

TEST(UITexture2D, CallerErrorsAreAsserted)
{
    testkit::Harness h;
    // Must come before the bad calls, whose asserts are counted below.
    h.captureAsserts(true);
    TextureRef a;
    EXPECT_FALSE(a.t->initWithMultiData(nullptr, 3, 3));
    unsigned char px[4] = {0, 0, 0, 0};
    EXPECT_FALSE(a.t->initWithData(px, (CCTexture2DPixelFormat)8, 1, 1, CCSizeMake(1, 1)));
    EXPECT_TRUE(h.logContains("NSInternalInconsistencyException"));
    EXPECT_FALSE(a.t->initWithString("x", CCSizeZero, kCCTextAlignmentLeft, (CCVerticalTextAlignment)7, "SimHei", 20,
                                     0, ccWHITE));
    EXPECT_TRUE(h.logContains("Not supported alignment format!"));
    // One assert for each of the three refused calls, in call order, so index 0 belongs to the
    // null buffer. Another bad call placed earlier would shift it.
    ASSERT_EQ(3u, h.failedAsserts().size());
    EXPECT_NE(std::string::npos, h.failedAsserts()[0].find("NULL != pMultiData"));
}

TEST(UITexture2D, StringTexturesFillTheirBox)
{
    testkit::Harness h;
    TextureRef natural, boxed, empty;
    ASSERT_TRUE(natural.t->initWithString("Text", "SimHei", 20, 2, ccRED));
    EXPECT_GT(natural.t->getPixelsWide(), 0u);
    for (CCVerticalTextAlignment v :
         {kCCVerticalTextAlignmentTop, kCCVerticalTextAlignmentCenter, kCCVerticalTextAlignmentBottom}) {
        for (CCTextAlignment a : {kCCTextAlignmentLeft, kCCTextAlignmentCenter, kCCTextAlignmentRight}) {
            TextureRef t;
            ASSERT_TRUE(t.t->initWithString("Text", CCSizeMake(120, 50), a, v, "SimHei", 20, 0, ccWHITE));
            EXPECT_EQ(120u, t.t->getPixelsWide());
            EXPECT_EQ(50u, t.t->getPixelsHigh());
        }
    }
    // An empty string is refused, unlike the empty line buffer above, which succeeds with a
    // height.
    EXPECT_FALSE(empty.t->initWithString("", "SimHei", 20, 0, ccWHITE));
    EXPECT_TRUE(empty.t->initWithMultiString("anything", "SimHei", 20, 100));
}

TEST(UILabelTTF, ShowsOneParsedLineAndKeepsItWhenTheBufferIsReused)
{
    testkit::Harness h(1, 200, 60, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    // Added before the label, so it is drawn beneath it. Its channels, 40 at most, stay under the
    // 150 that brightPixels asks for.
    scene->addChild(CCLayerColor::create(ccc4(20, 20, 40, 255)));

    CCMultiStringParser* parser = CCMultiStringParser::sharedParser();
    parser->parseString("#cFF0000Line one", "SimHei", 24, 180, false);
    // The cut fills the line data and the two sizes read next, so it has to follow parseString and
    // precede the label.
    ASSERT_TRUE(parser->cutMultiString());
    CUILabelTTF* label =
        CUILabelTTF::createWithMultiData(parser->getLineData(), parser->m_uLineDataWidth, parser->m_uLineHeight);
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ((float)parser->m_uLineDataWidth, label->getContentSize().width);
    EXPECT_FLOAT_EQ((float)parser->m_uLineHeight, label->getContentSize().height);
    EXPECT_EQ(nullptr, label->getShadowTexture());
    EXPECT_EQ((GLenum)GL_ONE, label->getBlendFunc().src);  // the buffer counts as premultiplied

    // The next cut overwrites the buffer; the label has its own copy.
    parser->parseString("", "SimHei", 24, 180, false);
    label->setAnchorPoint(ccp(0, 0));
    label->setPosition(ccp(10, 10));
    scene->addChild(label);
    // The label only reaches the frame that brightPixels reads once a step has drawn it.
    h.step(1);
    EXPECT_GT(brightPixels(h), 50);
}

TEST(UILabelTTF, AMultiStringLabelIsAPlainLeftAlignedLabel)
{
    testkit::Harness h;
    CUILabelTTF* label = new CUILabelTTF();
    ASSERT_TRUE(label->initWithMultiString("Plain", "SimHei", 20, 5));
    EXPECT_STREQ("Plain", label->getString());
    EXPECT_EQ(kCCTextAlignmentLeft, label->getHorizontalAlignment());
    // The text comes out wider than the 5 passed in, so that argument does not limit the label's
    // width.
    EXPECT_GT(label->getContentSize().width, 5);
    label->release();
}
