/*
 * Serves the battle's random numbers from one stream of draws, so how many draws a call takes
 * shifts what later calls receive; with test hooks on, scripted values are used up before rand()
 * is asked.
 */
#include "Game/BattleRandom.h"

#include <cstdlib>

#ifdef TARNELS_TEST_HOOKS
#include <deque>

namespace {
std::deque<int> s_scripted;
int s_taken = 0;
}  // namespace
#endif

int CBattleRandom::draw()
{
#ifdef TARNELS_TEST_HOOKS
    ++s_taken;
    if (!s_scripted.empty()) {
        const int value = s_scripted.front();
        s_scripted.pop_front();
        return value;
    }
#endif
    return rand();
}

int CBattleRandom::range(int minimum, int maximum)
{
    if (maximum < minimum) return minimum;
    // Widened so a span of the whole int range cannot overflow.
    const long long span = (long long)maximum - minimum + 1;
    // With 3 to 5 the span is 3, so a draw of 7 leaves 1 and answers 4.
    return (int)(minimum + draw() % span);
}

bool CBattleRandom::roll(int percent)
{
    if (percent <= 0) return false;
    // At 30 percent a draw of 129 succeeds and 130 fails.
    return draw() % 100 < percent;
}

#ifdef TARNELS_TEST_HOOKS
void CBattleRandom::feedDraws(const std::vector<int>& values)
{
    s_scripted.assign(values.begin(), values.end());
    s_taken = 0;
}

void CBattleRandom::clearDraws()
{
    s_scripted.clear();
    s_taken = 0;
}

int CBattleRandom::drawsTaken() { return s_taken; }

int CBattleRandom::drawsLeft() { return (int)s_scripted.size(); }
#endif
