#ifndef TARNELS_GALLERY_SHOT_H
#define TARNELS_GALLERY_SHOT_H

// Windows of the window table drawn headless on the pixel renderer, for the gallery and the
// screen pictures test.

#include <string>
#include <vector>

namespace gallery {

const int kWidth = 1136;
const int kHeight = 640;

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows top first
};

enum class Shot { Drawn, StandIn, NotOpened, NoFrame, NoSample };

// Opens window nId (with the sample arguments it needs to show anything) in a fresh headless
// window manager over the build's resources, with the stand-in server's sample player signed in
// and its data loaded, lets it settle and reads the frame.
Shot shootWindow(int nId, Picture& picture);
// A straight RGBA PNG with no filtering: the same bytes for the same pixels.
bool writePng(const std::string& path, const Picture& picture);
// A PNG read back through the engine's decoder; false when it cannot be read.
bool readPng(const std::string& path, Picture& picture);
// Each factor x factor block averaged into one pixel.
Picture shrink(const Picture& in, int factor);
void paste(Picture& sheet, const Picture& tile, int left, int top);
// White text blended over the picture at (left, top).
void caption(Picture& sheet, const std::string& text, int left, int top);

}  // namespace gallery

#endif
