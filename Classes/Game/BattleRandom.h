#ifndef __BATTLE_RANDOM_H__
#define __BATTLE_RANDOM_H__

#ifdef TARNELS_TEST_HOOKS
#include <vector>
#endif

// Every direct draw of the battle code goes through here. The program reads the C library's
// generator, the same one CTNMathMethod::randomInt reseeds, so a seeded run repeats without
// any hook; test builds can script the draws to force each branch.
class CBattleRandom
{
public:
    // One draw of rand().
    static int draw();
    // minimum + draw() % (maximum - minimum + 1). Data with maximum below minimum answers the
    // minimum without drawing: the modulus would be zero or negative.
    static int range(int minimum, int maximum);
    // draw() % 100 < percent; no draw at all when the percent is 0 or less.
    static bool roll(int percent);

#ifdef TARNELS_TEST_HOOKS
    // Test builds only: the next draws return these values in order; once they run out draws
    // come from rand() again. Feeding also restarts the draw count.
    static void feedDraws(const std::vector<int>& values);
    static void clearDraws();
    // Draws taken since the last feed or clear, scripted or not.
    static int drawsTaken();
    // Scripted values not yet used.
    static int drawsLeft();
#endif

private:
    CBattleRandom() = delete;
};

#endif
