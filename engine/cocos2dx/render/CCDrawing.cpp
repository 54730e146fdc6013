/*
 * Turns node-space triangles, quads and solid rectangles into target pixels and hands them to the
 * current render backend. Quads and rectangles are built as four vertices and pass through
 * ccDrawTriangles, which places them by the current matrices, readies the target of a picture
 * being made, shifts the vertices into it and reports their bounds to the installed observer
 * before the backend call. The cover and copy announcements place their quad by the same
 * arithmetic, but without the shift and the observer.
 */
#include "render/CCDrawing.h"

#include <algorithm>
#include <vector>
#include "director/CCDirector.h"
#include "platform/CCEGLView.h"
#include "render/CCDrawCache.h"
#include "render/CCMatrixStack.h"

NS_CC_BEGIN

namespace {

// Vertices placed by the current projection and model view, as the renderer takes them.
void placeVertices(const CCRenderVertex* in, CCRenderVertex* out, int count)
{
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    // Only the entries of projection x model view that place x and y, each summed as
    // kmMat4Multiply sums it.
    const float* p = projection.mat;
    const float* mv = modelview.mat;
    float m[16];
    // Column 2 is skipped because a vertex carries no z, so m[8] and m[9] stay unset and must not
    // be read. With a scale of 2 and a move of (10, 20), vertex (3, 4) lands at (16, 28).
    for (int col : {0, 1, 3}) {
        for (int row = 0; row < 2; ++row) {
            m[col * 4 + row] = p[0 * 4 + row] * mv[col * 4 + 0] + p[1 * 4 + row] * mv[col * 4 + 1] +
                               p[2 * 4 + row] * mv[col * 4 + 2] + p[3 * 4 + row] * mv[col * 4 + 3];
        }
    }
    for (int i = 0; i < count; ++i) {
        const CCRenderVertex& v = in[i];
        // in and out must be separate arrays: v refers to the input, so in place the y line would
        // read an x already placed.
        out[i] = v;
        out[i].x = v.x * m[0] + v.y * m[4] + m[12];
        out[i].y = v.x * m[1] + v.y * m[5] + m[13];
    }
}

}  // namespace

void ccDrawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                     const unsigned short* indices, int indexCount, const ccBlendFunc& blend)
{
    if (!vertices || vertexCount <= 0) return;
    // Small fixed buffer for quads; larger meshes use the heap.
    CCRenderVertex local[8];
    // Declared outside the branch so that the memory out points to lives until the backend call.
    std::vector<CCRenderVertex> heap;
    CCRenderVertex* out = local;
    if (vertexCount > 8) {
        heap.resize(vertexCount);
        out = heap.data();
    }
    placeVertices(vertices, out, vertexCount);
    // Comes before the offset is asked for, as the target may only be made here. A false answer
    // does not return: the observer must still see the vertices.
    const bool reaches = ccDrawPictureTargetReady();
    float dx = 0, dy = 0;
    if (ccDrawPictureOffset(dx, dy)) {
        // With an offset of (100, 50), frame pixel (130, 70) becomes (30, 20); the bounds below
        // are taken after this shift.
        for (int i = 0; i < vertexCount; ++i) out[i].x -= dx, out[i].y -= dy;
    }
    CCDrawObserver* observer = ccDrawObserver();
    if (observer && observer->counts()) {
        ++observer->draws;
        // Every vertex widens the box, even one no index uses. Whoever installs the observer must
        // set the four bounds first, as they have no defaults.
        for (int i = 0; i < vertexCount; ++i) {
            observer->minX = std::min(observer->minX, out[i].x);
            observer->maxX = std::max(observer->maxX, out[i].x);
            observer->minY = std::min(observer->minY, out[i].y);
            observer->maxY = std::max(observer->maxY, out[i].y);
        }
        // Additive blending (GL_SRC_ALPHA, GL_ONE) sets the flag, and nothing here clears it
        // again.
        if (blend.dst != GL_ONE_MINUS_SRC_ALPHA || (blend.src != GL_SRC_ALPHA && blend.src != GL_ONE))
            observer->otherBlend = true;
        CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
        if (view && view->isScissorEnabled() && !observer->firstDrawing) observer->scissored = true;
    }
    if (reaches) CCRenderBackend::current()->drawTriangles(texture, out, vertexCount, indices, indexCount, blend);
}

namespace {

void quadVertices(const ccV3F_C4B_T2F_Quad& q, CCRenderVertex v[4])
{
    // This corner order must match the index tables of the callers: 0, 1, 2 and 2, 1, 3 share the
    // edge from bottom right to top left.
    const ccV3F_C4B_T2F* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i]->vertices.x;
        v[i].y = corners[i]->vertices.y;
        v[i].u = corners[i]->texCoords.u;
        v[i].v = corners[i]->texCoords.v;
        v[i].color = corners[i]->colors;
    }
}

// The quad's corners placed as ccDrawTriangles places them.
void placeQuad(const ccV3F_C4B_T2F_Quad& q, CCRenderVertex placed[4])
{
    CCRenderVertex v[4];
    quadVertices(q, v);
    placeVertices(v, placed, 4);
}

}  // namespace

void ccDrawQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& q, const ccBlendFunc& blend)
{
    CCRenderVertex v[4];
    quadVertices(q, v);
    static const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};
    ccDrawTriangles(texture, v, 4, kIndices, 6, blend);
}

void ccCoverQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& q)
{
    CCRenderVertex placed[4];
    placeQuad(q, placed);
    if (!ccDrawPictureTargetReady()) return;
    CCRenderBackend::current()->coverFrame(texture, placed);
}

void ccPrepareCoverQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& q)
{
    CCRenderVertex placed[4];
    placeQuad(q, placed);
    if (!ccDrawPictureTargetReady()) return;
    CCRenderBackend::current()->prepareCover(texture, placed);
}

void ccPrepareCopyQuad(CCRenderHandle texture, const ccV3F_C4B_T2F_Quad& q)
{
    CCRenderVertex placed[4];
    placeQuad(q, placed);
    if (!ccDrawPictureTargetReady()) return;
    CCRenderBackend::current()->prepareCopy(texture, placed);
}

void ccDrawSolidRect(const CCRect& rect, const ccColor4B& color, const ccBlendFunc& blend)
{
    CCRenderVertex v[4] = {
        {rect.getMinX(), rect.getMinY(), 0, 0, color},
        {rect.getMaxX(), rect.getMinY(), 0, 0, color},
        {rect.getMinX(), rect.getMaxY(), 0, 0, color},
        {rect.getMaxX(), rect.getMaxY(), 0, 0, color},
    };
    static const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};
    ccDrawTriangles(0, v, 4, kIndices, 6, blend);
}

NS_CC_END
