// The board work of one drag and one AI join, each as a share of the 16.7 ms frame budget and
// as a ratio to the plain way of the same work measured in the same loop: a fresh 8 x 5 egg
// board filled and tested for combos (against a plain fill that redraws any third in a row and
// a plain run scan), and an A* search corner to corner (against a plain breadth-first search
// over the same eight directions).

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "Game/PearlGenerate.h"
#include "frame_budget.h"
#include "modules/AIEngine/asFinder.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

// Runs per timed sample: one run alone is too short for the clock.
const int kBatch = 64;

void report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& plain)
{
    const double oursMs = medianMs(ours) / kBatch, plainMs = medianMs(plain) / kBatch;
    state.counters["budget_share"] = oursMs / kBudgetMs;
    state.counters["plain_budget_share"] = plainMs / kBudgetMs;
    state.counters["ratio_to_plain"] = plainMs > 0 ? oursMs / plainMs : 0;
}

const int kWidth = 8, kHeight = 5, kCells = kWidth * kHeight;

// Six equally likely colours; a cell that would make three in a row with the two before it
// (left or above) is drawn again. Then every run of three or more is counted.
class PlainBoard
{
public:
    int generateAndCountLines()
    {
        for (int i = 0; i < kCells; ++i) {
            const int column = i % kWidth;
            int colour;
            do {
                colour = m_colour(m_rng);
            } while ((column >= 2 && m_cells[i - 1] == colour && m_cells[i - 2] == colour) ||
                     (i >= 2 * kWidth && m_cells[i - kWidth] == colour && m_cells[i - 2 * kWidth] == colour));
            m_cells[i] = colour;
        }
        int lines = 0;
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column + 2 < kWidth; ++column) {
                const int* c = &m_cells[row * kWidth + column];
                lines += c[0] == c[1] && c[1] == c[2];
            }
        for (int i = 0; i + 2 * kWidth < kCells; ++i)
            lines += m_cells[i] == m_cells[i + kWidth] && m_cells[i] == m_cells[i + 2 * kWidth];
        return lines;
    }

private:
    std::array<int, kCells> m_cells{};
    std::mt19937 m_rng{17};
    std::uniform_int_distribution<int> m_colour{1, 6};
};

void BM_GenerateAndComboTest8x5(benchmark::State& state)
{
    CPearlGenerate gen;
    gen.setSize(kWidth, kHeight);
    gen.setMaxColorCount(6);
    for (int color = 1; color <= 6; ++color) gen.setColorProbability(color, 10);
    PlainBoard plain;
    std::vector<double> oursMs, plainMs;
    int combos = 0, lines = 0;
    for (auto _ : state) {
        oursMs.push_back(timeMs([&] {
            for (int i = 0; i < kBatch; ++i) {
                gen.generatePearlData();
                gen.comboTest();
                combos += gen.m_nComboCount;
            }
        }));
        plainMs.push_back(timeMs([&] {
            for (int i = 0; i < kBatch; ++i) lines += plain.generateAndCountLines();
        }));
    }
    // Both fills leave no line, so both tests scan a whole board and find nothing.
    if (combos != 0 || lines != 0) state.SkipWithError("a fresh board held a line");
    report(state, oursMs, plainMs);
}
BENCHMARK(BM_GenerateAndComboTest8x5)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

const int kRows = 5, kColumns = 6;
const int kSteps[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

// Breadth-first over the walkable cells in eight directions; the number of cells on the path
// found, or 0.
int plainSearch(const std::vector<int>& map, int from, int to)
{
    std::array<int, kRows * kColumns> previous;
    previous.fill(-1);
    std::array<int, kRows * kColumns> queue;
    int head = 0, tail = 0;
    queue[tail++] = from;
    previous[from] = from;
    while (head < tail && previous[to] < 0) {
        const int cell = queue[head++];
        const int row = cell / kColumns, column = cell % kColumns;
        for (const auto& s : kSteps) {
            const int r = row + s[0], c = column + s[1];
            if (r < 0 || r >= kRows || c < 0 || c >= kColumns) continue;
            const int next = r * kColumns + c;
            if (!map[next] || previous[next] >= 0) continue;
            previous[next] = cell;
            queue[tail++] = next;
        }
    }
    if (previous[to] < 0) return 0;
    int cells = 1;
    for (int cell = to; cell != from; cell = previous[cell]) ++cells;
    return cells;
}

void BM_AStarCornerToCorner6x5(benchmark::State& state)
{
    const std::vector<int> open(kRows * kColumns, 1);
    KelvoAI::asFinder finder;
    finder.loadMapFromMemory(open.data(), kColumns, kRows);
    finder.SetBegin(0, 0);
    finder.setGoal(kRows - 1, kColumns - 1);
    std::vector<double> oursMs, plainMs;
    bool found = true;
    int plainCells = 0;
    for (auto _ : state) {
        oursMs.push_back(timeMs([&] {
            for (int i = 0; i < kBatch; ++i) found = finder.find() && found;
        }));
        plainMs.push_back(timeMs([&] {
            for (int i = 0; i < kBatch; ++i) plainCells = plainSearch(open, 0, kRows * kColumns - 1);
        }));
    }
    if (!found || plainCells == 0) state.SkipWithError("no path corner to corner");
    report(state, oursMs, plainMs);
}
BENCHMARK(BM_AStarCornerToCorner6x5)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
