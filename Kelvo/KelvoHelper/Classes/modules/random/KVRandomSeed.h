#ifndef __KV_RANDOM_SEED_H__
#define __KV_RANDOM_SEED_H__

#include <cstdint>

namespace KelvoHelper {

// Where the program's random generators take their first seed: randomInt's reseeding chain, the
// C library generator of the board and drop rolls, and the board AI engine's start. It is the
// engine clock's seconds unless the run fixed a seed (the client's --seed), which makes every
// draw of a run repeat.
class CKVRandomSeed
{
public:
    // Fixes the seed for the rest of the process and seeds the C library generator and the
    // engine's own generator (particles and other engine-side draws) from it.
    static void fixSeed(uint32_t seed);
    static bool isFixed();
    // The fixed seed, else the engine clock's seconds (0 when the clock cannot be read).
    static unsigned int firstSeed();

#ifdef TARNELS_TEST_HOOKS
    // Back to the clock.
    static void clearFixedSeed();
#endif
};

}  // namespace KelvoHelper

#endif
