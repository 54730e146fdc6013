/*
 * Builds textures from raw pixel buffers or from text. The buffer entry points meet in
 * initWithData, which checks the format and then either hands the pixels to the engine or, when a
 * side is 0, records only the sizes. The string entry points draw the text into a CCImage first
 * and upload that through initWithImage.
 */
#include "modules/UIWidget/UITexture2D.h"

#include "base/CCConsole.h"
#include "base/ccMacros.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"

USING_NS_CC;

namespace KelvoUI {

bool CUITexture2D::initWithMultiData(unsigned char* pMultiData, unsigned int width, unsigned int height)
{
    CCAssert(NULL != pMultiData, "NULL != pMultiData");
    // Where CCAssert compiles to nothing, this test still turns a null buffer into a plain
    // failure.
    if (!pMultiData) return false;
    if (!initWithData(pMultiData, kCCTexture2DPixelFormat_RGBA8888, width, height,
                      CCSizeMake((float)width, (float)height)))
        return false;
    // Must follow initWithData, whose zero-size path clears the flag.
    m_bHasPremultipliedAlpha = true;
    return true;
}

bool CUITexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                                unsigned int pixelsHigh, const CCSize& contentSize)
{
    // The unsigned cast turns a negative value into a huge one, so a single comparison rejects
    // values on both sides of the range.
    if ((unsigned)pixelFormat > (unsigned)kCCTexture2DPixelFormat_RGB5A1) {
        CCLog("CUITexture2D::initWithData: NSInternalInconsistencyException (pixel format %d)", (int)pixelFormat);
        CCAssert(false, "0");
        return false;
    }
    if (pixelsWide > 0 && pixelsHigh > 0)
        return CCTexture2D::initWithData(data, pixelFormat, pixelsWide, pixelsHigh, contentSize);
    // Nothing to upload; the size still counts where the texture is laid out.
    releaseName();
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    m_fMaxS = 0;
    m_fMaxT = 0;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CUITexture2D::initWithString(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                                  CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize,
                                  float width, ccColor3B color)
{
    CC_UNUSED_PARAM(width);
    CC_UNUSED_PARAM(color);
    // The low digit holds the horizontal choice and the high digit the vertical one, as
    // CCImage::ETextAlign combines them: centre (3) with top (0x10) gives 0x13.
    int horizontal = hAlignment == kCCTextAlignmentLeft ? 1 : (hAlignment == kCCTextAlignmentCenter ? 3 : 2);
    int vertical;
    switch (vAlignment) {
        case kCCVerticalTextAlignmentTop: vertical = 0x10; break;
        case kCCVerticalTextAlignmentCenter: vertical = 0x30; break;
        case kCCVerticalTextAlignmentBottom: vertical = 0x20; break;
        default:
            CCLog("CUITexture2D::initWithString: Not supported alignment format!");
            CCAssert(false, "false");
            return false;
    }
    CCImage image;
    if (!image.initWithString(text, (int)dimensions.width, (int)dimensions.height,
                              (CCImage::ETextAlign)(vertical | horizontal), fontName, (int)fontSize))
        return false;
    // The image is a local, so its pixels have to be uploaded before this returns.
    return image.getData() && initWithImage(&image);
}

bool CUITexture2D::initWithString(const char* text, const char* fontName, float fontSize, float width,
                                  ccColor3B color)
{
    return initWithString(text, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop, fontName, fontSize,
                          width, color);
}

bool CUITexture2D::initWithMultiString(const char* text, const char* fontName, float fontSize, float width)
{
    CC_UNUSED_PARAM(text);
    CC_UNUSED_PARAM(fontName);
    CC_UNUSED_PARAM(fontSize);
    CC_UNUSED_PARAM(width);
    return true;
}

}  // namespace KelvoUI
