#ifndef __CC_SPRITE_FRAME_H__
#define __CC_SPRITE_FRAME_H__

#include <string>
#include "base/CCObject.h"
#include "base/CCGeometry.h"

NS_CC_BEGIN

class CCTexture2D;

// A rectangle of a texture shown by a sprite. rect is where the frame sits in the texture
// (for a rotated frame: its unrotated size, turned 90 degrees clockwise in the texture);
// originalSize is the untrimmed size and offset the trimmed rectangle's centre relative to the
// untrimmed centre. Points and pixels differ by the content scale factor.
class CCSpriteFrame : public CCObject
{
public:
    CCSpriteFrame();
    ~CCSpriteFrame();

    static CCSpriteFrame* create(const char* filename, const CCRect& rect);
    static CCSpriteFrame* create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);
    static CCSpriteFrame* createWithTexture(CCTexture2D* pobTexture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* pobTexture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);

    bool initWithTexture(CCTexture2D* pobTexture, const CCRect& rect);
    bool initWithTextureFilename(const char* filename, const CCRect& rect);
    // rect, offset and originalSize in pixels.
    bool initWithTexture(CCTexture2D* pobTexture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);

    const CCRect& getRectInPixels() { return m_obRectInPixels; }
    void setRectInPixels(const CCRect& rectInPixels);
    bool isRotated() { return m_bRotated; }
    void setRotated(bool bRotated) { m_bRotated = bRotated; }
    const CCRect& getRect() { return m_obRect; }
    void setRect(const CCRect& rect);
    const CCPoint& getOffsetInPixels() { return m_obOffsetInPixels; }
    void setOffsetInPixels(const CCPoint& offsetInPixels);
    const CCSize& getOriginalSizeInPixels() { return m_obOriginalSizeInPixels; }
    void setOriginalSizeInPixels(const CCSize& sizeInPixels) { m_obOriginalSizeInPixels = sizeInPixels; }
    const CCSize& getOriginalSize() { return m_obOriginalSize; }
    void setOriginalSize(const CCSize& sizeInPoints) { m_obOriginalSize = sizeInPoints; }
    // The texture, loaded through the texture cache on first use when made from a file name;
    // null when that load fails.
    CCTexture2D* getTexture();
    void setTexture(CCTexture2D* pobTexture);
    const CCPoint& getOffset() { return m_obOffset; }
    void setOffset(const CCPoint& offsets);

    virtual CCObject* copyWithZone(CCZone* pZone);

protected:
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture;
    std::string m_strTextureFilename;
};

NS_CC_END

#endif
