#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/FightLevelPearlPanel.h"
#include "Game/GameComboInfo.h"
#include "Game/GameEvent.h"
#include "Game/GameMissile.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZMissileManager.h"
#include "Game/Zombie.h"
#include "battle_test_kit.h"
#include "label_nodes/CCLabelBMFont.h"
#include "scene/CCNode.h"

using namespace battletest;

namespace {

// A skill of a kind with the numbers given, usable on the fight board (suitability 1).
template <class Kind>
class TunedSkill : public Kind
{
public:
    TunedSkill(int nSkillID, int nReleasePoint, int nValue, int nData1 = 0, int nData2 = 0)
    {
        this->m_nSkillID = nSkillID;
        this->m_nReleasePoint = nReleasePoint;
        this->m_nSuitable = 1;
        this->m_nReleaseType = 2;
        this->m_nReleaseValue = nValue;
        this->m_nEffectData1 = nData1;
        this->m_nEffectData2 = nData2;
    }
};

// Counts its calls: shows whether the role reached a release point.
class CountingSkill : public GameSkillAttr
{
public:
    explicit CountingSkill(int nReleasePoint, int* pCount) : m_pCount(pCount)
    {
        m_nSkillID = 900;
        m_nReleasePoint = nReleasePoint;
        m_nReleaseType = 2;
    }
    bool cal() override
    {
        ++*m_pCount;
        return false;
    }

private:
    int* m_pCount;
};

const int kPerAttack = 3;
const int kUnderAttack = 4;

struct Member
{
    int property;
    int hp;
};

// The real fight state with two teams placed so that every missile from the left team flies
// 800 points: the left roles stand at (0, 0) and shoot from (90, 14); the right roles at
// (890, 14). Members have no defence and no figure; bullet 2, shoot delay 0.3 s.
class AttackTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        m_pFight = CGameState_Fight::shared();
    }
    void TearDown() override
    {
        CGameState_Fight::purgeShared();
        BattleTest::TearDown();
    }

    void fight(const std::vector<Member>& left, const std::vector<Member>& right)
    {
        auto fill = [](SC_CombatTeam& team, const std::vector<Member>& members) {
            team.Members.clear();
            for (size_t i = 0; i < members.size(); ++i) {
                if (members[i].hp <= 0) continue;  // an empty slot
                SC_CombatTeamMember m = makeMember(members[i].hp, 0, members[i].property, "");
                m.Position = (int)i + 1;
                team.Members.push_back(m);
            }
        };
        fill(m_pFight->getCombatTeam(), left);
        fill(m_rightTeam, right);
        ASSERT_EQ(1, m_pFight->loadLeftTeam(1));
        ASSERT_EQ(1, m_pFight->getTeamRight()->initTeam(&m_rightTeam, m_pFight));
        for (int i = 0; i < 5; ++i) {
            place(m_pFight->getTeamLeft()->getGameRole(i), 0, i, 0, 0);
            place(m_pFight->getTeamRight()->getGameRole(i), 1, i, m_nRightX, m_nRightY);
        }
        m_pFight->clearGameEvent();
    }
    void place(GameRole* pRole, int side, int slot, int x, int y)
    {
        pRole->setSide(side);
        pRole->setSlot(slot);
        pRole->setInitPos(x, y);
        pRole->resetPos();
        pRole->setGamePearlPanel(&m_board);
    }
    GameRole* left(int slot) { return m_pFight->getTeamLeft()->getGameRole(slot); }
    GameRole* right(int slot) { return m_pFight->getTeamRight()->getGameRole(slot); }
    static void values(GameRole* pRole, float single, float area)
    {
        pRole->getRoleData().SingleAttackValue = single;
        pRole->getRoleData().AreaAttackValue = area;
    }
    std::vector<stGameEvent> eventsOf(int type) const
    {
        std::vector<stGameEvent> out;
        for (const stGameEvent& e : m_pFight->getGameEvents()) {
            if (e.nType == type) out.push_back(e);
        }
        return out;
    }
    // "type@time:side/slot" of every queued event, times in hundredths, sorted.
    std::string queued() const
    {
        std::vector<std::string> rows;
        for (const stGameEvent& e : m_pFight->getGameEvents()) {
            rows.push_back(std::to_string(e.nType) + "@" + std::to_string((int)(e.fDelay * 100 + 0.5f)) + ":" +
                           std::to_string(e.nParam1) + "/" + std::to_string(e.nParam2));
        }
        std::sort(rows.begin(), rows.end());
        std::string out;
        for (const std::string& r : rows) out += r + " ";
        return out;
    }
    // Plays the queue for the seconds in frames of 1/60 s.
    void play(float seconds)
    {
        for (int i = 0; i < (int)(seconds * 60 + 0.5f); ++i) m_pFight->drainGameEvents(1.0f / 60);
    }

    CGameState_Fight* m_pFight = nullptr;
    int m_nRightX = 890;
    int m_nRightY = 14;
    SC_CombatTeam m_rightTeam;
    FightLevelPearlPanel m_board;
};

}  // namespace

// A missile leaves after the shoot delay and arrives after the flight of distance / 1600 s; the
// hit is decided at once on the simulated hit points and shown on arrival.
TEST_F(AttackTest, OneMissileIsDecidedAtOnceAndShownOnArrival)
{
    fight({{1, 1000}}, {{4, 1000}});
    values(left(0), 100, -1);
    EXPECT_FLOAT_EQ(800.0f, m_pFight->calRoleDistance(0, 0, 1, 0));
    EXPECT_EQ(1, left(0)->attack());
    EXPECT_EQ(GRS_Shooting, left(0)->getState());
    EXPECT_EQ(900, right(0)->getSimHP());
    EXPECT_EQ(1000, right(0)->getHP());

    std::vector<stGameEvent> launch = eventsOf(GET_LaunchMissileToRole);
    ASSERT_EQ(1u, launch.size());
    EXPECT_NEAR(0.3f, launch[0].fDelay, 1e-4);
    EXPECT_NEAR(0.5f, launch[0].fParam, 1e-4);
    EXPECT_EQ(2, launch[0].nParam5) << "the attacker's bullet";
    std::vector<stGameEvent> hit = eventsOf(GET_RoleUnderAttack);
    ASSERT_EQ(1u, hit.size());
    EXPECT_NEAR(0.8f, hit[0].fDelay, 1e-4);
    EXPECT_EQ(-100, hit[0].nParam3);
    EXPECT_EQ(2u, m_pFight->getGameEvents().size());

    play(0.4f);
    ASSERT_EQ(1u, PZMissileManager::sharedManager()->getMissiles().size());
    EXPECT_EQ(1000, right(0)->getHP());
    play(0.45f);
    EXPECT_EQ(900, right(0)->getHP());
    EXPECT_EQ(left(0), right(0)->getLastAttacker());
    EXPECT_TRUE(m_pFight->getGameEvents().empty());
}

// The area waves come first, each 0.3 s after the last one that had targets; the single waves
// carry the delay on. Waves without targets add nothing.
TEST_F(AttackTest, WavesAndTheirDelays)
{
    const struct
    {
        float single;
        float area;
        int count;
        std::vector<Member> right;
        std::string launches;  // launch times in hundredths
        bool shooting;
    } rows[] = {
        {100, 50, 1, {{4, 1000}, {4, 1000}}, "30 30 60 ", true},
        {100, 50, 2, {{4, 1000}, {4, 1000}}, "30 30 60 60 90 120 ", true},
        {-1, 50, 2, {{4, 1000}, {0, 0}, {4, 1000}}, "30 30 60 60 ", true},
        {-1, 50, 2, {}, "", false},
        {100, -1, 2, {}, "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "single " << r.single << " area " << r.area << " count " << r.count
                                        << " targets " << r.right.size());
        fight({{1, 1000}}, r.right);
        values(left(0), r.single, r.area);
        left(0)->setAttackCount(r.count);
        EXPECT_EQ(1, left(0)->attack());
        std::vector<int> times;
        for (const stGameEvent& e : eventsOf(GET_LaunchMissileToRole)) times.push_back((int)(e.fDelay * 100 + 0.5f));
        std::sort(times.begin(), times.end());
        std::string text;
        for (int t : times) text += std::to_string(t) + " ";
        EXPECT_EQ(r.launches, text);
        EXPECT_EQ(r.shooting ? GRS_Shooting : GRS_Idle, left(0)->getState());
        CGameState_Fight::purgeShared();
        m_pFight = CGameState_Fight::shared();
    }
}

// A target at no distance, a missing target or another battle kind: nothing is queued, and the
// action still counts as taken.
TEST_F(AttackTest, MissilesThatCannotFly)
{
    m_nRightX = 90;  // the enemies stand on the attacker's shoot point
    fight({{1, 1000}}, {{4, 1000}, {4, 1000}});
    EXPECT_EQ(0.0f, m_pFight->calRoleDistance(0, 0, 1, 0));
    values(left(0), 100, 100);
    EXPECT_EQ(1, left(0)->attack());
    EXPECT_TRUE(m_pFight->getGameEvents().empty());
    EXPECT_EQ(1000, right(0)->getSimHP());
    EXPECT_EQ(GRS_Idle, left(0)->getState());
    EXPECT_EQ(0, left(0)->launchOneMissileToRole(nullptr, 100, 0));
    EXPECT_EQ(0, left(0)->addEventTargetRoleUnderAttack(nullptr, 0, -10, 0));

    TestBattleState* pOther = newState(EBK_Fight);
    left(0)->setGameState(pOther);
    EXPECT_EQ(0, left(0)->launchOneMissileToRole(right(1), 100, 0)) << "not the fight state";
    EXPECT_TRUE(pOther->getGameEvents().empty());
    left(0)->setGameState(m_pFight);
}

// Without any attack value the role does nothing, not even its before-attack skills.
TEST_F(AttackTest, NoAttackValueNoAction)
{
    fight({{1, 1000}}, {{4, 1000}});
    int nCalls = 0;
    left(0)->addSkill(new CountingSkill(kPerAttack, &nCalls));
    values(left(0), -1, -1);
    EXPECT_EQ(0, left(0)->attack());
    EXPECT_EQ(0, nCalls);
    EXPECT_TRUE(m_pFight->getGameEvents().empty());
    values(left(0), 10, -1);
    EXPECT_EQ(1, left(0)->attack());
    EXPECT_EQ(1, nCalls);
}

// The single target: a colour the attacker restrains, then a neutral one, then any; dead roles
// and empty slots never.
TEST_F(AttackTest, TheSingleTargetPrefersWhatTheAttackerRestrains)
{
    // The attacker is fire: it restrains wood (3), water (1) restrains it, light (4) is neutral.
    const struct
    {
        std::vector<Member> right;
        int deadSlot;
        int expected;  // -1: none
    } rows[] = {
        {{{1, 1000}, {4, 1000}, {3, 1000}}, -1, 2},
        {{{1, 1000}, {4, 1000}, {3, 1000}}, 2, 1},
        {{{1, 1000}, {0, 0}, {1, 1000}}, -1, 0},
        {{{1, 1000}, {0, 0}, {1, 1000}}, 0, 2},
        {{{1, 1000}}, 0, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "expected slot " << r.expected);
        fight({{2, 1000}}, r.right);
        if (r.deadSlot >= 0) right(r.deadSlot)->addSimHP(-100000);
        std::vector<GameRole*> found;
        EXPECT_EQ(1, left(0)->findSingleAttackTargetFromTargetTeam(m_pFight->getTeamRight(), found));
        if (r.expected < 0) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(1u, found.size());
            EXPECT_EQ(r.expected, found[0]->getSlot());
        }
    }
    std::vector<GameRole*> none;
    EXPECT_EQ(0, left(0)->findSingleAttackTargetFromTargetTeam(nullptr, none));
    EXPECT_TRUE(none.empty());
}

// The neighbours of a role and a random other one, with null teams tolerated.
TEST_F(AttackTest, NeighboursAndRandomRoles)
{
    fight({{1, 1000}, {1, 1000}, {1, 1000}, {0, 0}, {1, 1000}}, {{4, 1000}});
    left(1)->addSimHP(-100000);
    std::vector<GameRole*> near;
    EXPECT_EQ(1, left(2)->findNearRole(near));
    ASSERT_EQ(1u, near.size()) << "slot 3 is empty";
    EXPECT_EQ(1, near[0]->getSlot()) << "the dead neighbour counts";
    near.clear();
    left(0)->findNearRole(near);
    ASSERT_EQ(1u, near.size());
    EXPECT_EQ(1, near[0]->getSlot());

    EXPECT_EQ(nullptr, left(0)->findRandomRoleFromTeam(nullptr));
    {
        // Slots 2 and 4 are the living others of slot 0.
        ScriptedDraws draws({5});
        EXPECT_EQ(left(4), right(0)->findRandomRoleFromTeam(m_pFight->getTeamLeft()));
    }
    {
        ScriptedDraws draws({0});
        EXPECT_EQ(left(2), left(0)->findRandomRoleFromTeam(m_pFight->getTeamLeft()));
    }
}

// The edge cases of one action, each with the modifier a skill would set.
TEST_F(AttackTest, PerishTogether)
{
    // Without a valid target nothing happens, the attacker lives.
    fight({{1, 1000}}, {{4, 1000}});
    right(0)->addSimHP(-100000);
    values(left(0), 100, -1);
    left(0)->setPerishTogether(true, 50);
    EXPECT_EQ(1, left(0)->attack());
    EXPECT_EQ(1000, left(0)->getSimHP());
    EXPECT_EQ(GRS_Idle, left(0)->getState());
    EXPECT_EQ(nullptr, left(0)->getPerishTogetherTarget());
    EXPECT_TRUE(m_pFight->getGameEvents().empty());

    // With one, both fall at once and the target's neighbours take the percent of both values.
    fight({{1, 1000}}, {{4, 1000}, {4, 1000}, {4, 1000}, {4, 1000}});
    values(left(0), 100, 60);
    left(0)->setPerishTogether(true, 50);
    {
        ScriptedDraws draws({1});
        EXPECT_EQ(1, left(0)->attack());
    }
    EXPECT_EQ(right(1), left(0)->getPerishTogetherTarget());
    EXPECT_EQ(0, left(0)->getSimHP());
    EXPECT_EQ(0, right(1)->getSimHP());
    EXPECT_EQ(920, right(0)->getSimHP());
    EXPECT_EQ(920, right(2)->getSimHP());
    EXPECT_EQ(1000, right(3)->getSimHP());
    EXPECT_EQ(GRS_PerishDash, left(0)->getState());
    EXPECT_EQ("10@80:0/0 10@80:1/1 11@80:1/0 11@80:1/2 9@80:0/0 ", queued());
    EXPECT_TRUE(eventsOf(GET_LaunchMissileToRole).empty());
    play(0.82f);
    EXPECT_TRUE(left(0)->isDiedState());
    EXPECT_TRUE(right(1)->isDiedState());
    EXPECT_EQ(920, right(0)->getHP());
}

TEST_F(AttackTest, SpurtingAndLifeDrain)
{
    const struct
    {
        const char* name;
        int spurting;
        int drain;
        int mainDodge;
        std::vector<int> draws;  // the dodge rolls, main target first
        std::string events;
        std::vector<int> simHP;  // right slots 0 to 2, then the attacker
    } rows[] = {
        // The main hit is dodged (effect 4 and a hit with flag 1); the splash rolls its own.
        {"dodged main hit", 50, 0, 100, {0, 99},
         "11@80:1/0 11@80:1/1 11@80:1/2 4@30:0/0 9@80:1/1 ", {950, 1000, 950, 500}},
        {"life drain", 0, 20, 0, {},
         "11@80:1/1 4@30:0/0 7@80:0/0 9@80:0/0 9@80:1/1 ", {1000, 900, 1000, 520}},
        {"life drain with splash", 50, 20, 0, {99},
         "11@80:1/0 11@80:1/1 11@80:1/2 4@30:0/0 7@80:0/0 9@80:0/0 9@80:0/0 9@80:0/0 9@80:1/0 9@80:1/1 9@80:1/2 ",
         {950, 900, 950, 540}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fight({{1, 1000}}, {{4, 1000}, {4, 1000}, {4, 1000}});
        if (r.mainDodge) right(1)->addSkill(new ScriptedSkill(60, r.mainDodge));
        right(2)->addSkill(new ScriptedSkill(60, 50));
        left(0)->addSimHP(-500);
        left(0)->addHP(-500, 0, 0);
        values(left(0), 100, -1);
        if (r.spurting) left(0)->setSpurting(r.spurting);
        if (r.drain) left(0)->setHematophagiaFactor(r.drain);
        std::vector<GameRole*> targets{right(1)};
        ScriptedDraws draws(r.draws);
        EXPECT_EQ(1, left(0)->launchOneMissileToRole(right(1), 100, 0));
        EXPECT_EQ(r.events, queued());
        EXPECT_EQ(r.simHP, (std::vector<int>{right(0)->getSimHP(), right(1)->getSimHP(), right(2)->getSimHP(),
                                             left(0)->getSimHP()}));
        if (r.drain) {
            std::vector<stGameEvent> heal = eventsOf(GET_AddRealHPToRole);
            ASSERT_EQ(1u, heal.size());
            EXPECT_EQ(r.simHP[3] - 500, heal[0].nParam3);
            EXPECT_EQ(1, heal[0].nParam6);
            play(0.82f);
            EXPECT_EQ(r.simHP[3], left(0)->getHP());
        } else {
            std::vector<stGameEvent> hits = eventsOf(GET_RoleUnderAttack);
            ASSERT_FALSE(hits.empty());
            for (const stGameEvent& e : hits) EXPECT_EQ(e.nParam2 == 1 ? DF_Miss : 0, e.nParam6 & DF_Miss);
        }
        CGameState_Fight::purgeShared();
        m_pFight = CGameState_Fight::shared();
    }
}

TEST_F(AttackTest, ModifierSetters)
{
    fight({{1, 1000}}, {{4, 1000}});
    GameRole* p = left(0);
    p->setHematophagiaFactor(30);
    p->setHematophagiaFactor(10);
    EXPECT_EQ(30, p->getHematophagiaPercent());
    p->setAttackCount(1);
    EXPECT_EQ(1, p->getSingleAttackCount());
    p->setAttackCount(3);
    EXPECT_EQ(3, p->getAreaAttackCount());
    EXPECT_EQ(3, p->getSingleAttackCount());
    p->setArmorBreak(0);
    EXPECT_EQ(1, p->getArmorBreak());

    // The kill chance is granted only when a target is below the HP percent.
    values(p, 100, -1);
    EXPECT_EQ(0, p->setKillInfo(80, 25));
    EXPECT_EQ(25, p->getDecapitateChance());
    right(0)->addHP(-300, 0, 0);
    EXPECT_EQ(1, p->setKillInfo(80, 25));
    values(p, -1, 50);
    EXPECT_EQ(1, p->setKillInfo(80, 25));
    EXPECT_EQ(0, p->setKillInfo(70, 25));

    p->clearAttackInfo();
    EXPECT_EQ(0, p->getHematophagiaPercent());
    EXPECT_EQ(0, p->getDecapitateChance());
    EXPECT_EQ(1, p->getAreaAttackCount());
}

// The skills that set the modifiers before the action.
TEST_F(AttackTest, SkillsSettingTheAction)
{
    // 70: perish together only while the own team has more living roles.
    for (int leftCount : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "own team of " << leftCount);
        std::vector<Member> own(leftCount, Member{1, 1000});
        fight(own, {{4, 1000}});
        GameSkillAttr* pSkill = new TunedSkill<GameSkillAttr_Attack>(70, kPerAttack, 100, 40, 60);
        left(0)->addSkill(pSkill);
        ScriptedDraws draws(leftCount > 1 ? std::vector<int>{0, 5} : std::vector<int>{});
        EXPECT_EQ(leftCount > 1, pSkill->cal());
        EXPECT_EQ(leftCount > 1 ? 1 : 0, left(0)->getPerishTogether());
        EXPECT_EQ(leftCount > 1 ? 45 : 0, left(0)->getPerishTogetherPercent());
    }

    // 61: the attack count is a range draw.
    fight({{1, 1000}}, {{4, 1000}});
    GameSkillAttr* pCount = new TunedSkill<GameSkillAttr_Attack>(61, kPerAttack, 100, 2, 4);
    left(0)->addSkill(pCount);
    {
        ScriptedDraws draws({0, 1});
        EXPECT_TRUE(pCount->cal());
    }
    EXPECT_EQ(3, left(0)->getSingleAttackCount());

    // 58: counter-attack on the last attacker while the owner has hit points.
    for (int hp : {1000, 0}) {
        SCOPED_TRACE(testing::Message() << "owner HP " << hp);
        fight({{1, 1000}}, {{4, 1000}});
        right(0)->addSkill(new TunedSkill<GameSkillAttr_DefanceUp>(58, kUnderAttack, 100, 50));
        if (hp == 0) right(0)->getRoleData().HP = 0;
        ScriptedDraws draws(hp > 0 ? std::vector<int>{0} : std::vector<int>{});
        right(0)->onUnderAttack(left(0), 2);
        std::vector<stGameEvent> back = eventsOf(GET_RoleUnderAttack);
        ASSERT_EQ(hp > 0 ? 1u : 0u, back.size());
        if (hp > 0) {
            EXPECT_EQ(0, back[0].nParam1);
            EXPECT_EQ(-150, back[0].nParam3) << "half of the attack 300";
            EXPECT_EQ(850, left(0)->getSimHP());
        }
    }
}

// The fight's handling of the events the roles queue.
TEST_F(AttackTest, EventsInTheFight)
{
    fight({{1, 1000}}, {{4, 1000}, {4, 1000}});
    stGameEvent e;

    // A hit on a dying role changes nothing and is not reported to it.
    right(0)->kill();
    ASSERT_TRUE(right(0)->isDiedState());
    makeEvent_RoleUnderAttack(&e, 0, 1, 0, -100, 0, 0, 0, 2);
    m_pFight->handleGameEvent(&e);
    EXPECT_EQ(nullptr, right(0)->getLastAttacker());

    // A missed hit is reported without damage.
    makeEvent_RoleUnderAttack(&e, 0, 1, 1, -100, 0, 0, DF_Miss, 2);
    m_pFight->handleGameEvent(&e);
    EXPECT_EQ(1000, right(1)->getHP());
    EXPECT_EQ(left(0), right(1)->getLastAttacker());
    makeEvent_RoleUnderAttack(&e, 0, 1, 1, -100, 0, 0, 0, 2);
    m_pFight->handleGameEvent(&e);
    EXPECT_EQ(900, right(1)->getHP());

    // Sides other than 0 and 1, missing roles and the zombie types do nothing.
    makeEvent_RoleKill(&e, 0, 2, 1);
    m_pFight->handleGameEvent(&e);
    makeEvent_RoleKill(&e, 0, 1, 5);
    m_pFight->handleGameEvent(&e);
    makeEvent_RoleUnderAttack(&e, 0, 1, 1, -100, 2, 0, 0, 2);
    m_pFight->handleGameEvent(&e);
    makeEvent_ZombieUnderAttack(&e, 0, 1, 2, -100, 0);
    m_pFight->handleGameEvent(&e);
    makeEvent_LaunchMissileToRole(&e, 0, 0.5f, 2, 0, 0, 1, 7);
    m_pFight->handleGameEvent(&e);
    EXPECT_EQ(900, right(1)->getHP());
    EXPECT_FALSE(right(1)->isDiedState());
    EXPECT_TRUE(PZMissileManager::sharedManager()->getMissiles().empty());

    // Life drain, kill.
    makeEvent_AddRealHPToRole(&e, 0, 1, 1, 50, 1, 1, 1);
    m_pFight->handleGameEvent(&e);
    EXPECT_EQ(950, right(1)->getHP());
    makeEvent_RoleKill(&e, 0, 1, 1);
    m_pFight->handleGameEvent(&e);
    EXPECT_TRUE(right(1)->isDiedState());

    // Missiles leave the shoot point, mirrored for the enemy's side.
    const struct
    {
        int side;
        float x, y;
    } shots[] = {{0, 90, 14}, {1, 800, 28}};
    for (const auto& s : shots) {
        makeEvent_LaunchMissileToRole(&e, 0, 0.5f, 2, s.side, 0, 1 - s.side, 0);
        m_pFight->handleGameEvent(&e);
        const std::vector<GameMissile*>& missiles = PZMissileManager::sharedManager()->getMissiles();
        ASSERT_FALSE(missiles.empty());
        EXPECT_FLOAT_EQ(s.x, missiles.back()->getMissileNode()->getPositionX()) << "side " << s.side;
        EXPECT_FLOAT_EQ(s.y, missiles.back()->getMissileNode()->getPositionY()) << "side " << s.side;
        PZMissileManager::purgeSharedManager();
    }
}

// The role queries of the fight.
TEST_F(AttackTest, RoleQueries)
{
    fight({{1, 1000}, {1, 1000}, {1, 1000}, {1, 1000}}, {{4, 1000}});
    EXPECT_EQ(-1.0f, m_pFight->calRoleDistance(2, 0, 1, 0));
    EXPECT_EQ(-1.0f, m_pFight->calRoleDistance(0, 0, 1, 5));
    EXPECT_FLOAT_EQ(std::sqrt(800.0f * 800 + 28 * 28), m_pFight->calRoleDistance(1, 0, 0, 0));

    auto splash = [&](int slot) {
        std::vector<GameRole*> out;
        m_pFight->findSpurtingTarget(left(slot), out);
        std::string text;
        for (GameRole* p : out) text += std::to_string(p->getSlot());
        return text;
    };
    EXPECT_EQ("1", splash(0));
    EXPECT_EQ("13", splash(2));
    left(3)->addSimHP(-100000);
    EXPECT_EQ("1", splash(2));
    std::vector<GameRole*> out;
    m_pFight->findSpurtingTarget(nullptr, out);
    EXPECT_TRUE(out.empty());
}

// The zombie-defence launchers need the zombie defence and a target; here no zombie is on the
// board, so only the answers without one are shown.
TEST_F(AttackTest, ZombieLaunchersWithoutZombies)
{
    fight({{1, 1000}, {2, 1000}}, {{4, 1000}});
    GameRole* p = left(0);
    CZombie zombie(nullptr, nullptr, 3);
    // In the fight every zombie launcher answers 0.
    EXPECT_EQ(0, p->launchOneMissileToZombie(&zombie, 100, 0));
    EXPECT_EQ(0, p->jumpAndAttackZombie(&zombie, 100));
    EXPECT_EQ(0, p->launchSpurtingMissile(50));
    EXPECT_EQ(0, p->throwRoadblock(2));

    CGameState_PlantZombie_Ver2* pZombies = CGameState_PlantZombie_Ver2::shared();
    p->setGameState(pZombies);
    EXPECT_EQ(0, p->launchOneMissileToZombie(nullptr, 100, 0));
    EXPECT_EQ(0, p->launchOneMissileToZombie(&zombie, 100, 0)) << "no distance to an unknown zombie";
    EXPECT_EQ(0, p->launchCriticalMissile(2.0f));
    EXPECT_EQ(0, p->launchMultiMissile(3));
    EXPECT_EQ(0, p->launchHematophagiaMissile(20));
    EXPECT_EQ(GRS_Idle, p->getState());
    EXPECT_EQ(1, p->launchSpurtingMissile(50)) << "answers 1 also without a target";
    EXPECT_EQ(GRS_Shooting, p->getState());
    EXPECT_EQ(0, p->getSpurtingPercent());
    values(p, 100, 100);
    EXPECT_EQ(1, p->attack());
    EXPECT_TRUE(pZombies->getGameEvents().empty());
    EXPECT_TRUE(m_pFight->getGameEvents().empty());

    // The roadblock needs no zombie: without one it takes the last column of the hero's line.
    GameRole* q = left(1);
    q->setGameState(pZombies);
    PZLevelPearlPanelGrid* pGrid = pZombies->getPearlPanel()->getGrid(1 * 7 + 6);
    EXPECT_EQ(1, q->throwRoadblock(2));
    EXPECT_TRUE(pGrid->hasBlock());
    EXPECT_FALSE(pGrid->isBlockEnable()) << "enabled only when it lands";
    q->setGameState(m_pFight);
    p->setGameState(m_pFight);
    CGameState_PlantZombie_Ver2::purgeShared();
}

namespace {

PearlComboInfo combo(int color, int count, float factor = 1.0f)
{
    PearlComboInfo c;
    c.nColor = color;
    for (int i = 0; i < count; ++i) {
        c.vecPearlIdx.push_back(i);
        c.vecFactor.push_back(factor);
    }
    return c;
}

}  // namespace

// The turn's combos become the attack and heal values: every combo raises the bonus, a heart
// combo heals, one of the role's colour strikes one target (3 to 5 pearls) or all (6 or more).
TEST_F(AttackTest, AttackValuesFromTheCombos)
{
    const struct
    {
        const char* name;
        std::vector<PearlComboInfo> combos;
        int recoverUp;
        double single, area;
        int heal;
    } rows[] = {
        {"fire 4, heart 3, fire 6", {combo(2, 4), combo(6, 3), combo(2, 6)}, 0, 133.1, 157.3, 60},
        {"other colours only raise the bonus", {combo(1, 3), combo(2, 3)}, 0, 110, -1, 0},
        {"enhanced pearls", {combo(2, 3, 1.5f)}, 0, 100 * 1.5 * 1.5 * 1.5, -1, 0},
        {"recover up", {combo(6, 5)}, 20, -1, -1, 72},
        {"nothing of the role's colour", {combo(3, 5)}, 0, -1, -1, 0},
        {"no combo", {}, 0, -1, -1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SC_CombatTeamMember m = makeMember(1000, 0, 2, "");
        m.Attack = 100;
        m.Restore = 50;
        GameRole* pRole = makeRole(m);
        GameComboInfo info;
        info.m_vecPearlComboInfo = r.combos;
        pRole->setComboInfo(&info);
        if (r.recoverUp) pRole->setRecoverUPFactor(r.recoverUp);
        pRole->updateDamage();
        EXPECT_NEAR(r.single, pRole->getRoleData().SingleAttackValue, 1e-4);
        EXPECT_NEAR(r.area, pRole->getRoleData().AreaAttackValue, 1e-4);
        EXPECT_EQ(r.heal, pRole->getRoleData().HealValue);
    }

    // A dead role or one without combo info keeps its values.
    SC_CombatTeamMember m = makeMember(1000, 0, 2, "");
    GameRole* pRole = makeRole(m);
    pRole->updateDamage();
    EXPECT_EQ(-1, pRole->getRoleData().SingleAttackValue);
    GameComboInfo info;
    info.m_vecPearlComboInfo = {combo(2, 3)};
    pRole->setComboInfo(&info);
    pRole->addSimHP(-100000);
    pRole->updateDamage();
    EXPECT_EQ(-1, pRole->getRoleData().SingleAttackValue);
}

// The damage label counts up to the value in about a second.
TEST_F(AttackTest, TheDamageLabelCountsUp)
{
    SC_CombatTeamMember m = makeMember(1000, 0, 2);
    m.Attack = 600;
    GameRole* pRole = makeRole(m);
    ASSERT_TRUE(pRole->getDamageLabel());
    GameComboInfo info;
    info.m_vecPearlComboInfo = {combo(2, 3)};
    pRole->setComboInfo(&info);
    pRole->updateDamage();
    step(59);
    EXPECT_STREQ("590", pRole->getDamageLabel()->getString());
    step(1);
    EXPECT_STREQ("600", pRole->getDamageLabel()->getString());
    step(5);
    EXPECT_STREQ("600", pRole->getDamageLabel()->getString());
}
