/*
 * Draws a node's children through a mask taken from another node, the stencil. visit() finds the
 * pixel box the stencil covers, renders the stencil and then the children into two offscreen
 * targets of that size, reads both back, blanks the content pixels the mask rejects and draws the
 * rest as one quad. The helpers at the top measure the stencil and shift the projection so that
 * the box's corner becomes pixel (0, 0) of both targets. The stencil is not added as a child, so
 * enter and exit calls are passed on to it by hand.
 */
#include "misc_nodes/CCClippingNode.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "platform/CCEGLView.h"
#include "render/CCMatrixStack.h"
#include "render/CCRenderTarget.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// Bounds of a node and its visible descendants in the space that `toSpace` maps into.
void accumulateBounds(CCNode* node, const CCAffineTransform& toSpace, CCRect& bounds, bool& any)
{
    // A hidden node ends the walk for its whole subtree, since its descendants are not drawn
    // either.
    if (!node->isVisible()) return;
    const CCSize& size = node->getContentSize();
    // A node without an area adds nothing itself, but its children are still measured. `any` stays
    // false until the first real box, so the caller's initial `bounds` is never merged in.
    if (size.width > 0 && size.height > 0) {
        CCRect r = CCRectApplyAffineTransform(CCRectMake(0, 0, size.width, size.height), toSpace);
        if (any) {
            float minX = std::min(bounds.getMinX(), r.getMinX()), minY = std::min(bounds.getMinY(), r.getMinY());
            float maxX = std::max(bounds.getMaxX(), r.getMaxX()), maxY = std::max(bounds.getMaxY(), r.getMaxY());
            r = CCRectMake(minX, minY, maxX - minX, maxY - minY);
        }
        bounds = r;
        any = true;
    }
    CCObject* obj = NULL;
    CCARRAY_FOREACH(node->getChildren(), obj)
    {
        CCNode* child = (CCNode*)obj;
        // The child's own transform is applied first and the parent's second, so each level hands
        // down a map straight into the caller's space.
        accumulateBounds(child, CCAffineTransformConcat(child->nodeToParentTransform(), toSpace), bounds, any);
    }
}

// The current projection x modelview as an affine map from node space to target pixels.
CCAffineTransform currentToPixels()
{
    kmMat4 p, mv, mvp;
    kmGLGetMatrix(KM_GL_PROJECTION, &p);
    kmGLGetMatrix(KM_GL_MODELVIEW, &mv);
    kmMat4Multiply(&mvp, &p, &mv);
    CCAffineTransform t;
    GLToCGAffine(mvp.mat, &t);
    return t;
}

void pushOffsetProjection(float dx, float dy)
{
    kmMat4 p, shift;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLGetMatrix(KM_GL_PROJECTION, &p);
    kmMat4Translation(&shift, dx, dy, 0);
    // The shift multiplies from the left and so acts after the projection, in target pixels: with
    // dx = -40, what would land on pixel 40 lands on pixel 0.
    kmMat4Multiply(&p, &shift, &p);
    kmGLLoadMatrix(&p);
    kmGLMatrixMode(KM_GL_MODELVIEW);
}

void popProjection()
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
}

}  // namespace

CCClippingNode::CCClippingNode()
    : m_pStencil(NULL),
      m_fAlphaThreshold(1.0f),
      m_bInverted(false),
      m_stencilTarget(new CCRenderTarget()),
      m_contentTarget(new CCRenderTarget()),
      m_pResult(NULL)
{
}

CCClippingNode::~CCClippingNode()
{
    CC_SAFE_RELEASE(m_pStencil);
    CC_SAFE_RELEASE(m_pResult);
}

CCClippingNode* CCClippingNode::create()
{
    CCClippingNode* n = new CCClippingNode();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return NULL;
}

CCClippingNode* CCClippingNode::create(CCNode* pStencil)
{
    CCClippingNode* n = new CCClippingNode();
    if (n->init(pStencil)) {
        n->autorelease();
        return n;
    }
    delete n;
    return NULL;
}

bool CCClippingNode::init() { return init(NULL); }

bool CCClippingNode::init(CCNode* pStencil)
{
    setStencil(pStencil);
    m_fAlphaThreshold = 1.0f;
    m_bInverted = false;
    return true;
}

void CCClippingNode::setStencil(CCNode* pStencil)
{
    if (pStencil == m_pStencil) return;
    // The new stencil is retained before the old one is released. In a running node the old
    // stencil gets its exit calls while still held, and the new one catches up on the enter calls
    // it missed.
    CC_SAFE_RETAIN(pStencil);
    if (m_pStencil && m_bRunning) {
        m_pStencil->onExitTransitionDidStart();
        m_pStencil->onExit();
    }
    CC_SAFE_RELEASE(m_pStencil);
    m_pStencil = pStencil;
    if (m_pStencil && m_bRunning) {
        m_pStencil->onEnter();
        m_pStencil->onEnterTransitionDidFinish();
    }
}

void CCClippingNode::onEnter()
{
    CCNode::onEnter();
    if (m_pStencil) m_pStencil->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish()
{
    CCNode::onEnterTransitionDidFinish();
    if (m_pStencil) m_pStencil->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart()
{
    if (m_pStencil) m_pStencil->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit()
{
    // Exit runs in the reverse order of onEnter(): the stencil leaves before the node itself does.
    if (m_pStencil) m_pStencil->onExit();
    CCNode::onExit();
}

void CCClippingNode::visitContent()
{
    if (m_pChildren && m_pChildren->count() > 0) {
        // Splitting the children at z-order 0 relies on the array being sorted. Those below 0 are
        // drawn before the node's own draw(), the others after it. The transform is already
        // applied by visit().
        sortAllChildren();
        ccArray* arr = m_pChildren->data;
        unsigned int i = 0;
        for (; i < arr->num && ((CCNode*)arr->arr[i])->getZOrder() < 0; i++) ((CCNode*)arr->arr[i])->visit();
        draw();
        for (; i < arr->num; i++) ((CCNode*)arr->arr[i])->visit();
    } else {
        draw();
    }
}

void CCClippingNode::visit()
{
    if (!m_bVisible) return;
    // Without a stencil nothing is clipped in, so only an inverted node shows its children.
    if (!m_pStencil || !m_pStencil->isVisible()) {
        if (m_bInverted) CCNode::visit();
        return;
    }
    kmGLPushMatrix();
    transform();

    int targetW = 0, targetH = 0;
    if (!CCRenderTarget::currentSize(targetW, targetH)) {
        CCSize frame = CCEGLView::sharedOpenGLView()->getFrameSize();
        targetW = (int)frame.width;
        targetH = (int)frame.height;
    }
    int x0 = 0, y0 = 0, x1 = targetW, y1 = targetH;
    // An inverted node shows content outside the stencil, which may be anywhere, so it keeps the
    // full target. Otherwise the box is the stencil's bounds, rounded outwards and cut to the
    // target: pixels 10.3 to 50.2 give x0 = 10, x1 = 51 and a width of 41.
    if (!m_bInverted) {
        CCRect bounds;
        bool any = false;
        accumulateBounds(m_pStencil, m_pStencil->nodeToParentTransform(), bounds, any);
        CCRect px = CCRectApplyAffineTransform(bounds, currentToPixels());
        x0 = std::max(0, (int)floorf(px.getMinX()));
        y0 = std::max(0, (int)floorf(px.getMinY()));
        x1 = std::min(targetW, (int)ceilf(px.getMaxX()));
        y1 = std::min(targetH, (int)ceilf(px.getMaxY()));
        // No measurable stencil means an empty box, which the size test below turns into drawing
        // nothing.
        if (!any) x1 = x0;
    }
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || !m_stencilTarget->ensure(w, h) || !m_contentTarget->ensure(w, h)) {
        // This early way out must undo the matrix push and reset the arrival order just as the
        // normal end does.
        m_uOrderOfArrival = 0;
        kmGLPopMatrix();
        return;
    }

    CCRenderBackend* backend = CCRenderBackend::current();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    bool scissor = view->isScissorEnabled();
    CCPixelRect noBox = {0, 0, 0, 0};
    // The box is in the outer target's pixels; it is applied when the result is drawn.
    if (scissor) backend->setScissor(false, noBox);
    // Both targets are drawn under the same shifted projection, so a given pixel index means the
    // same place in the mask and in the content.
    pushOffsetProjection((float)-x0, (float)-y0);

    m_stencilTarget->push();
    backend->clear(ccc4f(0, 0, 0, 0));
    m_pStencil->visit();
    CCRenderTarget::pop();

    m_contentTarget->push();
    backend->clear(ccc4f(0, 0, 0, 0));
    visitContent();
    CCRenderTarget::pop();

    popProjection();
    if (scissor) view->enableScissor(true);

    CCPixelRect region = {0, 0, w, h};
    std::vector<unsigned char> mask, content;
    bool havePixels = backend->readPixels(m_stencilTarget->handle(), region, mask) &&
                      backend->readPixels(m_contentTarget->handle(), region, content);
    if (havePixels) {
        // Alpha at or below the threshold does not count, as in the engine's alpha test.
        unsigned limit = m_fAlphaThreshold >= 1.0f ? 0u : (unsigned)std::max(0.0f, m_fAlphaThreshold * 255.0f);
        for (size_t i = 0; i + 3 < content.size(); i += 4) {
            // A threshold of 0.5 gives a limit of 127, so a mask alpha of 128 counts and 127 does
            // not.
            bool inside = mask[i + 3] > limit;
            unsigned a = content[i + 3];
            // Equal flags mean rejection: outside the stencil for a normal node, inside it for an
            // inverted one.
            if (inside == m_bInverted || a == 0) {
                content[i] = content[i + 1] = content[i + 2] = content[i + 3] = 0;
            } else if (a < 255) {
                // The target holds colour multiplied by alpha, while the quad below is blended
                // with GL_SRC_ALPHA, so the alpha is divided out with rounding. Colour 64 at alpha
                // 128 becomes (64 * 255 + 64) / 128 = 128.
                for (int c = 0; c < 3; ++c) content[i + c] = (unsigned char)std::min(255u, (content[i + c] * 255u + a / 2) / a);
            }
        }
    }
    // The result texture is kept from visit to visit and made anew only when the box changes size
    // or its render handle is gone.
    if (!m_pResult || (int)m_pResult->getPixelsWide() != w || (int)m_pResult->getPixelsHigh() != h ||
        !m_pResult->getRenderHandle()) {
        CC_SAFE_RELEASE_NULL(m_pResult);
        m_pResult = new CCTexture2D();
        if (!m_pResult->initWithData(NULL, kCCTexture2DPixelFormat_RGBA8888, w, h, CCSizeMake((float)w, (float)h)))
            CC_SAFE_RELEASE_NULL(m_pResult);
    }
    if (m_pResult) {
        if (havePixels) {
            ccGLBindTexture2D(m_pResult->getName());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, content.data());
        }
        ccColor4B white = {255, 255, 255, 255};
        float fx0 = (float)x0, fy0 = (float)y0, fx1 = (float)x1, fy1 = (float)y1;
        // The corners are in the outer target's pixels. The v coordinate runs against y, so the
        // first row uploaded ends up at the y1 edge.
        CCRenderVertex v[4] = {
            {fx0, fy0, 0, 1, white}, {fx1, fy0, 1, 1, white}, {fx0, fy1, 0, 0, white}, {fx1, fy1, 1, 0, white}};
        static const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};
        ccBlendFunc blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        backend->drawTriangles(m_pResult->getRenderHandle(), v, 4, kIndices, 6, blend);
    }
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

NS_CC_END
