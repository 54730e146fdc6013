// One frame of 500 sprites (three atlases, 100 tinted, 50 turned, some frames stored rotated)
// drawn by the SDL software renderer at 1136x640, as a share of the 16.7 ms frame budget; the
// same scene with the null renderer is the baseline, and x_null is the ratio between the two.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

const int kAtlases = 3;
const int kAtlasSide = 512;
const int kCell = 64;

// Atlases of 8x8 cells, each a coloured square with a border; every fifth frame is registered
// as stored rotated.
void makeAtlases()
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int a = 0; a < kAtlases; ++a) {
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
            bool rotated = i % 5 == 0;
            CCSpriteFrame* f = CCSpriteFrame::createWithTexture(texture, rect, rotated, CCPointZero, rect.size);
            frames->addSpriteFrame(f, ("f" + std::to_string(a) + "_" + std::to_string(i)).c_str());
        }
    }
}

// The null renderer, counting the draws it is asked for (so the baseline is known to draw).
class CountingNullRenderer : public CCNullRenderer
{
public:
    void drawTriangles(CCRenderHandle, const CCRenderVertex*, int, const unsigned short*, int,
                       const ccBlendFunc&) override
    {
        ++draws;
    }
    long draws = 0;
};

void makeScene()
{
    makeAtlases();
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(30, 40, 50, 255), 1136, 640));
    for (int i = 0; i < 500; ++i) {
        std::string name = "f" + std::to_string(i % kAtlases) + "_" + std::to_string((i * 7) % 64);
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
}

double nullFrameSeconds()
{
    static double seconds = 0;
    if (seconds > 0) return seconds;
    testkit::Harness h;
    CountingNullRenderer null;
    CCEGLView::sharedOpenGLView()->setRenderBackend(&null);
    makeScene();
    h.step(2);
    std::vector<double> samples;
    for (int i = 0; i < 200; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        h.step(1);
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    seconds = samples[samples.size() / 2];
    return seconds;
}

void reportBudget(benchmark::State& state)
{
    state.counters["budget_share"] =
        benchmark::Counter(state.iterations() * (1.0 / 60.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Sprites500_NullRenderer(benchmark::State& state)
{
    testkit::Harness h;
    CountingNullRenderer null;
    CCEGLView::sharedOpenGLView()->setRenderBackend(&null);
    makeScene();
    h.step(2);
    long before = null.draws;
    for (auto _ : state) h.step(1);
    reportBudget(state);
    state.counters["draws_per_frame"] = (double)(null.draws - before) / std::max<benchmark::IterationCount>(1, state.iterations());
}

void BM_Sprites500_Software(benchmark::State& state)
{
    double baseline = nullFrameSeconds();
    testkit::Harness h(1, 1136, 640, testkit::Harness::kPixels);
    makeScene();
    h.step(2);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) h.step(1);
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      std::max<benchmark::IterationCount>(1, state.iterations());
    reportBudget(state);
    state.counters["x_null"] = perFrame / baseline;
}

}  // namespace

BENCHMARK(BM_Sprites500_NullRenderer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Sprites500_Software)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
