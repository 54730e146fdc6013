/*
 * A text label that takes keyboard input. Text from the dispatcher reaches insertText and
 * deleteBackward, which first offer the change to the field's delegate and then store it through
 * setString. That method is the one place where the typed text, its character count and the shown
 * label are brought into line. The label may show the placeholder or bullets, so the typed text is
 * kept in its own string. Attaching and detaching also open and close the platform keyboard.
 */
#include "text_input/CCTextFieldTTF.h"

#include "director/CCDirector.h"
#include "label_nodes/ccUTF8.h"
#include "platform/CCEGLView.h"

NS_CC_BEGIN

CCTextFieldTTF::CCTextFieldTTF()
    : m_pDelegate(0),
      m_nCharCount(0),
      m_ColorSpaceHolder(ccc3(127, 127, 127)),
      m_bSecureTextEntry(false),
      m_nKeyboardType(0)
{
}

CCTextFieldTTF::~CCTextFieldTTF() {}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                         CCTextAlignment alignment, const char* fontName,
                                                         float fontSize)
{
    // The new field starts with one reference: autorelease hands it to the pool on success, and
    // release destroys it on failure.
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    field->release();
    return NULL;
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize)
{
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    field->release();
    return NULL;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                                         const char* fontName, float fontSize)
{
    // The label starts with no input, which shows the placeholder.
    m_sPlaceHolder = placeholder ? placeholder : "";
    return CCLabelTTF::initWithString("", fontName, fontSize, dimensions, alignment);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize)
{
    // Stored before the label is initialised, so that a setString during that step already finds
    // it.
    m_sPlaceHolder = placeholder ? placeholder : "";
    return CCLabelTTF::initWithString("", fontName, fontSize);
}

namespace {
// Without a GL view there is no keyboard to open or close. The keyboard type goes first, as
// the platform reads it when its keyboard comes up.
void setKeyboardOpen(bool open, int keyboardType = 0)
{
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    if (!view) return;
    if (open) view->setIMEKeyboardType(keyboardType);
    view->setIMEKeyboardState(open);
}
}  // namespace

bool CCTextFieldTTF::attachWithIME()
{
    // The dispatcher must agree first, so a refused field does not bring up the keyboard. When
    // another delegate was attached, the dispatcher calls its didDetachWithIME and not its
    // detachWithIME, so the switch does not run the keyboard close below.
    if (!CCIMEDelegate::attachWithIME()) return false;
    setKeyboardOpen(true, m_nKeyboardType);
    return true;
}

bool CCTextFieldTTF::detachWithIME()
{
    if (!CCIMEDelegate::detachWithIME()) return false;
    setKeyboardOpen(false);
    return true;
}

// The delegate answers true to forbid the change, hence the negation; without a delegate the field
// agrees. The same holds for detaching.
bool CCTextFieldTTF::canAttachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true; }

bool CCTextFieldTTF::canDetachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true; }

void CCTextFieldTTF::insertText(const char* text, int len)
{
    if (!text || len <= 0) return;
    std::string insert(text, (size_t)len);
    // A line feed is the return key: what stands before it is typed, the rest is dropped.
    size_t lineFeed = insert.find('\n');
    if (lineFeed != std::string::npos) insert.erase(lineFeed);
    if (!insert.empty()) {
        // A true answer means the delegate has dealt with the text, and nothing is added to the
        // field.
        if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, insert.c_str(), (int)insert.size())) return;
        setString((m_sInputText + insert).c_str());
    }
    if (lineFeed == std::string::npos) return;
    // For "ab\ncd" the field takes "ab", then the return key is offered here by itself. Unless the
    // delegate answers true, the field detaches and the keyboard closes.
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward()
{
    if (m_sInputText.empty()) return;
    // Removes a whole character, not a byte: in "aé" the last one takes 2 of the 3 bytes, so 1 is
    // kept. The delegate is shown just the bytes about to go and can keep them by answering true.
    size_t deleteLen = cc_utf8_last_char_len(m_sInputText.data(), m_sInputText.size());
    size_t keep = m_sInputText.size() - deleteLen;
    if (m_pDelegate && m_pDelegate->onTextFieldDeleteBackward(this, m_sInputText.c_str() + keep, (int)deleteLen))
        return;
    setString(m_sInputText.substr(0, keep).c_str());
}

// Null counts as empty text. The stored string stays as typed whatever the label displays.
void CCTextFieldTTF::setString(const char* text)
{
    m_sInputText = text ? text : "";
    m_nCharCount = (int)cc_utf8_strlen(m_sInputText.c_str());
    if (m_sInputText.empty()) {
        CCLabelTTF::setString(m_sPlaceHolder.c_str());
    } else if (m_bSecureTextEntry) {
        std::string bullets;
        // One bullet, three bytes in UTF-8, for each character and not each byte: "aé" shows two.
        for (int i = 0; i < m_nCharCount; ++i) bullets += "\xE2\x80\xA2";
        CCLabelTTF::setString(bullets.c_str());
    } else {
        CCLabelTTF::setString(m_sInputText.c_str());
    }
}

// Returns what was typed, never the placeholder or the bullets.
const char* CCTextFieldTTF::getString(void) { return m_sInputText.c_str(); }

void CCTextFieldTTF::setPlaceHolder(const char* text)
{
    m_sPlaceHolder = text ? text : "";
    // Goes straight to the label, so the placeholder never becomes input. With text present the
    // new one waits until the field is empty.
    if (m_sInputText.empty()) CCLabelTTF::setString(m_sPlaceHolder.c_str());
}

const char* CCTextFieldTTF::getPlaceHolder(void) { return m_sPlaceHolder.c_str(); }

void CCTextFieldTTF::setSecureTextEntry(bool value)
{
    if (m_bSecureTextEntry == value) return;
    m_bSecureTextEntry = value;
    // Runs the unchanged text through setString again to switch the label between plain text and
    // bullets.
    setString(m_sInputText.c_str());
}

void CCTextFieldTTF::draw()
{
    // A true answer means the delegate has taken over the drawing.
    if (m_pDelegate && m_pDelegate->onDraw(this)) return;
    if (!m_sInputText.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // The placeholder shows in its own colour.
    ccColor3B color = getColor();
    setColor(m_ColorSpaceHolder);
    CCLabelTTF::draw();
    // Puts the text colour back, so that typed text does not appear in the placeholder's colour.
    setColor(color);
}

NS_CC_END
