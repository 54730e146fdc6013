#ifndef __TN_MATH_METHOD_H__
#define __TN_MATH_METHOD_H__

#include <string>
#ifdef TARNELS_TEST_HOOKS
#include <vector>
#endif

// Static helpers shared by the data pools, the pearl board, the battle modes and windows.
// The only state is the random draw's seed.
class CTNMathMethod
{
public:
    // Stat of a unit at a level: base + (level - start level) x step, in single precision,
    // truncated toward zero. The four are kept apart because callers name the stat they read.
    static int getHP(int base, float step, int level, int startLevel);
    static int getAttackPower(int base, float step, int level, int startLevel);
    static int getDefensePower(int base, float step, int level, int startLevel);
    static int getRestoreHP(int base, float step, int level, int startLevel);

    // Random integer in [low, high]. The C generator is reseeded with the previous draw before
    // every draw, so all callers share one sequence that follows from the first seed
    // (CKVRandomSeed: the clock's, or the run's fixed one).
    // high below low gives low without drawing.
    static int randomInt(int low, int high);
    // The value the next randomInt(low, high) gives when no other draw comes first, touching no
    // state of either generator; false when that cannot be told (no draw made yet, or high
    // below low).
    static bool peekRandomInt(int low, int high, int& value);

    // Week of the current month, 1 to 6, weeks running Sunday to Saturday.
    static int getWhichWeek();

    // "I" to "X" for 1 to 10, the empty text otherwise.
    static std::string ArabicToRoman(int number);

    // The "Multiply" text of the "str" table used as a format with a and b, at most 251 characters.
    static std::string getNumXMultiple(int a, int b);

    // Lookup of a "str" table text by keyword, set by the text tables once they are loaded.
    // While unset every text is empty.
    typedef std::string (*StrLookup)(const char* keyword);
    static void setStrLookup(StrLookup lookup);

#ifdef TARNELS_TEST_HOOKS
    // Test builds only: the next calls of randomInt return these values in order (the caller
    // picks values within the range it asks for), without touching the shared state.
    static void feedRandomDraws(const std::vector<int>& values);
    static void clearRandomDraws();
    static int getRandomState();
    static void setRandomState(int state);
#endif

private:
    CTNMathMethod() = delete;
    static int statAtLevel(int base, float step, int level, int startLevel);
};

#endif
