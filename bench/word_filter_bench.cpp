// The word filter on a 200-byte chat line against a 5,000-word table: checkText, the chat's send
// button, and replaceText, which scans the whole word set. Each is reported as a share of the
// 16.7 ms frame budget and as a ratio to the floor of the same question asked plainly: every word
// of the set searched once in the line with std::string::find, timed in the same iterations.
// The line holds no word, so checkText asks the filter about every piece.

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "Table/TableManager.h"
#include "Table/WordFilterManager.h"
#include "base/CCConsole.h"
#include "frame_budget.h"
#include "word_filter_sample.h"

using namespace cocos2d;

namespace {

const std::size_t kWords = 5000;
const std::size_t kLineBytes = 200;

CWordFilterManager* loadFilter()
{
    CCConsoleCapture::setQuiet(true);
    const std::string text = wordfiltertest::tableText(" *-_.", wordfiltertest::generatedWords(kWords));
    CTableManager::shared()->loadTable(E_TAB_FILTERWORD, text.data(), text.size());
    CWordFilterManager::purgeShared();
    return CWordFilterManager::shared();
}

// A chat line of GBK characters, blanks and Latin letters without any word of the table and without
// a false hit of the filter, so every piece is asked: the first such line of a fixed sequence.
std::string cleanLine(const CWordFilterManager* pMgr)
{
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 gen(seed);
        std::string line;
        while (line.size() + 2 <= kLineBytes) {
            if (gen() % 8 == 0) {
                line += gen() % 2 ? " " : "a";
            } else {
                line.push_back(static_cast<char>(0xD8 + gen() % 0x1F));
                line.push_back(static_cast<char>(0xA1 + gen() % 0x5E));
            }
        }
        while (line.size() < kLineBytes) line += "!";
        std::string found;
        if (!pMgr->checkText(line, found)) return line;
    }
}

std::size_t plainScan(const std::set<std::string>& words, const std::string& line)
{
    std::size_t hits = 0;
    for (const std::string& word : words) hits += line.find(word) != std::string::npos;
    return hits;
}

void report(benchmark::State& state, double oursMs, double floorMs)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = oursMs / n;
    state.counters["frame_budgets"] = oursMs / n / benchutil::kBudgetMs;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio_to_floor"] = oursMs / floorMs;
}

void BM_CheckText(benchmark::State& state)
{
    CWordFilterManager* pMgr = loadFilter();
    const std::string line = cleanLine(pMgr);
    double oursMs = 0;
    double floorMs = 0;
    std::size_t sink = 0;
    for (auto _ : state) {
        std::string found;
        const double ours = benchutil::timeMs([&] { sink += pMgr->checkText(line, found); });
        floorMs += benchutil::timeMs([&] { sink += plainScan(pMgr->getWordSet(), line); });
        oursMs += ours;
        state.SetIterationTime(ours / 1e3);
    }
    benchmark::DoNotOptimize(sink);
    report(state, oursMs, floorMs);
    CWordFilterManager::purgeShared();
    CTableManager::purgeShared();
}

void BM_ReplaceText(benchmark::State& state)
{
    CWordFilterManager* pMgr = loadFilter();
    const std::string line = cleanLine(pMgr);
    double oursMs = 0;
    double floorMs = 0;
    std::size_t sink = 0;
    for (auto _ : state) {
        const double ours = benchutil::timeMs([&] { sink += pMgr->replaceText(line, "*").size(); });
        floorMs += benchutil::timeMs([&] { sink += plainScan(pMgr->getWordSet(), line); });
        oursMs += ours;
        state.SetIterationTime(ours / 1e3);
    }
    benchmark::DoNotOptimize(sink);
    report(state, oursMs, floorMs);
    CWordFilterManager::purgeShared();
    CTableManager::purgeShared();
}

}  // namespace

BENCHMARK(BM_CheckText)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_ReplaceText)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_MAIN();
