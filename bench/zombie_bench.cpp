// The zombie defence's busiest frames, on its real screen (window 39's layout) under the
// window-test kit's driver (recorded drawing):
// - BM_FortyZombieFrame: a zombie round with 40 zombies walking in and biting the pearls, one
//   hero missile in flight towards each of them. Each frame is the engine's step and the state's
//   update; the floor, timed in the same loop, is the engine's step alone over the same nodes,
//   skeletons and actions. Figures: the median and worst frame as shares of the 16.7 ms budget,
//   and the median frame against the floor.
// - BM_MissilePoolOver30Waves: 30 waves of the heroes' volleys (six staggered missiles a wave,
//   two or three in flight at once) through the state's launch event. The pool reuses only its
//   last missile, so it only grows: its length after the first and the last wave, and the pool's
//   per-frame update at those two points.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "Game/GameEvent.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZMissileManager.h"
#include "Game/PZPearl.h"
#include "Game/Zombie.h"
#include "GameServerEnvironment.h"
#include "WindowDriver.h"
#include "director/CCDirector.h"
#include "frame_budget.h"
#include "modules/json/KVJsonEngine.h"

namespace {

const float kDt = 1.0f / 60;
const int kZombies = 40;
const int kMeasuredFrames = 90;
const int kBenchMonster = 90;
const int kWaves = 30;

std::string sampleRows(const char* szTable)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t first = s.find('['), last = s.rfind(']');
    if (first == std::string::npos || last == std::string::npos || last < first) return "[]";
    return s.substr(first, last - first + 1);
}

// The sample monsters and one that neither dies nor kills within the measured frames.
std::string monsterRows()
{
    std::string rows = sampleRows("MonsterDefinition");
    const std::string extra =
        ", {\"MonsterDefinitionID\": " + std::to_string(kBenchMonster) +
        ", \"MonsterStar\": 2, \"MonsterName\": \"Bench Monster\", \"MonsterType\": 1,"
        " \"MonsterIcon\": \"monster_1.png\", \"MonsterBaseHP\": 1000000000, \"HPStep\": 0, \"MonsterBaseAttack\": 1,"
        " \"AttackStep\": 0, \"MonsterBaseDefense\": 0, \"DefenseStep\": 0, \"SkillDefinitionID\": 0,"
        " \"SkillLevel\": 1, \"MonsterSpeed\": 60, \"MonsterAnimation\": \"monster0001\","
        " \"AnimationDirection\": 0, \"BulletFlyingTime\": 12, \"ShrinkRatio\": 100, \"UpwardOffset\": 0,"
        " \"AttackSound\": \"sfxMonsterAttack.wav\", \"SkillReleaseTime\": 12}";
    rows.insert(rows.rfind(']'), extra);
    return rows;
}

// A one-wave stage of scene 7 with one bench monster.
const char* const kStage =
    R"({"attackBoss":[],"attackZQ":[{"TNInstance":{"TNInstanceID":"7-1","TNInstanceSceneID":7,"InstanceNum":1},)"
    R"("TNInstanceAward":[],"TNSoldierAttackZQ":{"FireBeadProb":1,"WaterBeadProb":1,"WoodBeadProb":1,)"
    R"("LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,"Interval":3,"MonsterWaveNum":1,)"
    R"("MonsterInitialAmount":1,"MonsterAddon":1,"Description":"bench"},"TNMonsters":[{"WaveOrder":1,)"
    R"("MonsterDefinitionID":90,"MonsterLevel":1,"NumOfBites":1,"MonsterAmount":1,"MonsterElapse":1}]}]})";

class BenchState : public CGameState_PlantZombie_Ver2
{
public:
    BenchState() = default;
};

class ZombieField
{
public:
    ZombieField()
    {
        d.definitions("MonsterDefinition", monsterRows());
        for (const char* szTable : {"SkillDefinition", "SkillEffectDefinition", "BulletDefinition"}) {
            d.definitions(szTable, sampleRows(szTable));
        }
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kStage);
        if (!pEngine || CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()) <= 0) return;
        state = new BenchState();
        state->setInstanceType(1);
        SC_CombatTeam& team = state->getCombatTeam();
        for (int i = 0; i < 3; ++i) {
            SC_CombatTeamMember m;
            m.Position = i + 1;
            m.HP = 1000;
            m.Attack = 300;
            m.Defense = 20;
            m.Restore = 90;
            m.Porperty = 2;
            m.HeroName = "Bench";
            m.BulletFlyingTime = 9;
            m.BulletDefinitionID = 2;
            team.Members.push_back(m);
        }
        state->onEnter();
        if (!state->getUI() || !state->loadLevel(7, 1)) return;
        for (int i = 0; i < 60 * 30 && state->getSubState() != PZS_RoleRound; ++i) frame();
        bReady = state->getSubState() == PZS_RoleRound;
    }
    ~ZombieField()
    {
        if (state) {
            if (state->getUI()) state->onExit();
            state->release();
        }
        PZMissileManager::purgeSharedManager();
        cocos2d::CCDirector::sharedDirector()->resume();
    }

    void frame()
    {
        d.step(1);
        state->update(kDt);
    }

    // A fresh zombie round: 40 zombies in columns 1..8 of the five lines, each with its actions,
    // the pearls unbreakable, and a missile on its way to every zombie.
    void prepare()
    {
        for (CZombie* z : state->getZombies()) z->setUnused(true);
        for (int i = 0; i < PZLevelConfig::CellCount; ++i) {
            PZPearl* p = state->getPearlPanel()->getPearl(i);
            p->setMAXHP(1000000000);
            p->setHP(1000000000);
        }
        zombies.clear();
        for (int i = 0; i < kZombies; ++i) {
            const int nLine = i % PZLevelConfig::Rows, nColumn = 1 + i / PZLevelConfig::Rows;
            CZombie* z = state->createZombie(kBenchMonster, 1, 1, nColumn * PZLevelConfig::CellSize + 10,
                                             (PZLevelConfig::Rows - 1 - nLine) * PZLevelConfig::CellSize);
            if (!z) continue;
            z->setLineID(nLine);
            zombies.push_back(z);
        }
        state->changeSubState(PZS_ZombieRound);
        for (CZombie* z : zombies) z->dealWithAction();
        stGameEvent e;
        for (size_t i = 0; i < zombies.size(); ++i) {
            makeEvent_LaunchMissileToZombie(&e, 0, 1.2f, 2, (int)i % 3, zombies[i]->getID());
            state->handleGameEvent(&e);
        }
    }

    windowkit::WindowDriver d;
    BenchState* state = nullptr;
    bool bReady = false;
    std::vector<CZombie*> zombies;
};

void BM_FortyZombieFrame(benchmark::State& bench)
{
    ZombieField field;
    if (!field.bReady) {
        bench.SkipWithError("the zombie defence's screen or level did not start");
        return;
    }
    field.prepare();  // figures, textures and fonts loaded once
    for (int f = 0; f < kMeasuredFrames; ++f) field.frame();
    std::vector<double> frameMs, floorMs;
    int nWalking = 0;
    for (auto _ : bench) {
        field.prepare();
        for (int f = 0; f < kMeasuredFrames; ++f) {
            double stepMs = 0;
            const double ms = benchutil::timeMs([&] {
                stepMs = benchutil::timeMs([&] { field.d.step(1); });
                field.state->update(kDt);
            });
            frameMs.push_back(ms);
            floorMs.push_back(stepMs);
        }
        nWalking = 0;
        for (CZombie* z : field.zombies) nWalking += z->getPosX() < PZLevelConfig::Columns * PZLevelConfig::CellSize;
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = benchutil::medianMs(frameMs), floor = benchutil::medianMs(floorMs);
    bench.counters["median_frame_budget_share"] = median / benchutil::kBudgetMs;
    bench.counters["worst_frame_budget_share"] = sorted.back() / benchutil::kBudgetMs;
    bench.counters["floor_budget_share"] = floor / benchutil::kBudgetMs;
    bench.counters["ratio_to_floor"] = floor > 0 ? median / floor : 0;
    bench.counters["zombies"] = (double)field.zombies.size();
    bench.counters["zombies_on_board"] = nWalking;
    bench.counters["missiles"] = (double)PZMissileManager::sharedManager()->getMissiles().size();
}
BENCHMARK(BM_FortyZombieFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// One wave of volleys: six missiles 0.3 s apart, each 0.6 s in flight, then the frames until the
// last has landed.
void volley(ZombieField& field)
{
    stGameEvent e;
    for (int f = 0; f < 6 * 18 + 60; ++f) {
        if (f % 18 == 0 && f / 18 < 6 && !field.zombies.empty()) {
            const int k = f / 18;
            makeEvent_LaunchMissileToZombie(&e, 0, 0.6f, 2, k % 3, field.zombies[k % field.zombies.size()]->getID());
            field.state->handleGameEvent(&e);
        }
        field.d.step(1);
        PZMissileManager::sharedManager()->update(kDt);
    }
}

// The pool's update of one frame, as the median of 200.
double poolUpdateMs()
{
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) ms.push_back(benchutil::timeMs([] { PZMissileManager::sharedManager()->update(kDt); }));
    return benchutil::medianMs(ms);
}

void BM_MissilePoolOver30Waves(benchmark::State& bench)
{
    ZombieField field;
    if (!field.bReady) {
        bench.SkipWithError("the zombie defence's screen or level did not start");
        return;
    }
    field.prepare();
    size_t nFirst = 0, nLast = 0;
    std::vector<double> firstMs, lastMs;
    for (auto _ : bench) {
        // Each repetition starts from an empty pool, as a battle does after the purge.
        PZMissileManager::sharedManager()->removeAllMissile();
        PZMissileManager::purgeSharedManager();
        volley(field);
        nFirst = PZMissileManager::sharedManager()->getMissiles().size();
        firstMs.push_back(poolUpdateMs());
        for (int w = 1; w < kWaves; ++w) volley(field);
        nLast = PZMissileManager::sharedManager()->getMissiles().size();
        lastMs.push_back(poolUpdateMs());
    }
    const double first = benchutil::medianMs(firstMs), last = benchutil::medianMs(lastMs);
    bench.counters["pool_after_wave_1"] = (double)nFirst;
    bench.counters["pool_after_wave_30"] = (double)nLast;
    bench.counters["update_us_after_wave_1"] = first * 1000;
    bench.counters["update_us_after_wave_30"] = last * 1000;
    bench.counters["update_growth"] = first > 0 ? last / first : 0;
}
BENCHMARK(BM_MissilePoolOver30Waves)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gameserver::GameServer& server = gameserver::GameServer::shared();
    if (!server.start() || !server.beginSession("zombie_bench")) return 1;
    benchmark::RunSpecifiedBenchmarks();
    server.endSession();
    server.stop();
    benchmark::Shutdown();
    return 0;
}
