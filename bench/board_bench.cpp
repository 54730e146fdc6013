// The board work of one drag and one AI join, each as a share of the 16.7 ms frame budget:
// a fresh 8 x 5 egg board filled and tested for combos, and an A* search corner to corner.

#include <benchmark/benchmark.h>

#include <vector>

#include "Game/PearlGenerate.h"
#include "modules/AIEngine/asFinder.h"

namespace {

void reportBudgetShare(benchmark::State& state)
{
    state.counters["budget_share"] =
        benchmark::Counter(state.iterations() * (1.0 / 60.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GenerateAndComboTest8x5(benchmark::State& state)
{
    CPearlGenerate gen;
    gen.setSize(8, 5);
    gen.setMaxColorCount(6);
    for (int color = 1; color <= 6; ++color) gen.setColorProbability(color, 10);
    for (auto _ : state) {
        gen.generatePearlData();
        gen.comboTest();
        benchmark::DoNotOptimize(gen.m_nComboCount);
    }
    reportBudgetShare(state);
}
BENCHMARK(BM_GenerateAndComboTest8x5)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_AStarCornerToCorner6x5(benchmark::State& state)
{
    const std::vector<int> open(30, 1);
    KelvoAI::asFinder finder;
    finder.loadMapFromMemory(open.data(), 6, 5);
    finder.SetBegin(0, 0);
    finder.setGoal(4, 5);
    for (auto _ : state) {
        bool found = finder.find();
        benchmark::DoNotOptimize(found);
    }
    reportBudgetShare(state);
}
BENCHMARK(BM_AStarCornerToCorner6x5)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
