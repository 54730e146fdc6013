// A busy window frame: 20 skeleton widgets of 10 looping parts each and 3 particle effects of
// 200 live particles, updated and drawn with the recording renderer, as a share of the 16.7 ms
// frame budget beside an empty frame measured in the same run. And the cost of a second effect
// made from one particle file through the particle data cache, as a ratio to the engine's own
// path, which parses the plist every time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "frame_budget.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "particle_nodes/CCParticleDataCache.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

using benchutil::Clock;
using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kParts = 10;

// A 4x4 PNG in a zlib stream, Base64: the effects' texture travels inside the plist.
const char* const kEmbeddedTexture =
    "eNrrDPBz5+WS4mJgYOD19HAJAtIsIMzBBiRXfpxXB6SEPF0cQypuJQtYJn6WlzSeoMfAEL9DsfBSf8xaoCyDp6ufyzqnhCYAPtASXg==";

double frameMs(testkit::Harness& h)
{
    return timeMs([&h] { h.step(1); });
}

// Part images live in the sprite-frame cache, where the resource manager looks first.
void registerPartImages()
{
    std::vector<unsigned char> pixels(32 * 32 * 4, 200);
    for (int i = 0; i < kParts; ++i) {
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 32, 32, CCSizeMake(32, 32));
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(t, CCRectMake(0, 0, 32, 32));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, ("part" + std::to_string(i) + ".png").c_str());
        t->release();
    }
}

// Ten parts two levels deep under one root, each moving, turning and fading over 24 frames and
// switching its image half way.
std::string skeletonFile()
{
    std::string tree, data, skin;
    for (int tag = 1; tag <= kParts; ++tag) {
        int parent = tag == 1 ? -1 : (tag <= 5 ? 1 : tag - 4);
        tree += "<NodeTier Tag=\"" + std::to_string(tag) + "\" ParentTag=\"" + std::to_string(parent) + "\"/>";
        data += "<NodeData Tag=\"" + std::to_string(tag) + "\" AnchorX=\"0.5\" AnchorY=\"0.5\">";
        for (int f : {0, 12, 24}) {
            data += "<FrameData Frame=\"" + std::to_string(f) + "\" PosX=\"" + std::to_string(10 + f) +
                    "\" PosY=\"" + std::to_string(tag * 3) + "\" ScaleX=\"1\" ScaleY=\"1\" Rot=\"" +
                    std::to_string(f * 15) + "\" Opacity=\"" + std::to_string(255 - f * 5) + "\"/>";
        }
        data += "</NodeData>";
        skin += "<KeyFrameAnim Tag=\"" + std::to_string(tag) + "\"><FrameData Frame=\"0\" Name=\"part" +
                std::to_string(tag - 1) + ".png\"/><FrameData Frame=\"12\" Name=\"part" +
                std::to_string(tag % kParts) + ".png\"/></KeyFrameAnim>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SkeletonParts><SkeletonTree>" + tree +
           "</SkeletonTree><SkeletonAction TotalFrame=\"24\" Rate=\"24\">" + data +
           "</SkeletonAction><SkeletonSkin>" + skin + "</SkeletonSkin></SkeletonParts>";
}

// 200 particles living 1 s, emitted at 200 a second: full after a second and kept full.
std::string effectFile()
{
    const char* entries[][2] = {
        {"maxParticles", "200"}, {"particleLifespan", "1"}, {"duration", "-1"}, {"angle", "90"},
        {"angleVariance", "40"}, {"speed", "80"}, {"speedVariance", "20"}, {"gravityy", "-40"},
        {"startParticleSize", "12"}, {"finishParticleSize", "4"}, {"startColorRed", "1"}, {"startColorGreen", "0.8"},
        {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"sourcePositionVariancex", "20"},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "1"}, {"textureFileName", "spark.png"},
        {"textureImageData", kEmbeddedTexture}};
    std::string body;
    for (const auto& e : entries) body += std::string("<key>") + e[0] + "</key><string>" + e[1] + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// The skeleton cache keeps each record, with the part frames it resolved, for the process,
// while every run here starts a harness with a new renderer that cannot draw the last one's
// textures. Each run's skeleton file gets a name of its own, so every repetition reads its
// parts afresh and draws the same.
struct Files
{
    testkit::TempDir dir;
    std::string skeleton;
    Files()
    {
        static int s_nRuns = 0;
        skeleton = "busy" + std::to_string(++s_nRuns) + ".sdp";
        dir.write(skeleton, skeletonFile());
        dir.write("sparks.plist", effectFile());
        CCFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    }
};

void BM_BusyWindowFrame_Recorded(benchmark::State& state)
{
    Files files;
    std::vector<double> empty;
    {
        testkit::Harness h;
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        h.step(10);
        for (int i = 0; i < 200; ++i) empty.push_back(frameMs(h));
    }
    testkit::Harness h;
    CCFileUtils::sharedFileUtils()->setSearchPaths({files.dir.path()});
    registerPartImages();
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    for (int i = 0; i < 20; ++i) {
        CUINode_Skeleton* w = static_cast<CUINode_Skeleton*>(CUINode::createUINode(E_UINodeType_Skeleton, true));
        w->createNode();
        w->setSkeletonWithFile(files.skeleton.c_str());
        w->setPosition(ccp(60.0f + (i % 5) * 200, 100.0f + (i / 5) * 130));
        scene->addChild(w);
        w->setActionLoop(true);
        w->playAction(false);
    }
    std::vector<CCParticleSystem*> effects;
    for (int i = 0; i < 3; ++i) {
        CUINode_Effect* w = static_cast<CUINode_Effect*>(CUINode::createUINode(E_UINodeType_Effect, true));
        w->setEffectByFile("sparks.plist");
        w->setPosition(ccp(300.0f + i * 250, 320));
        scene->addChild(w);
        w->getEffect()->resetSystem();
        effects.push_back(w->getEffect());
    }
    h.step(90);
    std::vector<double> frames;
    double draws = 0, live = 0;
    for (auto _ : state) {
        frames.push_back(frameMs(h));
        draws += (double)h.drawList().size();
        for (CCParticleSystem* e : effects) live += e->getParticleCount();
    }
    double busy = medianMs(frames), base = medianMs(empty);
    double n = (double)std::max<size_t>(1, frames.size());
    if (draws != n * (20 * kParts + 3)) state.SkipWithError("a skeleton part or an effect was not drawn");
    state.counters["draws_per_frame"] = draws / n;
    state.counters["live_particles"] = live / n;
    state.counters["frame_budget_share"] = busy / kBudgetMs;
    state.counters["empty_frame_budget_share"] = base / kBudgetMs;
    state.counters["widgets_budget_share"] = (busy - base) / kBudgetMs;
}

// Alternates the two ways of making the effect from one file, after a first one filled the
// cache and the texture cache, and reports cache path / plist path.
void BM_SecondEffect_CacheVsPlist(benchmark::State& state)
{
    Files files;
    testkit::Harness h;
    CCFileUtils::sharedFileUtils()->setSearchPaths({files.dir.path()});
    std::string path = files.dir.file("sparks.plist");
    CCParticleSystemQuad::create(path.c_str());
    CCParticleDataCache::shared()->getParticleDataByFileName(path);
    double cacheNs = 0, plistNs = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        CCParticleSystemQuad* cached = new CCParticleSystemQuad();
        bool ok = cached->initFromDataCacheWithFile(path.c_str());
        Clock::time_point t1 = Clock::now();
        CCParticleSystemQuad* parsed = new CCParticleSystemQuad();
        ok = parsed->initWithFile(path.c_str()) && ok;
        Clock::time_point t2 = Clock::now();
        cached->release();
        parsed->release();
        if (!ok) state.SkipWithError("an effect did not load");
        cacheNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plistNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = (double)std::max<benchmark::IterationCount>(1, state.iterations());
    state.counters["cache_path_us"] = cacheNs / n / 1000.0;
    state.counters["plist_path_us"] = plistNs / n / 1000.0;
    state.counters["cache_over_plist"] = plistNs > 0 ? cacheNs / plistNs : 0;
}

}  // namespace

BENCHMARK(BM_BusyWindowFrame_Recorded)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SecondEffect_CacheVsPlist)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
