#include "backend_sdl/CCSDLRenderer.h"

#include <SDL2/SDL.h>
#include "base/CCConsole.h"
#include "render/CCRenderTarget.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

NS_CC_BEGIN

namespace {
const int kMaxTextureSide = 8192;
// Textures and targets are kept as ARGB8888, whatever the bytes handed in: SDL's blitters for
// tinted, scaled and additive copies are generated for it and run about twice as fast as its
// generic path for RGBA byte order.
const Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// Uploads straight RGBA bytes (null: cleared pixels) into a region of a texture of
// kPixelFormat. A band of rows at a time: a whole converted copy of a big atlas would add its
// size to the program's peak memory for nothing.
bool uploadRGBA(SDL_Texture* tex, const SDL_Rect* region, int w, int h, const unsigned char* rgba)
{
    const int x0 = region ? region->x : 0, y0 = region ? region->y : 0;
    const int bandRows = std::max(1, std::min(h, (256 * 1024) / std::max(1, w * 4)));
    std::vector<unsigned char> converted((size_t)w * bandRows * 4);
    for (int row = 0; row < h; row += bandRows) {
        const int rows = std::min(bandRows, h - row);
        if (rgba && SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, rgba + (size_t)row * w * 4, w * 4, kPixelFormat,
                                      converted.data(), w * 4) != 0)
            return false;
        const SDL_Rect band = {x0, y0 + row, w, rows};
        if (SDL_UpdateTexture(tex, &band, converted.data(), w * 4) != 0) return false;
    }
    return true;
}
// Pixels from the origin beyond which a draw is refused: SDL's fixed-point triangle and blit
// maths would overflow long before a legitimate quad gets there.
const float kHugeCoordinate = 1 << 20;
// Copies kept: big ones (a backdrop, a panel) only so many at once. Small stretched ones (the
// icons of a list, a hundred a frame) are kept too, many at once within a frame's pixels, and
// several a frame: SDL's blending stretch costs each of them a few times a plain copy.
const int kLeastKeptPixels = 128 * 128;
const size_t kMostKept = 16;
const int kLeastKeptSmallPixels = 8 * 8;
const size_t kMostKeptSmall = 256;
const int kMostKeptSmallPerFrame = 8;
bool smallCopy(int w, int h) { return (long long)w * h < kLeastKeptPixels; }
// How many frames a copy made ahead for a cover waits to be drawn before it is let go.
const unsigned int kPreparedFrames = 600;

enum
{
    kBadNonFinite = 1,
    kBadHuge = 2,
    kBadTarget = 4,
};

bool opaquePixels(const unsigned char* rgba, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

bool clearPixels(const unsigned char* rgba, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 0) return false;
    return true;
}

// True when every pixel is the given one (straight RGBA).
bool onePixel(const unsigned char* rgba, size_t pixels, const unsigned char* first)
{
    for (size_t i = 0; i < pixels; ++i)
        if (memcmp(rgba + i * 4, first, 4) != 0) return false;
    return true;
}

// Straight RGBA bytes of a kPixelFormat word.
void rgbaOfWord(uint32_t argb, unsigned char out[4])
{
    out[0] = (unsigned char)(argb >> 16), out[1] = (unsigned char)(argb >> 8), out[2] = (unsigned char)argb;
    out[3] = (unsigned char)(argb >> 24);
}

bool alphaOfWordsIs(const uint32_t* argb, size_t pixels, uint32_t alpha)
{
    for (size_t i = 0; i < pixels; ++i)
        if (argb[i] >> 24 != alpha) return false;
    return true;
}

bool wordsAre(const uint32_t* argb, size_t pixels, uint32_t first)
{
    for (size_t i = 0; i < pixels; ++i)
        if (argb[i] != first) return false;
    return true;
}

// CCRenderTarget::straighten on kPixelFormat words, `width` to a row: a target read back in its
// own format skips two conversions of every pixel, which cost more than the straightening
// itself. Opaque pixels and clear ones with no colour are straight already; `changed` is set to
// the box (x, y, w, h) of the words that changed, empty when none did.
void straightenWords(uint32_t* argb, int width, int rows, SDL_Rect& changed)
{
    int x0 = width, y0 = rows, x1 = 0, y1 = 0;
    for (int y = 0; y < rows; ++y) {
        uint32_t* row = argb + (size_t)y * width;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255 || p == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y), y1 = y + 1;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            uint32_t out = a << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t v = (((p >> shift) & 255u) * 255u + a / 2) / a;
                out |= (v > 255 ? 255u : v) << shift;
            }
            row[x] = out;
        }
    }
    changed = x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

bool sameVertex(const SDL_Vertex* v, int a, int b) { return a == b || memcmp(&v[a], &v[b], sizeof(SDL_Vertex)) == 0; }

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The pixels whose centres lie inside [lo, hi), as the triangle rasteriser picks them.
int pixelEdge(float x) { return (int)std::ceil(x - 0.5f); }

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

// True when some triangle has two corners on one screen column and two on one screen row.
bool alignedCorner(const SDL_Vertex* v, const std::vector<int>& idx, int count)
{
    for (int t = 0; t + 2 < count; t += 3) {
        const SDL_Vertex& a = v[idx[t]];
        const SDL_Vertex& b = v[idx[t + 1]];
        const SDL_Vertex& c = v[idx[t + 2]];
        bool column = a.position.x == b.position.x || b.position.x == c.position.x || a.position.x == c.position.x;
        bool row = a.position.y == b.position.y || b.position.y == c.position.y || a.position.y == c.position.y;
        if (column && row) return true;
    }
    return false;
}
// A colour blended over ARGB8888 pixels the way SDL's blended fill does it, with its floors:
// every channel, alpha included, becomes channel * keep / 255 plus the colour's own share
// (`add`, already weighted by the colour's alpha: keep is 255 minus that alpha).
void blendOver(uint32_t* pixels, size_t count, unsigned int keep, uint32_t add)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes; (t + 1 + (t >> 8)) >> 8 is t / 255 for every
    // product of two bytes.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i kept = _mm_set1_epi16((short)keep), added = _mm_set1_epi32((int)add);
    for (; i + 4 <= count; i += 4) {
        __m128i px = _mm_loadu_si128((const __m128i*)(pixels + i));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), kept);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), kept);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
        // No channel passes 255: channel * keep / 255 + c * a / 255 <= keep + a.
        _mm_storeu_si128((__m128i*)(pixels + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), added));
    }
#endif
    for (; i < count; ++i) {
        uint32_t d = pixels[i], out = 0;
        for (int shift = 0; shift < 32; shift += 8) out |= (((d >> shift) & 0xffu) * keep / 255) << shift;
        pixels[i] = out + add;
    }
}

// The colour's share of a blended pixel, as SDL weighs it: ARGB8888 of each channel * a / 255.
uint32_t blendShare(Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    return (uint32_t)a << 24 | (uint32_t)(r * a / 255) << 16 | (uint32_t)(g * a / 255) << 8 | (uint32_t)(b * a / 255);
}

// Opaque pixels added over ARGB8888 ones as SDL's additive copy adds them: each colour channel
// summed and held at 255, the alpha below kept.
void addOver(uint32_t* pixels, const uint32_t* added, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00ffffff);
    for (; i + 4 <= count; i += 4) {
        __m128i px = _mm_loadu_si128((const __m128i*)(pixels + i));
        __m128i more = _mm_and_si128(_mm_loadu_si128((const __m128i*)(added + i)), colour);
        _mm_storeu_si128((__m128i*)(pixels + i), _mm_adds_epu8(px, more));
    }
#endif
    for (; i < count; ++i) {
        uint32_t d = pixels[i], out = d & 0xff000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= std::min(255u, ((d >> shift) & 0xffu) + ((added[i] >> shift) & 0xffu)) << shift;
        pixels[i] = out;
    }
}
}  // namespace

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
      m_presenterContext(NULL),
      m_warnedBadDraws(0),
      m_fastPaths(true),
      m_trace(NULL),
      m_frameNumber(0),
      m_sumArea{0, 0, 0, 0},
      m_sumTexture(NULL),
      m_sumBox{0, 0, 0, 0},
      m_keptThisFrame(0),
      m_keptSmallThisFrame(0),
      m_addTarget(0),
      m_addW(0),
      m_addBox{0, 0, 0, 0},
      m_cover{false, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false},
      m_coversRefused(false),
      m_ownBlendsOn(true),
      m_ownBlends(-1),
      m_ownQuads(-1),
      m_targetsMade(0),
      m_refuseTargets(false),
      m_prepareAfterFrame(false)
{
}

CCSDLRenderer::~CCSDLRenderer()
{
    for (auto& entry : m_textures)
        if (entry.second.tex) SDL_DestroyTexture(entry.second.tex);
    for (Stretched& s : m_stretched) {
        if (s.tex) SDL_DestroyTexture(s.tex);
        if (s.ready) SDL_DestroyTexture(s.ready);
    }
    if (m_frame) SDL_DestroyTexture(m_frame);
    if (m_white) SDL_DestroyTexture(m_white);
    if (m_scratch) SDL_DestroyTexture(m_scratch);
    if (m_scratchCopy) SDL_DestroyTexture(m_scratchCopy);
    if (m_sumTexture) SDL_DestroyTexture(m_sumTexture);
    for (SDL_Texture* tex : m_spareTargets) SDL_DestroyTexture(tex);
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
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        CCLog("CCSDLRenderer::createTexture: %s", SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (rgba) {
        if (!uploadRGBA(tex, NULL, width, height, rgba)) {
            CCLog("CCSDLRenderer::createTexture: %s", SDL_GetError());
            SDL_DestroyTexture(tex);
            return 0;
        }
    } else {
        uploadRGBA(tex, NULL, width, height, NULL);
    }
    CCRenderHandle h = m_nextHandle++;
    Texture info{tex, width, height, false, false, false, false, {0, 0, 0, 0}, {}};
    if (rgba) describePixels(info, rgba, (size_t)width * height, true);
    m_textures[h] = info;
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
    dropStretched(texture);
    t.argb.clear();
    if (!uploadRGBA(t.tex, &r, width, height, rgba)) {
        CCLog("CCSDLRenderer::updateTexture: %s", SDL_GetError());
        return;
    }
    describePixels(t, rgba, (size_t)width * height, x == 0 && y == 0 && width == t.w && height == t.h);
}

void CCSDLRenderer::describeWords(Texture& t, const uint32_t* argb, size_t pixels, bool whole)
{
    // As describePixels, on the renderer's own words.
    if (whole || t.opaque) t.opaque = alphaOfWordsIs(argb, pixels, 255);
    if (whole || t.clear) t.clear = alphaOfWordsIs(argb, pixels, 0);
    if (whole && pixels > 0) rgbaOfWord(argb[0], t.texel);
    const uint32_t first = (uint32_t)t.texel[3] << 24 | (uint32_t)t.texel[0] << 16 | (uint32_t)t.texel[1] << 8 | t.texel[2];
    if (whole || t.uniform) t.uniform = wordsAre(argb, pixels, first);
    t.rows.clear();
    if (!whole || t.uniform || t.w <= 0 || pixels != (size_t)t.w * t.h) return;
    for (int y = 0; y < t.h; ++y) {
        const uint32_t* row = argb + (size_t)y * t.w;
        if (!wordsAre(row, (size_t)t.w, row[0])) {
            t.rows.clear();
            return;
        }
        unsigned char rgba[4];
        rgbaOfWord(row[0], rgba);
        t.rows.insert(t.rows.end(), rgba, rgba + 4);
    }
}

void CCSDLRenderer::describePixels(Texture& t, const unsigned char* rgba, size_t pixels, bool whole)
{
    // A part can only keep a texture opaque, clear or of one colour; the whole can make it so.
    if (whole || t.opaque) t.opaque = opaquePixels(rgba, pixels);
    if (whole || t.clear) t.clear = clearPixels(rgba, pixels);
    const unsigned char* first = whole ? rgba : t.texel;
    if (whole || t.uniform) t.uniform = onePixel(rgba, pixels, first);
    if (whole) memcpy(t.texel, rgba, 4);
    // Rows of one colour are found on a whole upload only: a part may break them anywhere.
    t.rows.clear();
    if (!whole || t.uniform || t.w <= 0 || pixels != (size_t)t.w * t.h) return;
    for (int y = 0; y < t.h; ++y) {
        const unsigned char* row = rgba + (size_t)y * t.w * 4;
        if (!onePixel(row, (size_t)t.w, row)) {
            t.rows.clear();
            return;
        }
        t.rows.insert(t.rows.end(), row, row + 4);
    }
}

void CCSDLRenderer::destroyTexture(CCRenderHandle texture)
{
    auto it = m_textures.find(texture);
    if (it == m_textures.end()) return;
    if (m_target == texture) setTarget(0);
    if (m_addTarget == texture) dropAdds();
    dropStretched(texture);
    m_straightening.erase(texture);
    // A texture handed over by a target is one still, and goes among the spares as targets do.
    spareTarget(it->second.tex);
    m_textures.erase(it);
}

CCRenderHandle CCSDLRenderer::createTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        CCLog("CCSDLRenderer::createTarget: refused size %dx%d", width, height);
        return 0;
    }
    // A spare of the same size is taken first: a fresh one costs its zeroed pages, several
    // milliseconds at the frame's size, and kept pictures ask for one after another.
    SDL_Texture* tex = takeTarget(width, height, true);
    if (!tex) return 0;
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, tex);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderTarget(m_renderer, previous);
    applyClip();
    CCRenderHandle h = m_nextHandle++;
    m_textures[h] = Texture{tex, width, height, true, false, false, false, {0, 0, 0, 0}, {}};
    return h;
}

bool CCSDLRenderer::targetWouldBeMade(int width, int height) const
{
    for (SDL_Texture* tex : m_spareTargets) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, NULL, NULL, &tw, &th);
        if (tw == width && th == height) return false;
    }
    return true;
}

int CCSDLRenderer::currentWidth() const
{
    if (m_target == 0) return m_frameW;
    auto it = m_textures.find(m_target);
    return it == m_textures.end() ? m_frameW : it->second.w;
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
        if (it == m_textures.end() || !it->second.target || !it->second.tex) {
            CCLog("CCSDLRenderer::setTarget: %u is not a render target", target);
            return false;
        }
        tex = it->second.tex;
    }
    return SDL_SetRenderTarget(m_renderer, tex) == 0;
}

void CCSDLRenderer::setTarget(CCRenderHandle target)
{
    // A picture's target is drawn into again from a clear: straightened rows are drawn over.
    if (target) m_straightening.erase(target);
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
    flushAdds();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    SDL_RenderClear(m_renderer);
    if (SDLCall* call = trace(SDLCall::kClear, 0, 0, (float)currentWidth(), (float)currentHeight(), false)) {
        call->blendMode = SDL_BLENDMODE_NONE;
        call->r = toByte(color.r), call->g = toByte(color.g), call->b = toByte(color.b), call->a = toByte(color.a);
    }
}

void CCSDLRenderer::setScissor(bool enabled, const CCPixelRect& rect)
{
    m_scissorEnabled = enabled;
    m_scissor = rect;
    applyClip();
}

struct CCSDLRenderer::FastDraw
{
    enum Kind
    {
        kNothing,
        kFill,
        kCopy,
        kCopyEx,
        kBands,  // a texture whose rows are each of one colour, stretched over the box: filled bands
    };
    Kind kind;
    SDL_Rect src;
    SDL_Rect box;   // kFill, kCopy: the pixels drawn
    SDL_FRect dst;  // kCopyEx: the box before turning, about the quad's centre
    double angle;
    int flip;
    SDL_Color color;
    bool opaque;  // draws without blending
};

void CCSDLRenderer::warnOnce(unsigned int kind, const char* what)
{
    if (m_warnedBadDraws & kind) return;
    m_warnedBadDraws |= kind;
    CCLog("CCSDLRenderer::drawTriangles: %s draw nothing", what);
}

CCSDLRenderer::SDLCall* CCSDLRenderer::trace(SDLCall::Kind kind, float x0, float y0, float x1, float y1,
                                             bool blended)
{
    if (!m_trace) return NULL;
    SDLCall call;
    call.kind = kind;
    call.x0 = (int)std::floor(x0), call.y0 = (int)std::floor(y0);
    call.x1 = (int)std::ceil(x1), call.y1 = (int)std::ceil(y1);
    call.blended = blended;
    call.texture = NULL;
    call.blendMode = SDL_BLENDMODE_BLEND;
    call.r = call.g = call.b = call.a = 255;
    for (int i = 0; i < 4; ++i) call.src[i] = 0, call.dst[i] = 0;
    call.angle = 0;
    call.flip = SDL_FLIP_NONE;
    call.target = SDL_GetRenderTarget(m_renderer);
    SDL_Rect clip = {0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(m_renderer)) SDL_RenderGetClipRect(m_renderer, &clip);
    call.clip[0] = clip.x, call.clip[1] = clip.y, call.clip[2] = clip.w, call.clip[3] = clip.h;
    m_trace->push_back(call);
    return &m_trace->back();
}

namespace {
void traceVertices(CCSDLRenderer::SDLCall* call, SDL_Texture* tex, int mode, const SDL_Vertex* v, const int* idx,
                   int count)
{
    if (!call) return;
    call->texture = tex;
    call->blendMode = mode;
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& p = v[idx ? idx[i] : i];
        float f[8] = {p.position.x, p.position.y, p.tex_coord.x, p.tex_coord.y,
                      (float)p.color.r, (float)p.color.g, (float)p.color.b, (float)p.color.a};
        call->vertices.insert(call->vertices.end(), f, f + 8);
    }
}
}  // namespace

void CCSDLRenderer::drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                                  const unsigned short* indices, int indexCount, const ccBlendFunc& blend)
{
    if (!vertices || vertexCount <= 0) return;
    SDL_Texture* tex = NULL;
    const Texture* texInfo = NULL;
    bool solid = texture == 0;
    if (!solid) {
        auto it = m_textures.find(texture);
        if (it == m_textures.end() || !it->second.tex) return;  // unknown, or a spent target
        texInfo = &it->second;
        tex = texInfo->tex;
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

    int width = currentWidth(), height = currentHeight();
    SDL_Vertex local[8];
    std::vector<SDL_Vertex> heap;
    SDL_Vertex* out = local;
    if (vertexCount > 8) {
        heap.resize(vertexCount);
        out = heap.data();
    }
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const CCRenderVertex& v = vertices[i];
        // SDL converts positions to fixed point: a NaN or a far coordinate would overflow there.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            warnOnce(kBadNonFinite, "NaN or infinite coordinates");
            return;
        }
        if (std::fabs(v.x) > kHugeCoordinate || std::fabs(v.y) > kHugeCoordinate) {
            warnOnce(kBadHuge, "coordinates far off the target");
            return;
        }
        out[i].position.x = v.x;
        out[i].position.y = (float)height - v.y;
        out[i].color.r = v.color.r;
        out[i].color.g = v.color.g;
        out[i].color.b = v.color.b;
        out[i].color.a = v.color.a;
        // Coordinates outside the texture would have SDL sample past its pixels; GL clamps too.
        out[i].tex_coord.x = solid ? 0.5f : std::max(0.0f, std::min(1.0f, v.u));
        out[i].tex_coord.y = solid ? 0.5f : std::max(0.0f, std::min(1.0f, v.v));
        if (i == 0) {
            minX = maxX = out[i].position.x;
            minY = maxY = out[i].position.y;
        } else {
            minX = std::min(minX, out[i].position.x), maxX = std::max(maxX, out[i].position.x);
            minY = std::min(minY, out[i].position.y), maxY = std::max(maxY, out[i].position.y);
        }
    }
    std::vector<int> idx;
    if (indices && indexCount > 0) {
        idx.reserve(indexCount);
        for (int i = 0; i < indexCount; ++i) {
            if (indices[i] >= vertexCount) return;  // a bad index would read past the vertices
            idx.push_back(indices[i]);
        }
    } else {
        idx.resize(vertexCount);
        for (int i = 0; i < vertexCount; ++i) idx[i] = i;
    }
    int count = (int)idx.size() / 3 * 3;
    idx.resize(count);
    // Nothing of it on the target, or no area at all.
    if (count == 0 || maxX <= 0 || maxY <= 0 || minX >= (float)width || minY >= (float)height) return;
    if (maxX - minX < 1e-3f || maxY - minY < 1e-3f) return;
    if (m_cover.pending && m_target == 0 && underCover(texture, mode, minX, minY, maxX, maxY)) return;
    // Ends with this call.
    struct CoverDrawn
    {
        bool& flag;
        ~CoverDrawn() { flag = false; }
    } coverDrawn{m_cover.drawing};

    // Additive draws into a target wait as a sum until anything else is drawn (or the target is
    // drawn from).
    const bool addsIntoTarget = mode == SDL_BLENDMODE_ADD && m_target != 0;
    if (m_addTarget && !(addsIntoTarget && m_target == m_addTarget && texture != m_addTarget)) flushAdds();
    SDL_BlendMode current;
    if (SDL_GetTextureBlendMode(tex, &current) == 0 && current != mode) {
        // SDL reads a texture's blend mode when its queued draws run, not when they are queued.
        SDL_RenderFlush(m_renderer);
        SDL_SetTextureBlendMode(tex, mode);
    }
    if (addsIntoTarget) {
        addIntoTarget(tex, solid, out, vertexCount, idx, blend.src == GL_SRC_ALPHA);
        return;
    }
    if (!m_fastPaths) {
        drawTriangleRun(tex, mode, out, vertexCount, idx.data(), count);
        return;
    }
    // Pairs of triangles that form a quad go by the cheapest call that draws the same pixels;
    // the rest, in order, through the triangles.
    int pending = 0;
    FastDraw fd;
    // Additive quads into the frame that no copy draws are summed (textures that are render
    // targets change without an upload, so they stay with SDL).
    Texture* summable = mode == SDL_BLENDMODE_ADD && m_target == 0 && !solid && !texInfo->target
                            ? &m_textures[texture]
                            : NULL;
    if (summable) {
        // The sum is laid over the draw's box at once rather than grown quad by quad.
        growSum((int)std::max(0.0f, std::floor(minX) - 1), (int)std::max(0.0f, std::floor(minY) - 1),
                (int)std::min((float)m_frameW, std::ceil(maxX) + 1), (int)std::min((float)m_frameH, std::ceil(maxY) + 1));
    }
    // Quads blended normally that no copy draws (turned at any angle) are drawn here with SDL's
    // triangle pixels: SDL's blitter costs several times as much per pixel.
    Texture* own = mode == SDL_BLENDMODE_BLEND && !solid ? &m_textures[texture] : NULL;
    for (int t = 0; t + 5 < count; t += 6) {
        bool planned = planQuad(texInfo, mode, out, &idx[t], fd);
        bool ownQuad = false;
        if (!planned && !(summable && sumQuad(*summable, out, &idx[t]))) {
            if (!own || !ownQuadFits(*own, mode, out, &idx[t])) continue;
            ownQuad = true;
        }
        if (t > pending) drawTriangleRun(tex, mode, out, vertexCount, &idx[pending], t - pending);
        if (planned) drawFast(tex, mode, fd, texture, texInfo);
        if (ownQuad) {
            if (blendOwnQuad(own->argb.data(), own->w, own->h, out, &idx[t])) {
                if (m_trace) {
                    float x0 = out[idx[t]].position.x, x1 = x0, y0 = out[idx[t]].position.y, y1 = y0;
                    for (int i = 1; i < 6; ++i) {
                        const SDL_FPoint& p = out[idx[t + i]].position;
                        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                    }
                    traceVertices(trace(SDLCall::kTurned, x0, y0, x1, y1, true), tex, mode, out, &idx[t], 6);
                }
            } else {
                drawTriangleRun(tex, mode, out, vertexCount, &idx[t], 6);
            }
        }
        pending = t + 6;
    }
    if (count > pending) drawTriangleRun(tex, mode, out, vertexCount, &idx[pending], count - pending);
    if (summable) flushSum(tex);
}

// A texture's texels (all of it, or `region` of it, w x h), read back through a target of their
// size: SDL keeps no copy we may read. The texture's blend and tints and the frame's target and
// clip are as they were afterwards.
bool CCSDLRenderer::readTexels(SDL_Texture* tex, const SDL_Rect* region, int w, int h, std::vector<uint32_t>& pixels)
{
    SDL_Texture* copy = takeTarget(w, h, true);
    if (!copy) return false;
    SDL_RenderFlush(m_renderer);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetRenderTarget(m_renderer, copy);
    SDL_RenderSetClipRect(m_renderer, NULL);
    pixels.resize((size_t)w * h);
    bool ok = SDL_RenderCopy(m_renderer, tex, region, NULL) == 0 &&
              SDL_RenderReadPixels(m_renderer, NULL, kPixelFormat, pixels.data(), w * 4) == 0;
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    bindTarget(m_target);
    applyClip();
    spareTarget(copy);
    return ok;
}

bool CCSDLRenderer::sumQuad(Texture& texture, const SDL_Vertex* v, const int* tri)
{
    const SDL_Color& c = v[tri[0]].color;
    for (int i = 1; i < 6; ++i)
        if (!sameColor(v[tri[i]].color, c)) return false;
    // The copy of a texture's pixels is kept for its life: big atlases stay with SDL's triangles.
    const int kMostSummedTexels = 512 * 512;
    if (m_frameW <= 0 || m_frameH <= 0 || texture.w * texture.h > kMostSummedTexels) return false;
    if (texture.argb.empty()) {
        // The texture's pixels, read back once.
        std::vector<uint32_t> pixels;
        if (!readTexels(texture.tex, NULL, texture.w, texture.h, pixels)) return false;
        texture.argb.swap(pixels);
    }
    if (c.a != 0) {
        sumTriangle(texture, &v[tri[0]], &v[tri[1]], &v[tri[2]]);
        sumTriangle(texture, &v[tri[3]], &v[tri[4]], &v[tri[5]]);
    }
    if (m_trace) {
        for (int i = 0; i < 6; ++i) {
            const SDL_Vertex& p = v[tri[i]];
            float f[8] = {p.position.x, p.position.y, p.tex_coord.x, p.tex_coord.y,
                          (float)p.color.r, (float)p.color.g, (float)p.color.b, (float)p.color.a};
            m_sumTrace.insert(m_sumTrace.end(), f, f + 8);
        }
    }
    return true;
}

void CCSDLRenderer::sumTriangle(const Texture& texture, const SDL_Vertex* a, const SDL_Vertex* b, const SDL_Vertex* c)
{
    // As SDL's triangles: corners on whole pixels, in half-pixel units, pixels by their centres,
    // each texel by its corner's whole texel; an edge shared by two triangles goes to one of them.
    const SDL_Vertex* p[3] = {a, b, c};
    long long x[3], y[3];
    float s[3], t[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = (long long)(int)p[i]->position.x * 2;
        y[i] = (long long)(int)p[i]->position.y * 2;
        s[i] = (float)(int)(p[i]->tex_coord.x * texture.w);
        t[i] = (float)(int)(p[i]->tex_coord.y * texture.h);
    }
    long long area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(x[1], x[2]), std::swap(y[1], y[2]), std::swap(s[1], s[2]), std::swap(t[1], t[2]);
        area = -area;
    }
    // The clip box within the frame.
    int cx0 = 0, cy0 = 0, cx1 = m_frameW, cy1 = m_frameH;
    if (m_scissorEnabled) {
        int sy = m_frameH - (m_scissor.y + m_scissor.h);
        cx0 = std::max(cx0, m_scissor.x), cx1 = std::min(cx1, m_scissor.x + m_scissor.w);
        cy0 = std::max(cy0, sy), cy1 = std::min(cy1, sy + m_scissor.h);
    }
    // Pixel centres (2px + 1) inside the corners' box.
    long long minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    long long minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    int px0 = std::max<long long>(cx0, minX / 2 - 1), px1 = std::min<long long>(cx1, maxX / 2 + 1);
    int py0 = std::max<long long>(cy0, minY / 2 - 1), py1 = std::min<long long>(cy1, maxY / 2 + 1);
    if (px0 >= px1 || py0 >= py1 || !growSum(px0, py0, px1, py1)) return;
    // Edge k runs from corner k+1 to corner k+2; its function is positive inside. On the edge
    // itself a pixel goes to the triangle whose edge runs up, or right along a row.
    long long ex[3], ey[3], bias[3];
    for (int k = 0; k < 3; ++k) {
        int i = (k + 1) % 3, j = (k + 2) % 3;
        ex[k] = x[j] - x[i], ey[k] = y[j] - y[i];
        bool owns = ey[k] < 0 || (ey[k] == 0 && ex[k] > 0);
        bias[k] = owns ? 0 : -1;
    }
    auto edgeAt = [&](int k, long long qx, long long qy) {
        int i = (k + 1) % 3;
        return ex[k] * (qy - y[i]) - ey[k] * (qx - x[i]) + bias[k];
    };
    // Texels by weight: s = (w0 s0 + w1 s1 + w2 s2) / area, stepped along each row.
    const float inv = 1.0f / (float)area;
    const float dsdx = -2.0f * ((float)ey[0] * s[0] + (float)ey[1] * s[1] + (float)ey[2] * s[2]) * inv;
    const float dtdx = -2.0f * ((float)ey[0] * t[0] + (float)ey[1] * t[1] + (float)ey[2] * t[2]) * inv;
    const uint32_t* tex = texture.argb.data();
    const int tw = texture.w, th = texture.h;
    const unsigned cr = a->color.r, cg = a->color.g, cb = a->color.b, ca = a->color.a;
    const bool tinted = cr != 255 || cg != 255 || cb != 255;
    int bx0 = px1, bx1 = px0, by0 = py1, by1 = py0;
    for (int py = py0; py < py1; ++py) {
        const long long qy = 2LL * py + 1, qx = 2LL * px0 + 1;
        // The row's pixels inside all three edges: w_k(px) = w_k(px0) - 2 ey_k (px - px0) >= 0.
        int first = px0, last = px1;  // [first, last)
        long long w[3];
        for (int k = 0; k < 3 && first < last; ++k) {
            w[k] = edgeAt(k, qx, qy);
            const long long step = 2 * ey[k];
            if (step == 0) {
                if (w[k] < 0) first = last;
            } else if (step > 0) {
                // Falls along the row: inside while px - px0 <= w / step.
                if (w[k] < 0) first = last;
                else last = (int)std::min<long long>(last, px0 + w[k] / step + 1);
            } else {
                // Rises along the row: inside from px - px0 >= -w / -step.
                if (w[k] < 0) first = (int)std::max<long long>(first, px0 + (-w[k] + (-step) - 1) / (-step));
            }
        }
        if (first >= last) continue;
        const long long dx = 2LL * (first - px0);
        const float f0 = (float)(w[0] - bias[0] - ey[0] * dx), f1 = (float)(w[1] - bias[1] - ey[1] * dx),
                    f2 = (float)(w[2] - bias[2] - ey[2] * dx);
        float su = (f0 * s[0] + f1 * s[1] + f2 * s[2]) * inv, sv = (f0 * t[0] + f1 * t[1] + f2 * t[2]) * inv;
        uint32_t* out = &m_sum[sumAt(first, py)];
        for (int px = first; px < last; ++px, ++out, su += dsdx, sv += dtdx) {
            int u = (int)su, v = (int)sv;
            u = u < 0 ? 0 : (u >= tw ? tw - 1 : u);
            v = v < 0 ? 0 : (v >= th ? th - 1 : v);
            const uint32_t texel = tex[(size_t)v * tw + u];
            unsigned sa = texel >> 24, sr = (texel >> 16) & 0xff, sg = (texel >> 8) & 0xff, sb = texel & 0xff;
            if (tinted) sr = sr * cr / 255, sg = sg * cg / 255, sb = sb * cb / 255;
            sa = sa * ca / 255;
            if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            const uint32_t d = *out;
            const unsigned dr = std::min(255u, ((d >> 16) & 0xff) + sr), dg = std::min(255u, ((d >> 8) & 0xff) + sg),
                           db = std::min(255u, (d & 0xff) + sb);
            *out = 0xff000000u | (dr << 16) | (dg << 8) | db;
        }
        bx0 = std::min(bx0, first), bx1 = std::max(bx1, last);
        by0 = std::min(by0, py), by1 = std::max(by1, py + 1);
    }
    if (bx1 <= bx0) return;
    if (m_sumBox[2] <= m_sumBox[0]) {
        m_sumBox[0] = bx0, m_sumBox[1] = by0, m_sumBox[2] = bx1, m_sumBox[3] = by1;
    } else {
        m_sumBox[0] = std::min(m_sumBox[0], bx0), m_sumBox[1] = std::min(m_sumBox[1], by0);
        m_sumBox[2] = std::max(m_sumBox[2], bx1), m_sumBox[3] = std::max(m_sumBox[3], by1);
    }
}

namespace {
// One triangle as SDL's software triangle blitter sets it up: corners truncated to whole pixels
// in half-pixel units, texels truncated, its box clipped, edge values at the box's first pixel
// centre, the top-left rule as a bias per edge, and the texel sums it divides by the area.
struct OwnTriangle
{
    SDL_Rect box;           // w or h 0: nothing drawn
    long long row[3];       // edge values at the first pixel of the current row
    long long stepX[3], stepY[3], bias[3];
    long long area;
    long long sx0, sx1, sxBase, sy0, sy1, syBase;  // srcx = (w0 sx0 + w1 sx1 + sxBase) / area
    int s[2], t[2];                                // the texels its corners reach, least and most
};

long long ownCross(const long long* ax, const long long* ay, int a, int b, long long cx, long long cy)
{
    return (ax[b] - ax[a]) * (cy - ay[a]) - (ay[b] - ay[a]) * (cx - ax[a]);
}

bool ownTopLeft(long long ax, long long ay, long long bx, long long by, bool clockwise)
{
    if (clockwise) return (ay == by && ax < bx) || by < ay;
    return (ay == by && bx < ax) || ay < by;
}

// False where SDL's int arithmetic would overflow or its texels fall outside the texture.
bool setUpOwnTriangle(const SDL_Vertex* a, const SDL_Vertex* b, const SDL_Vertex* c, int tw, int th,
                      const SDL_Rect& clip, OwnTriangle& t)
{
    const SDL_Vertex* p[3] = {a, b, c};
    long long x[3], y[3];
    int sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        // Within 4096 pixels SDL's edge values and areas stay well inside an int.
        if (!(std::fabs(p[i]->position.x) < 4096.0f && std::fabs(p[i]->position.y) < 4096.0f)) return false;
        x[i] = (long long)(int)p[i]->position.x * 2;
        y[i] = (long long)(int)p[i]->position.y * 2;
        sx[i] = (int)(p[i]->tex_coord.x * tw);
        sy[i] = (int)(p[i]->tex_coord.y * th);
    }
    t.box = {0, 0, 0, 0};
    t.area = 0;
    long long area = ownCross(x, y, 0, 1, x[2], y[2]);
    if (area == 0) return true;
    const long long minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const long long minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    SDL_Rect box = {(int)(minX >> 1), (int)(minY >> 1), (int)((maxX - minX) >> 1), (int)((maxY - minY) >> 1)};
    if (!SDL_IntersectRect(&box, &clip, &t.box)) {
        t.box = {0, 0, 0, 0};
        return true;
    }
    const bool clockwise = area > 0;
    const long long sign = clockwise ? 1 : -1;
    t.area = area * sign;
    const long long px = 2LL * t.box.x + 1, py = 2LL * t.box.y + 1;
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        t.stepX[k] = sign * (y[i] - y[j]) * 2;
        t.stepY[k] = sign * (x[j] - x[i]) * 2;
        t.row[k] = sign * ownCross(x, y, i, j, px, py);
        t.bias[k] = ownTopLeft(x[i], y[i], x[j], y[j], clockwise) ? 0 : -1;
    }
    // SDL reaches the texels up to its largest corner texel included, so takes one off it.
    const int maxS = std::max({sx[0], sx[1], sx[2]}), minS = std::min({sx[0], sx[1], sx[2]});
    const int maxT = std::max({sy[0], sy[1], sy[2]}), minT = std::min({sy[0], sy[1], sy[2]});
    for (int i = 0; i < 3; ++i) {
        if (maxS > minS && sx[i] == maxS) --sx[i];
        if (maxT > minT && sy[i] == maxT) --sy[i];
        if (sx[i] < 0 || sx[i] >= tw || sy[i] < 0 || sy[i] >= th) return false;
    }
    t.s[0] = std::min({sx[0], sx[1], sx[2]}), t.s[1] = std::max({sx[0], sx[1], sx[2]});
    t.t[0] = std::min({sy[0], sy[1], sy[2]}), t.t[1] = std::max({sy[0], sy[1], sy[2]});
    t.sx0 = sx[0] - sx[2], t.sx1 = sx[1] - sx[2], t.sxBase = (long long)sx[2] * t.area;
    t.sy0 = sy[0] - sy[2], t.sy1 = sy[1] - sy[2], t.syBase = (long long)sy[2] * t.area;
    return t.sxBase <= INT_MAX && t.syBase <= INT_MAX;
}

long long ownFloorDiv(long long n, long long d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// Blends one row of the triangle (row r of its box) into `out` (the pixel at the box's left
// edge), as SDL's blended triangle blit does: texel, colour and alpha modulation, then
// dst = src * a + dst * (255 - a) / 255 with its floors, alpha included. Steps the row on.
template <bool kTinted, bool kFaded>
void blendOwnRow(OwnTriangle& t, uint32_t* out, const uint32_t* tex, int tw, SDL_Color c)
{
    long long lo = 0, hi = t.box.w;
    for (int k = 0; k < 3 && lo < hi; ++k) {
        const long long v = t.row[k] + t.bias[k], s = t.stepX[k];
        if (s == 0) {
            if (v < 0) hi = lo;
        } else if (s > 0) {
            if (v < 0) lo = std::max(lo, (-v + s - 1) / s);
        } else {
            hi = v < 0 ? lo : std::min(hi, v / -s + 1);
        }
    }
    if (lo < hi) {
        const long long w0 = t.row[0] + t.stepX[0] * lo, w1 = t.row[1] + t.stepX[1] * lo;
        // Each texel coordinate's quotient and remainder stepped along the row, without dividing.
        const long long nx = w0 * t.sx0 + w1 * t.sx1 + t.sxBase, ny = w0 * t.sy0 + w1 * t.sy1 + t.syBase;
        const long long dnx = t.stepX[0] * t.sx0 + t.stepX[1] * t.sx1, dny = t.stepX[0] * t.sy0 + t.stepX[1] * t.sy1;
        const long long area = t.area;
        long long qx = nx / area, rx = nx % area, qy = ny / area, ry = ny % area;
        const long long dqx = ownFloorDiv(dnx, area), drx = dnx - dqx * area;
        const long long dqy = ownFloorDiv(dny, area), dry = dny - dqy * area;
        uint32_t* o = out + lo;
        for (long long i = lo; i < hi; ++i, ++o) {
            const uint32_t texel = tex[(size_t)qy * tw + qx];
            // Without branches: the carries fall unpredictably.
            rx += drx, ry += dry;
            const long long carryX = rx >= area, carryY = ry >= area;
            qx += dqx + carryX, rx -= area & -carryX;
            qy += dqy + carryY, ry -= area & -carryY;
            unsigned sa = texel >> 24, sr = (texel >> 16) & 0xff, sg = (texel >> 8) & 0xff, sb = texel & 0xff;
            if (kTinted) sr = sr * c.r / 255, sg = sg * c.g / 255, sb = sb * c.b / 255;
            if (kFaded) sa = sa * c.a / 255;
            if (sa == 255) {
                *o = 0xff000000u | (sr << 16) | (sg << 8) | sb;
                continue;
            }
            if (sa == 0) continue;  // adds nothing and keeps every channel (x * 255 / 255)
            sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            const uint32_t d = *o;
            const unsigned keep = 255 - sa;
            const unsigned da = sa + (d >> 24) * keep / 255, dr = sr + ((d >> 16) & 0xff) * keep / 255,
                           dg = sg + ((d >> 8) & 0xff) * keep / 255, db = sb + (d & 0xff) * keep / 255;
            *o = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
    for (int k = 0; k < 3; ++k) t.row[k] += t.stepY[k];
}
}  // namespace

bool CCSDLRenderer::ownQuadFits(Texture& texture, int mode, const SDL_Vertex* v, const int* tri)
{
    if (mode != SDL_BLENDMODE_BLEND || texture.target || m_ownQuads == 0) return false;
    const SDL_Color& c = v[tri[0]].color;
    for (int i = 1; i < 6; ++i)
        if (!sameColor(v[tri[i]].color, c)) return false;
    // SDL draws two triangles that form a screen-aligned rectangle as a copy instead.
    for (int t = 0; t < 6; t += 3) {
        const SDL_FPoint &a = v[tri[t]].position, &b = v[tri[t + 1]].position, &d = v[tri[t + 2]].position;
        if ((a.x == b.x || b.x == d.x || a.x == d.x) && (a.y == b.y || b.y == d.y || a.y == d.y)) return false;
    }
    // The texels are kept for the texture's life (shared with the additive sums): big atlases stay with SDL.
    const int kMostKeptTexels = 512 * 512;
    if (texture.w * texture.h > kMostKeptTexels) return false;
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    Uint32 format = 0;
    SDL_Rect viewport;
    SDL_RenderGetViewport(m_renderer, &viewport);
    if (!target || SDL_QueryTexture(target, &format, NULL, NULL, NULL) != 0 || format != kPixelFormat ||
        viewport.x != 0 || viewport.y != 0)
        return false;
    if (m_ownQuads < 0) {
        m_ownQuads = ownQuadsMatchSDL() ? 1 : 0;
        if (!m_ownQuads) {
            CCLog("CCSDLRenderer: SDL's triangles give other pixels than quads drawn here; SDL draws them all");
            return false;
        }
    }
    if (texture.argb.empty()) {
        std::vector<uint32_t> pixels;
        if (!readTexels(texture.tex, NULL, texture.w, texture.h, pixels)) return false;
        texture.argb.swap(pixels);
    }
    return true;
}

bool CCSDLRenderer::blendOwnQuad(const uint32_t* texels, int tw, int th, const SDL_Vertex* v, const int* tri)
{
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    int w = 0, h = 0;
    if (!target || SDL_QueryTexture(target, NULL, NULL, &w, &h) != 0) return false;
    SDL_Rect clip = {0, 0, w, h};
    if (SDL_RenderIsClipEnabled(m_renderer)) {
        SDL_Rect set;
        SDL_RenderGetClipRect(m_renderer, &set);
        if (!SDL_IntersectRect(&set, &clip, &clip)) return true;
    }
    OwnTriangle t[2];
    if (!setUpOwnTriangle(&v[tri[0]], &v[tri[1]], &v[tri[2]], tw, th, clip, t[0]) ||
        !setUpOwnTriangle(&v[tri[3]], &v[tri[4]], &v[tri[5]], tw, th, clip, t[1]))
        return false;
    SDL_Rect box = {0, 0, 0, 0};
    int s0 = tw, t0 = th, s1 = 0, t1 = 0;  // the texels reached
    for (const OwnTriangle& one : t) {
        if (one.box.w <= 0 || one.box.h <= 0) continue;
        if (box.w <= 0) box = one.box;
        else SDL_UnionRect(&box, &one.box, &box);
        s0 = std::min(s0, one.s[0]), t0 = std::min(t0, one.t[0]);
        s1 = std::max(s1, one.s[1]), t1 = std::max(t1, one.t[1]);
    }
    if (box.w <= 0 || box.h <= 0) return true;
    // The texels reached, copied row by row into a small buffer first: a turned quad reads them
    // across the texture's rows, and from a big atlas most of those reads would wait on memory.
    const int rw = s1 - s0 + 1, rh = t1 - t0 + 1;
    if ((long long)rw * rh <= 4LL * box.w * box.h + 256 && (rw < tw || rh < th)) {
        if (m_quadTexels.size() < (size_t)rw * rh) m_quadTexels.resize((size_t)rw * rh);
        for (int y = 0; y < rh; ++y)
            memcpy(&m_quadTexels[(size_t)y * rw], texels + (size_t)(t0 + y) * tw + s0, (size_t)rw * 4);
        for (OwnTriangle& one : t)
            if (one.box.w > 0 && one.box.h > 0)
                one.sxBase -= (long long)s0 * one.area, one.syBase -= (long long)t0 * one.area;
        texels = m_quadTexels.data(), tw = rw;
    }
    const size_t pixels = (size_t)box.w * box.h;
    if (m_quadPixels.size() < pixels) m_quadPixels.resize(pixels);
    // Reading flushes what SDL queued for the target, so the box written back lands in its turn.
    if (SDL_RenderReadPixels(m_renderer, &box, kPixelFormat, m_quadPixels.data(), box.w * 4) != 0) return false;
    const SDL_Color c = v[tri[0]].color;
    // The untinted, unfaded quad (most of them) without the modulation's steps.
    typedef void (*Row)(OwnTriangle&, uint32_t*, const uint32_t*, int, SDL_Color);
    const Row rows[4] = {blendOwnRow<false, false>, blendOwnRow<false, true>, blendOwnRow<true, false>,
                         blendOwnRow<true, true>};
    const Row blendRow = rows[(c.r != 255 || c.g != 255 || c.b != 255 ? 2 : 0) + (c.a != 255 ? 1 : 0)];
    // Row by row, the first triangle's pixels and then the second's: SDL blends the second over
    // the first where both reach.
    for (int y = box.y; y < box.y + box.h; ++y) {
        uint32_t* row = &m_quadPixels[(size_t)(y - box.y) * box.w];
        for (OwnTriangle& one : t)
            if (y >= one.box.y && y < one.box.y + one.box.h) blendRow(one, row + (one.box.x - box.x), texels, tw, c);
    }
    if (SDL_UpdateTexture(target, &box, m_quadPixels.data(), box.w * 4) != 0)
        CCLog("CCSDLRenderer::drawTriangles: quad not drawn: %s", SDL_GetError());
    return true;
}

bool CCSDLRenderer::ownQuadsMatchSDL()
{
    // A target of varied pixels and a texture of varied texels, every alpha among them; quads
    // turned, scaled, tinted, faded, of part of the texture and reaching past the target and the
    // clip box are drawn by SDL's triangles and here over the same pixels.
    const int kW = 48, kH = 40, kT = 16;
    std::vector<uint32_t> ground((size_t)kW * kH), texels((size_t)kT * kT), sdl((size_t)kW * kH);
    uint32_t seed = 0x2545f491u;
    for (uint32_t& p : ground) p = seed = seed * 1664525u + 1013904223u;
    for (size_t i = 0; i < texels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t alpha = i % 4 == 0 ? 255u : (i % 4 == 1 ? 0u : seed >> 24);
        texels[i] = (alpha << 24) | (seed & 0xffffffu);
    }
    struct Quad
    {
        float cx, cy, hw, hh, degrees;
        SDL_Color c;
    };
    const Quad quads[] = {{20.3f, 17.6f, 11, 7.5f, 33, {255, 255, 255, 255}},
                          {30.5f, 21.2f, 9.7f, 14, 200, {255, 255, 255, 255}},
                          {3.2f, 35.9f, 12, 12, 137, {255, 128, 40, 170}},
                          {40, 6, 3.3f, 5.2f, 89.9f, {90, 255, 255, 255}},
                          {24.6f, 12.3f, 8, 6, 301, {255, 255, 255, 255}}};
    SDL_Texture* target = makeTarget(kW, kH);
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, kT, kT);
    bool ok = target && tex;
    SDL_RenderFlush(m_renderer);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    const SDL_Rect clip = {2, 1, 41, 36};
    ok = ok && SDL_UpdateTexture(tex, NULL, texels.data(), kT * 4) == 0 &&
         SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND) == 0 && SDL_SetRenderTarget(m_renderer, target) == 0 &&
         SDL_RenderSetClipRect(m_renderer, &clip) == 0;
    const int tri[6] = {0, 1, 2, 2, 1, 3};
    for (int pass = 0; ok && pass < 2; ++pass) {
        ok = SDL_UpdateTexture(target, NULL, ground.data(), kW * 4) == 0;
        for (const Quad& q : quads) {
            const float a = q.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
            const SDL_Color c = q.c;
            SDL_Vertex v[4];
            const float corner[4][2] = {{-q.hw, -q.hh}, {q.hw, -q.hh}, {-q.hw, q.hh}, {q.hw, q.hh}};
            for (int i = 0; i < 4; ++i) {
                v[i].position = {q.cx + corner[i][0] * cs - corner[i][1] * sn, q.cy + corner[i][0] * sn + corner[i][1] * cs};
                v[i].tex_coord = {(float)(i & 1), (float)(i >> 1)};
                // The last one shows a part of the texture, as an atlas frame would.
                if (&q == &quads[4]) v[i].tex_coord = {0.25f + v[i].tex_coord.x * 0.5f, 0.125f + v[i].tex_coord.y * 0.5f};
                v[i].color = c;
            }
            if (pass == 0) ok = ok && SDL_RenderGeometry(m_renderer, tex, v, 4, tri, 6) == 0;
            else ok = ok && blendOwnQuad(texels.data(), kT, kT, v, tri);
        }
        std::vector<uint32_t>& out = pass == 0 ? sdl : ground;
        ok = ok && SDL_RenderReadPixels(m_renderer, NULL, kPixelFormat, out.data(), kW * 4) == 0;
    }
    ok = ok && sdl == ground;
    SDL_SetRenderTarget(m_renderer, previous);
    applyClip();
    if (tex) SDL_DestroyTexture(tex);
    if (target) SDL_DestroyTexture(target);
    return ok;
}

template <class Change>
int CCSDLRenderer::rewriteArea(SDL_Texture* target, const SDL_Rect& area, Change change)
{
    // A band of rows at a time, through a buffer that stays in the cache: one buffer for the
    // whole frame would cost more in fresh pages than the blending.
    const int kBandPixels = 16384;
    const int rowsPerBand = std::max(1, std::min(area.h, kBandPixels / std::max(1, area.w)));
    if (m_areaPixels.size() < (size_t)rowsPerBand * area.w) m_areaPixels.resize((size_t)rowsPerBand * area.w);
    int done = 0;
    while (done < area.h) {
        SDL_Rect band = {area.x, area.y + done, area.w, std::min(rowsPerBand, area.h - done)};
        // Reading flushes what SDL queued for the target, so the band written back lands in its turn.
        if (SDL_RenderReadPixels(m_renderer, &band, kPixelFormat, m_areaPixels.data(), band.w * 4) != 0) break;
        change(m_areaPixels.data(), done, band.h);
        if (SDL_UpdateTexture(target, &band, m_areaPixels.data(), band.w * 4) != 0) break;
        done += band.h;
    }
    return done;
}

void CCSDLRenderer::flushSum(SDL_Texture* source)
{
    if (m_trace && !m_sumTrace.empty()) {
        if (SDLCall* call = trace(SDLCall::kSummed, (float)m_sumBox[0], (float)m_sumBox[1], (float)m_sumBox[2],
                                  (float)m_sumBox[3])) {
            call->texture = source;
            call->blendMode = SDL_BLENDMODE_ADD;
            call->vertices.swap(m_sumTrace);
        }
    }
    m_sumTrace.clear();
    if (m_sumBox[2] <= m_sumBox[0]) return;
    SDL_Rect box = {m_sumBox[0], m_sumBox[1], m_sumBox[2] - m_sumBox[0], m_sumBox[3] - m_sumBox[1]};
    m_sumBox[0] = m_sumBox[1] = m_sumBox[2] = m_sumBox[3] = 0;
    SDL_Texture* target = NULL;
    SDL_Rect area, rest = box;  // rest: what SDL adds
    if (reachedArea(box, target, area)) {
        // Added here to the target's pixels read back: SDL's additive copy costs several times it.
        int done = rewriteArea(target, area, [&](uint32_t* pixels, int row, int rows) {
            for (int r = 0; r < rows; ++r)
                addOver(pixels + (size_t)r * area.w, &m_sum[sumAt(area.x, area.y + row + r)], area.w);
        });
        rest = {area.x, area.y + done, area.w, area.h - done};
    }
    if (rest.w > 0 && rest.h > 0) {
        // Only what SDL adds passes through the texture (the rest is added above), so it grows to
        // the largest such box rather than the frame.
        int w = 0, h = 0;
        if (m_sumTexture) SDL_QueryTexture(m_sumTexture, NULL, NULL, &w, &h);
        if (!m_sumTexture || w < rest.w || h < rest.h) {
            if (m_sumTexture) SDL_DestroyTexture(m_sumTexture);
            m_sumTexture = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                             std::max(w, rest.w), std::max(h, rest.h));
            if (m_sumTexture) SDL_SetTextureBlendMode(m_sumTexture, SDL_BLENDMODE_ADD);
        }
        const uint32_t* first = &m_sum[sumAt(rest.x, rest.y)];
        const SDL_Rect part = {0, 0, rest.w, rest.h};
        if (m_sumTexture && SDL_UpdateTexture(m_sumTexture, &part, first, m_sumArea[2] * 4) == 0) {
            // Opaque black adds nothing: the copy adds the sums as they stand.
            SDL_RenderCopy(m_renderer, m_sumTexture, &part, &rest);
        } else {
            CCLog("CCSDLRenderer::drawTriangles: additive sum not drawn: %s", SDL_GetError());
        }
    }
    for (int row = box.y; row < box.y + box.h; ++row)
        std::fill_n(&m_sum[sumAt(box.x, row)], box.w, 0xff000000u);
}

bool CCSDLRenderer::growSum(int x0, int y0, int x1, int y1)
{
    const int* a = m_sumArea;
    if (x0 >= a[0] && y0 >= a[1] && x1 <= a[0] + a[2] && y1 <= a[1] + a[3]) return true;
    // What this draw has summed so far stays; an empty sum may lie anywhere.
    const int* box = m_sumBox;
    const bool summed = box[2] > box[0];
    if (summed) {
        x0 = std::min(x0, box[0]), y0 = std::min(y0, box[1]);
        x1 = std::max(x1, box[2]), y1 = std::max(y1, box[3]);
    }
    // In steps of 64 pixels, so a draw that grows it grows it seldom.
    const int kStep = 64;
    x0 = std::max(0, x0 / kStep * kStep), y0 = std::max(0, y0 / kStep * kStep);
    x1 = std::min(m_frameW, (x1 + kStep - 1) / kStep * kStep), y1 = std::min(m_frameH, (y1 + kStep - 1) / kStep * kStep);
    if (x1 <= x0 || y1 <= y0) return false;
    const size_t needed = (size_t)(x1 - x0) * (y1 - y0);
    if (!summed) {
        // Black all through: any layout of it is an empty sum.
        if (m_sum.size() < needed) m_sum.assign(needed, 0xff000000u);
    } else {
        std::vector<uint32_t> grown(std::max(needed, m_sum.size()), 0xff000000u);
        for (int row = box[1]; row < box[3]; ++row)
            std::copy_n(&m_sum[sumAt(box[0], row)], box[2] - box[0],
                        &grown[(size_t)(row - y0) * (x1 - x0) + (box[0] - x0)]);
        m_sum.swap(grown);
    }
    m_sumArea[0] = x0, m_sumArea[1] = y0, m_sumArea[2] = x1 - x0, m_sumArea[3] = y1 - y0;
    return true;
}

bool CCSDLRenderer::planQuad(const Texture* texture, int mode, const SDL_Vertex* v, const int* tri,
                             FastDraw& fd) const
{
    // Two triangles over four corners: the shared pair is one diagonal.
    const int* a = tri;
    const int* b = tri + 3;
    int shared[2] = {-1, -1}, ns = 0, oa = -1, ob = -1;
    for (int i = 0; i < 3; ++i) {
        bool inB = sameVertex(v, a[i], b[0]) || sameVertex(v, a[i], b[1]) || sameVertex(v, a[i], b[2]);
        if (inB) {
            if (ns == 2) return false;
            shared[ns++] = a[i];
        } else {
            if (oa >= 0) return false;
            oa = a[i];
        }
    }
    if (ns != 2 || oa < 0) return false;
    for (int j = 0; j < 3; ++j) {
        if (sameVertex(v, b[j], shared[0]) || sameVertex(v, b[j], shared[1])) continue;
        if (ob >= 0) return false;
        ob = b[j];
    }
    if (ob < 0) return false;
    // Corners in order round the quad.
    const SDL_Vertex* c[4] = {&v[oa], &v[shared[0]], &v[ob], &v[shared[1]]};
    for (int i = 1; i < 4; ++i)
        if (!sameColor(c[i]->color, c[0]->color)) return false;

    const float ex1 = c[1]->position.x - c[0]->position.x, ey1 = c[1]->position.y - c[0]->position.y;
    const float ex2 = c[3]->position.x - c[0]->position.x, ey2 = c[3]->position.y - c[0]->position.y;
    float len1 = std::sqrt(ex1 * ex1 + ey1 * ey1), len2 = std::sqrt(ex2 * ex2 + ey2 * ey2);
    const float eps = 1e-3f;
    // A parallelogram (diagonals halve each other) with a right angle.
    if (std::fabs(c[0]->position.x + c[2]->position.x - c[1]->position.x - c[3]->position.x) > eps ||
        std::fabs(c[0]->position.y + c[2]->position.y - c[1]->position.y - c[3]->position.y) > eps)
        return false;
    fd.color = c[0]->color;
    fd.opaque = false;
    // Blending or adding nothing leaves every pixel as it was: a faded node or a clear hit area.
    if ((mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD) && (fd.color.a == 0 || (texture && texture->clear))) {
        fd.kind = FastDraw::kNothing;
        return true;
    }
    fd.angle = 0;
    fd.flip = SDL_FLIP_NONE;
    float minX = c[0]->position.x, maxX = minX, minY = c[0]->position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i]->position.x), maxX = std::max(maxX, c[i]->position.x);
        minY = std::min(minY, c[i]->position.y), maxY = std::max(maxY, c[i]->position.y);
    }
    fd.box.x = pixelEdge(minX);
    fd.box.y = pixelEdge(minY);
    fd.box.w = pixelEdge(maxX) - fd.box.x;
    fd.box.h = pixelEdge(maxY) - fd.box.y;
    if (len1 < eps || len2 < eps) {
        fd.kind = FastDraw::kNothing;  // no area: the triangles draw nothing either
        return true;
    }
    if (std::fabs(ex1 * ex2 + ey1 * ey2) > eps * len1 * len2) return false;
    bool axisAligned = (std::fabs(ey1) <= eps && std::fabs(ex2) <= eps) || (std::fabs(ex1) <= eps && std::fabs(ey2) <= eps);

    if (!texture) {
        // An untextured quad: a filled rectangle, kept within the target so SDL's sums stay small.
        if (!axisAligned) return false;
        int x1 = std::min(fd.box.x + fd.box.w, currentWidth()), y1 = std::min(fd.box.y + fd.box.h, currentHeight());
        fd.box.x = std::max(0, fd.box.x), fd.box.y = std::max(0, fd.box.y);
        fd.box.w = x1 - fd.box.x, fd.box.h = y1 - fd.box.y;
        fd.kind = fd.box.w > 0 && fd.box.h > 0 ? FastDraw::kFill : FastDraw::kNothing;
        fd.opaque = mode == SDL_BLENDMODE_BLEND && fd.color.a == 255;
        return true;
    }

    // The texture in texels at each corner: an unskewed mapping runs u along one side and v
    // along the other, over whole texels.
    const float tw = (float)texture->w, th = (float)texture->h;
    float u[4], w[4];
    for (int i = 0; i < 4; ++i) u[i] = c[i]->tex_coord.x * tw, w[i] = c[i]->tex_coord.y * th;
    const float texEps = 0.01f;
    if (std::fabs(u[0] + u[2] - u[1] - u[3]) > texEps || std::fabs(w[0] + w[2] - w[1] - w[3]) > texEps) return false;
    float euX, euY, evX, evY, du, dv;
    if (std::fabs(w[1] - w[0]) <= texEps && std::fabs(u[3] - u[0]) <= texEps) {
        euX = ex1, euY = ey1, du = u[1] - u[0];
        evX = ex2, evY = ey2, dv = w[3] - w[0];
    } else if (std::fabs(u[1] - u[0]) <= texEps && std::fabs(w[3] - w[0]) <= texEps) {
        euX = ex2, euY = ey2, du = u[3] - u[0];
        evX = ex1, evY = ey1, dv = w[1] - w[0];
    } else {
        return false;
    }
    if (std::fabs(du) < 1 || std::fabs(dv) < 1) return false;
    float u0 = std::min(u[0], u[2]), u1 = std::max(u[0], u[2]), v0 = std::min(w[0], w[2]), v1 = std::max(w[0], w[2]);
    float ru0 = std::round(u0), ru1 = std::round(u1), rv0 = std::round(v0), rv1 = std::round(v1);
    if (std::fabs(u0 - ru0) > texEps || std::fabs(u1 - ru1) > texEps || std::fabs(v0 - rv0) > texEps ||
        std::fabs(v1 - rv1) > texEps)
        return false;
    fd.src = {(int)ru0, (int)rv0, (int)(ru1 - ru0), (int)(rv1 - rv0)};

    // Where the texture's u and v run on the screen; a mirrored pair needs a flip, and SDL
    // flips before it turns (clockwise, y down).
    float lu = std::sqrt(euX * euX + euY * euY), lv = std::sqrt(evX * evX + evY * evY);
    float ax = euX / lu * (du > 0 ? 1 : -1), ay = euY / lu * (du > 0 ? 1 : -1);
    float bx = evX / lv * (dv > 0 ? 1 : -1), by = evY / lv * (dv > 0 ? 1 : -1);
    bool mirrored = ax * by - ay * bx < 0;
    double angle = mirrored ? std::atan2(-ay, -ax) : std::atan2(ay, ax);
    angle = angle * 180.0 / 3.14159265358979323846;
    if (angle < 0) angle += 360.0;
    double quarter = std::round(angle / 90.0);
    bool square = std::fabs(angle - quarter * 90.0) < 1e-3;
    if (square) angle = std::fmod(quarter * 90.0, 360.0);
    fd.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    fd.angle = angle;
    float cx = (c[0]->position.x + c[2]->position.x) / 2, cy = (c[0]->position.y + c[2]->position.y) / 2;

    if (square) {
        if (fd.box.w <= 0 || fd.box.h <= 0) {
            fd.kind = FastDraw::kNothing;
            return true;
        }
        if (angle == 180.0) {
            // Half a turn is both flips.
            fd.flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
            fd.angle = angle = 0;
        }
        bool tinted = !sameColor(fd.color, SDL_Color{255, 255, 255, 255});
        bool plain = angle == 0 && fd.flip == SDL_FLIP_NONE;
        bool scaled = fd.src.w != fd.box.w || fd.src.h != fd.box.h;
        // A texture of one colour stretched or tinted (a dimming layer, a backdrop of one colour)
        // is a filled rectangle: SDL's fill blends exactly as its modulating and scaling
        // blitters do, at half their cost. Its plain copy blends by another rounding, and a
        // clipped stretch can leave an edge row undrawn, so those stay copies.
        if (texture->uniform && mode == SDL_BLENDMODE_BLEND && (tinted || (plain && scaled)) && insideClip(fd.box)) {
            SDL_Color fill = {(Uint8)(texture->texel[0] * fd.color.r / 255), (Uint8)(texture->texel[1] * fd.color.g / 255),
                              (Uint8)(texture->texel[2] * fd.color.b / 255), (Uint8)(texture->texel[3] * fd.color.a / 255)};
            int x1 = std::min(fd.box.x + fd.box.w, currentWidth()), y1 = std::min(fd.box.y + fd.box.h, currentHeight());
            fd.box.x = std::max(0, fd.box.x), fd.box.y = std::max(0, fd.box.y);
            fd.box.w = x1 - fd.box.x, fd.box.h = y1 - fd.box.y;
            fd.kind = fd.box.w > 0 && fd.box.h > 0 ? FastDraw::kFill : FastDraw::kNothing;
            fd.color = fill;
            fd.opaque = fill.a == 255;
            fd.angle = 0;
            fd.flip = SDL_FLIP_NONE;
            return true;
        }
        // A texture whose rows are each of one colour (the gradient behind a window) is filled
        // the same way, a band of the box's rows per row of texels: the backdrop then needs no
        // kept copy of the frame's size, which a window's panel wants for its own.
        if (!texture->rows.empty() && mode == SDL_BLENDMODE_BLEND && plain && (tinted || scaled) &&
            insideClip(fd.box)) {
            fd.kind = FastDraw::kBands;
            return true;
        }
        if (plain) {
            fd.kind = FastDraw::kCopy;
            fd.opaque = mode == SDL_BLENDMODE_BLEND && texture->opaque && !tinted;
            return true;
        }
        fd.kind = FastDraw::kCopyEx;
        // The box before turning: the screen box, its sides swapped by a quarter turn.
        float bw = (float)fd.box.w, bh = (float)fd.box.h;
        float bcx = fd.box.x + bw / 2, bcy = fd.box.y + bh / 2;
        if (angle == 90.0 || angle == 270.0) std::swap(bw, bh);
        fd.dst = {bcx - bw / 2, bcy - bh / 2, bw, bh};
        return true;
    }
    // Any other angle: SDL's turned copy places and samples the quad up to two pixels away from
    // where its triangles put it, so those stay with the triangles.
    (void)cx, (void)cy;
    return false;
}

bool CCSDLRenderer::insideClip(const SDL_Rect& box) const
{
    if (box.x < 0 || box.y < 0 || box.x + box.w > currentWidth() || box.y + box.h > currentHeight()) return false;
    if (!SDL_RenderIsClipEnabled(m_renderer)) return true;
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_renderer, &clip);
    return box.x >= clip.x && box.y >= clip.y && box.x + box.w <= clip.x + clip.w && box.y + box.h <= clip.y + clip.h;
}

void CCSDLRenderer::fillRect(const SDL_Rect& box)
{
    if (!blendFill(box)) SDL_RenderFillRect(m_renderer, &box);
}

bool CCSDLRenderer::blendFill(const SDL_Rect& box)
{
    if (!m_fastPaths) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(m_renderer, &mode);
    SDL_Texture* target = NULL;
    SDL_Rect area;
    if (mode != SDL_BLENDMODE_BLEND || !reachedArea(box, target, area)) return false;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(m_renderer, &r, &g, &b, &a);
    const uint32_t share = blendShare(r, g, b, a);
    int done = rewriteArea(target, area, [&](uint32_t* pixels, int, int rows) {
        blendOver(pixels, (size_t)rows * area.w, 255u - a, share);
    });
    if (done < area.h) {
        // SDL fills what could not be read back or written.
        SDL_Rect rest = {area.x, area.y + done, area.w, area.h - done};
        SDL_RenderFillRect(m_renderer, &rest);
    }
    return true;
}

bool CCSDLRenderer::reachedArea(const SDL_Rect& box, SDL_Texture*& target, SDL_Rect& area)
{
    // Below this many pixels SDL's own blending costs less than reading them back and writing them.
    const long long kLeastRewritten = 64 * 64;
    if (!m_ownBlendsOn || m_ownBlends == 0) return false;
    target = SDL_GetRenderTarget(m_renderer);
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (!target || SDL_QueryTexture(target, &format, NULL, &tw, &th) != 0 || format != kPixelFormat) return false;
    SDL_Rect bounds = {0, 0, tw, th}, clip = bounds, inBounds;
    if (SDL_RenderIsClipEnabled(m_renderer)) SDL_RenderGetClipRect(m_renderer, &clip);
    if (!SDL_IntersectRect(&box, &bounds, &inBounds) || !SDL_IntersectRect(&inBounds, &clip, &area)) {
        // SDL leaves a width or a height of an empty intersection as it fell.
        area = {0, 0, 0, 0};
        return true;
    }
    if ((long long)area.w * area.h < kLeastRewritten) return false;
    if (m_ownBlends < 0) {
        m_ownBlends = ownBlendsMatchSDL() ? 1 : 0;
        if (!m_ownBlends) {
            CCLog("CCSDLRenderer: SDL's blended fill or added copy gives other pixels here; SDL draws them all");
            return false;
        }
    }
    return true;
}

bool CCSDLRenderer::ownBlendsMatchSDL()
{
    // A small target of varied pixels: SDL fills each row with another colour and alpha, then
    // adds a copy of varied opaque pixels over it all; the same is done here to the same pixels.
    const int kW = 64;
    const Uint8 kColors[][4] = {{0, 0, 0, 1},       {0, 0, 0, 128},     {0, 0, 0, 180},    {255, 255, 255, 77},
                                {10, 200, 30, 150}, {255, 0, 128, 254}, {99, 1, 250, 255}, {7, 77, 177, 0}};
    const int kH = (int)(sizeof(kColors) / sizeof(kColors[0]));
    std::vector<uint32_t> ours((size_t)kW * kH), added((size_t)kW * kH), sdl((size_t)kW * kH);
    uint32_t seed = 0x9e3779b9u;
    for (size_t i = 0; i < ours.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        ours[i] = seed;
        seed = seed * 1664525u + 1013904223u;
        added[i] = 0xff000000u | (seed >> 8);
    }
    ours[0] = 0, ours[1] = 0xffffffffu, added[0] = added[1] = 0xffffffffu;
    SDL_Texture* tex = makeTarget(kW, kH);
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    bool ok = tex && copy;
    SDL_RenderFlush(m_renderer);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetRenderDrawBlendMode(m_renderer, &mode);
    SDL_GetRenderDrawColor(m_renderer, &dr, &dg, &db, &da);
    ok = ok && SDL_UpdateTexture(tex, NULL, ours.data(), kW * 4) == 0 && SDL_SetRenderTarget(m_renderer, tex) == 0 &&
         SDL_UpdateTexture(copy, NULL, added.data(), kW * 4) == 0 &&
         SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_ADD) == 0 &&
         SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND) == 0;
    for (int y = 0; ok && y < kH; ++y) {
        SDL_Rect row = {0, y, kW, 1};
        ok = SDL_SetRenderDrawColor(m_renderer, kColors[y][0], kColors[y][1], kColors[y][2], kColors[y][3]) == 0 &&
             SDL_RenderFillRect(m_renderer, &row) == 0;
        blendOver(&ours[(size_t)y * kW], kW, 255u - kColors[y][3],
                  blendShare(kColors[y][0], kColors[y][1], kColors[y][2], kColors[y][3]));
    }
    addOver(ours.data(), added.data(), ours.size());
    ok = ok && SDL_RenderCopy(m_renderer, copy, NULL, NULL) == 0 &&
         SDL_RenderReadPixels(m_renderer, NULL, kPixelFormat, sdl.data(), kW * 4) == 0 && sdl == ours;
    // The round trip the draws make: written back and read again.
    ok = ok && SDL_UpdateTexture(tex, NULL, added.data(), kW * 4) == 0 &&
         SDL_RenderReadPixels(m_renderer, NULL, kPixelFormat, sdl.data(), kW * 4) == 0 && sdl == added;
    SDL_SetRenderTarget(m_renderer, previous);
    SDL_SetRenderDrawBlendMode(m_renderer, mode);
    SDL_SetRenderDrawColor(m_renderer, dr, dg, db, da);
    applyClip();
    if (copy) SDL_DestroyTexture(copy);
    if (tex) SDL_DestroyTexture(tex);
    return ok;
}

void CCSDLRenderer::dropStretched(CCRenderHandle handle)
{
    for (size_t i = 0; i < m_insets.size();) {
        if (m_insets[i].handle != handle) {
            ++i;
            continue;
        }
        m_insets[i] = m_insets.back();
        m_insets.pop_back();
    }
    if (m_cover.pending && m_cover.handle == handle) {
        // Its pixels change before it is drawn: what was left out under it may show.
        if (m_cover.skipped > 0) {
            m_coversRefused = true;
            CCLog("CCSDLRenderer::coverFrame: a cover's texture changed after draws were left out under it");
        }
        m_cover.pending = false;
    }
    for (size_t i = 0; i < m_stretched.size();) {
        if (m_stretched[i].handle != handle) {
            ++i;
            continue;
        }
        spareStretched(m_stretched[i]);
        m_stretched[i] = m_stretched.back();
        m_stretched.pop_back();
    }
}

void CCSDLRenderer::spareStretched(Stretched& s)
{
    spareTarget(s.tex);
    spareTarget(s.ready);
    s.tex = s.ready = NULL;
}

void CCSDLRenderer::takeReadyTargets()
{
    for (Stretched& s : m_stretched) {
        // Drawn in this frame and to be kept by a later one; turned copies are mostly kept as
        // pixels made here, and small ones come from memory the process holds already.
        const bool turned = s.dst[2] != 0 || s.dst[3] != 0;
        if (s.tex || s.ready || s.lastFrame != m_frameNumber || turned || smallCopy(s.w, s.h)) continue;
        s.ready = takeTarget(s.w, s.h);
    }
}

bool CCSDLRenderer::prepareKeeps()
{
    if (m_frameW <= 0 || m_frameH <= 0) return false;
    for (SDL_Texture* tex : m_spareTargets) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, NULL, NULL, &tw, &th);
        if (tw >= m_frameW && th >= m_frameH) return false;
    }
    SDL_Texture* tex = makeTarget(m_frameW, m_frameH);
    if (!tex) return false;
    spareTarget(tex);
    return false;
}

SDL_Texture* CCSDLRenderer::makeTarget(int w, int h)
{
    SDL_Texture* tex =
        m_refuseTargets ? NULL : SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        // Each caller draws straight instead; a renderer out of memory would say so every frame.
        if (!(m_warnedBadDraws & kBadTarget))
            CCLog("CCSDLRenderer: no render target of %dx%d (%s); drawn straight instead", w, h,
                  m_refuseTargets ? "refused" : SDL_GetError());
        m_warnedBadDraws |= kBadTarget;
        return NULL;
    }
    ++m_targetsMade;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

size_t CCSDLRenderer::liveTargets() const
{
    size_t n = m_spareTargets.size() + (m_frame ? 1 : 0) + (m_scratch ? 1 : 0);
    auto isTarget = [](SDL_Texture* tex) {
        int access = 0;
        return tex && SDL_QueryTexture(tex, NULL, &access, NULL, NULL) == 0 && access == SDL_TEXTUREACCESS_TARGET;
    };
    // Textures handed over by targets count; spent targets do not.
    for (const auto& entry : m_textures) n += isTarget(entry.second.tex) ? 1 : 0;
    for (const Stretched& s : m_stretched) n += (isTarget(s.tex) ? 1 : 0) + (isTarget(s.ready) ? 1 : 0);
    return n;
}

SDL_Texture* CCSDLRenderer::takeTarget(int w, int h, bool exact)
{
    if (m_refuseTargets) return makeTarget(w, h);
    size_t best = m_spareTargets.size();
    long long bestPixels = 0;
    for (size_t i = 0; i < m_spareTargets.size(); ++i) {
        int tw = 0, th = 0;
        SDL_QueryTexture(m_spareTargets[i], NULL, NULL, &tw, &th);
        long long pixels = (long long)tw * th;
        // A spare of more than twice the pixels asked for is left for a bigger copy.
        if (tw < w || th < h || pixels > 2LL * w * h || (exact && (tw != w || th != h))) continue;
        if (best == m_spareTargets.size() || pixels < bestPixels) best = i, bestPixels = pixels;
    }
    if (best == m_spareTargets.size()) return makeTarget(w, h);
    SDL_Texture* tex = m_spareTargets[best];
    m_spareTargets.erase(m_spareTargets.begin() + best);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

void CCSDLRenderer::spareTarget(SDL_Texture* tex)
{
    if (!tex) return;
    // Turned copies made here are streamed textures, which cannot be drawn into.
    // Small ones cost little to make again, and would push the big ones out.
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(tex, NULL, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_TARGET || smallCopy(w, h)) {
        SDL_DestroyTexture(tex);
        return;
    }
    m_spareTargets.push_back(tex);
    const long long most = 2LL * std::max(m_frameW, 1) * std::max(m_frameH, 1);
    long long total = 0;
    for (size_t i = m_spareTargets.size(); i-- > 0;) {
        int tw = 0, th = 0;
        SDL_QueryTexture(m_spareTargets[i], NULL, NULL, &tw, &th);
        total += (long long)tw * th;
        if (total <= most) continue;
        // This one and all older ones do not fit.
        for (size_t k = 0; k <= i; ++k) SDL_DestroyTexture(m_spareTargets[k]);
        m_spareTargets.erase(m_spareTargets.begin(), m_spareTargets.begin() + i + 1);
        break;
    }
}

bool CCSDLRenderer::stretchKey(CCRenderHandle handle, const Texture& info, const FastDraw& fd, Stretched& key,
                               SDL_Rect& at)
{
    // Render targets change without an upload.
    bool turned = fd.kind == FastDraw::kCopyEx;
    const long long pixels = (long long)fd.box.w * fd.box.h;
    // Small ones only into the frame: what is drawn into a target is mostly a picture kept
    // itself, drawn once.
    const int least = turned || m_target != 0 ? kLeastKeptPixels : kLeastKeptSmallPixels;
    if (info.target || pixels < least) return false;
    int w = fd.box.w, h = fd.box.h;
    float dst[4] = {0, 0, 0, 0};
    if (turned) {
        // SDL places a turned copy by truncating sums that may be negative, so its pixels are
        // kept for the place it was drawn: the box with a margin for that rounding, within the
        // target.
        const int kMargin = 2;
        int x0 = std::max(0, fd.box.x - kMargin), y0 = std::max(0, fd.box.y - kMargin);
        int x1 = std::min(currentWidth(), fd.box.x + fd.box.w + kMargin);
        int y1 = std::min(currentHeight(), fd.box.y + fd.box.h + kMargin);
        if (x1 <= x0 || y1 <= y0) return false;
        at = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        w = at.w, h = at.h;
        dst[0] = fd.dst.x, dst[1] = fd.dst.y, dst[2] = fd.dst.w, dst[3] = fd.dst.h;
    }
    key = Stretched{handle, {fd.src.x, fd.src.y, fd.src.w, fd.src.h}, w, h, {dst[0], dst[1], dst[2], dst[3]},
                    turned ? fd.angle : 0, turned ? fd.flip : (int)SDL_FLIP_NONE, NULL, NULL, {0, 0, w, h}, m_frameNumber,
                    false, false, m_target};
    return true;
}

bool CCSDLRenderer::sameCopy(const Stretched& a, const Stretched& b)
{
    return a.handle == b.handle && a.into == b.into && a.w == b.w && a.h == b.h && memcmp(a.src, b.src, sizeof(a.src)) == 0 &&
           memcmp(a.dst, b.dst, sizeof(a.dst)) == 0 && a.angle == b.angle && a.flip == b.flip;
}

bool CCSDLRenderer::roomToKeep(int w, int h) const
{
    const bool small = smallCopy(w, h);
    size_t count = 0;
    long long pixels = 0;
    for (const Stretched& s : m_stretched) {
        if (smallCopy(s.w, s.h) != small) continue;
        ++count;
        pixels += (long long)s.w * s.h;
    }
    if (!small) return count < kMostKept;
    return count < kMostKeptSmall && pixels + (long long)w * h <= (long long)m_frameW * m_frameH;
}

bool CCSDLRenderer::mayKeep(int w, int h, int mostBig) const
{
    return smallCopy(w, h) ? m_keptSmallThisFrame < kMostKeptSmallPerFrame : m_keptThisFrame < mostBig;
}

SDL_Texture* CCSDLRenderer::stretched(CCRenderHandle handle, const Texture& info, const FastDraw& fd, SDL_Rect* at,
                                      SDL_Rect* from)
{
    // A window that opens with several big copies keeps them one frame after another (drawn the
    // direct way meanwhile), so its second frame does not pay for them all.
    const int kMostKeptPerFrame = 1;
    Stretched key;
    SDL_Rect box = {0, 0, 0, 0};
    if (!stretchKey(handle, info, fd, key, box)) return NULL;
    bool turned = fd.kind == FastDraw::kCopyEx;
    if (turned) *at = box;
    for (Stretched& s : m_stretched) {
        if (!sameCopy(s, key)) continue;
        bool steady = s.lastFrame + 1 >= m_frameNumber;
        s.lastFrame = m_frameNumber;
        s.prepared = false;
        if (from) *from = s.from;
        if (s.tex || !steady || !mayKeep(s.w, s.h, kMostKeptPerFrame)) return s.tex;
        SDL_Texture* kept = keep(s, info, fd, at);
        if (from) *from = s.from;
        return kept;
    }
    // A turned copy over most of the target is a backdrop: it is kept from its first frame on.
    bool backdrop = turned && 2LL * key.w * key.h >= (long long)currentWidth() * currentHeight();
    // So is the stretched copy of a cover (a window's opaque panel, declared to stay): SDL's
    // blending stretch of it costs several times the stretch without blending and the copy.
    const bool cover = !turned && m_cover.drawing && m_target == 0 && !smallCopy(key.w, key.h);
    if (!roomToKeep(key.w, key.h)) return NULL;
    m_stretched.push_back(key);
    if (cover) {
        SDL_Texture* kept = keep(m_stretched.back(), info, fd, at);
        if (from) *from = m_stretched.back().from;
        return kept;
    }
    if (!backdrop || m_keptThisFrame >= kMostKeptPerFrame) return NULL;
    SDL_Texture* kept = keep(m_stretched.back(), info, fd, at);
    if (from) *from = m_stretched.back().from;
    return kept;
}

SDL_Texture* CCSDLRenderer::keep(Stretched& s, const Texture& info, const FastDraw& fd, const SDL_Rect* at)
{
    bool turned = fd.kind == FastDraw::kCopyEx;
    if (smallCopy(s.w, s.h))
        ++m_keptSmallThisFrame;
    else
        ++m_keptThisFrame;
    // A turned copy over at least half the target (a backdrop) keeps the whole target it is
    // drawn into and is copied from its box there: a second surface of that size and the copy
    // into it would cost as much again as the turned copy itself.
    const bool adopt = turned && 2LL * s.w * s.h >= (long long)currentWidth() * currentHeight();
    s.from = SDL_Rect{0, 0, s.w, s.h};
    // The target taken for it ahead, if any: only a plain stretch draws into one of its size.
    SDL_Texture* ready = s.ready;
    s.ready = NULL;
    if (turned || adopt) spareTarget(ready);
    if (turned && at && keepTurned(s, info, fd, *at)) return s.tex;
    if (adopt) {
        s.tex = takeTarget(currentWidth(), currentHeight());
        if (!s.tex) return NULL;
        s.from = *at;
    } else {
        // SDL's own stretch without blending: the texels its blending stretch would pick.
        s.tex = ready ? ready : takeTarget(s.w, s.h);
        if (!s.tex) return NULL;
    }
    // A turned copy is drawn where it goes, without blending, into a target of the current
    // one's size cleared where it is taken from, and its box taken from there. That target is a
    // spare, given back after: a fresh one costs more than the copy itself.
    SDL_Texture* whole = adopt ? s.tex : turned ? takeTarget(currentWidth(), currentHeight()) : NULL;
    SDL_RenderFlush(m_renderer);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(info.tex, &mode);
    SDL_SetTextureBlendMode(info.tex, SDL_BLENDMODE_NONE);
    // SDL's triangles may have left a modulation on the texture.
    SDL_SetTextureColorMod(info.tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(info.tex, 255);
    // An opaque texture's turned copy blended onto clear pixels leaves its own pixels, in one
    // pass; SDL's unblended turned copy takes three.
    if (turned && info.opaque) SDL_SetTextureBlendMode(info.tex, SDL_BLENDMODE_BLEND);
    bool ok;
    if (turned) {
        ok = whole != NULL && SDL_SetRenderTarget(m_renderer, whole) == 0;
        SDL_RenderSetClipRect(m_renderer, NULL);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        ok = ok && SDL_RenderFillRect(m_renderer, at) == 0;
        ok = ok && SDL_RenderCopyExF(m_renderer, info.tex, &fd.src, &fd.dst, fd.angle, NULL,
                                     (SDL_RendererFlip)fd.flip) == 0;
        SDL_RenderFlush(m_renderer);
        if (ok && !adopt) {
            SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(m_renderer, s.tex);
            ok = SDL_RenderCopy(m_renderer, whole, at, &s.from) == 0;
        }
        SDL_RenderFlush(m_renderer);
        if (!adopt) spareTarget(whole);
    } else {
        SDL_SetRenderTarget(m_renderer, s.tex);
        SDL_RenderSetClipRect(m_renderer, NULL);
        ok = SDL_RenderCopy(m_renderer, info.tex, &fd.src, &s.from) == 0;
    }
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureBlendMode(info.tex, mode);
    bindTarget(m_target);
    applyClip();
    if (!ok) {
        SDL_DestroyTexture(s.tex);
        s.tex = NULL;
    }
    return s.tex;
}

bool CCSDLRenderer::keepTurned(Stretched& s, const Texture& info, const FastDraw& fd, const SDL_Rect& at)
{
    // SDL's software renderer stretches the region by nearest texels into a surface of the box
    // before turning (16.16 steps from half a step in), flips and turns that by whole quarters,
    // and blits it with its top-left corner at the box's (truncated) corner plus half the
    // difference of the sides. That half is whole only when the sides are both even or both
    // odd, and truncation is flooring only from zero up; other boxes stay with SDL.
    const int dw = (int)fd.dst.w, dh = (int)fd.dst.h;
    if (dw <= 0 || dh <= 0 || (dw - dh) % 2 != 0 || fd.src.w <= 0 || fd.src.h <= 0) return false;
    if ((fd.dst.x < 0 && fd.dst.x != std::floor(fd.dst.x)) || (fd.dst.y < 0 && fd.dst.y != std::floor(fd.dst.y)))
        return false;
    const int quarter = (int)(fd.angle / 90.0);
    if (quarter * 90.0 != fd.angle || quarter < 0 || quarter > 3) return false;
    if ((long long)fd.src.w << 16 > 0x7fffffffLL || (long long)fd.src.h << 16 > 0x7fffffffLL) return false;
    // The region's texels: an opaque texture was blended onto clear pixels and any other copied
    // without blending, so either way the kept pixels are the texels themselves.
    std::vector<uint32_t> texels;
    if (!readTexels(info.tex, &fd.src, fd.src.w, fd.src.h, texels)) return false;
    // The texel column of each column of the stretched box, and row of each row, flips applied.
    const uint32_t incX = ((uint32_t)fd.src.w << 16) / (uint32_t)dw, incY = ((uint32_t)fd.src.h << 16) / (uint32_t)dh;
    std::vector<int> column(dw), row(dh);
    for (int i = 0; i < dw; ++i) {
        uint32_t f = (uint32_t)((fd.flip & SDL_FLIP_HORIZONTAL) ? dw - 1 - i : i);
        column[i] = std::min(fd.src.w - 1, (int)((incX / 2 + f * incX) >> 16));
    }
    for (int i = 0; i < dh; ++i) {
        uint32_t f = (uint32_t)((fd.flip & SDL_FLIP_VERTICAL) ? dh - 1 - i : i);
        row[i] = std::min(fd.src.h - 1, (int)((incY / 2 + f * incY) >> 16));
    }
    const int rw = (quarter & 1) ? dh : dw, rh = (quarter & 1) ? dw : dh;
    const int ox = (int)fd.dst.x + (dw - rw) / 2, oy = (int)fd.dst.y + (dh - rh) / 2;
    const int x0 = std::max(at.x, ox), x1 = std::max(x0, std::min(at.x + at.w, ox + rw));
    const int y0 = std::max(at.y, oy), y1 = std::max(y0, std::min(at.y + at.h, oy + rh));
    const int tw = fd.src.w;
    // Turned clockwise, the turned picture's (rx, ry) shows the stretched box's (fx, fy): per
    // column of the target, the part of the texel's index that depends on the column alone.
    std::vector<int> across((size_t)std::max(0, x1 - x0));
    for (int x = x0; x < x1; ++x) {
        const int rx = x - ox;
        int& a = across[x - x0];
        switch (quarter) {
            case 0: a = column[rx]; break;
            case 1: a = row[dh - 1 - rx] * tw; break;
            case 2: a = column[dw - 1 - rx]; break;
            default: a = row[rx] * tw; break;
        }
    }
    s.tex = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
    if (!s.tex) return false;
    void* locked = NULL;
    int pitch = 0;
    if (SDL_LockTexture(s.tex, NULL, &locked, &pitch) != 0) {
        SDL_DestroyTexture(s.tex);
        s.tex = NULL;
        return false;
    }
    // Clear where the turned copy does not reach.
    for (int y = at.y; y < at.y + at.h; ++y) {
        uint32_t* out = (uint32_t*)((unsigned char*)locked + (size_t)(y - at.y) * pitch);
        if (y < y0 || y >= y1 || x1 <= x0) {
            memset(out, 0, (size_t)at.w * 4);
            continue;
        }
        memset(out, 0, (size_t)(x0 - at.x) * 4);
        memset(out + (x1 - at.x), 0, (size_t)(at.x + at.w - x1) * 4);
        out += x0 - at.x;
        const int ry = y - oy;
        // The part that depends on the row alone.
        const uint32_t* base = texels.data();
        switch (quarter) {
            case 0: base += (size_t)row[ry] * tw; break;
            case 1: base += column[ry]; break;
            case 2: base += (size_t)row[dh - 1 - ry] * tw; break;
            default: base += column[dw - 1 - ry]; break;
        }
        for (int i = 0, n = x1 - x0; i < n; ++i) out[i] = base[across[i]];
    }
    SDL_UnlockTexture(s.tex);
    s.from = SDL_Rect{0, 0, at.w, at.h};
    // An opaque picture over all of its box (a backdrop reaching past the target's sides) blends
    // as it copies.
    s.opaque = info.opaque && x0 == at.x && x1 == at.x + at.w && y0 == at.y && y1 == at.y + at.h;
    return true;
}

void CCSDLRenderer::drawFast(SDL_Texture* tex, int mode, const FastDraw& fd, CCRenderHandle handle, const Texture* info)
{
    const SDL_Color& c = fd.color;
    if (fd.kind == FastDraw::kCopy && info && mode == SDL_BLENDMODE_BLEND && sameColor(c, SDL_Color{255, 255, 255, 255}) &&
        (fd.src.w != fd.box.w || fd.src.h != fd.box.h) && insideClip(fd.box)) {
        SDL_Rect from;
        if (SDL_Texture* ready = stretched(handle, *info, fd, NULL, &from)) {
            // The kept texture may be bigger than the copy: its box is taken.
            SDL_SetTextureBlendMode(ready, fd.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (copyAroundCover(ready, &from, fd.box, !fd.opaque)) return;
            SDL_RenderCopy(m_renderer, ready, &from, &fd.box);
            if (SDLCall* call = trace(SDLCall::kCopy, (float)fd.box.x, (float)fd.box.y, (float)(fd.box.x + fd.box.w),
                                      (float)(fd.box.y + fd.box.h), !fd.opaque)) {
                call->texture = ready;
                call->blendMode = fd.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                call->src[2] = fd.box.w, call->src[3] = fd.box.h;
                call->dst[0] = (float)fd.box.x, call->dst[1] = (float)fd.box.y;
                call->dst[2] = (float)fd.box.w, call->dst[3] = (float)fd.box.h;
            }
            return;
        }
    }
    // A turned copy of one texture drawn in the same place frame after frame: the pixels it left.
    SDL_Rect at, from;
    if (fd.kind == FastDraw::kCopyEx && info && mode == SDL_BLENDMODE_BLEND &&
        sameColor(c, SDL_Color{255, 255, 255, 255})) {
        if (SDL_Texture* ready = stretched(handle, *info, fd, &at, &from)) {
            bool opaque = false;
            for (const Stretched& k : m_stretched)
                if (k.tex == ready) opaque = k.opaque;
            SDL_SetTextureBlendMode(ready, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // Parts around a cover are taken 1:1 from the kept box.
            if (from.w == at.w && from.h == at.h && copyAroundCover(ready, &from, at, !opaque)) return;
            SDL_RenderCopy(m_renderer, ready, &from, &at);
            if (SDLCall* call = trace(SDLCall::kCopy, (float)at.x, (float)at.y, (float)(at.x + at.w),
                                      (float)(at.y + at.h), !opaque)) {
                call->texture = ready;
                call->blendMode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                call->src[0] = from.x, call->src[1] = from.y, call->src[2] = from.w, call->src[3] = from.h;
                call->dst[0] = (float)at.x, call->dst[1] = (float)at.y;
                call->dst[2] = (float)at.w, call->dst[3] = (float)at.h;
            }
            return;
        }
    }
    switch (fd.kind) {
        case FastDraw::kNothing: return;
        case FastDraw::kFill: fillBox(fd.box, c, fd.opaque, mode); return;
        case FastDraw::kBands:
            if (info) fillBands(*info, mode, fd);
            return;
        case FastDraw::kCopy:
        case FastDraw::kCopyEx: break;
    }
    // SDL reads a texture's modulation and blend mode when its queued draws run, and the texture
    // is shared (SDL's own conversion of triangles to copies leaves its modulation behind): both
    // are set for this draw and put back after it.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    bool tinted = !sameColor(c, SDL_Color{255, 255, 255, 255});
    bool modulated = !sameColor(c, SDL_Color{r, g, b, a});
    if (modulated || fd.opaque) SDL_RenderFlush(m_renderer);
    if (fd.opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    if (modulated) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
    }
    SDLCall* call = NULL;
    if (fd.kind == FastDraw::kCopy && fd.src.w == fd.box.w && fd.src.h == fd.box.h &&
        copyAroundCover(tex, &fd.src, fd.box, !fd.opaque)) {
        // Drawn in parts around the cover.
    } else if (fd.kind == FastDraw::kCopy) {
        SDL_RenderCopy(m_renderer, tex, &fd.src, &fd.box);
        call = trace(SDLCall::kCopy, (float)fd.box.x, (float)fd.box.y, (float)(fd.box.x + fd.box.w),
                     (float)(fd.box.y + fd.box.h), !fd.opaque);
        if (call) {
            call->dst[0] = (float)fd.box.x, call->dst[1] = (float)fd.box.y;
            call->dst[2] = (float)fd.box.w, call->dst[3] = (float)fd.box.h;
        }
    } else {
        SDL_RenderCopyExF(m_renderer, tex, &fd.src, &fd.dst, fd.angle, NULL, (SDL_RendererFlip)fd.flip);
        float half = std::sqrt(fd.dst.w * fd.dst.w + fd.dst.h * fd.dst.h) / 2;
        float cx = fd.dst.x + fd.dst.w / 2, cy = fd.dst.y + fd.dst.h / 2;
        call = trace(SDLCall::kCopyEx, cx - half, cy - half, cx + half, cy + half);
        if (call) {
            call->dst[0] = fd.dst.x, call->dst[1] = fd.dst.y, call->dst[2] = fd.dst.w, call->dst[3] = fd.dst.h;
            call->angle = fd.angle;
            call->flip = fd.flip;
        }
    }
    if (call) {
        call->texture = tex;
        call->blendMode = fd.opaque ? SDL_BLENDMODE_NONE : mode;
        call->r = c.r, call->g = c.g, call->b = c.b, call->a = c.a;
        call->src[0] = fd.src.x, call->src[1] = fd.src.y, call->src[2] = fd.src.w, call->src[3] = fd.src.h;
    }
    if (tinted || fd.opaque) SDL_RenderFlush(m_renderer);
    if (tinted) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    if (fd.opaque) SDL_SetTextureBlendMode(tex, (SDL_BlendMode)mode);
}

void CCSDLRenderer::fillBox(const SDL_Rect& box, const SDL_Color& c, bool opaque, int mode)
{
    SDL_SetRenderDrawBlendMode(m_renderer, opaque ? SDL_BLENDMODE_NONE : (SDL_BlendMode)mode);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    if (copyAroundCover(NULL, NULL, box, !opaque)) return;
    fillRect(box);
    if (SDLCall* call = trace(SDLCall::kFillRect, (float)box.x, (float)box.y, (float)(box.x + box.w),
                              (float)(box.y + box.h), !opaque)) {
        call->blendMode = opaque ? SDL_BLENDMODE_NONE : mode;
        call->r = c.r, call->g = c.g, call->b = c.b, call->a = c.a;
        call->dst[0] = (float)box.x, call->dst[1] = (float)box.y;
        call->dst[2] = (float)box.w, call->dst[3] = (float)box.h;
    }
}

void CCSDLRenderer::fillBands(const Texture& info, int mode, const FastDraw& fd)
{
    if (fd.box.w <= 0 || fd.box.h <= 0 || fd.src.h <= 0 || (size_t)(fd.src.y + fd.src.h) * 4 > info.rows.size())
        return;
    // SDL's nearest-texel stretch steps down the texel rows in 16.16 from half a step in.
    const uint64_t step = ((uint64_t)fd.src.h << 16) / (uint64_t)fd.box.h;
    uint64_t at = step / 2;
    const unsigned char* rows = info.rows.data() + (size_t)fd.src.y * 4;
    auto texelRow = [&](uint64_t pos) { return rows + (size_t)std::min<uint64_t>(fd.src.h - 1, pos >> 16) * 4; };
    int y = 0;
    while (y < fd.box.h) {
        const unsigned char* texel = texelRow(at);
        // The run of rows showing that colour, over texel rows of the same colour too.
        int end = y + 1;
        at += step;
        while (end < fd.box.h && memcmp(texelRow(at), texel, 4) == 0) ++end, at += step;
        // As for a texture of one colour: the texel times the tint, blended as SDL's modulating
        // and scaling blitters blend it.
        const SDL_Color fill = {(Uint8)(texel[0] * fd.color.r / 255), (Uint8)(texel[1] * fd.color.g / 255),
                                (Uint8)(texel[2] * fd.color.b / 255), (Uint8)(texel[3] * fd.color.a / 255)};
        // A band that blends nothing leaves its pixels as they are.
        if (fill.a != 0)
            fillBox(SDL_Rect{fd.box.x, fd.box.y + y, fd.box.w, end - y}, fill, fill.a == 255, mode);
        y = end;
    }
}

void CCSDLRenderer::drawTriangleRun(SDL_Texture* tex, int mode, const SDL_Vertex* v, int vertexCount, const int* idx,
                                    int count)
{
    std::vector<int> run(idx, idx + count);
    float minX = v[run[0]].position.x, maxX = minX, minY = v[run[0]].position.y, maxY = minY;
    for (int i : run) {
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
    }
    // SDL turns two triangles that form a screen-aligned rectangle into a plain copy; where no
    // triangle has a screen-aligned corner that cannot happen, and one call draws them all.
    bool single = mode == SDL_BLENDMODE_BLEND ? !turnedMapping(v, run, count) : m_fastPaths && !alignedCorner(v, run, count);
    if (single) {
        SDL_RenderGeometry(m_renderer, tex, v, vertexCount, run.data(), count);
        traceVertices(trace(SDLCall::kTriangles, minX, minY, maxX, maxY), tex, mode, v, run.data(), count);
        return;
    }
    // Otherwise that copy would lose additive and modulating blends and could not show a texture
    // turned by 90 degrees (atlas frames stored rotated); one triangle per call keeps both.
    for (int t = 0; t + 2 < count; t += 3) {
        SDL_Vertex tri[3];
        for (int k = 0; k < 3; ++k) tri[k] = v[run[t + k]];
        SDL_RenderGeometry(m_renderer, tex, tri, 3, NULL, 0);
        SDLCall* call = trace(SDLCall::kTriangles, std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x}),
                              std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y}),
                              std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x}),
                              std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y}));
        traceVertices(call, tex, mode, tri, NULL, 3);
    }
}

bool CCSDLRenderer::ensureScratch(int w, int h)
{
    if (m_scratch && m_scratchW >= w && m_scratchH >= h) return true;
    if (m_scratch) SDL_DestroyTexture(m_scratch);
    if (m_scratchCopy) SDL_DestroyTexture(m_scratchCopy);
    m_scratchW = std::max(w, m_scratchW), m_scratchH = std::max(h, m_scratchH);
    m_scratch = makeTarget(m_scratchW, m_scratchH);
    m_scratchCopy = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, m_scratchW, m_scratchH);
    if (!m_scratch || !m_scratchCopy) {
        // makeTarget said so already when the target itself failed.
        if (m_scratch) CCLog("CCSDLRenderer::drawTriangles: no scratch copy: %s", SDL_GetError());
        if (m_scratch) SDL_DestroyTexture(m_scratch);
        if (m_scratchCopy) SDL_DestroyTexture(m_scratchCopy);
        m_scratch = m_scratchCopy = NULL;
        m_scratchW = m_scratchH = 0;
        return false;
    }
    SDL_SetTextureBlendMode(m_scratchCopy, SDL_BLENDMODE_NONE);
    return true;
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
    trace(SDLCall::kCpuAdd, (float)x0, (float)y0, (float)x1, (float)y1);
    if (!ensureScratch(w, h)) return;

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

    m_addRead.resize((size_t)w * h * 4);
    bool ok = SDL_RenderReadPixels(m_renderer, &box, SDL_PIXELFORMAT_RGBA32, m_addRead.data(), w * 4) == 0;
    SDL_SetRenderTarget(m_renderer, target.tex);
    applyClip();
    if (!ok) {
        CCLog("CCSDLRenderer::drawTriangles: %s", SDL_GetError());
        return;
    }
    // Saturating sums of what is added commute, so the draws into one target in a row are summed
    // here and reach it in one read and one copy (a label's rim is twelve of them).
    if (m_addTarget != m_target) flushAdds();
    if (!m_addTarget) {
        m_addTarget = m_target;
        m_addW = target.w;
        size_t size = (size_t)target.w * target.h * 4;
        if (m_addSum.size() != size) m_addSum.assign(size, 0);
        m_addBox[0] = x0, m_addBox[1] = y0, m_addBox[2] = x1, m_addBox[3] = y1;
    } else {
        m_addBox[0] = std::min(m_addBox[0], x0), m_addBox[1] = std::min(m_addBox[1], y0);
        m_addBox[2] = std::max(m_addBox[2], x1), m_addBox[3] = std::max(m_addBox[3], y1);
    }
    // As GL's blend factors apply to alpha as well: (SRC_ALPHA, ONE) adds alpha squared.
    for (int y = 0; y < h; ++y) {
        const unsigned char* add = &m_addRead[(size_t)y * w * 4];
        unsigned char* sum = &m_addSum[((size_t)(y0 + y) * m_addW + x0) * 4];
        for (int x = 0; x < w * 4; x += 4) {
            // Most of a glyph's box adds nothing.
            uint32_t texel;
            memcpy(&texel, &add[x], 4);
            if (texel == 0) continue;
            for (int c = 0; c < 3; ++c) sum[x + c] = (unsigned char)std::min(255, sum[x + c] + add[x + c]);
            int a = alphaWeighted ? (add[x + 3] * add[x + 3] + 127) / 255 : add[x + 3];
            sum[x + 3] = (unsigned char)std::min(255, sum[x + 3] + a);
        }
    }
}

void CCSDLRenderer::dropAdds()
{
    if (!m_addTarget) return;
    m_addTarget = 0;
    for (int y = m_addBox[1]; y < m_addBox[3]; ++y)
        memset(&m_addSum[((size_t)y * m_addW + m_addBox[0]) * 4], 0, (size_t)(m_addBox[2] - m_addBox[0]) * 4);
}

void CCSDLRenderer::flushAdds()
{
    if (!m_addTarget) return;
    auto it = m_textures.find(m_addTarget);
    int x0 = m_addBox[0], y0 = m_addBox[1], w = m_addBox[2] - m_addBox[0], h = m_addBox[3] - m_addBox[1];
    if (it == m_textures.end() || !ensureScratch(w, h)) {
        dropAdds();
        return;
    }
    SDL_Rect box = {0, 0, w, h}, region = {x0, y0, w, h};
    m_addRead.resize((size_t)w * h * 4);
    SDL_RenderFlush(m_renderer);
    SDL_SetRenderTarget(m_renderer, it->second.tex);
    SDL_RenderSetClipRect(m_renderer, NULL);
    if (SDL_RenderReadPixels(m_renderer, &region, SDL_PIXELFORMAT_RGBA32, m_addRead.data(), w * 4) == 0) {
        for (int y = 0; y < h; ++y) {
            unsigned char* dst = &m_addRead[(size_t)y * w * 4];
            const unsigned char* sum = &m_addSum[((size_t)(y0 + y) * m_addW + x0) * 4];
            for (int i = 0; i < w * 4; ++i) dst[i] = (unsigned char)std::min(255, dst[i] + sum[i]);
        }
        SDL_UpdateTexture(m_scratchCopy, &box, m_addRead.data(), w * 4);
        SDL_RenderCopy(m_renderer, m_scratchCopy, &box, &region);
        SDL_RenderFlush(m_renderer);
    } else {
        CCLog("CCSDLRenderer::drawTriangles: %s", SDL_GetError());
    }
    dropAdds();
    bindTarget(m_target);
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
    flushAdds();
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

bool CCSDLRenderer::straightenRows(const CCPixelRect& rect, int top, SDL_Texture* tex, bool inPlace, int& row,
                                   int endRow, Texture& info, bool& readFailed)
{
    readFailed = false;
    const int bandRows = std::max(1, std::min(rect.h, 16384 / rect.w));
    // Read, straightened and written back in the renderer's own format: each is then a plain
    // copy of rows, with no conversion of every pixel to RGBA bytes and back. Straightened where
    // it lies, a band is written back only where straightening changed it: a page's picture is
    // mostly opaque.
    std::vector<uint32_t> band;
    while (row < endRow) {
        const int rows = std::min(bandRows, endRow - row);
        band.resize((size_t)rect.w * rows);
        const SDL_Rect from = {rect.x, top + row, rect.w, rows};
        if (SDL_RenderReadPixels(m_renderer, &from, kPixelFormat, band.data(), rect.w * 4) != 0) {
            readFailed = true;
            return false;
        }
        SDL_Rect changed;
        straightenWords(band.data(), rect.w, rows, changed);
        const SDL_Rect to = inPlace ? SDL_Rect{rect.x + changed.x, top + row + changed.y, changed.w, changed.h}
                                    : SDL_Rect{0, row, rect.w, rows};
        const size_t first = inPlace ? (size_t)changed.y * rect.w + changed.x : 0;
        if (to.w > 0 && to.h > 0 && SDL_UpdateTexture(tex, &to, band.data() + first, rect.w * 4) != 0) {
            // Rows before this band are done; this one is not.
            return false;
        }
        describeWords(info, band.data(), band.size(), row == 0);
        row += rows;
    }
    return true;
}

bool CCSDLRenderer::straightenTargetPart(CCRenderHandle target, int pixels)
{
    auto it = m_textures.find(target);
    if (it == m_textures.end() || !it->second.target || !it->second.tex || it->second.w <= 0) return true;
    const int tw = it->second.w, th = it->second.h;
    auto part = m_straightening.find(target);
    if (part == m_straightening.end()) {
        const Texture info{it->second.tex, tw, th, false, false, false, false, {0, 0, 0, 0}, {}};
        part = m_straightening.emplace(target, Straightening{0, info, false}).first;
    }
    Straightening& s = part->second;
    if (s.failed || s.rows >= th) return true;
    flushAdds();
    const CCRenderHandle previous = m_target;
    bindTarget(target);
    const int endRow = std::min(th, s.rows + std::max(1, pixels / tw));
    bool readFailed = false;
    s.failed = !straightenRows(CCPixelRect{0, 0, tw, th}, 0, it->second.tex, true, s.rows, endRow, s.info, readFailed);
    bindTarget(previous);
    applyClip();
    if (s.failed) CCLog("CCSDLRenderer::straightenTargetPart: %s", SDL_GetError());
    return s.failed || s.rows >= th;
}

bool CCSDLRenderer::takeStraight(CCRenderHandle target, const CCPixelRect& rect, CCRenderHandle& texture)
{
    texture = 0;
    auto it = m_textures.find(target);
    if (it == m_textures.end() || !it->second.target || !it->second.tex) return false;
    const int tw = it->second.w, th = it->second.h;
    if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > tw || rect.y + rect.h > th)
        return CCRenderBackend::takeStraight(target, rect, texture);
    flushAdds();
    dropStretched(target);
    const bool whole = rect.w == tw && rect.h == th;
    // Rows straightened already, a part at a time, are not read again.
    auto part = whole ? m_straightening.find(target) : m_straightening.end();
    Straightening done = part != m_straightening.end() ? part->second : Straightening{0, Texture{}, false};
    if (part != m_straightening.end()) m_straightening.erase(part);
    if (done.failed) return true;  // no picture: its pixels are half straight
    SDL_Texture* tex = whole ? it->second.tex : SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC,
                                                                   rect.w, rect.h);
    if (!tex) {
        CCLog("CCSDLRenderer::takeStraight: %s", SDL_GetError());
        return true;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const CCRenderHandle previous = m_target;
    bindTarget(target);
    Texture info =
        done.rows > 0 ? done.info : Texture{tex, rect.w, rect.h, false, false, false, false, {0, 0, 0, 0}, {}};
    int row = done.rows;
    bool readFailed = false;
    const bool ok = straightenRows(rect, th - (rect.y + rect.h), tex, whole, row, rect.h, info, readFailed);
    bindTarget(previous);
    applyClip();
    if (!ok) {
        CCLog("CCSDLRenderer::takeStraight: %s", SDL_GetError());
        if (!whole) SDL_DestroyTexture(tex);
        // Nothing read yet: the target is as it was.
        return !(readFailed && row == 0);
    }
    if (whole) it->second.tex = NULL;  // spent: its pixels are the texture's now
    texture = m_nextHandle++;
    m_textures[texture] = info;
    return true;
}

const CCSDLRenderer::Texture* CCSDLRenderer::coverTexture(CCRenderHandle texture) const
{
    auto it = m_textures.find(texture);
    if (it == m_textures.end() || it->second.target || it->second.clear) return NULL;
    return &it->second;
}

bool CCSDLRenderer::coverBox(const Texture& info, const CCRenderVertex* quad, float box[4], SDL_Rect& region,
                            bool& turned) const
{
    // bl, br, tl, tr as drawn; top-left origin.
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        if (quad[i].color.a != 255 || !std::isfinite(quad[i].x) || !std::isfinite(quad[i].y)) return false;
        x[i] = quad[i].x, y[i] = (float)m_frameH - quad[i].y;
    }
    const float kSame = 0.01f;
    if (std::fabs(x[0] - x[2]) > kSame || std::fabs(x[1] - x[3]) > kSame || std::fabs(y[0] - y[1]) > kSame ||
        std::fabs(y[2] - y[3]) > kSame)
        return false;  // not a screen-aligned box
    box[0] = std::min(x[0], x[1]), box[2] = std::max(x[0], x[1]);
    box[1] = std::min(y[0], y[2]), box[3] = std::max(y[0], y[2]);
    if (box[2] - box[0] < 1 || box[3] - box[1] < 1) return false;
    // The texels it shows, and whether they lie turned (u running down the quad's sides).
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (int i = 0; i < 4; ++i) {
        float u = std::max(0.0f, std::min(1.0f, quad[i].u)), v = std::max(0.0f, std::min(1.0f, quad[i].v));
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
    turned = std::fabs(quad[0].u - quad[2].u) > 1e-6f;
    region = SDL_Rect{(int)std::floor(u0 * info.w + 0.5f), (int)std::floor(v0 * info.h + 0.5f), 0, 0};
    region.w = (int)std::floor(u1 * info.w + 0.5f) - region.x;
    region.h = (int)std::floor(v1 * info.h + 0.5f) - region.y;
    return region.w > 0 && region.h > 0;
}

void CCSDLRenderer::prepareCover(CCRenderHandle texture, const CCRenderVertex* quad)
{
    if (m_coversRefused || !m_fastPaths || !quad || m_frameW <= 0 || m_frameH <= 0) return;
    const Texture* pInfo = coverTexture(texture);
    if (!pInfo) return;
    const Texture& info = *pInfo;
    float box[4];
    SDL_Rect region;
    bool turned = false;
    if (!coverBox(info, quad, box, region, turned) || opaqueInset(texture, info, region) < 0) return;
    FastDraw fd;
    Stretched key;
    SDL_Rect at = {0, 0, 0, 0};
    if (!planPrepared(info, quad, fd) || fd.kind != FastDraw::kCopy ||
        !sameColor(fd.color, SDL_Color{255, 255, 255, 255}) || (fd.src.w == fd.box.w && fd.src.h == fd.box.h) ||
        !stretchKey(texture, info, fd, key, at))
        return;
    // Only the newest copy made ahead waits; the same copy kept lately waits again from now.
    bool kept = false;
    for (size_t i = 0; i < m_stretched.size();) {
        Stretched& s = m_stretched[i];
        const bool same = sameCopy(s, key);
        if (same && s.tex) {
            s.lastFrame = std::max(s.lastFrame, m_frameNumber);
            s.prepared = kept = true;
        }
        if ((same && s.tex) || (!same && !s.prepared)) {
            ++i;
            continue;
        }
        spareStretched(s);
        m_stretched[i] = m_stretched.back();
        m_stretched.pop_back();
    }
    if (kept) return;
    if (!roomToKeep(key.w, key.h)) return;
    key.prepared = true;
    m_stretched.push_back(key);
    if (!keep(m_stretched.back(), info, fd, NULL)) m_stretched.pop_back();
}

bool CCSDLRenderer::planPrepared(const Texture& info, const CCRenderVertex* quad, FastDraw& fd)
{
    // The copy its drawing into the frame will take: its two triangles as drawTriangles places
    // them, through the same plan.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(quad[i].x) > kHugeCoordinate || std::fabs(quad[i].y) > kHugeCoordinate) return false;
        v[i].position.x = quad[i].x;
        v[i].position.y = (float)m_frameH - quad[i].y;
        v[i].color = SDL_Color{quad[i].color.r, quad[i].color.g, quad[i].color.b, quad[i].color.a};
        v[i].tex_coord.x = std::max(0.0f, std::min(1.0f, quad[i].u));
        v[i].tex_coord.y = std::max(0.0f, std::min(1.0f, quad[i].v));
    }
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    return planQuad(&info, SDL_BLENDMODE_BLEND, v, kQuad, fd);
}

void CCSDLRenderer::prepareCopy(CCRenderHandle texture, const CCRenderVertex* quad)
{
    if (!m_fastPaths || !quad || m_target != 0 || m_frameW <= 0 || m_frameH <= 0) return;
    auto it = m_textures.find(texture);
    if (it == m_textures.end()) return;
    const Texture& info = it->second;
    FastDraw fd;
    if (!planPrepared(info, quad, fd) || !sameColor(fd.color, SDL_Color{255, 255, 255, 255})) return;
    // Only the copies drawFast keeps: a stretched copy, or any turned one.
    if (!(fd.kind == FastDraw::kCopy && (fd.src.w != fd.box.w || fd.src.h != fd.box.h)) &&
        fd.kind != FastDraw::kCopyEx)
        return;
    Stretched key;
    SDL_Rect at = {0, 0, 0, 0};
    if (!stretchKey(texture, info, fd, key, at)) return;
    const int kMostPrepared = 4;
    int prepared = 0;
    for (Stretched& s : m_stretched) {
        if (sameCopy(s, key)) {
            // Kept already, or to be kept by its drawing: it waits from now.
            s.lastFrame = std::max(s.lastFrame, m_frameNumber);
            if (s.tex) s.prepared = true;
            return;
        }
        prepared += s.prepared ? 1 : 0;
    }
    if (prepared >= kMostPrepared || !roomToKeep(key.w, key.h)) return;
    key.prepared = true;
    m_stretched.push_back(key);
    if (!keep(m_stretched.back(), info, fd, fd.kind == FastDraw::kCopyEx ? &at : NULL)) m_stretched.pop_back();
}

void CCSDLRenderer::coverFrame(CCRenderHandle texture, const CCRenderVertex* quad)
{
    if (m_cover.pending || m_coversRefused || !m_fastPaths || m_target != 0 || !quad || m_frameW <= 0) return;
    const Texture* pInfo = coverTexture(texture);
    if (!pInfo) return;
    const Texture& info = *pInfo;
    float box[4];
    SDL_Rect region;
    bool turned = false;
    if (!coverBox(info, quad, box, region, turned)) return;
    const float x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    int inset = opaqueInset(texture, info, region);
    if (inset < 0) return;
    // Pixels per texel across and down; SDL's nearest texel may fall a pixel either way.
    float sx = (x1 - x0) / (turned ? region.h : region.w), sy = (y1 - y0) / (turned ? region.w : region.h);
    int mx = (int)std::ceil(inset * sx) + 1, my = (int)std::ceil(inset * sy) + 1;
    int hidden[4] = {(int)std::ceil(x0) + mx, (int)std::ceil(y0) + my, (int)std::floor(x1) - mx,
                     (int)std::floor(y1) - my};
    hidden[0] = std::max(hidden[0], 0), hidden[1] = std::max(hidden[1], 0);
    hidden[2] = std::min(hidden[2], m_frameW), hidden[3] = std::min(hidden[3], m_frameH);
    if (hidden[2] <= hidden[0] || hidden[3] <= hidden[1]) return;
    m_cover.pending = true;
    m_cover.handle = texture;
    m_cover.quad[0] = x0, m_cover.quad[1] = y0, m_cover.quad[2] = x1, m_cover.quad[3] = y1;
    for (int i = 0; i < 4; ++i) m_cover.hidden[i] = hidden[i];
    m_cover.skipped = 0;
}

int CCSDLRenderer::opaqueInset(CCRenderHandle handle, const Texture& info, const SDL_Rect& region)
{
    for (const OpaqueInset& o : m_insets)
        if (o.handle == handle && o.region[0] == region.x && o.region[1] == region.y && o.region[2] == region.w &&
            o.region[3] == region.h)
            return o.inset;
    const size_t kMostInsets = 16;
    if (m_insets.size() >= kMostInsets) m_insets.erase(m_insets.begin());
    int inset = -1;
    if (info.opaque) {
        inset = 0;
    } else {
        // The region's pixels, read back once per region.
        std::vector<uint32_t> pixels;
        bool ok = readTexels(info.tex, &region, region.w, region.h, pixels);
        if (ok) {
            // Each texel that is not opaque needs the inset to pass it: its distance to the
            // nearest side, plus one.
            inset = 0;
            for (int ty = 0; ty < region.h; ++ty) {
                const uint32_t* row = &pixels[(size_t)ty * region.w];
                for (int tx = 0; tx < region.w; ++tx) {
                    if ((row[tx] >> 24) == 0xff) continue;
                    int d = std::min(std::min(tx, region.w - 1 - tx), std::min(ty, region.h - 1 - ty)) + 1;
                    inset = std::max(inset, d);
                }
            }
            if (2 * inset >= std::min(region.w, region.h)) inset = -1;
        }
    }
    m_insets.push_back(OpaqueInset{handle, {region.x, region.y, region.w, region.h}, inset});
    return inset;
}

bool CCSDLRenderer::underCover(CCRenderHandle texture, int mode, float minX, float minY, float maxX, float maxY)
{
    const float kSlack = 1.0f;
    if (texture == m_cover.handle && std::fabs(minX - m_cover.quad[0]) <= kSlack &&
        std::fabs(minY - m_cover.quad[1]) <= kSlack && std::fabs(maxX - m_cover.quad[2]) <= kSlack &&
        std::fabs(maxY - m_cover.quad[3]) <= kSlack) {
        // The cover itself: drawn as said, it hides what was left out.
        m_cover.pending = false;
        m_cover.drawing = true;
        SDL_Rect hidden = {m_cover.hidden[0], m_cover.hidden[1], m_cover.hidden[2] - m_cover.hidden[0],
                           m_cover.hidden[3] - m_cover.hidden[1]};
        if (mode != SDL_BLENDMODE_BLEND || !insideClip(hidden)) {
            m_cover.drawing = false;
            if (m_cover.skipped > 0) {
                m_coversRefused = true;
                CCLog("CCSDLRenderer::coverFrame: a cover was drawn clipped or not blended over; no more covers");
            }
        }
        return false;
    }
    if (minX < (float)m_cover.hidden[0] || minY < (float)m_cover.hidden[1] || maxX > (float)m_cover.hidden[2] ||
        maxY > (float)m_cover.hidden[3])
        return false;
    ++m_cover.skipped;
    return true;
}

bool CCSDLRenderer::copyAroundCover(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& box, bool blended)
{
    bool own = m_cover.drawing && tex && blended;
    if (!(m_cover.pending || own) || m_target != 0) return false;
    const int* h = m_cover.hidden;
    int bx1 = box.x + box.w, by1 = box.y + box.h;
    int ix0 = std::max(box.x, h[0]), iy0 = std::max(box.y, h[1]), ix1 = std::min(bx1, h[2]), iy1 = std::min(by1, h[3]);
    // Worth it only when the cover hides a good part of the copy.
    if (ix1 <= ix0 || iy1 <= iy0 || 4LL * (ix1 - ix0) * (iy1 - iy0) < (long long)box.w * box.h) return false;
    int sx = src ? src->x : 0, sy = src ? src->y : 0;
    if (own) {
        // Only the cover's own copy, in the place it was declared.
        if (std::fabs(box.x - m_cover.quad[0]) > 1 || std::fabs(box.y - m_cover.quad[1]) > 1 ||
            std::fabs(box.x + box.w - m_cover.quad[2]) > 1 || std::fabs(box.y + box.h - m_cover.quad[3]) > 1)
            return false;
        SDL_Rect inner = {ix0, iy0, ix1 - ix0, iy1 - iy0};
        SDL_Rect from = {sx + ix0 - box.x, sy + iy0 - box.y, inner.w, inner.h};
        SDL_RenderFlush(m_renderer);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m_renderer, tex, &from, &inner);
        SDL_RenderFlush(m_renderer);
        SDL_SetTextureBlendMode(tex, mode);
        if (SDLCall* call = trace(SDLCall::kCopy, (float)inner.x, (float)inner.y, (float)(inner.x + inner.w),
                                  (float)(inner.y + inner.h), false)) {
            call->texture = tex;
            call->blendMode = SDL_BLENDMODE_NONE;
            call->src[0] = from.x, call->src[1] = from.y, call->src[2] = from.w, call->src[3] = from.h;
            call->dst[0] = (float)inner.x, call->dst[1] = (float)inner.y;
            call->dst[2] = (float)inner.w, call->dst[3] = (float)inner.h;
        }
    }
    // Above, below, then left and right of the hidden part.
    SDL_Rect parts[4] = {{box.x, box.y, box.w, iy0 - box.y},
                         {box.x, iy1, box.w, by1 - iy1},
                         {box.x, iy0, ix0 - box.x, iy1 - iy0},
                         {ix1, iy0, bx1 - ix1, iy1 - iy0}};
    for (const SDL_Rect& part : parts) {
        if (part.w <= 0 || part.h <= 0) continue;
        SDL_Rect from = {sx + part.x - box.x, sy + part.y - box.y, part.w, part.h};
        if (!tex) {
            fillRect(part);
            if (SDLCall* call = trace(SDLCall::kFillRect, (float)part.x, (float)part.y, (float)(part.x + part.w),
                                      (float)(part.y + part.h), blended)) {
                SDL_BlendMode mode = SDL_BLENDMODE_NONE;
                SDL_GetRenderDrawBlendMode(m_renderer, &mode);
                call->blendMode = mode;
                SDL_GetRenderDrawColor(m_renderer, &call->r, &call->g, &call->b, &call->a);
                call->dst[0] = (float)part.x, call->dst[1] = (float)part.y;
                call->dst[2] = (float)part.w, call->dst[3] = (float)part.h;
            }
            continue;
        }
        SDL_RenderCopy(m_renderer, tex, &from, &part);
        if (SDLCall* call = trace(SDLCall::kCopy, (float)part.x, (float)part.y, (float)(part.x + part.w),
                                  (float)(part.y + part.h), blended)) {
            call->texture = tex;
            call->blendMode = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            call->src[0] = from.x, call->src[1] = from.y, call->src[2] = from.w, call->src[3] = from.h;
            call->dst[0] = (float)part.x, call->dst[1] = (float)part.y;
            call->dst[2] = (float)part.w, call->dst[3] = (float)part.h;
        }
    }
    if (!own) ++m_cover.skipped;
    return true;
}

void CCSDLRenderer::beginFrame(int width, int height)
{
    flushAdds();
    m_cover.pending = false;
    if (width <= 0 || height <= 0) return;
    if (!m_frame || width != m_frameW || height != m_frameH) {
        if (m_frame) SDL_DestroyTexture(m_frame);
        m_frame = SDL_CreateTexture(m_renderer, kPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!m_frame) {
            CCLog("CCSDLRenderer::beginFrame: %s", SDL_GetError());
            return;
        }
        m_frameW = width;
        m_frameH = height;
        // The sum is empty between draws; its box may lie outside a smaller frame.
        std::vector<uint32_t>().swap(m_sum);
        m_sumArea[0] = m_sumArea[1] = m_sumArea[2] = m_sumArea[3] = 0;
        // What kept copies and pictures draw through is made now, with the frame, rather than
        // in some later frame a player sees.
        while (prepareKeeps()) {
        }
    }
    m_target = 0;
    SDL_SetRenderTarget(m_renderer, m_frame);
    applyClip();
    // Stretched copies not drawn on the last frame are let go, and those made ahead once they
    // waited long enough.
    ++m_frameNumber;
    m_keptThisFrame = 0;
    m_keptSmallThisFrame = 0;
    for (size_t i = 0; i < m_stretched.size();) {
        const Stretched& s = m_stretched[i];
        if (s.lastFrame + 1 >= m_frameNumber || (s.prepared && m_frameNumber - s.lastFrame <= kPreparedFrames)) {
            ++i;
            continue;
        }
        spareStretched(m_stretched[i]);
        m_stretched[i] = m_stretched.back();
        m_stretched.pop_back();
    }
}

void CCSDLRenderer::endFrame()
{
    flushAdds();
    if (m_prepareAfterFrame) {
        m_prepareAfterFrame = false;
        takeReadyTargets();
    }
    if (m_cover.pending && m_cover.skipped > 0) {
        // Draws were left out under a cover that never came.
        m_coversRefused = true;
        CCLog("CCSDLRenderer::coverFrame: a cover was not drawn in its frame; no more covers");
    }
    m_cover.pending = false;
    if (m_presenter && m_frame) m_presenter(m_renderer, m_frame, m_presenterContext);
}

NS_CC_END
