#ifndef __CC_LABEL_TTF_H__
#define __CC_LABEL_TTF_H__

#include <string>
#include "base/CCProtocols.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

// A sprite showing a text in a TTF font: the text is rendered by the platform text renderer at
// the font size times the content scale factor, and the content size is the rendered size in
// points. Every change of string, font, size, dimensions or alignment rebuilds the texture
// once, through updateTexture. Dimensions (0, 0) mean one natural line per text line.
class CCLabelTTF : public CCSprite, public CCLabelProtocol
{
public:
    CCLabelTTF();
    virtual ~CCLabelTTF();
    const char* description();

    static CCLabelTTF* create();
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    // An empty label in the default font at 12 points.
    virtual bool init();

    // A null string counts as "".
    virtual void setString(const char* label);
    virtual const char* getString(void);

    CCTextAlignment getHorizontalAlignment() { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
    CCSize getDimensions() { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    float getFontSize() { return m_fFontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() { return m_sFontName.c_str(); }
    void setFontName(const char* fontName);

protected:
    // Renders the string into a new texture and shows all of it; the one place a label's
    // picture is made, so decorations drawn from it follow every change.
    bool updateTexture();

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
    std::string m_sFontName;
    float m_fFontSize;
    std::string m_string;
    std::string m_sDescription;
};

NS_CC_END

#endif
