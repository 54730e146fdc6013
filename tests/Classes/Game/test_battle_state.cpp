#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameEvent.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_Egg.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "battle_test_kit.h"

using namespace battletest;

namespace {

class StateBaseTest : public BattleTest
{
};

// An event tagged with its name in param 1, so the order of handling reads as a string.
stGameEvent tagged(int nTag, float fDelay)
{
    stGameEvent e;
    e.nType = GET_RoleKill;
    e.fDelay = fDelay;
    e.nParam1 = nTag;
    return e;
}

std::string order(const TestBattleState& state)
{
    std::string out;
    for (const stGameEvent& e : state.handled) out += (char)e.nParam1;
    return out;
}

}  // namespace

// The drain: every queued event loses the frame time once per frame; a due event is handled
// and the last one takes its place (so three due at once fire first, last, middle); an event
// a handler adds joins the same pass; a handler that empties the queue ends the pass cleanly.
TEST_F(StateBaseTest, DrainingTheEventQueue)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<char, float>> queued;
        int frames;
        // 'a': the handler of A adds D with delay 0; 'c': the handler of A empties the queue.
        char handler;
        std::string fired;
        size_t left;
    };
    const Row rows[] = {
        {"an empty queue does nothing", {}, 3, 0, "", 0},
        {"0.5 s with 0.2 s frames: not after two frames", {{'A', 0.5f}}, 2, 0, "", 1},
        {"0.5 s with 0.2 s frames: on the third", {{'A', 0.5f}}, 3, 0, "A", 0},
        {"three due in one frame: first, last, middle", {{'A', 0.1f}, {'B', 0.1f}, {'C', 0.1f}}, 1, 0, "ACB", 0},
        {"a due event between waiting ones", {{'W', 1.0f}, {'A', 0.1f}, {'X', 1.0f}}, 1, 0, "A", 2},
        {"an event added by a handler fires in the same pass", {{'A', 0.1f}, {'B', 1.0f}}, 1, 'a', "AD", 1},
        {"a handler that empties the queue ends the pass", {{'A', 0.1f}, {'B', 0.1f}, {'C', 0.1f}}, 1, 'c', "A", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestBattleState* pState = newState(EBK_Fight);
        for (const auto& q : r.queued) {
            stGameEvent e = tagged(q.first, q.second);
            pState->addGameEvent(&e);
        }
        if (r.handler == 'a') {
            pState->onHandle = [pState](const stGameEvent& e) {
                if (e.nParam1 != 'A') return;
                stGameEvent added = tagged('D', 0);
                pState->addGameEvent(&added);
            };
        } else if (r.handler == 'c') {
            pState->onHandle = [pState](const stGameEvent&) { pState->clearGameEvent(); };
        }
        for (int i = 0; i < r.frames; ++i) pState->update(0.2f);
        EXPECT_EQ(r.fired, order(*pState));
        EXPECT_EQ(r.left, pState->getGameEvents().size());
    }
}

// A waiting event keeps losing time exactly once per frame, also in frames where others fire.
TEST_F(StateBaseTest, WaitingEventsLoseEachFrameOnce)
{
    TestBattleState* pState = newState(EBK_Fight);
    stGameEvent a = tagged('A', 0.1f), w = tagged('W', 0.5f);
    pState->addGameEvent(&a);
    pState->addGameEvent(&w);
    pState->addGameEvent(nullptr);
    ASSERT_EQ(2u, pState->getGameEvents().size());
    pState->update(0.2f);
    ASSERT_EQ(1u, pState->getGameEvents().size());
    EXPECT_NEAR(0.3f, pState->getGameEvents()[0].fDelay, 1e-6);
    pState->update(0.2f);
    EXPECT_EQ("A", order(*pState));
    pState->update(0.2f);
    EXPECT_EQ("AW", order(*pState));
}

TEST_F(StateBaseTest, ScriptedBoards)
{
    TestBattleState* pState = newState(EBK_PlantZombie);
    const std::vector<int> cells = {1, 2, 3, 6};
    EXPECT_TRUE(pState->setPearlScreenData(3, cells));
    ASSERT_EQ(4u, pState->getPearlScreenData().size());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pState->getPearlScreenData()[i].empty()) << i;
    EXPECT_EQ(cells, pState->getPearlScreenData()[3]);
    for (int bad : {11, -1}) {
        EXPECT_FALSE(pState->setPearlScreenData(bad, {5})) << bad;
        EXPECT_EQ(4u, pState->getPearlScreenData().size());
    }
    EXPECT_TRUE(pState->setPearlScreenData(10, {4}));
    EXPECT_EQ(11u, pState->getPearlScreenData().size());
    EXPECT_TRUE(pState->setPearlScreenData(1, {2, 2}));
    EXPECT_EQ((std::vector<int>{2, 2}), pState->getPearlScreenData()[1]);
    EXPECT_EQ(cells, pState->getPearlScreenData()[3]);
    pState->clearPearlScreenData();
    EXPECT_TRUE(pState->getPearlScreenData().empty());
}

// Defaults of a new state, the setters, and the teams aimed at each other.
TEST_F(StateBaseTest, FieldsAndSetters)
{
    TestBattleState* pState = newState(EBK_Egg);
    EXPECT_EQ(0, pState->getGuideMode());
    EXPECT_EQ(0, pState->getFetchGold());
    EXPECT_EQ(0, pState->getInstanceType());
    EXPECT_EQ(0, pState->getSubState());
    EXPECT_EQ(0.0f, pState->getSubStateTime());
    EXPECT_TRUE(pState->getPearlGenerate());
    EXPECT_TRUE(pState->getPearlShapeTest());
    EXPECT_EQ(pState->getTeamRight(), pState->getTeamLeft()->getTargetTeam());
    EXPECT_EQ(pState->getTeamLeft(), pState->getTeamRight()->getTargetTeam());
    EXPECT_EQ(pState->getTeamRight(), pState->getTeamLeft()->getGameRole(2)->getTargetTeam());

    pState->setFetchGold(12);
    pState->setFetchItem(3);
    pState->setAwardGold(500);
    pState->setAwardExp(80);
    pState->setInstanceType(3);
    std::vector<SC_InstanceSync_AwardData> awards(2);
    awards[1].GoodsID = 77;
    pState->setAwardData(awards);
    awards.clear();
    EXPECT_EQ(12, pState->getFetchGold());
    EXPECT_EQ(3, pState->getFetchItem());
    EXPECT_EQ(500, pState->getAwardGold());
    EXPECT_EQ(80, pState->getAwardExp());
    EXPECT_EQ(3, pState->getInstanceType());
    ASSERT_EQ(2u, pState->getAwardData().size());
    EXPECT_EQ(77, pState->getAwardData()[1].GoodsID);
}

// loadLeftTeam builds the left roles from the combat team, whatever its argument.
TEST_F(StateBaseTest, LoadLeftTeamIgnoresItsArgument)
{
    auto snapshot = [](GameRoleTeam* pTeam) {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            GameRole* pRole = pTeam->getGameRole(i);
            out += std::to_string(pRole->isValid()) + ":" + std::to_string(pRole->getHP()) + ":" +
                   pRole->getRoleData().HeroName + ":" + std::to_string(pRole->getSkills().size()) + " ";
        }
        return out;
    };
    std::string first;
    for (int arg : {1, 0, 7}) {
        TestBattleState* pState = newState(EBK_Fight);
        SC_CombatTeam& team = pState->getCombatTeam();
        team.TeamSkillDefinitionID = 16;
        team.TeamSkillLevel = 1;
        for (int pos : {2, 4}) {
            SC_CombatTeamMember m = makeMember(500 + pos, 30, 1, "");
            m.Position = pos;
            team.Members.push_back(m);
        }
        EXPECT_EQ(1, pState->loadLeftTeam(arg));
        const std::string now = snapshot(pState->getTeamLeft());
        if (first.empty()) first = now;
        EXPECT_EQ(first, now) << "argument " << arg;
    }
    EXPECT_EQ("0:0::0 1:502:Tamsin:1 0:0::0 1:504:Tamsin:1 0:0::0 ", first);
}

// The three battle states: their types and kinds, one instance each; the loaders log one line
// and start no battle for a level they cannot find.
TEST_F(StateBaseTest, TheBattleStatesStartNoBattleYet)
{
    CGameState_Fight* pFight = CGameState_Fight::shared();
    CGameState_Egg* pEgg = CGameState_Egg::shared();
    CGameState_PlantZombie_Ver2* pZombie = CGameState_PlantZombie_Ver2::shared();
    EXPECT_EQ(pFight, CGameState_Fight::shared());
    EXPECT_EQ(eGameState_Fight, pFight->getType());
    EXPECT_EQ(eGameState_Egg, pEgg->getType());
    EXPECT_EQ(eGameState_PlantZombie, pZombie->getType());
    EXPECT_EQ(EBK_Fight, pFight->getBattleKind());
    EXPECT_EQ(EBK_Egg, pEgg->getBattleKind());
    EXPECT_EQ(EBK_PlantZombie, pZombie->getBattleKind());

    EXPECT_FALSE(pFight->loadLevel(7, 3));
    EXPECT_FALSE(pFight->loadSCActLevel(41, 2));
    EXPECT_FALSE(pEgg->loadSCActLevel(42, 1));
    EXPECT_FALSE(pZombie->loadLevel(8, 4));
    EXPECT_FALSE(pZombie->loadSCActLevel(43, 5));
    // A stage the instance data does not have leaves the fight and the zombie defence as they were.
    EXPECT_EQ(0, pFight->getSceneID());
    EXPECT_EQ(1, pFight->getStageID());
    EXPECT_EQ(0, pEgg->getLevelData().m_nLimitType);  // the missing level leaves the record reset
    EXPECT_EQ(0, pZombie->getLoadedSceneID());
    EXPECT_EQ(0, pZombie->getLoadedWhichWeek());
    EXPECT_EQ(PZS_None, pZombie->getSubState());
    EXPECT_EQ(1, logCount("CGameState_Fight::loadLevel"));
    EXPECT_EQ(1, logCount("CGameState_Egg::loadSCActLevel"));
    EXPECT_EQ(1, logCount("CGameState_PlantZombie_Ver2::loadSCActLevel"));

    // Leaving the fight empties its queue.
    stGameEvent e = tagged('A', 1.0f);
    pFight->addGameEvent(&e);
    pFight->onExit();
    EXPECT_TRUE(pFight->getGameEvents().empty());

    CGameState_Fight::purgeShared();
    CGameState_Egg::purgeShared();
    CGameState_PlantZombie_Ver2::purgeShared();
    EXPECT_NE(nullptr, CGameState_Fight::shared());
    CGameState_Fight::purgeShared();
}
