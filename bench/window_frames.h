#ifndef TARNELS_BENCH_WINDOW_FRAMES_H
#define TARNELS_BENCH_WINDOW_FRAMES_H

// The frames of one window of the table as a player meets them: opened as the window gallery
// opens it (the stand-in server's sample player and data, the arguments its caller passes) on the
// pixel renderer, then run for a while. Reports the opening frame, and the median, the 99th
// percentile and the worst of the frames after it, as shares (%) of the 16.7 ms frame (CPU time of
// the frame's thread), beside the same figures of the floor: every frame's SDL calls made again
// directly (bench/sdl_floor.h), in a second opening of the window traced for it, so the tracing
// costs nothing in our figures.

#include <benchmark/benchmark.h>

#include <functional>

namespace wndtest {
class WindowEnv;
}

namespace benchutil {

// One opening of window nId and `frames` frames after it per iteration.
void windowFrames(benchmark::State& state, int nId, int frames = 120);

// The same with work of the case's own before each frame (frame counts from 0 after the
// opening); the frames marked by `watched` (asked after each frame) are reported apart too: their
// worst, and that worst against the floor's 99th percentile.
void windowFramesWith(benchmark::State& state, int nId, int frames,
                      const std::function<void(wndtest::WindowEnv&, int frame)>& beforeFrame,
                      const std::function<bool(int frame)>& watched);

}  // namespace benchutil

// A benchmark of window nId, named after what a player calls it.
#define WINDOW_FRAMES_BENCHMARK(name, nId)                                                      \
    static void name(benchmark::State& state) { benchutil::windowFrames(state, nId); }         \
    BENCHMARK(name)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()

#endif
