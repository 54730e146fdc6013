/*
 * Keeps the four-cornered quad that a textured sprite draws. The create functions run an init
 * method, and a successful one passes through the three-argument initWithTexture, which resets the
 * state, takes the texture and lays out the quad. Later changes rewrite only their part:
 * setTextureRect the positions and texture coordinates, updateColor the corner colours,
 * updateBlendFunc the blending. draw then just hands over the finished quad. The texture has to be
 * in place before the rectangle, since texture coordinates are fractions of the texture's size.
 */
#include "sprite_nodes/CCSprite.h"

#include <cstring>

#include "base/CCArray.h"
#include "platform/CCGLTextureContent.h"
#include "render/CCDrawing.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// A sprite's drawing is its texture, quad, colour and blending, each changed through a setter
// that marks it.
const bool s_bTracked = (CCNode::registerDrawTrackedClass(typeid(CCSprite)), true);

// Runs the given init step on a new sprite. On success the sprite is autoreleased, so the caller
// must retain it to keep it; on failure it is deleted at once and the caller gets null.
template <class Init>
CCSprite* makeSprite(Init init)
{
    CCSprite* s = new CCSprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return NULL;
}

}  // namespace

CCSprite* CCSprite::create()
{
    return makeSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* pszFileName)
{
    return makeSprite([=](CCSprite* s) { return s->initWithFile(pszFileName); });
}

CCSprite* CCSprite::create(const char* pszFileName, const CCRect& rect)
{
    // Capturing rect by reference is enough, because makeSprite calls the lambda before it
    // returns.
    return makeSprite([&](CCSprite* s) { return s->initWithFile(pszFileName, rect); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture)
{
    return makeSprite([=](CCSprite* s) { return s->initWithTexture(pTexture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture, const CCRect& rect)
{
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(pTexture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    return makeSprite([=](CCSprite* s) { return s->initWithSpriteFrame(pSpriteFrame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    return makeSprite([=](CCSprite* s) { return s->initWithSpriteFrameName(pszSpriteFrameName); });
}

CCSprite::CCSprite()
    : m_bDirty(false),
      m_pobTexture(NULL),
      m_bRectRotated(false),
      m_bOpacityModifyRGB(false),
      m_bFlipX(false),
      m_bFlipY(false)
{
    m_sBlendFunc.src = CC_BLEND_SRC;
    m_sBlendFunc.dst = CC_BLEND_DST;
}

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pobTexture); }

// Calls the overload with a rectangle because the one that takes only a texture refuses null. The
// result is a valid sprite of zero size that draws nothing until it gets a texture.
bool CCSprite::init() { return initWithTexture(NULL, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* pTexture)
{
    if (!pTexture) {
        CCLog("CCSprite::initWithTexture: the texture is null");
        return false;
    }
    CCSize size = pTexture->getContentSize();
    return initWithTexture(pTexture, CCRectMake(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect)
{
    return initWithTexture(pTexture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated)
{
    if (!CCNodeRGBA::init()) return false;
    m_bDirty = false;
    m_bOpacityModifyRGB = true;
    m_sBlendFunc.src = CC_BLEND_SRC;
    m_sBlendFunc.dst = CC_BLEND_DST;
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(ccp(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    // Cleared before setTextureRect reads it below. initWithSpriteFrame puts in the frame's own
    // offset afterwards.
    m_obUnflippedOffsetPositionFromCenter = CCPointZero;
    memset(&m_sQuad, 0, sizeof(m_sQuad));
    ccColor4B white = {255, 255, 255, 255};
    // White has to be written here: with a premultiplied texture the flag set above does not
    // change, so updateBlendFunc never reaches updateColor and these values stay.
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(pTexture);
    // A re-initialised sprite takes its texture's blending even when the texture is unchanged.
    updateBlendFunc();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    if (!pSpriteFrame) {
        CCLog("CCSprite::initWithSpriteFrame: the frame is null");
        return false;
    }
    // This first pass treats the frame as unrotated and untrimmed. setDisplayFrame then lays the
    // quad out again with the real rotation, offset and original size. A frame whose texture is
    // null still initialises, and the sprite draws nothing.
    bool ok = initWithTexture(pSpriteFrame->getTexture(), pSpriteFrame->getRect());
    setDisplayFrame(pSpriteFrame);
    return ok;
}

bool CCSprite::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    if (!pszSpriteFrameName) {
        CCLog("CCSprite::initWithSpriteFrameName: no frame name");
        return false;
    }
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName));
}

bool CCSprite::initWithFile(const char* pszFilename)
{
    CCTexture2D* texture = pszFilename ? CCTextureCache::sharedTextureCache()->addImage(pszFilename) : NULL;
    if (!texture) return false;
    CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRectMake(0, 0, size.width, size.height));
}

bool CCSprite::initWithFile(const char* pszFilename, const CCRect& rect)
{
    CCTexture2D* texture = pszFilename ? CCTextureCache::sharedTextureCache()->addImage(pszFilename) : NULL;
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

// Swaps only the texture and its blending. The rectangle and texture coordinates stay as they
// were, so a texture of another size needs a setTextureRect call afterwards, as setDisplayFrame
// makes.
void CCSprite::setTexture(CCTexture2D* texture)
{
    if (m_pobTexture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    markDrawDirty();
    updateBlendFunc();
}

CCTexture2D* CCSprite::getTexture() { return m_pobTexture; }

// Overwrites whatever setBlendFunc chose, so a custom blend has to be set again after the texture
// changes. The opacity flag moves with the blend: premultiplied blending needs the corner colours
// scaled by opacity too.
void CCSprite::updateBlendFunc()
{
    markDrawDirty();
    // Straight-alpha textures blend by source alpha; premultiplied ones by one.
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc.src = GL_SRC_ALPHA;
        m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc.src = CC_BLEND_SRC;
        m_sBlendFunc.dst = CC_BLEND_DST;
        setOpacityModifyRGB(true);
    }
}

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

// Lays out the quad inside the untrimmed size. For example, a 40x20 rect in an untrimmed 64x32
// with offset (2, -1) starts at x = 2 + (64 - 40) / 2 = 14 and y = -1 + (32 - 20) / 2 = 5, so it
// spans 14 to 54 and 5 to 25. Flipped in x, the offset becomes -2 and the span 10 to 50.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    // Set first because setTextureCoords reads it. The content size and m_obRect must likewise be
    // stored before the offset is worked out from them.
    m_bRectRotated = rotated;
    markDrawDirty();
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
    if (m_bFlipY) relativeOffset.y = -relativeOffset.y;
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    float x1 = m_obOffsetPosition.x, y1 = m_obOffsetPosition.y;
    float x2 = x1 + m_obRect.size.width, y2 = y1 + m_obRect.size.height;
    // The corners keep their places under a flip; the mirroring of the image itself is done in the
    // texture coordinates.
    m_sQuad.bl.vertices = vertex3(x1, y1, 0);
    m_sQuad.br.vertices = vertex3(x2, y1, 0);
    m_sQuad.tl.vertices = vertex3(x1, y2, 0);
    m_sQuad.tr.vertices = vertex3(x2, y2, 0);
}

// Only records the rectangle. The quad's corners do not move until setTextureRect computes them.
void CCSprite::setVertexRect(const CCRect& rect)
{
    m_obRect = rect;
    markDrawDirty();
}

// Takes the rectangle by value because it is converted to pixels in place, to match the texture's
// pixel size.
void CCSprite::setTextureCoords(CCRect rect)
{
    rect = CC_RECT_POINTS_TO_PIXELS(rect);
    markDrawDirty();
    // Avoids dividing by zero. The old coordinates stay, so the rectangle must be set again once a
    // usable texture arrives.
    if (!m_pobTexture || m_pobTexture->getPixelsWide() == 0 || m_pobTexture->getPixelsHigh() == 0) return;
    float atlasWidth = (float)m_pobTexture->getPixelsWide();
    float atlasHeight = (float)m_pobTexture->getPixelsHigh();
    float left, right, top, bottom;
    if (m_bRectRotated) {
        // The frame lies turned 90 degrees clockwise in the atlas: its width runs down the atlas.
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.height) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        // The sprite's horizontal axis runs along the atlas's vertical one here, so flipping in x
        // swaps top and bottom, the reverse of the unrotated case.
        if (m_bFlipX) CC_SWAP(top, bottom, float);
        if (m_bFlipY) CC_SWAP(left, right, float);
        // For example, a 40x20 frame at (100, 50) in a 200x200 atlas covers 20 across and 40 down:
        // left 0.5, right 0.6, top 0.25, bottom 0.45. The sprite's bottom edge then runs from
        // (0.5, 0.25) to (0.5, 0.45).
        m_sQuad.bl.texCoords = tex2(left, top);
        m_sQuad.br.texCoords = tex2(left, bottom);
        m_sQuad.tl.texCoords = tex2(right, top);
        m_sQuad.tr.texCoords = tex2(right, bottom);
    } else {
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.width) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (m_bFlipX) CC_SWAP(left, right, float);
        if (m_bFlipY) CC_SWAP(top, bottom, float);
        // The lower corners take the larger vertical coordinate, as rectangles in the texture are
        // measured from the image's top.
        m_sQuad.bl.texCoords = tex2(left, bottom);
        m_sQuad.br.texCoords = tex2(right, bottom);
        m_sQuad.tl.texCoords = tex2(left, top);
        m_sQuad.tr.texCoords = tex2(right, top);
    }
}

void CCSprite::draw()
{
    unsigned int handle = m_pobTexture ? m_pobTexture->getRenderHandle() : 0;
    if (!handle) return;
    // A fully transparent image (a touch area) changes no pixel under these blends.
    if ((m_sBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA || m_sBlendFunc.dst == GL_ONE) &&
        ccGLTextureIsClear(m_pobTexture->getName()))
        return;
    ccDrawQuad(handle, m_sQuad, m_sBlendFunc);
}

// Rebuilds the whole quad, since a flip mirrors the trimmed offset as well as the image. The
// current rectangle, rotation and size are passed back unchanged.
void CCSprite::setFlipX(bool bFlipX)
{
    if (m_bFlipX == bFlipX) return;
    m_bFlipX = bFlipX;
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::setFlipY(bool bFlipY)
{
    if (m_bFlipY == bFlipY) return;
    m_bFlipY = bFlipY;
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::updateColor()
{
    ccColor4B color4 = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    // Premultiplies the tint to match the texture. For example, colour (255, 100, 0) at opacity
    // 128 becomes (128, 50, 0), with fractions cut off, and alpha stays 128.
    if (m_bOpacityModifyRGB) {
        color4.r = (GLubyte)(color4.r * _displayedOpacity / 255.0f);
        color4.g = (GLubyte)(color4.g * _displayedOpacity / 255.0f);
        color4.b = (GLubyte)(color4.b * _displayedOpacity / 255.0f);
    }
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = color4;
    markDrawDirty();
}

// updateColor reads the displayed values kept by the base class, so it has to follow the base
// call. The other colour and opacity overrides keep the same order.
void CCSprite::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::setColor(const ccColor3B& color3)
{
    CCNodeRGBA::setColor(color3);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify)
{
    // Recolours only on a real change, as the flag alone decides whether the colours are scaled.
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

bool CCSprite::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setDisplayFrame(CCSpriteFrame* pNewFrame)
{
    if (!pNewFrame) {
        CCLog("CCSprite::setDisplayFrame: the frame is null");
        return;
    }
    // The offset and then the texture are put in place first, because setTextureRect uses both to
    // compute the quad.
    m_obUnflippedOffsetPositionFromCenter = pNewFrame->getOffset();
    CCTexture2D* newTexture = pNewFrame->getTexture();
    if (newTexture != m_pobTexture) setTexture(newTexture);
    m_bRectRotated = pNewFrame->isRotated();
    setTextureRect(pNewFrame->getRect(), m_bRectRotated, pNewFrame->getOriginalSize());
}

// Compares rectangle, texture name and offset, but not rotation or original size. Two missing
// textures count as equal, both having name 0. Asking a frame made from a file name may load its
// image.
bool CCSprite::isFrameDisplayed(CCSpriteFrame* pFrame)
{
    if (!pFrame) return false;
    CCTexture2D* texture = pFrame->getTexture();
    GLuint frameName = texture ? texture->getName() : 0;
    GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    return pFrame->getRect().equals(m_obRect) && frameName == ownName &&
           pFrame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

// Builds a new autoreleased frame from the current state rather than returning the one last set.
// The members are in points and this factory takes pixels, hence the conversions. The flips are
// not part of the result.
CCSpriteFrame* CCSprite::displayFrame()
{
    return CCSpriteFrame::createWithTexture(m_pobTexture, CC_RECT_POINTS_TO_PIXELS(m_obRect), m_bRectRotated,
                                            CC_POINT_POINTS_TO_PIXELS(m_obUnflippedOffsetPositionFromCenter),
                                            CC_SIZE_POINTS_TO_PIXELS(m_obContentSize));
}

// Shows one frame without playing the animation; its delay is ignored. Indexes start at 0, so
// three frames accept 0 to 2. An unknown name or an index out of range is logged and leaves the
// sprite unchanged.
void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    CCAnimation* a = animationName ? CCAnimationCache::sharedAnimationCache()->animationByName(animationName) : NULL;
    if (!a) {
        CCLog("CCSprite::setDisplayFrameWithAnimationName: no animation %s", animationName ? animationName : "(null)");
        return;
    }
    CCArray* frames = a->getFrames();
    if (frameIndex < 0 || !frames || (unsigned int)frameIndex >= frames->count()) {
        CCLog("CCSprite::setDisplayFrameWithAnimationName: no frame %d in %s", frameIndex, animationName);
        return;
    }
    // The cast relies on the array holding CCAnimationFrame objects, not bare sprite frames.
    setDisplayFrame(((CCAnimationFrame*)frames->objectAtIndex(frameIndex))->getSpriteFrame());
}

NS_CC_END
