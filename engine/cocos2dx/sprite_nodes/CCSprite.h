#ifndef __CC_SPRITE_H__
#define __CC_SPRITE_H__

#include "base/CCProtocols.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCSpriteFrame;
class CCTexture2D;

// A textured quad: a rectangle of a texture (possibly rotated in an atlas, possibly trimmed),
// tinted by its colour and opacity, mirrored by the flips. Its content size is the untrimmed
// size; the quad sits inside it at the frame's offset. A sprite without a texture draws
// nothing.
class CCSprite : public CCNodeRGBA, public CCTextureProtocol
{
public:
    static CCSprite* create();
    // Null (with a log line) when the image cannot be loaded.
    static CCSprite* create(const char* pszFileName);
    static CCSprite* create(const char* pszFileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* pTexture);
    static CCSprite* createWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    static CCSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);

    CCSprite();
    virtual ~CCSprite();

    virtual bool init();
    virtual bool initWithTexture(CCTexture2D* pTexture);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    // False, with the sprite left as it was, when the image cannot be loaded.
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFile(const char* pszFilename, const CCRect& rect);

    virtual void draw();

    // CCTextureProtocol
    virtual void setTexture(CCTexture2D* texture);
    virtual CCTexture2D* getTexture();
    virtual void setBlendFunc(ccBlendFunc blendFunc)
    {
        m_sBlendFunc = blendFunc;
        markDrawDirty();
    }
    virtual ccBlendFunc getBlendFunc() { return m_sBlendFunc; }

    // CCRGBAProtocol
    virtual void setColor(const ccColor3B& color3);
    virtual void updateDisplayedColor(const ccColor3B& parentColor);
    virtual void setOpacity(GLubyte opacity);
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool isOpacityModifyRGB();
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);

    // The rectangle of the texture shown, in points; untrimmedSize becomes the content size.
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);

    virtual void setDisplayFrame(CCSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(CCSpriteFrame* pFrame);
    virtual CCSpriteFrame* displayFrame();
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    bool isDirty() { return m_bDirty; }
    virtual void setDirty(bool bDirty) { m_bDirty = bDirty; }
    ccV3F_C4B_T2F_Quad getQuad() { return m_sQuad; }
    bool isTextureRectRotated() { return m_bRectRotated; }
    const CCRect& getTextureRect() { return m_obRect; }
    const CCPoint& getOffsetPosition() { return m_obOffsetPosition; }

    void setFlipX(bool bFlipX);
    bool isFlipX() { return m_bFlipX; }
    void setFlipY(bool bFlipY);
    bool isFlipY() { return m_bFlipY; }

protected:
    void updateColor();
    virtual void setTextureCoords(CCRect rect);
    virtual void updateBlendFunc();

    bool m_bDirty;
    ccBlendFunc m_sBlendFunc;
    CCTexture2D* m_pobTexture;
    CCRect m_obRect;
    bool m_bRectRotated;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB;
    bool m_bFlipX;
    bool m_bFlipY;
};

NS_CC_END

#endif
