// The fight's frame costs. The enemy's turn plans its drag inside one frame: one planning call
// (board copied in, the stage's level, path out) over 100 boards dealt as the fight deals them,
// seeded; median and worst as shares of the 16.7 ms frame budget, beside the board's own combo
// test on the same boards as the floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Game/PearlGenerate.h"
#include "Game/TNMathMethod.h"
#include "frame_budget.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "platform/CCApplication.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::timeMs;

const int kBoards = 100;

struct ResourceApp : public cocos2d::CCApplication
{
    ResourceApp() { setResourceRootPath(TARNELS_RESOURCES_DIR); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Boards without a line, from the fight's generator with the six colours (hearts included) of equal weight.
std::vector<std::vector<int>> dealtBoards()
{
    CTNMathMethod::setRandomState(52);
    CPearlGenerate gen;
    gen.setSize(6, 5);
    gen.setMaxColorCount(6);
    for (int c = 1; c <= 6; ++c) gen.setColorProbability(c, 1);
    std::vector<std::vector<int>> boards;
    for (int i = 0; i < kBoards; ++i) {
        gen.generatePearlData();
        boards.emplace_back(gen.getPearlData(), gen.getPearlData() + 30);
    }
    return boards;
}

// Argument: the stage's AI level.
void BM_EnemyTurnPlanning(benchmark::State& state)
{
    ResourceApp app;
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
    KelvoAI::KelvoAIEngine* engine = KelvoAI::KelvoAIEngine::sharedAPearArray();
    const std::vector<std::vector<int>> boards = dealtBoards();
    std::vector<int> out;
    std::vector<int> cells(30);
    // The engine reads its pattern file on its first call; the fight has made that call long before.
    engine->KelvoFillPearlePlate(cells.data());
    engine->KelvoOutPutAllMovePathToFormCombo(out);

    std::vector<double> plan(kBoards), floor(kBoards);
    CPearlGenerate gen;
    gen.setSize(6, 5);
    gen.setMaxColorCount(6);
    int paths = 0;
    for (auto _ : state) {
        paths = 0;
        for (int i = 0; i < kBoards; ++i) {
            cells = boards[i];
            plan[i] = timeMs([&] {
                engine->KelvoFillPearlePlate(cells.data());
                engine->KelvoSetAILevelAndColorPriority((int)state.range(0), 0);
                out.clear();
                engine->KelvoOutPutAllMovePathToFormCombo(out);
            });
            paths += out.empty() ? 0 : 1;
            benchmark::DoNotOptimize(out.data());
            floor[i] = timeMs([&] {
                gen.setScreenPearlData(boards[i]);
                gen.comboTest();
            });
            benchmark::DoNotOptimize(gen.m_nComboCount);
        }
    }
    std::vector<double> sorted = plan;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_budget_share"] = sorted[kBoards / 2] / kBudgetMs;
    state.counters["worst_budget_share"] = sorted.back() / kBudgetMs;
    state.counters["floor_median_budget_share"] = benchutil::medianMs(floor) / kBudgetMs;
    state.counters["boards_with_path"] = paths;
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
}
BENCHMARK(BM_EnemyTurnPlanning)->DenseRange(1, 5)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
