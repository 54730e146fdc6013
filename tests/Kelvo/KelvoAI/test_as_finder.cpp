/*
 * Checks the grid path finder on small maps: which route it picks, when it reports failure and
 * which maps it refuses. The helpers build row-major maps of 1 for walkable and 0 for wall, and
 * turn a found path into pairs that compare in one step. A map has to be loaded first; search then
 * sets both ends and runs find, after which the path can be read. Paths come out goal first and
 * begin last. Several tests search repeatedly with one finder, so results left over from an
 * earlier search would show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "modules/AIEngine/asFinder.h"

using KelvoAI::asFinder;
using KelvoAI::Pearl;

namespace {

// Row first, then column, as in the arguments of search.
typedef std::vector<std::pair<int, int>> Cells;

Cells pathOf(const asFinder& finder)
{
    Cells cells;
    for (const Pearl& p : finder.getPath()) cells.emplace_back(p.row, p.column);
    return cells;
}

// A 6 x 5 walkability map from rows of '.' (walkable) and '#' (wall).
std::vector<int> makeMap(const std::vector<const char*>& rows)
{
    std::vector<int> map;
    for (const char* row : rows) {
        // Any character other than '.' becomes a wall. Widths aren't checked, so each row needs as
        // many characters as the width given to loadMapFromMemory.
        for (const char* c = row; *c; ++c) map.push_back(*c == '.' ? 1 : 0);
    }
    return map;
}

const std::vector<int> kOpen(30, 1);

std::vector<int> openWithWalls(const Cells& walls)
{
    std::vector<int> map = kOpen;
    // Row-major with six cells to a row: the wall (2, 4) clears index 2 * 6 + 4 = 16.
    for (const auto& w : walls) map[w.first * 6 + w.second] = 0;
    return map;
}

// Positions are given as row, column, while loadMapFromMemory takes the width before the height.
bool search(asFinder& finder, int beginRow, int beginColumn, int goalRow, int goalColumn)
{
    finder.SetBegin(beginRow, beginColumn);
    finder.setGoal(goalRow, goalColumn);
    return finder.find();
}

} // namespace

TEST(AsFinder, GoldenPathsOnTheOpenBoard)
{
    struct Case
    {
        int beginRow, beginColumn, goalRow, goalColumn;
        Cells path;  // goal first
    };
    // The first route needs five steps, four diagonal and one straight, and the straight one is
    // expected last, from (4, 4) to (4, 5). When begin and goal are the same cell the search
    // succeeds with that single cell.
    const Case cases[] = {
        {0, 0, 4, 5, {{4, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}},
        {0, 0, 0, 5, {{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {2, 3, 2, 3, {{2, 3}}},
    };
    asFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(kOpen.data(), 6, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.beginRow << ", " << c.beginColumn << ") to (" << c.goalRow
                                        << ", " << c.goalColumn << ")");
        EXPECT_TRUE(search(finder, c.beginRow, c.beginColumn, c.goalRow, c.goalColumn));
        EXPECT_EQ(pathOf(finder), c.path);
    }
}

TEST(AsFinder, UnreachableGoalGivesFalseAndAnEmptyPath)
{
    const std::vector<int> map = openWithWalls({{2, 4}});
    asFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(map.data(), 6, 5));
    // This success fills the path first, so the empty path expected below shows that a failed
    // search clears it.
    ASSERT_TRUE(search(finder, 0, 0, 4, 5));
    // The goal itself is a wall: the old path must not survive.
    EXPECT_FALSE(search(finder, 0, 0, 2, 4));
    EXPECT_TRUE(finder.getPath().empty());
    // Walled in completely.
    const std::vector<int> boxed = makeMap({"......", "......", "...###", "...#..", "...#.."});
    ASSERT_TRUE(finder.loadMapFromMemory(boxed.data(), 6, 5));
    EXPECT_FALSE(search(finder, 0, 0, 4, 5));
    EXPECT_TRUE(finder.getPath().empty());
    // A goal outside the board.
    EXPECT_FALSE(search(finder, 0, 0, 5, 0));
}

TEST(AsFinder, WallForcesADetour)
{
    // Column 2 is walled in rows 0 to 3, which leaves (4, 2) as the only crossing.
    const std::vector<int> map = makeMap({"..#...", "..#...", "..#...", "..#...", "......"});
    asFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(map.data(), 6, 5));
    ASSERT_TRUE(search(finder, 0, 0, 0, 4));
    Cells path = pathOf(finder);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), std::make_pair(0, 4));
    EXPECT_EQ(path.back(), std::make_pair(0, 0));
    bool passedBelowWall = false;
    // Many routes of equal length lead to the gap, so the test checks each step instead of one
    // exact path.
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(map[path[i].first * 6 + path[i].second], 1) << "step " << i << " is a wall";
        if (path[i].first == 4 && path[i].second == 2) passedBelowWall = true;
        if (i == 0) continue;
        EXPECT_LE(std::abs(path[i].first - path[i - 1].first), 1);
        EXPECT_LE(std::abs(path[i].second - path[i - 1].second), 1);
        EXPECT_NE(path[i], path[i - 1]);
    }
    EXPECT_TRUE(passedBelowWall);
}

TEST(AsFinder, OfTwoEqualNeighboursTheLaterExaminedGoesFirst)
{
    // From (1, 1) to (1, 3) with (1, 2) walled: up-right (0, 2) and down-right (2, 2) both have
    // f = 34; down-right is examined later and so leads.
    const std::vector<int> map = openWithWalls({{1, 2}});
    asFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(map.data(), 6, 5));
    ASSERT_TRUE(search(finder, 1, 1, 1, 3));
    EXPECT_EQ(pathOf(finder), (Cells{{1, 3}, {2, 2}, {1, 1}}));
}

TEST(AsFinder, RefusedMapKeepsThePreviousOne)
{
    const std::vector<int> map = openWithWalls({{0, 1}, {1, 1}});
    asFinder finder;
    EXPECT_FALSE(search(finder, 0, 0, 0, 1)) << "no map: nothing is walkable";
    ASSERT_TRUE(finder.loadMapFromMemory(map.data(), 6, 5));
    EXPECT_FALSE(finder.loadMapFromMemory(nullptr, 6, 5));
    EXPECT_FALSE(finder.loadMapFromMemory(kOpen.data(), -1, 5));
    EXPECT_FALSE(finder.loadMapFromMemory(kOpen.data(), 6, -1));
    // Still the walled map: the walk has to go round (0, 1) and (1, 1).
    ASSERT_TRUE(search(finder, 0, 0, 0, 2));
    // On the fully open map the walk would be straight along row 0 with three cells. These five
    // cells therefore show that none of the refused calls replaced the walls.
    EXPECT_EQ(pathOf(finder), (Cells{{0, 2}, {1, 2}, {2, 1}, {1, 0}, {0, 0}}));
}

TEST(AsFinder, SmallerMapIsNeverReadPastItsEnd)
{
    // 3 x 2 cells, held in a buffer of exactly that size so the sanitizer sees any overrun.
    std::vector<int> small(6, 1);
    asFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(small.data(), 3, 2));
    // The cell (4, 5) exists on the usual board but lies outside this map, so it has to count as
    // unreachable.
    EXPECT_FALSE(search(finder, 0, 0, 4, 5));
    ASSERT_TRUE(search(finder, 0, 0, 1, 2));
    EXPECT_EQ(pathOf(finder), (Cells{{1, 2}, {1, 1}, {0, 0}}));
}

TEST(AsFinder, CheckChildAnswersWalkability)
{
    const std::vector<int> map = openWithWalls({{0, 3}});
    asFinder finder;
    ASSERT_TRUE(finder.loadMapFromMemory(map.data(), 6, 5));
    KelvoAI::asNode parent;
    EXPECT_FALSE(finder.checkChild(0, 3, &parent));
    EXPECT_TRUE(finder.checkChild(0, 4, &parent));
    EXPECT_FALSE(finder.checkChild(-1, 0, &parent));
    // Column 6 is one past the edge. As a plain index it would be 0 * 6 + 6, the open cell (1, 0),
    // so only a check of the column itself can refuse it.
    EXPECT_FALSE(finder.checkChild(0, 6, &parent));
}
