// Making 200 distinct two-line CJK labels with cold font caches, against SDL2_ttf's own
// wrapped renderer on the same strings in the same run.

#include <benchmark/benchmark.h>

#include <SDL2/SDL_ttf.h>
#include <chrono>
#include <string>
#include <vector>

#include "base/CCAutoreleasePool.h"
#include "label_nodes/CCFontRegistry.h"
#include "label_nodes/CCLabelTTF.h"
#include "label_nodes/ccUTF8.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace {

const int kLabels = 200;
const int kPixelSize = 24;
const int kCharsPerLine = 12;

// 200 strings of 24 common CJK characters each, so each wraps once in a 12-character box.
const std::vector<std::string>& labels()
{
    static std::vector<std::string> all;
    if (all.empty()) {
        unsigned int seed = 12345;
        for (int i = 0; i < kLabels; ++i) {
            std::string s;
            for (int c = 0; c < 2 * kCharsPerLine; ++c) {
                seed = seed * 1103515245u + 12345u;
                cc_utf8_append(s, 0x4E00 + (seed >> 8) % 0x51A5);
            }
            all.push_back(s);
        }
    }
    return all;
}

int boxWidth() { return kCharsPerLine * kPixelSize + kPixelSize / 2; }

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Ours: fresh fonts (the registry purged), then a label per string, texture and all.
size_t renderOurs(const std::vector<std::string>& texts)
{
    CCFontRegistry::purgeShared();
    size_t pixels = 0;
    for (const std::string& t : texts) {
        CCLabelTTF* label = CCLabelTTF::create(t.c_str(), "SimHei", kPixelSize, CCSizeMake(boxWidth(), 0),
                                               kCCTextAlignmentLeft);
        pixels += label->getTexture()->getPixelsWide() * label->getTexture()->getPixelsHigh();
    }
    CCPoolManager::sharedPoolManager()->pop();
    return pixels;
}

// The baseline: a fresh font and SDL2_ttf's own wrapping renderer.
size_t renderBaseline(const std::vector<std::string>& texts)
{
    const SDL_Color white = {255, 255, 255, 255};
    TTF_Font* font = TTF_OpenFont(CCFontRegistry::kDefaultFontFile, kPixelSize);
    size_t pixels = 0;
    for (const std::string& t : texts) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, t.c_str(), white, boxWidth());
        if (s) pixels += (size_t)s->w * s->h;
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
    return pixels;
}

// Both in every iteration, so the ratio sees the same machine state.
void BM_Render200TwoLineCJKLabels(benchmark::State& state)
{
    const std::vector<std::string>& texts = labels();
    testkit::Harness harness;
    TTF_Init();
    double ours = 0, base = 0;
    size_t pixels = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pixels += renderBaseline(texts);
        auto t1 = std::chrono::steady_clock::now();
        pixels += renderOurs(texts);
        auto t2 = std::chrono::steady_clock::now();
        base += seconds(t0, t1);
        ours += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    benchmark::DoNotOptimize(pixels);
    CCFontRegistry::purgeShared();
    TTF_Quit();
    state.counters["baseline_ms"] = base * 1000 / state.iterations();
    state.counters["ours_ms"] = ours * 1000 / state.iterations();
    state.counters["ratio"] = base > 0 ? ours / base : 0;
}

}  // namespace

BENCHMARK(BM_Render200TwoLineCJKLabels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
