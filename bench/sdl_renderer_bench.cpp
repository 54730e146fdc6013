// Three busy frames at 1136x640 drawn by the SDL software renderer, each beside a plain-SDL floor
// measured in the same loop: the fills and copies our renderer asked SDL for in one frame of the
// scene, made again directly on the same textures, clip boxes and targets, with every quad our
// renderer left to SDL's triangles, summed or blended itself drawn as one turned copy
// (SDL_RenderCopyExF) instead. Each scene reports budget_share (our frame, logic included,
// / 16.7 ms) and vs_floor (our frame / the floor's).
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
#include "sdl_floor.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace {

typedef CCSDLRenderer::SDLCall SDLCall;
const int kWidth = 1136, kHeight = 640;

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
        floor.push_back(benchutil::timeMs([&] { benchutil::drawFloor(renderer->sdlRenderer(), calls); }));
    }
    double ourMs = benchutil::medianMs(ours), floorMs = benchutil::medianMs(floor);
    int triangles = 0, summed = 0, turned = 0;
    for (const SDLCall& c : calls) {
        triangles += c.kind == SDLCall::kTriangles;
        turned += c.kind == SDLCall::kTurned;
        summed += c.kind == SDLCall::kSummed ? (int)c.vertices.size() / 48 : 0;
    }
    state.counters["budget_share"] = ourMs / benchutil::kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / benchutil::kBudgetMs;
    state.counters["vs_floor"] = floorMs > 0 ? ourMs / floorMs : 0;
    state.counters["sdl_calls"] = (double)calls.size();
    state.counters["triangle_calls"] = triangles;
    state.counters["summed_quads"] = summed;
    state.counters["turned_quads"] = turned;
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
