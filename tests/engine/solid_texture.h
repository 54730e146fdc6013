/*
 * Makes plain one-colour textures for engine tests.
 */
#ifndef TARNELS_TESTS_ENGINE_SOLID_TEXTURE_H
#define TARNELS_TESTS_ENGINE_SOLID_TEXTURE_H

#include <vector>

#include "textures/CCTexture2D.h"

namespace enginetest {

// An autoreleased w x h texture of one colour.
inline cocos2d::CCTexture2D* solidTexture(int w, int h, cocos2d::ccColor4B c)
{
    // Four bytes a pixel; the cast makes the product size_t, so 2 x 2 gives 16 bytes.
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    cocos2d::CCTexture2D* t = new cocos2d::CCTexture2D();
    t->initWithData(px.data(), cocos2d::kCCTexture2DPixelFormat_RGBA8888, w, h, CCSizeMake((float)w, (float)h));
    // A caller that needs the texture after the pool drains must retain it.
    t->autorelease();
    return t;
}

}  // namespace enginetest

#endif
