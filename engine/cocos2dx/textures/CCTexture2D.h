#ifndef __CC_TEXTURE2D_H__
#define __CC_TEXTURE2D_H__

#include "base/CCObject.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCImage;
class CCGLProgram;

// The engine's pixel-format numbers.
typedef enum
{
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

typedef struct _ccTexParams
{
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
} ccTexParams;

// A texture of the current renderer, known by a GL-style name (see platform/CCGL.h). Pixels
// are uploaded in any of the engine's formats and kept as straight RGBA8888; decoded images
// are not premultiplied. Sizes: pixels, and the content size in points (pixels divided by
// the content scale factor).
class CCTexture2D : public CCObject
{
public:
    CCTexture2D();
    virtual ~CCTexture2D();

    const char* description();

    // Uploads pixelsWide x pixelsHigh pixels of the given format (rows aligned to 4 bytes for
    // RGBA8888 or power-of-two sizes, else packed), as the engine does. False for a format
    // outside 0..7, a zero size, or a texture the renderer refuses.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // RGBA8888 for images with alpha, RGB888 for those without.
    bool initWithImage(CCImage* uiImage);
    // Text through the platform text renderer at fontSize pixels, in a box of dimensions
    // pixels (a side of 0 is unbounded). False for an empty text (nothing to show) or a failed
    // render; the texture then stays empty.
    bool initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize);

    // Draws the whole texture with its lower-left corner at the point, or stretched over the
    // rectangle, in the current node space.
    void drawAtPoint(const CCPoint& point);
    void drawInRect(const CCRect& rect);

    void setTexParameters(ccTexParams* texParams);
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    void generateMipmap();

    unsigned int bitsPerPixelForFormat();
    static unsigned int bitsPerPixelForFormat(CCTexture2DPixelFormat format);
    const char* stringForFormat();

    const CCSize& getContentSizeInPixels() { return m_tContentSize; }
    CCSize getContentSize();
    bool hasPremultipliedAlpha() { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() { return m_bHasMipmaps; }
    CCTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    unsigned int getPixelsWide() { return m_uPixelsWide; }
    unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    GLuint getName() { return m_uName; }
    GLfloat getMaxS() { return m_fMaxS; }
    void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    GLfloat getMaxT() { return m_fMaxT; }
    void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    void setShaderProgram(CCGLProgram* program);

    // The renderer's handle for drawing; 0 when the texture is empty or belongs to a renderer
    // that is no longer current.
    unsigned int getRenderHandle();

protected:
    void releaseName();

    CCTexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    CCGLProgram* m_pShaderProgram;
};

NS_CC_END

#endif
