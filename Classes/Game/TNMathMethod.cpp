/*
 * Holds the arithmetic that several parts of the game share: unit stats by level, random integers,
 * the week of the month and small number texts. The stat getters all go through one formula. The
 * random draws form a chain in which each result of rand becomes the next seed, so s_randomState
 * alone decides the next draw, and peekRandomInt can work it out without advancing the chain. The
 * multiple text needs setStrLookup to have been called first.
 */
#include "Game/TNMathMethod.h"

#include "base_inc/KVFormat.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include "base/CCConsole.h"
#include "modules/random/KVRandomSeed.h"
#include "modules/time/KVTime.h"

USING_NS_CC;

namespace {

// The last value drawn; 0 means not seeded yet.
int32_t s_randomState = 0;
CTNMathMethod::StrLookup s_strLookup = nullptr;

#ifdef TARNELS_TEST_HOOKS
std::deque<int> s_fedDraws;
#endif

} // namespace

// With base 100, step 2.5, level 4 and start level 1 the product is 7.5, the sum 107.5 and the
// result 107. The level difference is taken in 64 bits so that extreme levels cannot overflow an
// int.
int CTNMathMethod::statAtLevel(int base, float step, int level, int startLevel)
{
    // Single precision throughout, as the stored definitions were tuned with it.
    float product = (float)((int64_t)level - startLevel) * step;
    float sum = (float)base + product;
    if (std::isnan(sum)) {
        CCLog("CTNMathMethod::statAtLevel: step is not a number, base %d kept", base);
        return base;
    }
    // Converting a float outside the int range is undefined, so both ends are cut off first. The
    // limit is written as 2 to the 31st because INT_MAX itself has no exact float.
    if (sum >= 2147483648.0f) return INT_MAX;
    if (sum <= -2147483648.0f) return INT_MIN;
    return (int)sum;
}

int CTNMathMethod::getHP(int base, float step, int level, int startLevel)
{
    return statAtLevel(base, step, level, startLevel);
}

int CTNMathMethod::getAttackPower(int base, float step, int level, int startLevel)
{
    return statAtLevel(base, step, level, startLevel);
}

int CTNMathMethod::getDefensePower(int base, float step, int level, int startLevel)
{
    return statAtLevel(base, step, level, startLevel);
}

int CTNMathMethod::getRestoreHP(int base, float step, int level, int startLevel)
{
    return statAtLevel(base, step, level, startLevel);
}

int CTNMathMethod::randomInt(int low, int high)
{
    if (high < low) {
        CCLog("CTNMathMethod::randomInt: high %d is below low %d", high, low);
        return low;
    }
#ifdef TARNELS_TEST_HOOKS
    if (!s_fedDraws.empty()) {
        int v = s_fedDraws.front();
        s_fedDraws.pop_front();
        return v;
    }
#endif
    if (s_randomState == 0) s_randomState = (int32_t)KelvoHelper::CKVRandomSeed::firstSeed();
    srand((unsigned)s_randomState);
    int r = rand();
    s_randomState = r;
    // The span is 64 bits wide because the full int range has 2 to the 32nd values. For low 5 and
    // high 8 the span is 4, and a raw draw of 10 gives 5 + 2 = 7.
    int64_t span = (int64_t)high - low + 1;
    return (int)(low + r % span);
}

bool CTNMathMethod::peekRandomInt(int low, int high, int& value)
{
    if (high < low) return false;
#ifdef TARNELS_TEST_HOOKS
    if (!s_fedDraws.empty()) {
        value = s_fedDraws.front();
        return true;
    }
#endif
    if (s_randomState == 0) return false;
    // srand and rand on a state of our own, of the size of the C generator's: the shared one
    // stays where it is for those who draw from it directly.
    char state[128];
    struct random_data data;
    memset(&data, 0, sizeof(data));
    if (initstate_r((unsigned)s_randomState, state, sizeof(state), &data) != 0) return false;
    int32_t r = 0;
    if (random_r(&data, &r) != 0) return false;
    int64_t span = (int64_t)high - low + 1;
    value = (int)(low + r % span);
    return true;
}

int CTNMathMethod::getWhichWeek()
{
    struct tm now;
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 1;
    // On Wednesday the 15th, (3 - 15 + 36) % 7 = 3, so the 1st was a Wednesday too and the next
    // Sunday is the 5th. The result is (15 - 5) / 7 + 2 = 3. The 36 keeps the dividend positive
    // even for a Sunday the 31st.
    int day = now.tm_mday;
    int firstWeekday = (now.tm_wday - day + 36) % 7;
    // When the 1st is itself a Sunday this gives 8, the second Sunday, so days 1 to 7 still count
    // as week 1.
    int firstSunday = 8 - firstWeekday;
    if (day < firstSunday) return 1;
    return (day - firstSunday) / 7 + 2;
}

std::string CTNMathMethod::ArabicToRoman(int number)
{
    static const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (number < 1 || number > 10) return std::string();
    return kRoman[number - 1];
}

std::string CTNMathMethod::getNumXMultiple(int a, int b)
{
    if (!s_strLookup) return std::string();
    std::string fmt = s_strLookup("Multiply");
    if (fmt.empty()) return std::string();
    // The label takes at most 252 bytes of text.
    std::string out;
    if (!KelvoHelper::formatChecked(fmt, {a, b}, out, 252)) {
        CCLog("CTNMathMethod::getNumXMultiple: the text of Multiply does not fit two numbers");
    }
    return out;
}

void CTNMathMethod::setStrLookup(StrLookup lookup)
{
    s_strLookup = lookup;
}

#ifdef TARNELS_TEST_HOOKS
void CTNMathMethod::feedRandomDraws(const std::vector<int>& values)
{
    s_fedDraws.insert(s_fedDraws.end(), values.begin(), values.end());
}

void CTNMathMethod::clearRandomDraws()
{
    s_fedDraws.clear();
}

int CTNMathMethod::getRandomState()
{
    return s_randomState;
}

void CTNMathMethod::setRandomState(int state)
{
    s_randomState = state;
}
#endif
