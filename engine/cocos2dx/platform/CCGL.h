#ifndef __CC_GL_H__
#define __CC_GL_H__

// The GL names the program speaks in. There is no OpenGL here: the numbers are GL's own, so
// blend functions and formats keep their familiar values, and the renderer maps them.

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned char GLboolean;

#ifndef GL_ZERO
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#define GL_SRC_ALPHA_SATURATE 0x0308
#endif

#ifndef GL_FALSE
#define GL_FALSE 0
#define GL_TRUE 1
#endif

#endif
