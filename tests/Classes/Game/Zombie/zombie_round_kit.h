/*
 * Builds stage and definition texts in memory and supplies a gtest fixture that plays them through
 * one game state. SetUp feeds the sample tables to the driver and creates the state with a default
 * team. A test then passes zombieStage text to addStage, which stores the stage in the shared
 * instance data, and calls start, which loads it by scene and number, so addStage has to come
 * first. After that frame, frames and until move the driver and the state together, and TearDown
 * drops the state before it purges the shared managers.
 */
#ifndef ZOMBIE_ROUND_KIT_H
#define ZOMBIE_ROUND_KIT_H

// The zombie defence on its screen (window 39's layout) under the window-test kit: sample
// definitions, zombie stages of scene 7, a player team, and frames stepped with the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZMissileManager.h"
#include "Game/PZPearl.h"
#include "Game/TNMathMethod.h"
#include "Game/Zombie.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "WindowDriver.h"
#include "analytics/AnalyticsService.h"
#include "director/CCDirector.h"
#include "modules/json/KVJsonEngine.h"
#include "rapidjson/document.h"



namespace zombietest {

using windowkit::WindowDriver;


// Cuts the row array out of its wrapping object, from the first '[' to the last ']':
// {"T":[{"a":1}]} gives [{"a":1}]. A file that cannot be read leaves the text empty, and substr
// then throws std::out_of_range.
inline std::string sampleRows(const char* szTable)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    return s.substr(s.find('['), s.rfind(']') - s.find('[') + 1);
}

// A zombie stage of scene 7: per wave its (monster, amount) entries (an empty wave brings none),
// with the colour weights fire, water, wood, light, dark, heart.
inline std::string zombieStage(int nStage, const std::vector<std::vector<std::pair<int, int>>>& waves,
                        const std::vector<int>& weights = {1, 1, 1, 1, 1, 1})
{
    const char* names[6] = {"FireBeadProb", "WaterBeadProb", "WoodBeadProb", "LightBeadProb", "DarkBeadProb",
                            "HeartBeadProb"};
    std::string settings;
    // Reads six weights by index, so a caller's own list needs at least six entries. Each entry
    // ends in a comma because "Interval" follows directly.
    for (int i = 0; i < 6; ++i) settings += "\"" + std::string(names[i]) + "\":" + std::to_string(weights[i]) + ",";
    settings += "\"Interval\":3,\"MonsterWaveNum\":" + std::to_string(waves.size()) +
                ",\"MonsterInitialAmount\":1,\"MonsterAddon\":1,\"Description\":\"test\"";
    std::string monsters;
    // Wave orders count from 1 and empty waves keep their number: with entries in the first and
    // third of three waves, MonsterWaveNum is 3 and the monsters carry WaveOrder 1 and 3.
    for (size_t w = 0; w < waves.size(); ++w) {
        for (const auto& e : waves[w]) {
            // The comma depends on the whole list so far, not on the wave, so an empty first wave
            // leaves no leading comma.
            monsters += std::string(monsters.empty() ? "" : ",") + "{\"WaveOrder\":" + std::to_string(w + 1) +
                        ",\"MonsterDefinitionID\":" + std::to_string(e.first) +
                        ",\"MonsterLevel\":1,\"NumOfBites\":1,\"MonsterAmount\":" + std::to_string(e.second) +
                        ",\"MonsterElapse\":1}";
        }
    }
    const std::string id = "7-" + std::to_string(nStage);
    return R"({"attackBoss":[],"attackZQ":[{"TNInstance":{"TNInstanceID":")" + id +
           R"(","TNInstanceSceneID":7,"InstanceNum":)" + std::to_string(nStage) +
           R"(},"TNInstanceAward":[],"TNSoldierAttackZQ":{)" + settings + R"(},"TNMonsters":[)" + monsters + "]}]}";
}

// One fixture for several state classes: State needs a default constructor and the calls used
// below, from setInstanceType to update.
template <class State>
class ZombieStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.definitions("MonsterDefinition", sampleRows("MonsterDefinition"));
        d.definitions("SkillDefinition", sampleRows("SkillDefinition"));
        d.definitions("SkillEffectDefinition", sampleRows("SkillEffectDefinition"));
        d.definitions("BulletDefinition", sampleRows("BulletDefinition"));
        CAnalyticsService::reset();
        // This reference belongs to the fixture and is given back by release in TearDown.
        m_pState = new State();
        m_pState->setInstanceType(1);
        setLeftTeam({1000, 1000, 1000});
    }
    void TearDown() override
    {
        // A test that never opened the screen has no UI, so onExit runs only after a matching
        // onEnter.
        if (m_pState->getUI()) m_pState->onExit();
        m_pState->release();
        // These objects are shared by the whole process; purging them, after the state is gone,
        // keeps one test's records and missiles out of the next.
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        CTNMathMethod::clearRandomDraws();
        CAnalyticsService::reset();
        // The director is shared too, so a round that ended paused would otherwise hand its pause
        // to the next test.
        cocos2d::CCDirector::sharedDirector()->resume();
    }
    // A failed ASSERT here, as in start and until, leaves only the helper; the test body goes on
    // unless it checks for a fatal failure.
    static void addStage(const std::string& text)
    {
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
        ASSERT_TRUE(pEngine) << text;
        EXPECT_GT(CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()), 0);
    }
    // The player's members at positions 1, 2, ... with these hit points (0 leaves it empty).
    void setLeftTeam(const std::vector<int>& hp)
    {
        SC_CombatTeam& team = m_pState->getCombatTeam();
        team = SC_CombatTeam();
        for (size_t i = 0; i < hp.size(); ++i) {
            // A skipped entry still uses up its position: {1000, 0, 500} gives members at
            // positions 1 and 3, with defence 20 and 40.
            if (hp[i] <= 0) continue;
            SC_CombatTeamMember m;
            m.Position = (int)i + 1;
            m.HP = hp[i];
            m.Attack = 300;
            m.Defense = 20 + 10 * (int)i;
            m.Restore = 90;
            m.Porperty = 2;
            m.HeroName = "Tamsin";
            m.BulletFlyingTime = 9;
            m.BulletDefinitionID = 2;
            team.Members.push_back(m);
        }
    }
    // The screen, then the stage.
    void start(int nStage)
    {
        m_pState->onEnter();
        ASSERT_TRUE(m_pState->getUI());
        ASSERT_TRUE(m_pState->loadLevel(7, nStage));
    }
    void frame()
    {
        d.step(1);
        m_pState->update(1.0f / 60);
    }
    void frames(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one: 0.1 s gives 6 frames.
        for (int i = 0; i < (int)(seconds * 60 + 0.5f); ++i) frame();
    }
    // Frames until the sub-state is reached (at most the limit in seconds).
    void until(int nSubState, float fLimit = 30)
    {
        // The sub-state is tested before each frame, so no frame runs when it is already reached.
        // The default limit allows 1800 frames.
        for (int i = 0; i < (int)(fLimit * 60) && m_pState->getSubState() != nSubState; ++i) frame();
        ASSERT_EQ(nSubState, m_pState->getSubState());
    }
    std::vector<CZombie*> inUse()
    {
        // Keeps the order of the state's own list and hands out its pointers, not copies.
        std::vector<CZombie*> out;
        for (CZombie* z : m_pState->getZombies()) {
            if (!z->isUnused()) out.push_back(z);
        }
        return out;
    }
    PZPearl* pearl(int cell) { return m_pState->getPearlPanel()->getPearl(cell); }

    WindowDriver d;
    State* m_pState = nullptr;
};


}  // namespace zombietest

#endif
