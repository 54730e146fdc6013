// The egg puzzle's round and board turn, headless: drags from injected finger points, the board
// check with its bombs, blasts, the refill under the bead limit, the limits ending the round.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/GameState_Egg.h"
#include "battle_test_kit.h"
#include "director/CCDirector.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"

USING_NS_CC;
using namespace battletest;

namespace {

const float kFrame = 1.0f / 60.0f;

class EggStateTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        ASSERT_TRUE(m_pDefinitions->parseJson_BeadAwardDefinition(
            R"({"BeadAwardDefinition":[{"BeadNum":3,"Award":10},{"BeadNum":4,"Award":15},{"BeadNum":5,"Award":25}]})"));
        ASSERT_TRUE(m_pDefinitions->parseJson_BombAwardDefinition(
            R"({"BombAwardDefinition":[{"BeadNum":2,"Award":20},{"BeadNum":3,"Award":30},{"BeadNum":7,"Award":70}]})"));
        ASSERT_TRUE(m_pDefinitions->parseJson_CombAwardDefinition(R"({"CombAwardDefinition":[{"CombNum":1,"Award":1.0}]})"));
        egg = CGameState_Egg::shared();
        // The board's node on the running scene, as the screen's "PearlPanel" holds it.
        CCNode* pBoard = CCNode::create();
        m_pScene->addChild(pBoard);
        egg->getPanel()->setPanelNode(pBoard);
        egg->loadSCActLevel(1, 1);  // no such level: a round without limit, then set up by each test
        fillBackground();
    }
    void TearDown() override
    {
        CCDirector::sharedDirector()->resume();
        CGameState_Egg::purgeShared();
        BattleTest::TearDown();
    }

    // Colours 2..5 in a pattern without three in a line, leaving 1 and 6 to the tests.
    void fillBackground()
    {
        for (int i = 0; i < EggLevelConfig::CellCount; ++i) {
            EggPearl* p = pearl(i);
            p->resetNormal();
            p->setPearlType(0);
            p->setColor(2 + ((i % 8) + 2 * (i / 8)) % 4);
        }
    }
    void setLimit(int nType, int nAmount)
    {
        EggLevel_Data& d = egg->getLevelData();
        d.m_nLimitType = nType;
        d.m_nStepLeft = nType == 1 ? nAmount : 0;
        d.m_fTimeLeft = nType == 2 ? (float)nAmount : 0.0f;
        d.m_nBeadLeft = nType == 3 ? nAmount : 0;
    }
    EggPearl* pearl(int nCell) { return egg->getPanel()->getPearl(nCell); }
    void paint(const std::vector<int>& cells, int nColor, int nType = 0)
    {
        for (int c : cells) {
            pearl(c)->setColor(nColor);
            pearl(c)->setPearlType(nType);
        }
    }
    // A bomb that was lit and has armed.
    void arm(int nCell, int nType, int nColor)
    {
        paint({nCell}, nColor, nType);
        pearl(nCell)->bombLight();
        pearl(nCell)->update(0.5f);
        ASSERT_EQ(3, pearl(nCell)->getState());
    }
    static float centreX(int nCell) { return (nCell % 8) * 108 + 54.0f; }
    static float centreY(int nCell) { return (4 - nCell / 8) * 108 + 54.0f; }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            egg->update(kFrame);
            step(1);
        }
    }
    int countState(int nState)
    {
        int n = 0;
        for (int i = 0; i < EggLevelConfig::CellCount; ++i) n += pearl(i)->getState() == nState ? 1 : 0;
        return n;
    }

    CGameState_Egg* egg = nullptr;
};

TEST_F(EggStateTest, PointsMapToTheNearestCell)
{
    const struct {
        float x, y;
        int nCell;
    } cases[] = {{10, 10, 32}, {-50, -50, 32}, {863, 539, 7}, {2000, 100, 39}, {300, 900, 2}, {120, 440, 1}, {540, 324, 13}};
    for (const auto& c : cases) EXPECT_EQ(c.nCell, CGameState_Egg::pointToCell(c.x, c.y)) << c.x << "," << c.y;
}

// Which shape makes which bomb, and where; without the bomb flag no combo makes one.
TEST_F(EggStateTest, CombosOfAShapeMakeBombs)
{
    const struct {
        const char* szName;
        std::vector<int> cells;
        int nFlag;
        int nBombType;
    } cases[] = {
        {"five in a row", {32, 33, 34, 35, 36}, 1, 7},
        {"3 x 2 block", {0, 1, 2, 8, 9, 10}, 1, 2},
        {"four in a column", {3, 11, 19, 27}, 1, 6},
        {"five in a row, no bomb flag", {32, 33, 34, 35, 36}, 0, 0},
    };
    for (const auto& c : cases) {
        fillBackground();
        egg->getLevelData().m_nBombFlag = c.nFlag;
        paint(c.cells, 1);
        ASSERT_TRUE(egg->testEliminate()) << c.szName;
        int nBombs = 0, nGoing = 0;
        for (int cell : c.cells) {
            if (pearl(cell)->isBomb()) {
                ++nBombs;
                EXPECT_EQ(c.nBombType, pearl(cell)->getPearlType()) << c.szName;
                EXPECT_EQ(5, pearl(cell)->getState()) << c.szName;
            } else {
                nGoing += pearl(cell)->getState() == 8 ? 1 : 0;
            }
        }
        EXPECT_EQ(c.nBombType ? 1 : 0, nBombs) << c.szName;
        EXPECT_EQ((int)c.cells.size() - nBombs, nGoing) << c.szName;
        EXPECT_EQ((int)c.cells.size(), egg->getLevelData().m_nPearlEliminated[0]) << c.szName;
        EXPECT_EQ(7, egg->getSubState());
        egg->getLevelData().clear();
    }
}

// Blast cells, the own cell counted twice by a cross, chain reactions with their own record, and
// blasts over nothing normal adding nothing.
TEST_F(EggStateTest, BlastsHitTheirCellsAndChain)
{
    EggLevel_Data& d = egg->getLevelData();
    arm(0, 2, 6);
    paint({9}, 6, 6);  // a row bomb at rest inside the square
    egg->bombExplode(0);
    ASSERT_EQ(1u, d.m_vecPearlEliminateByBomb.size());
    EXPECT_EQ((std::vector<int>{1, 8}), d.m_vecPearlEliminateByBomb[0].vecPearlIdx);
    EXPECT_EQ(20, d.m_nGold);
    EXPECT_EQ(2, pearl(9)->getState());  // lit by the blast
    EXPECT_EQ(1, d.m_nBombEliminated[5]);
    pearl(9)->update(0.5f);
    egg->bombExplode(9);
    ASSERT_EQ(2u, d.m_vecPearlEliminateByBomb.size());
    EXPECT_EQ((std::vector<int>{10, 11, 12, 13, 14, 15}), d.m_vecPearlEliminateByBomb[1].vecPearlIdx);

    // A cross in the corner of what is left: its row, then its column, its own cell twice.
    fillBackground();
    d.clear();
    arm(20, 3, 6);
    egg->bombExplode(20);
    ASSERT_EQ(1u, d.m_vecPearlEliminateByBomb.size());
    EXPECT_EQ((std::vector<int>{16, 17, 18, 19, 21, 22, 23, 4, 12, 28, 36}), d.m_vecPearlEliminateByBomb[0].vecPearlIdx);
    EXPECT_EQ(2, d.m_nPearlEliminated[5]);
    EXPECT_EQ(0, d.m_nBombEliminated[5]);

    // A column bomb over eliminated pearls and another bomb.
    fillBackground();
    d.clear();
    for (int c : {0, 8, 24, 32}) pearl(c)->setEliminated();
    arm(16, 7, 6);
    paint({24}, 3, 2);
    pearl(24)->resetNormal();
    egg->bombExplode(16);
    EXPECT_TRUE(d.m_vecPearlEliminateByBomb.empty());
    EXPECT_EQ(0, d.m_nGold);
}

// Bonus gold: the move's gold is in the base, so a bonus blast adds only its own.
TEST_F(EggStateTest, BonusPassPricesOnlyItsOwnBlasts)
{
    setLimit(1, 0);
    EggLevel_Data& d = egg->getLevelData();
    PearlComboInfo combo;
    combo.nColor = 2;
    combo.vecPearlIdx = {1, 2, 3};
    d.addPearlComboInfo(&combo);
    d.m_nGold = 10;
    paint({0}, 6, 2);
    EXPECT_FALSE(egg->testEliminate());  // no combo, steps spent: the bonus lights the bomb
    EXPECT_EQ(1, egg->getBonusFlag());
    EXPECT_EQ(7, egg->getSubState());
    EXPECT_TRUE(d.m_vecPearlComboInfo.empty());
    frames(45);
    EXPECT_EQ(10 + 30, d.m_nGold);  // the square at cell 0 hits cells 1, 8 and 9
}

TEST_F(EggStateTest, BeadLimitLeavesCellsEmpty)
{
    setLimit(3, 2);
    for (int c : {0, 8, 16}) pearl(c)->setEliminated();
    EXPECT_TRUE(egg->beginPearlDrop());
    EXPECT_EQ(0, egg->getLevelData().m_nBeadLeft);
    EXPECT_EQ(7, pearl(16)->getState());
    EXPECT_EQ(7, pearl(8)->getState());
    EXPECT_EQ(9, pearl(0)->getState());
    EXPECT_EQ(5, egg->getSubState());
    // Nothing eliminated: nothing moves and the sub-state stays.
    fillBackground();
    EXPECT_FALSE(egg->beginPearlDrop());
}

// A drag without a switch is free; the last step's move resolves, the bonus finds no bomb, and
// only then the round ends.
TEST_F(EggStateTest, StepsRunOutAfterTheLastMoveResolves)
{
    setLimit(1, 1);
    egg->getLevelData().m_nGoalType = 1;
    paint({32, 33, 26}, 1);

    ASSERT_TRUE(egg->dragBeganAt(centreX(26), centreY(26)));
    EXPECT_EQ(4, egg->getSubState());
    frames(3);
    egg->onBtnDragEnded();
    EXPECT_EQ(3, egg->getSubState());
    EXPECT_EQ(1, egg->getLevelData().m_nStepLeft);

    egg->setTouchPoint(centreX(26), centreY(26));
    egg->onBtnDragBegan();
    frames(10);
    EXPECT_FALSE(egg->isDragTimerRunning());
    EXPECT_FLOAT_EQ(0.0f, egg->getLevelData().m_fDragTime);
    egg->setTouchPoint(centreX(34), centreY(34));
    frames(1);
    EXPECT_EQ(1, egg->getSwitchCount());
    EXPECT_TRUE(egg->isDragTimerRunning());
    egg->onBtnDragEnded();
    EXPECT_EQ(6, egg->getSubState());
    EXPECT_EQ(0, egg->getLevelData().m_nStepLeft);

    for (int i = 0; i < 600 && egg->getSubState() != 12; ++i) frames(1);
    ASSERT_EQ(12, egg->getSubState());
    const std::vector<int>& trace = egg->getSubStateTrace();
    const std::vector<int> start = {3, 4, 3, 4, 6, 7, 8, 9, 5};
    ASSERT_GE(trace.size(), start.size() + 2);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), trace.begin()));
    EXPECT_EQ(12, trace.back());
    const int nGold = egg->getLevelData().m_nGold;
    EXPECT_GE(nGold, 10);
    EXPECT_EQ((std::vector<int>{0, 0, nGold, nGold, 0}), egg->getResultParams());
    frames(70);
    EXPECT_FLOAT_EQ((float)nGold, egg->getDisplayGold());
}

// A limit type outside 1 to 3 (a level without its definition) never runs out: after a move,
// with or without a combo, the round is back in the player's turn and the next drag starts.
TEST_F(EggStateTest, ARoundWithoutAKnownLimitGoesBackToThePlayer)
{
    for (int nType : {0, 4, -1}) {
        for (bool bCombo : {false, true}) {
            SCOPED_TRACE(testing::Message() << "limit type " << nType << (bCombo ? ", a combo" : ", no combo"));
            fillBackground();
            setLimit(nType, 0);
            if (bCombo) paint({32, 33, 26}, 1);  // 26 dragged onto 34 lines up 32, 33, 34
            ASSERT_EQ(3, egg->getSubState());
            ASSERT_TRUE(egg->dragBeganAt(centreX(26), centreY(26)));
            egg->setTouchPoint(centreX(34), centreY(34));
            frames(1);
            ASSERT_EQ(1, egg->getSwitchCount());
            egg->onBtnDragEnded();
            EXPECT_EQ(6, egg->getSubState());
            for (int i = 0; i < 600 && egg->getSubState() != 3; ++i) frames(1);
            EXPECT_EQ(3, egg->getSubState());
            EXPECT_TRUE(egg->dragBeganAt(centreX(0), centreY(0)));
            egg->onBtnDragEnded();
            EXPECT_EQ(3, egg->getSubState());
        }
    }
}

TEST_F(EggStateTest, TimeOutWhileWaitingEndsTheRoundInThatFrame)
{
    setLimit(2, 0);
    egg->getLevelData().m_fTimeLeft = 0.01f;
    frames(1);
    EXPECT_EQ(12, egg->getSubState());
    EXPECT_EQ(1, egg->getBonusFlag());
}

TEST_F(EggStateTest, PauseFreezesAndResumeContinues)
{
    paint({32, 33, 34}, 1);
    egg->testEliminate();
    ASSERT_EQ(7, egg->getSubState());
    egg->onBtn_Pause();
    EXPECT_EQ(2, egg->getSubState());
    EXPECT_TRUE(CCDirector::sharedDirector()->isPaused());
    frames(60);
    EXPECT_EQ(3, countState(8));
    egg->onBtn_Resume();
    EXPECT_EQ(7, egg->getSubState());
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    frames(30);
    EXPECT_EQ(0, countState(8));
}

}  // namespace
