// The shared harness of the per-window frame benchmarks (see window_frames.h).

#include "window_frames.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend_sdl/CCSDLPlatform.h"
#include "frame_budget.h"
#include "gallery_shot.h"
#include "sdl_floor.h"
#include "window_test_env.h"

namespace benchutil {

namespace {

struct FrameFigures
{
    double first = 0, p50 = 0, p99 = 0, worst = 0;  // ms; the last three after the first frame
};

// The opening frame is kept apart, since it would otherwise dominate the percentiles. The later
// frames are copied and sorted, so the caller's vector keeps its frame order, which
// windowFramesWith needs to look up watched frames by index. With no frames all figures stay 0,
// and with one only first is set.
FrameFigures figuresOf(const std::vector<double>& ms)
{
    FrameFigures f;
    if (ms.empty()) return f;
    f.first = ms[0];
    std::vector<double> rest(ms.begin() + 1, ms.end());
    if (rest.empty()) return f;
    std::sort(rest.begin(), rest.end());
    f.p50 = rest[rest.size() / 2];
    // Integer arithmetic picks the rank: 120 frames leave 119 here, 119 * 99 / 100 = 117, so p99
    // is the second slowest frame and worst is index 118. The min keeps the index inside the
    // vector.
    f.p99 = rest[std::min(rest.size() - 1, rest.size() * 99 / 100)];
    f.worst = rest.back();
    return f;
}

double share(double ms) { return ms / kBudgetMs * 100; }

// Pages this thread touched for the first time so far: a fresh page costs far more than its drawing.
long freshPages()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The frame's CPU time on this thread: a shared machine's waits for a core stay out of it.
template <class Fn>
double cpuMs(Fn fn)
{
    timespec t0, t1;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    fn();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    // The nanosecond difference may be negative when a second boundary is crossed, and the sum
    // still comes out right: 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
    return (double)(t1.tv_sec - t0.tv_sec) * 1e3 + (double)(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// Each frame's time, or with floor each frame's SDL calls made again directly; beforeFrame runs
// untimed before each frame, and the frames watched names are listed in watchedFrames.
bool runWindow(int nId, int frames, bool floor, std::vector<double>& ms,
               const std::function<void(wndtest::WindowEnv&, int)>& beforeFrame = nullptr,
               const std::function<bool(int)>& watched = nullptr, std::vector<int>* watchedFrames = nullptr)
{
    // The final check compares the size of ms with frames, so entries left from an earlier run
    // would break it. watchedFrames is not cleared but appended to.
    ms.clear();
    // WINDOW_FRAMES_SLOW=1 lists the frames over half the budget; WINDOW_FRAMES_SLOW=P, those over
    // P % of it (P from 2 up).
    const char* slowEnv = std::getenv("WINDOW_FRAMES_SLOW");
    const bool slow = slowEnv != nullptr;
    // Any set value turns the listing on, even 0 or text that atof reads as 0; values below 2 fall
    // back to 50 %.
    const double slowPct = slow && std::atof(slowEnv) >= 2 ? std::atof(slowEnv) : 50;
    gallery::Picture unused;
    gallery::Shot shot = gallery::shootWindow(nId, unused, nullptr, nullptr, [&](wndtest::WindowEnv& env) {
        cocos2d::CCSDLRenderer* renderer = cocos2d::CCSDLPlatform::shared()->renderer();
        std::vector<SDLCall> calls;
        for (int i = 0; i < frames; ++i) {
            if (beforeFrame) beforeFrame(env, i);
            // The destructor asks watched at the end of each pass, also when the timed branch
            // leaves by continue, so the question always comes after the frame has run. Each pass
            // pushes one time, which makes i the frame's index in ms as well.
            struct Watch
            {
                const std::function<bool(int)>& watched;
                std::vector<int>* pFrames;
                int i;
                ~Watch()
                {
                    if (watched && pFrames && watched(i)) pFrames->push_back(i);
                }
            } watch{watched, watchedFrames, i};
            if (!floor) {
                // Both counters are read outside cpuMs, so reading them adds nothing to the
                // frame's time.
                const long nPagesBefore = freshPages();
                const unsigned nTargetsBefore = renderer->targetsMade();
                ms.push_back(cpuMs([&] { env.step(1); }));
                if (slow && ms.back() > kBudgetMs * slowPct / 100)
                    std::fprintf(stderr, "window %d frame %d: %.1f ms, %ld fresh pages, %u targets made\n", nId, i,
                                 ms.back(), freshPages() - nPagesBefore, renderer->targetsMade() - nTargetsBefore);
                continue;
            }
            // Only this frame's calls may be replayed. The step that records them is untimed; ms
            // receives the replay alone.
            calls.clear();
            renderer->setCallTrace(&calls);
            env.step(1);
            renderer->setCallTrace(nullptr);
            ms.push_back(cpuMs([&] { drawFloor(renderer->sdlRenderer(), calls); }));
        }
    });
    // A window that was not drawn, or a run with fewer times than frames, counts as failed.
    return shot == gallery::Shot::Drawn && (int)ms.size() == frames;
}



}  // namespace

void windowFramesWith(benchmark::State& state, int nId, int frames,
                      const std::function<void(wndtest::WindowEnv&, int frame)>& beforeFrame,
                      const std::function<bool(int frame)>& watched)
{
    FrameFigures ours, plain;
    double watchedWorst = 0;
    int nWatched = 0;
    for (auto _ : state) {
        std::vector<double> ms, floorMs;
        std::vector<int> watchedFrames;
        // The floor's run gets the same beforeFrame, so both openings go through the same work,
        // but only the first collects watched frames.
        if (!runWindow(nId, frames, false, ms, beforeFrame, watched, &watchedFrames) ||
            !runWindow(nId, frames, true, floorMs, beforeFrame)) {
            state.SkipWithError(("window " + std::to_string(nId) + " did not open").c_str());
            return;
        }
        ours = figuresOf(ms);
        plain = figuresOf(floorMs);
        watchedWorst = 0;
        nWatched = (int)watchedFrames.size();
        for (int i : watchedFrames) watchedWorst = std::max(watchedWorst, ms[i]);
    }
    // Without a watched frame the worst would read as a perfect 0, so the case is reported as an
    // error instead. An empty watched function ends here too.
    if (nWatched == 0) {
        state.SkipWithError("no frame of the watched work came");
        return;
    }
    state.counters["p99_%"] = share(ours.p99);
    state.counters["floor_p99_%"] = share(plain.p99);
    state.counters["p99_x_floor"] = plain.p99 > 0 ? ours.p99 / plain.p99 : 0;
    state.counters["watched_frames"] = nWatched;
    state.counters["watched_worst_%"] = share(watchedWorst);
    state.counters["watched_worst_x_floor_p99"] = plain.p99 > 0 ? watchedWorst / plain.p99 : 0;
}

void windowFrames(benchmark::State& state, int nId, int frames)
{
    // Declared outside the loop because the counters are set after it; with several iterations the
    // last one's figures are reported.
    FrameFigures ours, plain;
    for (auto _ : state) {
        std::vector<double> ms, floorMs;
        if (!runWindow(nId, frames, false, ms) || !runWindow(nId, frames, true, floorMs)) {
            state.SkipWithError(("window " + std::to_string(nId) + " did not open").c_str());
            return;
        }
        ours = figuresOf(ms);
        plain = figuresOf(floorMs);
    }
    state.counters["first_%"] = share(ours.first);
    state.counters["p50_%"] = share(ours.p50);
    state.counters["p99_%"] = share(ours.p99);
    state.counters["worst_%"] = share(ours.worst);
    state.counters["floor_p50_%"] = share(plain.p50);
    state.counters["floor_p99_%"] = share(plain.p99);
    state.counters["floor_worst_%"] = share(plain.worst);
    state.counters["p99_x_floor"] = plain.p99 > 0 ? ours.p99 / plain.p99 : 0;
}

}  // namespace benchutil

// The window files only register their cases, and this main runs those linked with it.
BENCHMARK_MAIN();
