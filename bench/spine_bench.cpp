// Thirty animated figures (the fight's heroes, enemies and effects) updated and drawn per frame,
// as a share of the 16.7 ms frame budget. The baseline, measured in the same run, is the same
// frame's triangles replayed straight to the renderer: what is left is the skeleton work.
// Also the cost of creating one figure from its files (battles create effects by the dozen),
// against rapidjson's own DOM parse of the same skeleton file.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include "cocos2d.h"
#include "platform/CCFileUtils.h"
#include "spine/SkeletonAnimation.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using spine::SkeletonAnimation;

namespace {

// The vertices and indices are copied because the caller's arrays need only last for the draw
// call; the texture is kept as a handle, so a replay needs that texture still loaded.
struct Call
{
    CCRenderHandle texture;
    ccBlendFunc blend;
    std::vector<CCRenderVertex> vertices;
    std::vector<unsigned short> indices;
};

// Records one frame's calls while passing them on to the real renderer.
class Tap : public CCNullRenderer
{
public:
    explicit Tap(CCRenderBackend* real) : m_real(real) {}
    std::vector<Call> calls;
    // Copies the arrays before forwarding, so a tapped frame costs more than a normal one and must
    // not be timed.
    void drawTriangles(CCRenderHandle texture, const CCRenderVertex* v, int n, const unsigned short* idx, int ni,
                       const ccBlendFunc& blend) override
    {
        calls.push_back({texture, blend, std::vector<CCRenderVertex>(v, v + n), std::vector<unsigned short>(idx, idx + ni)});
        m_real->drawTriangles(texture, v, n, idx, ni, blend);
    }
    // These forwards keep the tapped frame whole on the real renderer; without them the null base
    // would swallow the call.
    void beginFrame(int w, int h) override { m_real->beginFrame(w, h); }
    void endFrame() override { m_real->endFrame(); }
    void clear(const ccColor4F& c) override { m_real->clear(c); }
    void setTarget(CCRenderHandle t) override { m_real->setTarget(t); }

private:
    // Not owned: it must outlive the tap.
    CCRenderBackend* m_real;
};

// Draws recorded calls again, already in target pixels.
class Replay : public CCNode
{
public:
    std::vector<Call> calls;
    // Ignores the node's own transform, and looks the renderer up at draw time, so it follows
    // whichever one is current.
    void draw() override
    {
        for (const Call& c : calls)
            CCRenderBackend::current()->drawTriangles(c.texture, c.vertices.data(), (int)c.vertices.size(),
                                                      c.indices.data(), (int)c.indices.size(), c.blend);
    }
};

void addFigures(CCScene* scene)
{
    struct Kind
    {
        const char* name;
        const char* animation;
    } kinds[] = {{"hero0001", "idle"},    {"hero0002", "attack"},  {"hero0003", "run"},
                 {"monster0001", "run"},  {"monster0001", "hit"},  {"xiaoshi", "play"},
                 {"zhuanguang_win", "play"}, {"explode", "play"}, {"aim", "play2"}, {"gold_drop", "play"}};
    for (int i = 0; i < 30; ++i) {
        // Each kind appears three times, once per row. For example i = 13 is kind 3, monster0001
        // running, at x = 80 + 300 = 380 and y = 120 + 180 = 300, mirrored because 13 is odd.
        const Kind& k = kinds[i % 10];
        SkeletonAnimation* s = SkeletonAnimation::createWithFile((std::string(k.name) + ".json").c_str(),
                                                                 (std::string(k.name) + ".atlas").c_str(), 1.0f);
        // A figure that fails to load is left out of the probe and the measured scene alike, so
        // the two stay comparable.
        if (!s) continue;
        s->setPosition(ccp(80 + (i % 10) * 100.0f, 120 + (i / 10) * 180.0f));
        if (i % 2) s->setScaleX(-1);
        // Looping keeps short animations moving through all the timed frames.
        s->setAnimation(0, k.animation, true);
        scene->addChild(s);
    }
}

double medianFrameSeconds(testkit::Harness& h, int frames)
{
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        h.step(1);
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    // For 120 frames this is t[60], the upper of the two middle values, so a few slow frames
    // barely move it. frames must be at least 1.
    return t[t.size() / 2];
}

void BM_ThirtyFigures(benchmark::State& state)
{
    bool pixels = state.range(0) != 0;
    testkit::Harness h(1, 1136, 640, pixels ? testkit::Harness::kPixels : testkit::Harness::kRecorded);
    CCFileUtils::sharedFileUtils()->addSearchPath(TARNELS_SAMPLES_DIR);

    // Baseline: one frame of the figures, recorded, then replayed alone.
    CCScene* probe = CCScene::create();
    addFigures(probe);
    CCDirector::sharedDirector()->runWithScene(probe);
    // Moves the animations on from their first pose before a frame is recorded.
    h.step(20);
    CCRenderBackend* real = CCRenderBackend::current();
    Tap tap(real);
    // The tap is current for exactly one step, so its calls are one frame's; the real renderer
    // goes back before the replay is timed.
    CCRenderBackend::setCurrent(&tap);
    h.step(1);
    CCRenderBackend::setCurrent(real);
    CCScene* replayScene = CCScene::create();
    Replay* replay = new Replay();
    // A copy, since the tap's own list is still counted for draw_calls at the end.
    replay->calls = tap.calls;
    replayScene->addChild(replay);
    // The scene's reference is now the only one, so the node goes when the scene does.
    replay->release();
    CCDirector::sharedDirector()->replaceScene(replayScene);
    // The director switches scenes on a later frame, so these untimed steps keep the switch out of
    // the median.
    h.step(5);
    double baseline = medianFrameSeconds(h, 120);

    CCScene* scene = CCScene::create();
    addFigures(scene);
    CCDirector::sharedDirector()->replaceScene(scene);
    h.step(5);
    for (auto _ : state) h.step(1);

    double perFrame = 0;
    // The rate divides by the measured seconds and the inversion turns it over, leaving time per
    // frame over 1/60 s. For example, 1000 frames in 2 s give 16.67 / 2 = 8.33, inverted to 0.12.
    state.counters["budget_share"] =
        benchmark::Counter(state.iterations() * (1.0 / 60.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Timed the same way as the baseline, harness overhead included on both sides, so the ratio
    // compares like with like.
    perFrame = medianFrameSeconds(h, 120);
    state.counters["vs_replayed_triangles"] = perFrame / baseline;
    state.counters["draw_calls"] = (double)tap.calls.size();
}

void BM_CreateFromFiles(benchmark::State& state, const char* name)
{
    testkit::Harness h;
    CCFileUtils::sharedFileUtils()->addSearchPath(TARNELS_SAMPLES_DIR);
    std::string json = std::string(name) + ".json", atlas = std::string(name) + ".atlas";

    unsigned long size = 0;
    // The buffer belongs to the caller, hence the delete[] after the copy. Reading here, before
    // the clock starts, leaves the baseline as parsing alone.
    unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(
        CCFileUtils::sharedFileUtils()->fullPathForFilename(json.c_str()).c_str(), "rb", &size);
    std::string text((const char*)bytes, size);
    delete[] bytes;
    const int kBaselineRuns = 200;
    auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < kBaselineRuns; ++i) {
        // A new document per run, so its allocation and release count in the mean.
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    double baseline = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count() / kBaselineRuns;

    double total = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        SkeletonAnimation* s = SkeletonAnimation::createWithFile(json.c_str(), atlas.c_str(), 1.0f);
        // Summed apart from the library's own timing, so the ratio below covers creation only,
        // without the pause, the resume or the freeing.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        CCPoolManager::sharedPoolManager()->pop();  // frees the figure, as the frame's end would
        state.ResumeTiming();
    }
    // Mean creation time over mean parse time: 100 figures in 0.05 s against a 0.0001 s parse give
    // 5.
    state.counters["vs_rapidjson_dom"] = total / state.iterations() / baseline;
    state.counters["json_bytes"] = (double)text.size();
}

}  // namespace

BENCHMARK_CAPTURE(BM_CreateFromFiles, hero, "hero0001")->Unit(benchmark::kMicrosecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CreateFromFiles, effect, "xiaoshi")->Unit(benchmark::kMicrosecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);
// Argument 0 runs on the recorded renderer and 1 on the pixel one. Each repetition calls the
// function anew, so it measures its own baseline.
BENCHMARK(BM_ThirtyFigures)->Arg(0)->Arg(1)->ArgNames({"pixels"})->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
