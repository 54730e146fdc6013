/*
 * Keeps the modelview, projection and texture matrix stacks as file-level state, along with the
 * column-major 4x4 arithmetic that works on them. Loads, multiplications, pushes and pops act on
 * the stack picked by the last valid kmGLMatrixMode call, while kmGLGetMatrix and kmGLStackDepth
 * name their stack and leave that choice alone. New transforms multiply on the right, so the one
 * added last acts first on a vertex. The state is shared without a lock, so callers belong on one
 * thread.
 */
#include "render/CCMatrixStack.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "base/CCConsole.h"

namespace {

// The live matrix is held apart from the saved ones, so there is a valid top, identity at first,
// even when nothing has been pushed.
struct Stack
{
    kmMat4 top;
    std::vector<kmMat4> saved;
    Stack() { kmMat4Identity(&top); }
};

Stack s_modelview;
Stack s_projection;
Stack s_texture;
// Used without a null check throughout, so it must point at one of the three stacks at all times.
Stack* s_current = &s_modelview;

Stack* stackFor(kmGLEnum mode)
{
    switch (mode) {
        case KM_GL_MODELVIEW: return &s_modelview;
        case KM_GL_PROJECTION: return &s_projection;
        case KM_GL_TEXTURE: return &s_texture;
        default: return NULL;
    }
}

}  // namespace

kmMat4* kmMat4Identity(kmMat4* pOut)
{
    memset(pOut->mat, 0, sizeof(pOut->mat));
    // An entry sits at column * 4 + row, which puts the diagonal at 0, 5, 10 and 15 and a
    // translation at 12 to 14.
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2)
{
    // Summed into a local so that pOut may be one of the inputs, as it is in kmGLMultMatrix.
    float r[16];
    const float* m1 = pM1->mat;
    const float* m2 = pM2->mat;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // The result applies pM2 first and pM1 after it. With pM1 a move of 10 and pM2 a scale
            // of 2, x = 3 goes to 16; swapped, it would go to 26.
            r[col * 4 + row] = m1[0 * 4 + row] * m2[col * 4 + 0] + m1[1 * 4 + row] * m2[col * 4 + 1] +
                               m1[2 * 4 + row] * m2[col * 4 + 2] + m1[3 * 4 + row] * m2[col * 4 + 3];
        }
    }
    memcpy(pOut->mat, r, sizeof(r));
    return pOut;
}

kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z)
{
    kmMat4Identity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* kmMat4Scaling(kmMat4* pOut, float x, float y, float z)
{
    kmMat4Identity(pOut);
    pOut->mat[0] = x;
    pOut->mat[5] = y;
    pOut->mat[10] = z;
    return pOut;
}

kmMat4* kmMat4RotationZ(kmMat4* pOut, float radians)
{
    kmMat4Identity(pOut);
    // A positive angle turns the x axis towards the y axis: at a quarter turn (1, 0) goes to (0,
    // 1), up to rounding.
    pOut->mat[0] = cosf(radians);
    pOut->mat[1] = sinf(radians);
    pOut->mat[4] = -sinf(radians);
    pOut->mat[5] = cosf(radians);
    return pOut;
}

kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM)
{
    // General 4x4 inverse by cofactors; a singular matrix leaves pOut as identity.
    const float* m = pM->mat;
    // The cofactors are stored already transposed, and in a local, so pOut may be pM itself.
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Column 0 of the matrix times row 0 of the cofactor table. For a scale of (2, 4, 1), inv[0]
    // is 4 and the determinant 8, so the first entry of the inverse is 0.5.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero counts as singular, and the caller gets no other sign of it than the
    // identity.
    if (det == 0.0f) return kmMat4Identity(pOut);
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) pOut->mat[i] = inv[i] * det;
    return pOut;
}

kmVec3* kmVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM)
{
    const float* m = pM->mat;
    // Copied so that pOut may be pV. The vector is taken as a point with w = 1, and no division by
    // w follows.
    kmVec3 v = *pV;
    pOut->x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
    pOut->y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
    pOut->z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
    return pOut;
}

void kmGLMatrixMode(kmGLEnum mode)
{
    Stack* s = stackFor(mode);
    if (!s) {
        cocos2d::CCLog("kmGLMatrixMode: invalid matrix mode %u", mode);
        return;
    }
    // Reached only for a known mode; after an unknown one the earlier stack stays selected.
    s_current = s;
}

// The top is copied, not cleared, so what follows builds on the parent's matrix until the matching
// pop.
void kmGLPushMatrix() { s_current->saved.push_back(s_current->top); }

void kmGLPopMatrix()
{
    // A pop without a push leaves the top as it is.
    if (s_current->saved.empty()) {
        cocos2d::CCLog("kmGLPopMatrix: the matrix stack is empty");
        return;
    }
    s_current->top = s_current->saved.back();
    s_current->saved.pop_back();
}

void kmGLLoadIdentity() { kmMat4Identity(&s_current->top); }
void kmGLLoadMatrix(const kmMat4* pIn) { s_current->top = *pIn; }
void kmGLMultMatrix(const kmMat4* pIn) { kmMat4Multiply(&s_current->top, &s_current->top, pIn); }

// Gives what kmGLMultMatrix would for this affine matrix, without the products by its known zeros
// and ones. Column 2 of the top is not written because the right side's third column leaves it
// unchanged.
void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z)
{
    // Columns of the right side: (a, b, 0, 0), (c, d, 0, 0), (0, 0, 1, 0), (tx, ty, z, 1).
    float* m = s_current->top.mat;
    for (int row = 0; row < 4; ++row) {
        // The row is read in full before any write, since each new entry mixes old ones. With a
        // top that moves by (5, 7), a = d = 2, b = c = 0 and (tx, ty) = (3, 4), the new
        // translation is (8, 11).
        const float x = m[row], y = m[4 + row], zc = m[8 + row], w = m[12 + row];
        m[row] = x * a + y * b;
        m[4 + row] = x * c + y * d;
        m[12 + row] = x * tx + y * ty + zc * z + w;
    }
}

void kmGLTranslatef(float x, float y, float z)
{
    kmMat4 t;
    kmMat4Translation(&t, x, y, z);
    kmGLMultMatrix(&t);
}

void kmGLRotatef(float angle, float x, float y, float z)
{
    // Only rotations about the z axis occur in a 2D scene.
    (void)x;
    (void)y;
    kmMat4 r;
    // The angle comes in degrees: 90 becomes about 1.5708 radians. Only the sign of z matters, and
    // zero counts as positive.
    kmMat4RotationZ(&r, (z < 0 ? -angle : angle) * 0.01745329252f);
    kmGLMultMatrix(&r);
}

void kmGLScalef(float x, float y, float z)
{
    kmMat4 s;
    kmMat4Scaling(&s, x, y, z);
    kmGLMultMatrix(&s);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut)
{
    Stack* s = stackFor(mode);
    // An unknown mode still fills pOut, so the caller never reads an unset matrix.
    if (!s) {
        kmMat4Identity(pOut);
        return;
    }
    *pOut = s->top;
}

// Pushes still open are forgotten, so their later pops find an empty stack and change nothing.
void kmGLFreeAll()
{
    for (Stack* s : {&s_modelview, &s_projection, &s_texture}) {
        s->saved.clear();
        kmMat4Identity(&s->top);
    }
    s_current = &s_modelview;
}

int kmGLStackDepth(kmGLEnum mode)
{
    Stack* s = stackFor(mode);
    return s ? (int)s->saved.size() : 0;
}

namespace cocos2d {

// Writes all sixteen entries, so m may come in unset. The result maps x to a x + c y + tx and y to
// b x + d y + ty, leaving z alone.
void CGAffineToGL(const CCAffineTransform* t, float* m)
{
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t->a;
    m[4] = t->c;
    m[12] = t->tx;
    m[1] = t->b;
    m[5] = t->d;
    m[13] = t->ty;
}

// Reads back only the six entries that place x and y; whatever the matrix does with z or w is
// dropped.
void GLToCGAffine(const float* m, CCAffineTransform* t)
{
    t->a = m[0];
    t->c = m[4];
    t->tx = m[12];
    t->b = m[1];
    t->d = m[5];
    t->ty = m[13];
}

}  // namespace cocos2d
