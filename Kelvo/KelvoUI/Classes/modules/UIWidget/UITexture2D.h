#ifndef __KELVO_UI_TEXTURE2D_H__
#define __KELVO_UI_TEXTURE2D_H__

#include "textures/CCTexture2D.h"

namespace KelvoUI {

// A texture made from one line of parsed rich text or from a string. Strings render white:
// labels are tinted by their node colour, so the width and colour arguments are not drawn.
class CUITexture2D : public cocos2d::CCTexture2D
{
public:
    // RGBA8888 pixels (the parser's line buffer), taken as premultiplied. A side of 0 gives a
    // texture with no pixels that keeps its size, as an empty line of text needs.
    bool initWithMultiData(unsigned char* pMultiData, unsigned int width, unsigned int height);
    // Uploads through the engine's texture path: rows aligned to 4 bytes for RGBA8888 or sizes
    // that are powers of two, else packed. False for a format outside the engine's eight or a
    // texture the renderer refuses.
    bool initWithData(const void* data, cocos2d::CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const cocos2d::CCSize& contentSize);
    // Dimensions of 0 are unbounded; sizes are truncated to whole pixels. False when the
    // renderer fails or the text is empty.
    bool initWithString(const char* text, const cocos2d::CCSize& dimensions, cocos2d::CCTextAlignment hAlignment,
                        cocos2d::CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize, float width,
                        cocos2d::ccColor3B color);
    bool initWithString(const char* text, const char* fontName, float fontSize, float width, cocos2d::ccColor3B color);
    // Makes no texture.
    bool initWithMultiString(const char* text, const char* fontName, float fontSize, float width);
};

}  // namespace KelvoUI

#endif
