/*
 * Turns raw pixels, decoded images or rendered text into a texture of the current renderer and
 * draws it as a quad of two triangles. The ways in form a chain: initWithString renders the text
 * into a CCImage, initWithImage chooses RGBA8888 or RGB888 for it, and initWithData makes the name
 * and uploads. The texture is known by m_uName, with 0 meaning empty, and drawing first looks up
 * the renderer's handle for that name. Sizes are kept in pixels and divided by the content scale
 * factor when asked for in points.
 */
#include "textures/CCTexture2D.h"

#include <cstdio>
#include <vector>
#include "platform/CCImage.h"
#include "render/CCDrawing.h"
#include "shaders/CCShaderCache.h"

NS_CC_BEGIN

namespace {

// Clearing the lowest set bit of a power of two leaves nothing: 8 & 7 is 0, while 6 & 5 is 4. Zero
// would pass that test too, so it is ruled out first.
bool isPowerOfTwo(unsigned int v) { return v && (v & (v - 1)) == 0; }

}  // namespace

CCTexture2D::CCTexture2D()
    : m_ePixelFormat(kCCTexture2DPixelFormat_Default),
      m_uPixelsWide(0),
      m_uPixelsHigh(0),
      m_uName(0),
      m_fMaxS(0.0f),
      m_fMaxT(0.0f),
      m_bHasPremultipliedAlpha(false),
      m_bHasMipmaps(false),
      m_pShaderProgram(NULL)
{
}

CCTexture2D::~CCTexture2D()
{
    // Nothing holds the texture now, so no kept picture can show it still.
    if (m_uName) ccGLDeleteUnheldTexture(m_uName);
    m_uName = 0;
    CC_SAFE_RELEASE(m_pShaderProgram);
}

// For an object that lives on, so it deletes by the ordinary call and not by the one the
// destructor uses. The name goes back to 0, which makes a second call do nothing.
void CCTexture2D::releaseName()
{
    if (m_uName) ccGLDeleteTexture(m_uName);
    m_uName = 0;
}

const char* CCTexture2D::description()
{
    // One buffer serves all textures: the next call overwrites the text, so copy it to keep it.
    static char text[96];
    snprintf(text, sizeof(text), "<CCTexture2D | Name = %u | Dimensions = %u x %u | Coordinates = (%.2f, %.2f)>",
             m_uName, m_uPixelsWide, m_uPixelsHigh, m_fMaxS, m_fMaxT);
    return text;
}

CCSize CCTexture2D::getContentSize()
{
    // A texture 200 pixels wide is 100 points wide at a scale factor of 2.
    float scale = CC_CONTENT_SCALE_FACTOR();
    return CCSizeMake(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void CCTexture2D::setShaderProgram(CCGLProgram* program)
{
    // Retained before the old one is released, so setting the same program again cannot drop its
    // last reference in between. Null is accepted and clears the program.
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

unsigned int CCTexture2D::getRenderHandle() { return ccGLTextureHandle(m_uName); }

// The format and the size are checked before the old texture is released, so a refusal at that
// stage leaves the earlier texture in place. A refusal by the renderer comes later and leaves the
// name at 0.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize)
{
    GLenum format = 0, type = 0;
    switch (pixelFormat) {
        case kCCTexture2DPixelFormat_RGBA8888: format = GL_RGBA, type = GL_UNSIGNED_BYTE; break;
        case kCCTexture2DPixelFormat_RGB888: format = GL_RGB, type = GL_UNSIGNED_BYTE; break;
        case kCCTexture2DPixelFormat_RGB565: format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5; break;
        case kCCTexture2DPixelFormat_A8: format = GL_ALPHA, type = GL_UNSIGNED_BYTE; break;
        case kCCTexture2DPixelFormat_I8: format = GL_LUMINANCE, type = GL_UNSIGNED_BYTE; break;
        case kCCTexture2DPixelFormat_AI88: format = GL_LUMINANCE_ALPHA, type = GL_UNSIGNED_BYTE; break;
        case kCCTexture2DPixelFormat_RGBA4444: format = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4; break;
        case kCCTexture2DPixelFormat_RGB5A1: format = GL_RGBA, type = GL_UNSIGNED_SHORT_5_5_5_1; break;
        default:
            CCLog("CCTexture2D::initWithData: NSInternalInconsistencyException (pixel format %d)", (int)pixelFormat);
            return false;
    }
    if (pixelsWide == 0 || pixelsHigh == 0) {
        CCLog("CCTexture2D::initWithData: refused size %ux%u", pixelsWide, pixelsHigh);
        return false;
    }
    releaseName();
    bool packed = pixelFormat == kCCTexture2DPixelFormat_RGBA8888 || (isPowerOfTwo(pixelsWide) && isPowerOfTwo(pixelsHigh));
    // Alignment 1 reads rows without padding. A row of five RGB888 pixels takes 15 bytes; with
    // alignment 4 the reader would step 16 and skew each later row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, packed ? 4 : 1);
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, (GLsizei)pixelsWide, (GLsizei)pixelsHigh, 0, format, type, data);
    // The alignment is renderer-wide state, so it is put back to the GL default for the next
    // upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The upload call returns nothing, so a handle of 0 is how a refusal shows.
    if (ccGLTextureHandle(m_uName) == 0) {
        // The renderer refused it (and said why); an empty name would draw nothing anyway.
        CCLog("CCTexture2D::initWithData: no texture of %ux%u", pixelsWide, pixelsHigh);
        releaseName();
        return false;
    }
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The content may fill just part of the pixels: 100 wide in a texture of 128 gives 0.78125,
    // and drawing stops at that coordinate.
    m_fMaxS = contentSize.width / (float)pixelsWide;
    m_fMaxT = contentSize.height / (float)pixelsHigh;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithImage(CCImage* uiImage)
{
    if (!uiImage || !uiImage->getData()) {
        CCLog("CCTexture2D::initWithImage: the image is null or empty");
        return false;
    }
    unsigned int w = uiImage->getWidth(), h = uiImage->getHeight();
    CCSize size((float)w, (float)h);
    bool ok;
    if (uiImage->hasAlpha()) {
        ok = initWithData(uiImage->getData(), kCCTexture2DPixelFormat_RGBA8888, w, h, size);
    } else {
        // The image data has four bytes per pixel even without alpha, so the fourth is dropped
        // here. The cast makes the size computed in size_t and not in unsigned int. The buffer
        // need only last through the upload, which copies it.
        std::vector<unsigned char> rgb((size_t)w * h * 3);
        const unsigned char* src = uiImage->getData();
        for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
            rgb[i * 3] = src[i * 4];
            rgb[i * 3 + 1] = src[i * 4 + 1];
            rgb[i * 3 + 2] = src[i * 4 + 2];
        }
        ok = initWithData(rgb.data(), kCCTexture2DPixelFormat_RGB888, w, h, size);
    }
    // Set after the upload because initWithData resets the flag to false.
    if (ok) m_bHasPremultipliedAlpha = uiImage->isPremultipliedAlpha();
    return ok;
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                                 CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    // The image takes both alignments in one number, with the vertical code in the upper four
    // bits: top (1) and centre (3) give 0x13.
    int horizontal = hAlignment == kCCTextAlignmentLeft ? 1 : (hAlignment == kCCTextAlignmentCenter ? 3 : 2);
    int vertical = vAlignment == kCCVerticalTextAlignmentBottom ? 2 : (vAlignment == kCCVerticalTextAlignmentCenter ? 3 : 1);
    CCImage image;
    // Box sides and font size are cut to whole numbers, so a size of 12.7 renders as 12.
    if (!image.initWithString(text, (int)dimensions.width, (int)dimensions.height,
                              (CCImage::ETextAlign)(vertical << 4 | horizontal), fontName, (int)fontSize))
        return false;
    // A render that succeeds without pixels returns false here, before initWithImage would log it
    // as an error.
    return image.getData() && initWithImage(&image);
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize)
{
    return initWithString(text, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

void CCTexture2D::drawAtPoint(const CCPoint& point)
{
    CCSize size = getContentSize();
    drawInRect(CCRectMake(point.x, point.y, size.width, size.height));
}

void CCTexture2D::drawInRect(const CCRect& rect)
{
    unsigned int handle = getRenderHandle();
    if (!handle) return;
    ccColor4B white = {255, 255, 255, 255};
    // The first pixel row is the top of the picture, so the lower corners take m_fMaxT and the
    // upper ones 0.
    CCRenderVertex v[4] = {
        {rect.getMinX(), rect.getMinY(), 0, m_fMaxT, white},
        {rect.getMaxX(), rect.getMinY(), m_fMaxS, m_fMaxT, white},
        {rect.getMinX(), rect.getMaxY(), 0, 0, white},
        {rect.getMaxX(), rect.getMaxY(), m_fMaxS, 0, white},
    };
    // Two triangles sharing the edge between corners 1 and 2, both wound the same way.
    static const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};
    // Premultiplied colours already carry their alpha, so multiplying by it again would darken
    // soft edges.
    ccBlendFunc blend = {(GLenum)(m_bHasPremultipliedAlpha ? GL_ONE : GL_SRC_ALPHA), GL_ONE_MINUS_SRC_ALPHA};
    ccDrawTriangles(handle, v, 4, kIndices, 6, blend);
}

// This and the two calls below change nothing: the linear filter and edge clamping set in
// initWithData stay.
void CCTexture2D::setTexParameters(ccTexParams* texParams) { CC_UNUSED_PARAM(texParams); }
void CCTexture2D::setAntiAliasTexParameters() {}
void CCTexture2D::setAliasTexParameters() {}

void CCTexture2D::generateMipmap()
{
    // Mipmaps are not kept: the software renderer samples the base level only.
    m_bHasMipmaps = false;
}

unsigned int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format)
{
    // These are the sizes of the upload formats; an unknown format counts as 0, so byte totals
    // built on it are 0 as well.
    switch (format) {
        case kCCTexture2DPixelFormat_RGBA8888: return 32;
        case kCCTexture2DPixelFormat_RGB888: return 24;
        case kCCTexture2DPixelFormat_RGB565:
        case kCCTexture2DPixelFormat_AI88:
        case kCCTexture2DPixelFormat_RGBA4444:
        case kCCTexture2DPixelFormat_RGB5A1: return 16;
        case kCCTexture2DPixelFormat_A8:
        case kCCTexture2DPixelFormat_I8: return 8;
        default: return 0;
    }
}

unsigned int CCTexture2D::bitsPerPixelForFormat() { return bitsPerPixelForFormat(m_ePixelFormat); }

const char* CCTexture2D::stringForFormat()
{
    switch (m_ePixelFormat) {
        case kCCTexture2DPixelFormat_RGBA8888: return "RGBA8888";
        case kCCTexture2DPixelFormat_RGB888: return "RGB888";
        case kCCTexture2DPixelFormat_RGB565: return "RGB565";
        case kCCTexture2DPixelFormat_A8: return "A8";
        case kCCTexture2DPixelFormat_I8: return "I8";
        case kCCTexture2DPixelFormat_AI88: return "AI88";
        case kCCTexture2DPixelFormat_RGBA4444: return "RGBA4444";
        case kCCTexture2DPixelFormat_RGB5A1: return "RGB5A1";
        default: return "unknown";
    }
}

NS_CC_END
