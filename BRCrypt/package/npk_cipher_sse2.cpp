// The block ciphers with SSE2, which every x86-64 CPU has: four blocks per vector.

#include "package/npk_cipher_simd.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "package/npk_cipher_lanes.h"

namespace {

struct SC_Sse2
{
    typedef __m128i V;
    static const size_t kWidth = 4;

    // Blocks (y0 z0 y1 z1)(y2 z2 y3 z3) become (y0 y1 y2 y3) and (z0 z1 z2 z3), and back.
    static NPK_LANE_INLINE void load(const unsigned char* p, V& y, V& z)
    {
        const V a = _mm_shuffle_epi32(_mm_loadu_si128((const __m128i*)p), _MM_SHUFFLE(3, 1, 2, 0));
        const V b = _mm_shuffle_epi32(_mm_loadu_si128((const __m128i*)(p + 16)), _MM_SHUFFLE(3, 1, 2, 0));
        y = _mm_unpacklo_epi64(a, b);
        z = _mm_unpackhi_epi64(a, b);
    }
    static NPK_LANE_INLINE void store(unsigned char* p, V y, V z)
    {
        _mm_storeu_si128((__m128i*)p, _mm_shuffle_epi32(_mm_unpacklo_epi64(y, z), _MM_SHUFFLE(3, 1, 2, 0)));
        _mm_storeu_si128((__m128i*)(p + 16), _mm_shuffle_epi32(_mm_unpackhi_epi64(y, z), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    static NPK_LANE_INLINE V set1(uint32_t v) { return _mm_set1_epi32((int)v); }
    static NPK_LANE_INLINE V add(V a, V b) { return _mm_add_epi32(a, b); }
    static NPK_LANE_INLINE V sub(V a, V b) { return _mm_sub_epi32(a, b); }
    static NPK_LANE_INLINE V xor_(V a, V b) { return _mm_xor_si128(a, b); }
    template <int N>
    static NPK_LANE_INLINE V sll(V a)
    {
        return _mm_slli_epi32(a, N);
    }
    template <int N>
    static NPK_LANE_INLINE V srl(V a)
    {
        return _mm_srli_epi32(a, N);
    }
};

}  // namespace

size_t npk_lanes_sse2(E_NpkLaneCipher cipher, unsigned char* buffer, size_t blocks, const uint32_t key[4])
{
    return npk_lanes::run<SC_Sse2>(cipher, buffer, blocks, key);
}

#else

size_t npk_lanes_sse2(E_NpkLaneCipher, unsigned char*, size_t, const uint32_t*) { return 0; }

#endif
