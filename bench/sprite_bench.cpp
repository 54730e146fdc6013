// One frame of 500 sprites (three atlases, 100 tinted, 50 turned, some frames stored rotated)
// at 1136x640, as a share of the 16.7 ms frame budget. Drawn by the SDL software renderer, its
// floor is plain SDL copying the same regions of the same atlases, tinted and turned alike, onto
// a surface of the same size, measured frame by frame in the same loop (x_plain_sdl). With the
// null renderer, its floor is the same draws handed straight to that renderer, without the
// scene (x_direct_draws).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

const int kAtlases = 3;
const int kAtlasSide = 512;
const int kCell = 64;

// An atlas of 8x8 cells, each a coloured square with a border, as RGBA rows.
std::vector<unsigned char> atlasPixels(int a)
{
    std::vector<unsigned char> px((size_t)kAtlasSide * kAtlasSide * 4);
    for (int y = 0; y < kAtlasSide; ++y)
        for (int x = 0; x < kAtlasSide; ++x) {
            unsigned char* p = &px[((size_t)y * kAtlasSide + x) * 4];
            bool border = x % kCell < 2 || y % kCell < 2;
            p[0] = (unsigned char)(border ? 255 : (x * 7 + a * 80) & 255);
            p[1] = (unsigned char)(border ? 255 : (y * 5) & 255);
            p[2] = (unsigned char)((x / kCell + y / kCell) * 16);
            p[3] = (unsigned char)(border ? 255 : 200);
        }
    return px;
}

// The atlases, every fifth frame registered as stored rotated.
void makeAtlases()
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int a = 0; a < kAtlases; ++a) {
        std::vector<unsigned char> px = atlasPixels(a);
        CCImage* image = new CCImage();
        image->initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, kAtlasSide, kAtlasSide);
        CCTexture2D* texture =
            CCTextureCache::sharedTextureCache()->addUIImage(image, ("atlas" + std::to_string(a)).c_str());
        image->release();
        for (int i = 0; i < 64; ++i) {
            CCRect rect((float)(i % 8) * kCell, (float)(i / 8) * kCell, 56, 48);
            bool rotated = i % 5 == 0;
            CCSpriteFrame* f = CCSpriteFrame::createWithTexture(texture, rect, rotated, CCPointZero, rect.size);
            frames->addSpriteFrame(f, ("f" + std::to_string(a) + "_" + std::to_string(i)).c_str());
        }
    }
}

// What makeScene gives sprite i.
struct SpriteSpec
{
    int atlas, frame, z;
    float x, y, rotation;
    bool tinted;
    Uint8 green;
};

SpriteSpec spriteSpec(int i)
{
    SpriteSpec s;
    s.atlas = i % kAtlases;
    s.frame = (i * 7) % 64;
    s.z = i % 7;
    s.x = (float)((i * 97) % 1100 + 18);
    s.y = (float)((i * 61) % 610 + 15);
    s.rotation = i % 10 == 1 ? (float)(i % 90) + 15.0f : 0.0f;
    s.tinted = i % 5 == 0;
    s.green = (Uint8)(i * 3);
    return s;
}

// The null renderer, counting the draws it is asked for (so the baseline is known to draw) and
// keeping one frame's when asked, so they can be handed to it again without the scene.
class CountingNullRenderer : public CCNullRenderer
{
public:
    struct Draw
    {
        CCRenderHandle texture;
        std::vector<CCRenderVertex> vertices;
        std::vector<unsigned short> indices;
        ccBlendFunc blend;
    };
    void drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                       const unsigned short* indices, int indexCount, const ccBlendFunc& blend) override
    {
        ++draws;
        if (keep) {
            frame.push_back({texture, std::vector<CCRenderVertex>(vertices, vertices + vertexCount),
                             std::vector<unsigned short>(indices, indices + indexCount), blend});
        }
    }
    long draws = 0;
    bool keep = false;
    std::vector<Draw> frame;
};

void makeScene()
{
    makeAtlases();
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(30, 40, 50, 255), 1136, 640));
    for (int i = 0; i < 500; ++i) {
        const SpriteSpec spec = spriteSpec(i);
        std::string name = "f" + std::to_string(spec.atlas) + "_" + std::to_string(spec.frame);
        CCSprite* s = CCSprite::createWithSpriteFrameName(name.c_str());
        s->setPosition(ccp(spec.x, spec.y));
        if (spec.tinted) {
            s->setColor(ccc3(255, spec.green, 80));  // 100 tinted
            s->setOpacity(180);
        }
        if (spec.rotation != 0) s->setRotation(spec.rotation);  // 50 turned
        scene->addChild(s, spec.z);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
}

// The same frame in plain SDL: a software renderer on a 1136x640 surface, the three atlases as
// blended textures, and one copy per sprite in the scene's drawing order.
class PlainSdlFrame
{
public:
    PlainSdlFrame()
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : NULL;
        for (int a = 0; a < kAtlases && m_renderer; ++a) {
            std::vector<unsigned char> px = atlasPixels(a);
            SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                               kAtlasSide, kAtlasSide);
            if (t) {
                SDL_UpdateTexture(t, NULL, px.data(), kAtlasSide * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
            m_atlases.push_back(t);
        }
        for (int i = 0; i < 500; ++i) m_order.push_back(i);
        std::stable_sort(m_order.begin(), m_order.end(), [](int a, int b) { return a % 7 < b % 7; });
    }
    ~PlainSdlFrame()
    {
        for (SDL_Texture* t : m_atlases)
            if (t) SDL_DestroyTexture(t);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    PlainSdlFrame(const PlainSdlFrame&) = delete;
    PlainSdlFrame& operator=(const PlainSdlFrame&) = delete;

    bool ready() const
    {
        return m_renderer && std::all_of(m_atlases.begin(), m_atlases.end(), [](SDL_Texture* t) { return t; });
    }
    void draw()
    {
        SDL_SetRenderDrawColor(m_renderer, 30, 40, 50, 255);
        SDL_RenderClear(m_renderer);
        for (int i : m_order) {
            const SpriteSpec s = spriteSpec(i);
            SDL_Texture* t = m_atlases[s.atlas];
            SDL_SetTextureColorMod(t, 255, s.tinted ? s.green : 255, s.tinted ? 80 : 255);
            SDL_SetTextureAlphaMod(t, s.tinted ? 180 : 255);
            // A frame stored rotated lies turned a quarter in its atlas: copied back upright.
            const bool stored = s.frame % 5 == 0;
            SDL_Rect src = {s.frame % 8 * kCell, s.frame / 8 * kCell, stored ? 48 : 56, stored ? 56 : 48};
            SDL_FRect dst = {s.x - src.w / 2.0f, 640 - s.y - src.h / 2.0f, (float)src.w, (float)src.h};
            SDL_RenderCopyExF(m_renderer, t, &src, &dst, s.rotation - (stored ? 90.0 : 0.0), NULL, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(m_renderer);
    }

private:
    SDL_Surface* m_surface = NULL;
    SDL_Renderer* m_renderer = NULL;
    std::vector<SDL_Texture*> m_atlases;
    std::vector<int> m_order;
};

void reportBudget(benchmark::State& state, const std::string& floorName, const std::vector<double>& oursMs,
                  const std::vector<double>& floorMs)
{
    const double ours = benchutil::medianMs(oursMs), floor = benchutil::medianMs(floorMs);
    state.counters["budget_share"] = ours / benchutil::kBudgetMs;
    state.counters[floorName + "_budget_share"] = floor / benchutil::kBudgetMs;
    state.counters["x_" + floorName] = floor > 0 ? ours / floor : 0;
}

void BM_Sprites500_NullRenderer(benchmark::State& state)
{
    testkit::Harness h;
    CountingNullRenderer null;
    CCEGLView::sharedOpenGLView()->setRenderBackend(&null);
    makeScene();
    h.step(1);
    null.keep = true;
    h.step(1);
    null.keep = false;
    const std::vector<CountingNullRenderer::Draw> frame = null.frame;
    std::vector<double> oursMs, directMs;
    long sceneDraws = 0;
    for (auto _ : state) {
        long before = null.draws;
        oursMs.push_back(benchutil::timeMs([&] { h.step(1); }));
        sceneDraws += null.draws - before;
        directMs.push_back(benchutil::timeMs([&] {
            null.beginFrame(1136, 640);
            for (const CountingNullRenderer::Draw& d : frame)
                null.drawTriangles(d.texture, d.vertices.data(), (int)d.vertices.size(), d.indices.data(),
                                   (int)d.indices.size(), d.blend);
            null.endFrame();
        }));
    }
    reportBudget(state, "direct_draws", oursMs, directMs);
    const double perFrame = (double)sceneDraws / std::max<benchmark::IterationCount>(1, state.iterations());
    state.counters["draws_per_frame"] = perFrame;
    if (perFrame != (double)frame.size()) state.SkipWithError("the scene drew a different number of sprites");
}

void BM_Sprites500_Software(benchmark::State& state)
{
    testkit::Harness h(1, 1136, 640, testkit::Harness::kPixels);
    PlainSdlFrame plain;
    if (!plain.ready()) {
        state.SkipWithError("no plain SDL software renderer");
        return;
    }
    makeScene();
    h.step(2);
    plain.draw();
    std::vector<double> oursMs, plainMs;
    for (auto _ : state) {
        oursMs.push_back(benchutil::timeMs([&] { h.step(1); }));
        plainMs.push_back(benchutil::timeMs([&] { plain.draw(); }));
    }
    reportBudget(state, "plain_sdl", oursMs, plainMs);
}

}  // namespace

BENCHMARK(BM_Sprites500_NullRenderer)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Sprites500_Software)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
