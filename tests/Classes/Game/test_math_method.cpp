/*
 * Checks the static helpers of CTNMathMethod: stat growth, Roman numerals, the week of the month,
 * random draws and the multiplier label. The random tests rest on one chain: a draw seeds the C
 * generator with the stored state, or with the fixed seed or clock second when that state is 0,
 * takes one rand(), stores the raw value as the next state and reduces it to the range. Expected
 * draws are rebuilt here with srand() and rand(), since their numbers differ between C libraries.
 * State, clock, seed and text lookup are shared by the whole process, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "Game/TNMathMethod.h"
#include "base/CCConsole.h"
#include "base/CCRandom.h"
#include "base/CCTime.h"
#include "modules/random/KVRandomSeed.h"

USING_NS_CC;

namespace {

// Seconds of local noon on a date, so the test holds in any time zone.
int64_t localNoon(int year, int month, int day)
{
    struct tm t = {};
    // mktime takes years since 1900 and months from 0: January 2025 goes in as 125 and 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // put summer dates an hour off where it does.
    t.tm_isdst = -1;
    return (int64_t)mktime(&t);
}

// Puts the shared state back around each test. SetUp empties the fed draws and sets the random
// state to 0, so a test that sets nothing else starts its chain from the clock. TearDown removes
// the fixed seed, virtual clock and text lookup, even when an ASSERT ended the test early.
class MathMethodTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CCConsoleCapture::clear();
        CCConsoleCapture::setQuiet(true);
        CTNMathMethod::clearRandomDraws();
        CTNMathMethod::setRandomState(0);
    }
    void TearDown() override
    {
        KelvoHelper::CKVRandomSeed::clearFixedSeed();
        CCTime::useSystemClock();
        CTNMathMethod::setStrLookup(nullptr);
        CCConsoleCapture::setQuiet(false);
    }
};

// Draws from the shared chain, so two calls give equal lists only when the state, and the seed
// source behind a state of 0, are put back in between.
std::vector<int> draws(int count, int low, int high)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(CTNMathMethod::randomInt(low, high));
    return out;
}

} // namespace

TEST_F(MathMethodTest, StatFormulaForAllFourStats)
{
    struct Case
    {
        int base;
        float step;
        int level;
        int startLevel;
        int expected;
    };
    // Each row is base + step x (level - startLevel), cut to an int after the sum: 100 + 2.5 x 2 =
    // 105, and 100 - 0.5 = 99.5 gives 99, where cutting the -0.5 first would give 100. The last
    // row shows single precision at work, which cannot hold 16777217.
    const Case cases[] = {
        {100, 2.5f, 3, 1, 105},
        {100, 2.5f, 1, 1, 100},
        {1000, 1.1f, 10, 1, 1009},  // 9 x 1.1f is 9.9000001 in single precision
        {100, -0.5f, 2, 1, 99},     // toward zero, not down
        {100, 10.0f, 0, 1, 90},     // below the start level
        {16777217, 0.0f, 1, 1, 16777216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << ", " << c.step << ", " << c.level << ", " << c.startLevel);
        EXPECT_EQ(CTNMathMethod::getHP(c.base, c.step, c.level, c.startLevel), c.expected);
        EXPECT_EQ(CTNMathMethod::getAttackPower(c.base, c.step, c.level, c.startLevel), c.expected);
        EXPECT_EQ(CTNMathMethod::getDefensePower(c.base, c.step, c.level, c.startLevel), c.expected);
        EXPECT_EQ(CTNMathMethod::getRestoreHP(c.base, c.step, c.level, c.startLevel), c.expected);
    }
}

TEST_F(MathMethodTest, ArabicToRoman)
{
    // The index is the number, so both ends of the loop, 0 and 11, expect the empty text given
    // outside 1 to 10.
    const char* const expected[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", ""};
    for (int n = 0; n <= 11; ++n) EXPECT_EQ(CTNMathMethod::ArabicToRoman(n), expected[n]) << n;
    EXPECT_EQ(CTNMathMethod::ArabicToRoman(-1), "");
}

TEST_F(MathMethodTest, WeekOfTheMonth)
{
    // January 2025 starts on a Wednesday.
    for (int day = 1; day <= 31; ++day) {
        CCTime::useVirtualClock(localNoon(2025, 1, day));
        // Weeks run from Sunday to Saturday, and the days before the first Sunday are week 1: here
        // Wednesday 1 to Saturday 4, then Sunday 5 opens week 2.
        int expected = day <= 4 ? 1 : day <= 11 ? 2 : day <= 18 ? 3 : day <= 25 ? 4 : 5;
        EXPECT_EQ(CTNMathMethod::getWhichWeek(), expected) << "January " << day;
    }
    // June 2025 starts on a Sunday: its first seven days are one week.
    for (int day = 1; day <= 8; ++day) {
        CCTime::useVirtualClock(localNoon(2025, 6, day));
        EXPECT_EQ(CTNMathMethod::getWhichWeek(), day <= 7 ? 1 : 2) << "June " << day;
    }
    for (int year = 2024; year <= 2026; ++year) {
        for (int month = 1; month <= 12; ++month) {
            CCTime::useVirtualClock(localNoon(year, month, 1));
            EXPECT_EQ(CTNMathMethod::getWhichWeek(), 1) << year << "-" << month << "-01";
        }
    }
    // A month can reach a sixth week: August 2025 starts on a Friday.
    CCTime::useVirtualClock(localNoon(2025, 8, 31));
    // Friday 1 and Saturday 2 are week 1, the Sundays 3, 10, 17 and 24 open weeks 2 to 5, and
    // Sunday 31 opens week 6.
    EXPECT_EQ(CTNMathMethod::getWhichWeek(), 6);
}

TEST_F(MathMethodTest, RandomSequenceFollowsFromTheClockSecond)
{
    const int64_t second = localNoon(2025, 3, 14);
    CCTime::useVirtualClock(second);
    std::vector<int> first = draws(50, 0, 1000);

    // A second run in the same second, with direct rand() calls of battle code in between.
    CTNMathMethod::setRandomState(0);
    CCTime::setVirtualClock(second, 999999);
    std::vector<int> second_run;
    for (int i = 0; i < 50; ++i) {
        // The rand() after each draw moves the C generator on, which must not show: the next draw
        // seeds it again from the stored state.
        second_run.push_back(CTNMathMethod::randomInt(0, 1000));
        (void)rand();
    }
    EXPECT_EQ(first, second_run);

    // Every draw reseeds the C generator with the previous draw.
    unsigned seed = (unsigned)second;
    for (int i = 0; i < 50; ++i) {
        srand(seed);
        int r = rand();
        // The range 0 to 1000 holds 1001 values, hence the modulo; the chain goes on from the raw
        // r, not from this reduced value.
        EXPECT_EQ(first[i], r % 1001) << i;
        seed = (unsigned)r;
    }

    CTNMathMethod::setRandomState(0);
    CCTime::useVirtualClock(second + 1);
    EXPECT_NE(draws(50, 0, 1000), first);
}

// A run's fixed seed stands in for the clock as the chain's first seed, whatever the clock says,
// and seeds the C generator and the engine's own generator at once.
TEST_F(MathMethodTest, AFixedRunSeedReplacesTheClockAsTheFirstSeed)
{
    // Above 2147483647, so the seed is also tried where signed and unsigned 32-bit values differ.
    const uint32_t kSeed = 4000000000u;
    KelvoHelper::CKVRandomSeed::fixSeed(kSeed);
    // Both draws must be taken before the explicit seeding below, or they would no longer show
    // what fixSeed left in the two generators.
    const int cDraw = rand();
    const uint32_t engineDraw = CCRandom::nextU32();
    srand(kSeed);
    EXPECT_EQ(cDraw, rand());
    CCRandom::seed(kSeed);
    EXPECT_EQ(engineDraw, CCRandom::nextU32());

    CCTime::useVirtualClock(localNoon(2025, 3, 14));
    const std::vector<int> first = draws(20, 0, 1000);
    CTNMathMethod::setRandomState(0);
    CCTime::useVirtualClock(localNoon(2026, 7, 1));
    EXPECT_EQ(first, draws(20, 0, 1000));
    srand(kSeed);
    EXPECT_EQ(first[0], rand() % 1001);

    KelvoHelper::CKVRandomSeed::fixSeed(kSeed + 1);
    CTNMathMethod::setRandomState(0);
    EXPECT_NE(first, draws(20, 0, 1000));

    // Without a fixed seed the clock is the first seed again.
    KelvoHelper::CKVRandomSeed::clearFixedSeed();
    CTNMathMethod::setRandomState(0);
    const int64_t now = localNoon(2025, 9, 9);
    CCTime::useVirtualClock(now);
    const int drawn = CTNMathMethod::randomInt(0, 99);
    srand((unsigned)now);
    EXPECT_EQ(drawn, rand() % 100);
}

TEST_F(MathMethodTest, StoredZeroReseedsFromTheClock)
{
    CTNMathMethod::setRandomState(12345);
    CCTime::useVirtualClock(localNoon(2025, 1, 1));
    // A state other than 0 is itself the seed, so the clock set above plays no part in this draw.
    srand(12345);
    EXPECT_EQ(CTNMathMethod::randomInt(0, 99), rand() % 100);

    CTNMathMethod::setRandomState(0);
    const int64_t now = localNoon(2025, 5, 5);
    CCTime::useVirtualClock(now);
    int drawn = CTNMathMethod::randomInt(0, 99);
    srand((unsigned)now);
    int r = rand();
    EXPECT_EQ(drawn, r % 100);
    EXPECT_EQ(CTNMathMethod::getRandomState(), r);
}

TEST_F(MathMethodTest, RangeEnds)
{
    CCTime::useVirtualClock(localNoon(2025, 2, 2));
    // Starts the chain, so the state read next comes from a real draw and not from the 0 set by
    // SetUp.
    CTNMathMethod::randomInt(0, 1);
    int before = CTNMathMethod::getRandomState();
    EXPECT_EQ(CTNMathMethod::randomInt(5, 5), 5);
    EXPECT_NE(CTNMathMethod::getRandomState(), before) << "a one-value range still draws";

    std::set<int> seen;
    for (int i = 0; i < 100000; ++i) {
        int v = CTNMathMethod::randomInt(1, 100);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 100u) << "both ends are reachable";

    // Extreme ranges must not overflow.
    int v = CTNMathMethod::randomInt(-2147483647 - 1, 2147483647);
    (void)v;
    EXPECT_GE(CTNMathMethod::randomInt(-5, -3), -5);
}

TEST_F(MathMethodTest, HighBelowLowGivesLowWithoutDrawing)
{
    CCTime::useVirtualClock(localNoon(2025, 2, 2));
    CTNMathMethod::randomInt(0, 10);
    int state = CTNMathMethod::getRandomState();
    EXPECT_EQ(CTNMathMethod::randomInt(7, 6), 7);
    EXPECT_EQ(CTNMathMethod::randomInt(0, -1), 0);
    EXPECT_EQ(CTNMathMethod::getRandomState(), state);
    // One log line for each refused call; SetUp emptied the capture, so nothing else is counted.
    EXPECT_EQ(CCConsoleCapture::logLines().size(), 2u);
}

TEST_F(MathMethodTest, FedDrawsComeFirstAndLeaveTheStateAlone)
{
    CTNMathMethod::setRandomState(777);
    CTNMathMethod::feedRandomDraws({1, 100, 42});
    // Fed values come back as finished results, in order. Taken as a raw number, 100 would give 1
    // + 100 % 100 = 1 instead.
    EXPECT_EQ(draws(3, 1, 100), (std::vector<int>{1, 100, 42}));
    EXPECT_EQ(CTNMathMethod::getRandomState(), 777);
    srand(777);
    EXPECT_EQ(CTNMathMethod::randomInt(1, 100), 1 + rand() % 100);
}

namespace {
std::string s_multiply;
std::string s_askedFor;
std::string lookup(const char* keyword)
{
    s_askedFor = keyword;
    return s_multiply;
}
} // namespace

TEST_F(MathMethodTest, MultiplyLabel)
{
    EXPECT_EQ(CTNMathMethod::getNumXMultiple(30, 2), "") << "no text table yet";

    CTNMathMethod::setStrLookup(lookup);
    struct Case
    {
        std::string format;
        std::string expected;
    };
    // The arguments are always 30 and 2, in that order, and %% uses up neither. The refused texts
    // ask for too few, too many or other arguments; %n would even write through a pointer that was
    // never passed.
    const Case cases[] = {
        {"%d x%d", "30 x2"},
        {"x%d (%d%%)", "x30 (2%)"},
        {"%05d/%-3d|", "00030/2  |"},
        {"%ldx%hd", "30x2"},   // length modifiers read the given ints
        {"", ""},              // keyword missing from the table
        // Texts that do not fit two ints are shown as they stand.
        {"%d", "%d"},
        {"%s x %d", "%s x %d"},
        {"%d %d %d", "%d %d %d"},
        {"%*d", "%*d"},
        {"%n", "%n"},
        {"%f x %d", "%f x %d"},
    };
    for (const Case& c : cases) {
        s_multiply = c.format;
        EXPECT_EQ(CTNMathMethod::getNumXMultiple(30, 2), c.expected) << c.format;
    }
    EXPECT_EQ(s_askedFor, "Multiply");

    // With a single %d this text is shown as it stands too, and the 251 expected characters show
    // that such a text is also cut to length.
    s_multiply = std::string(300, 'a') + "%d";
    EXPECT_EQ(CTNMathMethod::getNumXMultiple(30, 2), std::string(251, 'a'));
}

TEST_F(MathMethodTest, APeekTellsTheNextDrawAndDisturbsNeitherGenerator)
{
    int value = -1;
    // The state is still 0 here, so the next seed would come from the clock and there is no draw
    // to foretell.
    EXPECT_FALSE(CTNMathMethod::peekRandomInt(0, 9, value)) << "nothing drawn yet";
    EXPECT_FALSE(CTNMathMethod::peekRandomInt(5, 4, value));
    // Several states and ranges, the widest included.
    const struct
    {
        // The last range spans 2^32 values, one more than the largest unsigned 32-bit number, so
        // its size needs a wider type.
        int state, low, high;
    } cases[] = {{1, 0, 9}, {777, 1, 100}, {2147483647, -5, -3}, {123456, -2147483647 - 1, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        CTNMathMethod::setRandomState(c.state);
        // The C generator's own sequence, which others draw from directly, goes on unmoved.
        srand(99);
        // Notes what rand() gives first after srand(99). The same seed is then set again, so a
        // peek that used or reseeded the generator without restoring it would change the value
        // compared below.
        const int firstOwn = rand();
        srand(99);
        ASSERT_TRUE(CTNMathMethod::peekRandomInt(c.low, c.high, value));
        EXPECT_EQ(firstOwn, rand());
        EXPECT_EQ(c.state, CTNMathMethod::getRandomState());
        EXPECT_EQ(value, CTNMathMethod::randomInt(c.low, c.high));
    }
    // A fed draw is the next one.
    CTNMathMethod::feedRandomDraws({4});
    ASSERT_TRUE(CTNMathMethod::peekRandomInt(0, 9, value));
    EXPECT_EQ(4, value);
    // The fed value is still there after the peek, which reads the queue without taking from it.
    EXPECT_EQ(4, CTNMathMethod::randomInt(0, 9));
}
