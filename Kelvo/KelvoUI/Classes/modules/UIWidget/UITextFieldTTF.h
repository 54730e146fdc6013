#ifndef __KELVO_UI_TEXT_FIELD_TTF_H__
#define __KELVO_UI_TEXT_FIELD_TTF_H__

#include "modules/UIWidget/UIDefine.h"
#include "text_input/CCTextFieldTTF.h"

namespace KelvoUI {

// The toolkit's one-line input: a limit on the characters, a password mask, a placeholder, a
// rim or shadow, a blinking "|" cursor, and the text placed in a field rectangle by one of
// nine dock positions. Unlike the engine field, an empty field being edited shows nothing;
// the placeholder shows while it is empty and detached.
class CUITextFieldTTF : public cocos2d::CCTextFieldTTF, public cocos2d::CCTextFieldDelegate
{
public:
    CUITextFieldTTF();

    // The input text, masked when the mask is on; moves neither the text nor the cursor.
    void setString(const char* text) override;
    const char* getString() override;
    // A non-empty placeholder empties the input; an empty one leaves it.
    void setPlaceHolder(const char* text) override;
    const char* getPlaceHolder() override;
    bool attachWithIME() override;
    bool detachWithIME() override;
    virtual void setIMEKeyboardType(int type) { setKeyboardType(type); }

    // Characters (not bytes) of the input; 0 or less means none. Act on later input.
    void setInputCountLimit(int limit) { m_nInputCountLimit = limit; }
    int getInputCountLimit() const { return m_nInputCountLimit; }
    // n characters show as n - 1 asterisks and the last character.
    void setInputMask(bool mask) { m_bInputMask = mask; }
    bool isInputMask() const { return m_bInputMask; }
    void setBlinkLabelColor(const cocos2d::ccColor3B& color);
    void setRim(float width, cocos2d::ccColor3B color);
    void setShadow(float size, cocos2d::ccColor3B color, float angle);
    // Types outside 0-8 are ignored.
    void setUITextDockType(E_UITextDockType type);
    int getUITextDockType() const { return m_eTextDockType; }
    void setFieldSize(const cocos2d::CCSize& size);
    const cocos2d::CCPoint& getHomePoint() const { return m_ptHome; }

    // With a size above 0, a text wider than the field is drawn smaller: at the largest size from
    // that one down (to kMinFitFontSize) at which it fits the field in one line, or wrapped to the
    // field's width within its height; 0 draws the text at that size as it comes again.
    void setFitFontSize(float size);
    float getFitFontSize() const { return m_fFitFontSize; }
    static constexpr int kMinFitFontSize = 10;

    // Places the field in its owner's rectangle by the dock type (fitting the text first).
    void updateTextPosition();
    // Puts the cursor after the text, or at the field's centre while it is empty.
    void updateBlinkLabel();
    // Creates the cursor on first use and (re)starts its blinking.
    void showBlinkLabel();
    cocos2d::CCLabelTTF* getBlinkLabel() const { return m_pBlinkLabel; }

protected:
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;

private:
    void hideBlinkLabel();
    void fitToField();

    cocos2d::CCLabelTTF* m_pBlinkLabel;  // a child of the field
    cocos2d::ccColor3B m_colorBlink;
    cocos2d::CCPoint m_ptHome;
    int m_nInputCountLimit;
    bool m_bInputMask;
    int m_eTextDockType;
    cocos2d::CCSize m_sizeField;
    float m_fFitFontSize;
};

}  // namespace KelvoUI

#endif
