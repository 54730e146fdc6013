#ifndef TARNELS_BENCH_FRAME_BUDGET_H
#define TARNELS_BENCH_FRAME_BUDGET_H

// Timing helpers for benchmarks that report a share of the 16.7 ms frame budget: each run
// times its own samples and reports their median, so one slow sample on a shared machine
// does not move the figure.

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchutil {

typedef std::chrono::steady_clock Clock;
const double kBudgetMs = 1000.0 / 60.0;

inline double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class Fn>
double timeMs(Fn fn)
{
    Clock::time_point t0 = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace benchutil

#endif
