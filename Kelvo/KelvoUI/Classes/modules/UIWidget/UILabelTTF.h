#ifndef __KELVO_UI_LABEL_TTF_H__
#define __KELVO_UI_LABEL_TTF_H__

#include "label_nodes/CCLabelTTF.h"

namespace KelvoUI {

// A label whose picture is one line cut by the rich-text parser: it copies the parser's line
// buffer into its texture once, so the parser may reuse the buffer for the next line. Such
// labels carry no decoration.
class CUILabelTTF : public cocos2d::CCLabelTTF
{
public:
    CUILabelTTF();

    // An autoreleased label of the line; null when it cannot be made.
    static CUILabelTTF* createWithMultiData(unsigned char* pData, unsigned int width, unsigned int height);

    // width x height RGBA pixels, top row first; the size is in pixels.
    bool initWithMultiData(unsigned char* pData, unsigned int width, unsigned int height);
    // The same with a line's picture made before (from the same pixels).
    bool initWithPicture(cocos2d::CCTexture2D* pTexture);
    // A plain one-line label of the text, left and top aligned; the width is not used.
    bool initWithMultiString(const char* text, const char* fontName, float fontSize, float width);

protected:
    // Builds the texture from the stored pixels, or without them from the string.
    bool updateTexture();
    // Shows all of the texture as the label's picture.
    void showPicture(cocos2d::CCTexture2D* pTexture);

    unsigned char* m_pMultiData;  // only while the texture is built; the parser owns it
    unsigned int m_uMultiWidth;
    unsigned int m_uMultiHeight;
};

}  // namespace KelvoUI

#endif
