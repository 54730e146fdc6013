#include "label_nodes/CCLabelTTF.h"

#include <cstdio>
#include "base/CCConsole.h"
#include "base/ccMacros.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

CCLabelTTF::CCLabelTTF()
    : m_hAlignment(kCCTextAlignmentCenter), m_vAlignment(kCCVerticalTextAlignmentTop), m_fFontSize(0.0f)
{
}

CCLabelTTF::~CCLabelTTF() {}

CCLabelTTF* CCLabelTTF::create() { return create("", "Helvetica", 12); }

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize)
{
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment)
{
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    CCLabelTTF* label = new CCLabelTTF();
    if (label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    label->release();
    return NULL;
}

bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize)
{
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment)
{
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    if (!CCSprite::init()) return false;
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_sFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    // The sprite has no texture now, so this renders even when the string is unchanged.
    setString(string);
    return true;
}

void CCLabelTTF::setString(const char* label)
{
    if (!label) label = "";
    if (m_string != label || !m_pobTexture) {
        m_string = label;
        updateTexture();
    }
}

const char* CCLabelTTF::getString(void) { return m_string.c_str(); }

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment)
{
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment)
{
    if (verticalAlignment == m_vAlignment) return;
    m_vAlignment = verticalAlignment;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setDimensions(const CCSize& dim)
{
    if (dim.equals(m_tDimensions)) return;
    m_tDimensions = dim;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontSize(float fontSize)
{
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontName(const char* fontName)
{
    if (!fontName) fontName = "";
    if (m_sFontName == fontName) return;
    m_sFontName = fontName;
    if (!m_string.empty()) updateTexture();
}

bool CCLabelTTF::updateTexture()
{
    CCTexture2D* texture = new CCTexture2D();
    bool ok = true;
    if (!m_string.empty()) {
        float scale = CC_CONTENT_SCALE_FACTOR();
        ok = texture->initWithString(m_string.c_str(), m_sFontName.c_str(), m_fFontSize * scale,
                                     CCSizeMake(m_tDimensions.width * scale, m_tDimensions.height * scale),
                                     m_hAlignment, m_vAlignment);
    }
    // A text that cannot be rendered shows nothing rather than the previous text.
    setTexture(texture);
    texture->release();
    CCRect rect = CCRectZero;
    rect.size = m_pobTexture->getContentSize();
    setTextureRect(rect);
    return ok;
}

const char* CCLabelTTF::description()
{
    char buf[160];
    snprintf(buf, sizeof(buf), "<CCLabelTTF | FontName = %s, FontSize = %.1f>", m_sFontName.c_str(), m_fFontSize);
    m_sDescription = buf;
    return m_sDescription.c_str();
}

NS_CC_END
