// The egg puzzle's passive pieces: the level record's reading and gold arithmetic, the board's
// cells and pearl exchange, and the egg pearl's bomb images and timed states.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggLevel_Data.h"
#include "Game/EggPearl.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "battle_test_kit.h"
#include "modules/json/KVJsonEngine.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

// Builds small award and level tables from JSON text and checks the numbers and states that the
// egg puzzle derives from them. The gold and level tests parse a table into the shared definition
// or instance data, then have the record read it through loadConfig or loadSCActLevelData, so
// parsing must come before loading. The goal and star cases skip the tables and write the record's
// fields directly. The board and pearl tests work on local objects hung on nodes of the running
// scene, and move time on by hand.
USING_NS_CC;
using namespace battletest;

namespace {

// Awards are looked up by the number of cells in a combo: 3 cells pay 10 and 5 cells pay 25. The
// single row for 12 shows that a big combo is priced as a whole.
const char* const kBeadAwards = R"({"BeadAwardDefinition":[{"BeadNum":3,"Award":10},{"BeadNum":4,"Award":15},
    {"BeadNum":5,"Award":25},{"BeadNum":12,"Award":120}]})";
// Blasts have a table of their own: 4 cells pay 30 here, against 15 for a combo of 4 in the bead
// table.
const char* const kBombAwards = R"({"BombAwardDefinition":[{"BeadNum":4,"Award":30}]})";
// The factor depends on how many combos one move made: 1.0 for one, 1.2 for two.
const char* const kCombAwards = R"({"CombAwardDefinition":[{"CombNum":1,"Award":1.0},{"CombNum":2,"Award":1.2}]})";

// Only the colour and the number of cells matter to the pricing, so the indices simply count up
// from 0 and vecFactor stays empty.
PearlComboInfo eggCombo(int nColor, int nCells)
{
    PearlComboInfo info;
    info.nColor = nColor;
    for (int i = 0; i < nCells; ++i) info.vecPearlIdx.push_back(i);
    return info;
}

// The index and colour lists run in parallel, one entry in each per cell.
PearlEliminateByBomb blast(int nCells)
{
    PearlEliminateByBomb info;
    for (int i = 0; i < nCells; ++i) {
        info.vecPearlIdx.push_back(i);
        info.vecColor.push_back(1);
    }
    return info;
}

class EggLevelTest : public BattleTest
{
protected:
    void TearDown() override
    {
        // The coin levels live in a shared instance, which would otherwise carry its rows into the
        // next test.
        CInstanceData::purgeShared();
        BattleTest::TearDown();
    }

    // Passing false leaves the combo factors out, for the case where combos earn nothing.
    void loadAwards(bool bCombos = true)
    {
        ASSERT_TRUE(m_pDefinitions->parseJson_BeadAwardDefinition(kBeadAwards));
        ASSERT_TRUE(m_pDefinitions->parseJson_BombAwardDefinition(kBombAwards));
        if (bCombos) {
            ASSERT_TRUE(m_pDefinitions->parseJson_CombAwardDefinition(kCombAwards));
        }
    }

    static void loadCoinLevels()
    {
        // LimitType 2 makes LimitAmount a time, so the 90 must turn up in m_fTimeLeft and not as
        // steps or beads. The six probabilities all differ, so a field read into the wrong place
        // shows.
        const std::string info = R"({"attackGlodenCoin":[{"ActGlodenCoinDefinition":[
            {"ActDiffDefinitionID":11,"WhichWeek":1,"LimitType":2,"BombFlag":1,"LimitAmount":90,"FireBeadProb":20,
             "WoodBeadProb":21,"WaterBeadProb":22,"LightBeadProb":15,"DarkBeadProb":14,"HeartBeadProb":10,
             "CreditCoefficient":2,"GoalType":2,"BeadType":3,"GoalAmount":30,"GoalAward":500,"Description":"x"}]}]})";
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(info.c_str());
        ASSERT_TRUE(pEngine);
        ASSERT_TRUE(CInstanceData::shared()->parseActInsToMap(pEngine, pEngine->getRootJson()));
    }

    // gtest builds a new fixture object for each test, so no gold or combos pass from one test to
    // another.
    EggLevel_Data data;
};

// The worked example, and the factor table's edges: none but 0.0, more combos than factors, one
// big combo priced once.
TEST_F(EggLevelTest, GoldOfAMoveFollowsTheAwardTables)
{
    loadAwards();
    data.loadConfig();
    // Two rows give three factors because index 0 holds 0.0; the number of combos can then be used
    // as the index.
    ASSERT_EQ(3u, data.m_vecCombFactor.size());

    // The combos of 3 and 5 cells pay 10 + 25 = 35, and two combos select the factor 1.2, giving
    // 42. The blast's 30 is added after the factor, for 72 in all.
    PearlComboInfo c3 = eggCombo(1, 3), c5 = eggCombo(2, 5), c12 = eggCombo(3, 12);
    PearlEliminateByBomb b4 = blast(4);
    data.addPearlComboInfo(&c3);
    data.addPearlComboInfo(&c5);
    data.addPearlEliminateByBombInfo(&b4);
    data.addPearlComboInfo(nullptr);
    data.addPearlEliminateByBombInfo(nullptr);
    EXPECT_EQ(72, data.calGold_ver2());  // trunc(35 x 1.2) + 30

    data.addPearlComboInfo(&c3);  // three combos, two factors past 0.0: the last one holds
    EXPECT_EQ((int)(45 * 1.2f) + 30, data.calGold_ver2());

    // Clearing drops the blasts along with the combos, or the 30 would still be paid.
    data.clearComboInfo();
    EXPECT_EQ(0, data.calGold_ver2());
    data.addPearlComboInfo(&c12);
    EXPECT_EQ(120, data.calGold_ver2());
}

TEST_F(EggLevelTest, WithoutComboRowsOnlyBlastsEarn)
{
    loadAwards(false);
    data.loadConfig();
    // Only the 0.0 entry is left, so the 25 of the five-cell combo is multiplied away and the
    // blast's 30 remains.
    ASSERT_EQ(1u, data.m_vecCombFactor.size());
    PearlComboInfo c5 = eggCombo(2, 5);
    PearlEliminateByBomb b4 = blast(4);
    data.addPearlComboInfo(&c5);
    data.addPearlEliminateByBombInfo(&b4);
    EXPECT_EQ(30, data.calGold_ver2());
}

TEST_F(EggLevelTest, ReadingALevelAndRebuildingTheFactors)
{
    loadAwards();
    loadCoinLevels();
    // The second round shows that loadConfig rebuilds the factor list; if it appended, the size
    // would grow past 3.
    for (int round = 0; round < 2; ++round) {
        data.loadConfig();
        EXPECT_EQ(3u, data.m_vecCombFactor.size()) << "load " << round;
        ASSERT_TRUE(data.loadSCActLevelData(11, 1));
    }
    EXPECT_EQ(2, data.m_nLimitType);
    EXPECT_FLOAT_EQ(90.0f, data.m_fTimeLeft);
    EXPECT_EQ(0, data.m_nStepLeft);
    EXPECT_EQ(0, data.m_nBeadLeft);
    EXPECT_EQ(1, data.m_nBombFlag);
    EXPECT_EQ(20, data.m_nFireBeadProb);
    EXPECT_EQ(22, data.m_nWaterBeadProb);
    EXPECT_EQ(21, data.m_nWoodBeadProb);
    EXPECT_EQ(3, data.m_nGoalColor);

    // A missing level leaves the record reset.
    data.m_nGold = 40;
    // The reset happens even though the load fails: the gold of 40 is gone and the heart
    // probability is back at its default of 1, not the 10 read before.
    EXPECT_FALSE(data.loadSCActLevelData(11, 9));
    EXPECT_EQ(0, data.m_nLimitType);
    EXPECT_EQ(0, data.m_nGold);
    EXPECT_FLOAT_EQ(0.0f, data.m_fTimeLeft);
    EXPECT_EQ(1, data.m_nHeartBeadProb);
}

TEST_F(EggLevelTest, ObjectiveAndStars)
{
    struct Case {
        int nGoalType, nGoalColor, nGold, nPearls, nBombs, nPoint, nAward;
    } cases[] = {
        {1, 0, 35, 0, 0, 35, 500},   // gold, met
        {1, 0, 29, 0, 0, 29, 0},     // gold, short
        {2, 3, 0, 31, 0, 31, 500},   // pearls of wood
        {2, 0, 0, 99, 0, 0, 0},      // no goal colour: never awards
        {3, 3, 0, 0, 30, 30, 500},   // bombs of wood
        {3, 7, 0, 0, 99, 0, 0},      // colour outside 1..6
        {4, 3, 99, 99, 99, 0, 0},    // unknown goal type
    };
    for (const Case& c : cases) {
        data.clear();
        data.m_nGoalType = c.nGoalType;
        data.m_nGoalColor = c.nGoalColor;
        data.m_nGoalAmount = 30;
        data.m_nGoalAward = 500;
        data.m_nGold = c.nGold;
        // All six colours get the same counts, so the goal colour decides only whether a count is
        // found at all, not which one. A count equal to the goal of 30 already earns the award.
        for (int i = 0; i < 6; ++i) {
            data.m_nPearlEliminated[i] = c.nPearls;
            data.m_nBombEliminated[i] = c.nBombs;
        }
        EXPECT_EQ(c.nPoint, data.getCurPoint()) << "goal " << c.nGoalType << " colour " << c.nGoalColor;
        EXPECT_EQ(c.nAward, data.calAward()) << "goal " << c.nGoalType << " colour " << c.nGoalColor;
    }
    data.clear();
    // With every threshold at 0, a gold of 0 reaches all three stars, but no award is set for
    // them.
    EXPECT_EQ(3, data.calStar());
    EXPECT_EQ(0, data.getStarAward(data.calStar()));
    data.m_nStarThreshold[0] = 10;
    data.m_nStarThreshold[1] = 20;
    data.m_nStarThreshold[2] = 30;
    data.m_nStarAward[1] = 7;
    // 25 reaches the thresholds 10 and 20 but not 30, so two stars. The star number counts from 1,
    // so getStarAward(2) reads m_nStarAward[1], and a fourth star yields 0.
    data.m_nGold = 25;
    EXPECT_EQ(2, data.calStar());
    EXPECT_EQ(7, data.getStarAward(2));
    EXPECT_EQ(0, data.getStarAward(4));
}

TEST_F(EggLevelTest, BoardCellsAndExchange)
{
    EggLevelPearlPanel panel;
    EXPECT_EQ(EPPT_Egg, panel.getPanelType());
    // Eight cells make a row, so 13 = 1 * 8 + 5. Rows are shown flipped: row 1 of five becomes
    // display row 3, and with cells of 108 points x = 5 * 108 = 540 and y = 3 * 108 = 324.
    EggLevelGrid* pGrid = panel.getGrid(13);  // row 1, column 5
    ASSERT_NE(nullptr, pGrid);
    EXPECT_EQ(5, pGrid->column);
    EXPECT_EQ(1, pGrid->row);
    EXPECT_EQ(540, pGrid->x);
    EXPECT_EQ(324, pGrid->y);
    EXPECT_EQ(3, pGrid->displayRow);
    // Valid indices are 0 to 39, so 40 is the first one past the end.
    EXPECT_EQ(nullptr, panel.getPearl(40));
    EXPECT_EQ(nullptr, panel.getGrid(-1));
    EXPECT_EQ(nullptr, panel.getBlock(40));
    EXPECT_EQ(0, panel.getBlockType(99));
    // This board keeps no block types: the 5 written here reads back as 0.
    panel.setBlockType(3, 5);
    EXPECT_EQ(0, panel.getBlockType(3));

    CCNode* pNode = CCNode::create();
    m_pScene->addChild(pNode);
    panel.setPanelNode(pNode);
    EXPECT_EQ(40u, pNode->getChildrenCount());

    EggPearl* pA = panel.getPearl(0);
    EggPearl* pB = panel.getPearl(1);
    // The lookup changes at once, while the pearl itself stays in state 6 until its move time has
    // run out.
    EXPECT_EQ(1, panel.switchPearl(0, 1));
    EXPECT_EQ(pB, panel.getPearl(0));
    EXPECT_EQ(pA, panel.getPearl(1));
    EXPECT_EQ(6, pA->getState());
    step(10);
    pA->update(0.15f);
    EXPECT_EQ(0, pA->getState());

    // After the exchange pA sits in cell 1, so emptying that cell hides pA and not pB.
    panel.setGridEmpty(1, 1);
    EXPECT_FALSE(pA->getColorSprite()->isVisible());
    EXPECT_EQ(1, panel.getGrid(1)->nEmpty);
    panel.setGridEmpty(1, 0);
    EXPECT_TRUE(pA->getColorSprite()->isVisible());
    panel.setGridEmpty(40, 1);  // ignored
    panel.setPanelNode(nullptr);
}

TEST_F(EggLevelTest, BombImagesByTypeAndColour)
{
    struct Case {
        int nType, nColor;
        const char* szName;
    } cases[] = {{2, 1, "bomb_4_5.png"}, {2, 2, "bomb_4.png"}, {3, 6, "bomb_3_4.png"}, {6, 3, "bomb_1_1.png"},
                 {7, 5, "bomb_2_3.png"}, {4, 1, nullptr},        {2, 0, nullptr},       {7, 7, nullptr}};
    for (const Case& c : cases) {
        const char* szName = EggPearl::getBombTexName(c.nType, c.nColor);
        // A null name becomes "-" on both sides, because a std::string must not be built from a
        // null pointer.
        EXPECT_EQ(std::string(c.szName ? c.szName : "-"), std::string(szName ? szName : "-"))
            << "type " << c.nType << " colour " << c.nColor;
    }

    EggPearl pearl;
    pearl.setSize(108, 108);
    EggPearlData in{2, 7, 1};
    pearl.setPearlData(&in);
    pearl.updateTexture();
    EXPECT_FALSE(pearl.isTexDirty());
    EXPECT_EQ(g_PearlOnDragAlpha, (int)pearl.getColorSprite()->getOpacity());
    EggPearlData out;
    pearl.getPearlData(&out);
    EXPECT_EQ(2, out.nColor);
    EXPECT_EQ(7, out.nPearlType);
    EXPECT_EQ(1, out.nOnDrag);
    // Null is accepted in both directions; there is nothing to compare, the calls only have to
    // return.
    pearl.setPearlData(nullptr);
    pearl.getPearlData(nullptr);
}

// A bomb lit, armed, exploded and gone, each step ending at its limit.
TEST_F(EggLevelTest, BombStatesRunOnTheirTimers)
{
    EggPearl pearl;
    pearl.setSize(108, 108);
    // On the running scene, so the light effect plays out and removes itself.
    CCNode* pBoard = CCNode::create();
    m_pScene->addChild(pBoard);
    pearl.setPanelNode(pBoard);
    pearl.setColor(2);
    pearl.setPearlType(2);
    ASSERT_TRUE(pearl.bombLight());
    EXPECT_EQ(2, pearl.getState());
    // The lit state lasts 0.5 s. Halfway through, the sprite is scaled; the second quarter second
    // ends the state and must restore the scale to 1.
    pearl.update(0.25f);
    EXPECT_EQ(2, pearl.getState());
    EXPECT_NE(1.0f, pearl.getColorSprite()->getScaleX());
    pearl.update(0.25f);
    EXPECT_EQ(3, pearl.getState());
    EXPECT_FLOAT_EQ(1.0f, pearl.getColorSprite()->getScaleX());
    pearl.update(5.0f);
    EXPECT_EQ(3, pearl.getState());  // waits for the state to explode it
    ASSERT_TRUE(pearl.bombExplode());
    // Exploding also takes 0.5 s: 0.49 is still short of it, and 0.51 ends in state 9 with the
    // pearl type cleared to 0.
    pearl.update(0.49f);
    EXPECT_EQ(4, pearl.getState());
    pearl.update(0.02f);
    EXPECT_EQ(9, pearl.getState());
    EXPECT_EQ(0, pearl.getPearlType());
    // Gives the light effect on the board node the frames it needs to finish before the pearl lets
    // go of that node.
    step(120);
    pearl.setPanelNode(nullptr);
}

}  // namespace
