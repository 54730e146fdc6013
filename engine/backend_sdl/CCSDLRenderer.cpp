#include "backend_sdl/CCSDLRenderer.h"

#include <SDL2/SDL.h>
#include "base/CCConsole.h"
#include <algorithm>
#include <cmath>
#include <cstring>

NS_CC_BEGIN

namespace {
const int kMaxTextureSide = 8192;

Uint8 toByte(float v) { return (Uint8)std::lround(std::max(0.0f, std::min(1.0f, v)) * 255.0f); }

// True when some triangle reads its texture across the screen axes: two corners on one screen
// column with different u, or on one row with different v.
bool turnedMapping(const SDL_Vertex* v, const std::vector<int>& idx, int count)
{
    for (int t = 0; t + 2 < count; t += 3) {
        for (int a = 0; a < 3; ++a) {
            const SDL_Vertex& p = v[idx.empty() ? t + a : idx[t + a]];
            const SDL_Vertex& q = v[idx.empty() ? t + (a + 1) % 3 : idx[t + (a + 1) % 3]];
            if (p.position.x == q.position.x && p.tex_coord.x != q.tex_coord.x) return true;
            if (p.position.y == q.position.y && p.tex_coord.y != q.tex_coord.y) return true;
        }
    }
    return false;
}
}

CCSDLRenderer::CCSDLRenderer(SDL_Renderer* renderer)
    : m_renderer(renderer),
      m_nextHandle(1),
      m_frame(NULL),
      m_white(NULL),
      m_scratch(NULL),
      m_scratchCopy(NULL),
      m_scratchW(0),
      m_scratchH(0),
      m_frameW(0),
      m_frameH(0),
      m_target(0),
      m_scissorEnabled(false),
      m_scissor{0, 0, 0, 0},
      m_presenter(NULL),
      m_presenterContext(NULL)
{
}

CCSDLRenderer::~CCSDLRenderer()
{
    for (auto& entry : m_textures) SDL_DestroyTexture(entry.second.tex);
    if (m_frame) SDL_DestroyTexture(m_frame);
    if (m_white) SDL_DestroyTexture(m_white);
    if (m_scratch) SDL_DestroyTexture(m_scratch);
    if (m_scratchCopy) SDL_DestroyTexture(m_scratchCopy);
}

void CCSDLRenderer::setPresenter(Presenter presenter, void* context)
{
    m_presenter = presenter;
    m_presenterContext = context;
}

CCRenderHandle CCSDLRenderer::createTexture(int width, int height, const unsigned char* rgba)
{
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        CCLog("CCSDLRenderer::createTexture: refused size %dx%d", width, height);
        return 0;
    }
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        CCLog("CCSDLRenderer::createTexture: %s", SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (rgba) {
        SDL_UpdateTexture(tex, NULL, rgba, width * 4);
    } else {
        std::vector<unsigned char> zero((size_t)width * height * 4, 0);
        SDL_UpdateTexture(tex, NULL, zero.data(), width * 4);
    }
    CCRenderHandle h = m_nextHandle++;
    m_textures[h] = Texture{tex, width, height, false};
    return h;
}

void CCSDLRenderer::updateTexture(CCRenderHandle texture, int x, int y, int width, int height,
                                  const unsigned char* rgba)
{
    auto it = m_textures.find(texture);
    if (it == m_textures.end() || !rgba || it->second.target) return;
    Texture& t = it->second;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.w || y + height > t.h) {
        CCLog("CCSDLRenderer::updateTexture: region outside the texture ignored");
        return;
    }
    SDL_Rect r = {x, y, width, height};
    SDL_UpdateTexture(t.tex, &r, rgba, width * 4);
}

void CCSDLRenderer::destroyTexture(CCRenderHandle texture)
{
    auto it = m_textures.find(texture);
    if (it == m_textures.end()) return;
    if (m_target == texture) setTarget(0);
    SDL_DestroyTexture(it->second.tex);
    m_textures.erase(it);
}

CCRenderHandle CCSDLRenderer::createTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        CCLog("CCSDLRenderer::createTarget: refused size %dx%d", width, height);
        return 0;
    }
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex) {
        CCLog("CCSDLRenderer::createTarget: %s", SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, tex);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderTarget(m_renderer, previous);
    applyClip();
    CCRenderHandle h = m_nextHandle++;
    m_textures[h] = Texture{tex, width, height, true};
    return h;
}

int CCSDLRenderer::currentHeight() const
{
    if (m_target == 0) return m_frameH;
    auto it = m_textures.find(m_target);
    return it == m_textures.end() ? m_frameH : it->second.h;
}

bool CCSDLRenderer::bindTarget(CCRenderHandle target)
{
    SDL_Texture* tex = m_frame;
    if (target != 0) {
        auto it = m_textures.find(target);
        if (it == m_textures.end() || !it->second.target) {
            CCLog("CCSDLRenderer::setTarget: %u is not a render target", target);
            return false;
        }
        tex = it->second.tex;
    }
    return SDL_SetRenderTarget(m_renderer, tex) == 0;
}

void CCSDLRenderer::setTarget(CCRenderHandle target)
{
    if (bindTarget(target)) m_target = target;
    applyClip();
}

void CCSDLRenderer::applyClip()
{
    if (!m_scissorEnabled) {
        SDL_RenderSetClipRect(m_renderer, NULL);
        return;
    }
    // GL boxes count from the bottom; SDL's from the top.
    SDL_Rect r = {m_scissor.x, currentHeight() - (m_scissor.y + m_scissor.h), std::max(0, m_scissor.w),
                  std::max(0, m_scissor.h)};
    if (r.w == 0 || r.h == 0) {
        // An empty box clips everything; SDL reads an empty rectangle as "no clipping".
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(m_renderer, &r);
}

void CCSDLRenderer::clear(const ccColor4F& color)
{
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    SDL_RenderClear(m_renderer);
}

void CCSDLRenderer::setScissor(bool enabled, const CCPixelRect& rect)
{
    m_scissorEnabled = enabled;
    m_scissor = rect;
    applyClip();
}

void CCSDLRenderer::drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                                  const unsigned short* indices, int indexCount, const ccBlendFunc& blend)
{
    if (!vertices || vertexCount <= 0) return;
    SDL_Texture* tex = NULL;
    bool solid = texture == 0;
    if (!solid) {
        auto it = m_textures.find(texture);
        if (it == m_textures.end()) return;
        tex = it->second.tex;
    } else {
        if (!m_white) {
            const unsigned char white[4] = {255, 255, 255, 255};
            m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (!m_white) return;
            SDL_UpdateTexture(m_white, NULL, white, 4);
        }
        tex = m_white;
    }

    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    bool srcOk = blend.src == GL_SRC_ALPHA || blend.src == GL_ONE;
    if (srcOk && blend.dst == GL_ONE_MINUS_SRC_ALPHA) {
        mode = SDL_BLENDMODE_BLEND;
    } else if (srcOk && blend.dst == GL_ONE) {
        mode = SDL_BLENDMODE_ADD;
    } else if (blend.src == GL_DST_COLOR && blend.dst == GL_ZERO) {
        mode = SDL_BLENDMODE_MOD;
    } else {
        unsigned long long key = ((unsigned long long)blend.src << 32) | blend.dst;
        if (std::find(m_warnedBlends.begin(), m_warnedBlends.end(), key) == m_warnedBlends.end()) {
            m_warnedBlends.push_back(key);
            CCLog("CCSDLRenderer::drawTriangles: blend (0x%x, 0x%x) drawn as plain alpha blend", blend.src, blend.dst);
        }
    }
    SDL_BlendMode current;
    if (SDL_GetTextureBlendMode(tex, &current) == 0 && current != mode) {
        // SDL reads a texture's blend mode when its queued draws run, not when they are queued.
        SDL_RenderFlush(m_renderer);
        SDL_SetTextureBlendMode(tex, mode);
    }

    int height = currentHeight();
    SDL_Vertex local[8];
    std::vector<SDL_Vertex> heap;
    SDL_Vertex* out = local;
    if (vertexCount > 8) {
        heap.resize(vertexCount);
        out = heap.data();
    }
    for (int i = 0; i < vertexCount; ++i) {
        const CCRenderVertex& v = vertices[i];
        out[i].position.x = v.x;
        out[i].position.y = (float)height - v.y;
        out[i].color.r = v.color.r;
        out[i].color.g = v.color.g;
        out[i].color.b = v.color.b;
        out[i].color.a = v.color.a;
        // Coordinates outside the texture would have SDL sample past its pixels; GL clamps too.
        out[i].tex_coord.x = solid ? 0.5f : std::max(0.0f, std::min(1.0f, v.u));
        out[i].tex_coord.y = solid ? 0.5f : std::max(0.0f, std::min(1.0f, v.v));
    }
    std::vector<int> idx;
    if (indices && indexCount > 0) {
        idx.reserve(indexCount);
        for (int i = 0; i < indexCount; ++i) {
            if (indices[i] >= vertexCount) return;  // a bad index would read past the vertices
            idx.push_back(indices[i]);
        }
    }
    int count = idx.empty() ? vertexCount : (int)idx.size();
    if (mode == SDL_BLENDMODE_ADD && m_target != 0) {
        addIntoTarget(tex, solid, out, vertexCount, idx, blend.src == GL_SRC_ALPHA);
        return;
    }
    if (!solid && drawTurnedQuad(tex, out, vertexCount, count)) return;
    if (mode == SDL_BLENDMODE_BLEND && !turnedMapping(out, idx, count)) {
        SDL_RenderGeometry(m_renderer, tex, out, vertexCount, idx.empty() ? NULL : idx.data(), (int)idx.size());
        return;
    }
    // SDL turns two triangles that form a rectangle into a plain copy, which loses additive and
    // modulating blends and cannot show a texture turned by 90 degrees (atlas frames stored
    // rotated); one triangle per call keeps both.
    for (int t = 0; t + 2 < count; t += 3) {
        SDL_Vertex tri[3];
        for (int k = 0; k < 3; ++k) tri[k] = out[idx.empty() ? t + k : idx[t + k]];
        SDL_RenderGeometry(m_renderer, tex, tri, 3, NULL, 0);
    }
}

void CCSDLRenderer::addIntoTarget(SDL_Texture* tex, bool solid, SDL_Vertex* v, int vertexCount,
                                  const std::vector<int>& idx, bool alphaWeighted)
{
    auto it = m_textures.find(m_target);
    if (it == m_textures.end()) return;
    const Texture& target = it->second;
    // The pixels the triangles can touch: their box within the target and the scissor box.
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
    }
    int x0 = std::max(0, (int)floorf(minX)), y0 = std::max(0, (int)floorf(minY));
    int x1 = std::min(target.w, (int)ceilf(maxX)), y1 = std::min(target.h, (int)ceilf(maxY));
    if (m_scissorEnabled) {
        int sy = target.h - (m_scissor.y + m_scissor.h);
        x0 = std::max(x0, m_scissor.x), x1 = std::min(x1, m_scissor.x + m_scissor.w);
        y0 = std::max(y0, sy), y1 = std::min(y1, sy + m_scissor.h);
    }
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    if (!m_scratch || m_scratchW < w || m_scratchH < h) {
        if (m_scratch) SDL_DestroyTexture(m_scratch);
        if (m_scratchCopy) SDL_DestroyTexture(m_scratchCopy);
        m_scratchW = std::max(w, m_scratchW), m_scratchH = std::max(h, m_scratchH);
        m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, m_scratchW, m_scratchH);
        m_scratchCopy = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, m_scratchW, m_scratchH);
        if (!m_scratch || !m_scratchCopy) {
            CCLog("CCSDLRenderer::drawTriangles: no scratch target: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(m_scratchCopy, SDL_BLENDMODE_NONE);
    }

    // The triangles alone, blended into a transparent scratch: premultiplied colour and coverage.
    SDL_Rect box = {0, 0, w, h};
    SDL_SetRenderTarget(m_renderer, m_scratch);
    SDL_RenderSetClipRect(m_renderer, NULL);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(m_renderer, &box);
    for (int i = 0; i < vertexCount; ++i) {
        v[i].position.x -= (float)x0;
        v[i].position.y -= (float)y0;
    }
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    int count = idx.empty() ? vertexCount : (int)idx.size();
    if (solid || !drawTurnedQuad(tex, v, vertexCount, count))
        SDL_RenderGeometry(m_renderer, tex, v, vertexCount, idx.empty() ? NULL : idx.data(), (int)idx.size());
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);

    std::vector<unsigned char> add((size_t)w * h * 4), dst((size_t)w * h * 4);
    SDL_Rect region = {x0, y0, w, h};
    bool ok = SDL_RenderReadPixels(m_renderer, &box, SDL_PIXELFORMAT_RGBA32, add.data(), w * 4) == 0;
    SDL_SetRenderTarget(m_renderer, target.tex);
    ok = ok && SDL_RenderReadPixels(m_renderer, &region, SDL_PIXELFORMAT_RGBA32, dst.data(), w * 4) == 0;
    if (ok) {
        // As GL's blend factors apply to alpha as well: (SRC_ALPHA, ONE) adds alpha squared.
        for (size_t i = 0; i < dst.size(); i += 4) {
            for (int c = 0; c < 3; ++c) dst[i + c] = (unsigned char)std::min(255, dst[i + c] + add[i + c]);
            int a = alphaWeighted ? (add[i + 3] * add[i + 3] + 127) / 255 : add[i + 3];
            dst[i + 3] = (unsigned char)std::min(255, dst[i + 3] + a);
        }
        SDL_UpdateTexture(m_scratchCopy, &box, dst.data(), w * 4);
        SDL_RenderCopy(m_renderer, m_scratchCopy, &box, &region);
        SDL_RenderFlush(m_renderer);
    } else {
        CCLog("CCSDLRenderer::drawTriangles: %s", SDL_GetError());
    }
    applyClip();
}

bool CCSDLRenderer::drawTurnedQuad(SDL_Texture* tex, const SDL_Vertex* v, int vertexCount, int count)
{
    // Only a screen-aligned quad of one colour whose texture runs across the screen axes.
    if (vertexCount != 4 || count != 6) return false;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    float minU = v[0].tex_coord.x, maxU = minU, minV = v[0].tex_coord.y, maxV = minV;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
        minU = std::min(minU, v[i].tex_coord.x), maxU = std::max(maxU, v[i].tex_coord.x);
        minV = std::min(minV, v[i].tex_coord.y), maxV = std::max(maxV, v[i].tex_coord.y);
        if (memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    }
    if (maxX <= minX || maxY <= minY || maxU <= minU || maxV <= minV) return false;
    const SDL_Vertex* corner[4] = {NULL, NULL, NULL, NULL};  // top-left, top-right, bottom-left, bottom-right
    for (int i = 0; i < 4; ++i) {
        bool xMin = v[i].position.x == minX, xMax = v[i].position.x == maxX;
        bool yMin = v[i].position.y == minY, yMax = v[i].position.y == maxY;
        if (!(xMin || xMax) || !(yMin || yMax)) return false;
        corner[(yMax ? 2 : 0) + (xMax ? 1 : 0)] = &v[i];
    }
    for (const SDL_Vertex* c : corner)
        if (!c) return false;
    // Turned: u constant along each screen row, v constant along each screen column.
    if (corner[0]->tex_coord.x != corner[1]->tex_coord.x || corner[2]->tex_coord.x != corner[3]->tex_coord.x ||
        corner[0]->tex_coord.y != corner[2]->tex_coord.y || corner[1]->tex_coord.y != corner[3]->tex_coord.y ||
        corner[0]->tex_coord.x == corner[2]->tex_coord.x)
        return false;

    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, NULL, NULL, &tw, &th) != 0) return false;
    SDL_Rect src = {(int)lroundf(minU * tw), (int)lroundf(minV * th), 0, 0};
    src.w = (int)lroundf(maxU * tw) - src.x;
    src.h = (int)lroundf(maxV * th) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;

    // SDL turns the source clockwise by the angle after flipping it; the box before turning is
    // the screen box with its sides swapped, about the same centre.
    bool uDownward = corner[0]->tex_coord.x == minU;   // u grows down the screen
    bool vRightward = corner[0]->tex_coord.y == minV;  // v grows to the right
    double angle = 90.0;
    int flip = SDL_FLIP_NONE;
    if (uDownward && !vRightward) {
        angle = 90.0;
    } else if (!uDownward && vRightward) {
        angle = 270.0;
    } else if (!uDownward && !vRightward) {
        flip = SDL_FLIP_HORIZONTAL;
    } else {
        flip = SDL_FLIP_VERTICAL;
    }
    float w = maxX - minX, h = maxY - minY;
    float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    SDL_FRect dst = {cx - h / 2, cy - w / 2, h, w};
    const SDL_Color& c = v[0].color;
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(m_renderer, tex, &src, &dst, angle, NULL, (SDL_RendererFlip)flip);
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

bool CCSDLRenderer::readPixels(CCRenderHandle target, const CCPixelRect& rect, std::vector<unsigned char>& out)
{
    CCRenderHandle previous = m_target;
    if (!bindTarget(target)) return false;
    int height = target == 0 ? m_frameH : m_textures[target].h;
    SDL_Rect r = {rect.x, height - (rect.y + rect.h), rect.w, rect.h};
    bool ok = rect.w > 0 && rect.h > 0;
    if (ok) {
        out.resize((size_t)rect.w * rect.h * 4);
        ok = SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_RGBA32, out.data(), rect.w * 4) == 0;
        if (!ok) CCLog("CCSDLRenderer::readPixels: %s", SDL_GetError());
    }
    bindTarget(previous);
    applyClip();
    return ok;
}

void CCSDLRenderer::beginFrame(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    if (!m_frame || width != m_frameW || height != m_frameH) {
        if (m_frame) SDL_DestroyTexture(m_frame);
        m_frame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!m_frame) {
            CCLog("CCSDLRenderer::beginFrame: %s", SDL_GetError());
            return;
        }
        m_frameW = width;
        m_frameH = height;
    }
    m_target = 0;
    SDL_SetRenderTarget(m_renderer, m_frame);
    applyClip();
}

void CCSDLRenderer::endFrame()
{
    if (m_presenter && m_frame) m_presenter(m_renderer, m_frame, m_presenterContext);
}

NS_CC_END
