#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "battle_test_kit.h"
#include "cocos2d.h"
#include "spine/Animation.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using namespace battletest;

namespace {

class StatusTest : public BattleTest
{
protected:
    GameRole* role() { return makeRole(makeMember(1000, 30, 1)); }
};

std::string overlay(GameRole* pRole, int index)
{
    auto* p = dynamic_cast<spine::SkeletonAnimation*>(pRole->getEffectAnim(index));
    if (!p) return "";
    spine::spTrackEntry* e = p->getCurrent(0);
    return std::to_string(p->getZOrder()) + " " + std::to_string((int)p->getPositionX()) + "," +
           std::to_string((int)p->getPositionY()) + (e && e->loop ? " loop" : " once") +
           (p->getParent() == pRole->getEntityNode() ? "" : " detached");
}

float timeScale(GameRole* pRole) { return pRole->getSkeleton()->timeScale; }

std::string colour(GameRole* pRole)
{
    const ccColor3B c = pRole->getSkeleton()->getColor();
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A neutral hit of the value: an element that neither restrains nor is restrained by water.
int neutralHit(GameRole* pRole, int value)
{
    stDamageInfo info;
    info.nValue = value;
    info.nColor = 4;
    int flags = 0;
    return pRole->calRealDamage(&info, &flags);
}

}  // namespace

// Each overlay at its place, layer and looping, once however often it is shown.
TEST_F(StatusTest, OverlaysStandWhereTheyShould)
{
    GameRole* pRole = role();
    pRole->setDefenceUPPercent(20, 2);
    pRole->setBewitchingCount(2);
    pRole->addImprisonRound(1);
    for (int kind = 1; kind <= 5; ++kind) pRole->addBlockEffect(kind, 1);
    pRole->addBlockEffect(6, 1);
    pRole->addBlockEffect(1, 2);
    pRole->showSkillColdEffect(true);
    pRole->showSkillColdEffect(true);
    const struct
    {
        int index;
        std::string shown;
    } rows[] = {
        {GameRole::EA_DefenceUp, "5 67,20 loop"}, {GameRole::EA_Bewitching, "0 67,20 loop"},
        {GameRole::EA_Imprison, "5 67,0 once"},   {GameRole::EA_Block1, "5 100,0 loop"},
        {GameRole::EA_Block2, "5 100,0 loop"},    {GameRole::EA_Block3, "5 100,0 loop"},
        {GameRole::EA_Block4, "5 100,0 loop"},    {GameRole::EA_Block5, "5 100,0 loop"},
        {GameRole::EA_GlowFront, "1 67,0 loop"},  {GameRole::EA_GlowBack, "-1 67,0 loop"},
        {GameRole::EA_Frozen, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(r.shown, overlay(pRole, r.index)) << r.index;
    EXPECT_EQ(3, pRole->getBlockCount(1));
    EXPECT_EQ(0, pRole->getBlockCount(6));
    EXPECT_EQ(0.0f, timeScale(pRole)) << "imprisoned";

    pRole->frozen(2.5f);
    EXPECT_TRUE(pRole->isFrozen());
    EXPECT_EQ("0 67,0 once", overlay(pRole, GameRole::EA_Frozen));
    pRole->unfrozen();
    EXPECT_FALSE(pRole->isFrozen());
    EXPECT_EQ("", overlay(pRole, GameRole::EA_Frozen));

    // Removing everything leaves the frozen rounds, hiding and defence-up numbers alone.
    pRole->setHide(true);
    pRole->removeAllEffectAnim();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(nullptr, pRole->getEffectAnim(i)) << i;
    EXPECT_EQ(nullptr, pRole->getDamageLabel());
    EXPECT_EQ(0, pRole->getImprisonRound());
    EXPECT_EQ(0, pRole->getBewitchingCount());
    EXPECT_EQ(0, pRole->getBlockCount(1));
    EXPECT_EQ(1, pRole->getHide());
    EXPECT_EQ(20, pRole->getDefenceUpPercent());
    EXPECT_EQ(1.0f, timeScale(pRole));
}

// An imprisonment never stacks or extends; it is accepted again once a round end brings it to 0.
TEST_F(StatusTest, ImprisonmentDoesNotStack)
{
    GameRole* pRole = role();
    pRole->addImprisonRound(1);
    pRole->addImprisonRound(2);
    EXPECT_EQ(1, pRole->getImprisonRound());
    pRole->onRoundEnd();
    EXPECT_EQ(0, pRole->getImprisonRound());
    EXPECT_EQ("", overlay(pRole, GameRole::EA_Imprison));
    EXPECT_EQ(1.0f, timeScale(pRole));
    pRole->addImprisonRound(2);
    EXPECT_EQ(2, pRole->getImprisonRound());
    EXPECT_NE("", overlay(pRole, GameRole::EA_Imprison));
    pRole->addImprisonRound(0);
    EXPECT_EQ(2, pRole->getImprisonRound());
}

// The bewitching count falls by two per round end.
TEST_F(StatusTest, BewitchingFallsByTwo)
{
    const struct
    {
        int count;
        int after;
    } rows[] = {{1, 0}, {2, 0}, {3, 1}, {5, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.count);
        GameRole* pRole = role();
        pRole->setBewitchingCount(r.count);
        EXPECT_NE("", overlay(pRole, GameRole::EA_Bewitching));
        pRole->onRoundEnd();
        EXPECT_EQ(r.after, pRole->getBewitchingCount());
        EXPECT_EQ(r.after > 0, overlay(pRole, GameRole::EA_Bewitching) != "");
    }
}

// Defence up adds its percent of the defence to the next hits until its rounds run out.
TEST_F(StatusTest, DefenceUpForItsRounds)
{
    GameRole* pRole = role();
    EXPECT_EQ(-70, neutralHit(pRole, 100));
    pRole->setDefenceUPPercent(20, 1);
    EXPECT_EQ(-64, neutralHit(pRole, 100));
    EXPECT_NE("", overlay(pRole, GameRole::EA_DefenceUp));
    pRole->onRoundEnd();
    EXPECT_EQ(-70, neutralHit(pRole, 100));
    EXPECT_EQ(0, pRole->getDefenceUpPercent());
    EXPECT_EQ("", overlay(pRole, GameRole::EA_DefenceUp));
    pRole->setDefenceUPPercent(-20, 0);
    EXPECT_EQ(0, pRole->getDefenceUpPercent()) << "never below 0";
    EXPECT_EQ("", overlay(pRole, GameRole::EA_DefenceUp));
}

// Hiding, property defence and block shields end at round ends; so does round freezing, and
// an invalid or dead role's statuses do not count down.
TEST_F(StatusTest, RoundEndsClearTheShortStatuses)
{
    GameRole* pRole = role();
    pRole->setHide(true);
    pRole->setPropertyDefance(4, 50);
    EXPECT_EQ(0, neutralHit(pRole, 100));
    pRole->addBlockEffect(2, 2);
    pRole->frozenByRound(2);
    pRole->onRoundEnd();
    EXPECT_EQ(0, pRole->getHide());
    EXPECT_EQ(0, pRole->getPropertyDefanceColor());
    EXPECT_EQ(0, pRole->getPropertyDefancePercent());
    EXPECT_EQ(-70, neutralHit(pRole, 100));
    EXPECT_EQ(1, pRole->getBlockCount(2));
    EXPECT_NE("", overlay(pRole, GameRole::EA_Block2));
    EXPECT_EQ(0.0f, timeScale(pRole));
    pRole->onRoundEnd();
    EXPECT_EQ("", overlay(pRole, GameRole::EA_Block2));
    EXPECT_EQ(1.0f, timeScale(pRole));
    EXPECT_EQ("255,255,255", colour(pRole));

    GameRole* pIdle = role();
    pIdle->setBewitchingCount(2);
    pIdle->setValid(0);
    pIdle->onRoundEnd();
    EXPECT_EQ(2, pIdle->getBewitchingCount());
}

// A hidden role is missed; property defence takes its percent off hits of its colour.
TEST_F(StatusTest, HiddenAndPropertyDefenceWhileActive)
{
    GameRole* pRole = role();
    pRole->setPropertyDefance(4, 50);
    EXPECT_EQ(-20, neutralHit(pRole, 100));  // 50 - 30
    pRole->setHide(true);
    EXPECT_EQ(0, neutralHit(pRole, 100));
}

// Freezing by rounds stops and tints a living role and is undone at once by 0; a dead role is
// left as it is.
TEST_F(StatusTest, FreezingByRounds)
{
    GameRole* pRole = role();
    pRole->frozenByRound(2);
    EXPECT_EQ(0.0f, timeScale(pRole));
    EXPECT_EQ("83,145,240", colour(pRole));
    EXPECT_EQ("", overlay(pRole, GameRole::EA_Frozen)) << "no overlay for round freezing";
    pRole->frozenByRound(0);
    EXPECT_EQ(1.0f, timeScale(pRole));
    EXPECT_EQ("255,255,255", colour(pRole));
    EXPECT_EQ(0.0f, pRole->getFrozenRound());

    pRole->frozenByRound(2);
    pRole->addSimHP(-1000);
    pRole->frozenByRound(0);
    EXPECT_EQ(2.0f, pRole->getFrozenRound());
    EXPECT_EQ("83,145,240", colour(pRole));
    pRole->frozen(0);
    EXPECT_EQ(0.0f, timeScale(pRole)) << "a dead role's figure is left alone";
}

// After a skill acts, the glow stays only while an active skill is still ready; team skills
// leave the glow alone.
TEST_F(StatusTest, TheGlowFollowsReadySkills)
{
    TestBattleState* pState = newState(EBK_Fight);
    GameRoleTeam* pTeam = pState->getTeamLeft();
    pTeam->getGameRole(0)->setEntityNode(addSlotNode());
    for (int pos : {1, 2}) {
        SC_CombatTeamMember m = makeMember(1000, 30, 1);
        m.Position = pos;
        pState->getCombatTeam().Members.push_back(m);
    }
    ASSERT_EQ(1, pState->loadLeftTeam(1));
    FightLevelPearlPanel board;
    putOnBoard(pTeam, &board);
    GameRole* pRole = pTeam->getGameRole(0);
    pTeam->getGameRole(1)->addSimHP(-500);
    pTeam->getGameRole(1)->addHP(-500, 0, 0);

    GameSkillAttr* pHeal = GameSkillAttr::createFromDefineData(16, 1, 0);
    pRole->addSkill(pHeal);
    pRole->setSkillValid(true);
    pRole->showSkillColdEffect(true);
    ASSERT_NE("", overlay(pRole, GameRole::EA_GlowFront));
    {
        ScriptedDraws draws({0});
        EXPECT_EQ(1, pRole->castSkillAfterPearlEliminate());
    }
    EXPECT_EQ("", overlay(pRole, GameRole::EA_GlowFront));
    EXPECT_EQ("", overlay(pRole, GameRole::EA_GlowBack));
    EXPECT_EQ(3, pRole->getSkillColdRound());

    // Another active skill still ready (of another release point) brings the glow back.
    GameSkillAttr* pEdge = GameSkillAttr::createFromDefineData(9, 1, 0);
    pRole->addSkill(pEdge);
    pRole->setSkillValid(true);
    {
        ScriptedDraws draws({0});
        EXPECT_EQ(1, pRole->castSkillAfterPearlEliminate());
    }
    EXPECT_NE("", overlay(pRole, GameRole::EA_GlowFront));
    EXPECT_NE("", overlay(pRole, GameRole::EA_GlowBack));
    EXPECT_TRUE(pEdge->isReady());

    // A team skill acting leaves the glow as it is.
    pRole->removeAllSkills();
    GameSkillAttr* pTeamHeal = GameSkillAttr::createFromDefineData(16, 1, 0);
    pTeamHeal->setIsTeamSkill(true);
    pRole->addSkill(pTeamHeal);
    pTeamHeal->setValid(true);
    {
        ScriptedDraws draws({0});
        EXPECT_EQ(1, pRole->castSkillAfterPearlEliminate());
    }
    EXPECT_FALSE(pTeamHeal->isReady());
    EXPECT_NE("", overlay(pRole, GameRole::EA_GlowFront));
    EXPECT_EQ(-1, pRole->getSkillColdRound()) << "team skills have no cool-down shown";
}

// The hooks let only the skills of their release point act, and only where they apply: after
// the pearls settle and under attack only on the fight board; round and team hooks only in the
// fight and for a living role. A death reports the role to the fight.
TEST_F(StatusTest, HooksByReleasePoint)
{
    TestBattleState* pState = newState(EBK_Fight);
    for (int pos : {1, 2}) {
        SC_CombatTeamMember m = makeMember(1000, 30, 1, "");
        m.Position = pos;
        pState->getCombatTeam().Members.push_back(m);
    }
    ASSERT_EQ(1, pState->loadLeftTeam(1));
    GameRoleTeam* pTeam = pState->getTeamLeft();
    FightLevelPearlPanel board;
    putOnBoard(pTeam, &board);
    GameRole* pRole = pTeam->getGameRole(0);
    pRole->addSkill(GameSkillAttr::createFromDefineData(56, 1, 0));  // point 11, bewitches an enemy
    SC_CombatTeam enemies;
    enemies.Members.push_back(makeMember(1000, 30, 1, ""));
    ASSERT_EQ(1, pState->getTeamRight()->initTeam(&enemies, pState));
    GameRole* pEnemy = pState->getTeamRight()->getGameRole(0);

    {
        ScriptedDraws draws({});
        pRole->onTeamActionEnd();
        pRole->onRoundBegin();
        EXPECT_EQ(0, pRole->castSkillAfterPearlEliminate());
        EXPECT_EQ(0, pRole->castSkillUnderAttack());
    }
    EXPECT_EQ(0, pEnemy->getBewitchingCount());
    {
        ScriptedDraws draws({0});
        pTeam->onTeamActionBegin();
    }
    EXPECT_EQ(2, pEnemy->getBewitchingCount());

    pRole->addSimHP(-1000);
    {
        ScriptedDraws draws({});
        pRole->onTeamActionBegin();
    }
    pRole->addHP(-1000, -1, 0);
    EXPECT_TRUE(pState->died.empty()) << "reported when dead, not when dying";
    step(60);
    pTeam->update(1.0f);
    ASSERT_EQ(1u, pState->died.size());
    EXPECT_EQ(pRole, pState->died[0]);
}
