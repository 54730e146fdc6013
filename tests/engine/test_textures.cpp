/*
 * Checks the path from encoded pictures and raw pixel buffers to renderer textures: decoding,
 * conversion to straight RGBA on upload, the texture cache, the GL-style calls and the shader
 * program cache. Small pictures with known corners go in, and single bytes, sizes, handles and
 * error codes are compared on the way out. The pixel format test installs its own capturing
 * renderer and takes it out at the end; the other tests build a testkit::Harness before they touch
 * the shared engine objects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// Keeps the pixels of every texture made, so uploads can be checked without drawing.
class CapturingRenderer : public CCNullRenderer
{
public:
    CCRenderHandle createTexture(int w, int h, const unsigned char* rgba) override
    {
        // The base class decides whether the upload succeeds. On a zero handle nothing is copied,
        // so last still holds the pixels of the upload before it.
        CCRenderHandle handle = CCNullRenderer::createTexture(w, h, rgba);
        // Reads w * h * 4 bytes, 12 for a 3x1 texture, so rgba must point to at least that many.
        // The cast comes first so that the product is worked out in size_t rather than int.
        if (handle) last.assign(rgba, rgba + (size_t)w * h * 4);
        return handle;
    }
    // Only notes the handle and does not pass the call on to the base class. A test compares the
    // newest entry with the handle it read earlier.
    void destroyTexture(CCRenderHandle handle) override { destroyed.push_back(handle); }
    std::vector<unsigned char> last;
    std::vector<CCRenderHandle> destroyed;
};

// The halves come from integer division: for 8x6 the right half starts at x = 4 and the bottom
// half at y = 3. The tests index corner pixels by hand, so changing the layout here breaks their
// offsets.
std::vector<unsigned char> quadrants(int w, int h)
{
    // Red top-left, green top-right, blue bottom-left, half-transparent white bottom-right.
    return enginetest::makePicture(w, h, [=](int x, int y, unsigned char* p) {
        bool right = x >= w / 2, bottom = y >= h / 2;
        p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
        p[1] = (right && !bottom) || (right && bottom) ? 255 : 0;
        p[2] = (!right && bottom) || (right && bottom) ? 255 : 0;
        // The colour bytes of this quadrant stay at 255 beside an alpha of 128. Premultiplied
        // pixels would hold about 128 in the colour too, which is how a test can tell the two
        // apart.
        p[3] = right && bottom ? 128 : 255;
    });
}

}  // namespace

// No format is passed to initWithImageData, so one call has to recognise all three encodings from
// the bytes alone.
TEST(CCImageTest, DecodesPngJpegAndWebPFromTheirBytes)
{
    testkit::Harness h;
    std::vector<unsigned char> rgba = quadrants(8, 6);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        // JPEG has no alpha channel, so hasAlpha() is false for it, although its decoded pixels
        // still take four bytes each.
        bool alpha;
        int tolerance;  // JPEG is lossy
    } cases[] = {
        {"png", enginetest::encodePNG(rgba, 8, 6), true, 0},
        {"jpeg", enginetest::encodeJPEG(rgba, 8, 6), false, 40},
        {"webp", enginetest::encodeWebP(rgba, 8, 6), true, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(c.bytes.data(), (int)c.bytes.size()));
        EXPECT_EQ(image.getWidth(), 8);
        EXPECT_EQ(image.getHeight(), 6);
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        EXPECT_FALSE(image.isPremultipliedAlpha());
        // 192 bytes in all three cases. This is an ASSERT because the reads below go as far as
        // byte 191.
        ASSERT_EQ(image.getDataLen(), 8 * 6 * 4);
        const unsigned char* d = image.getData();
        EXPECT_NEAR(d[0], 255, c.tolerance);                  // top-left red
        // Row 5, column 0 starts at byte 160, and the blue channel is two further on.
        EXPECT_NEAR(d[(5 * 8) * 4 + 2], 255, c.tolerance);    // bottom-left blue
        const unsigned char* br = d + (5 * 8 + 7) * 4;        // bottom-right: straight, not premultiplied
        EXPECT_NEAR(br[0], 255, c.tolerance);
        if (c.alpha) {
            EXPECT_EQ(br[3], 128);
        }
    }
}

// Each damaged input must give false, add exactly one log line and leave getData() null, so a
// caller never sees half-decoded pixels.
TEST(CCImageTest, DamagedDataFailsWithOneLogLine)
{
    testkit::Harness h;
    std::vector<unsigned char> png = enginetest::encodePNG(quadrants(8, 8), 8, 8);
    std::vector<unsigned char> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<unsigned char> huge = png;
    // A PNG header stores its width big-endian in bytes 16 to 19, so these four read as
    // 0x000186A0.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;  // width 100000
    std::vector<unsigned char> noise(64, 0x5A);
    std::vector<unsigned char> jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9, 0, 0};
    for (auto* bytes : {&truncated, &huge, &noise, &jpegNoFrame}) {
        // The log keeps growing over the loop, so each input is judged by the difference and not
        // by the total.
        size_t before = h.logLines().size();
        CCImage image;
        EXPECT_FALSE(image.initWithImageData(bytes->data(), (int)bytes->size()));
        EXPECT_EQ(h.logLines().size(), before + 1);
        EXPECT_EQ(image.getData(), nullptr);
    }
    CCImage image;
    EXPECT_FALSE(image.initWithImageData(NULL, 10));
    EXPECT_FALSE(image.initWithImageData(noise.data(), 64, CCImage::kFmtRawData, 8, 8));  // 64 < 8*8*4
    // 4 * 4 * 4 is exactly 64, so the buffer refused for 8x8 is just large enough here.
    EXPECT_TRUE(image.initWithImageData(noise.data(), 64, CCImage::kFmtRawData, 4, 4));
}

TEST(CCTexture2DTest, EveryPixelFormatUploadsAsStraightRGBA)
{
    CapturingRenderer capture;
    // Must come before the first texture is made, or the upload would go to some other renderer
    // and last would stay empty.
    CCRenderBackend::setCurrent(&capture);
    // Narrow channels are widened so that their highest value becomes 255: a 4-bit 8 turns into 8
    // * 17 = 136, and a 1-bit alpha into 0 or 255. Formats without alpha come out with 255, A8
    // gets white as its colour, and I8 and AI88 repeat their intensity in red, green and blue.
    struct Case
    {
        CCTexture2DPixelFormat format;
        std::vector<unsigned char> bytes;  // one 3x1 row (so alignment 1 matters for 3-byte pixels)
        std::vector<unsigned char> expected;
    } cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {kCCTexture2DPixelFormat_RGB888, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}},
        // 0xF800 red, 0x07E0 green, 0x001F blue, little-endian
        {kCCTexture2DPixelFormat_RGB565, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}},
        {kCCTexture2DPixelFormat_A8, {0, 128, 255}, {255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255}},
        {kCCTexture2DPixelFormat_I8, {0, 128, 255}, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        {kCCTexture2DPixelFormat_AI88, {10, 20, 30, 40, 50, 60}, {10, 10, 10, 20, 30, 30, 30, 40, 50, 50, 50, 60}},
        // 0xF00F red opaque, 0x0F08 green half, 0x00F0 blue clear
        {kCCTexture2DPixelFormat_RGBA4444, {0x0F, 0xF0, 0x08, 0x0F, 0xF0, 0x00}, {255, 0, 0, 255, 0, 255, 0, 136, 0, 0, 255, 0}},
        // 0xF801 red opaque, 0x07C0 green clear, 0x003F blue opaque
        {kCCTexture2DPixelFormat_RGB5A1, {0x01, 0xF8, 0xC0, 0x07, 0x3F, 0x00}, {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE((int)c.format);
        CCTexture2D* t = new CCTexture2D();
        ASSERT_TRUE(t->initWithData(c.bytes.data(), c.format, 3, 1, CCSizeMake(3, 1)));
        EXPECT_EQ(capture.last, c.expected);
        EXPECT_EQ(t->getPixelFormat(), c.format);
        EXPECT_EQ(t->getPixelsWide(), 3u);
        EXPECT_FALSE(t->hasPremultipliedAlpha());
        EXPECT_EQ(t->getShaderProgram()->getName(), kCCShader_PositionTexture);
        // Read before the release, since t may not be touched after it.
        unsigned int handle = t->getRenderHandle();
        EXPECT_NE(handle, 0u);
        // Drops the one reference that new gave, so the texture is destroyed here and its handle
        // must reach the renderer.
        t->release();
        EXPECT_EQ(capture.destroyed.back(), handle);
    }
    // Rows of 3-byte pixels in a 3x2 RGB888 texture are packed (alignment 1), not padded to 4.
    CCTexture2D* t = new CCTexture2D();
    std::vector<unsigned char> rgb = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    ASSERT_TRUE(t->initWithData(rgb.data(), kCCTexture2DPixelFormat_RGB888, 3, 2, CCSizeMake(3, 2)));
    // Byte 12 opens the second RGBA row. Packed source rows are 9 bytes long, so that pixel comes
    // from source byte 9, value 4; with rows padded to 12 it would read 5.
    EXPECT_EQ(capture.last[12], 4);
    t->release();
    // A 2x2 RGB888 texture is a power of two: rows are padded to 4 bytes, as GL reads them.
    t = new CCTexture2D();
    std::vector<unsigned char> padded = {1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 3, 4, 4, 4, 0, 0};
    ASSERT_TRUE(t->initWithData(padded.data(), kCCTexture2DPixelFormat_RGB888, 2, 2, CCSizeMake(2, 2)));
    // Byte 8 opens the second RGBA row. Its source row starts at byte 8, because 6 bytes of pixels
    // are padded to 8; a packed read would start at byte 6 and find a padding 0.
    EXPECT_EQ(capture.last[8], 3);
    t->release();
    // The capturing renderer is a local variable, so the backend must let go of it before the test
    // returns.
    CCRenderBackend::setCurrent(NULL);
}

TEST(CCTexture2DTest, RefusesBadFormatsAndSizesAndSurvivesRendererChange)
{
    testkit::Harness h;
    CCTexture2D* t = new CCTexture2D();
    unsigned char px[16] = {0};
    EXPECT_FALSE(t->initWithData(px, (CCTexture2DPixelFormat)8, 2, 2, CCSizeMake(2, 2)));
    EXPECT_FALSE(t->initWithData(px, kCCTexture2DPixelFormat_RGBA8888, 0, 2, CCSizeMake(0, 2)));
    EXPECT_FALSE(t->initWithData(NULL, kCCTexture2DPixelFormat_RGBA8888, 9000, 2, CCSizeMake(9000, 2)));
    // The refused calls must leave no texture name behind, and the same object must still accept
    // valid data further down.
    EXPECT_EQ(t->getName(), 0u);
    EXPECT_FALSE(t->initWithImage(NULL));
    ASSERT_TRUE(t->initWithData(px, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSizeMake(2, 2)));
    EXPECT_NE(t->getRenderHandle(), 0u);
    // Another renderer does not know the handle; the texture reports none instead of a wrong one.
    CCRecordingRenderer other;
    // Kept so that the first renderer can be put back. The handle has to reappear then, which
    // shows that the texture only hid it and did not lose it.
    CCRenderBackend* previous = CCRenderBackend::current();
    CCRenderBackend::setCurrent(&other);
    EXPECT_EQ(t->getRenderHandle(), 0u);
    CCRenderBackend::setCurrent(previous);
    EXPECT_NE(t->getRenderHandle(), 0u);
    // Other textures may be alive as well, so the release is checked as a drop of one and not
    // against a fixed count.
    unsigned int names = ccGLTextureCount();
    t->release();
    EXPECT_EQ(ccGLTextureCount(), names - 1);
}

TEST(CCTexture2DTest, ImageTextureSizesAndContentScale)
{
    testkit::Harness h;
    CCImage* image = new CCImage();
    std::vector<unsigned char> png = enginetest::encodePNG(quadrants(8, 6), 8, 6);
    ASSERT_TRUE(image->initWithImageData(png.data(), (int)png.size()));
    CCTexture2D* t = CCTextureCache::sharedTextureCache()->addUIImage(image, "quadrants");
    ASSERT_NE(t, nullptr);
    // The same key gives back the same texture object and not a second upload.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addUIImage(image, "quadrants"), t);
    EXPECT_EQ(t->getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_TRUE(t->getContentSizeInPixels().equals(CCSizeMake(8, 6)));
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    // The size in points is the size in pixels divided by the scale: 8 / 2 = 4 and 6 / 2 = 3.
    EXPECT_TRUE(t->getContentSize().equals(CCSizeMake(4, 3)));
    // The director is shared, so the scale goes back to 1 before the second texture is made.
    CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
    // The texture does not belong to the test, which releases just the image it created.
    image->release();

    std::vector<unsigned char> jpeg = enginetest::encodeJPEG(quadrants(8, 6), 8, 6);
    image = new CCImage();
    ASSERT_TRUE(image->initWithImageData(jpeg.data(), (int)jpeg.size()));
    CCTexture2D* opaque = CCTextureCache::sharedTextureCache()->addUIImage(image, "opaque");
    // The decoded JPEG has four bytes per pixel, yet the texture takes the format without alpha
    // because the image reports none.
    EXPECT_EQ(opaque->getPixelFormat(), kCCTexture2DPixelFormat_RGB888);
    image->release();
}

TEST(CCGLShimTest, TextureNamesUploadsAndScissorCalls)
{
    testkit::Harness h;
    glGetError();  // as in GL, an error stays pending until read: one an earlier test left
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    EXPECT_NE(names[0], 0u);
    EXPECT_NE(names[0], names[1]);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    unsigned char px[2 * 2 * 4] = {0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_FLOAT, px);  // no float textures
    // Reading an error also clears it, so each check sees just what the call before it raised.
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_ENUM);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_VALUE);
    // Neither refused upload may leave a renderer texture behind the name.
    EXPECT_EQ(ccGLTextureHandle(names[0]), 0u);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    EXPECT_NE(ccGLTextureHandle(names[0]), 0u);
    // Offset 1 plus size 2 gives 3, one more than the texture's 2 pixels on each axis.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, px);  // past the edge
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_VALUE);
    unsigned int before = ccGLTextureCount();
    glDeleteTextures(2, names);
    // Both names count, even though names[1] was never bound or given pixels.
    EXPECT_EQ(ccGLTextureCount(), before - 2);
    EXPECT_EQ(ccGLTextureHandle(names[0]), 0u);

    // The scissor calls reach the view, in frame pixels.
    glScissor(3, 4, 50, 60);
    // Setting the box does not switch clipping on; that takes the glEnable below.
    EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isScissorEnabled());
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(CCEGLView::sharedOpenGLView()->isScissorEnabled());
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 3);
    EXPECT_EQ(box[1], 4);
    EXPECT_EQ(box[2], 50);
    EXPECT_EQ(box[3], 60);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isScissorEnabled());
    CCShaderCache* shaders = CCShaderCache::sharedShaderCache();
    EXPECT_EQ(shaders->programForKey(kCCShader_PositionTextureColor)->getName(), "ShaderPositionTextureColor");
    EXPECT_EQ(shaders->programForKey(kCCShader_PositionTexture)->getName(), "ShaderPositionTexture");
    // An unknown key gives null and not some default program, so callers have to check.
    EXPECT_EQ(shaders->programForKey("NoSuchShader"), nullptr);
}

// A program asked for again is the one the cache holds now: one put in its place, or that of a
// cache made again after the last was dropped.
TEST(CCShaderCacheTest, AProgramAskedForAgainIsTheOneHeldNow)
{
    testkit::Harness h;
    const char* key = kCCShader_PositionTextureColor;
    CCGLProgram* first = CCShaderCache::sharedShaderCache()->programForKey(key);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(key), first);

    CCGLProgram* replacement = new CCGLProgram("Replacement");
    CCShaderCache::sharedShaderCache()->addProgram(replacement, key);
    // The cache holds its own reference, so the program stays alive for the lookup below.
    replacement->release();
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(key)->getName(), "Replacement");
    // Replacing one key must leave the programs under other keys alone.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture)->getName(),
              "ShaderPositionTexture");

    // Drops the shared cache together with the replacement; the next sharedShaderCache() call
    // builds a new one with the stock program under this key.
    CCShaderCache::purgeSharedShaderCache();
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(key)->getName(), "ShaderPositionTextureColor");
}
