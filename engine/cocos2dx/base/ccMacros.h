/*
 * Gathers numeric helpers and the conversions between pixels and points. The random macros draw
 * from CCRandom, and the conversions ask for the content scale factor each time they run, so a
 * changed factor takes effect at the next use. Several macros expand an argument more than once,
 * so pass plain values without side effects.
 */
#ifndef __CC_MACROS_H__
#define __CC_MACROS_H__

#include <cfloat>
#include <climits>
#include <cmath>
#include "base/CCConsole.h"
#include "base/CCPlatformMacros.h"
#include "base/CCRandom.h"

#ifndef M_PI
// Some strict language modes leave M_PI out of <cmath>.
#define M_PI 3.14159265358979323846
#endif

// Both x and y must be assignable, and neither may be named temp, which would clash with the local
// variable.
#define CC_SWAP(x, y, type) \
    {                       \
        type temp = (x);    \
        x = y;              \
        y = temp;           \
    }

// Stretches [0, 1) to [-1, 1): 0 gives -1, 0.75 gives 0.5, and 1 is never returned.
#define CCRANDOM_MINUS1_1() ((2.0f * ::cocos2d::CCRandom::next01()) - 1.0f)
#define CCRANDOM_0_1() (::cocos2d::CCRandom::next01())

// The factor is pi/180, so 180 gives about 3.14159.
#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__) * 57.29577951f)

#define kCCRepeatForever (UINT_MAX - 1)

// Blending for colors already multiplied by their alpha: the source is added as it is and the
// destination is scaled by one minus source alpha. The GL names are resolved where the macro is
// used, so that code needs the GL header.
#define CC_BLEND_SRC GL_ONE
#define CC_BLEND_DST GL_ONE_MINUS_SRC_ALPHA

NS_CC_BEGIN
// The director's content scale factor, without pulling the director's header in.
float ccContentScaleFactor();
// The macros below divide to get points and multiply to get pixels: at factor 2, a 100 by 50 pixel
// size is 50 by 25 points.
NS_CC_END

#define CC_CONTENT_SCALE_FACTOR() (::cocos2d::ccContentScaleFactor())

#define CC_RECT_PIXELS_TO_POINTS(__rect_in_pixels__)                                                    \
    CCRectMake((__rect_in_pixels__).origin.x / CC_CONTENT_SCALE_FACTOR(),                               \
               (__rect_in_pixels__).origin.y / CC_CONTENT_SCALE_FACTOR(),                               \
               (__rect_in_pixels__).size.width / CC_CONTENT_SCALE_FACTOR(),                             \
               (__rect_in_pixels__).size.height / CC_CONTENT_SCALE_FACTOR())
#define CC_RECT_POINTS_TO_PIXELS(__rect_in_points_points__)                                             \
    CCRectMake((__rect_in_points_points__).origin.x * CC_CONTENT_SCALE_FACTOR(),                        \
               (__rect_in_points_points__).origin.y * CC_CONTENT_SCALE_FACTOR(),                        \
               (__rect_in_points_points__).size.width * CC_CONTENT_SCALE_FACTOR(),                      \
               (__rect_in_points_points__).size.height * CC_CONTENT_SCALE_FACTOR())
#define CC_POINT_PIXELS_TO_POINTS(__pixels__) \
    CCPointMake((__pixels__).x / CC_CONTENT_SCALE_FACTOR(), (__pixels__).y / CC_CONTENT_SCALE_FACTOR())
#define CC_POINT_POINTS_TO_PIXELS(__points__) \
    CCPointMake((__points__).x * CC_CONTENT_SCALE_FACTOR(), (__points__).y * CC_CONTENT_SCALE_FACTOR())
#define CC_SIZE_PIXELS_TO_POINTS(__size_in_pixels__)                    \
    CCSizeMake((__size_in_pixels__).width / CC_CONTENT_SCALE_FACTOR(),  \
               (__size_in_pixels__).height / CC_CONTENT_SCALE_FACTOR())
#define CC_SIZE_POINTS_TO_PIXELS(__size_in_points__)                    \
    CCSizeMake((__size_in_points__).width * CC_CONTENT_SCALE_FACTOR(),  \
               (__size_in_points__).height * CC_CONTENT_SCALE_FACTOR())

#endif
