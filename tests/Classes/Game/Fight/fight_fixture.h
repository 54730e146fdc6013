#ifndef TARNELS_FIGHT_FIXTURE_H
#define TARNELS_FIGHT_FIXTURE_H

// The fight on its real screen (window 38 and its layout) under the window-test kit: two sample
// heroes, a boss stage builder, the player's team, scripted boards and frame stepping in the
// program's order (engine actions first, then the fight's update).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/FightLevelPearl.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Fight.h"
#include "Game/PZMissileManager.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "WindowDriver.h"
#include "analytics/AnalyticsService.h"
#include "director/CCDirector.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "modules/json/KVJsonEngine.h"

namespace fighttest {

// Hero 9001 (light) and 9002 (fire): flat stats at every level.
inline const char* heroes()
{
    return R"([
 {"HeroDefinitionID":9001,"HeroName":"Orrin","Porperty":4,"MinLevel":1,"MaxLevel":40,"BaseHP":1000,"HPStep":0,
  "BaseAttackPower":200,"AttackPowerStep":0,"BaseRestoreHP":80,"RestoreHPStep":0,"BaseDefensePower":50,
  "DefensePowerStep":0,"MinStars":2,"BulletFlyingTime":9,"BulletDefinitionID":2,"ShootPointX":90,"ShootPointY":70},
 {"HeroDefinitionID":9002,"HeroName":"Wenna","Porperty":2,"MinLevel":1,"MaxLevel":40,"BaseHP":600,"HPStep":0,
  "BaseAttackPower":100,"AttackPowerStep":0,"BaseRestoreHP":40,"RestoreHPStep":0,"BaseDefensePower":20,
  "DefensePowerStep":0,"MinStars":1}])";
}

// A boss stage of scene 4 with the heroes at positions 1, 3, ... and the colour weights water,
// fire, wood, light, dark, heart.
inline std::string bossStage(int nStage, const std::vector<int>& heroIds, const std::vector<int>& weights = {1, 1, 1, 1, 1, 1})
{
    std::string members;
    for (size_t i = 0; i < heroIds.size(); ++i) {
        members += std::string(i ? "," : "") + R"({"HeroDefinitionID":)" + std::to_string(heroIds[i]) +
                   R"(,"HeroLevel":1,"Position":)" + std::to_string(2 * i + 1) + "}";
    }
    const char* names[6] = {"WaterBeadProb", "FireBeadProb", "WoodBeadProb", "LightBeadProb", "DarkBeadProb",
                            "HeartBeadProb"};
    std::string probs;
    for (int i = 0; i < 6; ++i) probs += std::string(i ? "," : "") + "\"" + names[i] + "\":" + std::to_string(weights[i]);
    const std::string id = "4-" + std::to_string(nStage);
    return R"({"attackBoss":[{"TNInstance":{"TNInstanceID":")" + id + R"(","TNInstanceSceneID":4,"InstanceNum":)" +
           std::to_string(nStage) + R"(},"TNInstanceAward":[],"TNAttackBoss":{)" + probs +
           R"(},"TNBossTeamMember":[)" + members + "]}],\"attackZQ\":[]}";
}

class FightFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.definitions("HeroDefinition", heroes());
        d.definitions("TNInstanceScene", R"([{"TNWorldMapID":1,"TNInstanceSceneID":4,"InstanceType":1,"BossIntelligence":3}])");
        addStage(bossStage(2, {9001, 9002}));
        CAnalyticsService::reset();
        m_pFight = CGameState_Fight::shared();
        m_pFight->setInstanceType(1);
        setLeftTeam({1000, 1000, 1000});
    }
    void TearDown() override
    {
        if (CGameStateManager::hasShared()) {
            CGameStateManager::purgeShared();
        } else {
            if (m_pFight && m_pFight->getUI()) m_pFight->onExit();
            CGameState_Fight::purgeShared();
        }
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
        CTNMathMethod::clearRandomDraws();
        CAnalyticsService::reset();
        cocos2d::CCDirector::sharedDirector()->resume();
    }

    static void addStage(const std::string& text)
    {
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
        ASSERT_TRUE(pEngine) << text;
        EXPECT_GT(CInstanceData::shared()->parseInstanceItemToMap(pEngine, pEngine->getRootJson()), 0);
    }
    // The player's members at positions 1, 2, ... with these hit points (0 leaves it empty),
    // each of the element given (fire by default).
    void setLeftTeam(const std::vector<int>& hp, const std::vector<int>& elements = {})
    {
        SC_CombatTeam& team = m_pFight->getCombatTeam();
        team = SC_CombatTeam();
        for (size_t i = 0; i < hp.size(); ++i) {
            if (hp[i] <= 0) continue;
            SC_CombatTeamMember m;
            m.Position = (int)i + 1;
            m.HP = hp[i];
            m.Attack = 300;
            m.Restore = 90;
            m.Porperty = i < elements.size() ? elements[i] : 2;
            m.HeroName = "Tamsin";
            m.Level = 7;
            m.Stars = 3;
            m.BulletFlyingTime = 9;
            m.BulletDefinitionID = 2;
            team.Members.push_back(m);
        }
    }
    // The screen, then the stage.
    void start(int nStage = 2)
    {
        ASSERT_TRUE(m_pFight->initUI());
        ASSERT_TRUE(m_pFight->loadLevel(4, nStage));
    }
    GameRole* left(int slot) { return m_pFight->getTeamLeft()->getGameRole(slot); }
    GameRole* right(int slot) { return m_pFight->getTeamRight()->getGameRole(slot); }
    FightLevelPearl* pearl(int cell) { return m_pFight->getPanel()->getPearl(cell); }
    // One frame as the program runs it: engine actions, then the fight.
    void frame()
    {
        d.step(1);
        m_pFight->update(1.0f / 60);
    }
    void frames(float seconds)
    {
        for (int i = 0; i < (int)(seconds * 60 + 0.5f); ++i) frame();
    }
    // 30 colour digits in cell order, every pearl normal with factor 1.
    void setBoard(const std::string& cells)
    {
        ASSERT_EQ(30u, cells.size());
        for (int i = 0; i < 30; ++i) {
            pearl(i)->resetNormal();
            pearl(i)->setColor(cells[i] - '0');
            pearl(i)->setEnhanceFactor(1.0f);
        }
    }
    std::string board()
    {
        std::string out;
        for (int i = 0; i < 30; ++i) out += char('0' + pearl(i)->getColor());
        return out;
    }
    // Refill draws giving these colours (every weight 1: colour c is the draw 10 (c - 1)).
    static void feedColours(const std::vector<int>& colours)
    {
        std::vector<int> draws;
        for (int c : colours) draws.push_back(10 * (c - 1));
        CTNMathMethod::feedRandomDraws(draws);
    }
    // A cell's centre in the panel's space.
    static float cx(int cell) { return (float)((cell % 6) * 108 + 54); }
    static float cy(int cell) { return (float)((4 - cell / 6) * 108 + 54); }
    CUIWindow* ui() { return m_pFight->getUI(); }

    windowkit::WindowDriver d;
    CGameState_Fight* m_pFight = nullptr;
};

}  // namespace fighttest

#endif
