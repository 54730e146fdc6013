/*
 * Helpers that make test pictures and files and compare results for the engine tests. Pictures are
 * plain RGBA bytes, row by row from the top without padding: makePicture() fills them, the
 * encoders turn them into PNG, JPEG or WebP bytes, and expectPixel() and expectGolden() check
 * frames that grab() read back. writeAtlas() joins the PNG encoder with the plist builders to
 * write a small sprite sheet whose colours reveal a wrong cut, turn or offset. Files go into
 * folders from makeTempDir(), a new one for each call.
 */
#include "engine_test_util.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webp/encode.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "backend_sdl/CCSDLPlatform.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "testkit/CCTestHarness.h"

namespace enginetest {

Frame grab(cocos2d::testkit::Harness& h)
{
    Frame f;
    // A failed read is recorded, but the frame is still returned, so the test goes on with
    // whatever was filled in.
    EXPECT_TRUE(h.readFrame(f.rgba, f.w, f.h));
    return f;
}

// Compares red, green and blue only, each within the tolerance; alpha is left out.
void expectPixel(const Frame& f, int x, int y, int r, int g, int b, int tolerance)
{
    const unsigned char* p = f.at(x, y);
    EXPECT_NEAR(p[0], r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p[1], g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p[2], b, tolerance) << "at " << x << "," << y;
}

std::vector<unsigned char> makePicture(int w, int h, const std::function<void(int, int, unsigned char*)>& fn)
{
    // The buffer starts as zeros, so pixels that fn leaves alone are transparent black. The casts
    // to size_t keep the products out of int range limits.
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) fn(x, y, &px[((size_t)y * w + x) * 4]);
    return px;
}

// Compares property trees of dictionaries, arrays and strings, going down into the containers; the
// first difference ends the search.
bool sameTree(cocos2d::CCObject* a, cocos2d::CCObject* b)
{
    using namespace cocos2d;
    if (CCDictionary* da = dynamic_cast<CCDictionary*>(a)) {
        CCDictionary* db = dynamic_cast<CCDictionary*>(b);
        if (!db || da->count() != db->count()) return false;
        CCDictElement* ea = da->firstElement();
        CCDictElement* eb = db->firstElement();
        // Entries are compared in pairs in iteration order, so the same entries in another order
        // count as different. Keys are read as strings, so dictionaries with integer keys do not
        // fit here.
        for (; ea && eb; ea = ea->nextElement(), eb = eb->nextElement()) {
            if (std::string(ea->getStrKey()) != eb->getStrKey() || !sameTree(ea->getObject(), eb->getObject()))
                return false;
        }
        return true;
    }
    if (CCArray* aa = dynamic_cast<CCArray*>(a)) {
        CCArray* ab = dynamic_cast<CCArray*>(b);
        if (!ab || aa->count() != ab->count()) return false;
        for (unsigned int i = 0; i < aa->count(); ++i) {
            if (!sameTree(aa->objectAtIndex(i), ab->objectAtIndex(i))) return false;
        }
        return true;
    }
    CCString* sa = dynamic_cast<CCString*>(a);
    CCString* sb = dynamic_cast<CCString*>(b);
    // Whatever is neither a dictionary nor an array has to be a string on both sides; another type
    // or null gives false, even for two nulls.
    return sa && sb && sa->m_sString == sb->m_sString;
}

namespace {

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<unsigned char> encodePNG(const std::vector<unsigned char>& rgba, int w, int h)
{
    // The picture writer needs a path, so the bytes go through a file; the new folder keeps the
    // fixed name from clashing with an earlier picture.
    std::string path = makeTempDir("encode") + "/picture.png";
    EXPECT_TRUE(cocos2d::ccSavePNG(path.c_str(), rgba, w, h));
    return readBytes(path);
}

std::vector<unsigned char> encodeJPEG(const std::vector<unsigned char>& rgba, int w, int h)
{
    std::string path = makeTempDir("encode") + "/picture.jpg";
    // The surface borrows the pixels instead of copying them, so rgba has to stay alive until it
    // is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom((void*)rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(s, nullptr);
    // JPEG loses detail even at quality 95, so tests should compare the decoded picture with a
    // tolerance.
    EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0);
    SDL_FreeSurface(s);
    return readBytes(path);
}

std::vector<unsigned char> encodeWebP(const std::vector<unsigned char>& rgba, int w, int h)
{
    uint8_t* out = NULL;
    // The library allocates the output, which therefore goes back through WebPFree. A failed
    // encode gives size 0 and so an empty vector.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::vector<unsigned char> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

std::string makeTempDir(const std::string& name)
{
    static int counter = 0;
    std::string base = ::testing::TempDir();
    if (!base.empty() && base.back() == '/') base.pop_back();
    // The process id separates parallel runs and the counter separates calls: names end in
    // _encode_0, then _encode_1.
    std::string dir = base + "/tarnels_" + std::to_string(getpid()) + "_" + name + "_" + std::to_string(counter++);
    mkdir(dir.c_str(), 0700);
    return dir;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void writeFile(const std::string& path, const std::string& text)
{
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

void expectGolden(const Frame& f, const std::string& name, int tolerance)
{
    std::string path = std::string(TARNELS_ENGINE_TEST_DIR) + "/golden/" + name + ".png";
    // With TARNELS_UPDATE_GOLDEN set the frame becomes the new golden picture and nothing is
    // compared.
    if (getenv("TARNELS_UPDATE_GOLDEN")) {
        mkdir((std::string(TARNELS_ENGINE_TEST_DIR) + "/golden").c_str(), 0755);
        ASSERT_TRUE(cocos2d::ccSavePNG(path.c_str(), f.rgba, f.w, f.h));
        return;
    }
    std::vector<unsigned char> golden;
    int gw = 0, gh = 0;
    // An ASSERT leaves only this function; the calling test goes on. The size checks below also
    // keep the loop's index inside both buffers.
    ASSERT_TRUE(cocos2d::ccLoadPNG(path.c_str(), golden, gw, gh)) << "missing golden picture " << path;
    ASSERT_EQ(gw, f.w);
    ASSERT_EQ(gh, f.h);
    int worst = 0, bad = 0;
    for (size_t i = 0; i < golden.size(); ++i) {
        int d = abs((int)golden[i] - (int)f.rgba[i]);
        if (d > worst) worst = d;
        // Counts channels, not pixels, and includes alpha. With a tolerance of 2 a difference of 3
        // is bad; the worst value in the message shows how far off the frame is.
        if (d > tolerance) ++bad;
    }
    EXPECT_EQ(bad, 0) << name << ": " << bad << " channels differ by more than " << tolerance << " (worst " << worst
                      << ")";
}

}  // namespace enginetest

namespace enginetest {

// The texts go into the XML unescaped, so names must not contain characters such as & or <.
std::string plistFrame2(const std::string& name, const std::string& frame, const std::string& offset, bool rotated,
                        const std::string& sourceSize)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + sourceSize + "</string></dict>\n";
}

std::string plistDocument(const std::string& framesBody, const std::string& metadataBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           framesBody + "</dict>\n<key>metadata</key><dict>" + metadataBody + "</dict>\n</dict></plist>\n";
}

void writeAtlas(const std::string& dir)
{
    const int W = 64, H = 32;
    std::vector<unsigned char> atlas((size_t)W * H * 4, 0);
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* p = &atlas[((size_t)y * W + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Four different quarters make a flipped or turned picture show: (3, 12) is blue, (12,
            // 3) green.
            bool right = x >= 8, bottom = y >= 8;
            if (!right && !bottom) put(x, y, 255, 0, 0);
            if (right && !bottom) put(x, y, 0, 255, 0);
            if (!right && bottom) put(x, y, 0, 0, 255);
            if (right && bottom) put(x, y, 255, 255, 0);
        }
    // The rotated frame: source pixel (x, y) of the 16x8 picture lands at (20 + 7 - y, x).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Source (0, 0) lands at (27, 0) and (15, 7) at (20, 15), so the picture fills 8 by 16
            // pixels in the atlas. Its white top row becomes the right column, x 27.
            int ax = 20 + 7 - y, ay = x;
            if (y == 0)
                put(ax, ay, 255, 255, 255);
            else if (x < 8)
                put(ax, ay, 255, 0, 0);
            else
                put(ax, ay, 0, 0, 255);
        }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) put(32 + x, y, 0, 255, 0);
    writeFile(dir + "/atlas.png", encodePNG(atlas, W, H));
    // A rotated frame states its size before the turn, 16 by 8. The trimmed one is 12 by 12 in a
    // 24 by 24 source: the offset moves its centre 4 left and 2 up, which leaves margins of 2
    // left, 10 right, 4 above and 8 below.
    std::string frames = plistFrame2("plain.png", "{{0,0},{16,16}}", "{0,0}", false, "{16,16}") +
                         plistFrame2("rotated.png", "{{20,0},{16,8}}", "{0,0}", true, "{16,8}") +
                         plistFrame2("trimmed.png", "{{32,0},{12,12}}", "{-4,2}", false, "{24,24}");
    // Format 2 tells cocos2d to read the keys that plistFrame2() writes.
    writeFile(dir + "/atlas.plist",
              plistDocument(frames, "<key>format</key><integer>2</integer>"
                                    "<key>textureFileName</key><string>atlas.png</string>"));
}

}  // namespace enginetest
