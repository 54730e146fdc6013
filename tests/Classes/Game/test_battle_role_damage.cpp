#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Game/BattleRandom.h"
#include "Game/GameRole.h"
#include "battle_test_kit.h"

using namespace battletest;

namespace {

struct SkillSpec
{
    int id;
    int value;
    int data1;
    int data2;
};

class RoleDamageTest : public BattleTest
{
protected:
    // A role without figure, set up from a member with the defence, element and hit points.
    GameRole* target(int nDefense, int nProperty, int nHP, const std::vector<SkillSpec>& skills = {})
    {
        GameRole* pRole = newRole();
        SC_CombatTeamMember m = makeMember(nHP, nDefense, nProperty, "");
        EXPECT_EQ(1, pRole->initRole(&m, 1));
        for (const SkillSpec& s : skills) pRole->addSkill(new ScriptedSkill(s.id, s.value, s.data1, s.data2));
        return pRole;
    }
};

stDamageInfo hit(int nValue, int nColor)
{
    stDamageInfo info;
    info.nValue = nValue;
    info.nColor = nColor;
    return info;
}

}  // namespace

// The damage rule, one scripted hit per row. Each row also counts the draws: a roll is drawn
// only when its step is reached, in the order of the steps (dodge, decapitate, freeze, defence
// raise and its range, armour break, imprison, damage reduction and its range).
TEST_F(RoleDamageTest, TheDamageRuleAsScriptedRolls)
{
    struct Row
    {
        const char* name;
        int defense;
        int property;
        int simHPDrop;
        std::vector<SkillSpec> skills;  // on the target
        std::function<stDamageInfo()> info;
        std::vector<int> draws;
        int expected;
        int flags;
        int taken;
    };
    const Row rows[] = {
        {"water restrains fire", 30, 2, 0, {}, [] { return hit(100, 1); }, {}, -170, DF_ElementRestrain, 0},
        {"fire is restrained by water", 30, 1, 0, {}, [] { return hit(100, 2); }, {}, -20, DF_ElementRestrained, 0},
        {"light and dark restrain each other", 0, 4, 0, {}, [] { return hit(100, 5); }, {}, -200, DF_ElementRestrain, 0},
        {"heart has no relation", 10, 1, 0, {}, [] { return hit(100, 6); }, {}, -90, 0, 0},
        {"weaker than the defence keeps its flags", 30, 1, 0, {},
         [] {
             stDamageInfo i = hit(20, 4);
             i.nImprisonChance = 50;
             return i;
         },
         {10}, 0, DF_Imprison, 1},
        {"decapitation takes the real hit points", 30, 1, 700, {{60, 10, 0, 0}},
         [] {
             stDamageInfo i = hit(10, 4);
             i.nDecapitateChance = 40;
             return i;
         },
         {50, 39}, -1000, 0, 2},
        {"a dodge ends the hit before any other roll", 30, 1, 0, {{60, 50, 0, 0}},
         [] {
             stDamageInfo i = hit(500, 4);
             i.nDecapitateChance = 40;
             i.nImprisonChance = 100;
             return i;
         },
         {20}, 0, DF_Miss, 1},
        {"every roll in order", 100, 3, 0, {{60, 10, 0, 0}, {68, 25, 20, 50}, {59, 30, 10, 20}},
         [] {
             stDamageInfo i = hit(500, 4);
             i.nDecapitateChance = 5;
             i.nFreezeChance = 20;
             i.nFreezeExtraPercent = 10;
             i.nImprisonChance = 30;
             return i;
         },
         // dodge no, decapitate no, freeze yes (+100), raise yes (20 + 10 % 31 = 30: defence
         // 130), imprison no, reduction yes (10 + 5 % 11 = 15: 470 x 85 / 100 = 399.5)
         {99, 99, 0, 0, 10, 99, 0, 5}, -399, DF_Freeze | DF_DefenceRaise | DF_DamageReduce, 8},
        {"a critical multiplier", 30, 1, 0, {},
         [] {
             stDamageInfo i = hit(100, 4);
             i.fMultiplier = 1.5f;
             return i;
         },
         {}, -120, DF_Critical, 0},
        {"a broken armour skips the defence", 30, 1, 0, {},
         [] {
             stDamageInfo i = hit(100, 4);
             i.nArmorBreak = 1;
             return i;
         },
         {}, -100, DF_ArmorBreak, 0},
        {"a doubled hit beyond the int range stays whole", 0, 2, 0, {}, [] { return hit(2147483647, 1); }, {},
         -2147483647, DF_ElementRestrain, 0},
        {"reversed ranges answer their minimum without drawing", 100, 1, 0, {{68, 100, 40, 10}, {59, 100, 50, 5}},
         [] { return hit(300, 4); },
         {0, 0}, -80, DF_DefenceRaise | DF_DamageReduce, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameRole* pTarget = target(r.defense, r.property, 1000, r.skills);
        pTarget->addSimHP(-r.simHPDrop);
        stDamageInfo info = r.info();
        int flags = 0;
        ScriptedDraws draws(r.draws);
        EXPECT_EQ(r.expected, pTarget->calRealDamage(&info, &flags));
        EXPECT_EQ(r.flags, flags);
        EXPECT_EQ(r.taken, draws.taken());
        EXPECT_EQ(1000, pTarget->getHP()) << "deciding a hit moves no hit points";
    }
}

// A successful armour-break roll marks the record, so the spurting hits it goes on to (a zombie
// missile's later targets) ignore their defence too, without a new draw.
TEST_F(RoleDamageTest, ABrokenArmourStaysBrokenForTheRecordsLaterTargets)
{
    GameRole* pFirst = target(30, 1, 1000);
    GameRole* pSecond = target(80, 1, 1000);
    stDamageInfo info = hit(100, 4);
    info.nArmorBreakChance = 50;
    ScriptedDraws draws({10});
    int flags1 = 0, flags2 = 0;
    EXPECT_EQ(-100, pFirst->calRealDamage(&info, &flags1));
    EXPECT_EQ(1, info.nArmorBreak);
    EXPECT_EQ(-100, pSecond->calRealDamage(&info, &flags2));
    EXPECT_EQ(DF_ArmorBreak, flags1);
    EXPECT_EQ(DF_ArmorBreak, flags2);
    EXPECT_EQ(1, draws.taken());

    // A failed roll leaves the flag clear, and the next target rolls again.
    stDamageInfo other = hit(100, 4);
    other.nArmorBreakChance = 50;
    ScriptedDraws again({60, 70});
    EXPECT_EQ(-70, pFirst->calRealDamage(&other, &flags1));
    EXPECT_EQ(-20, pSecond->calRealDamage(&other, &flags2));
    EXPECT_EQ(0, other.nArmorBreak);
    EXPECT_EQ(2, again.taken());
}

// The attacker's record: its element, its passive chances from its skills, and the critical
// roll (chance, then the range of the multiplier in percent).
TEST_F(RoleDamageTest, TheAttackersRecordCarriesItsChancesAndCriticalRoll)
{
    const struct
    {
        const char* name;
        std::vector<SkillSpec> skills;
        std::vector<int> draws;
        int expected;
        int flags;
        int taken;
    } rows[] = {
        {"no critical chance: no draw", {}, {}, -100, 0, 0},
        {"critical fails", {{63, 30, 150, 200}}, {30}, -100, 0, 1},
        {"critical 150 + 25 % 51", {{63, 30, 150, 200}}, {29, 25}, -175, DF_Critical, 2},
        {"reversed critical range", {{63, 30, 200, 150}}, {0}, -200, DF_Critical, 1},
        // Imprison rolls on the target's side of the rule, after the critical roll.
        {"imprison chance", {{57, 40, 0, 0}}, {39}, -100, DF_Imprison, 1},
        {"freeze chance and extra", {{71, 40, 10, 0}}, {0}, -200, DF_Freeze, 1},
        {"armour-break chance", {{64, 40, 0, 0}}, {0}, -100, DF_ArmorBreak, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        GameRole* pAttacker = target(0, 4, 1000, r.skills);
        GameRole* pTarget = target(0, 1, 1000);
        int flags = 0;
        ScriptedDraws draws(r.draws);
        EXPECT_EQ(r.expected, pAttacker->calRealDamageToRole(pTarget, 100, &flags));
        EXPECT_EQ(r.flags, flags);
        EXPECT_EQ(r.taken, draws.taken());
    }

    // Against a zombie the record also carries the team-delay and bewitch chances; against a
    // role they are 0.
    GameRole* pAttacker = target(0, 4, 1000, {{66, 15, 0, 0}, {56, 25, 0, 0}});
    stDamageInfo toRole, toZombie;
    pAttacker->makeDamageInfo(&toRole, 80, false);
    pAttacker->makeDamageInfo(&toZombie, 80, true);
    EXPECT_EQ(80, toZombie.nValue);
    EXPECT_EQ(4, toZombie.nColor);
    EXPECT_EQ(0, toRole.nTeamDelayChance);
    EXPECT_EQ(0, toRole.nBewitchChance);
    EXPECT_EQ(15, toZombie.nTeamDelayChance);
    EXPECT_EQ(25, toZombie.nBewitchChance);
}

// Bad calls: no record gives 0; no flags word still computes the hit, with one log line per
// call, instead of writing through a null pointer; no target gives 0.
TEST_F(RoleDamageTest, MissingRecordFlagsOrTargetAreHandled)
{
    GameRole* pTarget = target(30, 2, 1000);
    int flags = 0;
    EXPECT_EQ(0, pTarget->calRealDamage(nullptr, &flags));
    stDamageInfo info = hit(100, 1);
    EXPECT_EQ(-170, pTarget->calRealDamage(&info, nullptr));
    EXPECT_EQ(1, logCount("GameRole::calRealDamage"));
    EXPECT_EQ(0, pTarget->calRealDamageToRole(nullptr, 100, &flags));
    EXPECT_EQ(0, flags);
}
