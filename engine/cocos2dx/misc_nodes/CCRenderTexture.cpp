/*
 * Renders nodes into an offscreen target and copies the picture into a texture that a sprite
 * shows. begin() replaces the matrices, pauses the scissor box and makes the target current; end()
 * undoes this in turn and has copyToTexture() read the pixels back and upload them. m_bBegun ties
 * the two together: drawing cannot be nested, and callers test it to learn whether begin()
 * succeeded. In auto-draw mode draw() runs the same cycle over the node's children.
 */
#include "misc_nodes/CCRenderTexture.h"

#include <vector>
#include "director/CCDirector.h"
#include "platform/CCEGLView.h"
#include "render/CCMatrixStack.h"
#include "render/CCRenderTarget.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

CCRenderTexture::CCRenderTexture()
    : m_target(new CCRenderTarget()),
      m_pTexture(NULL),
      m_pSprite(NULL),
      m_ePixelFormat(kCCTexture2DPixelFormat_RGBA8888),
      m_sClearColor(ccc4f(0, 0, 0, 0)),
      m_bAutoDraw(false),
      m_bBegun(false),
      m_nPixelsWide(0),
      m_nPixelsHigh(0)
{
}

CCRenderTexture::~CCRenderTexture()
{
    // An open drawing is closed first, so that the pushed target and matrices do not stay behind
    // on the shared stacks.
    if (m_bBegun) end();
    // The sprite may be retained elsewhere and live on, so it must not keep pointing at this node.
    if (m_pSprite) m_pSprite->setDrawOwner(NULL);
    CC_SAFE_RELEASE(m_pSprite);
    CC_SAFE_RELEASE(m_pTexture);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat)
{
    CCRenderTexture* rt = new CCRenderTexture();
    if (rt->initWithWidthAndHeight(w, h, eFormat)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return NULL;
}

CCRenderTexture* CCRenderTexture::create(int w, int h)
{
    return create(w, h, kCCTexture2DPixelFormat_RGBA8888);
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat)
{
    float scale = CC_CONTENT_SCALE_FACTOR();
    // Pixel sizes are cut to whole numbers: 101 points at a scale of 1.5 give 151 pixels. At a
    // scale below 1 a small size can reach 0, hence the test on both pairs.
    int pw = (int)(w * scale), ph = (int)(h * scale);
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) {
        CCLog("CCRenderTexture::initWithWidthAndHeight: refused size %dx%d", w, h);
        return false;
    }
    if (!m_target->ensure(pw, ph)) {
        CCLog("CCRenderTexture::initWithWidthAndHeight: no render target of %dx%d pixels", pw, ph);
        return false;
    }
    CCTexture2D* texture = new CCTexture2D();
    // The texture is RGBA8888 whatever format was asked for, as copyToTexture() uploads RGBA
    // bytes; eFormat is only remembered.
    if (!texture->initWithData(NULL, kCCTexture2DPixelFormat_RGBA8888, (unsigned)pw, (unsigned)ph,
                               CCSizeMake((float)pw, (float)ph))) {
        texture->release();
        m_target->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pTexture);
    // The reference from `new` passes to m_pTexture, so there is no retain here.
    m_pTexture = texture;
    m_ePixelFormat = eFormat;
    m_nPixelsWide = pw;
    m_nPixelsHigh = ph;

    // What the target holds starts transparent, like the texture that shows it.
    m_target->push();
    CCRenderBackend::current()->clear(ccc4f(0, 0, 0, 0));
    CCRenderTarget::pop();

    CCSprite* sprite = CCSprite::createWithTexture(m_pTexture);
    ccBlendFunc blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    sprite->setBlendFunc(blend);
    setSprite(sprite);
    return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite)
{
    // Retaining first keeps the sprite alive when the same one is set again. Its owner is then
    // cleared and set back to this node.
    CC_SAFE_RETAIN(sprite);
    if (m_pSprite) m_pSprite->setDrawOwner(NULL);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    if (m_pSprite) m_pSprite->setDrawOwner(this);
    markDrawDirty();
}

void CCRenderTexture::begin()
{
    if (m_bBegun) {
        CCLog("CCRenderTexture::begin: already drawing into this texture");
        return;
    }
    CCRenderHandle target = m_target->handle();
    if (!target) {
        // The renderer changed since the texture was made: start again from a clear target.
        if (!m_target->ensure(m_nPixelsWide, m_nPixelsHigh)) return;
        target = m_target->handle();
        m_target->push();
        CCRenderBackend::current()->clear(ccc4f(0, 0, 0, 0));
        CCRenderTarget::pop();
    }
    // World points land on texture pixels scaled by the content scale factor.
    float scale = CC_CONTENT_SCALE_FACTOR();
    kmMat4 projection;
    // With a scale factor of 2, point (10, 5) is drawn at pixel (20, 10). The identity modelview
    // set below keeps the place of this node and its parents out of the picture.
    kmMat4Scaling(&projection, scale, scale, 1.0f);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadMatrix(&projection);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    // The screen's scissor box (a clipped list being visited) is in screen pixels: it would cut
    // the drawing into this texture, so it is off until end() and applies when the texture is shown.
    m_scissor.pause(CCDirector::sharedDirector()->getOpenGLView());
    m_target->push();
    m_bBegun = true;
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    // After a failed begin() the clear would hit whichever target is current, so it is skipped.
    if (m_bBegun) CCRenderBackend::current()->clear(ccc4f(r, g, b, a));
}

void CCRenderTexture::end()
{
    if (!m_bBegun) {
        CCLog("CCRenderTexture::end: begin was not called");
        return;
    }
    m_bBegun = false;
    CCRenderTarget::pop();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    m_scissor.resume(CCDirector::sharedDirector()->getOpenGLView());
    // The copy comes last, when the target is no longer being drawn into and the outer state is
    // back.
    copyToTexture();
}

void CCRenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::copyToTexture()
{
    CCRenderHandle target = m_target->handle();
    CCPixelRect all = {0, 0, m_nPixelsWide, m_nPixelsHigh};
    std::vector<unsigned char> pixels;
    // The null renderer has no pixels to give; the texture then stays as it was.
    if (!target || !CCRenderBackend::current()->readPixels(target, all, pixels)) return;
    CCRenderTarget::straighten(pixels);
    ccGLBindTexture2D(m_pTexture->getName());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_nPixelsWide, m_nPixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void CCRenderTexture::visit()
{
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    // The sprite is visited before draw() renders the children into the texture. The children are
    // not visited on screen from here.
    if (m_pSprite) m_pSprite->visit();
    draw();
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

void CCRenderTexture::draw()
{
    // Children are drawn into the texture only in auto-draw mode.
    if (!m_bAutoDraw) return;
    begin();
    if (!m_bBegun) return;
    if (m_pChildren) {
        sortAllChildren();
        CCObject* child = NULL;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            CCNode* node = (CCNode*)child;
            // The sprite may also be among the children; drawing it here would put the texture's
            // picture into itself.
            if (node != m_pSprite) node->visit();
        }
    }
    end();
}

NS_CC_END
