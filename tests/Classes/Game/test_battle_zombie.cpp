// The zombie: making and reusing it, walking with its step accounting, biting cells, the hits
// it takes and its death, the HP bar and the touch button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/BattleResource.h"
#include "Game/GameRole.h"
#include "Game/GameSkillAttr.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"
#include "label_nodes/CCLabelBMFont.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "spine/SkeletonAnimation.h"
#include "zombie_test_kit.h"

USING_NS_CC;
using namespace battletest;

namespace {

// Line 2 of the board, where the zombies of these tests walk.
const int kLineY = 216;

class ZombieTest : public ZombieBattleTest
{
protected:
    void TearDown() override
    {
        for (CZombie* pZombie : m_zombies) pZombie->release();
        m_zombies.clear();
        ZombieBattleTest::TearDown();
    }
    CZombie* newZombie(bool bBoardNode = true)
    {
        CZombie* pZombie = new CZombie(m_pZombieState, bBoardNode ? m_pBoardNode : nullptr, (int)m_zombies.size());
        m_zombies.push_back(pZombie);
        return pZombie;
    }
    // A zombie of the monster standing at (x, line 2) with its last column where it stands.
    CZombie* spawn(int nMonster = 1, int nLevel = 5, int x = 971)
    {
        CZombie* pZombie = newZombie();
        EXPECT_EQ(1, pZombie->init(nMonster, nLevel, 1, x, kLineY, false));
        pZombie->resetLastGridX();
        return pZombie;
    }
    // Frames as the state runs them: zombies, then pearls, then the engine.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            for (CZombie* pZombie : m_zombies) pZombie->update(cocos2d::testkit::Harness::kFrame);
            run(1);
        }
    }
    // Frames until the zombie stands (at most the limit).
    void untilStanding(CZombie* pZombie, int nLimit = 2000)
    {
        for (int i = 0; i < nLimit && pZombie->getState() != EZS_Idle; ++i) frames(1);
        ASSERT_EQ(EZS_Idle, pZombie->getState());
    }
    PZPearl* cellPearl(int nColumn) { return board()->getPearlByGrid(nColumn, 2); }
    std::string lastPop(CZombie* pZombie)
    {
        std::vector<CCLabelBMFont*> labels = labelsUnder(pZombie->getEntityNode());
        if (labels.empty()) return "none";
        return std::string(labels.back()->getString()) + " " + labels.back()->getFntFile();
    }

    std::vector<CZombie*> m_zombies;
};

}  // namespace

// Stats are base + step x (level - 1), truncated; the timings and the look come from the
// definition; a missing definition changes nothing.
TEST_F(ZombieTest, InitFromTheDefinition)
{
    struct Case
    {
        int nMonster, nLevel;
        int nHP, nAttack, nDefence;
        float fWindUp, fRelease;
        size_t nSkills;
    };
    const Case cases[] = {
        {1, 1, 600, 120, 40, 0.4f, 0.0f, 0},
        {1, 5, 722, 153, 50, 0.4f, 0.0f, 0},
        {2, 3, 990, 198, 66, 0.5f, 0.4f, 1},
    };
    CZombie* pZombie = newZombie();
    for (const Case& c : cases) {
        ASSERT_EQ(1, pZombie->init(c.nMonster, c.nLevel, 1, 500, kLineY, false));
        EXPECT_EQ(c.nHP, pZombie->getRealHP());
        EXPECT_EQ(c.nHP, pZombie->getMaxHP());
        EXPECT_EQ(c.nHP, pZombie->getSimHP());
        EXPECT_EQ(c.nAttack, pZombie->getAttackDamage());
        EXPECT_EQ(c.nDefence, pZombie->getDefence());
        EXPECT_FLOAT_EQ(c.fWindUp, pZombie->getAttackPreTime());
        EXPECT_FLOAT_EQ(c.fRelease, pZombie->getSkillReleaseTime());
        EXPECT_EQ(c.nSkills, pZombie->getSkills().size()) << "monster " << c.nMonster;
        EXPECT_EQ(c.nLevel, pZombie->getLevel());
        EXPECT_EQ(EZS_Idle, pZombie->getState());
    }
    EXPECT_EQ(1, logCount("CZombie::init : skillattr->m_defineID = 101, m_ZLevelEntity = 4"));
    EXPECT_EQ(pZombie, pZombie->getSkills()[0]->getZombie());
    EXPECT_EQ("灰烬守卫", pZombie->getName());
    EXPECT_EQ(2, pZombie->getProperty());
    EXPECT_EQ(3, pZombie->getStar());
    EXPECT_FLOAT_EQ(40.0f, pZombie->getSpeed());
    // The figure: mirrored for direction 2, the node scaled by ShrinkRatio and placed by the
    // display offsets (30, UpwardOffset); the button centred over it. The sample art, taller than
    // a lane, is scaled down with its proportions kept to reach the lane's top and no higher.
    spine::SkeletonAnimation* pBody = pZombie->getBodyAnimation();
    ASSERT_TRUE(pBody);
    const float fFit = pZombie->getFigureScale();
    const float fTop = CBattleResource::figureTop(pBody);
    ASSERT_GT(fTop, (float)PZLevelConfig::CellSize);
    EXPECT_NEAR((float)PZLevelConfig::CellSize, fTop * fFit, 0.01f);
    EXPECT_FLOAT_EQ(fFit, pBody->getScaleY());
    EXPECT_FLOAT_EQ(-fFit, pBody->getScaleX());
    EXPECT_FLOAT_EQ(1.2f, pZombie->getEntityNode()->getScale());
    EXPECT_TRUE(ccp(530, kLineY + 10).equals(pZombie->getEntityNode()->getPosition()));
    ASSERT_TRUE(pZombie->getButton());
    EXPECT_TRUE(ccp(530 - 54, kLineY + 10).equals(pZombie->getButton()->getPosition()));
    ASSERT_TRUE(pZombie->getHPBar());
    EXPECT_EQ(pZombie->getEntityNode(), pZombie->getHPBar()->getParent());
    EXPECT_EQ(4, pZombie->getGridX());
    EXPECT_EQ(2, pZombie->getGridLine());

    EXPECT_EQ(0, pZombie->init(99, 5, 1, 10, 10, false));
    EXPECT_EQ(1, logCount("CZombie::init: no monster definition 99"));
    EXPECT_EQ(990, pZombie->getRealHP());
    EXPECT_FLOAT_EQ(500.0f, pZombie->getX());
    EXPECT_EQ(1u, pZombie->getSkills().size());

    // The tutorial battle's zombies carry no skill.
    ASSERT_EQ(1, pZombie->init(2, 3, 1, 500, kLineY, true));
    EXPECT_TRUE(pZombie->getSkills().empty());

    // Without a board node: no figure and no button, the zombie still works.
    CZombie* pBare = newZombie(false);
    ASSERT_EQ(1, pBare->init(1, 1, 1, 300, 0, false));
    EXPECT_EQ(nullptr, pBare->getBodyAnimation());
    EXPECT_EQ(nullptr, pBare->getButton());
    EXPECT_EQ(300, pBare->getPosX());
    EXPECT_EQ(50, pBare->getPosY());
}

// A summoned zombie: the base monster's stats at a percent, the look monster's figure, speed
// and element, and no action until the next refill.
TEST_F(ZombieTest, SummonedZombies)
{
    CZombie* pZombie = newZombie();
    ASSERT_EQ(1, pZombie->initSummonZombie(2, 3, 0, 50, 43, 756, kLineY));
    EXPECT_EQ(495, pZombie->getMaxHP());
    EXPECT_EQ(99, pZombie->getAttackDamage());
    EXPECT_EQ(33, pZombie->getDefence());
    EXPECT_EQ(3, pZombie->getStar());
    EXPECT_EQ(43, pZombie->getMonsterID());
    EXPECT_EQ(5, pZombie->getProperty());
    EXPECT_FLOAT_EQ(90.0f, pZombie->getSpeed());
    EXPECT_FLOAT_EQ(0.64f, pZombie->getEntityNode()->getScale());
    EXPECT_EQ(0, pZombie->getActionsLeft());
    pZombie->walk();
    EXPECT_EQ(EZS_Idle, pZombie->getState()) << "no action before the refill";
    pZombie->dealWithAction();
    EXPECT_EQ(EZS_Walk, pZombie->getState());
    EXPECT_EQ(0, pZombie->initSummonZombie(2, 3, 0, 50, 44, 756, kLineY));
    EXPECT_EQ(0, pZombie->initSummonZombie(98, 3, 0, 50, 43, 756, kLineY));
    EXPECT_EQ(495, pZombie->getMaxHP());
}

// Speed 60 covers 60 px a second; with one action it crosses column 7 (spending the action and
// appearing), enters column 6 and stands there; the next round it bites the pearl there.
TEST_F(ZombieTest, WalkingSpendsOneActionPerColumn)
{
    fillBoard(1, 1000);
    CZombie* pZombie = spawn();
    EXPECT_EQ(8, pZombie->getLastGridX());
    pZombie->walk();
    EXPECT_EQ(EZS_Walk, pZombie->getState());
    frames(60);
    EXPECT_NEAR(911.0f, pZombie->getX(), 0.01f);
    EXPECT_EQ(0, m_pZombieState->appeared);
    untilStanding(pZombie);
    EXPECT_EQ(1, m_pZombieState->appeared);
    EXPECT_EQ(6, pZombie->getGridX());
    EXPECT_EQ(7, pZombie->getLastGridX());
    EXPECT_EQ(0, pZombie->getActionsLeft());
    EXPECT_TRUE(pZombie->isReachedBoard());
    EXPECT_EQ(6 + 7 * 2, pZombie->getCurrentCell());
    ASSERT_FALSE(m_pZombieState->moves.empty());
    EXPECT_EQ(6, m_pZombieState->moves.front());
    EXPECT_EQ(board()->getGrid(6, 2), pZombie->getAttackCell()) << "it tried to bite, without an action";
    EXPECT_EQ(1000, cellPearl(6)->getHP());
    const float fStoodAt = pZombie->getX();
    frames(30);
    EXPECT_FLOAT_EQ(fStoodAt, pZombie->getX());

    // Next round: the bite lands after the wind-up (0.4 s), then 1.0 s of recovery, and with no
    // action left the zombie stands again.
    pZombie->dealWithAction();
    EXPECT_EQ(EZS_Walk, pZombie->getState());
    frames(1);
    EXPECT_EQ(EZS_PreAttack, pZombie->getState());
    frames(23);
    EXPECT_EQ(1000, cellPearl(6)->getHP());
    frames(2);
    EXPECT_EQ(EZS_AttackRecover, pZombie->getState());
    EXPECT_EQ(1000 - 153, cellPearl(6)->getHP());
    EXPECT_GT(cellPearl(6)->getUnderAttackTime(), 0.9f);
    const std::vector<std::string> sounds = soundEffects();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ("sfxMonsterAttack.wav", sounds.back());
    untilStanding(pZombie);
    EXPECT_EQ(1000 - 153, cellPearl(6)->getHP());
    EXPECT_EQ(6, pZombie->getGridX());
}

// A dead or eliminated pearl is walked over: the zombie goes on into column 5 and stops there.
TEST_F(ZombieTest, DeadAndEliminatedPearlsAreWalkedOver)
{
    fillBoard(1, 1000);
    for (int nCase = 0; nCase < 2; ++nCase) {
        CZombie* pZombie = spawn();
        pZombie->setLineID(2);
        PZPearl* pPearl = cellPearl(6);
        if (nCase == 0) pPearl->setHP(0);
        else pPearl->setEliminated();
        pZombie->walk();
        untilStanding(pZombie);
        EXPECT_EQ(6, pZombie->getGridX()) << "out of actions on the way in";
        EXPECT_EQ(nullptr, pZombie->getAttackCell());
        pZombie->dealWithAction();
        untilStanding(pZombie);
        EXPECT_EQ(5, pZombie->getGridX()) << "case " << nCase;
        EXPECT_EQ(6, pZombie->getLastGridX()) << "the bite it could not make stopped the count";
        EXPECT_EQ(board()->getGrid(5, 2), pZombie->getAttackCell());
        EXPECT_EQ(1000, cellPearl(5)->getHP());
        pZombie->kill();
        frames(62);
        fillBoard(1, 1000);
    }
}

// An active block in the cell takes the bite instead of the pearl, halved while the zombie's
// element is reduced; a placed block that is not yet active does not.
TEST_F(ZombieTest, ActiveBlocksAreBittenFirst)
{
    struct Case
    {
        const char* szName;
        bool bEnable;
        float fReduce;
        int nBlockHP, nPearlHP;
    };
    const Case cases[] = {
        {"active block", true, 0, 500 - 153, 1000},
        {"active block, water halved", true, 5.0f, 500 - 76, 1000},
        {"placed block", false, 0, 500, 1000 - 153},
    };
    for (const Case& c : cases) {
        fillBoard(4, 1000);  // light: neither restrains nor is restrained by water
        PZLevelPearlPanelGrid* pCell = board()->getGrid(6, 2);
        pCell->setBlock(true, 500);
        pCell->enableBlock(c.bEnable);
        m_pZombieState->setTimeZombieReduceDamage(1, c.fReduce);
        CZombie* pZombie = spawn(1, 5, 755);
        pZombie->walk();
        frames(1);
        ASSERT_EQ(EZS_PreAttack, pZombie->getState()) << c.szName;
        frames(25);
        EXPECT_EQ(c.nBlockHP, pCell->getBlockHP()) << c.szName;
        EXPECT_EQ(c.nPearlHP, pCell->getPearl()->getHP()) << c.szName;
        pZombie->kill();
        frames(62);
        pCell->setBlock(false, 0);
    }
}

// The hit rule, draws in order: decapitation, then critical, colour relation, freeze extra,
// armour break and the three status rolls.
TEST_F(ZombieTest, HitsTheZombieTakes)
{
    CZombie* pZombie = spawn(1, 1, 500);  // 600 HP, defence 40, water
    struct Case
    {
        const char* szName;
        std::vector<int> draws;
        int nColor;
        float fMultiplier;
        int nDecap, nFreeze, nBreakChance, nBroken, nImprison, nDelay, nBewitch;
        int nExpected, nFlags;
    };
    const Case cases[] = {
        {"decapitated", {10}, 4, 2.0f, 50, 0, 0, 0, 0, 0, 0, -600, 0},
        {"decapitation missed", {70}, 4, 1.0f, 50, 0, 0, 0, 0, 0, 0, -60, 0},
        {"critical", {}, 4, 1.5f, 0, 0, 0, 0, 0, 0, 0, -110, DF_Critical},
        {"restraining wood", {}, 3, 1.0f, 0, 0, 0, 0, 0, 0, 0, -160, DF_ElementRestrain},
        {"restrained fire", {}, 2, 1.0f, 0, 0, 0, 0, 0, 0, 0, -10, DF_ElementRestrained},
        {"freeze extra", {5}, 4, 1.0f, 0, 30, 0, 0, 0, 0, 0, -120, DF_Freeze},
        {"armour broken by the roll", {20}, 4, 1.0f, 0, 0, 50, 0, 0, 0, 0, -100, DF_ArmorBreak},
        {"armour broken before", {}, 4, 1.0f, 0, 0, 50, 1, 0, 0, 0, -100, DF_ArmorBreak},
        {"statuses", {39, 40, 0}, 4, 1.0f, 0, 0, 0, 0, 40, 40, 1, -60, DF_Imprison | DF_ZombieBewitch},
        {"all rolls fail", {99, 99, 99, 99}, 4, 1.0f, 0, 30, 50, 0, 40, 0, 1, -60, 0},
    };
    for (const Case& c : cases) {
        stDamageInfo info;
        info.nValue = 100;
        info.nColor = c.nColor;
        info.fMultiplier = c.fMultiplier;
        info.nDecapitateChance = c.nDecap;
        info.nFreezeChance = c.nFreeze;
        info.nFreezeExtraPercent = 10;
        info.nArmorBreakChance = c.nBreakChance;
        info.nArmorBreak = c.nBroken;
        info.nImprisonChance = c.nImprison;
        info.nTeamDelayChance = c.nDelay;
        info.nBewitchChance = c.nBewitch;
        ScriptedDraws draws(c.draws);
        int flags = 0;
        EXPECT_EQ(c.nExpected, pZombie->calRealDamage(&info, &flags)) << c.szName;
        EXPECT_EQ(c.nFlags, flags) << c.szName;
        EXPECT_EQ((int)c.draws.size(), draws.taken()) << c.szName;
    }
    stDamageInfo weak;
    weak.nValue = 10;
    int flags = 0;
    EXPECT_EQ(0, pZombie->calRealDamage(&weak, &flags)) << "defence above the value";
    EXPECT_EQ(0, pZombie->calRealDamage(nullptr, &flags));
}

// Hit points: the number's font follows the flags, the bar shows the share and flashes its
// background for a second; damage to a dead zombie is ignored, a heal is not; a second kill
// reports no second death.
TEST_F(ZombieTest, HitPointsAndTheBar)
{
    CZombie* pZombie = newZombie();
    ASSERT_EQ(1, pZombie->initSummonZombie(43, 1, 0, 1, 43, 500, kLineY));  // 3 HP
    EXPECT_EQ(3, pZombie->getMaxHP());
    pZombie->addHP(-2, 0);
    EXPECT_EQ(33, pZombie->getHPPercent());
    EXPECT_EQ("-2 number_standard.fnt", lastPop(pZombie));

    CZombie* pBig = spawn(1, 1, 500);
    pBig->addHP(-10, DF_ElementRestrain);
    EXPECT_EQ("-10 number_double.fnt", lastPop(pBig));
    pBig->addHP(-10, DF_ElementRestrained);
    EXPECT_EQ("-10 number_half.fnt", lastPop(pBig));
    pBig->addHP(15, 0);
    EXPECT_EQ("15 number_green.fnt", lastPop(pBig));
    EXPECT_EQ(595, pBig->getRealHP());
    auto* pBlood = dynamic_cast<KelvoUI::CUINode_Texture*>(pBig->getHPBar()->getUINodeByName("Tex_Blood"));
    KelvoUI::CUINode* pBack = pBig->getHPBar()->getUINodeByName("Tex_BloodBk");
    ASSERT_TRUE(pBlood && pBack);
    EXPECT_FLOAT_EQ(595.0f / 600.0f, pBlood->getProgress());
    EXPECT_TRUE(pBack->isVisible());
    frames(58);
    EXPECT_TRUE(pBack->isVisible());
    frames(5);
    EXPECT_FALSE(pBack->isVisible());
    EXPECT_EQ(100, pBig->getHPPercent() + 1) << "595 of 600 is 99";

    pBig->addSimHP(-100000);
    EXPECT_EQ(0, pBig->getSimHP());
    EXPECT_TRUE(pBig->isDied());
    pBig->addSimHP(100000);
    EXPECT_EQ(600, pBig->getSimHP());
    EXPECT_EQ(25, pBig->receiveDamage(nullptr, 25, 1, 0));
    EXPECT_EQ(570, pBig->getRealHP());
    EXPECT_EQ(575, pBig->getSimHP());
    pBig->addHPByPercent(5);
    EXPECT_EQ(600, pBig->getRealHP());

    pBig->kill();
    EXPECT_EQ(0, pBig->getRealHP());
    EXPECT_EQ(EZS_Dying, pBig->getState());
    ASSERT_EQ(1u, m_pZombieState->deadZombies.size());
    const size_t nLabels = labelsUnder(pBig->getEntityNode()).size();
    pBig->addHP(-5, 0);
    pBig->kill();
    EXPECT_EQ(nLabels, labelsUnder(pBig->getEntityNode()).size()) << "damage to the dead is ignored";
    EXPECT_EQ(1u, m_pZombieState->deadZombies.size()) << "one death";
    pBig->addHP(5, 0);
    EXPECT_EQ(5, pBig->getRealHP());
    EXPECT_EQ(EZS_Dying, pBig->getState());
}

// Death: state 6, after more than a second state 7 off the board at x 2048, unused; a second
// init reuses the zombie with a new skill list and HP bar.
TEST_F(ZombieTest, DeathAndReuse)
{
    CZombie* pZombie = newZombie();
    pZombie->setSceneNode(m_pScene);
    ASSERT_EQ(1, pZombie->init(2, 1, 1, 400, kLineY, false));
    EXPECT_EQ(500, pZombie->getPosX()) << "the board node stands at (100, 50)";
    EXPECT_EQ(kLineY + 100, pZombie->getPosY());
    // The old bar is held so that its address cannot come back as the new bar's.
    KelvoUI::CUIInterface* pOldBar = pZombie->getHPBar();
    pOldBar->retain();
    pZombie->kill();
    EXPECT_EQ(EZS_Dying, pZombie->getState());
    ASSERT_EQ(1u, m_pZombieState->deadZombies.size());
    EXPECT_EQ(pZombie, m_pZombieState->deadZombies[0]);
    EXPECT_EQ((std::vector<CZombie*>{pZombie}), m_pZombieState->gunsightRemoves);
    frames(60);
    EXPECT_EQ(EZS_Dying, pZombie->getState());
    frames(2);
    EXPECT_EQ(EZS_Dead, pZombie->getState());
    EXPECT_TRUE(pZombie->isUnused());
    EXPECT_FLOAT_EQ(2048.0f, pZombie->getX());
    EXPECT_FLOAT_EQ(2048.0f, pZombie->getButton()->getPositionX());
    pZombie->addHP(50, 0);
    EXPECT_EQ(0, pZombie->getRealHP()) << "an unused zombie takes nothing";

    pZombie->setUnused(false);
    ASSERT_EQ(1, pZombie->init(2, 1, 1, 600, kLineY, false));
    EXPECT_EQ(EZS_Idle, pZombie->getState());
    EXPECT_EQ(900, pZombie->getRealHP());
    ASSERT_EQ(1u, pZombie->getSkills().size());
    EXPECT_NE(pOldBar, pZombie->getHPBar());
    EXPECT_EQ(nullptr, pOldBar->getParent()) << "the old bar leaves the zombie";
    pOldBar->release();
    EXPECT_EQ(pZombie->getEntityNode(), pZombie->getHPBar()->getParent());
    EXPECT_FALSE(pZombie->isReachedBoard());
    EXPECT_EQ(-1, pZombie->getCurrentCell());
}

// A press held 200 ms of the zombie's time asks for its card; a release closes it, and a quick
// tap moves the heroes' focus onto the zombie or off it.
TEST_F(ZombieTest, TouchHoldAndTap)
{
    CZombie* pZombie = spawn(1, 1, 500);
    pZombie->onBtn_Touch();
    frames(11);
    EXPECT_TRUE(m_pZombieState->popInfo.empty());
    frames(2);
    ASSERT_EQ(1u, m_pZombieState->popInfo.size());
    EXPECT_TRUE(m_pZombieState->popInfo[0].bShow);
    pZombie->onBtn_UnTouch();
    ASSERT_EQ(2u, m_pZombieState->popInfo.size());
    EXPECT_FALSE(m_pZombieState->popInfo[1].bShow);
    EXPECT_TRUE(m_pZombieState->gunsightAdds.empty()) << "a long press is no tap";

    pZombie->onBtn_Touch();
    frames(3);
    pZombie->onBtn_UnTouch();
    EXPECT_EQ((std::vector<CZombie*>{pZombie}), m_pZombieState->gunsightAdds);
    ASSERT_TRUE(pZombie->getGunsightAnimation());
    pZombie->getGunsightAnimation()->setVisible(true);
    pZombie->onBtn_Touch();
    pZombie->onBtn_UnTouch();
    EXPECT_EQ((std::vector<CZombie*>{pZombie}), m_pZombieState->gunsightRemoves);
    EXPECT_EQ(0.0f, pZombie->getTouchHold());
}

// The turn's refill: after each interval the actions come back and a standing zombie walks.
TEST_F(ZombieTest, RefillAndStanding)
{
    CZombie* pZombie = spawn(1, 1, 971);
    EXPECT_EQ(1, pZombie->getActionsLeft());
    pZombie->defeatUserHero();
    EXPECT_EQ(EZS_Win, pZombie->getState());
    frames(5);
    EXPECT_FLOAT_EQ(971.0f, pZombie->getX());
    pZombie->dealWithAction();
    EXPECT_EQ(EZS_Win, pZombie->getState()) << "only a standing zombie walks";
}

// A monster whose figure is missing: one report, no figure, and the zombie walks all the same;
// a ShrinkRatio of 10 or less scales the node to 0.1.
TEST_F(ZombieTest, AMissingFigureIsLeftOut)
{
    ASSERT_TRUE(m_pDefinitions->parseJson_MonsterDefinition(
        R"({"MonsterDefinition": [{"MonsterDefinitionID": 7, "MonsterStar": 1, "MonsterName": "Shade",)"
        R"( "MonsterType": 4, "MonsterIcon": "", "MonsterBaseHP": 100, "HPStep": 1.0, "MonsterBaseAttack": 10,)"
        R"( "AttackStep": 1.0, "MonsterBaseDefense": 1, "DefenseStep": 0.0, "SkillDefinitionID": 0, "SkillLevel": 0,)"
        R"( "MonsterSpeed": 120, "MonsterAnimation": "no_such_figure", "AnimationDirection": 0, "BulletFlyingTime": 3,)"
        R"( "ShrinkRatio": 10, "UpwardOffset": 0, "AttackSound": "", "SkillReleaseTime": 0}]})"));
    CZombie* pZombie = newZombie();
    ASSERT_EQ(1, pZombie->init(7, 1, 1, 900, kLineY, false));
    EXPECT_EQ(nullptr, pZombie->getBodyAnimation());
    EXPECT_FLOAT_EQ(0.1f, pZombie->getEntityNode()->getScale());
    const int nReports = logCount("no_such_figure");
    EXPECT_GE(nReports, 1);
    ASSERT_EQ(1, pZombie->init(7, 1, 1, 900, kLineY, false));
    EXPECT_EQ(nReports, logCount("no_such_figure")) << "reported once";
    pZombie->resetLastGridX();
    pZombie->walk();
    frames(60);
    EXPECT_NEAR(780.0f, pZombie->getX(), 0.01f);
}
