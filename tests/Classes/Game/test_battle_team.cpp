/*
 * Checks a battle team of five slots: which roles its queries and hooks reach, how heart pearls
 * heal, how one role's action begins, and how the team skill is attached. Each test builds a
 * battle state, puts member records into its combat team and loads them; the member at position p
 * lands in slot p - 1, and the other slots stay as invalid roles. Roles carry two hit point pools,
 * a simulated one for outcomes already decided and a displayed one that can lag behind, so tests
 * lower one or both. Random choices are fixed by scripting the draws before the call that uses
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "battle_test_kit.h"

using namespace battletest;

namespace {

class TeamTest : public BattleTest
{
protected:
    // The left team of a state of the kind, filled with members at the positions.
    GameRoleTeam* team(int kind, const std::vector<int>& positions, int teamSkill = 0)
    {
        // Each call replaces the state, so a team pointer obtained from an earlier call belongs to
        // an earlier state.
        m_pState = newState(kind);
        SC_CombatTeam& t = m_pState->getCombatTeam();
        t.TeamSkillDefinitionID = teamSkill;
        t.TeamSkillLevel = 1;
        for (int pos : positions) {
            // The first argument becomes the role's hit points, so everyone here starts at 1000
            // and a hit of 1000 kills.
            SC_CombatTeamMember m = makeMember(1000, 30, 1, "");
            m.Position = pos;
            t.Members.push_back(m);
        }
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer. A failed load is recorded and the test
        // carries on.
        EXPECT_EQ(1, m_pState->loadLeftTeam(1));
        return m_pState->getTeamLeft();
    }
    // Lowers both pools together, as for a hit that has been decided and also shown. Lowering one
    // alone would leave queries on the two pools disagreeing.
    static void hurt(GameRole* pRole, int amount)
    {
        pRole->addSimHP(-amount);
        pRole->addHP(-amount, 0, 0);
    }

    TestBattleState* m_pState = nullptr;
};

// Joins slot numbers without a separator, which stays unambiguous because slots are the single
// digits 0 to 4; an empty list gives an empty string.
std::string slots(const std::vector<GameRole*>& roles)
{
    std::string out;
    for (GameRole* p : roles) out += std::to_string(p->getSlot());
    return out;
}

}  // namespace

// With three members the two empty slots are skipped by every query and hook.
TEST_F(TeamTest, EmptySlotsAreSkipped)
{
    GameRoleTeam* pTeam = team(EBK_Fight, {1, 3, 5});
    // Positions 1, 3 and 5 become slots 0, 2 and 4, hence valid on even indexes.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i % 2 == 0, pTeam->getGameRole(i)->isValid()) << i;
    EXPECT_EQ(nullptr, pTeam->getGameRole(5));
    EXPECT_EQ(nullptr, pTeam->getGameRole(-1));
    EXPECT_EQ(3, pTeam->getRoleCount());
    EXPECT_EQ(0, pTeam->isAllDied());
    std::vector<GameRole*> dead;
    EXPECT_EQ(1, pTeam->findRoleDied(dead));
    EXPECT_TRUE(dead.empty()) << "the empty slots have no hit points but are not dead roles";
    EXPECT_EQ(0, pTeam->findRoleNotBewitched()->getSlot());
    // The draw is reduced modulo the three living roles and then indexes them, not the slots: draw
    // 5 gives 5 % 3 = 2, the third living role, in slot 4.
    for (int draw : {0, 1, 2, 5}) {
        ScriptedDraws draws({draw});
        EXPECT_EQ(2 * (draw % 3), pTeam->getRadomRole()->getSlot()) << draw;
    }
    pTeam->getGameRole(1)->setBewitchingCount(3);
    pTeam->onRoundEnd();
    EXPECT_EQ(3, pTeam->getGameRole(1)->getBewitchingCount()) << "an empty slot's round end";
    EXPECT_EQ(0, pTeam->beginRoleAction(1));

    hurt(pTeam->getGameRole(2), 1000);
    EXPECT_EQ(2, pTeam->getRoleCount());
    dead.clear();
    pTeam->findRoleDied(dead);
    EXPECT_EQ("2", slots(dead));
    // With slot 0 bewitched and slot 2 dead, the search has to pass both and reach slot 4.
    pTeam->getGameRole(0)->setBewitchingCount(2);
    EXPECT_EQ(4, pTeam->findRoleNotBewitched()->getSlot());
}

// isAllDied reads the simulated hit points: true as soon as the last death is decided.
TEST_F(TeamTest, AllDiedOnceTheLastDeathIsDecided)
{
    GameRoleTeam* pTeam = team(EBK_Fight, {2, 4});
    pTeam->getGameRole(1)->addSimHP(-1000);
    EXPECT_EQ(0, pTeam->isAllDied());
    // Leaves slot 3 with one simulated hit point, the last value at which the team still counts as
    // alive.
    pTeam->getGameRole(3)->addSimHP(-999);
    EXPECT_EQ(0, pTeam->isAllDied());
    pTeam->getGameRole(3)->addSimHP(-1);
    EXPECT_EQ(1, pTeam->isAllDied());
    EXPECT_EQ(1000, pTeam->getGameRole(3)->getHP()) << "not shown yet";
    EXPECT_EQ(nullptr, pTeam->getRadomRole());
    EXPECT_EQ(nullptr, pTeam->findRoleNotBewitched());
}

// Heart heals skip a role at full hit points and stop at MaxHP.
TEST_F(TeamTest, HealingByHeartPearls)
{
    GameRoleTeam* pTeam = team(EBK_Fight, {1, 2, 3, 4});
    hurt(pTeam->getGameRole(1), 50);
    hurt(pTeam->getGameRole(2), 500);
    hurt(pTeam->getGameRole(3), 1000);
    for (int i = 0; i < 4; ++i) pTeam->getGameRole(i)->getRoleData().HealValue = 120;
    EXPECT_EQ(1, pTeam->healByHeartPearl());
    // Slot 0 is already full, slot 1 goes from 950 to the cap instead of 1070, slot 2 from 500 to
    // 620, and slot 3 is dead and is not revived.
    const int expected[4] = {1000, 1000, 620, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i], pTeam->getGameRole(i)->getHP()) << i;
        EXPECT_EQ(expected[i], pTeam->getGameRole(i)->getSimHP()) << i;
    }
    // Slot 2, at 620, is the one living role still missing hit points, so its heal value is set to
    // 0; nobody can then be healed and the result is 0.
    for (int i = 0; i < 4; ++i) pTeam->getGameRole(i)->getRoleData().HealValue = i == 2 ? 0 : 120;
    EXPECT_EQ(0, pTeam->healByHeartPearl()) << "full, without heal value, or dead";
}

// One role's action: a role held back returns 0 and still has its modifiers reset.
TEST_F(TeamTest, OneRolesAction)
{
    GameRoleTeam* pTeam = team(EBK_Fight, {1, 2});
    const struct
    {
        const char* name;
        int imprison;
        int frozen;
        float single;
        int result;
    } rows[] = {
        {"free with an attack value", 0, 0, 150, 1},
        {"free without an attack value", 0, 0, -1, 0},
        {"imprisoned", 1, 0, 150, 0},
        {"frozen by rounds", 0, 1, 150, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        GameRole* pRole = pTeam->getGameRole(0);
        pRole->addImprisonRound(r.imprison);
        pRole->frozenByRound(r.frozen);
        // -1 stands for no attack value, which is also what the reset leaves behind. In the second
        // row the heal value of 40 is not enough to make the action count.
        pRole->getRoleData().SingleAttackValue = r.single;
        pRole->getRoleData().HealValue = 40;
        pRole->setAttackCount(3);
        pRole->setCrisisAttackFactor(1.5f);
        pRole->setArmorBreak(0);
        pRole->setSpurting(20);
        pRole->setHematophagiaFactor(30);
        pRole->setGroupFight(true);
        pRole->setPerishTogether(true, 50);
        EXPECT_EQ(r.result, pTeam->beginRoleAction(0));
        EXPECT_EQ(-1.0f, pRole->getRoleData().SingleAttackValue);
        EXPECT_EQ(-1.0f, pRole->getRoleData().AreaAttackValue);
        EXPECT_EQ(0, pRole->getRoleData().HealValue);
        EXPECT_EQ(1, pRole->getSingleAttackCount());
        EXPECT_EQ(1, pRole->getAreaAttackCount());
        EXPECT_EQ(1.0f, pRole->getDamageFactor());
        EXPECT_EQ(0, pRole->getArmorBreak());
        EXPECT_EQ(0, pRole->getSpurtingPercent());
        EXPECT_EQ(0, pRole->getHematophagiaPercent());
        EXPECT_EQ(0, pRole->getGroupFight());
        EXPECT_EQ(0, pRole->getPerishTogether());
        EXPECT_EQ(0, pRole->getPerishTogetherPercent());
        // The rows share one role, so the one-round imprisonment must run out here; otherwise the
        // frozen row would also be held back by it.
        pRole->onRoundEnd();
    }
    // -1 and 5 are out of range, while slot 3 exists but holds no member.
    for (int slot : {-1, 5, 3}) EXPECT_EQ(0, pTeam->beginRoleAction(slot)) << slot;
}

// The team skill: a copy on every member where its suitability fits the battle kind.
TEST_F(TeamTest, TeamSkillCopies)
{
    const struct
    {
        int kind;
        int skill;
        bool attached;
    } rows[] = {
        {EBK_Fight, 7, false}, {EBK_PlantZombie, 7, true}, {EBK_Fight, 16, true},
        {EBK_PlantZombie, 16, true}, {EBK_Fight, 17, true}, {EBK_PlantZombie, 17, false},
        {EBK_Fight, 4242, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " skill " << r.skill);
        GameRoleTeam* pTeam = team(r.kind, {1, 4});
        // The helper has already loaded the team without a skill; the skill is set afterwards and
        // the same team loaded again, so pTeam stays in use across the reload.
        m_pState->getCombatTeam().TeamSkillDefinitionID = r.skill;
        ASSERT_EQ(1, m_pState->loadLeftTeam(1));
        // The ID is kept even when the skill does not fit the battle kind and no copy is attached.
        EXPECT_EQ(r.skill, pTeam->getTeamSkillID());
        // Null on the first pass, so the comparison below first checks that a skill exists and
        // then that the second member's copy is a different object.
        GameSkillAttr* pFirst = nullptr;
        for (int slot : {0, 3}) {
            const auto& skills = pTeam->getGameRole(slot)->getSkills();
            ASSERT_EQ(r.attached ? 1u : 0u, skills.size());
            if (!r.attached) continue;
            EXPECT_TRUE(skills[0]->isTeamSkill());
            EXPECT_EQ(r.skill, skills[0]->getSkillID());
            EXPECT_NE(pFirst, skills[0]) << "each member carries its own copy";
            pFirst = skills[0];
        }
        EXPECT_TRUE(pTeam->getGameRole(1)->getSkills().empty());
    }
}

// Refilling replaces the previous battle's roles and skills; members outside positions 1 to 5
// are skipped with a log line.
TEST_F(TeamTest, RefillingAndBadPositions)
{
    GameRoleTeam* pTeam = team(EBK_Fight, {1, 2, 3}, 16);
    ASSERT_EQ(1u, pTeam->getGameRole(2)->getSkills().size());
    SC_CombatTeam& t = m_pState->getCombatTeam();
    t.Members.clear();
    t.TeamSkillDefinitionID = 0;
    // Position 2 alone is usable and fills slot 1; 0, 6 and -3 each log a line, and the load still
    // succeeds.
    for (int pos : {0, 2, 6, -3}) {
        SC_CombatTeamMember m = makeMember(700, 30, 1, "");
        m.Position = pos;
        t.Members.push_back(m);
    }
    EXPECT_EQ(1, m_pState->loadLeftTeam(1));
    EXPECT_EQ(3, logCount("GameRoleTeam::initTeam: member position"));
    EXPECT_EQ(1, pTeam->getRoleCount());
    EXPECT_EQ(700, pTeam->getGameRole(1)->getHP());
    EXPECT_FALSE(pTeam->getGameRole(0)->isValid());
    EXPECT_TRUE(pTeam->getGameRole(2)->getSkills().empty());
    // Slot 4 held no member in either fill, yet its links to the state and the team are set.
    EXPECT_EQ(m_pState, pTeam->getGameRole(4)->getGameState());
    EXPECT_EQ(pTeam, pTeam->getGameRole(4)->getOwnTeam());
    EXPECT_EQ(0, pTeam->initTeam(nullptr, m_pState));
    EXPECT_EQ(0, pTeam->initTeam(&t, nullptr));
}

// The round and team hooks reach valid roles only; the after-pearls hook only living ones.
TEST_F(TeamTest, HooksReachTheValidRoles)
{
    GameRoleTeam* pTeam = team(EBK_Fight, {1, 2, 3}, 16);
    FightLevelPearlPanel board;
    putOnBoard(pTeam, &board);
    hurt(pTeam->getGameRole(0), 300);
    hurt(pTeam->getGameRole(2), 1000);
    // The dead role gets the flag too, so its counter staying at 0 below comes from its death and
    // not from a skill left invalid.
    for (int i = 0; i < 3; ++i) pTeam->getGameRole(i)->setSkillValid(true);
    {
        // Two living roles heal; the dead one does not act.
        ScriptedDraws draws({0, 0});
        EXPECT_EQ(1, pTeam->castSkillAfterPearlEliminate());
    }
    EXPECT_EQ(3, pTeam->getGameRole(0)->getSkills()[0]->getColdCounter());
    // Slot 1 was at full hit points, and its skill still goes on cooldown.
    EXPECT_EQ(3, pTeam->getGameRole(1)->getSkills()[0]->getColdCounter());
    EXPECT_EQ(0, pTeam->getGameRole(2)->getSkills()[0]->getColdCounter());
    pTeam->onRoundEnd();
    EXPECT_EQ(2, pTeam->getGameRole(0)->getSkills()[0]->getColdCounter());
    EXPECT_EQ(0, pTeam->getGameRole(2)->getSkills()[0]->getColdCounter()) << "the dead count no rounds";
    // No draws are scripted because none should be needed: the living roles' skills are still
    // cooling down, so nothing is cast.
    ScriptedDraws none({});
    EXPECT_EQ(0, pTeam->castSkillAfterPearlEliminate());
}
