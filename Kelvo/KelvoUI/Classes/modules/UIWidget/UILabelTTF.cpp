/*
 * Shows a line of ready-made pixels, a finished texture or a plain string as a sprite picture. The
 * pixel and texture paths set up the sprite directly and end in showPicture, which fits the sprite
 * to the whole texture and clears the flags for a pending text picture. The pixel pointer is
 * borrowed: it is set just before updateTexture reads it and cleared right after, so a later
 * updateTexture builds from the string.
 */
#include "modules/UIWidget/UILabelTTF.h"

#include "base/ccMacros.h"
#include "modules/UIWidget/UITexture2D.h"
#include "shaders/CCShaderCache.h"

USING_NS_CC;

namespace KelvoUI {

CUILabelTTF::CUILabelTTF() : m_pMultiData(nullptr), m_uMultiWidth(0), m_uMultiHeight(0) {}

CUILabelTTF* CUILabelTTF::createWithMultiData(unsigned char* pData, unsigned int width, unsigned int height)
{
    CUILabelTTF* pLabel = new CUILabelTTF();
    if (!pLabel->initWithMultiData(pData, width, height)) {
        pLabel->release();
        return nullptr;
    }
    pLabel->autorelease();
    return pLabel;
}

bool CUILabelTTF::initWithMultiData(unsigned char* pData, unsigned int width, unsigned int height)
{
    m_pMultiData = pData;
    m_uMultiWidth = width;
    m_uMultiHeight = height;
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    bool ok = updateTexture();
    m_pMultiData = nullptr;  // the parser reuses its buffer for the next line
    return ok;
}

bool CUILabelTTF::initWithPicture(CCTexture2D* pTexture)
{
    if (!pTexture || !CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    showPicture(pTexture);
    return true;
}

bool CUILabelTTF::initWithMultiString(const char* text, const char* fontName, float fontSize, float width)
{
    CC_UNUSED_PARAM(width);
    return CCLabelTTF::initWithString(text, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft,
                                      kCCVerticalTextAlignmentTop);
}

bool CUILabelTTF::updateTexture()
{
    CUITexture2D* pTexture = new CUITexture2D();
    bool ok;
    if (m_pMultiData) {
        ok = pTexture->initWithMultiData(m_pMultiData, m_uMultiWidth, m_uMultiHeight);
    } else {
        float scale = CC_CONTENT_SCALE_FACTOR();
        CCSize box = CCSizeZero;
        // A fixed box needs both dimensions; with either at 0 the size is left to the text. Points
        // become pixels here: 100 x 20 at scale 2 gives 200 x 40, and the font size grows alike.
        if (m_tDimensions.width > 0 && m_tDimensions.height > 0)
            box = CCSizeMake(m_tDimensions.width * scale, m_tDimensions.height * scale);
        ok = pTexture->initWithString(m_string.c_str(), box, m_hAlignment, m_vAlignment, m_sFontName.c_str(),
                                      m_fFontSize * scale, 0, getColor());
    }
    showPicture(pTexture);
    // The sprite retains the texture in setTexture, so the reference from new is given up here.
    pTexture->release();
    return ok;
}

void CUILabelTTF::showPicture(CCTexture2D* pTexture)
{
    setTexture(pTexture);
    CCRect rect = CCRectZero;
    rect.size = pTexture->getContentSize();
    setTextureRect(rect);
    // This is the picture now: a text set before (the placeholder) must not be rendered over it.
    m_bPictureWaiting = false;
    m_bShadowWaiting = false;
}

}  // namespace KelvoUI
