// The block ciphers with AVX2: eight blocks per vector. This file alone is built for AVX2
// (see CMakeLists.txt); the buffer functions call it only when the CPU reports AVX2.

#include "package/npk_cipher_simd.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include "package/npk_cipher_lanes.h"

namespace {

struct SC_Avx2
{
    typedef __m256i V;
    static const size_t kWidth = 8;

    // As with SSE2, within each 128-bit half: the halves hold blocks 0-1 and 2-3 of the first
    // load and 4-5 and 6-7 of the second; store undoes exactly that order.
    static NPK_LANE_INLINE void load(const unsigned char* p, V& y, V& z)
    {
        const V a = _mm256_shuffle_epi32(_mm256_loadu_si256((const __m256i*)p), _MM_SHUFFLE(3, 1, 2, 0));
        const V b = _mm256_shuffle_epi32(_mm256_loadu_si256((const __m256i*)(p + 32)), _MM_SHUFFLE(3, 1, 2, 0));
        y = _mm256_unpacklo_epi64(a, b);
        z = _mm256_unpackhi_epi64(a, b);
    }
    static NPK_LANE_INLINE void store(unsigned char* p, V y, V z)
    {
        _mm256_storeu_si256((__m256i*)p, _mm256_shuffle_epi32(_mm256_unpacklo_epi64(y, z), _MM_SHUFFLE(3, 1, 2, 0)));
        _mm256_storeu_si256((__m256i*)(p + 32),
                            _mm256_shuffle_epi32(_mm256_unpackhi_epi64(y, z), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    static NPK_LANE_INLINE V set1(uint32_t v) { return _mm256_set1_epi32((int)v); }
    static NPK_LANE_INLINE V add(V a, V b) { return _mm256_add_epi32(a, b); }
    static NPK_LANE_INLINE V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    static NPK_LANE_INLINE V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
    template <int N>
    static NPK_LANE_INLINE V sll(V a)
    {
        return _mm256_slli_epi32(a, N);
    }
    template <int N>
    static NPK_LANE_INLINE V srl(V a)
    {
        return _mm256_srli_epi32(a, N);
    }
};

}  // namespace

size_t npk_lanes_avx2(E_NpkLaneCipher cipher, unsigned char* buffer, size_t blocks, const uint32_t key[4])
{
    return npk_lanes::run<SC_Avx2>(cipher, buffer, blocks, key);
}

#else

size_t npk_lanes_avx2(E_NpkLaneCipher, unsigned char*, size_t, const uint32_t*) { return 0; }

#endif
