/*
 * Keeps four vertices per particle and hands them to the renderer as indexed triangles. Texture
 * coordinates are written only when the texture rectangle or the buffer changes, while each
 * particle update rewrites just colour and position in the slot m_uParticleIdx selects. draw()
 * then sends the filled slots in batches, which share one index list.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <algorithm>
#include "render/CCDrawing.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {
// Indices are 16-bit, so one draw call covers at most this many quads.
const unsigned int kQuadsPerDraw = 65536 / 4 - 1;

// Built on the first call and left unchanged afterwards, so the returned pointer stays valid. Quad
// 1 gets 4, 5, 6 and 6, 5, 7: two triangles sharing the diagonal between its corners 1 and 2. The
// highest index is 16382 * 4 + 3 = 65531, which fits in 16 bits.
const unsigned short* quadIndices()
{
    static std::vector<unsigned short> indices;
    if (indices.empty()) {
        indices.resize(kQuadsPerDraw * 6);
        for (unsigned int i = 0; i < kQuadsPerDraw; ++i) {
            unsigned short v = (unsigned short)(i * 4);
            unsigned short* q = &indices[i * 6];
            q[0] = v;
            q[1] = v + 1;
            q[2] = v + 2;
            q[3] = v + 2;
            q[4] = v + 1;
            q[5] = v + 3;
        }
    }
    return indices.data();
}
}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad() : m_texRect(CCRectZero) {}

CCParticleSystemQuad::~CCParticleSystemQuad() {}

CCParticleSystemQuad* CCParticleSystemQuad::create()
{
    CCParticleSystemQuad* p = new CCParticleSystemQuad();
    return autoreleasedOrNull(p, p->init());
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile)
{
    CCParticleSystemQuad* p = new CCParticleSystemQuad();
    return autoreleasedOrNull(p, p->initWithFile(plistFile));
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles)
{
    CCParticleSystemQuad* p = new CCParticleSystemQuad();
    return autoreleasedOrNull(p, p->initWithTotalParticles(numberOfParticles));
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    m_vertices.assign(numberOfParticles * 4, CCRenderVertex());
    // assign() has reset every vertex, and particle updates never write u and v, so the
    // coordinates must be filled in here.
    initTexCoordsWithRect(m_texRect);
    return true;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int tp)
{
    // The base class goes first because the size check reads m_uAllocatedParticles. The buffer
    // only grows here; a smaller total keeps the vertices it has.
    CCParticleSystem::setTotalParticles(tp);
    if (m_vertices.size() < m_uAllocatedParticles * 4) {
        m_vertices.resize(m_uAllocatedParticles * 4);
        initTexCoordsWithRect(m_texRect);
    }
}

// Converts the rectangle from points to pixels and divides by the texture's pixel size. With a
// scale factor of 2 and a 128 x 64 pixel texture, the rectangle (16, 8, 32, 16) becomes (32, 16,
// 64, 32), giving u from 0.25 to 0.75 and v from 0.25 to 0.75.
void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect)
{
    m_texRect = pointRect;
    float scale = CC_CONTENT_SCALE_FACTOR();
    CCRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                pointRect.size.height * scale);
    float wide = pointRect.size.width, high = pointRect.size.height;
    if (m_pTexture) {
        wide = (float)m_pTexture->getPixelsWide();
        high = (float)m_pTexture->getPixelsHigh();
    }
    // An empty rectangle without a texture would divide by zero; it maps to the full 0 to 1 range
    // instead.
    if (wide <= 0 || high <= 0) {
        wide = high = 1;
        rect = CCRect(0, 0, 1, 1);
    }
    float left = rect.origin.x / wide;
    float right = left + rect.size.width / wide;
    // Texture rows run downwards: the quad's top edge samples the rectangle's first row.
    float top = rect.origin.y / high;
    float bottom = top + rect.size.height / high;
    for (size_t i = 0; i + 3 < m_vertices.size(); i += 4) {
        CCRenderVertex* q = &m_vertices[i];
        q[0].u = left, q[0].v = bottom;
        q[1].u = right, q[1].v = bottom;
        q[2].u = left, q[2].v = top;
        q[3].u = right, q[3].v = top;
    }
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect)
{
    // The qualified call matters: this class's own setTexture() comes back here and would recurse
    // without end. The texture is switched before the coordinates are computed, since they depend
    // on its size, and they are recomputed even for the same texture because the rectangle may
    // differ.
    if (texture != m_pTexture) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture)
{
    CCSize s = texture ? texture->getContentSize() : CCSizeZero;
    setTextureWithRect(texture, CCRect(0, 0, s.width, s.height));
}

void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition)
{
    // The slot must exist already: m_uParticleIdx has to be below a quarter of the vertex count.
    CCRenderVertex* q = &m_vertices[m_uParticleIdx * 4];
    const ccColor4F& c = particle->color;
    // With m_bOpacityModifyRGB the colour is multiplied by alpha: red 1.0 at alpha 0.5 is stored
    // as 127, the fraction being cut off.
    float m = m_bOpacityModifyRGB ? c.a : 1.0f;
    ccColor4B color = {(GLubyte)(c.r * m * 255), (GLubyte)(c.g * m * 255), (GLubyte)(c.b * m * 255),
                       (GLubyte)(c.a * 255)};
    q[0].color = q[1].color = q[2].color = q[3].color = color;

    float half = particle->size / 2;
    float x = newPosition.x, y = newPosition.y;
    if (particle->rotation) {
        // The angle is negated so that positive rotation turns clockwise. For size 10 at (100, 50)
        // and 90 degrees, the bottom-left corner moves from (95, 45) to (95, 55).
        float r = -CC_DEGREES_TO_RADIANS(particle->rotation);
        float cr = cosf(r), sr = sinf(r);
        float x1 = -half, y1 = -half, x2 = half, y2 = half;
        q[0].x = x1 * cr - y1 * sr + x, q[0].y = x1 * sr + y1 * cr + y;
        q[1].x = x2 * cr - y1 * sr + x, q[1].y = x2 * sr + y1 * cr + y;
        q[2].x = x1 * cr - y2 * sr + x, q[2].y = x1 * sr + y2 * cr + y;
        q[3].x = x2 * cr - y2 * sr + x, q[3].y = x2 * sr + y2 * cr + y;
    } else {
        q[0].x = x - half, q[0].y = y - half;
        q[1].x = x + half, q[1].y = y - half;
        q[2].x = x - half, q[2].y = y + half;
        q[3].x = x + half, q[3].y = y + half;
    }
}

void CCParticleSystemQuad::draw()
{
    // The quads written by the last update: one per particle that was alive then.
    unsigned int count = std::min(m_uParticleIdx, (unsigned int)(m_vertices.size() / 4));
    if (!count) return;
    CCRenderHandle texture = m_pTexture ? m_pTexture->getRenderHandle() : 0;
    const unsigned short* indices = quadIndices();
    // Each batch passes the address of its own first vertex, so indices counting from 0 fit every
    // batch. 20000 quads go out as 16383 and then 3617.
    for (unsigned int first = 0; first < count; first += kQuadsPerDraw) {
        unsigned int n = std::min(kQuadsPerDraw, count - first);
        ccDrawTriangles(texture, &m_vertices[first * 4], (int)(n * 4), indices, (int)(n * 6), m_tBlendFunc);
    }
}

NS_CC_END
