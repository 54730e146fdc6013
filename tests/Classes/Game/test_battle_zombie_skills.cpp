// The zombie's skills and statuses: what a cast costs and when it acts, the effect of each skill
// on the board and the other zombies, the statuses with their timing and pictures, and the
// bewitched zombie turning on its own line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BasePearl.h"
#include "Game/GameSkillAttr.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZPearl.h"
#include "Game/Zombie.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"
#include "zombie_test_kit.h"

USING_NS_CC;
using namespace battletest;

namespace {

const int kPearlHP = 1000;
// Test monsters: hit points 1000, attack 100, water, speed 60, skill release time 0.4 s.
const int kPlain = 60;

class ZombieCastTest : public ZombiePoolTest
{
protected:
    void SetUp() override
    {
        ZombiePoolTest::SetUp();
        addMonster(kPlain, 0);
        fillBoard(1, kPearlHP);
    }
    PZPearl* pearl(int column, int row) { return board()->getPearlByGrid(column, row); }
    // The cells whose pearl lost hit points, as "column,row" in cell order.
    std::vector<std::string> hurtCells()
    {
        std::vector<std::string> out;
        for (int i = 0; i < 35; ++i) {
            if (board()->getPearl(i)->getHP() < kPearlHP) out.push_back(std::to_string(i % 7) + "," + std::to_string(i / 7));
        }
        return out;
    }
    void killLine(int row, int exceptColumn = -1)
    {
        for (int c = 0; c < 7; ++c) {
            if (c != exceptColumn) pearl(c, row)->setHP(0);
        }
    }
    // Runs frames until the zombie leaves the state (at most the limit).
    void untilLeaves(CZombie* pZombie, int nState, int nLimit = 600)
    {
        for (int i = 0; i < nLimit && pZombie->getState() == nState; ++i) frames(1);
    }
};

}  // namespace

// A cast stores its numbers first; a failed check casts nothing; a spending cast needs an action
// and stands the zombie without one; death skills, 118 and 137 act at once, the others wind up
// in state 4 ("attack2"), act after the release time, recover for 1.0 s and walk on.
TEST_F(ZombieCastTest, CastAccounting)
{
    CZombie* z = spawn(kPlain, 334, 2);
    ASSERT_TRUE(z);
    EXPECT_FALSE(z->tryCastSkill(118, 30, 40, true)) << "full health: the self-destruct is not allowed";
    EXPECT_EQ(30, z->getSkillData1());
    EXPECT_EQ(118, z->getCastSkillID());
    EXPECT_EQ(1, z->getActionsLeft()) << "a failed check spends nothing";
    EXPECT_EQ(EZS_Idle, z->getState());

    // 121 winds up: the pearl of its cell is hit only after the release time.
    ASSERT_TRUE(z->tryCastSkill(121, 10, 0, true));
    EXPECT_EQ(0, z->getActionsLeft());
    EXPECT_EQ(EZS_Cast, z->getState());
    EXPECT_EQ(kPearlHP, pearl(3, 2)->getHP());
    frames(23);
    EXPECT_EQ(EZS_Cast, z->getState());
    frames(2);
    EXPECT_EQ(EZS_CastRecover, z->getState());
    EXPECT_EQ(kPearlHP - 100, pearl(3, 2)->getHP());
    frames(59);
    EXPECT_EQ(EZS_CastRecover, z->getState());
    frames(2);
    EXPECT_EQ(EZS_Idle, z->getState()) << "recovered, and without an action it stands";

    // No action left: the spending cast stands it and reports no cast.
    z->walk();
    EXPECT_FALSE(z->tryCastSkill(121, 10, 0, true));
    EXPECT_EQ(EZS_Idle, z->getState());

    // 137 acts at once, and without an action spent.
    EXPECT_TRUE(z->tryCastSkill(137, 1, 0, false));
    EXPECT_TRUE(z->isDoubleSpeed());
    EXPECT_EQ(EZS_Walk, z->getState());

    // A bite's skill (release point 3) that acts replaces the bite and spends its action.
    addMonster(63, 121);
    CZombie* drainer = spawn(63, 340, 3);
    ASSERT_TRUE(drainer);
    drainer->walk();
    frames(1);
    EXPECT_EQ(EZS_Cast, drainer->getState());
    EXPECT_EQ(121, drainer->getCastSkillID());
    EXPECT_EQ(0, drainer->getActionsLeft());
    untilLeaves(drainer, EZS_Cast);
    EXPECT_EQ(kPearlHP - 100, pearl(3, 3)->getHP()) << "the drain strikes the pearl of its cell";
}

// Skill 118 acts only below its HP percent, at once, and hits the existing cells of its own and
// the next column (line - 1 to line + 1), then kills the zombie.
TEST_F(ZombieCastTest, SelfDestruct)
{
    struct Case
    {
        int x, line, damage;
        bool bCasts;
        std::vector<std::string> hurt;
    };
    const Case cases[] = {
        {334, 2, 700, false, {}},
        {334, 2, 710, true, {"3,1", "4,1", "3,2", "4,2", "3,3", "4,3"}},
        {660, 0, 710, true, {"6,0", "6,1"}},  // column 7 and line -1 are off the board
        {660, 4, 710, true, {"6,3", "6,4"}},
    };
    for (const Case& c : cases) {
        fillBoard(1, kPearlHP);
        CZombie* z = spawn(kPlain, c.x, c.line);
        ASSERT_TRUE(z);
        z->receiveDamage(nullptr, c.damage, 0, 0);
        EXPECT_EQ(c.bCasts, z->tryCastSkill(118, 30, 40, true)) << "HP percent " << z->getHPPercent();
        EXPECT_EQ(c.hurt, hurtCells()) << c.x << " line " << c.line;
        for (const std::string& cell : c.hurt) {
            EXPECT_EQ(kPearlHP - 400, pearl(cell[0] - '0', cell[2] - '0')->getHP()) << cell;
        }
        EXPECT_EQ(c.bCasts, z->isDying());
        z->kill();
        frames(70);  // the zombie goes back to the pool
    }
}

// Pearl strikes: 111 hits its own cell and the one to the left at (100 - d1) percent, one pearl
// in column 0; nothing right of the board, where 113 also corrodes nothing and 121 still heals.
TEST_F(ZombieCastTest, PearlStrikes)
{
    struct Case
    {
        int nSkill, x, d1;
        std::vector<int> hp;  // of the pearls (0..6, line 2)
        int nDefenceDown;     // of the zombie's own cell, when on the board
        int nHealed;          // the zombie's hit points after the cast, from 500
    };
    const Case cases[] = {
        {111, 226, 40, {1000, 940, 900, 1000, 1000, 1000, 1000}, 0, 500},
        {111, 10, 40, {900, 1000, 1000, 1000, 1000, 1000, 1000}, 0, 500},
        {111, 800, 40, {1000, 1000, 1000, 1000, 1000, 1000, 1000}, 0, 500},
        {113, 334, 10, {1000, 1000, 1000, 900, 1000, 1000, 1000}, 10, 500},
        {113, 800, 10, {1000, 1000, 1000, 1000, 1000, 1000, 1000}, 0, 500},
        {121, 334, 10, {1000, 1000, 1000, 900, 1000, 1000, 1000}, 0, 600},
        {121, 800, 10, {1000, 1000, 1000, 1000, 1000, 1000, 1000}, 0, 600},
    };
    for (const Case& c : cases) {
        fillBoard(1, kPearlHP);
        for (int i = 0; i < 35; ++i) board()->getPearl(i)->setDefanceDownFactor(0);
        CZombie* z = spawn(kPlain, c.x, 2);
        ASSERT_TRUE(z);
        z->receiveDamage(nullptr, 500, 0, 0);
        ASSERT_TRUE(z->tryCastSkill(c.nSkill, c.d1, 0, false));
        untilLeaves(z, EZS_Cast);
        std::vector<int> hp;
        for (int col = 0; col < 7; ++col) hp.push_back(pearl(col, 2)->getHP());
        EXPECT_EQ(c.hp, hp) << "skill " << c.nSkill << " at " << c.x;
        if (c.x < 756) {
            EXPECT_EQ(c.nDefenceDown, pearl(c.x / 108, 2)->getDefanceDownFactor()) << c.nSkill;
        }
        EXPECT_EQ(c.nHealed, z->getRealHP()) << c.nSkill << " at " << c.x;
        EXPECT_EQ(c.nHealed, z->getSimHP());
        z->kill();
        frames(70);
    }
}

// Skill 117 heals up to d1 of the wounded zombies on the board by attack x d2 %, each once,
// starting at a drawn one; with none wounded when it acts, it heals nobody and the cast ends.
TEST_F(ZombieCastTest, HealTheWounded)
{
    CZombie* healer = spawn(kPlain, 334, 2);
    CZombie* a = spawn(kPlain, 450, 1);
    CZombie* b = spawn(kPlain, 560, 3);
    CZombie* whole = spawn(kPlain, 600, 4);
    CZombie* off = spawn(kPlain, 900, 0);  // right of the board: not counted
    ASSERT_TRUE(healer && a && b && whole && off);
    EXPECT_FALSE(healer->tryCastSkill(117, 5, 50, false)) << "nobody is wounded";
    a->receiveDamage(nullptr, 500, 0, 0);
    b->receiveDamage(nullptr, 300, 0, 0);
    off->receiveDamage(nullptr, 300, 0, 0);
    ASSERT_TRUE(healer->tryCastSkill(117, 5, 50, false));
    {
        ScriptedDraws draws({7});
        untilLeaves(healer, EZS_Cast);
    }
    EXPECT_EQ(550, a->getRealHP());
    EXPECT_EQ(750, b->getRealHP());
    EXPECT_EQ(1000, whole->getRealHP());
    EXPECT_EQ(700, off->getRealHP());

    // Healed to full before the effect: nothing drawn, nobody healed, the cast finishes.
    ASSERT_TRUE(healer->tryCastSkill(117, 5, 50, false));
    a->addHP(1000, 0);
    b->addHP(1000, 0);
    {
        ScriptedDraws draws({});
        untilLeaves(healer, EZS_Cast);
    }
    EXPECT_EQ(EZS_CastRecover, healer->getState());
    EXPECT_EQ(1000, a->getRealHP());
}

// Skill 125: the shadow rounds always; a smog of scale d1 / 2 only when that is above 0, placed
// inside the board by two draws and gone at the d2-th zombie round. A second smog replaces the
// first on the board.
TEST_F(ZombieCastTest, Smog)
{
    CZombie* z = spawn(kPlain, 334, 2);
    ASSERT_TRUE(z);
    ASSERT_TRUE(z->tryCastSkill(125, 1, 2, false));
    untilLeaves(z, EZS_Cast);
    EXPECT_EQ(2, z->getShadowRounds());
    EXPECT_EQ(nullptr, z->getShadowAnimation());

    struct Case
    {
        int r, q;
        CCPoint at;
    };
    const Case cases[] = {{0, 539, ccp(162, 378)}, {755, 0, ccp(594, 162)}, {300, 200, ccp(300, 200)}};
    spine::SkeletonAnimation* pFirst = nullptr;
    for (const Case& c : cases) {
        ASSERT_TRUE(z->tryCastSkill(125, 3, 2, false));
        {
            ScriptedDraws draws({c.r, c.q});
            untilLeaves(z, EZS_Cast);
        }
        spine::SkeletonAnimation* pSmog = z->getShadowAnimation();
        ASSERT_TRUE(pSmog);
        EXPECT_TRUE(c.at.equals(pSmog->getPosition())) << pSmog->getPositionX() << "," << pSmog->getPositionY();
        EXPECT_FLOAT_EQ(1.0f, pSmog->getScale());
        EXPECT_EQ(m_pState->getBoardNode(), pSmog->getParent());
        EXPECT_EQ(5, pSmog->getZOrder());
        if (!pFirst) {
            pFirst = pSmog;
            pFirst->retain();
        } else {
            EXPECT_EQ(nullptr, pFirst->getParent()) << "the earlier smog is taken off the board";
        }
    }
    pFirst->release();
    z->unShadow();
    EXPECT_TRUE(z->getShadowAnimation()) << "one zombie round left";
    z->unShadow();
    EXPECT_EQ(nullptr, z->getShadowAnimation());
    EXPECT_EQ(0, z->getShadowRounds());
    z->unShadow();
    EXPECT_EQ(0, z->getShadowRounds());
}

// Skill 137: free steps into d1 new columns at double distance; both end when it stops.
TEST_F(ZombieCastTest, Charge)
{
    killLine(2);
    CZombie* z = spawn(kPlain, 430, 2);
    ASSERT_TRUE(z);
    ASSERT_TRUE(z->tryCastSkill(137, 2, 0, false));
    EXPECT_EQ(2, z->getFreeSteps());
    frames(10);
    EXPECT_NEAR(410.0f, z->getX(), 0.01f) << "two pixels a frame at speed 60";
    for (int i = 0; i < 400 && z->getState() == EZS_Walk; ++i) frames(1);
    EXPECT_EQ(EZS_Idle, z->getState());
    EXPECT_EQ(0, z->getGridX()) << "two columns free, the third for its action";
    EXPECT_EQ(0, z->getActionsLeft());
    EXPECT_FALSE(z->isDoubleSpeed());
    EXPECT_EQ(0, z->getFreeSteps());
}

// Skill 107 jumps onto the one living pearl of its line; the blast hits it, then the board's
// cells of the 3 x 3 square around it, the target included.
TEST_F(ZombieCastTest, BombJump)
{
    killLine(0, 6);
    CZombie* z = spawn(kPlain, 300, 0);
    ASSERT_TRUE(z);
    ASSERT_TRUE(z->tryCastSkill(107, 50, 50, false));
    untilLeaves(z, EZS_Cast);
    EXPECT_EQ(EZS_BombJump, z->getState());
    EXPECT_EQ(pearl(6, 0), z->getBombTarget());
    untilLeaves(z, EZS_BombJump);
    EXPECT_TRUE(z->isDying());
    EXPECT_EQ(900, pearl(6, 0)->getHP()) << "the target is hit twice";
    EXPECT_EQ(950, pearl(5, 1)->getHP());
    EXPECT_EQ(950, pearl(6, 1)->getHP());
    EXPECT_EQ(kPearlHP, pearl(4, 1)->getHP());
    EXPECT_EQ(kPearlHP, pearl(6, 2)->getHP());

    // Nothing to jump on: no jump.
    killLine(1);
    CZombie* y = spawn(kPlain, 300, 1);
    ASSERT_TRUE(y->tryCastSkill(107, 50, 50, false));
    untilLeaves(y, EZS_Cast);
    EXPECT_EQ(EZS_CastRecover, y->getState());
    y->bombJump(nullptr);
    EXPECT_EQ(EZS_CastRecover, y->getState());
}

// Summons and splits come from the state; a death skill acts where the zombie died, before it
// leaves for x 2048.
TEST_F(ZombieCastTest, SummonAndSplit)
{
    addMonster(61, 114);
    CZombie* z = spawn(61, 334, 1);
    ASSERT_TRUE(z);
    const int nLeft = m_pState->getLevelData().m_leftMonsterCount;
    z->kill();
    untilLeaves(z, EZS_Dying);
    ASSERT_EQ(2u, m_pState->getZombies().size());
    CZombie* split = m_pState->getZombies()[1];
    EXPECT_FALSE(split->isUnused());
    EXPECT_TRUE(split->isSummonZombie());
    EXPECT_EQ(43, split->getMonsterID());
    EXPECT_EQ(500, split->getMaxHP()) << "half of the base monster's";
    EXPECT_FLOAT_EQ(334.0f, split->getX());
    EXPECT_EQ(1, split->getLineID());
    EXPECT_EQ(nLeft - 1 + 1, m_pState->getLevelData().m_leftMonsterCount) << "one died, one split off";
    EXPECT_FLOAT_EQ(2048.0f, z->getX());

    // 105 summons d1 zombies on different lines at the board's right edge.
    CZombie* caller = spawn(kPlain, 334, 2);
    ASSERT_TRUE(caller->tryCastSkill(105, 2, 50, false));
    {
        ScriptedDraws draws({0, 0, 0});  // the lines come out 2, 1, 3, 4, 0: the first two
        untilLeaves(caller, EZS_Cast);
    }
    std::vector<std::string> made;
    for (CZombie* p : m_pState->getZombies()) {
        if (p->isSummonZombie() && p != split && !p->isUnused()) {
            made.push_back(std::to_string(p->getLineID()) + "@" + std::to_string((int)p->getX()));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"2@756", "1@756"}), made);
}

// The statuses: frozen and team delay each halve the zombie's time (frozen also its damage and
// tints it), double speed doubles the walk; imprisonment stops it; frozen on a dying zombie only
// stores the value; a second imprisonment does nothing.
TEST_F(ZombieCastTest, Statuses)
{
    struct Case
    {
        bool bFrozen, bDelay, bDouble;
        float fPixels;  // walked in one second at speed 60
    };
    const Case cases[] = {
        {false, false, false, 60}, {true, false, false, 30}, {false, true, false, 30},
        {true, true, false, 15},   {false, false, true, 120},
    };
    for (const Case& c : cases) {
        CZombie* z = spawn(kPlain, 1000, 2);
        ASSERT_TRUE(z);
        if (c.bDouble) z->tryCastSkill(137, 5, 0, false);
        else z->walk();
        if (c.bFrozen) z->frozen(9);
        if (c.bDelay) z->teamDelay(5);
        frames(60);
        EXPECT_NEAR(1000.0f - c.fPixels, z->getX(), 0.05f) << c.bFrozen << c.bDelay << c.bDouble;
        spine::SkeletonAnimation* pBody = z->getBodyAnimation();
        ASSERT_TRUE(pBody);
        EXPECT_FLOAT_EQ(c.bFrozen || c.bDelay ? 0.5f : 1.0f, pBody->timeScale);
        const ccColor3B tint = pBody->getColor();
        EXPECT_EQ(c.bFrozen ? 83 : 255, tint.r);
        EXPECT_EQ(c.bFrozen ? 240 : 255, tint.b);
        z->unFrozen();
        z->unTeamDelay();
        EXPECT_FLOAT_EQ(1.0f, pBody->timeScale);
        EXPECT_EQ(255, pBody->getColor().r);
        z->kill();
        frames(70);
    }

    // Frozen halves its bite.
    CZombie* biter = spawn(kPlain, 334, 2);
    biter->frozen(9);
    EXPECT_EQ(50, biter->getFrozenDamagePercent());
    biter->walk();
    for (int i = 0; i < 300 && pearl(3, 2)->getHP() == kPearlHP; ++i) frames(1);
    EXPECT_EQ(kPearlHP - 50, pearl(3, 2)->getHP());

    // Imprisoned: no update at all; the second imprisonment changes nothing.
    CZombie* z = spawn(kPlain, 1000, 3);
    z->walk();
    z->setImprison(true);
    spine::SkeletonAnimation* pChains = z->getImprisonAnimation();
    ASSERT_TRUE(pChains);
    EXPECT_FLOAT_EQ(0.0f, z->getBodyAnimation()->timeScale);
    const size_t nChildren = z->getEntityNode()->getChildrenCount();
    z->getBodyAnimation()->timeScale = 0.25f;
    z->setImprison(true);
    EXPECT_EQ(pChains, z->getImprisonAnimation());
    EXPECT_EQ(nChildren, z->getEntityNode()->getChildrenCount());
    EXPECT_FLOAT_EQ(0.25f, z->getBodyAnimation()->timeScale);
    frames(30);
    EXPECT_FLOAT_EQ(1000.0f, z->getX());
    z->unImprison();
    EXPECT_EQ(nullptr, z->getImprisonAnimation());
    frames(30);
    EXPECT_NEAR(970.0f, z->getX(), 0.05f);

    // Frozen while dying: stored, no picture change.
    z->kill();
    ASSERT_TRUE(z->isDying());
    z->frozen(9);
    EXPECT_FLOAT_EQ(9.0f, z->getFrozenValue());
    EXPECT_FLOAT_EQ(1.0f, z->getBodyAnimation()->timeScale);
    EXPECT_EQ(255, z->getBodyAnimation()->getColor().g);
}

// A bewitched zombie walks toward the nearest living zombie of its line id (double speed does not
// apply), and within 30 px bites it in its wind-up; the heroes' round lifts the spell.
TEST_F(ZombieCastTest, Bewitched)
{
    killLine(2);
    CZombie* a = spawn(kPlain, 500, 2);
    CZombie* far = spawn(kPlain, 200, 2);
    CZombie* near = spawn(kPlain, 640, 2);
    CZombie* other = spawn(kPlain, 560, 3);  // another line id
    ASSERT_TRUE(a && far && near && other);
    a->setBewitching(true);
    ASSERT_TRUE(a->getBewitchAnimation());
    EXPECT_EQ(a->getEntityNode(), a->getBewitchAnimation()->getParent());
    EXPECT_EQ(near, a->findTargetZombie());
    a->tryCastSkill(137, 3, 0, false);  // double speed must not apply
    a->walk();
    frames(30);
    EXPECT_NEAR(530.0f, a->getX(), 0.05f);
    EXPECT_FLOAT_EQ(-a->getFigureScale(), a->getBodyAnimation()->getScaleX()) << "facing right";
    for (int i = 0; i < 300 && a->getState() == EZS_Walk; ++i) frames(1);
    EXPECT_EQ(EZS_PreAttack, a->getState());
    EXPECT_EQ(near, a->getTargetZombie());
    EXPECT_NEAR(610.0f, a->getX(), 1.0f);
    untilLeaves(a, EZS_PreAttack);
    EXPECT_EQ(EZS_AttackRecover, a->getState());
    EXPECT_EQ(900, near->getRealHP());
    EXPECT_EQ(1000, far->getRealHP());
    EXPECT_EQ(1000, other->getRealHP());

    a->unBewitching();
    EXPECT_FALSE(a->isBewitched());
    EXPECT_EQ(nullptr, a->getBewitchAnimation());
    EXPECT_EQ(nullptr, a->getTargetZombie());
}

// Taunt, the gunsight and a bullet's hit.
TEST_F(ZombieCastTest, TauntGunsightAndHits)
{
    addMonster(62, 120);
    CZombie* taunter = spawn(62, 500, 1);
    CZombie* plain = spawn(kPlain, 500, 2);
    ASSERT_TRUE(taunter && plain);
    EXPECT_TRUE(taunter->hasTauntSkill());
    EXPECT_FALSE(plain->hasTauntSkill());
    ASSERT_TRUE(plain->getGunsightAnimation());
    plain->setGunsightAniVisible(true);
    EXPECT_TRUE(plain->getGunsightAnimation()->isVisible());
    plain->setGunsightAniVisible(false);
    EXPECT_FALSE(plain->getGunsightAnimation()->isVisible());

    const size_t nBefore = plain->getEntityNode()->getChildrenCount();
    plain->underAttack(999);
    EXPECT_EQ(nBefore, plain->getEntityNode()->getChildrenCount()) << "no such bullet";
    plain->underAttack(2);
    EXPECT_EQ(nBefore + 1, plain->getEntityNode()->getChildrenCount());
}

// Skill 101 heals every living zombie on the board by d1 % of its maximum; 104 recolours the
// pearl under the zombie to the colour its element restrains, and nothing right of the board.
TEST_F(ZombieCastTest, HordeHealAndRecolour)
{
    CZombie* healer = spawn(kPlain, 334, 2);
    CZombie* wounded = spawn(kPlain, 450, 1);
    CZombie* dying = spawn(kPlain, 560, 3);
    CZombie* off = spawn(kPlain, 900, 0);
    ASSERT_TRUE(healer && wounded && dying && off);
    healer->receiveDamage(nullptr, 100, 0, 0);
    wounded->receiveDamage(nullptr, 500, 0, 0);
    off->receiveDamage(nullptr, 500, 0, 0);
    dying->kill();
    ASSERT_TRUE(healer->tryCastSkill(101, 20, 0, false));
    untilLeaves(healer, EZS_Cast);
    EXPECT_EQ(1000, healer->getRealHP());
    EXPECT_EQ(700, wounded->getRealHP());
    EXPECT_EQ(700, wounded->getSimHP());
    EXPECT_EQ(500, off->getRealHP());
    EXPECT_EQ(0, dying->getRealHP());

    const int nColour = getRelationColor(1, 2);
    ASSERT_NE(1, nColour);
    ASSERT_TRUE(healer->tryCastSkill(104, 0, 0, false));
    untilLeaves(healer, EZS_Cast);
    EXPECT_EQ(nColour, pearl(3, 2)->getColor());
    EXPECT_EQ(1, pearl(2, 2)->getColor());
    ASSERT_TRUE(off->tryCastSkill(104, 0, 0, false));
    untilLeaves(off, EZS_Cast);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(1, pearl(c, 0)->getColor());
}
