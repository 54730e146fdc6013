#ifndef __CC_RANDOM_H__
#define __CC_RANDOM_H__

#include <cstdint>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// The engine layer's own generator. The layer never touches rand()/srand(), which belong to the
// program, so engine effects cannot shift the program's random sequence.
class CCRandom
{
public:
    static void seed(uint64_t s);
    static uint32_t nextU32();
    // Uniform in [0, 1).
    static float next01();
};

NS_CC_END

#endif
