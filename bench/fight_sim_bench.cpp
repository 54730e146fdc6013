// The headless fight's speed: the sample stage played whole by the fight harness (seeded, 1/60 s
// a frame, the scripted then chosen drags, the enemy on the board AI) against the stand-in
// server, reported as simulated seconds per wall-clock second. A figure to watch, never a limit.

#include <benchmark/benchmark.h>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "FightSim.h"
#include "Game/GameState_Fight.h"
#include "Game/PZMissileManager.h"
#include "GameServerEnvironment.h"
#include "GameState/GameStateManager.h"
#include "WindowDriver.h"
#include "analytics/AnalyticsService.h"
#include "director/CCDirector.h"
#include "modules/AIEngine/KelvoAIEngine.h"

namespace {

// One fight on its own driver, every singleton it used purged afterwards, so each repetition
// starts where the first did.
fightsim::SimResult playOnce()
{
    fightsim::SimOptions options;
    options.nSeed = 7;
    options.vecDrags = {{24, 25, 26}, {14, 20, 21, 15}};
    fightsim::SimResult result;
    {
        windowkit::WindowDriver d;
        CAnalyticsService::reset();
        result = fightsim::runFight(d, options);
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_Fight::purgeShared();
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
        cocos2d::CCDirector::sharedDirector()->resume();
    }
    CAnalyticsService::reset();
    return result;
}

void BM_HeadlessFight(benchmark::State& state)
{
    double simulated = 0, wall = 0;
    int window = -1;
    for (auto _ : state) {
        const fightsim::SimResult r = playOnce();
        simulated += r.nFrames / 60.0;
        wall += r.fWallSeconds;
        window = r.nResultWindow;
    }
    if (window != 40 && window != 41) state.SkipWithError("the fight did not reach its result window");
    state.counters["simulated_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["simulated_s"] = simulated / state.iterations();
}
BENCHMARK(BM_HeadlessFight)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("fight_sim_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
