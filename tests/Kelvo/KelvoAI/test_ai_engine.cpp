/*
 * Pins down how the shared engine takes a board, settles its level and priority, seeds its first
 * pearls and marks lines. The fixture drops the old engine before each test, so the first engine()
 * call creates a new one. The seeding tests also purge it themselves, so that the next call builds
 * a board under the changed clock or seed. Boards are filled in board colours but read back in
 * engine colours, which are numbered differently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AITestSupport.h"
#include "base/CCTime.h"
#include "modules/random/KVRandomSeed.h"

using aitest::AIEngineTest;
using KelvoAI::KelvoAIEngine;

namespace {

std::vector<int> colours(KelvoAIEngine* e)
{
    std::vector<int> out;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) out.push_back(e->getPearl(r, c).colour);
    return out;
}

}  // namespace

TEST_F(AIEngineTest, BoardColoursMapToEngineColoursAndOthersKeepTheCell)
{
    fill({"123456", "654321", "111111", "222222", "333333"});
    // Indexed by board colour, so entry 0 is only filler. Row 1 runs the colours downwards, hence
    // the 6 - c below.
    const int expected[7] = {0, 5, 2, 6, 4, 1, 3};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(expected[c + 1], engine()->getPearl(0, c).colour) << "board colour " << c + 1;
        EXPECT_EQ(expected[6 - c], engine()->getPearl(1, c).colour);
    }
    // 0, 7 and negative values are not colours: the cells keep what they held.
    int board[30];
    for (int i = 0; i < 30; ++i) board[i] = 4;
    board[0] = 0;
    board[1] = 7;
    board[2] = -3;
    engine()->KelvoFillPearlePlate(board);
    EXPECT_EQ(5, engine()->getPearl(0, 0).colour);
    EXPECT_EQ(2, engine()->getPearl(0, 1).colour);
    EXPECT_EQ(6, engine()->getPearl(0, 2).colour);
    EXPECT_EQ(4, engine()->getPearl(0, 3).colour);
}

TEST_F(AIEngineTest, LevelAndColourPriority)
{
    struct Case
    {
        int level, colour, wantLevel, wantPriority;
    };
    // The cases share one engine and their order matters: a level outside 1 to 5 becomes 5, but a
    // colour outside 1 to 6 keeps the last priority. {6, 0} expects 2 from the case before it.
    const Case cases[] = {
        {3, 4, 3, 4}, {0, 2, 5, 2}, {6, 0, 5, 2}, {1, 7, 1, 2}, {-1, 6, 5, 6}, {5, 1, 5, 1},
    };
    for (const Case& c : cases) {
        engine()->KelvoSetAILevelAndColorPriority(c.level, c.colour);
        EXPECT_EQ(c.wantLevel, engine()->getAILevel()) << c.level << " " << c.colour;
        EXPECT_EQ(c.wantPriority, engine()->getColorPriority()) << c.level << " " << c.colour;
    }
    fill({"123456", "654321", "111111", "222222", "333333"});
    EXPECT_EQ(0, engine()->getColorPriority());
    engine()->KelvoSetAILevelAndColorPriority(2, 7);
    EXPECT_EQ(0, engine()->getColorPriority());
}

TEST_F(AIEngineTest, BoardWithoutAnyPatternPlansNothing)
{
    useShippedPatterns();
    // Every cell stands in a line, so no cell can be a pattern's own.
    fill({"111222", "333444", "555666", "111222", "333444"});
    // The 42 shows that an empty plan neither clears the output nor adds to it.
    std::vector<int> out = {42};
    engine()->KelvoSetAILevelAndColorPriority(5, 0);
    EXPECT_EQ(0, engine()->KelvoOutPutAllMovePathToFormCombo(out));
    EXPECT_EQ(std::vector<int>{42}, out);
}

TEST_F(AIEngineTest, CreationSeedsFromTheEngineClockAndLeavesNoLine)
{
    std::vector<int> first = colours(engine());
    KelvoAIEngine::purgeKelvoAIShared();
    std::vector<int> again = colours(engine());
    EXPECT_EQ(first, again);
    KelvoAIEngine::purgeKelvoAIShared();
    // The clock moves on a week between the purge and the next engine() call, because the seed is
    // taken when the engine is created.
    cocos2d::CCTime::setVirtualClock(1767225600 + 86400 * 7, 0);
    EXPECT_NE(first, colours(engine()));

    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            const KelvoAI::Pearlelement& p = engine()->getPearl(r, c);
            EXPECT_EQ(r, p.position.row);
            EXPECT_EQ(c, p.position.column);
            EXPECT_GE(p.colour, 1);
            EXPECT_LE(p.colour, 6);
            EXPECT_FALSE(p.inLine);
            EXPECT_FALSE(p.used);
        }
    }
    // A new board's flags could be false simply because no lines were marked yet, so marking is
    // run and they are checked again.
    engine()->KelvoSetInComboSymbolPearleArrays(0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_FALSE(engine()->getPearl(r, c).inLine) << r << "," << c;
    EXPECT_EQ(5, engine()->getAILevel());
    EXPECT_EQ(0, engine()->getColorPriority());
}

TEST_F(AIEngineTest, AFixedRunSeedStandsInForTheClockAtCreation)
{
    KelvoHelper::CKVRandomSeed::fixSeed(99);
    KelvoAIEngine::purgeKelvoAIShared();
    const std::vector<int> first = colours(engine());
    KelvoAIEngine::purgeKelvoAIShared();
    cocos2d::CCTime::setVirtualClock(1767225600 + 86400 * 7, 0);
    EXPECT_EQ(first, colours(engine()));
    KelvoAIEngine::purgeKelvoAIShared();
    KelvoHelper::CKVRandomSeed::fixSeed(100);
    EXPECT_NE(first, colours(engine()));
    // The fixed seed outlives the engine and SetUp does not reset it; clearing it puts later tests
    // back on the clock.
    KelvoHelper::CKVRandomSeed::clearFixedSeed();
}

TEST_F(AIEngineTest, LineMarkingByColour)
{
    // Board colour 1 is engine colour 5, board colour 2 engine colour 2.
    fill({"111143", "234562", "245612", "256123", "361234"});
    engine()->KelvoSetInComboSymbolPearleArrays(0);
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(engine()->getPearl(0, c).inLine);
    EXPECT_FALSE(engine()->getPearl(0, 4).inLine);
    for (int r = 1; r < 4; ++r) EXPECT_TRUE(engine()->getPearl(r, 0).inLine);
    EXPECT_FALSE(engine()->getPearl(4, 0).inLine);
    // (1, 5) has the colour of the line in column 0 but only (2, 5) beside it, and a run of two is
    // no line.
    EXPECT_FALSE(engine()->getPearl(1, 5).inLine);

    // Marking one colour starts afresh: the colour 5 marks from the full pass are gone, while
    // colour 2 in column 0 is marked.
    engine()->KelvoSetInComboSymbolPearleArrays(2);
    EXPECT_FALSE(engine()->getPearl(0, 0).inLine);
    EXPECT_TRUE(engine()->getPearl(1, 0).inLine);
    engine()->KelvoSetInComboSymbolPearleArrays(5);
    EXPECT_TRUE(engine()->getPearl(0, 0).inLine);
    EXPECT_FALSE(engine()->getPearl(1, 0).inLine);
}
