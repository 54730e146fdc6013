/*
 * Defines the plain value types handed to OpenGL, such as colors, vertices, texture coordinates
 * and blend factors, with inline functions that build, convert and compare them. The vertex
 * structs combine the smaller ones, so a change to a small struct alters the memory layout of
 * those that contain it.
 */
#ifndef __CC_TYPES_H__
#define __CC_TYPES_H__

#include "base/CCGeometry.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

struct ccColor3B
{
    GLubyte r;
    GLubyte g;
    GLubyte b;
};

inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b)
{
    ccColor3B c = {r, g, b};
    return c;
}

inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

/* Being static const in a header, each of these constants has its own copy in every source file
   that includes it; compare values, not addresses. */
static const ccColor3B ccWHITE = {255, 255, 255};
static const ccColor3B ccYELLOW = {255, 255, 0};
static const ccColor3B ccBLUE = {0, 0, 255};
static const ccColor3B ccGREEN = {0, 255, 0};
static const ccColor3B ccRED = {255, 0, 0};
static const ccColor3B ccMAGENTA = {255, 0, 255};
static const ccColor3B ccBLACK = {0, 0, 0};
static const ccColor3B ccORANGE = {255, 127, 0};
static const ccColor3B ccGRAY = {166, 166, 166};

struct ccColor4B
{
    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;
};

/* The last argument, o, is stored as the alpha component. */
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte o)
{
    ccColor4B c = {r, g, b, o};
    return c;
}

struct ccColor4F
{
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;
};

inline ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    ccColor4F c = {r, g, b, a};
    return c;
}

inline ccColor4F ccc4FFromccc3B(ccColor3B c)
{
    /* Maps 0..255 to 0..1 and makes the color opaque, since the source has no alpha. */
    ccColor4F c4 = {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
    return c4;
}

inline ccColor4F ccc4FFromccc4B(ccColor4B c)
{
    ccColor4F c4 = {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
    return c4;
}

inline ccColor4B ccc4BFromccc4F(ccColor4F c)
{
    /* The cast drops the fraction, so 0.5 becomes 127 (from 127.5). Components must lie in 0..1,
       because converting an out-of-range float to a byte is undefined. */
    ccColor4B ret = {(GLubyte)(c.r * 255), (GLubyte)(c.g * 255), (GLubyte)(c.b * 255), (GLubyte)(c.a * 255)};
    return ret;
}

/* Exact float comparison, so values that differ only by rounding are unequal. */
inline bool ccc4FEqual(ccColor4F a, ccColor4F b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct ccVertex2F
{
    GLfloat x;
    GLfloat y;
};

inline ccVertex2F vertex2(float x, float y)
{
    ccVertex2F c = {x, y};
    return c;
}

struct ccVertex3F
{
    GLfloat x;
    GLfloat y;
    GLfloat z;
};

inline ccVertex3F vertex3(float x, float y, float z)
{
    ccVertex3F c = {x, y, z};
    return c;
}

struct ccTex2F
{
    GLfloat u;
    GLfloat v;
};

inline ccTex2F tex2(float u, float v)
{
    ccTex2F t = {u, v};
    return t;
}

/* One interleaved vertex: 12 bytes of position, 4 of color and 8 of texture coordinates, 24 in
   all. Code that passes attribute offsets to GL depends on this order. */
struct ccV3F_C4B_T2F
{
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

/* The flat counterpart, with 8 bytes of position and 20 in all, so its stride and offsets differ
   from the 3D form. */
struct ccV2F_C4B_T2F
{
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

/* Four vertices in a row, 96 bytes. In this order, tl, bl, tr and br form a triangle strip that
   covers the quad; reordering them would break index lists built on it. */
struct ccV3F_C4B_T2F_Quad
{
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

struct ccBlendFunc
{
    GLenum src;
    GLenum dst;
};

/* The source replaces the destination, as if blending were off. */
static const ccBlendFunc kCCBlendFuncDisable = {GL_ONE, GL_ZERO};

enum CCVerticalTextAlignment
{
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
};

enum CCTextAlignment
{
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
};

NS_CC_END

#endif
