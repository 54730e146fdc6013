#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Game/BattleRandom.h"

namespace {

struct RangeRow
{
    int minimum;
    int maximum;
    std::vector<int> draws;
    int expected;
    int taken;
};

}  // namespace

// Valid ranges draw once, exactly as minimum + rand() % (maximum - minimum + 1); data with the
// maximum below the minimum would divide by zero or a negative number and answers the minimum
// without drawing.
TEST(BattleRandom, RangeDrawsOnceOrAnswersTheMinimumOfBadData)
{
    const RangeRow rows[] = {
        {0, 99, {250}, 50, 1},   {150, 200, {25}, 175, 1},  {150, 200, {51}, 150, 1},
        {7, 7, {12345}, 7, 1},   {10, 3, {}, 10, 0},        {10, 9, {}, 10, 0},
        {-5, 5, {13}, -3, 1},    {0, 2147483647, {2147483647}, 2147483647, 1},
    };
    for (const RangeRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.minimum << ".." << r.maximum);
        CBattleRandom::feedDraws(r.draws);
        EXPECT_EQ(r.expected, CBattleRandom::range(r.minimum, r.maximum));
        EXPECT_EQ(r.taken, CBattleRandom::drawsTaken());
        EXPECT_EQ(0, CBattleRandom::drawsLeft());
    }
    CBattleRandom::clearDraws();
}

// A percent roll succeeds below the percent and draws nothing for 0 or less.
TEST(BattleRandom, RollsDrawOnlyForAPositivePercent)
{
    const struct
    {
        int percent;
        std::vector<int> draws;
        bool expected;
        int taken;
    } rows[] = {
        {0, {}, false, 0},       {-20, {}, false, 0},     {30, {29}, true, 1},  {30, {30}, false, 1},
        {30, {129}, true, 1},    {100, {99}, true, 1},    {1, {0}, true, 1},    {150, {99}, true, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.percent);
        CBattleRandom::feedDraws(r.draws);
        EXPECT_EQ(r.expected, CBattleRandom::roll(r.percent));
        EXPECT_EQ(r.taken, CBattleRandom::drawsTaken());
    }
    CBattleRandom::clearDraws();
}

// Without a script the draws are the C library's, so a seeded run repeats exactly.
TEST(BattleRandom, UnscriptedDrawsFollowTheCGenerator)
{
    CBattleRandom::clearDraws();
    srand(2024);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(rand());
    srand(2024);
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(CBattleRandom::draw());
    EXPECT_EQ(expected, drawn);
    EXPECT_EQ(5, CBattleRandom::drawsTaken());

    // Scripted values come first, then the generator takes over.
    srand(99);
    const int next = rand();
    srand(99);
    CBattleRandom::feedDraws({3});
    EXPECT_EQ(3, CBattleRandom::draw());
    EXPECT_EQ(next, CBattleRandom::draw());
    CBattleRandom::clearDraws();
}
