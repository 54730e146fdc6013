/*
 * Describes a piece of a texture in both points and pixels, tied either to a texture it holds or
 * to a file name looked up when needed. The short init forms take points and convert them; the
 * long ones take pixels, and all end in the long initWithTexture, which fills both sets of values.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCSpriteFrame::CCSpriteFrame() : m_bRotated(false), m_pobTexture(NULL) {}

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pobTexture); }

// Nothing is loaded here, so a missing image shows only when getTexture returns null.
CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect)
{
    CCSpriteFrame* f = new CCSpriteFrame();
    f->initWithTextureFilename(filename, rect);
    f->autorelease();
    return f;
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                     const CCSize& originalSize)
{
    CCSpriteFrame* f = new CCSpriteFrame();
    f->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* pobTexture, const CCRect& rect)
{
    CCSpriteFrame* f = new CCSpriteFrame();
    f->initWithTexture(pobTexture, rect);
    f->autorelease();
    return f;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* pobTexture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize)
{
    CCSpriteFrame* f = new CCSpriteFrame();
    f->initWithTexture(pobTexture, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* pobTexture, const CCRect& rect)
{
    // The long form expects pixels. At a content scale factor of 2, a 50x20 point rect becomes
    // 100x40 pixels, and m_obRect is converted back to 50x20. Using the rect's own size as the
    // original size marks the frame as untrimmed.
    CCRect rectInPixels = CC_RECT_POINTS_TO_PIXELS(rect);
    return initWithTexture(pobTexture, rectInPixels, false, CCPointZero, rectInPixels.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect)
{
    CCRect rectInPixels = CC_RECT_POINTS_TO_PIXELS(rect);
    return initWithTextureFilename(filename, rectInPixels, false, CCPointZero, rectInPixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* pobTexture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize)
{
    setTexture(pobTexture);
    m_obRectInPixels = rect;
    m_obRect = CC_RECT_PIXELS_TO_POINTS(rect);
    m_obOffsetInPixels = offset;
    m_obOffset = CC_POINT_PIXELS_TO_POINTS(m_obOffsetInPixels);
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = CC_SIZE_PIXELS_TO_POINTS(m_obOriginalSizeInPixels);
    m_bRotated = rotated;
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize)
{
    // A held texture would win over the file name in getTexture, so it is dropped first. A null
    // name is stored as empty, which makes getTexture return null.
    CC_SAFE_RELEASE_NULL(m_pobTexture);
    m_strTextureFilename = filename ? filename : "";
    return initWithTexture(NULL, rect, rotated, offset, originalSize);
}

// Writes the rectangle in both units, because sprites read the points while copies are made from
// the pixels.
void CCSpriteFrame::setRect(const CCRect& rect)
{
    m_obRect = rect;
    m_obRectInPixels = CC_RECT_POINTS_TO_PIXELS(m_obRect);
}

void CCSpriteFrame::setRectInPixels(const CCRect& rectInPixels)
{
    m_obRectInPixels = rectInPixels;
    m_obRect = CC_RECT_PIXELS_TO_POINTS(rectInPixels);
}

void CCSpriteFrame::setOffset(const CCPoint& offsets)
{
    m_obOffset = offsets;
    m_obOffsetInPixels = CC_POINT_POINTS_TO_PIXELS(m_obOffset);
}

void CCSpriteFrame::setOffsetInPixels(const CCPoint& offsetInPixels)
{
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = CC_POINT_PIXELS_TO_POINTS(m_obOffsetInPixels);
}

void CCSpriteFrame::setTexture(CCTexture2D* texture)
{
    if (m_pobTexture != texture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(m_pobTexture);
        m_pobTexture = texture;
    }
}

// A texture found by file name is not stored in the frame: each call asks the cache again, and the
// caller must retain the result to keep it beyond a purge.
CCTexture2D* CCSpriteFrame::getTexture()
{
    if (m_pobTexture) return m_pobTexture;
    if (!m_strTextureFilename.empty()) return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return NULL;
}

// The copy belongs to the caller, as it is not autoreleased. It reads the member rather than
// getTexture, so copying never loads an image.
CCObject* CCSpriteFrame::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    CCSpriteFrame* pCopy = new CCSpriteFrame();
    pCopy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                   m_obOriginalSizeInPixels);
    // Has to come after the init, which leaves the texture null. Both frames then share one
    // texture, each with its own reference.
    pCopy->setTexture(m_pobTexture);
    return pCopy;
}

NS_CC_END
