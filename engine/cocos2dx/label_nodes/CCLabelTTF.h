#ifndef __CC_LABEL_TTF_H__
#define __CC_LABEL_TTF_H__

#include <string>
#include "base/CCProtocols.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

class CCRenderTexture;

// A sprite showing a text in a TTF font: the text is rendered by the platform text renderer at
// the font size times the content scale factor, and the content size is the rendered size in
// points. A change of string, font, size, dimensions or alignment only measures the text (the
// content size is right at once); the picture is rendered, once, when the label is next drawn
// or its texture is asked for, so labels that are never shown (hidden, off a list's view,
// rewritten before the frame) cost no rendering. Dimensions (0, 0) mean one natural line per
// text line.
// A label can carry a decoration behind its text, a rim or a shadow in one colour, drawn once
// per texture update into a render texture that is its child at z -1.
class CCLabelTTF : public CCSprite, public CCLabelProtocol
{
public:
    enum E_ShadowType
    {
        eShadowType_None = 0,
        eShadowType_Rim = 1,     // twelve copies around the text
        eShadowType_Shadow = 2,  // two copies towards one side
    };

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

    // A size below 0 keeps the previous size. The angle is the caller's in degrees, clockwise
    // from straight up, and is stored turned by 180, so a shadow falls opposite to it. A label
    // with text draws the decoration at once, an empty one at its next texture update.
    void enableShadow(float size, ccColor3B color, E_ShadowType type, float angle);
    // Replaces the decoration with one drawn from the current texture.
    void updateShadow();

    // The picture is rendered first when a change is waiting.
    virtual CCTexture2D* getTexture();
    virtual void visit();
    virtual void draw();

    E_ShadowType getShadowType() const { return m_eShadowType; }
    float getShadowSize() const { return m_fShadowSize; }
    float getShadowAngle() const { return m_fShadowAngle; }
    const ccColor3B& getShadowColor() const { return m_shadowColor; }
    CCRenderTexture* getShadowTexture()
    {
        renderIfChanged();
        return m_pShadowTexture;
    }
    // True when the text (or its decoration) has changed since the picture was last rendered.
    bool isPictureWaiting() const { return m_bPictureWaiting || m_bShadowWaiting; }

    // Keeps the label's picture for a later label (CCLabelPictures.h); the label gives up its
    // decoration, so it can never take it back from the label that is given it.
    friend void keepLabelPicture(CCLabelTTF* label);

protected:
    // Renders the string into a new texture and shows all of it, then redraws the decoration;
    // the one place a label's picture is made, so the decoration follows every change.
    bool updateTexture();
    // Measures the text, sizes the label for it and leaves the rendering to the next draw.
    void textChanged();
    // The pixel size the renderer gives the string: kept for the string and for the one it
    // replaced, so a label that goes back and forth between two texts (a pooled list page reset
    // to its layout's text, then filled) measures each of them once. False when it cannot be
    // laid out.
    bool measureString(int& width, int& height);
    void renderIfChanged();

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
    std::string m_sFontName;
    float m_fFontSize;
    std::string m_string;
    std::string m_sDescription;
    E_ShadowType m_eShadowType;
    float m_fShadowSize;   // rim radius or shadow distance, in points
    float m_fShadowAngle;  // the caller's angle + 180
    ccColor3B m_shadowColor;
    CCRenderTexture* m_pShadowTexture;  // the child last added as the decoration; the children own it
    bool m_bPictureWaiting;  // the text changed since the last rendering
    bool m_bShadowWaiting;   // the decoration changed since the last rendering

    // The measures kept by measureString, valid for the arguments they were taken with.
    struct SC_Measure
    {
        bool bValid = false;
        int nWidth = 0;
        int nHeight = 0;
    };
    SC_Measure m_measure;          // of m_string
    std::string m_sReplaced;       // the string m_string replaced
    SC_Measure m_measureReplaced;  // of m_sReplaced
    std::string m_sMeasureFont;
    int m_nMeasureBoxWidth;
    int m_nMeasureBoxHeight;
    int m_nMeasurePixelSize;
    unsigned m_uMeasureFontGeneration;
};

NS_CC_END

#endif
