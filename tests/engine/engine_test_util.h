#ifndef TARNELS_ENGINE_TEST_UTIL_H
#define TARNELS_ENGINE_TEST_UTIL_H

// Pictures for engine tests: frames read back from the pixel harness, pictures generated and
// encoded here (PNG, JPEG, WebP), temporary folders and golden-picture comparison.

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
namespace testkit {
class Harness;
}
}  // namespace cocos2d

namespace enginetest {

struct Frame
{
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // (x, y) with y counted from the bottom, as the engine does.
    const unsigned char* at(int x, int y) const { return &rgba[((size_t)(h - 1 - y) * w + x) * 4]; }
};

Frame grab(cocos2d::testkit::Harness& h);
void expectPixel(const Frame& f, int x, int y, int r, int g, int b, int tolerance = 2);

// RGBA pixels, top row first, from a function of (x, y) with y counted from the top.
std::vector<unsigned char> makePicture(int w, int h, const std::function<void(int x, int y, unsigned char* px)>& fn);
std::vector<unsigned char> encodePNG(const std::vector<unsigned char>& rgba, int w, int h);
std::vector<unsigned char> encodeJPEG(const std::vector<unsigned char>& rgba, int w, int h);
std::vector<unsigned char> encodeWebP(const std::vector<unsigned char>& rgba, int w, int h);

// A fresh folder below the test temporary directory.
std::string makeTempDir(const std::string& name);
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
void writeFile(const std::string& path, const std::string& text);

// Compares the frame with tests/engine/golden/<name>.png, each channel within the tolerance;
// with TARNELS_UPDATE_GOLDEN set it writes the golden picture instead.
void expectGolden(const Frame& f, const std::string& name, int tolerance = 3);

}  // namespace enginetest

#endif
