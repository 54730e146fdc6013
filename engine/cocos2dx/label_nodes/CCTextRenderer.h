#ifndef __CC_TEXT_RENDERER_H__
#define __CC_TEXT_RENDERER_H__

#include <string>
#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// A rendered text: RGBA rows, top row first, white glyphs with straight alpha.
struct CCTextBitmap
{
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

// The platform text renderer: lays text out in a box and draws it with the font the registry
// gives for the font name. Box sides of 0 are unbounded; alignment codes are the image's
// (low nibble 1 left, 2 right, 3 centre; high nibble 1 top, 2 bottom, 3 centre). Lines break
// at newlines and, in a bounded width, between CJK characters and at spaces between words; a
// word wider than the box breaks where it must. Invalid UTF-8 shows as U+FFFD.
class CCTextRenderer
{
public:
    // Sides of a rendered image are capped at this many pixels; the rest is cut off.
    static const int kMaxSide = 4096;
    static const int kMaxPixelSize = 1024;

    // False, with one log line, for a size out of range or a font that cannot be opened. An
    // empty text gives a transparent image of the box (0 x 0 without one).
    static bool render(const char* text, int boxWidth, int boxHeight, int align, const char* fontName,
                       int pixelSize, CCTextBitmap& out);
    // The size render would give, without drawing (the rich-text parser measures glyphs so).
    static bool measure(const char* text, int boxWidth, int boxHeight, const char* fontName, int pixelSize,
                        int& width, int& height);
    // The lines render would draw, each as its UTF-8 text.
    static bool breakLines(const char* text, int boxWidth, const char* fontName, int pixelSize,
                           std::vector<std::string>& lines);
};

NS_CC_END

#endif
