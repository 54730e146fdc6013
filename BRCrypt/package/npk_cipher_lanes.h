#ifndef __BR_NPK_CIPHER_LANES_H__
#define __BR_NPK_CIPHER_LANES_H__

// TEA and XXTEA over many 8-byte blocks at once, written once for every instruction set.
// Blocks are enciphered independently under one key, so a vector can hold the first word of
// kWidth blocks and a second vector their second words: each instruction then does one step of
// kWidth blocks. kGroup such pairs are kept in flight so that the rounds of different pairs
// overlap instead of waiting on each other.
//
// Ops is a struct of static functions over one vector type V for one instruction set:
// kWidth, load/store (splitting blocks into the two word vectors and back, unaligned), set1,
// add, sub, xor_ and sll<N>/srl<N>. Include this only from the file built for that set, with
// Ops in an unnamed namespace, so no code compiled for a wider set is shared with callers.

#include <cstddef>
#include <cstdint>

#include "package/npk_cipher_simd.h"

// Forced even in unoptimised builds, where the many small steps would otherwise each be a call.
#define NPK_LANE_INLINE inline __attribute__((always_inline))

namespace npk_lanes {

const uint32_t kDelta = 0x9E3779B9u;
const int kRounds = 32;  // TEA's cycles, and XXTEA's 6 + 52 / 2 rounds for two words
const int kGroup = 4;

// The per-round values every block shares, broadcast once per call.
template <class Ops>
struct SC_Rounds
{
    typename Ops::V sum[kRounds];
    typename Ops::V first[kRounds];   // XXTEA: the key word of the first step of the round
    typename Ops::V second[kRounds];  // and of the second
    typename Ops::V k[4];             // TEA: the key words
};

template <class Ops>
void prepare(SC_Rounds<Ops>& r, E_NpkLaneCipher cipher, const uint32_t key[4])
{
    const bool decode = cipher == NPK_LANES_TEA_DECODE || cipher == NPK_LANES_XXTEA_DECODE;
    for (int i = 0; i < 4; ++i) r.k[i] = Ops::set1(key[i]);
    for (int n = 0; n < kRounds; ++n) {
        const uint32_t sum = kDelta * (uint32_t)(decode ? kRounds - n : n + 1);
        const uint32_t e = (sum >> 2) & 3;
        r.sum[n] = Ops::set1(sum);
        // Encoding steps word 0 then word 1; decoding undoes them in the opposite order.
        r.first[n] = Ops::set1(key[decode ? 1 ^ e : e]);
        r.second[n] = Ops::set1(key[decode ? e : 1 ^ e]);
    }
}

// With two words each step mixes the block's other word with itself.
template <class Ops>
NPK_LANE_INLINE typename Ops::V xxteaMix(typename Ops::V w, typename Ops::V sum, typename Ops::V k)
{
    const typename Ops::V shifts = Ops::add(Ops::xor_(Ops::template srl<5>(w), Ops::template sll<2>(w)),
                                            Ops::xor_(Ops::template srl<3>(w), Ops::template sll<4>(w)));
    return Ops::xor_(shifts, Ops::add(Ops::xor_(sum, w), Ops::xor_(k, w)));
}

template <class Ops>
NPK_LANE_INLINE typename Ops::V teaMix(typename Ops::V w, typename Ops::V sum, typename Ops::V ka, typename Ops::V kb)
{
    return Ops::xor_(Ops::xor_(Ops::add(Ops::template sll<4>(w), ka), Ops::add(w, sum)),
                     Ops::add(Ops::template srl<5>(w), kb));
}

// Runs G vector pairs (G * kWidth blocks) starting at p.
template <class Ops, int G>
inline void runPairs(E_NpkLaneCipher cipher, unsigned char* p, const SC_Rounds<Ops>& r)
{
    typedef typename Ops::V V;
    const size_t bytes = Ops::kWidth * 8;
    V y[G], z[G];
    for (int g = 0; g < G; ++g) Ops::load(p + g * bytes, y[g], z[g]);
    switch (cipher) {
    case NPK_LANES_TEA_ENCODE:
        for (int n = 0; n < kRounds; ++n) {
            for (int g = 0; g < G; ++g) y[g] = Ops::add(y[g], teaMix<Ops>(z[g], r.sum[n], r.k[0], r.k[1]));
            for (int g = 0; g < G; ++g) z[g] = Ops::add(z[g], teaMix<Ops>(y[g], r.sum[n], r.k[2], r.k[3]));
        }
        break;
    case NPK_LANES_TEA_DECODE:
        for (int n = 0; n < kRounds; ++n) {
            for (int g = 0; g < G; ++g) z[g] = Ops::sub(z[g], teaMix<Ops>(y[g], r.sum[n], r.k[2], r.k[3]));
            for (int g = 0; g < G; ++g) y[g] = Ops::sub(y[g], teaMix<Ops>(z[g], r.sum[n], r.k[0], r.k[1]));
        }
        break;
    case NPK_LANES_XXTEA_ENCODE:
        for (int n = 0; n < kRounds; ++n) {
            for (int g = 0; g < G; ++g) y[g] = Ops::add(y[g], xxteaMix<Ops>(z[g], r.sum[n], r.first[n]));
            for (int g = 0; g < G; ++g) z[g] = Ops::add(z[g], xxteaMix<Ops>(y[g], r.sum[n], r.second[n]));
        }
        break;
    case NPK_LANES_XXTEA_DECODE:
        for (int n = 0; n < kRounds; ++n) {
            for (int g = 0; g < G; ++g) z[g] = Ops::sub(z[g], xxteaMix<Ops>(y[g], r.sum[n], r.first[n]));
            for (int g = 0; g < G; ++g) y[g] = Ops::sub(y[g], xxteaMix<Ops>(z[g], r.sum[n], r.second[n]));
        }
        break;
    }
    for (int g = 0; g < G; ++g) Ops::store(p + g * bytes, y[g], z[g]);
}

template <class Ops>
size_t run(E_NpkLaneCipher cipher, unsigned char* buffer, size_t blocks, const uint32_t key[4])
{
    const size_t width = Ops::kWidth;
    if (!buffer || blocks < width) return 0;
    SC_Rounds<Ops> rounds;
    prepare(rounds, cipher, key);
    size_t done = 0;
    for (; blocks - done >= kGroup * width; done += kGroup * width) {
        runPairs<Ops, kGroup>(cipher, buffer + done * 8, rounds);
    }
    for (; blocks - done >= width; done += width) runPairs<Ops, 1>(cipher, buffer + done * 8, rounds);
    return done;
}

}  // namespace npk_lanes

#endif
