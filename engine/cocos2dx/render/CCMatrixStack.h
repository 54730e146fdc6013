#ifndef __CC_MATRIX_STACK_H__
#define __CC_MATRIX_STACK_H__

#include "base/CCAffineTransform.h"

// A CPU matrix stack in the shape of the engine's kmGL calls. Matrices are column-major 4x4, as
// in GL; the renderer reads projection x modelview to place vertices in target pixels.

struct kmMat4
{
    float mat[16];
};

struct kmVec3
{
    float x, y, z;
};

#define KM_GL_MODELVIEW 0x1700
#define KM_GL_PROJECTION 0x1701
#define KM_GL_TEXTURE 0x1702

typedef unsigned int kmGLEnum;

kmMat4* kmMat4Identity(kmMat4* pOut);
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z);
kmMat4* kmMat4Scaling(kmMat4* pOut, float x, float y, float z);
kmMat4* kmMat4RotationZ(kmMat4* pOut, float radians);
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);
kmVec3* kmVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);

void kmGLMatrixMode(kmGLEnum mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* pIn);
void kmGLMultMatrix(const kmMat4* pIn);
// Multiplies the current matrix by a node's 2D affine transform lifted to 4x4 (z the node's
// depth): what kmGLMultMatrix does with that matrix, without the products by its fixed zeros.
void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z);
void kmGLTranslatef(float x, float y, float z);
void kmGLRotatef(float angle, float x, float y, float z);
void kmGLScalef(float x, float y, float z);
void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut);
// Drops every pushed matrix and resets all three to identity.
void kmGLFreeAll();
int kmGLStackDepth(kmGLEnum mode);

namespace cocos2d {
void CGAffineToGL(const CCAffineTransform* t, float* m);
void GLToCGAffine(const float* m, CCAffineTransform* t);
}

#endif
