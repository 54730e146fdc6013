#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Game/FightLevelPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_Fight.h"
#include "Game/PZLevelPearlPanel.h"
#include "battle_test_kit.h"

using namespace battletest;

namespace {

class SkillTest : public BattleTest
{
protected:
    // A fight on the fight board: the left members at positions 1, 2, ... with the given hit
    // points, the right ones likewise; every role has recovery 90 and no skill of its own.
    void fight(const std::vector<int>& leftHP, const std::vector<int>& rightHP = {1000})
    {
        m_pState = newState(EBK_Fight);
        auto fill = [](SC_CombatTeam& team, const std::vector<int>& hp) {
            for (size_t i = 0; i < hp.size(); ++i) {
                SC_CombatTeamMember m = makeMember(hp[i], 30, 1, "");
                m.Position = (int)i + 1;
                team.Members.push_back(m);
            }
        };
        fill(m_pState->getCombatTeam(), leftHP);
        fill(m_rightTeam, rightHP);
        ASSERT_EQ(1, m_pState->loadLeftTeam(1));
        ASSERT_EQ(1, m_pState->getTeamRight()->initTeam(&m_rightTeam, m_pState));
        putOnBoard(m_pState->getTeamLeft(), &m_board);
        putOnBoard(m_pState->getTeamRight(), &m_board);
    }
    GameRole* left(int slot) { return m_pState->getTeamLeft()->getGameRole(slot); }
    GameRole* right(int slot) { return m_pState->getTeamRight()->getGameRole(slot); }
    // The skill of the definitions attached to the role; null when the role did not keep it.
    GameSkillAttr* attach(GameRole* pRole, int id, int level = 1, float bonus = 0)
    {
        GameSkillAttr* pSkill = GameSkillAttr::createFromDefineData(id, level, bonus);
        EXPECT_TRUE(pSkill) << "skill " << id;
        pRole->addSkill(pSkill);
        const auto& skills = pRole->getSkills();
        return !skills.empty() && skills.back() == pSkill ? pSkill : nullptr;
    }
    // A hit shown at once: both hit-point counters fall.
    static void hurt(GameRole* pRole, int amount)
    {
        pRole->addSimHP(-amount);
        pRole->addHP(-amount, 0, 0);
    }

    TestBattleState* m_pState = nullptr;
    SC_CombatTeam m_rightTeam;
    FightLevelPearlPanel m_board;
};

std::string hps(GameRoleTeam* pTeam)
{
    std::string out;
    for (int i = 0; i < 5; ++i) {
        GameRole* pRole = pTeam->getGameRole(i);
        if (pRole->isValid()) out += std::to_string(pRole->getHP()) + "/" + std::to_string(pRole->getSimHP()) + " ";
    }
    return out;
}

}  // namespace

// Making skills by type and from the definitions.
TEST_F(SkillTest, MakingSkills)
{
    EXPECT_EQ(nullptr, GameSkillAttr::createFromDefineData(90, 1, 0)) << "skill type 9 has no kind";
    EXPECT_EQ(nullptr, GameSkillAttr::createFromDefineData(4242, 1, 0)) << "no definition";
    EXPECT_EQ(nullptr, GameSkillAttr::create(9, 5));
    EXPECT_EQ(nullptr, GameSkillAttr::create(0, 5));

    const struct
    {
        int type;
        int id;
        std::string kind;
    } kinds[] = {
        {1, 7, "DefanceUp"}, {2, 9, "Attack"},   {3, 16, "Heal"},    {4, 19, "Relife"},   {5, 20, "Pearl"},
        {6, 56, "Control"},  {7, 72, "Award"},   {2, 101, "Zombie"}, {9, 140, "Zombie"},
    };
    for (const auto& k : kinds) {
        std::unique_ptr<GameSkillAttr> p(GameSkillAttr::create(k.type, k.id));
        ASSERT_TRUE(p) << k.id;
        const std::string kind = dynamic_cast<GameSkillAttr_DefanceUp*>(p.get()) ? "DefanceUp"
                                 : dynamic_cast<GameSkillAttr_Attack*>(p.get()) ? "Attack"
                                 : dynamic_cast<GameSkillAttr_Heal*>(p.get())   ? "Heal"
                                 : dynamic_cast<GameSkillAttr_Relife*>(p.get()) ? "Relife"
                                 : dynamic_cast<GameSkillAttr_Pearl*>(p.get())  ? "Pearl"
                                 : dynamic_cast<GameSkillAttr_Control*>(p.get()) ? "Control"
                                 : dynamic_cast<GameSkillAttr_Award*>(p.get())  ? "Award"
                                 : dynamic_cast<GameSkillAttr_Zombie*>(p.get()) ? "Zombie"
                                                                                : "?";
        EXPECT_EQ(k.kind, kind) << k.id;
        EXPECT_EQ(k.id, p->getSkillID());
        EXPECT_TRUE(p->isValid());
        EXPECT_EQ(0, p->getReleaseValue());
    }
    std::unique_ptr<GameSkillAttr> zombie(GameSkillAttr::createFromDefineData(101, 1, 0));
    EXPECT_TRUE(dynamic_cast<GameSkillAttr_Zombie*>(zombie.get())) << "id 101 of skill type 2";
    for (int id = 20; id <= 26; ++id) {
        std::unique_ptr<GameSkillAttr_Pearl> p(static_cast<GameSkillAttr_Pearl*>(GameSkillAttr::create(5, id)));
        EXPECT_EQ((std::vector<int>{5, 4, 3, 1, 2, 6, 0})[id - 20], p->getEnhanceColor()) << id;
    }

    // Level 3 of a skill with rows for levels 1 and 2: zeros, never ready.
    std::unique_ptr<GameSkillAttr> none(GameSkillAttr::createFromDefineData(16, 3, 0));
    ASSERT_TRUE(none);
    EXPECT_EQ(2, none->getReleasePoint());
    EXPECT_EQ(3, none->getSuitable());
    EXPECT_EQ(0, none->getSkillLevel());
    EXPECT_EQ(0, none->getReleaseType());
    EXPECT_EQ(0, none->getEffectData2());
    none->setValid(true);
    EXPECT_FALSE(none->isReady());

    // The bonus raises the release value, not the cool-down.
    std::unique_ptr<GameSkillAttr> bonus(GameSkillAttr::createFromDefineData(16, 2, 50));
    EXPECT_EQ(2, bonus->getSkillLevel());
    EXPECT_EQ(60, bonus->getReleaseValue());
    EXPECT_EQ(40, bonus->getColdRounds());
    EXPECT_EQ(40, bonus->getColdCounter());
    EXPECT_EQ(2, bonus->getEffectDataType());
    EXPECT_EQ(30, bonus->getEffectData1());
    EXPECT_EQ(50, bonus->getEffectData2());
    std::unique_ptr<GameSkillAttr> passive(GameSkillAttr::createFromDefineData(56, 1, 150));
    EXPECT_EQ(100, passive->getReleaseValue());
    EXPECT_EQ(0, passive->getColdRounds()) << "only active skills have a cool-down";
}

// An active skill of frequency 3 is ready after three round ends, and again three round ends
// after a use; off the board its cool-down does not run.
TEST_F(SkillTest, CoolDownByRounds)
{
    fight({1000, 600});
    hurt(left(1), 200);
    GameSkillAttr* pSkill = attach(left(0), 16);
    ASSERT_TRUE(pSkill);
    for (int round = 1; round <= 3; ++round) {
        EXPECT_FALSE(pSkill->isReady()) << "before round end " << round;
        EXPECT_FALSE(pSkill->cal());
        left(0)->onRoundEnd();
    }
    EXPECT_TRUE(pSkill->isReady());
    {
        ScriptedDraws draws({0});
        EXPECT_TRUE(pSkill->cal());
    }
    EXPECT_EQ(3, pSkill->getColdCounter());
    left(0)->onRoundEnd();
    left(0)->onRoundEnd();
    EXPECT_FALSE(pSkill->isReady());
    left(0)->onRoundEnd();
    EXPECT_TRUE(pSkill->isReady());
    for (int i = 0; i < 3; ++i) left(0)->onRoundEnd();
    EXPECT_EQ(0, pSkill->getColdCounter()) << "never below 0";

    // Without a board the round ends do not count.
    GameSkillAttr* pOther = attach(left(1), 16);
    left(1)->setGamePearlPanel(nullptr);
    for (int i = 0; i < 3; ++i) left(1)->onRoundEnd();
    EXPECT_EQ(3, pOther->getColdCounter());
    // A fight-only skill counts on any board; one for both boards counts on the fight and
    // zombie-defence boards only.
    PZLevelPearlPanel zombieBoard;
    GamePearlPanel eggBoard(EPPT_Egg);
    GameSkillAttr* pFightOnly = attach(left(1), 17);
    left(1)->setGamePearlPanel(&zombieBoard);
    left(1)->onRoundEnd();
    EXPECT_EQ(1, pFightOnly->getColdCounter());
    EXPECT_EQ(2, pOther->getColdCounter());
    left(1)->setGamePearlPanel(&eggBoard);
    left(1)->onRoundEnd();
    EXPECT_EQ(2, pOther->getColdCounter());
    EXPECT_EQ(0, pFightOnly->getColdCounter());
}

// An imprisoned or round-frozen owner holds back its active skills, not its passive ones;
// setValid(true) makes a skill ready at once, setValid(false) never ready.
TEST_F(SkillTest, ReadinessFollowsTheOwner)
{
    fight({1000, 1000});
    GameSkillAttr* pActive = attach(left(0), 16);
    GameSkillAttr* pPassive = attach(left(0), 56);
    ASSERT_TRUE(pActive && pPassive);
    left(0)->onRoundEnd();
    EXPECT_EQ(2, pActive->getColdCounter());
    EXPECT_FALSE(pActive->isReady());
    pActive->setValid(true);
    EXPECT_TRUE(pActive->isReady());
    EXPECT_EQ(1, left(0)->isSkillReady());

    left(0)->addImprisonRound(1);
    EXPECT_FALSE(pActive->isReady());
    EXPECT_TRUE(pPassive->isReady());
    left(0)->onRoundEnd();
    EXPECT_TRUE(pActive->isReady());

    left(0)->frozenByRound(1);
    EXPECT_FALSE(pActive->isReady());
    EXPECT_TRUE(pPassive->isReady());
    EXPECT_EQ(0, left(0)->castSkillAfterPearlEliminate()) << "a frozen role's skills do not act";
    left(0)->onRoundEnd();
    EXPECT_TRUE(pActive->isReady());

    left(0)->setSkillValid(false);
    EXPECT_FALSE(pActive->isReady());
    EXPECT_FALSE(pPassive->isReady());
    EXPECT_EQ(0, left(0)->isSkillReady());
}

// A chance roll is a draw modulo 101 compared with the release value: "at most" (bewitch 56)
// or "below" (blood thirst 67).
TEST_F(SkillTest, ChanceRolls)
{
    const struct
    {
        int id;
        float bonus;  // raises the release value: 56 has 40, 67 has 50
        int value;
        int draw;
        bool acts;
    } rows[] = {
        {56, 150, 100, 0, true},    {56, 150, 100, 100, true}, {56, 150, 100, 201, true}, {56, -100, 0, 0, true},
        {56, -100, 0, 1, false},    {56, -100, 0, 101, true},  {56, 0, 40, 40, true},     {56, 0, 40, 41, false},
        {67, 100, 100, 99, true},   {67, 100, 100, 100, false}, {67, 100, 100, 0, true},  {67, 0, 50, 49, true},
        {67, 0, 50, 50, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "skill " << r.id << " value " << r.value << " draw " << r.draw);
        CGameState_Fight::s_TeamBewitchingDone = false;
        fight({1000}, {1000});
        GameSkillAttr* pSkill = attach(left(0), r.id, 1, r.bonus);
        ASSERT_TRUE(pSkill);
        ASSERT_EQ(r.value, pSkill->getReleaseValue());
        ScriptedDraws draws({r.draw});
        EXPECT_EQ(r.acts, pSkill->cal());
        if (r.id == 56) EXPECT_EQ(r.acts ? 2 : 0, right(0)->getBewitchingCount());
        else EXPECT_EQ(r.acts ? 25 : 0, left(0)->getHematophagiaPercent());
    }
}

// Heal 16 takes the lowest hit points, the lower slot on a tie; 17 up to three roles, lowest
// first, with one draw; 18 a draw per living role. The amount is the owner's recovery times
// the drawn percent.
TEST_F(SkillTest, HealingRoles)
{
    fight({1000, 1000, 1000, 1000, 1000});
    const int damage[5] = {100, 500, 500, 300, 50};
    for (int i = 0; i < 5; ++i) hurt(left(i), damage[i]);
    GameSkillAttr* p16 = attach(left(0), 16);
    p16->setValid(true);
    {
        ScriptedDraws draws({10});  // 20 + 10 % 21 = 30 %: 27
        EXPECT_TRUE(p16->cal());
        EXPECT_EQ(1, draws.taken());
    }
    EXPECT_EQ("900/900 527/527 500/500 700/700 950/950 ", hps(m_pState->getTeamLeft()));
    EXPECT_EQ(3, p16->getColdCounter());

    GameSkillAttr* p17 = attach(left(4), 17);
    p17->setValid(true);
    {
        ScriptedDraws draws({0});  // 10 %: 9 for each
        EXPECT_TRUE(p17->cal());
        EXPECT_EQ(1, draws.taken());
    }
    EXPECT_EQ("900/900 536/536 509/509 709/709 950/950 ", hps(m_pState->getTeamLeft()));

    GameSkillAttr* p18 = attach(left(2), 18);
    p18->setValid(true);
    hurt(left(3), 709);
    {
        ScriptedDraws draws({0, 1, 2, 3});
        EXPECT_TRUE(p18->cal());
    }
    const int expected[5] = {5, 6, 7, 0, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], left(i)->getRecoverUpPercent()) << i;
}

TEST_F(SkillTest, HealingFewOrNoRoles)
{
    fight({1000, 1000, 1000});
    hurt(left(0), 400);
    hurt(left(1), 1000);
    hurt(left(2), 1000);
    GameSkillAttr* p17 = attach(left(0), 17);
    p17->setValid(true);
    {
        ScriptedDraws draws({20});  // 30 %: 27
        EXPECT_TRUE(p17->cal());
    }
    EXPECT_EQ("627/627 0/0 0/0 ", hps(m_pState->getTeamLeft()));

    // With every role down, 16 and 17 do nothing and 18 still counts as used.
    hurt(left(0), 627);
    GameSkillAttr* p16 = attach(left(0), 16);
    GameSkillAttr* p18 = attach(left(0), 18);
    p16->setValid(true);
    p17->setValid(true);
    p18->setValid(true);
    ScriptedDraws draws({});
    EXPECT_FALSE(p16->cal());
    EXPECT_FALSE(p17->cal());
    EXPECT_TRUE(p18->cal());
    EXPECT_EQ(2, p18->getColdCounter());
}

// Relife 19 revives one of the dead roles, chosen by a draw, with a drawn percent.
TEST_F(SkillTest, RelifeRevivesOneDeadRole)
{
    fight({1000, 800, 1000, 600});
    GameSkillAttr* pSkill = attach(left(0), 19);
    pSkill->setValid(true);
    {
        ScriptedDraws draws({});
        EXPECT_FALSE(pSkill->cal()) << "nobody to revive";
    }
    hurt(left(1), 800);
    hurt(left(3), 600);
    {
        ScriptedDraws draws({1, 10});  // the second dead role, 40 %
        EXPECT_TRUE(pSkill->cal());
    }
    EXPECT_EQ("1000/1000 0/0 1000/1000 240/240 ", hps(m_pState->getTeamLeft()));
    EXPECT_EQ(4, pSkill->getColdCounter());
}

// Bewitch 56 sets count 2 on the first enemy not yet bewitched; after a failed attempt neither
// team tries again, without drawing, until the round begins again.
TEST_F(SkillTest, BewitchingAndTheRoundFlag)
{
    fight({1000}, {1000, 1000});
    GameSkillAttr* pLeft = attach(left(0), 56);
    GameSkillAttr* pRight = attach(right(0), 56);
    ASSERT_TRUE(pLeft && pRight) << "kept in the fight";
    {
        ScriptedDraws draws({7, 7});
        EXPECT_TRUE(pLeft->cal());
        EXPECT_TRUE(pLeft->cal());
    }
    EXPECT_EQ(2, right(0)->getBewitchingCount());
    EXPECT_EQ(2, right(1)->getBewitchingCount());
    {
        ScriptedDraws draws({7});
        EXPECT_FALSE(pLeft->cal()) << "no enemy left to bewitch";
    }
    EXPECT_TRUE(CGameState_Fight::s_TeamBewitchingDone);
    {
        ScriptedDraws draws({});
        EXPECT_FALSE(pRight->cal());
        EXPECT_EQ(0, draws.taken());
    }
    CGameState_Fight::s_TeamBewitchingDone = false;
    {
        ScriptedDraws draws({90});
        EXPECT_FALSE(pRight->cal()) << "a failed roll";
    }
    EXPECT_TRUE(CGameState_Fight::s_TeamBewitchingDone);
    EXPECT_EQ(0, left(0)->getBewitchingCount());
    CGameState_Fight::s_TeamBewitchingDone = false;
    {
        ScriptedDraws draws({0});
        EXPECT_TRUE(pRight->cal());
    }
    EXPECT_EQ(2, left(0)->getBewitchingCount());
}

// The passive ids become stored values of the role and are not kept; 56 is kept in the fight;
// any other id is kept with its cool-down counted in rounds; a second stored skill overwrites
// the first.
TEST_F(SkillTest, AttachingRealSkills)
{
    const struct
    {
        int id;
        bool kept;
    } rows[] = {{57, false}, {59, false}, {60, false}, {63, false}, {64, false}, {66, false},
                {68, false}, {71, false}, {56, true},  {9, true},   {16, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        GameRole* pRole = newRole();
        SC_CombatTeamMember m = makeMember(1000, 30, 1, "");
        pRole->initRole(&m, GRM_Fight);
        GameSkillAttr* pSkill = GameSkillAttr::createFromDefineData(r.id, 1, 0);
        ASSERT_TRUE(pSkill);
        pSkill->setUseColdTime(true);
        pRole->addSkill(pSkill);
        ASSERT_EQ(r.kept ? 1u : 0u, pRole->getSkills().size());
        if (r.kept && r.id != 56) { EXPECT_FALSE(pSkill->isUseColdTime()); }
    }

    GameRole* pRole = newRole();
    SC_CombatTeamMember m = makeMember(1000, 30, 1, "");
    pRole->initRole(&m, GRM_Fight);
    for (int id : {57, 64, 71, 66, 56}) pRole->addSkill(GameSkillAttr::createFromDefineData(id, 1, 0));
    stDamageInfo info;
    pRole->makeDamageInfo(&info, 100, true);
    EXPECT_EQ(20, info.nImprisonChance);
    EXPECT_EQ(18, info.nArmorBreakChance);
    EXPECT_EQ(8, info.nFreezeChance);
    EXPECT_EQ(5, info.nFreezeExtraPercent);
    EXPECT_EQ(10, info.nTeamDelayChance);
    EXPECT_EQ(40, info.nBewitchChance);
    pRole->addSkill(GameSkillAttr::createFromDefineData(57, 1, 100));
    pRole->makeDamageInfo(&info, 100, false);
    EXPECT_EQ(40, info.nImprisonChance) << "the second imprison skill overwrites the first";

    // The critical skill 63 (30 %, 150 to 200) rolls in every hit the role makes.
    pRole->addSkill(GameSkillAttr::createFromDefineData(63, 1, 0));
    {
        ScriptedDraws draws({29, 50});
        pRole->makeDamageInfo(&info, 100, false);
    }
    EXPECT_FLOAT_EQ(2.0f, info.fMultiplier);
    // The dodge skill 60 (12 %) makes a hit miss.
    pRole->addSkill(GameSkillAttr::createFromDefineData(60, 1, 0));
    stDamageInfo hit;
    hit.nValue = 100;
    int flags = 0;
    {
        ScriptedDraws draws({11});
        EXPECT_EQ(0, pRole->calRealDamage(&hit, &flags));
    }
    EXPECT_EQ(DF_Miss, flags);
}

// A skill without an owner, or whose owner stands on no board, does nothing; the zombie kind
// needs its zombie.
TEST_F(SkillTest, NoOwnerOrNoBoard)
{
    std::unique_ptr<GameSkillAttr> loose(GameSkillAttr::createFromDefineData(16, 1, 0));
    loose->setValid(true);
    EXPECT_FALSE(loose->cal());
    EXPECT_FALSE(loose->manualCal());
    loose->addRound();
    EXPECT_EQ(0, loose->getColdCounter());
    std::unique_ptr<GameSkillAttr> zombie(GameSkillAttr::createFromDefineData(101, 1, 0));
    EXPECT_FALSE(zombie->cal());

    fight({1000, 500});
    hurt(left(1), 100);
    GameSkillAttr* pSkill = attach(left(0), 16);
    pSkill->setValid(true);
    left(0)->setGamePearlPanel(nullptr);
    ScriptedDraws draws({});
    EXPECT_FALSE(pSkill->cal());
    EXPECT_EQ("1000/1000 400/400 ", hps(m_pState->getTeamLeft()));
}

namespace {

// A kind with its numbers set directly, for data the sample rows do not hold.
template <class Kind>
class Tuned : public Kind
{
public:
    Tuned(int id, int suitable, int releaseType, int data1, int data2)
    {
        this->m_nSkillID = id;
        this->m_nSuitable = suitable;
        this->m_nReleaseType = releaseType;
        this->m_nEffectDataType = 2;
        this->m_nEffectData1 = data1;
        this->m_nEffectData2 = data2;
    }
};

class RecordingPearl : public PZPearl
{
public:
    void relife(int percent) override { revivedWith = percent; }
    int revivedWith = -1;
};

class DeadPearlBoard : public PZLevelPearlPanel
{
public:
    void getPearlDied(std::vector<PZPearl*>& out) override { out.insert(out.end(), dead.begin(), dead.end()); }
    std::vector<PZPearl*> dead;
};

}  // namespace

static_assert(std::has_virtual_destructor<GameSkillAttr>::value, "owners delete the kinds through the base");

// A range whose maximum lies below its minimum gives the minimum without a draw.
TEST_F(SkillTest, AReversedRangeGivesItsMinimum)
{
    fight({1000, 1000});
    hurt(left(1), 500);
    auto* pSkill = new Tuned<GameSkillAttr_Heal>(16, 1, 1, 40, 20);
    left(0)->addSkill(pSkill);
    ScriptedDraws draws({});
    EXPECT_TRUE(pSkill->cal());
    EXPECT_EQ(0, draws.taken());
    EXPECT_EQ(536, left(1)->getHP()) << "40 % of the recovery 90";
}

// Reviving pearls: one range draw for the percent, then the dead list shuffled from the end
// down to 2 (element i with element draw % i); half of them, at least one, revive.
TEST_F(SkillTest, RevivingPearls)
{
    fight({1000});
    DeadPearlBoard board;
    left(0)->setGamePearlPanel(&board);
    auto* pSkill = new Tuned<GameSkillAttr_Relife>(19, 3, 1, 30, 50);
    left(0)->addSkill(pSkill);
    {
        ScriptedDraws draws({4});
        EXPECT_FALSE(pSkill->manualCal()) << "no dead pearls";
    }
    RecordingPearl pearls[5];
    board.dead = {&pearls[0]};
    {
        ScriptedDraws draws({4});
        EXPECT_TRUE(pSkill->manualCal());
    }
    EXPECT_EQ(34, pearls[0].revivedWith);
    pearls[0].revivedWith = -1;
    board.dead = {&pearls[0], &pearls[1], &pearls[2], &pearls[3], &pearls[4]};
    {
        // 30 %; swap 4 with 1, 3 with 0, 2 with 1: P3 P2 P4 P0 P1.
        ScriptedDraws draws({0, 1, 0, 1});
        EXPECT_TRUE(pSkill->manualCal());
    }
    const int revived[5] = {-1, -1, 30, 30, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(revived[i], pearls[i].revivedWith) << i;
    // On the fight board the tapped effect does not apply.
    left(0)->setGamePearlPanel(&m_board);
    ScriptedDraws none({});
    EXPECT_FALSE(pSkill->manualCal());
}
