// Three busy frames at 1136x640 drawn by the SDL software renderer, each beside a plain-SDL floor
// measured in the same loop: the fills and copies our renderer asked SDL for in one frame of the
// scene, made again directly on the same textures, clip boxes and targets, with every quad our
// renderer left to SDL's triangles drawn as one turned copy (SDL_RenderCopyExF) instead. Each
// scene reports budget_share (our frame, logic included, / 16.7 ms) and vs_floor (our frame /
// the floor's).
//   SamplePage        the UI toolkit's sample page on its full-screen colour layer, widget logic
//                     included (the scene the client started on before it had game states);
//   Sprites500        500 sprites from three atlases, 100 tinted, 50 turned;
//   Particles2000     2,000 live additive particles.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Config/TarnelsConfig.h"
#include "SamplePage.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UISkeleton/SkeletonDataCache.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace {

typedef CCSDLRenderer::SDLCall SDLCall;
const int kWidth = 1136, kHeight = 640;

// The floor: one frame's SDL calls, made directly.
void drawFloor(SDL_Renderer* sdl, const std::vector<SDLCall>& calls)
{
    std::vector<SDL_Vertex> vertices;
    SDL_Texture* target = NULL;
    bool first = true;
    for (const SDLCall& c : calls) {
        if (first || c.target != target) {
            SDL_SetRenderTarget(sdl, c.target);
            target = c.target;
            first = false;
        }
        SDL_Rect clip = {c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
        SDL_RenderSetClipRect(sdl, clip.w > 0 ? &clip : NULL);
        SDL_BlendMode mode = (SDL_BlendMode)c.blendMode;
        switch (c.kind) {
            case SDLCall::kClear:
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                SDL_RenderClear(sdl);
                break;
            case SDLCall::kFillRect: {
                SDL_Rect box = {(int)c.dst[0], (int)c.dst[1], (int)c.dst[2], (int)c.dst[3]};
                SDL_SetRenderDrawBlendMode(sdl, mode);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(sdl, &box);
                break;
            }
            case SDLCall::kCopy:
            case SDLCall::kCopyEx: {
                SDL_Rect src = {c.src[0], c.src[1], c.src[2], c.src[3]};
                SDL_SetTextureBlendMode(c.texture, mode);
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                if (c.kind == SDLCall::kCopy) {
                    SDL_Rect dst = {(int)c.dst[0], (int)c.dst[1], (int)c.dst[2], (int)c.dst[3]};
                    SDL_RenderCopy(sdl, c.texture, &src, &dst);
                } else {
                    SDL_FRect dst = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
                    SDL_RenderCopyExF(sdl, c.texture, &src, &dst, c.angle, NULL, (SDL_RendererFlip)c.flip);
                }
                SDL_RenderFlush(sdl);
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                break;
            }
            case SDLCall::kTriangles: {
                // Quads (two triangles: bottom-left, bottom-right, top-left, then top-left,
                // bottom-right, top-right, as sprites and particles give them) of one colour are
                // drawn the plain SDL way, as one turned copy each; anything else as triangles.
                SDL_SetTextureBlendMode(c.texture, mode);
                int tw = 1, th = 1;
                SDL_QueryTexture(c.texture, NULL, NULL, &tw, &th);
                size_t n = c.vertices.size() / 8;
                vertices.clear();
                for (size_t q = 0; q < n; q += 6) {
                    const float* bl = &c.vertices[q * 8];
                    const float* br = bl + 8;
                    const float* tl = bl + 16;
                    const float* tr = bl + 40;
                    bool quad = q + 6 <= n && memcmp(bl + 16, bl + 24, 8 * sizeof(float)) == 0 &&
                                memcmp(bl + 8, bl + 32, 8 * sizeof(float)) == 0 &&
                                memcmp(bl + 4, tr + 4, 4 * sizeof(float)) == 0 && memcmp(bl + 4, tl + 4, 4 * sizeof(float)) == 0;
                    if (!quad) {
                        for (size_t i = q; i < std::min(n, q + 6); ++i) {
                            const float* f = &c.vertices[i * 8];
                            SDL_Vertex v;
                            v.position = {f[0], f[1]};
                            v.tex_coord = {f[2], f[3]};
                            v.color = {(Uint8)f[4], (Uint8)f[5], (Uint8)f[6], (Uint8)f[7]};
                            vertices.push_back(v);
                        }
                        continue;
                    }
                    float w = std::hypot(br[0] - bl[0], br[1] - bl[1]), h = std::hypot(tl[0] - bl[0], tl[1] - bl[1]);
                    float cx = (bl[0] + tr[0]) / 2, cy = (bl[1] + tr[1]) / 2;
                    double angle = std::atan2(br[1] - bl[1], br[0] - bl[0]) * 180.0 / 3.14159265358979;
                    SDL_Rect src = {(int)(std::min(bl[2], tr[2]) * tw), (int)(std::min(bl[3], tr[3]) * th),
                                    (int)(std::fabs(tr[2] - bl[2]) * tw), (int)(std::fabs(tr[3] - bl[3]) * th)};
                    SDL_FRect dst = {cx - w / 2, cy - h / 2, w, h};
                    SDL_SetTextureColorMod(c.texture, (Uint8)bl[4], (Uint8)bl[5], (Uint8)bl[6]);
                    SDL_SetTextureAlphaMod(c.texture, (Uint8)bl[7]);
                    SDL_RenderCopyExF(sdl, c.texture, &src, &dst, angle, NULL, SDL_FLIP_NONE);
                    SDL_RenderFlush(sdl);
                }
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                if (!vertices.empty())
                    SDL_RenderGeometry(sdl, c.texture, vertices.data(), (int)vertices.size(), NULL, 0);
                break;
            }
            case SDLCall::kCpuAdd: break;  // not in these scenes
        }
    }
    SDL_RenderFlush(sdl);
}

// Our frames and the floor's, alternately, on a scene already running in the harness.
void measure(benchmark::State& state, testkit::Harness& h)
{
    CCSDLRenderer* renderer = CCSDLPlatform::shared()->renderer();
    std::vector<SDLCall> calls;
    renderer->setCallTrace(&calls);
    h.step(1);
    renderer->setCallTrace(NULL);
    if (calls.empty()) {
        state.SkipWithError("the scene drew nothing");
        return;
    }
    std::vector<double> ours, floor;
    for (auto _ : state) {
        ours.push_back(benchutil::timeMs([&] { h.step(1); }));
        floor.push_back(benchutil::timeMs([&] { drawFloor(renderer->sdlRenderer(), calls); }));
    }
    double ourMs = benchutil::medianMs(ours), floorMs = benchutil::medianMs(floor);
    int triangles = 0;
    for (const SDLCall& c : calls) triangles += c.kind == SDLCall::kTriangles;
    state.counters["budget_share"] = ourMs / benchutil::kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / benchutil::kBudgetMs;
    state.counters["vs_floor"] = floorMs > 0 ? ourMs / floorMs : 0;
    state.counters["sdl_calls"] = (double)calls.size();
    state.counters["triangle_calls"] = triangles;
}

// The client's resource and page singletons, so every repetition starts the client afresh.
void resetClient()
{
    KelvoUI::CUIInterfaceManager::purgeShared();
    KelvoUI::CSkeletonDataCache::shared()->clearForTests();
    CKVResManager::purgeShared();
    CKVTextureSet::shared()->clearForTests();
    CCFileUtils::purgeFileUtils();
}

void samplePage(benchmark::State& state)
{
    testkit::Harness h(1, kWidth, kHeight, testkit::Harness::kPixels);
    shelltest::Shell app;
    shelltest::useResources(app, CTarnelsConfig::getWorkingDirectory(), true);
    runSampleScene();
    h.step(30);
    measure(state, h);
}

void BM_SamplePage(benchmark::State& state)
{
    resetClient();
    samplePage(state);
    resetClient();
}

// Three atlases of 8x8 cells, each a coloured square with a border; every fifth frame is
// registered as stored turned.
void makeAtlases()
{
    const int kAtlasSide = 512, kCell = 64;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int a = 0; a < 3; ++a) {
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
        CCImage* image = new CCImage();
        image->initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, kAtlasSide, kAtlasSide);
        CCTexture2D* texture =
            CCTextureCache::sharedTextureCache()->addUIImage(image, ("atlas" + std::to_string(a)).c_str());
        image->release();
        for (int i = 0; i < 64; ++i) {
            CCRect rect((float)(i % 8) * kCell, (float)(i / 8) * kCell, 56, 48);
            CCSpriteFrame* f = CCSpriteFrame::createWithTexture(texture, rect, i % 5 == 0, CCPointZero, rect.size);
            frames->addSpriteFrame(f, ("f" + std::to_string(a) + "_" + std::to_string(i)).c_str());
        }
    }
}

void BM_Sprites500(benchmark::State& state)
{
    testkit::Harness h(1, kWidth, kHeight, testkit::Harness::kPixels);
    makeAtlases();
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(30, 40, 50, 255), kWidth, kHeight));
    for (int i = 0; i < 500; ++i) {
        std::string name = "f" + std::to_string(i % 3) + "_" + std::to_string((i * 7) % 64);
        CCSprite* s = CCSprite::createWithSpriteFrameName(name.c_str());
        s->setPosition(ccp((float)((i * 97) % 1100 + 18), (float)((i * 61) % 610 + 15)));
        if (i % 5 == 0) {
            s->setColor(ccc3(255, (GLubyte)(i * 3), 80));  // 100 tinted
            s->setOpacity(180);
        }
        if (i % 10 == 1) s->setRotation((float)(i % 90) + 15.0f);  // 50 turned
        scene->addChild(s, i % 7);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(2);
    measure(state, h);
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
}

void BM_Particles2000(benchmark::State& state)
{
    testkit::Harness h(1, kWidth, kHeight, testkit::Harness::kPixels);
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    // 2,000 particles living 2 s, emitted at 1,000 a second: full after two seconds and kept full.
    CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(2000);
    p->setDuration(kCCParticleDurationInfinity);
    p->setLife(2.0f);
    p->setEmissionRate(1000.0f);
    p->setAngle(90);
    p->setAngleVar(40);
    p->setSpeed(150);
    p->setSpeedVar(50);
    p->setGravity(ccp(0, -60));
    p->setPosVar(ccp(200, 10));
    p->setStartSize(24);
    p->setStartSizeVar(8);
    p->setEndSize(6);
    p->setStartSpin(0);
    p->setEndSpin(180);
    p->setStartColor(ccc4f(1, 0.6f, 0.2f, 1));
    p->setStartColorVar(ccc4f(0, 0.2f, 0.2f, 0));
    p->setEndColor(ccc4f(1, 0.1f, 0, 0));
    p->setPosition(ccp(568, 100));
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int x = (int)(i / 4) % 16 - 8, y = (int)(i / 4) / 16 - 8;
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = (unsigned char)std::max(0, 255 - (x * x + y * y) * 4);
    }
    CCTexture2D* t = new CCTexture2D();
    t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, CCSizeMake(16, 16));
    p->setTexture(t);
    t->release();
    p->setBlendAdditive(true);
    scene->addChild(p);
    h.step(150);
    measure(state, h);
    state.counters["live_particles"] = p->getParticleCount();
}

}  // namespace

BENCHMARK(BM_SamplePage)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3);
BENCHMARK(BM_Sprites500)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3);
BENCHMARK(BM_Particles2000)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3);
BENCHMARK_MAIN();
