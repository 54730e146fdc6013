#ifndef __CC_GL_H__
#define __CC_GL_H__

// The GL names the program speaks in. There is no OpenGL here: the numbers are GL's own, so
// blend functions and formats keep their familiar values, and the renderer maps them. A small
// set of GL calls is emulated on top of the rendering interface (texture names and uploads,
// the scissor test) so code written in GL terms runs unchanged.

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned char GLboolean;
typedef void GLvoid;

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

#ifndef GL_TEXTURE_2D
#define GL_NO_ERROR 0
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_VALUE 0x0501
#define GL_INVALID_OPERATION 0x0502

#define GL_BLEND 0x0BE2
#define GL_DEPTH_TEST 0x0B71
#define GL_STENCIL_TEST 0x0B90
#define GL_SCISSOR_BOX 0x0C10
#define GL_SCISSOR_TEST 0x0C11
#define GL_UNPACK_ALIGNMENT 0x0CF5
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_TEXTURE_2D 0x0DE1

#define GL_UNSIGNED_BYTE 0x1401
#define GL_UNSIGNED_SHORT 0x1403
#define GL_FLOAT 0x1406
#define GL_ALPHA 0x1906
#define GL_RGB 0x1907
#define GL_RGBA 0x1908
#define GL_LUMINANCE 0x1909
#define GL_LUMINANCE_ALPHA 0x190A
#define GL_UNSIGNED_SHORT_4_4_4_4 0x8033
#define GL_UNSIGNED_SHORT_5_5_5_1 0x8034
#define GL_UNSIGNED_SHORT_5_6_5 0x8363

#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_REPEAT 0x2901
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Texture names: glGenTextures hands out names, glTexImage2D gives a name a texture of the
// current renderer (converted to straight RGBA8888), glDeleteTextures frees it. Filtering
// and wrapping parameters are accepted and ignored (the renderer samples nearest, clamped).
void glGenTextures(GLsizei n, GLuint* textures);
void glDeleteTextures(GLsizei n, const GLuint* textures);
void glBindTexture(GLenum target, GLuint texture);
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels);
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const GLvoid* pixels);
void glTexParameteri(GLenum target, GLenum pname, GLint param);
void glPixelStorei(GLenum pname, GLint param);
void glGenerateMipmap(GLenum target);

// The scissor test goes to the view (CCEGLView::enableScissor and its box in pixels); the
// other capabilities are remembered and have no effect.
void glEnable(GLenum cap);
void glDisable(GLenum cap);
GLboolean glIsEnabled(GLenum cap);
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
// GL_SCISSOR_BOX (4 values) and GL_UNPACK_ALIGNMENT.
void glGetIntegerv(GLenum pname, GLint* params);
// Blending is chosen per draw by the nodes' blend functions; this call has no effect.
void glBlendFunc(GLenum sfactor, GLenum dfactor);
GLenum glGetError();

namespace cocos2d {

void ccGLBindTexture2D(GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);
// Deletes the name of a texture nothing holds any more (its owner is being destroyed). Unlike
// glDeleteTextures it drops no kept picture: a node that drew the texture held it, so letting it
// go was already a change of that node's drawing.
void ccGLDeleteUnheldTexture(GLuint textureId);
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);

// The renderer's handle behind a texture name; 0 for no texture, an unknown name, or a name
// whose texture belongs to a renderer that is no longer the current one.
unsigned int ccGLTextureHandle(GLuint textureId);
// Gives a name to a texture the current renderer already made (a render target); deleting
// the name destroys it.
GLuint ccGLAdoptTexture(unsigned int handle, int width, int height);
// Number of live texture names (for leak checks in tests).
unsigned int ccGLTextureCount();
// The unpack alignment in force at the last glTexImage2D (0 before any), for upload tests.
GLint ccGLLastUploadAlignment();

}  // namespace cocos2d

#endif
