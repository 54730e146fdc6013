#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AITestSupport.h"

using aitest::AIEngineTest;
using aitest::Cells;
using aitest::Entry;
using aitest::kOneL;
using aitest::Option;
using aitest::patternXml;

namespace {

// Two Ls of code 100: at (0, 0) in board colour 2 and at (2, 2) in board colour 1.
const std::vector<std::string> kTwoLs = {"224353", "255566", "441122", "661333", "222555"};
// Two Ls of code 100, at (0, 0) and (0, 4), either side of a column that stands in a line.
const std::vector<std::string> kWall = {"115322", "166324", "444356", "555356", "666356"};

Option repeated(Cells::value_type cell, int times)
{
    return Option{Cells(times, cell)};
}

}  // namespace

TEST_F(AIEngineTest, LevelOnePlaysExactlyTheFirstPcombosDrag)
{
    usePatterns(patternXml({{100, {{{{0, -1}, {0, 0}, {0, 1}}}}}}));
    fill(kOneL);
    std::vector<int> indices;
    EXPECT_EQ((Cells{{2, 1}, {2, 2}, {2, 3}}), plan(1, &indices));
    EXPECT_EQ((std::vector<int>{13, 14, 15}), indices);
    EXPECT_EQ(1, engine()->getCombosDone());
    // The engine's own board moved as the drag would: the held pearl (board colour 4, engine
    // colour 4) ends on (2, 3) and the L's water pearls (engine colour 5) moved back one cell.
    EXPECT_EQ(5, engine()->getPearl(2, 1).colour);
    EXPECT_EQ(5, engine()->getPearl(2, 2).colour);
    EXPECT_EQ(4, engine()->getPearl(2, 3).colour);
}

TEST_F(AIEngineTest, AFirstPcomboWithoutPathAddsNothingButCounts)
{
    // The option fits the L at (2, 2) but not the one at (0, 0), which comes first.
    usePatterns(patternXml({{100, {{{{0, -1}, {0, 0}, {0, 1}}}}}}));
    fill(kTwoLs);
    std::vector<int> out;
    EXPECT_TRUE(plan(1, &out).empty());
    EXPECT_EQ(1, engine()->getCombosDone());
}

TEST_F(AIEngineTest, NoJoinWhenTheNextDragStartsWhereTheLastEnded)
{
    // At (0, 0) the first option ends on (2, 1); at (2, 2) it leaves the board, so the second,
    // starting on (2, 1), is taken there.
    const Option first{{{0, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {2, 1}}};
    const Option second{{{0, -1}, {0, 0}, {0, 1}}};
    usePatterns(patternXml({{100, {first, second}}}));
    fill(kTwoLs);
    EXPECT_EQ((Cells{{0, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {2, 1}, {2, 1}, {2, 2}, {2, 3}}), plan(2));
    EXPECT_TRUE(engine()->getJoinPath().empty());
    EXPECT_EQ(2, engine()->getCombosDone());
}

TEST_F(AIEngineTest, AJoinImpossibleInEveryModeEndsThePlanning)
{
    usePatterns(patternXml({{100, {{{{1, 1}, {1, 0}}}}}}));
    fill(kWall);
    // The drag starting on the border goes first; the other L lies beyond the wall.
    EXPECT_EQ((Cells{{1, 5}, {1, 4}}), plan(5));
    EXPECT_EQ(1, engine()->getCombosDone());
    EXPECT_TRUE(engine()->getJoinPath().empty());
}

TEST_F(AIEngineTest, AnOutputPastFiftyCellsIsCutToTwenty)
{
    // A drag that stays on its cell leaves the board as it was, so the same L is played again.
    usePatterns(patternXml({{100, {repeated({0, -1}, 30)}}}));
    fill(kOneL);
    EXPECT_EQ(Cells(20, {2, 1}), plan(5));
    EXPECT_EQ(2, engine()->getCombosDone());

    // Reaching the level's combos first keeps the whole output, however long.
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
    usePatterns(patternXml({{100, {repeated({0, -1}, 10)}}}));
    fill(kOneL);
    EXPECT_EQ(Cells(60, {2, 1}), plan(5));
    EXPECT_EQ(6, engine()->getCombosDone());
}

// The pcombo chosen next starts on one of its own pearls, so removing the pcombo that holds its
// start removes it too and nothing is played there. The held pearl stands on that start after
// the join, so the next join leaves from it: the drag stays one continuous path.
TEST_F(AIEngineTest, AJoinToAPcomboThatWasRemovedStillContinuesFromThere)
{
    useShippedPatterns();
    fill({"132665", "562213", "125433", "542346", "213621"});
    const Cells cells = plan(5);
    ASSERT_GT(cells.size(), 25u);
    EXPECT_TRUE(aitest::isContinuous(cells));
    EXPECT_EQ((Cells::value_type{0, 5}), cells[23]);
    EXPECT_EQ((Cells::value_type{0, 5}), cells[24]);
}
