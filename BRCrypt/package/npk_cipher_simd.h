#ifndef __BR_NPK_CIPHER_SIMD_H__
#define __BR_NPK_CIPHER_SIMD_H__

// The vector block ciphers behind the buffer functions of npk.h. Internal to the package
// library: callers go through the buffer functions, which choose the instruction set.

#include <cstddef>
#include <cstdint>

enum E_NpkLaneCipher
{
    NPK_LANES_TEA_ENCODE,
    NPK_LANES_TEA_DECODE,
    NPK_LANES_XXTEA_ENCODE,
    NPK_LANES_XXTEA_DECODE,
};

// Each runs the cipher over the leading whole 8-byte blocks of buffer, as many as fill its
// vectors, and returns how many blocks it did; the caller finishes the rest. The buffer needs
// no alignment. They return 0 where the instruction set was not built in; only call the AVX2
// one on a CPU that reports AVX2.
size_t npk_lanes_sse2(E_NpkLaneCipher cipher, unsigned char* buffer, size_t blocks, const uint32_t key[4]);
size_t npk_lanes_avx2(E_NpkLaneCipher cipher, unsigned char* buffer, size_t blocks, const uint32_t key[4]);

#endif
