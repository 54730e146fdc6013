// The fight on the fight tests' harness, against the stand-in server.
// - The headless fight's speed: the sample stage played whole (seeded, 1/60 s a frame, the
//   scripted then chosen drags, the enemy on the board AI), reported as simulated seconds per
//   wall-clock second. A figure to watch, never a limit.
// - The fight state's busiest frame: ten roles, 20 missiles in flight and a board whose 30 pearls
//   all go at once, the frame that finds and starts the elimination. The fight's update as a
//   share of the 16.7 ms frame budget, beside the engine's own step of the same frame (actions,
//   skeletons, missiles' nodes) as the floor; the fight's first such frame, which also makes the
//   screen's combo and energy nodes, is given apart.

#include <benchmark/benchmark.h>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "FightSim.h"
#include "fight_fixture.h"
#include "frame_budget.h"
#include "Game/GameMissile.h"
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

const int kMissiles = 20;
const int kSamples = 30;

// The fight screen fixture of the fight tests, used outside a test: five heroes a side.
class BusiestFrame : public fighttest::FightFixture
{
public:
    BusiestFrame()
    {
        SetUp();
        std::string members;
        for (int k = 0; k < 5; ++k) {
            members += std::string(k ? "," : "") + R"({"HeroDefinitionID":)" + (k % 2 ? "9002" : "9001") +
                       R"(,"HeroLevel":1,"Position":)" + std::to_string(k + 1) + "}";
        }
        addStage(R"({"attackBoss":[{"TNInstance":{"TNInstanceID":"4-3","TNInstanceSceneID":4,"InstanceNum":3},)"
                 R"("TNInstanceAward":[],"TNAttackBoss":{"WaterBeadProb":1,"FireBeadProb":1,"WoodBeadProb":1,)"
                 R"("LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1},"TNBossTeamMember":[)" +
                 members + "]}],\"attackZQ\":[]}");
        setLeftTeam({1000, 1000, 1000, 1000, 1000}, {1, 2, 3, 4, 5});
        m_bReady = m_pFight->initUI() && m_pFight->loadLevel(4, 3);
    }
    ~BusiestFrame() override { TearDown(); }
    void TestBody() override {}

    int validRoles()
    {
        int n = 0;
        for (int k = 0; k < GameRoleTeam::kSlotCount; ++k) n += left(k)->isValid() + right(k)->isValid();
        return n;
    }
    // The player's turn over, every row one colour, the missiles of the last hits still flying:
    // the next fight update finds the 30 pearls and starts them off.
    void prepare()
    {
        m_pFight->setSubStateForTest(2);
        m_pFight->setEnemyTurnForTest(0);
        setBoard("111111222222333333444444555555");
        PZMissileManager::purgeSharedManager();
        for (int i = 0; i < kMissiles; ++i) {
            GameRole* pFrom = i % 2 ? right(i / 2 % 5) : left(i / 2 % 5);
            GameRole* pTo = i % 2 ? left(i / 2 % 5) : right(i / 2 % 5);
            GameMissile* pMissile = PZMissileManager::sharedManager()->createMissile(pFrom->getSceneNode(), 2);
            if (pMissile) {
                pMissile->fly((float)pFrom->getPosX(), (float)pFrom->getPosY(), (float)pTo->getPosX(),
                              (float)pTo->getPosY(), 2.0f);
            }
        }
        m_pFight->setSubStateForTest(10);
    }
    // The frame found the 30 pearls as five combos and the missiles still fly.
    bool isBusiest(int nCombosThisTurn)
    {
        size_t n = 0;
        for (const PearlComboInfo& combo : m_pFight->getLevelData().m_comboInfo.m_vecPearlComboInfo) {
            n += combo.vecPearlIdx.size();
        }
        return m_pFight->getSubState() == 13 && n == 30 && m_pFight->getCombosThisTurn() == nCombosThisTurn &&
               (int)PZMissileManager::sharedManager()->getMissiles().size() == kMissiles;
    }
    CGameState_Fight* fight() { return m_pFight; }
    windowkit::WindowDriver& driver() { return d; }

    bool m_bReady = false;
};

void BM_BusiestFightFrame(benchmark::State& state)
{
    double share = 0, firstShare = 0, floorShare = 0;
    bool ok = true;
    for (auto _ : state) {
        std::vector<double> update, first, step;
        // A fresh fight per sample, so every sample does the same work: its first elimination
        // (which also makes the screen's combo and energy nodes) and then a second one.
        for (int i = 0; ok && i < kSamples; ++i) {
            BusiestFrame b;
            ok = b.m_bReady && b.validRoles() == 10;
            if (!ok) break;
            b.prepare();
            b.driver().step(1);
            first.push_back(benchutil::timeMs([&] { b.fight()->update(1.0f / 60); }));
            ok = b.isBusiest(5);
            // The next turn's elimination: the list starts empty, the counter runs on.
            b.prepare();
            b.fight()->getLevelData().clearComboInfo();
            // A frame as the program runs it: the engine's step, then the fight's update.
            step.push_back(benchutil::timeMs([&] { b.driver().step(1); }));
            update.push_back(benchutil::timeMs([&] { b.fight()->update(1.0f / 60); }));
            ok = ok && b.isBusiest(10);
        }
        share = benchutil::medianMs(update) / benchutil::kBudgetMs;
        firstShare = benchutil::medianMs(first) / benchutil::kBudgetMs;
        floorShare = benchutil::medianMs(step) / benchutil::kBudgetMs;
    }
    if (!ok) state.SkipWithError("the busiest frame was not set up (ten roles, 30 pearls, 20 missiles)");
    state.counters["budget_share"] = share;
    state.counters["first_of_fight_budget_share"] = firstShare;
    state.counters["floor_engine_step_budget_share"] = floorShare;
}
BENCHMARK(BM_BusiestFightFrame)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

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
