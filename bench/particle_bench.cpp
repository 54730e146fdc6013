// One frame with 2,000 live particles (update and draw), as a share of the 16.7 ms frame budget,
// beside an empty frame of the same director measured in the same run. Recorded drawing shows
// the particle system's own cost; the software renderer adds the rasterising of the quads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"

// Measures a frame as one step of the test harness. particleFrames first collects empty frames on
// a harness of its own, then builds a second one, adds the fountain and lets it fill before the
// measured loop begins. Both harnesses get the same size and drawing mode, so the difference
// between their medians is taken as the fountain's cost.
USING_NS_CC;

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;

double frameMs(testkit::Harness& h)
{
    return benchutil::timeMs([&] { h.step(1); });
}

CCParticleSystemQuad* makeFountain()
{
    // 2,000 particles living 2 s, emitted at 1,000 a second: full after two seconds and kept full.
    CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(2000);
    // The measured run can last 300 frames, five seconds at 60 a second, so emission must not end
    // by itself.
    p->setDuration(kCCParticleDurationInfinity);
    p->setLife(2.0f);
    p->setEmissionRate(1000.0f);
    p->setAngle(90);
    p->setAngleVar(40);
    p->setSpeed(150);
    p->setSpeedVar(50);
    p->setGravity(ccp(0, -60));
    p->setRadialAccel(5);
    p->setTangentialAccel(10);
    p->setPosVar(ccp(200, 10));
    p->setStartSize(24);
    p->setStartSizeVar(8);
    p->setEndSize(6);
    p->setStartSpin(0);
    p->setEndSpin(180);
    p->setStartColor(ccc4f(1, 0.6f, 0.2f, 1));
    p->setStartColorVar(ccc4f(0, 0.2f, 0.2f, 0));
    p->setEndColor(ccc4f(1, 0.1f, 0, 0));
    p->setPosition(ccp(568, 100));
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int x = (int)(i / 4) % 16 - 8, y = (int)(i / 4) / 16 - 8;
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        // Alpha falls with the squared distance from the centre: 255 at (0, 0), 255 - 49 * 4 = 59
        // at (7, 0), and at (-8, 0) the sum is -1, which max lifts to 0 before the cast could wrap
        // it.
        pixels[i + 3] = (unsigned char)std::max(0, 255 - (x * x + y * y) * 4);
    }
    CCTexture2D* t = new CCTexture2D();
    t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, CCSizeMake(16, 16));
    p->setTexture(t);
    // The particle system retains the texture, so this gives up only the reference that came from
    // new.
    t->release();
    p->setBlendAdditive(true);
    return p;
}

void particleFrames(benchmark::State& state, testkit::Harness::Drawing drawing)
{
    std::vector<double> empty;
    {
        // The block ends this harness before the next one is built, since both scenes run on the
        // one shared director.
        testkit::Harness h(1, 1136, 640, drawing);
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        h.step(10);
        for (int i = 0; i < 200; ++i) empty.push_back(frameMs(h));
    }
    testkit::Harness h(1, 1136, 640, drawing);
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CCParticleSystemQuad* p = makeFountain();
    scene->addChild(p);
    // At 60 frames a second this is 2.5 s, past the two seconds the fountain needs to fill.
    h.step(150);
    std::vector<double> frames;
    unsigned int live = 0;
    for (auto _ : state) {
        frames.push_back(frameMs(h));
        live += p->getParticleCount();
    }
    double withParticles = medianMs(frames), base = medianMs(empty);
    state.counters["live_particles"] = (double)live / std::max<size_t>(1, frames.size());
    state.counters["frame_budget_share"] = withParticles / kBudgetMs;
    state.counters["empty_frame_budget_share"] = base / kBudgetMs;
    // With medians of 5 ms and 1 ms, the particles take 4 ms, about 0.24 of a 16.7 ms budget.
    state.counters["particles_budget_share"] = (withParticles - base) / kBudgetMs;
}

void BM_Particles2000_Recorded(benchmark::State& state) { particleFrames(state, testkit::Harness::kRecorded); }
void BM_Particles2000_SoftwarePixels(benchmark::State& state) { particleFrames(state, testkit::Harness::kPixels); }

}  // namespace

BENCHMARK(BM_Particles2000_Recorded)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Particles2000_SoftwarePixels)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_MAIN();
