/*
 * Holds the process's first random seed: once fixSeed has stored one, firstSeed returns it, else
 * it reads the engine clock.
 */
#include "modules/random/KVRandomSeed.h"

#include <cstdlib>

#include "base/CCRandom.h"
#include "modules/time/KVTime.h"

namespace KelvoHelper {

namespace {
// Kept apart from s_nSeed because 0 is a seed that can be fixed.
bool s_bFixed = false;
uint32_t s_nSeed = 0;
}  // namespace

void CKVRandomSeed::fixSeed(uint32_t seed)
{
    s_bFixed = true;
    s_nSeed = seed;
    srand(seed);
    cocos2d::CCRandom::seed(seed);
}

bool CKVRandomSeed::isFixed()
{
    return s_bFixed;
}

unsigned int CKVRandomSeed::firstSeed()
{
    if (s_bFixed) return s_nSeed;
    long now = 0;
    CKVTime::getLocalTime(&now);
    return (unsigned int)now;
}

#ifdef TARNELS_TEST_HOOKS
void CKVRandomSeed::clearFixedSeed()
{
    s_bFixed = false;
    s_nSeed = 0;
}
#endif

}  // namespace KelvoHelper
