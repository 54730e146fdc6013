#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AITestSupport.h"

using aitest::AIEngineTest;
using aitest::Cells;
using aitest::cellsOf;
using KelvoAI::NodeComboType;

namespace {

// Boards in board colours. Cells that are not part of the shape under test stand in lines,
// or are colours too rare to make a shape, so only the shape is found at its base.
struct Case
{
    const char* name;
    std::vector<std::string> rows;
    bool normal;
    int baseRow, baseColumn;
    int code;  // 0: nothing is recognised
    int comboCount;
    Cells pearls;  // base first
};

const Case kCases[] = {
    {"L with a second group is 101",
     {"113333", "124444", "225555", "666333", "444555"}, true, 0, 0, 101, 2,
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
    {"L without the second group is 100",
     {"113333", "124444", "255555", "666333", "444555"}, true, 0, 0, 100, 1,
     {{0, 0}, {0, 1}, {1, 0}}},
    {"the richest variant of a family wins",
     {"121333", "112444", "211555", "666333", "444555"}, true, 0, 0, 113, 3,
     {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}}},
    {"a variant of four combos",
     {"616333", "121444", "515666", "414555", "222333"}, true, 0, 1, 221, 4,
     {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {3, 1}}},
    {"321 records the cells it tests, not the cell below the base",
     {"122333", "411555", "666444", "333666", "555222"}, true, 0, 0, 321, 2,
     {{0, 0}, {1, 1}, {1, 2}, {0, 1}, {0, 2}}},
    {"a straight run of four is not examined",
     {"111123", "234561", "345612", "456123", "561234"}, true, 0, 1, 0, 0, {}},
    {"500 from its second shape",
     {"112341", "555666", "222333", "444555", "666222"}, false, 0, 0, 500, 1,
     {{0, 0}, {0, 1}, {0, 5}}},
    {"610 from its second shape",
     {"234231", "155566", "441666", "222333", "444555"}, false, 0, 5, 610, 1,
     {{0, 5}, {1, 0}, {2, 2}}},
    // 440 and 600 test a second set of cells but record their first shape's, one of which
    // then lies off the board and is left out.
    {"440 from its first shape",
     {"213333", "144555", "222166", "444555", "666222"}, false, 0, 1, 440, 1,
     {{0, 1}, {1, 0}, {2, 3}}},
    {"440 from its second shape records the first shape's cells on the board",
     {"234516", "555166", "222333", "144555", "666222"}, false, 0, 4, 440, 1,
     {{0, 4}, {1, 3}}},
    {"600 from its first shape",
     {"113333", "444155", "222666", "555444", "666222"}, false, 0, 0, 600, 1,
     {{0, 0}, {0, 1}, {1, 3}}},
    {"600 from its second shape records the first shape's cells on the board",
     {"234116", "555666", "122333", "444555", "666222"}, false, 0, 3, 600, 1,
     {{0, 3}, {0, 4}}},
    {"410 records the cells it tests",
     {"213451", "666333", "144422", "555666", "222333"}, false, 0, 1, 410, 1,
     {{0, 1}, {0, 5}, {2, 0}}},
};

}  // namespace

TEST_F(AIEngineTest, RecognitionTable)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fill(c.rows);
        prepareRecognition();
        bool found = c.normal ? engine()->KelvoGetAPointComboType(c.baseRow, c.baseColumn)
                              : engine()->KelvoGetAPointComboTypeNotNormal(c.baseRow, c.baseColumn);
        const NodeComboType& pc = engine()->getCurrentPcombo();
        ASSERT_EQ(c.code != 0, found);
        EXPECT_EQ(c.baseRow, pc.base.row);
        EXPECT_EQ(c.baseColumn, pc.base.column);
        if (!found) {
            EXPECT_TRUE(pc.pearls.empty());
            continue;
        }
        EXPECT_EQ(c.code, pc.type);
        EXPECT_EQ(c.comboCount, pc.comboCount);
        EXPECT_EQ(c.pearls, cellsOf(pc.pearls));
        // Recorded cells, and only they, are used and hold a copy of the pcombo.
        for (int r = 0; r < 5; ++r) {
            for (int col = 0; col < 6; ++col) {
                bool recorded = false;
                for (const auto& p : c.pearls) recorded = recorded || (p.first == r && p.second == col);
                const KelvoAI::Pearlelement& cell = engine()->getPearl(r, col);
                EXPECT_EQ(recorded, cell.used) << r << "," << col;
                EXPECT_EQ(recorded ? 1u : 0u, cell.pcombos.size()) << r << "," << col;
                if (recorded) {
                    EXPECT_EQ(c.code, cell.pcombos[0].type);
                }
            }
        }
        for (const auto& p : pc.pearls)
            EXPECT_EQ(engine()->getPearl(p.row, p.column).colour, p.colour);
    }
}

TEST_F(AIEngineTest, UsedOrInLineCellsTakeNoPart)
{
    fill({"113333", "124444", "225555", "666333", "444555"});
    prepareRecognition();
    engine()->getPearlForModify(0, 1).used = true;
    EXPECT_FALSE(engine()->KelvoGetAPointComboType(0, 0));
    EXPECT_EQ(0u, engine()->getPearl(0, 0).pcombos.size());

    // The base itself used, or standing in a line, ends the search at once.
    prepareRecognition();
    engine()->getPearlForModify(0, 0).used = true;
    EXPECT_FALSE(engine()->KelvoGetAPointComboType(0, 0));
    prepareRecognition();
    EXPECT_FALSE(engine()->KelvoGetAPointComboType(0, 2));

    // A second group is not tested for flags: used cells still complete it.
    prepareRecognition();
    engine()->getPearlForModify(2, 1).used = true;
    ASSERT_TRUE(engine()->KelvoGetAPointComboType(0, 0));
    EXPECT_EQ(101, engine()->getCurrentPcombo().type);
}

// On random boards: without a priority the bases come in row-major order; with one, every
// pcombo based on that colour comes first, each part in row-major order, and no base twice.
TEST_F(AIEngineTest, CollectionOrderFollowsThePriorityColour)
{
    const std::vector<std::vector<int>> boards = aitest::randomBoards(20, 300);
    int withPriorityFirst = 0;
    for (int n = 0; n < 300; ++n) {
        engine()->KelvoFillPearlePlate(boards[n].data());
        const int priority = n % 7;  // 0 for none
        engine()->KelvoSetAILevelAndColorPriority(5, priority);
        prepareRecognition();
        engine()->TraversalAllArrayToGetAllPcombo();
        const auto& list = engine()->getPcombos();
        bool inPriorityPart = priority != 0;
        int last = -1;
        for (const NodeComboType& pc : list) {
            const int index = pc.base.row * 6 + pc.base.column;
            if (inPriorityPart && pc.base.colour != priority) {
                inPriorityPart = false;
                last = -1;
            }
            if (priority != 0 && !inPriorityPart) {
                EXPECT_NE(priority, pc.base.colour) << "board " << n;
            }
            if (inPriorityPart) ++withPriorityFirst;
            EXPECT_LT(last, index) << "board " << n;
            last = index;
        }
    }
    EXPECT_GT(withPriorityFirst, 50);
}

TEST_F(AIEngineTest, SpecialSetOnlyWhenNoNormalPatternExists)
{
    usePatterns(aitest::patternXml({{380, {{{{1, 0}, {0, 0}}}}}, {100, {{{{0, -1}, {0, 0}}}}}}));
    // Only the diagonal 380 at (0, 0).
    fill({"133333", "415555", "661333", "444666", "555222"});
    EXPECT_EQ((Cells{{1, 0}, {0, 0}}), plan(1));

    // An L of 100 elsewhere on the board: the special set is not looked at.
    fill({"133333", "415555", "661333", "444622", "555323"});
    EXPECT_EQ((Cells{{3, 3}, {3, 4}}), plan(1));
}
