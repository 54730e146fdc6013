#include "modules/AIEngine/AIPatternTable.h"

#include <algorithm>
#include <iterator>

namespace KelvoAI {

namespace {

// The richer variants 122, 172, 222, 241, 291, 301 and 311 and the special codes 470, 560
// and 590 are never recognised. Where the recorded cells of a code disagreed with the cells
// it tests, the tested cells stand and are recorded, so flags and removals match the check.
const SC_AIPattern kNormal[] = {
    {100, 1, 1, {{2, {{0, 1}, {1, 0}}, 0, {}}}},
    {101, 2, 1, {{2, {{0, 1}, {1, 0}}, 3, {{1, 1}, {2, 0}, {2, 1}}}}},
    {110, 1, 1, {{2, {{1, 0}, {1, 1}}, 0, {}}}},
    {111, 2, 1, {{2, {{1, 0}, {1, 1}}, 3, {{0, 1}, {2, 0}, {2, 1}}}}},
    {112, 2, 1, {{4, {{1, 0}, {1, 1}, {2, 1}, {2, 2}}, 0, {}}}},
    {113, 3, 1, {{5, {{0, 2}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, 3, {{0, 1}, {1, 2}, {2, 0}}}}},
    {120, 1, 1, {{2, {{0, 1}, {1, 1}}, 0, {}}}},
    {121, 2, 1, {{4, {{0, 1}, {1, 1}, {1, 2}, {2, 2}}, 0, {}}}},
    {130, 1, 1, {{2, {{1, -1}, {1, 0}}, 0, {}}}},
    {131, 2, 1, {{4, {{1, -1}, {1, 0}, {2, -2}, {2, -1}}, 0, {}}}},
    {140, 1, 1, {{2, {{2, 0}, {2, 1}}, 0, {}}}},
    {141, 2, 1, {{2, {{2, 0}, {2, 1}}, 3, {{0, 1}, {1, 0}, {1, 1}}}}},
    {150, 1, 1, {{2, {{2, -1}, {2, 0}}, 0, {}}}},
    {160, 1, 1, {{2, {{0, 2}, {1, 0}}, 0, {}}}},
    {161, 2, 1, {{2, {{0, 2}, {1, 0}}, 3, {{0, 1}, {1, 1}, {1, 2}}}}},
    {170, 1, 1, {{2, {{0, 2}, {1, 2}}, 0, {}}}},
    {171, 2, 1, {{2, {{0, 2}, {1, 2}}, 3, {{0, 1}, {1, 0}, {1, 1}}}}},
    {180, 1, 1, {{2, {{1, -2}, {1, 0}}, 0, {}}}},
    {190, 1, 1, {{2, {{0, 1}, {2, 1}}, 0, {}}}},
    {191, 2, 1, {{2, {{0, 1}, {2, 1}}, 3, {{1, 0}, {1, 1}, {2, 0}}}}},
    {200, 1, 1, {{2, {{0, 1}, {2, 0}}, 0, {}}}},
    {201, 2, 1, {{2, {{0, 1}, {2, 0}}, 3, {{1, 0}, {1, 1}, {2, 1}}}}},
    {210, 1, 1, {{2, {{1, 0}, {1, 2}}, 0, {}}}},
    {211, 2, 1, {{2, {{1, 0}, {1, 2}}, 3, {{0, 1}, {0, 2}, {1, 1}}}}},
    {220, 1, 1, {{2, {{1, -1}, {1, 1}}, 0, {}}}},
    {221, 4, 1, {{4, {{1, -1}, {1, 1}, {2, 0}, {3, 0}}, 0, {}}}},
    {230, 1, 1, {{2, {{0, 2}, {1, 1}}, 0, {}}}},
    {231, 2, 1, {{2, {{0, 2}, {1, 1}}, 3, {{0, 1}, {1, 0}, {1, 2}}}}},
    {240, 1, 1, {{2, {{1, 1}, {2, 0}}, 0, {}}}},
    {250, 1, 1, {{2, {{1, -1}, {2, 0}}, 0, {}}}},
    {260, 1, 1, {{2, {{1, 0}, {2, 1}}, 0, {}}}},
    {261, 2, 1, {{2, {{1, 0}, {2, 1}}, 3, {{0, 1}, {1, 1}, {2, 0}}}}},
    {270, 1, 1, {{2, {{1, -1}, {2, -1}}, 0, {}}}},
    {280, 1, 1, {{2, {{1, 1}, {2, 1}}, 0, {}}}},
    {281, 2, 1, {{2, {{1, 1}, {2, 1}}, 3, {{0, 1}, {1, 0}, {2, 0}}}}},
    {290, 1, 1, {{2, {{0, 1}, {1, 2}}, 0, {}}}},
    {300, 1, 1, {{2, {{1, 0}, {2, -1}}, 0, {}}}},
    {310, 1, 1, {{2, {{1, -2}, {1, -1}}, 0, {}}}},
    {320, 1, 1, {{2, {{1, 1}, {1, 2}}, 0, {}}}},
    {321, 2, 1, {{2, {{1, 1}, {1, 2}}, 2, {{0, 1}, {0, 2}}}}},
    {330, 1, 1, {{2, {{0, 1}, {1, -1}}, 0, {}}}},
    {340, 1, 1, {{2, {{1, 0}, {3, 0}}, 0, {}}}},
    {350, 1, 1, {{2, {{2, 0}, {3, 0}}, 0, {}}}},
    {360, 1, 1, {{2, {{0, 1}, {0, 3}}, 0, {}}}},
    {370, 1, 1, {{2, {{0, 2}, {0, 3}}, 0, {}}}},
};

#define SPECIAL(code, r1, c1, r2, c2) {code, 1, 1, {{2, {{r1, c1}, {r2, c2}}, 0, {}}}}
#define SPECIAL2(code, r1, c1, r2, c2, r3, c3, r4, c4) \
    {code, 1, 2, {{2, {{r1, c1}, {r2, c2}}, 0, {}}, {2, {{r3, c3}, {r4, c4}}, 0, {}}}}
// A second shape that records the first shape's cells. For 440 and 600 one of those always
// falls off the board beside the second shape, and so takes part in nothing.
#define SPECIAL2_RECORDING_FIRST(code, r1, c1, r2, c2, r3, c3, r4, c4) \
    {code, 1, 2, {{2, {{r1, c1}, {r2, c2}}, 0, {}}, {2, {{r3, c3}, {r4, c4}}, 0, {}, 0}}}
const SC_AIPattern kSpecial[] = {
    SPECIAL(380, 1, 1, 2, 2),
    SPECIAL(390, 1, -1, 2, -2),
    SPECIAL(400, 1, -2, 2, -1),
    SPECIAL(410, 0, 4, 2, -1),
    SPECIAL(420, 1, 1, 2, 1),
    SPECIAL(430, 2, -2, 2, -1),
    SPECIAL2_RECORDING_FIRST(440, 1, -1, 2, 2, 1, -1, 3, -4),
    SPECIAL(450, 1, 1, 2, -1),
    SPECIAL(460, 1, 2, 2, 1),
    SPECIAL(480, 2, -2, 2, -1),
    SPECIAL(490, 1, 0, 2, 2),
    SPECIAL2(500, 0, 1, 1, -1, 0, 1, 0, 5),
    SPECIAL(510, 0, 2, 2, 2),
    SPECIAL(520, 0, 1, 2, 2),
    SPECIAL(530, 1, 0, 2, -2),
    SPECIAL(540, 2, 1, 2, 2),
    SPECIAL(550, 0, 4, 1, 4),
    SPECIAL(570, 1, 0, 3, 1),
    SPECIAL(580, 0, 1, 1, -2),
    SPECIAL2_RECORDING_FIRST(600, 0, 1, 1, 3, 0, 1, 2, -3),
    SPECIAL2(610, 0, 1, 2, -3, 1, -5, 2, -3),
    SPECIAL(620, 1, 2, 1, 3),
    SPECIAL(630, 2, -4, 2, -3),
};
#undef SPECIAL
#undef SPECIAL2
#undef SPECIAL2_RECORDING_FIRST

const int kLookedUp[] = {100, 101, 110, 113, 120, 122, 130, 172, 231, 241, 261, 281, 291, 321,
                         380, 390, 400, 410, 420, 430, 440, 450, 460, 470, 480, 490, 500,
                         510, 520, 530, 540, 550, 560, 570, 580, 590, 600, 610, 620, 630};

}  // namespace

const SC_AIPattern* getNormalAIPatterns(int& count)
{
    count = (int)std::size(kNormal);
    return kNormal;
}

const SC_AIPattern* getSpecialAIPatterns(int& count)
{
    count = (int)std::size(kSpecial);
    return kSpecial;
}

const SC_AIPattern* findAIPattern(int code)
{
    for (const SC_AIPattern& p : kNormal) {
        if (p.code == code) return &p;
    }
    for (const SC_AIPattern& p : kSpecial) {
        if (p.code == code) return &p;
    }
    return nullptr;
}

bool isLookedUpAIPatternCode(int code)
{
    return std::find(std::begin(kLookedUp), std::end(kLookedUp), code) != std::end(kLookedUp);
}

}  // namespace KelvoAI
