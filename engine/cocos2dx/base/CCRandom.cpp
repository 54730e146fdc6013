/*
 * Keeps one 64-bit state shared by all callers: seed replaces it, nextU32 advances it, and next01
 * draws from the same sequence through nextU32.
 */
#include "base/CCRandom.h"

NS_CC_BEGIN

namespace {
// splitmix64 seeding into xorshift64*: small, fast, and the same sequence on every machine.
uint64_t s_state = 0x853c49e6748fea9bULL;
}

void CCRandom::seed(uint64_t s)
{
    uint64_t z = s + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    s_state = z ^ (z >> 31);
    // The shift and xor steps turn zero into zero, so a zero state would yield 0 forever.
    if (s_state == 0) s_state = 0x853c49e6748fea9bULL;
}

uint32_t CCRandom::nextU32()
{
    s_state ^= s_state >> 12;
    s_state ^= s_state << 25;
    s_state ^= s_state >> 27;
    return static_cast<uint32_t>((s_state * 0x2545F4914F6CDD1DULL) >> 32);
}

float CCRandom::next01()
{
    // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216,
    // so rounding cannot reach 1.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

NS_CC_END
