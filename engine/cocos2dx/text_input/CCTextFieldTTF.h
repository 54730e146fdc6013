#ifndef __CC_TEXT_FIELD_TTF_H__
#define __CC_TEXT_FIELD_TTF_H__

#include <string>
#include "label_nodes/CCLabelTTF.h"
#include "text_input/CCIMEDelegate.h"

NS_CC_BEGIN

class CCTextFieldTTF;

// What an owner may take over from a text field: each hook answers true to stop the field's
// own handling (attaching, detaching, inserting, deleting, drawing).
class CCTextFieldDelegate
{
public:
    virtual ~CCTextFieldDelegate() {}
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender)
    {
        CC_UNUSED_PARAM(sender);
        return false;
    }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender)
    {
        CC_UNUSED_PARAM(sender);
        return false;
    }
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen)
    {
        CC_UNUSED_PARAM(sender);
        CC_UNUSED_PARAM(text);
        CC_UNUSED_PARAM(nLen);
        return false;
    }
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen)
    {
        CC_UNUSED_PARAM(sender);
        CC_UNUSED_PARAM(delText);
        CC_UNUSED_PARAM(nLen);
        return false;
    }
    virtual bool onDraw(CCTextFieldTTF* sender)
    {
        CC_UNUSED_PARAM(sender);
        return false;
    }
};

// A one-line input: a TTF label showing the typed text, or its placeholder in the placeholder
// colour while empty. Attaching opens the keyboard through the GL view; a typed line feed
// (the return key) detaches.
class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate
{
public:
    CCTextFieldTTF();
    virtual ~CCTextFieldTTF();

    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                    CCTextAlignment alignment, const char* fontName, float fontSize);
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                             const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    // Attach or detach with the input method and open or close the keyboard.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    CC_SYNTHESIZE(CCTextFieldDelegate*, m_pDelegate, Delegate);
    // Characters of the input text (bytes that are not UTF-8 continuation bytes).
    CC_SYNTHESIZE_READONLY(int, m_nCharCount, CharCount);
    virtual const ccColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    virtual void setColorSpaceHolder(const ccColor3B& color)
    {
        m_ColorSpaceHolder = color;
        markDrawDirty();
    }

    // The input text; the label shows it (masked for secure entry) or the placeholder.
    virtual void setString(const char* text);
    virtual const char* getString(void);
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder(void);
    // Secure entry shows one bullet per character.
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() { return m_bSecureTextEntry; }
    // The keyboard asked of the GL view when the field opens it (see CCEGLView::setIMEKeyboardType).
    virtual void setKeyboardType(int type) { m_nKeyboardType = type; }
    int getKeyboardType() const { return m_nKeyboardType; }

    virtual void draw();

protected:
    virtual bool canAttachWithIME();
    virtual bool canDetachWithIME();
    virtual void insertText(const char* text, int len);
    virtual void deleteBackward();

    std::string m_sInputText;
    std::string m_sPlaceHolder;
    ccColor3B m_ColorSpaceHolder;
    bool m_bSecureTextEntry;
    int m_nKeyboardType;
};

NS_CC_END

#endif
