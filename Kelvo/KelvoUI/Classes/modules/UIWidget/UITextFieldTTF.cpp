/*
 * Extends the engine's text field with a masked display, a character limit, a cursor and docking
 * in a rectangle. m_sInputText holds the real input, while the underlying label shows that input,
 * its mask or the placeholder. Typed text passes the limit in insertText(), is appended by the
 * engine through setString(), and then the cursor and the text are placed again.
 * updateTextPosition() first lets fitToField() choose the font size, because the docking depends
 * on the measured text.
 */
#include "modules/UIWidget/UITextFieldTTF.h"

#include <cstring>
#include "actions/CCActionInterval.h"
#include "label_nodes/ccUTF8.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// All characters but the last as asterisks, the last one whole.
std::string maskOf(const std::string& text)
{
    // The cut falls on a character boundary, so a multi-byte last character stays whole: "aé" is
    // three bytes, the cut is at 1, and the result is "*é". The text must not be empty.
    size_t last = text.size() - cc_utf8_last_char_len(text.data(), text.size());
    return std::string((size_t)cc_utf8_strlen(text.substr(0, last).c_str()), '*') + text.substr(last);
}

}  // namespace

CUITextFieldTTF::CUITextFieldTTF()
    : m_pBlinkLabel(nullptr),
      m_colorBlink(ccWHITE),
      m_ptHome(CCPointZero),
      m_nInputCountLimit(0),
      m_bInputMask(false),
      m_eTextDockType(E_UITextDock_Center),
      m_sizeField(CCSizeZero),
      m_fFitFontSize(0)
{
}

void CUITextFieldTTF::setString(const char* text)
{
    m_sInputText = text ? text : "";
    // The mask goes to the label only; getString() and the character count work on the real input.
    CCLabelTTF::setString(m_bInputMask && !m_sInputText.empty() ? maskOf(m_sInputText).c_str() : m_sInputText.c_str());
    m_nCharCount = (int)cc_utf8_strlen(m_sInputText.c_str());
}

const char* CUITextFieldTTF::getString() { return m_sInputText.c_str(); }

void CUITextFieldTTF::setPlaceHolder(const char* text)
{
    if (!text) return;
    m_sPlaceHolder = text;
    if (!m_sPlaceHolder.empty()) {
        m_sInputText.clear();
        m_nCharCount = 0;
    }
    // The placeholder goes straight to the label, because the overridden setString() would store
    // it as input.
    if (m_sInputText.empty()) {
        hideBlinkLabel();
        CCLabelTTF::setString(m_sPlaceHolder.c_str());
    }
}

const char* CUITextFieldTTF::getPlaceHolder() { return m_sPlaceHolder.c_str(); }

bool CUITextFieldTTF::attachWithIME()
{
    showBlinkLabel();
    updateBlinkLabel();
    setString(m_sInputText.c_str());  // replaces a shown placeholder
    if (CCTextFieldTTF::attachWithIME()) return true;
    hideBlinkLabel();
    return false;
}

bool CUITextFieldTTF::detachWithIME()
{
    hideBlinkLabel();
    // The stored input stays empty while the label shows the placeholder.
    if (m_sInputText.empty()) CCLabelTTF::setString(m_sPlaceHolder.c_str());
    return CCTextFieldTTF::detachWithIME();
}

void CUITextFieldTTF::didAttachWithIME()
{
    showBlinkLabel();
    updateBlinkLabel();
}

void CUITextFieldTTF::didDetachWithIME() { hideBlinkLabel(); }

void CUITextFieldTTF::insertText(const char* text, int len)
{
    if (len < 1 || !text || !*text) return;
    // The limit counts what would be typed: a return key on a full field still ends the input.
    const char* lineFeed = (const char*)memchr(text, '\n', (size_t)len);
    // Without a line feed the text is read up to its terminating null, not up to len.
    std::string typed = lineFeed ? std::string(text, lineFeed) : std::string(text);
    // An insertion over the limit is refused whole, not shortened: with a limit of 8 and 7
    // characters present, "ab" is dropped. On a full field a lone line feed counts as 0 more and
    // passes.
    if (m_nInputCountLimit > 0 &&
        cc_utf8_strlen(m_sInputText.c_str()) + cc_utf8_strlen(typed.c_str()) > m_nInputCountLimit)
        return;
    // The engine's field appends through setString and detaches on a line feed, both ours.
    std::string before = m_sInputText;
    CCTextFieldTTF::insertText(text, len);
    // An unchanged input, for instance when the delegate refused the text, needs no new layout.
    if (m_sInputText == before) return;
    updateBlinkLabel();
    updateTextPosition();
}

void CUITextFieldTTF::deleteBackward()
{
    std::string before = m_sInputText;
    CCTextFieldTTF::deleteBackward();  // a whole character, unless the delegate takes it
    if (m_sInputText == before) return;
    updateBlinkLabel();
    // Comes last because, for a field just emptied, it works out the new home point and moves the
    // cursor there.
    updateTextPosition();
}

void CUITextFieldTTF::setBlinkLabelColor(const ccColor3B& color)
{
    m_colorBlink = color;
    if (m_pBlinkLabel) m_pBlinkLabel->setColor(color);
}

void CUITextFieldTTF::setRim(float width, ccColor3B color) { enableShadow(width, color, eShadowType_Rim, -45); }

void CUITextFieldTTF::setShadow(float size, ccColor3B color, float angle)
{
    enableShadow(size, color, eShadowType_Shadow, angle);
}

void CUITextFieldTTF::setUITextDockType(E_UITextDockType type)
{
    // The cast turns negative values into large ones, so one comparison rejects both ends.
    if ((unsigned)type > (unsigned)E_UITextDock_Bottom) return;
    m_eTextDockType = type;
    updateTextPosition();
}

void CUITextFieldTTF::setFieldSize(const CCSize& size)
{
    m_sizeField = size;
    updateTextPosition();
    m_ptHome = ccp(size.width / 2, size.height / 2);
    if (m_pBlinkLabel && m_sInputText.empty()) {
        m_pBlinkLabel->setAnchorPoint(ccp(0.5f, 0.5f));
        m_pBlinkLabel->setPosition(m_ptHome);
    }
}

void CUITextFieldTTF::setFitFontSize(float size)
{
    if (size == m_fFitFontSize) return;
    // The font may have been shrunk by fitToField(), so the former fit size is what gets restored:
    // a field set to 24 and drawn at 18 returns to 24.
    const float restored = m_fFitFontSize;
    m_fFitFontSize = size > 0 ? size : 0;
    if (m_fFitFontSize == 0) {
        // Back to the one natural line the field had before.
        setDimensions(CCSizeZero);
        setHorizontalAlignment(kCCTextAlignmentLeft);
        setFontSize(restored);
    }
    updateTextPosition();
}

// Starts from the full fit size on each call, so a text that gets shorter grows again. A size is
// taken if the text fits the width in one line, or else if it fits the height when wrapped.
void CUITextFieldTTF::fitToField()
{
    const float W = m_sizeField.width, H = m_sizeField.height;
    if (m_fFitFontSize <= 0 || W <= 0 || H <= 0) return;
    // Wrapped lines line up on the side the field is docked to.
    CCTextAlignment align = kCCTextAlignmentCenter;
    if (m_eTextDockType == E_UITextDock_Left || m_eTextDockType == E_UITextDock_LeftTop ||
        m_eTextDockType == E_UITextDock_LeftBottom)
        align = kCCTextAlignmentLeft;
    else if (m_eTextDockType == E_UITextDock_Right || m_eTextDockType == E_UITextDock_RightTop ||
             m_eTextDockType == E_UITextDock_RightBottom)
        align = kCCTextAlignmentRight;
    setHorizontalAlignment(align);
    // Each try only measures (the picture is drawn once, at the next frame); a name is short.
    for (float size = m_fFitFontSize;; size -= 1) {
        // The last size is accepted even if the wrapped text is too high, which ends the loop:
        // from 12 the tries are 12, 11 and 10. A fit size already below the minimum gets a single
        // try.
        const bool bSmallest = size - 1 < kMinFitFontSize;
        setDimensions(CCSizeZero);
        setFontSize(size);
        if (getContentSize().width <= W) return;
        setDimensions(CCSizeMake(W, 0));
        if (getContentSize().height <= H || bSmallest) return;
    }
}

void CUITextFieldTTF::updateTextPosition()
{
    fitToField();
    float W = m_sizeField.width, H = m_sizeField.height;
    // A label whose picture is still to be drawn has its measured size already, so it can be
    // placed.
    if ((!CCSprite::getTexture() && !isPictureWaiting()) || W == 0 || H == 0) return;
    CCSize text = getContentSize();
    float left = 0, centreX = (W - text.width) / 2, right = W - text.width;
    float bottom = 0, centreY = (H - text.height) / 2, top = H - text.height;
    // Both axes start centred, so a dock on one side only has to replace its own axis. A text
    // wider than the field gets a negative centred x and sticks out equally on both sides: 260 in
    // 200 gives -30.
    float x = centreX, y = centreY;
    switch (m_eTextDockType) {
        case E_UITextDock_LeftTop: x = left, y = top; break;
        case E_UITextDock_LeftBottom: x = left, y = bottom; break;
        case E_UITextDock_RightTop: x = right, y = top; break;
        case E_UITextDock_RightBottom: x = right, y = bottom; break;
        case E_UITextDock_Left: x = left; break;
        case E_UITextDock_Right: x = right; break;
        case E_UITextDock_Top: y = top; break;
        case E_UITextDock_Bottom: y = bottom; break;
        default: break;
    }
    setPosition(ccp(x, y));
    // The cursor is a child of the field, so the rectangle's centre is stored relative to the
    // position just set. A text of 120 by 20 centred in 200 by 40 lies at (40, 10), which makes
    // the home point (60, 10).
    m_ptHome = ccp(W / 2 - x, H / 2 - y);
    if (m_pBlinkLabel && m_sInputText.empty()) {
        m_pBlinkLabel->setAnchorPoint(ccp(0.5f, 0.5f));
        m_pBlinkLabel->setPosition(m_ptHome);
    }
}

void CUITextFieldTTF::updateBlinkLabel()
{
    if (!m_pBlinkLabel) return;
    m_pBlinkLabel->setAnchorPoint(ccp(0, 0.5f));
    if (m_sInputText.empty()) {
        m_pBlinkLabel->setPosition(m_ptHome);
        return;
    }
    CCSize size = getContentSize();
    // Leaves half a cursor's width between text and cursor, a little above mid-height: a text of
    // 120 by 20 and a cursor 6 wide give (123, 11.4).
    m_pBlinkLabel->setPosition(ccp(size.width + m_pBlinkLabel->getContentSize().width * 0.5f, size.height * 0.57f));
}

void CUITextFieldTTF::showBlinkLabel()
{
    if (!m_pBlinkLabel) {
        // The cursor takes the font and size that the field has at this moment and is reused
        // afterwards.
        m_pBlinkLabel = CCLabelTTF::create("|", m_sFontName.c_str(), m_fFontSize);
        if (!m_pBlinkLabel) return;
        m_pBlinkLabel->setAnchorPoint(ccp(0.5f, 0.5f));
        m_pBlinkLabel->setColor(m_colorBlink);
        m_pBlinkLabel->setScaleX(0.6f);
        addChild(m_pBlinkLabel);
    }
    // Attaching can come through here twice, so the old blink is stopped before a new one starts.
    // A blink stopped in its dark phase leaves the label hidden, hence the setVisible() call.
    m_pBlinkLabel->stopAllActions();
    m_pBlinkLabel->setVisible(true);
    m_pBlinkLabel->runAction(CCRepeatForever::create(CCBlink::create(1.2f, 1)));
}

void CUITextFieldTTF::hideBlinkLabel()
{
    if (!m_pBlinkLabel) return;
    // Stopped before hiding, since a running blink would make the cursor visible again.
    m_pBlinkLabel->stopAllActions();
    m_pBlinkLabel->setVisible(false);
}

}  // namespace KelvoUI
