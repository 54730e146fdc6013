/*
 * Works out where a panel's quad lies in the scene and declares it to the renderer as a cover. An
 * attached cover does this anew at each draw, so it follows a panel that moves or is hidden; the
 * two prepare methods do the same sum once, ahead of time, for a page not yet in the scene. All of
 * them go through placedQuad, which decides whether a sprite qualifies and moves its corners.
 */
#include "UIWindow/UIOpaqueCover.h"

#include <climits>

#include "base/CCAffineTransform.h"
#include "platform/CCGLTextureContent.h"
#include "render/CCDrawing.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

CUIOpaqueCover* CUIOpaqueCover::attach(CCSprite* pPanel)
{
    if (!pPanel) return nullptr;
    CCNode* pTop = pPanel;
    while (pTop->getParent()) pTop = pTop->getParent();
    // A panel without a parent is its own top, so there is no scene to attach to.
    if (pTop == pPanel) return nullptr;
    CUIOpaqueCover* pCover = new CUIOpaqueCover();
    pCover->m_pPanel = pPanel;
    // Kept alive by this reference, as the window may drop its panel while the cover is still in
    // the scene.
    pPanel->retain();
    // Before every other child of the scene, so before anything the panel covers.
    pTop->addChild(pCover, INT_MIN);
    return pCover;
}

CUIOpaqueCover::~CUIOpaqueCover()
{
    if (m_pPanel) m_pPanel->release();
}

// Members are used after removeFromParent gives up the tree's reference, so the reference from
// attach's new must still be held here. Clearing m_pPanel keeps the destructor from releasing the
// panel twice.
void CUIOpaqueCover::detach()
{
    removeFromParent();
    if (m_pPanel) m_pPanel->release();
    m_pPanel = nullptr;
}

void CUIOpaqueCover::draw()
{
    if (!m_pPanel || !getParent()) return;
    // Drawn this frame only when the panel and all it hangs from are shown, under this node's
    // parent.
    CCNode* pNode = m_pPanel;
    for (; pNode && pNode != getParent(); pNode = pNode->getParent())
        if (!pNode->isVisible()) return;
    // The walk ran past the root without meeting this node's parent: the panel no longer hangs in
    // this scene.
    if (!pNode) return;
    // The panel's quad in this node's space (the scene's, as this node stands at its origin).
    unsigned int handle = 0;
    ccV3F_C4B_T2F_Quad quad;
    // Applied left to right: panel to world, then world to the parent's space.
    const CCAffineTransform toHere =
        CCAffineTransformConcat(m_pPanel->nodeToWorldTransform(), getParent()->worldToNodeTransform());
    if (coverQuad(m_pPanel, toHere, handle, quad)) ccCoverQuad(handle, quad);
}

void CUIOpaqueCover::prepare(CCSprite* pPanel, CCNode* pParent)
{
    if (!pPanel || !pParent || !pPanel->isVisible()) return;
    // The panel's place in its page, then the page's under the parent, in the scene's space.
    unsigned int handle = 0;
    ccV3F_C4B_T2F_Quad quad;
    // The page has no parent yet, so the panel's world transform ends at the page's root and the
    // parent's must be added. For a page already under pParent it would be counted twice.
    const CCAffineTransform toScene =
        CCAffineTransformConcat(pPanel->nodeToWorldTransform(), pParent->nodeToWorldTransform());
    if (coverQuad(pPanel, toScene, handle, quad)) ccPrepareCoverQuad(handle, quad);
}

void CUIOpaqueCover::prepareCopy(CCSprite* pSprite, CCNode* pParent)
{
    if (!pSprite || !pParent || !pSprite->isVisible()) return;
    unsigned int handle = 0;
    ccV3F_C4B_T2F_Quad quad;
    const CCAffineTransform toScene =
        CCAffineTransformConcat(pSprite->nodeToWorldTransform(), pParent->nodeToWorldTransform());
    // Uses placedQuad and not coverQuad, since a copy need not hide what lies beneath it.
    if (placedQuad(pSprite, toScene, handle, quad)) ccPrepareCopyQuad(handle, quad);
}

bool CUIOpaqueCover::coverQuad(CCSprite* pPanel, const CCAffineTransform& toScene, unsigned int& handle,
                               ccV3F_C4B_T2F_Quad& quad)
{
    // The order matters: placedQuad has made sure there is a texture before getTexture() is used
    // on the right.
    return placedQuad(pPanel, toScene, handle, quad) && !ccGLTextureIsClear(pPanel->getTexture()->getName());
}

// The quad is filled in just when this returns true; callers leave theirs uninitialised and must
// not read it after false.
bool CUIOpaqueCover::placedQuad(CCSprite* pSprite, const CCAffineTransform& toScene, unsigned int& handle,
                                ccV3F_C4B_T2F_Quad& quad)
{
    CCTexture2D* pTexture = pSprite->getTexture();
    handle = pTexture ? pTexture->getRenderHandle() : 0;
    if (!handle) return false;
    const ccBlendFunc blend = pSprite->getBlendFunc();
    // Accepts the usual alpha blend, with straight or premultiplied colour. Any other blend mixes
    // with the background differently and is refused.
    if ((blend.src != GL_SRC_ALPHA && blend.src != GL_ONE) || blend.dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    // A copy, so moving the corners leaves the sprite's own vertices as they are.
    quad = pSprite->getQuad();
    for (ccV3F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        const CCPoint p = CCPointApplyAffineTransform(ccp(corner->vertices.x, corner->vertices.y), toScene);
        corner->vertices.x = p.x;
        corner->vertices.y = p.y;
    }
    return true;
}
