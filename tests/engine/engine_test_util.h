#ifndef TARNELS_ENGINE_TEST_UTIL_H
#define TARNELS_ENGINE_TEST_UTIL_H

// Pictures for engine tests: frames read back from the pixel harness, pictures generated and
// encoded here (PNG, JPEG, WebP), temporary folders and golden-picture comparison.

#include <functional>
#include <string>
#include <vector>

#include "platform/CCGL.h"
#include "scene/CCNode.h"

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

// Deep equality of what a plist can hold once read: dictionaries (in order), arrays and strings.
bool sameTree(cocos2d::CCObject* a, cocos2d::CCObject* b);

}  // namespace enginetest

namespace enginetest {

// A 64x32 atlas written as <dir>/atlas.png with its format-2 plist <dir>/atlas.plist:
//   "plain.png"   16x16 at (0,0): red top-left, green top-right, blue bottom-left, yellow
//                 bottom-right;
//   "rotated.png" 16x8 (left half red, right half blue, top row white), stored turned 90
//                 degrees clockwise at (20,0);
//   "trimmed.png" 24x24 whose only content is a 12x12 green square 2 from the left and 4
//                 from the top, stored trimmed at (32,0).
void writeAtlas(const std::string& dir);
// The frames dictionary entry of one frame in format 2, for building damaged variants.
std::string plistFrame2(const std::string& name, const std::string& frame, const std::string& offset,
                        bool rotated, const std::string& sourceSize);
// A whole plist around a frames dictionary body and a metadata body.
std::string plistDocument(const std::string& framesBody, const std::string& metadataBody);

}  // namespace enginetest

namespace enginetest {

// Sets its box with the GL calls on the way in and switches the test off on the way out, as
// the clipping lists and layers do.
class ScissorNode : public cocos2d::CCNode
{
public:
    static ScissorNode* create(int x, int y, int w, int h)
    {
        ScissorNode* n = new ScissorNode();
        n->m_box[0] = x, n->m_box[1] = y, n->m_box[2] = w, n->m_box[3] = h;
        n->autorelease();
        return n;
    }
    void visit() override
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_box[0], m_box[1], m_box[2], m_box[3]);
        CCNode::visit();
        glDisable(GL_SCISSOR_TEST);
    }

private:
    int m_box[4];
};

}  // namespace enginetest

#endif
