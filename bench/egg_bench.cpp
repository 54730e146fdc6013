// The egg puzzle's busiest frames: a chain reaction on a board of 40 bombs. One bomb is lit, its
// blast lights the bombs it hits, theirs the next ones, until the board is cleared and the refill
// starts; every frame of the chain is the engine's step and the sub-state-9 pass of the egg's
// update (explosions, blast cells, effect sprites). The figure is the chain's worst frame as a
// share of the 16.7 ms budget, beside a floor measured in the same loop: the engine alone stepping
// that frame's nodes (the blast sprites and the pearls' skeleton effects with their actions),
// that is the same frame without the egg's own update. The blast sprites alone, made and stepped
// by the engine on the same frames, are reported beside it. Run on the window-test kit's driver
// (recorded drawing) with the egg's real screen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/GameState_Egg.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/UIWindow.h"
#include "WindowDriver.h"
#include "director/CCDirector.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "actions/CCAnimate.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionInstant.h"
#include "frame_budget.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const float kDt = 1.0f / 60;
const int kMaxChainFrames = 60 * 20;
const int kBombTypes[4] = {3, 6, 7, 2};  // cross, row, column, square

// Per frame of the chain: its time, and the effect sprites it started.
struct ChainRun
{
    std::vector<double> frameMs;
    std::vector<double> stepMs;  // the engine's part of each frame
    std::vector<int> spritesPerFrame;
    std::vector<int> effectsPerFrame;  // skeleton effects the egg's update started on the frame
    std::vector<double> updateMs;      // the egg's part of each frame
};

class EggChain
{
public:
    EggChain()
    {
        CGameStateManager::shared()->changeToGameState(eGameState_Egg);
        egg = CGameState_Egg::shared();
        effects = egg->getUI() ? egg->getUI()->getUINodeByName("Custom_Effect") : nullptr;
    }
    ~EggChain()
    {
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
    }
    bool ready() const { return egg && effects; }

    // A fresh round whose 40 cells are bombs of four kinds, colours without lines, one of them lit.
    void prepare()
    {
        egg->loadSCActLevel(0, 0);  // no such level: a board without limits
        EggLevelPearlPanel* pPanel = egg->getPanel();
        EggPearl* pFirst = pPanel->getPearl(0);
        pFirst->setPearlType(3);
        egg->setBonusMode(true);  // lights the one bomb and starts the move's phases
        for (int i = 1; i < EggLevelConfig::CellCount; ++i) {
            EggPearl* p = pPanel->getPearl(i);
            p->setColor(2 + ((i % 8) + 2 * (i / 8)) % 4);
            p->setPearlType(kBombTypes[i % 4]);
        }
    }

    // The chain as the program runs it: the engine's step, then the egg's update, until the
    // refill starts.
    ChainRun chain()
    {
        ChainRun run;
        for (int f = 0; f < kMaxChainFrames && egg->getSubState() != 5; ++f) {
            const double stepMs = benchutil::timeMs([&] { d.step(1); });
            const unsigned before = effects->getChildrenCount();
            const int effectsBefore = pearlEffects();
            const double updateMs = benchutil::timeMs([&] { egg->update(kDt); });
            run.frameMs.push_back(stepMs + updateMs);
            run.stepMs.push_back(stepMs);
            run.updateMs.push_back(updateMs);
            run.effectsPerFrame.push_back(std::max(0, pearlEffects() - effectsBefore));
            const int started = (int)effects->getChildrenCount() - (int)before;
            run.spritesPerFrame.push_back(started > 0 ? started : 0);
        }
        for (int f = 0; f < 60; ++f) {
            d.step(1);
            egg->update(kDt);
        }
        return run;
    }

    // The skeleton effects on the pearls' nodes (the lit bombs' bursts).
    int pearlEffects() const
    {
        int n = 0;
        for (int i = 0; i < EggLevelConfig::CellCount; ++i) n += (int)egg->getPanel()->getPearl(i)->getPearlNode()->getChildrenCount();
        return n;
    }

    // The floor of each frame: the same blast sprites with the same animation started on the same
    // frames, stepped by the engine alone; with effects, also the same skeleton bursts with the
    // same actions on the pearls' nodes, each frame's step before what it starts, as in the chain.
    std::vector<double> floor(const std::vector<int>& spritesPerFrame, const std::vector<int>* effectsPerFrame = nullptr)
    {
        CCAnimation* pAnimation = CCAnimationCache::sharedAnimationCache()->animationByName("bombexp");
        std::vector<double> out;
        for (size_t f = 0; f < spritesPerFrame.size(); ++f) {
            const int n = spritesPerFrame[f];
            const int nEffects = effectsPerFrame && f < effectsPerFrame->size() ? (*effectsPerFrame)[f] : 0;
            out.push_back(benchutil::timeMs([&] {
                // As in the chain, what a frame starts is stepped from the next frame on.
                if (effectsPerFrame) d.step(1);
                for (int k = 0; k < nEffects; ++k) {
                    CCNode* pNode = egg->getPanel()->getPearl(k % EggLevelConfig::CellCount)->getPearlNode();
                    spine::SkeletonAnimation* pEffect =
                        spine::SkeletonAnimation::createWithFile("zhuzibaozha.json", "zhuzibaozha.atlas", 1.0f);
                    if (!pEffect) continue;
                    pNode->addChild(pEffect, 3);
                    pEffect->setPosition(ccp(54.0f, 54.0f));
                    pEffect->setAnimation(0, "play", false);
                    pEffect->runAction(CCSequence::create(CCDelayTime::create(2.0f), CCRemoveSelf::create(true), nullptr));
                }
                for (int k = 0; k < n && pAnimation; ++k) {
                    CCSprite* pSprite = CCSprite::create();
                    pSprite->setRotation(k % 2 ? 90.0f : 0.0f);
                    pSprite->setScaleX(2.0f);
                    pSprite->setScaleY(10.0f);
                    pSprite->setPosition(ccp(54.0f + 108.0f * (k % 8), 108.0f * (k % 5)));
                    pSprite->runAction(CCSequence::create(CCAnimate::create(pAnimation), CCRemoveSelf::create(), nullptr));
                    effects->addChild(pSprite);
                }
                if (!effectsPerFrame) d.step(1);
            }));
        }
        for (int f = 0; f < 60; ++f) d.step(1);
        return out;
    }

    windowkit::WindowDriver d;
    CGameState_Egg* egg = nullptr;
    CCNode* effects = nullptr;
};

void BM_EggChainReaction(benchmark::State& state)
{
    EggChain bench;
    if (!bench.ready()) {
        state.SkipWithError("the egg's screen did not open");
        return;
    }
    bench.prepare();
    bench.chain();  // textures and frames loaded once
    // Each frame's median over the repetitions, so a frame the shared machine interrupted once
    // does not become the figure; the worst frame is the worst of those medians.
    std::vector<std::vector<double>> chainFrames, stepFrames, floorFrames, effectsFloorFrames, updateFrames;
    int nSprites = 0, worstEffects = 0;
    for (auto _ : state) {
        bench.prepare();
        const ChainRun run = bench.chain();
        const std::vector<double> floorMs = bench.floor(run.spritesPerFrame);
        const std::vector<double> effectsFloorMs = bench.floor(run.spritesPerFrame, &run.effectsPerFrame);
        if (effectsFloorFrames.size() < effectsFloorMs.size()) effectsFloorFrames.resize(effectsFloorMs.size());
        for (size_t f = 0; f < effectsFloorMs.size(); ++f) effectsFloorFrames[f].push_back(effectsFloorMs[f]);
        if (updateFrames.size() < run.updateMs.size()) updateFrames.resize(run.updateMs.size());
        for (size_t f = 0; f < run.updateMs.size(); ++f) updateFrames[f].push_back(run.updateMs[f]);
        worstEffects = 0;
        for (int n : run.effectsPerFrame) worstEffects = std::max(worstEffects, n);
        if (chainFrames.size() < run.frameMs.size()) chainFrames.resize(run.frameMs.size());
        if (stepFrames.size() < run.stepMs.size()) stepFrames.resize(run.stepMs.size());
        for (size_t f = 0; f < run.stepMs.size(); ++f) stepFrames[f].push_back(run.stepMs[f]);
        if (floorFrames.size() < floorMs.size()) floorFrames.resize(floorMs.size());
        for (size_t f = 0; f < run.frameMs.size(); ++f) chainFrames[f].push_back(run.frameMs[f]);
        for (size_t f = 0; f < floorMs.size(); ++f) floorFrames[f].push_back(floorMs[f]);
        nSprites = 0;
        for (int n : run.spritesPerFrame) nSprites += n;
    }
    double worstMs = 0, floorMs = 0, spritesMs = 0;
    size_t worstFrame = 0;
    for (size_t f = 0; f < chainFrames.size(); ++f) {
        const double ms = benchutil::medianMs(chainFrames[f]);
        if (ms > worstMs) {
            worstMs = ms;
            worstFrame = f;
        }
    }
    if (worstFrame < stepFrames.size()) floorMs = benchutil::medianMs(stepFrames[worstFrame]);
    if (worstFrame < floorFrames.size()) spritesMs = benchutil::medianMs(floorFrames[worstFrame]);
    double effectsMs = 0, updateMs = 0;
    if (worstFrame < effectsFloorFrames.size()) effectsMs = benchutil::medianMs(effectsFloorFrames[worstFrame]);
    if (worstFrame < updateFrames.size()) updateMs = benchutil::medianMs(updateFrames[worstFrame]);
    state.counters["worst_frame_budget_share"] = worstMs / benchutil::kBudgetMs;
    state.counters["floor_budget_share"] = floorMs / benchutil::kBudgetMs;
    state.counters["ratio_to_floor"] = floorMs > 0 ? worstMs / floorMs : 0;
    state.counters["blast_sprites_budget_share"] = spritesMs / benchutil::kBudgetMs;
    state.counters["worst_frame_update_budget_share"] = updateMs / benchutil::kBudgetMs;
    // The worst frame's sprites and skeleton effects made and stepped by the engine alone.
    state.counters["effects_floor_budget_share"] = effectsMs / benchutil::kBudgetMs;
    state.counters["ratio_to_effects_floor"] = effectsMs > 0 ? worstMs / effectsMs : 0;
    state.counters["most_effects_in_a_frame"] = worstEffects;
    state.counters["worst_frame"] = (double)worstFrame;
    state.counters["chain_frames"] = (double)chainFrames.size();
    state.counters["effect_sprites"] = nSprites;
}
BENCHMARK(BM_EggChainReaction)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("egg_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
