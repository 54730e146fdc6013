#ifndef __CC_RENDER_TEXTURE_H__
#define __CC_RENDER_TEXTURE_H__

#include <memory>
#include "scene/CCNode.h"
#include "platform/CCEGLView.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

class CCRenderTarget;
class CCSprite;

// An offscreen picture: nodes visited between begin() and end() are drawn into it, in the
// same points as on screen (point x content scale factor = pixel of the texture), and its
// sprite shows the result. The sprite's texture takes the picture at end(), converted to
// straight alpha so that its (ONE, ONE_MINUS_SRC_ALPHA) blending shows it as GL shows a
// premultiplied target. Unlike GL the sprite needs no vertical flip.
class CCRenderTexture : public CCNode
{
public:
    CCRenderTexture();
    virtual ~CCRenderTexture();

    // Sizes in points; null, with a log line, for a zero or refused size.
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat);
    static CCRenderTexture* create(int w, int h);
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat);

    // Starts drawing into the texture, keeping what it holds.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture to the colour.
    void clear(float r, float g, float b, float a);

    virtual void visit();
    virtual void draw();

    CCSprite* getSprite() { return m_pSprite; }
    void setSprite(CCSprite* sprite);
    const ccColor4F& getClearColor() const { return m_sClearColor; }
    void setClearColor(const ccColor4F& clearColor) { m_sClearColor = clearColor; }
    bool isAutoDraw() const { return m_bAutoDraw; }
    void setAutoDraw(bool bAutoDraw)
    {
        m_bAutoDraw = bAutoDraw;
        markDrawDirty();
    }

protected:
    void copyToTexture();

    std::unique_ptr<CCRenderTarget> m_target;
    CCTexture2D* m_pTexture;
    CCSprite* m_pSprite;
    CCTexture2DPixelFormat m_ePixelFormat;
    ccColor4F m_sClearColor;
    bool m_bAutoDraw;
    bool m_bBegun;
    CCScissorPause m_scissor;  // the screen's scissor box, off between begin() and end()
    int m_nPixelsWide, m_nPixelsHigh;
};

NS_CC_END

#endif
