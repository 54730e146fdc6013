// The enemy's drag is planned inside one frame: one full planning call (board copied in, level
// 5, drag out) over 10^4 seeded random boards with the shipped pattern file. The median and the
// worst call are reported as shares of the 16.7 ms frame budget (reading the pattern file, done
// once per engine, apart); the mean is also given against
// the board's own combo test on the same boards, measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <vector>

#include "Game/PearlGenerate.h"
#include "modules/AIEngine/AIResourceFile.h"
#include "modules/AIEngine/ComboModeFile.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "platform/CCApplication.h"

namespace {

const int kBoards = 10000;
const double kFrame = 1.0 / 60.0;

typedef std::array<int, 30> Board;
typedef std::chrono::steady_clock Clock;

struct ResourceApp : public cocos2d::CCApplication
{
    ResourceApp() { setResourceRootPath(TARNELS_RESOURCES_DIR); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

const std::vector<Board>& boards()
{
    static std::vector<Board> all = [] {
        std::mt19937 rng(16);
        std::uniform_int_distribution<int> colour(1, 6);
        std::vector<Board> b(kBoards);
        for (Board& board : b)
            for (int& c : board) c = colour(rng);
        return b;
    }();
    return all;
}

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

double comboTestMean()
{
    CPearlGenerate gen;
    gen.setSize(6, 5);
    gen.setMaxColorCount(6);
    std::vector<int> cells(30);
    Clock::time_point t0 = Clock::now();
    for (const Board& b : boards()) {
        cells.assign(b.begin(), b.end());
        gen.setScreenPearlData(cells);
        gen.comboTest();
        benchmark::DoNotOptimize(gen.m_nComboCount);
    }
    return seconds(t0, Clock::now()) / kBoards;
}

void BM_PlanDragLevel5(benchmark::State& state)
{
    ResourceApp app;
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
    KelvoAI::KelvoAIEngine* engine = KelvoAI::KelvoAIEngine::sharedAPearArray();
    std::vector<int> out;
    std::vector<double> times(kBoards);

    // The first lookup of an engine's life reads and parses the pattern file; timed apart.
    Clock::time_point f0 = Clock::now();
    std::vector<char> bytes;
    KelvoAI::CComboModeFile file;
    bool loaded = KelvoAI::readAIResourceFile(KelvoAI::ns_AIEngine::cs_ComboMode, bytes) &&
                  file.parse(bytes.data(), bytes.size());
    const double fileLoad = seconds(f0, Clock::now());
    if (!loaded) state.SkipWithError("no pattern file");
    for (int i = 0; i < 100; ++i) {
        engine->KelvoFillPearlePlate(boards()[i].data());
        engine->KelvoOutPutAllMovePathToFormCombo(out);
    }

    double mean = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBoards; ++i) {
            out.clear();
            Clock::time_point t0 = Clock::now();
            engine->KelvoFillPearlePlate(boards()[i].data());
            engine->KelvoSetAILevelAndColorPriority(5, 0);
            engine->KelvoOutPutAllMovePathToFormCombo(out);
            times[i] = seconds(t0, Clock::now());
            benchmark::DoNotOptimize(out.data());
        }
        double sum = 0;
        for (double t : times) sum += t;
        mean = sum / kBoards;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_of_frame"] = times[kBoards / 2] / kFrame;
    state.counters["worst_of_frame"] = times.back() / kFrame;
    // The worst single call on a shared machine may be a preemption; this one rarely is.
    state.counters["p999_of_frame"] = times[kBoards - kBoards / 1000] / kFrame;
    state.counters["file_load_of_frame"] = fileLoad / kFrame;
    state.counters["mean_vs_comboTest"] = mean / comboTestMean();
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
}
BENCHMARK(BM_PlanDragLevel5)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
