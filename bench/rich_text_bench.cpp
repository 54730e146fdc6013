// Showing a long note: the rich-text parser cuts a 2,000-character mixed Chinese and Latin text
// with colour tags into 400-pixel lines at 30 pixels, with its glyph size cache cold and warm.
// Medians are given as shares of the 16.7 ms frame budget and against the engine's own wrapped
// renderer drawing the same text (without the tags) in the same width, in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame_budget.h"
#include "label_nodes/CCTextRenderer.h"
#include "label_nodes/ccUTF8.h"
#include "modules/string/CCMultiStringParser.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using KelvoHelper::CCMultiStringParser;
using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

namespace {

const float kFontSize = 30.0f;
const float kWidth = 400.0f;
const char* kFont = "SimHei";

// 2,000 characters: runs of common CJK characters and Latin words, a colour tag every few runs.
struct Note
{
    std::string marked;
    std::string plain;
};

const Note& note()
{
    static Note n;
    if (!n.marked.empty()) return n;
    const char* words[] = {"sword ", "shield ", "pearl ", "dragon ", "level ", "gold ", "team "};
    const char* tags[] = {"#cFF8800", "#c88FF00", "#cFFFFFF"};
    unsigned int seed = 2024;
    int chars = 0;
    for (int run = 0; chars < 2000; ++run) {
        seed = seed * 1103515245u + 12345u;
        if (run % 4 == 0) n.marked += tags[(seed >> 16) % 3];
        std::string piece;
        if (run % 2 == 0) {
            for (int c = 0; c < 8 && chars < 2000; ++c, ++chars) {
                seed = seed * 1103515245u + 12345u;
                cc_utf8_append(piece, 0x4E00 + (seed >> 8) % 0x0FA0);  // the most common block
            }
        } else {
            std::string w = words[(seed >> 12) % 7];
            w = w.substr(0, std::min<size_t>(w.size(), (size_t)(2000 - chars)));
            chars += (int)w.size();
            piece = w;
        }
        n.marked += piece;
        n.plain += piece;
    }
    return n;
}

size_t cutNote(bool cold)
{
    CCMultiStringParser* parser = CCMultiStringParser::sharedParser();
    if (cold) parser->resetGlyphCacheForTest();
    parser->parseString(note().marked, kFont, kFontSize, kWidth, false);
    size_t pixels = 0;
    while (parser->cutMultiString()) pixels += (size_t)parser->m_uLineDataWidth * parser->m_uLineHeight;
    return pixels;
}

size_t renderBaseline()
{
    CCTextBitmap bitmap;
    CCTextRenderer::render(note().plain.c_str(), (int)kWidth, 0, 0x11, kFont, (int)kFontSize, bitmap);
    return bitmap.rgba.size();
}

void cutLongNote(benchmark::State& state, bool cold)
{
    testkit::Harness harness;
    cutNote(false);  // opens the font, so both sides start with it open
    std::vector<double> ours, base;
    size_t pixels = 0;
    for (auto _ : state) {
        base.push_back(timeMs([&] { pixels += renderBaseline(); }));
        ours.push_back(timeMs([&] { pixels += cutNote(cold); }));
    }
    benchmark::DoNotOptimize(pixels);
    double oursMs = medianMs(ours), baseMs = medianMs(base);
    state.counters["cut_budget_share"] = oursMs / kBudgetMs;
    state.counters["wrapped_render_budget_share"] = baseMs / kBudgetMs;
    state.counters["ratio_to_wrapped_render"] = baseMs > 0 ? oursMs / baseMs : 0;
}

void BM_CutLongNoteColdGlyphCache(benchmark::State& state) { cutLongNote(state, true); }
void BM_CutLongNoteWarmGlyphCache(benchmark::State& state) { cutLongNote(state, false); }

}  // namespace

BENCHMARK(BM_CutLongNoteColdGlyphCache)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_CutLongNoteWarmGlyphCache)->Unit(benchmark::kMillisecond)->Iterations(15);

BENCHMARK_MAIN();
