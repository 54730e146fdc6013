// The zombie-defence board: pearl hit points, damage pictures and hits, the cells' lookups,
// wind, blocks and flames, and the hero skills that work on the board.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/GameRole.h"
#include "Game/GameSkillAttr.h"
#include "Game/PZLevelPearlPanel.h"
#include "label_nodes/CCLabelBMFont.h"
#include "scene/CCNode.h"
#include "sprite_nodes/CCSprite.h"
#include "spine/SkeletonAnimation.h"
#include "base/CCArray.h"
#include "modules/UIWidget/UINode.h"
#include "scene/CCScene.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "zombie_test_kit.h"

USING_NS_CC;
using namespace battletest;

namespace {

class ZombieBoardTest : public ZombieBattleTest
{
protected:
    PZPearl* pearl(int i) { return board()->getPearl(i); }
    // The last floating number on the pearl: its text and font.
    std::string lastPop(CCNode* pNode)
    {
        std::vector<CCLabelBMFont*> labels = labelsUnder(pNode);
        if (labels.empty()) return "none";
        return std::string(labels.back()->getString()) + " " + labels.back()->getFntFile();
    }
};

// A kind with its numbers set directly.
template <class Kind>
class ZombieTuned : public Kind
{
public:
    ZombieTuned(int id, int releaseType, int data1, int data2)
    {
        this->m_nSkillID = id;
        this->m_nSuitable = 2;
        this->m_nReleaseType = releaseType;
        this->m_nEffectDataType = 2;
        this->m_nEffectData1 = data1;
        this->m_nEffectData2 = data2;
    }
};

class TunedPearlSkill : public GameSkillAttr_Pearl
{
public:
    TunedPearlSkill(int id, int data1, int data2) : GameSkillAttr_Pearl(id)
    {
        m_nSkillID = id;
        m_nSuitable = 2;
        m_nReleaseType = 1;
        m_nEffectDataType = 2;
        m_nEffectData1 = data1;
        m_nEffectData2 = data2;
    }
};

}  // namespace

// The damage level is 5 minus the whole fifths of the hit points, 4 for a last sliver, 5 at 0;
// a maximum of 0 (a team without heroes) gives 5 rather than dividing 0 by 0.
TEST_F(ZombieBoardTest, DamageLevelFollowsHitPoints)
{
    const int cases[][2] = {{100, 0}, {99, 1}, {80, 1}, {79, 2}, {60, 2}, {59, 3}, {39, 4}, {19, 4}, {1, 4}, {0, 5}};
    PZPearl* p = pearl(0);
    for (const auto& c : cases) {
        p->setHP(c[0]);
        EXPECT_EQ(c[1], p->getDamageLevel()) << "hit points " << c[0];
    }
    PZPearl* pEmpty = pearl(34);
    pEmpty->setMAXHP(0);
    pEmpty->setHP(0);
    EXPECT_EQ(5, pEmpty->getDamageLevel());
    pEmpty->addHP(10, 0);
    EXPECT_EQ(5, pEmpty->getDamageLevel());
    EXPECT_EQ(1, pEmpty->getState()) << "a pearl without hit points stays dead";
}

// Damage kills at 0 (one death report, "-30" popped); healing a dead pearl pops the number and
// revives it only at full; relife takes 1..100 percent only.
TEST_F(ZombieBoardTest, HitPointsDeathAndRevival)
{
    PZPearl* p = pearl(3);
    p->setHP(20);
    p->addHP(-30, 0);
    EXPECT_EQ(0, p->getHP());
    EXPECT_EQ(1, p->getState());
    ASSERT_EQ(1u, m_pZombieState->deadPearls.size());
    EXPECT_EQ(p, m_pZombieState->deadPearls[0]);
    EXPECT_EQ("-30 number_standard.fnt", lastPop(p->getPearlNode()));
    std::vector<PZPearl*> dead;
    board()->getPearlDied(dead);
    EXPECT_EQ((std::vector<PZPearl*>{p}), dead);

    p->addHP(50, 0);
    EXPECT_EQ(50, p->getHP());
    EXPECT_EQ(1, p->getState());
    EXPECT_EQ("+50 number_green.fnt", lastPop(p->getPearlNode()));
    p->addHP(50, 0);
    EXPECT_EQ(100, p->getHP());
    EXPECT_EQ(0, p->getState());
    EXPECT_EQ(1u, m_pZombieState->deadPearls.size());

    p->addHP(-10, DF_ElementRestrain);
    EXPECT_EQ("-10 number_double.fnt", lastPop(p->getPearlNode()));
    p->addHP(-10, DF_ElementRestrained);
    EXPECT_EQ("-10 number_half.fnt", lastPop(p->getPearlNode()));
    p->addHPToMax();
    EXPECT_EQ(100, p->getHP());
    EXPECT_EQ("+20 number_green.fnt", lastPop(p->getPearlNode()));

    PZPearl* q = pearl(4);
    q->setMAXHP(99);
    q->setHP(10);
    for (int percent : {0, 101}) {
        q->relife(percent);
        EXPECT_EQ(10, q->getHP()) << percent;
    }
    q->relife(50);
    EXPECT_EQ(49, q->getHP());
    EXPECT_EQ(0, q->getState());

    // One point short of full: neither switch nor elimination.
    q->setHP(98);
    EXPECT_FALSE(q->isCanSwitch());
    EXPECT_FALSE(q->isCanEliminate());
    q->setHP(99);
    EXPECT_TRUE(q->isCanSwitch());
    EXPECT_TRUE(q->isCanEliminate());

    // A hit marks the pearl under attack for a second.
    q->receiveDamage(-5, 0);
    std::vector<PZPearl*> attacked;
    board()->getPearlOnAttack(attacked);
    EXPECT_EQ((std::vector<PZPearl*>{q}), attacked);
    run(61);
    attacked.clear();
    board()->getPearlOnAttack(attacked);
    EXPECT_TRUE(attacked.empty());
}

// The hit rule without protections: colour relation, then defence (unless the armour is broken,
// and not when defence-down leaves a negative defence). No draws without protections.
TEST_F(ZombieBoardTest, HitsWithoutProtections)
{
    struct Case
    {
        const char* szName;
        int nValue, nAttacker, nPearl, nDefence, nDown, nArmorBreak;
        int nExpected, nFlags;
    };
    const Case cases[] = {
        {"restraining colour", 100, 1, 2, 30, 0, 0, -170, DF_ElementRestrain},
        {"armour broken", 100, 1, 2, 30, 0, 1, -200, DF_ElementRestrain},
        {"defence-down above 100 %", 100, 1, 2, 30, 150, 0, -200, DF_ElementRestrain},
        {"defence-down half", 100, 1, 2, 30, 50, 0, -185, DF_ElementRestrain},
        {"restrained colour", 1, 2, 1, 30, 0, 0, 0, DF_ElementRestrained},
        {"neutral colour", 100, 4, 1, 30, 0, 0, -70, 0},
        {"light on dark", 100, 4, 5, 0, 0, 0, -200, DF_ElementRestrain},
    };
    ScriptedDraws draws({});
    for (const Case& c : cases) {
        PZPearl* p = pearl(10);
        p->setColor(c.nPearl);
        p->setDefance(c.nDefence);
        p->setDefanceDownFactor(c.nDown);
        stDamageInfo info;
        info.nValue = c.nValue;
        info.nColor = c.nAttacker;
        info.nArmorBreak = c.nArmorBreak;
        int flags = 0;
        EXPECT_EQ(c.nExpected, p->calRealDamage(&info, &flags)) << c.szName;
        EXPECT_EQ(c.nFlags, flags) << c.szName;
    }
    int flags = 0;
    EXPECT_EQ(0, pearl(0)->calRealDamage(nullptr, &flags));
}

// A damage reduction whose maximum lies below its minimum takes the minimum without a draw; the
// chance roll is the only draw.
TEST_F(ZombieBoardTest, AReversedReductionRangeTakesItsMinimum)
{
    m_pZombieState->setPearDamageReduceInfo(100, 50, 40);
    PZPearl* p = pearl(0);
    p->setColor(2);
    p->setDefance(30);
    stDamageInfo info;
    info.nValue = 100;
    info.nColor = 1;
    ScriptedDraws draws({99});
    int flags = 0;
    EXPECT_EQ(-70, p->calRealDamage(&info, &flags)) << "200 halved by 50 %, less 30";
    EXPECT_EQ(1, draws.taken());
}

// The pearls' protections act in a fixed order, each draw taken only when its step is reached:
// dodge time (60 %), dodge percent, the halving of the attacker's element, the damage reduction,
// then the raised defence. Each row switches one more protection on; a dodge ends the hit.
TEST_F(ZombieBoardTest, ProtectionsActInOrderAndDrawOnlyWhenReached)
{
    auto effectsOn = [](PZPearl* p) {
        int n = 0;
        CCObject* pChild = nullptr;
        CCARRAY_FOREACH(p->getPearlNode()->getChildren(), pChild)
        {
            n += dynamic_cast<spine::SkeletonAnimation*>(pChild) != nullptr;
        }
        return n;
    };
    struct Case
    {
        const char* szName;
        int nStep;  // protections on: 1 defence up, 2 + reduction, 3 + halving, 4 + dodge percent, 5 + dodge time
        std::vector<int> draws;
        int nExpected, nFlags, nEffects;
    };
    // A neutral hit of 100 (light on fire) on defence 10, raised by 100 % to 20.
    const Case cases[] = {
        {"none", 0, {}, -90, 0, 0},
        {"defence up", 1, {}, -80, 0, 0},
        {"reduction missed", 2, {50}, -80, 0, 0},
        {"reduction 20 % before the defence", 2, {49, 0}, -60, 0, 1},
        {"halved, then reduced", 3, {0, 0}, -20, 0, 2},
        {"halved, reduction missed", 3, {99}, -30, 0, 1},
        {"dodge percent missed", 4, {50, 0, 0}, -20, 0, 2},
        {"dodge percent: nothing after it is drawn", 4, {49}, 0, DF_Miss, 1},
        {"dodge time: the percent is not drawn", 5, {59}, 0, DF_Miss, 1},
        {"dodge time missed, the percent dodges", 5, {60, 49}, 0, DF_Miss, 1},
        {"everything missed but the halving", 5, {60, 50, 50}, -30, 0, 1},
    };
    int nCell = 0;
    for (const Case& c : cases) {
        if (c.nStep >= 1) m_pZombieState->setTimePearlDefenceUp(2.0f, 100);
        if (c.nStep >= 2) m_pZombieState->setPearDamageReduceInfo(50, 20, 20);
        if (c.nStep >= 3) {
            m_pZombieState->setTimeZombieReduceDamage(4, 2.0f);
            m_pZombieState->setTimeZombieReduceDamage(3, 2.0f);  // another element: no halving
        }
        if (c.nStep >= 4) m_pZombieState->setPearlDodgePercent(50);
        if (c.nStep >= 5) m_pZombieState->setTimePearlDodge(2.0f);
        PZPearl* p = pearl(nCell++);
        p->setColor(1);
        p->setDefance(10);
        stDamageInfo info;
        info.nValue = 100;
        info.nColor = 4;
        const int nBefore = effectsOn(p);
        int flags = 0;
        int nHit = 0;
        {
            ScriptedDraws draws(c.draws);
            nHit = p->calRealDamage(&info, &flags);
            EXPECT_EQ((int)c.draws.size(), draws.taken()) << c.szName;
        }
        EXPECT_EQ(c.nExpected, nHit) << c.szName;
        EXPECT_EQ(c.nFlags, flags) << c.szName;
        EXPECT_EQ(c.nEffects, effectsOn(p) - nBefore) << c.szName;
    }
}

// Lookups by index, column and row, and point; anything off the board is none.
TEST_F(ZombieBoardTest, CellLookups)
{
    struct Point
    {
        float x, y;
        int nColumn, nRow;  // -1: none
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Point points[] = {
        {-50, 10, 0, 4}, {760, 10, -1, -1}, {0, 0, 0, 4}, {755, 539, 6, 0}, {10, 540, -1, -1},
        {10, -109, -1, -1}, {10, -50, 0, 4}, {nan, 10, -1, -1}, {1e30f, 10, -1, -1}, {300, 250, 2, 2},
    };
    for (const Point& pt : points) {
        PZLevelPearlPanelGrid* pGrid = board()->getGridByPos(pt.x, pt.y);
        if (pt.nColumn < 0) {
            EXPECT_EQ(nullptr, pGrid) << pt.x << "," << pt.y;
            continue;
        }
        ASSERT_TRUE(pGrid) << pt.x << "," << pt.y;
        EXPECT_EQ(pt.nColumn, pGrid->column);
        EXPECT_EQ(pt.nRow, pGrid->row);
        EXPECT_EQ(pt.nColumn + 7 * pt.nRow, pGrid->getGridID());
    }
    PZLevelPearlPanelGrid* pCell = board()->getGrid(13);
    EXPECT_EQ(6, pCell->column);
    EXPECT_EQ(1, pCell->row);
    EXPECT_EQ(648.0f, pCell->getPixelX());
    EXPECT_EQ(324.0f, pCell->getPixelY());
    EXPECT_EQ(pCell, board()->getGrid(6, 1));
    EXPECT_EQ(pCell->getPearl(), board()->getPearlByGrid(6, 1));
    for (int i : {-1, 35}) {
        EXPECT_EQ(nullptr, board()->getGrid(i));
        EXPECT_EQ(nullptr, board()->getPearl(i));
    }
    EXPECT_EQ(nullptr, board()->getGrid(7, 0));
    EXPECT_EQ(nullptr, board()->getGrid(0, 5));
    EXPECT_EQ(nullptr, board()->getPearlByGrid(-1, 0));
    EXPECT_EQ(nullptr, board()->getRandomPearlOnLine(5));
    EXPECT_FALSE(board()->switchPearl(0, 35));
    EXPECT_TRUE(board()->changeDestPearlColor(40, 3));

    // A random living pearl of a row: one draw among the living, in column order.
    for (int c = 0; c < 7; ++c) {
        if (c != 2 && c != 5) board()->getPearlByGrid(c, 3)->setHP(0);
    }
    {
        ScriptedDraws draws({3});
        EXPECT_EQ(board()->getPearlByGrid(5, 3), board()->getRandomPearlOnLine(3));
    }
    board()->getPearlByGrid(2, 3)->setHP(0);
    board()->getPearlByGrid(5, 3)->setHP(0);
    ScriptedDraws none({});
    EXPECT_EQ(nullptr, board()->getRandomPearlOnLine(3));
}

// The picture follows the damage level (the dark one at full health when dimmed); dead pearls
// hide; both sprites fill the cell.
TEST_F(ZombieBoardTest, PicturesFollowTheDamage)
{
    PZPearl* p = pearl(0);
    auto picture = [&](bool bDim) {
        p->updateTexture(bDim);
        return p->getColorSprite()->getTexture();
    };
    CCTextureCache* pCache = CCTextureCache::sharedTextureCache();
    p->setColor(3);
    p->invalidateTex();
    EXPECT_EQ(pCache->addImage("pearl_wood.png"), picture(false));
    p->invalidateTex();
    EXPECT_EQ(pCache->addImage("pearl_wood_dark.png"), picture(true));
    p->setHP(50);
    EXPECT_EQ(pCache->addImage("wood_40.png"), picture(true));
    CCTexture2D* pTexture = p->getColorSprite()->getTexture();
    ASSERT_TRUE(pTexture);
    EXPECT_FLOAT_EQ(108.0f, p->getColorSprite()->getScaleX() * pTexture->getContentSize().width);
    EXPECT_FLOAT_EQ(108.0f, p->getColorSprite()->getScaleY() * pTexture->getContentSize().height);
    p->setHP(0);
    picture(false);
    EXPECT_FALSE(p->getColorSprite()->isVisible());
    EXPECT_FALSE(p->isTexDirty());
}

// Wind: a pearl blown for 2 rounds rises, is hidden after 0.5 s, and after two rounds falls
// 600 px in 0.4 s back onto its cell; a dead pearl only gets the wind.
TEST_F(ZombieBoardTest, WindBlowsPearlsAway)
{
    PZLevelPearlPanelGrid* pCell = board()->getGrid(9);
    PZPearl* p = pCell->getPearl();
    const float fCellY = pCell->getPixelY();
    pCell->blowPearl(2);
    EXPECT_EQ(10, p->getState());
    EXPECT_TRUE(p->isBlowUp());
    EXPECT_TRUE(pCell->getWindAnim());
    run(10);
    EXPECT_GT(p->getPearlNode()->getPositionY(), fCellY + 200);
    run(21);
    EXPECT_EQ(12, p->getState());
    EXPECT_FALSE(p->getColorSprite()->isVisible());

    pCell->finishBlowPearl();
    EXPECT_EQ(12, p->getState());
    EXPECT_EQ(1, pCell->getBlowRounds());
    pCell->blowPearl(1);
    EXPECT_EQ(1, pCell->getBlowRounds()) << "the larger of the two";
    pCell->finishBlowPearl();
    EXPECT_EQ(11, p->getState());
    EXPECT_FALSE(pCell->getWindAnim());
    EXPECT_FLOAT_EQ(fCellY + 600, p->getPearlNode()->getPositionY());
    EXPECT_TRUE(p->getColorSprite()->isVisible());
    run(12);
    EXPECT_NEAR(fCellY + 300, p->getPearlNode()->getPositionY(), 1.0f);
    run(13);
    EXPECT_EQ(0, p->getState());
    EXPECT_FLOAT_EQ(fCellY, p->getPearlNode()->getPositionY());

    PZLevelPearlPanelGrid* pDeadCell = board()->getGrid(10);
    PZPearl* pDead = pDeadCell->getPearl();
    pDead->setHP(0);
    const CCPoint before = pDead->getPearlNode()->getPosition();
    pDeadCell->blowPearl(1);
    EXPECT_TRUE(pDeadCell->getWindAnim());
    run(40);
    EXPECT_EQ(1, pDead->getState());
    EXPECT_TRUE(before.equals(pDead->getPearlNode()->getPosition()));

    // A calm cell and rounds of 0: nothing blows.
    PZLevelPearlPanelGrid* pCalm = board()->getGrid(11);
    pCalm->blowPearl(0);
    EXPECT_EQ(0, pCalm->getPearl()->getState());
    EXPECT_FALSE(pCalm->getWindAnim());
}

// A block takes hits until its hit points are gone, with the numbers on its animation.
TEST_F(ZombieBoardTest, BlocksTakeHitsUntilGone)
{
    PZLevelPearlPanelGrid* pCell = board()->getGrid(20);
    pCell->setBlock(true, 30);
    EXPECT_TRUE(pCell->hasBlock());
    EXPECT_FALSE(pCell->isBlockEnable());
    ASSERT_TRUE(pCell->getBlockAnim());
    EXPECT_FALSE(pCell->getBlockAnim()->isVisible()) << "placed, not yet shown";
    pCell->enableBlock(true);
    EXPECT_TRUE(pCell->isBlockEnable());
    EXPECT_TRUE(pCell->getBlockAnim()->isVisible());
    pCell->addBlockHP(-20);
    EXPECT_EQ(10, pCell->getBlockHP());
    EXPECT_EQ("-20 number_red.fnt", lastPop(pCell->getBlockAnim()));
    pCell->addBlockHP(5);
    EXPECT_EQ("5 number_green.fnt", lastPop(pCell->getBlockAnim()));
    pCell->addBlockHP(-40);
    EXPECT_EQ(0, pCell->getBlockHP());
    EXPECT_FALSE(pCell->hasBlock());
    EXPECT_FALSE(pCell->getBlockAnim()->isVisible());
    EXPECT_EQ(100, pCell->getPearl()->getHP());

    // Without a panel node there is no animation, and the hit points still change.
    board()->setPanelNode(nullptr);
    pCell->setBlock(true, 10);
    EXPECT_EQ(nullptr, pCell->getBlockAnim());
    pCell->enableBlock(true);
    pCell->addBlockHP(-4);
    EXPECT_EQ(6, pCell->getBlockHP());
}

// The flame removes itself when it has played; changing the panel node afterwards must not
// touch it, and a flame still playing is taken off the old node.
TEST_F(ZombieBoardTest, FlamesRemoveThemselves)
{
    PZLevelPearlPanelGrid* pCell = board()->getGrid(5);
    pCell->burnPearl();
    ASSERT_TRUE(pCell->getFireAnim());
    EXPECT_EQ(m_pBoardNode, pCell->getFireAnim()->getParent());
    run(120);
    EXPECT_EQ(nullptr, pCell->getFireAnim()->getParent()) << "gone from the board";
    CCNode* pOther = CCNode::create();
    m_pScene->addChild(pOther);
    board()->setPanelNode(pOther);
    EXPECT_EQ(nullptr, pCell->getFireAnim());

    pCell->burnPearl();
    pCell->burnPearl();
    CCNode* pFire = pCell->getFireAnim();
    ASSERT_TRUE(pFire);
    EXPECT_EQ(pOther, pFire->getParent());
    board()->setPanelNode(m_pBoardNode);
    EXPECT_EQ(nullptr, pCell->getFireAnim());
    run(120);
}

// Switches exchange the pearls' cells and end after 0.15 s; colour changes, enhancement of
// full-health pearls only, and the element shields of the living pearls.
TEST_F(ZombieBoardTest, BoardOperations)
{
    PZPearl* a = pearl(0);
    PZPearl* b = pearl(1);
    b->setColor(4);
    ASSERT_TRUE(board()->switchPearl(0, 1));
    EXPECT_EQ(b, pearl(0));
    EXPECT_EQ(a, pearl(1));
    EXPECT_EQ(6, a->getState());
    run(9);
    EXPECT_EQ(0, a->getState());
    EXPECT_EQ(0, b->getState());
    run(3);
    EXPECT_FLOAT_EQ(108.0f, a->getPearlNode()->getPositionX());

    pearl(2)->setHP(60);
    pearl(3)->setHP(0);
    board()->enhancePearl(1, 1.5f);
    EXPECT_FLOAT_EQ(1.5f, pearl(1)->getEnhanceFactor());
    EXPECT_FLOAT_EQ(1.0f, pearl(0)->getEnhanceFactor()) << "another colour";
    EXPECT_FLOAT_EQ(1.0f, pearl(2)->getEnhanceFactor()) << "damaged";
    EXPECT_FLOAT_EQ(1.0f, pearl(3)->getEnhanceFactor()) << "dead";
    EXPECT_TRUE(board()->changePearlColor(1, 5));
    EXPECT_EQ(4, pearl(0)->getColor());
    EXPECT_EQ(5, pearl(1)->getColor());
    board()->changeDestPearlColor(0, 2);
    EXPECT_EQ(2, pearl(0)->getColor());
    PZPearlData data;
    pearl(0)->getPearlData(&data);
    EXPECT_EQ(2, data.nColor);
    EXPECT_EQ(100, data.nMaxHP);

    board()->showPropertyDefenceUpEffect(2, true);
    board()->showDefenceUpEffect(true);
    ASSERT_TRUE(pearl(0)->getAnimBlock(1));
    EXPECT_TRUE(pearl(0)->getAnimBlock(0));
    EXPECT_EQ(nullptr, pearl(0)->getAnimBlock(2));
    EXPECT_EQ(nullptr, pearl(3)->getAnimBlock(1)) << "dead pearls show nothing";
    board()->showPropertyDefenceUpEffect(2, false);
    EXPECT_FALSE(pearl(0)->getAnimBlock(1)->isVisible());
    board()->showPropertyDefenceUpEffect(6, true);
    // A new panel node removes the shields.
    board()->setPanelNode(nullptr);
    EXPECT_EQ(nullptr, pearl(0)->getAnimBlock(1));
}

// Moving a pearl's data: colour, hit points and the rest arrive, the picture follows.
TEST_F(ZombieBoardTest, PearlDataMoves)
{
    PZPearlData data;
    data.nColor = 6;
    data.nHP = 30;
    data.nMaxHP = 100;
    data.nDefance = 12;
    data.nDefanceDownFactor = 40;
    data.nOnDrag = 1;
    data.fEnhanceFactor = 1.5f;
    PZPearl* p = pearl(7);
    p->setPearlData(&data);
    p->setPearlData(nullptr);
    PZPearlData out;
    p->getPearlData(&out);
    p->getPearlData(nullptr);
    EXPECT_EQ(6, out.nColor);
    EXPECT_EQ(30, out.nHP);
    EXPECT_EQ(12, out.nDefance);
    EXPECT_EQ(40, out.nDefanceDownFactor);
    EXPECT_EQ(1, out.nOnDrag);
    EXPECT_FLOAT_EQ(1.5f, out.fEnhanceFactor);
    EXPECT_EQ(4, p->getDamageLevel());
    EXPECT_TRUE(p->isTexDirty());
    static_assert(sizeof(PZPearlData) == 32, "eight 4-byte fields");
}

namespace {

class ZombieSkillTest : public ZombieBoardTest
{
protected:
    void SetUp() override
    {
        ZombieBoardTest::SetUp();
        m_pHero = makeRole(makeMember(1000, 30, 1, ""), GRM_PlantZombie);
        m_pHero->setGamePearlPanel(board());
    }
    template <class Skill>
    Skill* give(Skill* pSkill)
    {
        m_pHero->addSkill(pSkill);
        return pSkill;
    }
    GameRole* m_pHero = nullptr;
};

}  // namespace

// Revival: the one dead pearl of one; two of five after the shuffle.
TEST_F(ZombieSkillTest, RelifeRevivesDeadPearls)
{
    auto* pSkill = give(new ZombieTuned<GameSkillAttr_Relife>(19, 1, 30, 50));
    pearl(8)->setHP(0);
    {
        ScriptedDraws draws({4});
        EXPECT_TRUE(pSkill->manualCal());
    }
    EXPECT_EQ(34, pearl(8)->getHP());
    EXPECT_EQ(0, pearl(8)->getState());
    for (int i = 0; i < 5; ++i) pearl(i)->setHP(0);
    {
        // 30 %; the dead list 0..4 becomes 3 2 4 0 1; the first two revive.
        ScriptedDraws draws({0, 1, 0, 1});
        EXPECT_TRUE(pSkill->manualCal());
    }
    const int hp[5] = {0, 0, 30, 30, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hp[i], pearl(i)->getHP()) << i;
}

// Heal 16 fills one pearl under attack; heal 17 heals every damaged pearl by recovery x draw / 100.
TEST_F(ZombieSkillTest, HealsFillPearls)
{
    auto* pOne = give(new ZombieTuned<GameSkillAttr_Heal>(16, 1, 0, 0));
    {
        ScriptedDraws none({});
        EXPECT_FALSE(pOne->manualCal()) << "no pearl under attack";
    }
    pearl(2)->receiveDamage(-40, 0);
    pearl(6)->receiveDamage(-70, 0);
    {
        ScriptedDraws draws({3});
        EXPECT_TRUE(pOne->manualCal());
    }
    EXPECT_EQ(100, pearl(6)->getHP());
    EXPECT_EQ(60, pearl(2)->getHP());

    auto* pAll = give(new ZombieTuned<GameSkillAttr_Heal>(17, 1, 20, 60));
    pearl(9)->setHP(0);
    const int nRecover = m_pHero->getRecoverVal();
    {
        ScriptedDraws draws({10});
        EXPECT_TRUE(pAll->manualCal());
    }
    const int nHeal = nRecover * 30 / 100;  // 20 + 10 % 41
    EXPECT_EQ(std::min(100, 60 + nHeal), pearl(2)->getHP());
    EXPECT_EQ(nHeal, pearl(9)->getHP());
    EXPECT_EQ(1, pearl(9)->getState()) << "a dead pearl healed short of full stays dead";
    EXPECT_EQ(100, pearl(0)->getHP());
}

// Pearl skills 20..25 enhance their colour's full-health pearls; 26..55 recolour.
TEST_F(ZombieSkillTest, PearlSkillsChangeTheBoard)
{
    for (int i = 0; i < 35; ++i) pearl(i)->setColor(i % 2 ? 5 : 3);
    pearl(1)->setHP(90);
    auto* pEnhance = give(new TunedPearlSkill(20, 50, 50));
    {
        ScriptedDraws draws({0});
        EXPECT_TRUE(pEnhance->manualCal());
    }
    EXPECT_FLOAT_EQ(1.5f, pearl(3)->getEnhanceFactor());
    EXPECT_FLOAT_EQ(1.0f, pearl(1)->getEnhanceFactor()) << "damaged";
    EXPECT_FLOAT_EQ(1.0f, pearl(0)->getEnhanceFactor()) << "wood";

    auto* pRecolour = give(new TunedPearlSkill(30, 3, 6));
    ScriptedDraws none({});
    EXPECT_TRUE(pRecolour->manualCal());
    EXPECT_EQ(6, pearl(0)->getColor());
    EXPECT_EQ(5, pearl(1)->getColor());
}
