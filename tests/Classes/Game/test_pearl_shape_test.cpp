#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Game/PearlShapeTest.h"

namespace {

typedef std::vector<std::pair<int, int>> Bombs;  // (type, cell)

Bombs runShapeTest(CPearlShapeTest& test, const std::vector<int>& cells)
{
    int found = test.shapeTest(cells.data(), (int)cells.size());
    Bombs bombs;
    for (int i = 0; i < found; ++i) bombs.emplace_back(test.getBombType(i), test.getBombPos(i));
    return bombs;
}

struct ShapeCase
{
    const char* name;
    std::vector<int> cells;
    Bombs bombs;
};

void expectOnEggBoard(const std::vector<ShapeCase>& cases)
{
    CPearlShapeTest test;
    test.setSize(8, 5);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runShapeTest(test, c.cells), c.bombs);
    }
}

} // namespace

TEST(PearlShapeTest, ShapesOnTheEggBoard)
{
    // 8 x 5: cell = column + row x 8.
    expectOnEggBoard({
        {"line of 3", {8, 9, 10}, {}},
        {"line of 5 on row 1", {8, 9, 10, 11, 12}, {{7, 10}}},
        {"its fifth cell stays marked and joins a column", {8, 9, 10, 11, 12, 20, 28, 36}, {{7, 10}, {6, 28}}},
        {"full 3 x 3 square", {0, 1, 2, 8, 9, 10, 16, 17, 18}, {{3, 0}}},
        {"its bottom row stays marked and joins a row", {0, 1, 2, 8, 9, 10, 16, 17, 18, 19}, {{3, 0}, {7, 18}}},
        {"lying cross centred at (2, 1)", {2, 8, 9, 10, 11, 12, 18}, {{2, 10}}},
        {"upright cross centred at (1, 2)", {1, 9, 16, 17, 18, 25, 33}, {{2, 17}}},
        {"rectangle 3 x 2", {5, 6, 7, 13, 14, 15}, {{3, 5}}},
        {"rectangle 2 x 3", {13, 14, 21, 22, 29, 30}, {{3, 13}}},
        {"four in a row", {36, 37, 38, 39}, {{7, 38}}},
        {"four in a column", {15, 23, 31, 39}, {{6, 31}}},
        {"ring open to the right", {0, 1, 2, 8, 16, 17, 18}, {{8, 8}}},
        {"ring open to the left", {0, 1, 2, 10, 16, 17, 18}, {{8, 10}}},
        {"ring open at the top", {0, 2, 8, 10, 16, 17, 18}, {{8, 17}}},
        {"ring open at the bottom", {0, 1, 2, 8, 10, 16, 18}, {{8, 1}}},
        {"ring at the far corner", {21, 22, 23, 31, 37, 38, 39}, {{8, 31}}},
        {"a marked cell on the open side does not matter", {0, 1, 2, 8, 10, 16, 17, 18}, {{8, 8}}},
    });
}

TEST(PearlShapeTest, SearchPrecedence)
{
    expectOnEggBoard({
        // A row of 6 through a lying cross: the cross takes its cells before any line is tried.
        {"cross before lines", {2, 8, 9, 10, 11, 12, 13, 18}, {{2, 10}}},
        // Two full rows of 4: the rectangle takes three of each, the rest is no shape.
        {"rectangle before lines", {0, 1, 2, 3, 8, 9, 10, 11}, {{3, 0}}},
        // A ring open to the right whose top row is four long: the row comes first.
        {"lines before rings", {0, 1, 2, 3, 8, 16, 17, 18}, {{7, 2}}},
        // Upright crosses are all found before lying ones, wherever they stand.
        {"upright cross before lying cross", {2, 8, 9, 10, 11, 12, 18, 6, 14, 21, 22, 23, 30, 38}, {{2, 22}, {2, 10}}},
        // Every 3 x 2 rectangle before any 2 x 3 one.
        {"3 x 2 before 2 x 3", {0, 1, 8, 9, 16, 17, 4, 5, 6, 12, 13, 14}, {{3, 4}, {3, 0}}},
        // Four in a row before four in a column, even when the column starts higher.
        {"row before column", {7, 15, 23, 31, 28, 29, 30}, {{7, 30}}},
    });
}

TEST(PearlShapeTest, NarrowBoardAndBadInput)
{
    CPearlShapeTest narrow;
    narrow.setSize(4, 5);
    // The lying cross needs 5 columns; only its row of 4 is found.
    const std::vector<int> cross = {2, 4, 5, 6, 7, 10};
    EXPECT_EQ(runShapeTest(narrow, cross), (Bombs{{7, 6}}));

    CPearlShapeTest test;
    EXPECT_EQ(runShapeTest(test, {0, 1, 2, 3}), Bombs{}) << "no size yet";
    test.setSize(8, 5);
    test.setSize(0, 5);
    test.setSize(8, -1);
    EXPECT_EQ(runShapeTest(test, {-1, 40, 1000, -8, 8, 9, 10, 11}), (Bombs{{7, 10}})) << "entries off the board";
    const int cells[] = {8, 9, 10, 11};
    EXPECT_EQ(test.shapeTest(nullptr, 4), 0);
    EXPECT_EQ(test.shapeTest(cells, 0), 0);
    EXPECT_EQ(test.shapeTest(cells, -3), 0);
    EXPECT_EQ(test.shapeTest(cells, 4), 1);
    EXPECT_EQ(test.getBombType(-1), -1);
    EXPECT_EQ(test.getBombPos(-1), -1);
    EXPECT_EQ(test.getBombType(1), -1);
    EXPECT_EQ(test.getBombPos(1), -1);
    EXPECT_EQ(test.getBombType(0), 7);
    EXPECT_EQ(test.getBombPos(0), 10);
}
