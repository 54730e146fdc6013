/*
 * Keeps the pointer to the renderer in use and numbers each renderer as it is made, so that
 * holders can tell whose handle they have. The null renderer only hands out handles and remembers
 * target and scissor. The recording one builds on that state and turns a draw call into a record
 * of its extent, first tint, target and scissor.
 */
#include "render/CCRenderBackend.h"
#include "render/CCRenderTarget.h"

#include <algorithm>
#include <cfloat>

NS_CC_BEGIN

namespace {
unsigned int s_nextSerial = 1;
CCNullRenderer s_fallback;
CCRenderBackend* s_current = NULL;
const int kMaxTextureSide = 8192;
}

CCRenderBackend::CCRenderBackend() : m_serial(s_nextSerial++) {}

bool CCRenderBackend::takeStraight(CCRenderHandle target, const CCPixelRect& rect, CCRenderHandle& texture)
{
    // Cleared first, so a failed read leaves 0. After a good read the result is true even if
    // createTexture refuses: the 0 in texture is then the only sign.
    texture = 0;
    std::vector<unsigned char> pixels;
    if (!readPixels(target, rect, pixels)) return false;
    CCRenderTarget::straighten(pixels);
    texture = createTexture(rect.w, rect.h, pixels.data());
    return true;
}

CCRenderBackend* CCRenderBackend::current() { return s_current ? s_current : &s_fallback; }
void CCRenderBackend::setCurrent(CCRenderBackend* backend) { s_current = backend; }

CCNullRenderer::CCNullRenderer() : m_nextHandle(1), m_target(0), m_scissorEnabled(false), m_scissor{0, 0, 0, 0} {}

CCRenderHandle CCNullRenderer::createTexture(int width, int height, const unsigned char*)
{
    // The counter starts at 1, so 0 is left to mean refusal. Targets go through the same check and
    // share the counter.
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) return 0;
    return m_nextHandle++;
}

CCRenderHandle CCNullRenderer::createTarget(int width, int height) { return createTexture(width, height, NULL); }

void CCNullRenderer::setScissor(bool enabled, const CCPixelRect& rect)
{
    m_scissorEnabled = enabled;
    m_scissor = rect;
}

void CCRecordingRenderer::beginFrame(int, int)
{
    if (!m_accumulate) m_draws.clear();
}

void CCRecordingRenderer::drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                                        const unsigned short*, int, const ccBlendFunc& blend)
{
    if (!vertices || vertexCount <= 0) return;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    float minU = FLT_MAX, minV = FLT_MAX, maxU = -FLT_MAX, maxV = -FLT_MAX;
    int lowerLeft = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const CCRenderVertex& v = vertices[i];
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
        // The smallest x + y picks the lower-left corner of an upright quad: corners (0,0),
        // (10,0), (0,5), (10,5) give 0, 10, 5, 15. On a tie the earlier vertex stays.
        if (v.x + v.y < vertices[lowerLeft].x + vertices[lowerLeft].y) lowerLeft = i;
    }
    CCDrawRecord r;
    r.texture = texture;
    r.target = m_target;
    r.blend = blend;
    r.bounds = CCRect(minX, minY, maxX - minX, maxY - minY);
    r.texBounds = CCRect(minU, minV, maxU - minU, maxV - minV);
    r.texAtLowerLeft = CCPoint(vertices[lowerLeft].u, vertices[lowerLeft].v);
    r.color = vertices[0].color;
    r.scissor = m_scissorEnabled;
    r.scissorRect = m_scissor;
    r.vertexCount = vertexCount;
    m_draws.push_back(r);
}

NS_CC_END
