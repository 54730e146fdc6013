/*
 * Draws a scroll indicator from two stretched sprites, a track and a bar. setBarAndBase() works
 * out the scale that stretches each image to the bar width and the node's height, and updateBar()
 * multiplies the bar's vertical scale by the visible share of the content. Setting a size or a
 * texture runs setBarAndBase() again, so the two can come in either order. The node keeps its own
 * reference to both sprites until it is destroyed.
 */
#include "modules/UIWidget/UISideBar.h"

#include <cmath>
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

namespace KelvoUI {

namespace {
// An empty sprite (a failed load) has no size to scale by.
float ratio(float fValue, float fSize) { return fSize != 0 ? fValue / fSize : 1.0f; }
}  // namespace

CUISideBar::CUISideBar()
    : m_fBarWidth(0), m_pBarSprite(NULL), m_pBaseSprite(NULL), m_fFullLengthScale(1.0f), m_fVisibleRatio(1.0f)
{
}

CUISideBar::~CUISideBar()
{
    CC_SAFE_RELEASE(m_pBarSprite);
    CC_SAFE_RELEASE(m_pBaseSprite);
}

CUISideBar* CUISideBar::create()
{
    CUISideBar* pBar = new CUISideBar();
    pBar->init();
    pBar->autorelease();
    return pBar;
}

void CUISideBar::setAllSize(float fBarWidth, const CCSize& size, bool bLeftEdge)
{
    m_fBarWidth = fBarWidth;
    setContentSize(size);
    setBarAndBase(bLeftEdge);
}

// The edge flag is not stored, so the latest call decides the side for both sprites. The bar keeps
// its last visible share but goes back to the top edge until the next updateBar().
void CUISideBar::setBarAndBase(bool bLeftEdge)
{
    const CCSize& size = getContentSize();
    CCPoint anchor = ccp(bLeftEdge ? 0.0f : 1.0f, 1.0f);
    if (m_pBarSprite) {
        const CCSize& own = m_pBarSprite->getContentSize();
        m_pBarSprite->setAnchorPoint(anchor);
        m_pBarSprite->setPosition(ccp(size.width, size.height));
        m_pBarSprite->setScaleX(ratio(m_fBarWidth, own.width));
        // An image 20 high in a node 100 high gets 5 here; with a visible share of 0.4 the bar is
        // then drawn at scale 2, which is 40 high.
        m_fFullLengthScale = ratio(size.height, own.height);
        m_pBarSprite->setScaleY(m_fFullLengthScale * m_fVisibleRatio);
    }
    if (m_pBaseSprite) {
        const CCSize& own = m_pBaseSprite->getContentSize();
        m_pBaseSprite->setAnchorPoint(anchor);
        m_pBaseSprite->setPosition(ccp(size.width, size.height));
        m_pBaseSprite->setScaleX(ratio(m_fBarWidth, own.width));
        m_pBaseSprite->setScaleY(ratio(size.height, own.height));
    }
}

void CUISideBar::setSpriteTexture(CCSprite*& pSprite, int nZOrder, const char* szFile, bool bLeftEdge)
{
    if (!pSprite && !szFile) return;
    if (!pSprite) {
        pSprite = CCSprite::create(szFile);
        // An image that cannot be loaded still gives the bar its sprite, empty.
        if (!pSprite) pSprite = CCSprite::create();
        // The sprite pointer is a reference to the member, so this retain is the reference that
        // the destructor releases.
        pSprite->retain();
        addChild(pSprite, nZOrder);
    }
    if (szFile) {
        pSprite->setTexture(CCTextureCache::sharedTextureCache()->addImage(szFile));
        setBarAndBase(bLeftEdge);
    } else {
        pSprite->setTexture(NULL);
    }
}

void CUISideBar::setBarTexture(const char* szFile, bool bLeftEdge) { setSpriteTexture(m_pBarSprite, 1, szFile, bLeftEdge); }

void CUISideBar::setBaseTexture(const char* szFile, bool bLeftEdge)
{
    setSpriteTexture(m_pBaseSprite, 0, szFile, bLeftEdge);
}

void CUISideBar::setImages(const std::string& strBar, const std::string& strBase, bool bLeftEdge)
{
    if (!strBar.empty()) setBarTexture(strBar.c_str(), bLeftEdge);
    if (!strBase.empty()) setBaseTexture(strBase.c_str(), bLeftEdge);
}

void CUISideBar::clearImages()
{
    // Only the textures go; the sprites stay for the next image. The edge flag is not read when
    // the file is null.
    setBarTexture(NULL, false);
    setBaseTexture(NULL, false);
}

// With a height of 100, a length of 250 and an offset of 150, the visible share is 0.4: the bar is
// 40 high and its top sits at 100 - 60 = 40, so it ends exactly at the bottom. Content that fits
// but is still scrolled keeps a full-length bar, shifted by the offset.
void CUISideBar::updateBar(float fOffset, float fLength)
{
    if (!m_pBarSprite) return;
    float fHeight = getContentSize().height;
    bool bFits = fHeight >= fLength && std::fabs(fOffset) < 0.000001f;
    m_pBarSprite->setVisible(!bFits);
    if (m_pBaseSprite) m_pBaseSprite->setVisible(!bFits);
    if (bFits) return;
    m_fVisibleRatio = fHeight < fLength ? fHeight / fLength : 1.0f;
    m_pBarSprite->setScaleY(m_fVisibleRatio * m_fFullLengthScale);
    m_pBarSprite->setPositionY(fHeight - m_fVisibleRatio * fOffset);
}

}  // namespace KelvoUI
