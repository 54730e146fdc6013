/*
 * Enciphers and deciphers buffers in place with TEA or two-word XXTEA under a 128-bit key. Each
 * buffer function hands runBuffer a vector cipher id with the matching one-block and one-byte
 * functions; runBuffer offers whole blocks to the widest vector code first, finishes the rest one
 * block at a time and then treats the tail. Blocks do not depend on each other, which lets vector
 * and scalar code split a buffer. The chosen path is shared by all threads through an atomic.
 */
#include "package/npk.h"

#include <atomic>

#include "package/npk_cipher_simd.h"

namespace {

// These two must equal kDelta and kRounds in npk_cipher_lanes.h, or vector and scalar blocks of
// one buffer would no longer match.
const uint32_t kDelta = 0x9E3779B9u;
const int kCycles = 32;
// The pads for trailing bytes, with their terminators.
const unsigned char kTeaPad[8] = {'X', 'b', 'Y', '!', 'V', 't', 'Q', 0};
const unsigned char kXxteaPad[8] = {'J', 'l', 'Z', 'x', 'U', 'j', 'P', 0};

// Assembles the word low byte first, so the result depends on neither the host's byte order nor
// the alignment of p.
inline uint32_t load(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline void store(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

// The trailing-byte step is its own inverse.
inline unsigned char padByte(unsigned char c, int p, const SC_NpkKey& key, const unsigned char* pad)
{
    // The remainder is taken on the signed value, which changes the result: 0xFFFFFFFF is -1 here
    // and gives the byte 0xFF, while unsigned it would give 0.
    const int32_t kp = (int32_t)key.k[p % 4];
    return (unsigned char)(c ^ pad[p] ^ (unsigned char)(kp % 255));
}

inline uint32_t mx(uint32_t y, uint32_t z, uint32_t sum, uint32_t p, uint32_t e, const SC_NpkKey& key)
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key.k[(p & 3) ^ e] ^ z));
}

typedef void (*BlockFn)(unsigned char*, const SC_NpkKey&);
typedef unsigned char (*ByteFn)(unsigned char, int, const SC_NpkKey&);

E_NpkCipherPath bestPath()
{
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
    // Makes the feature queries below valid even if a static initialiser gets here first.
    __builtin_cpu_init();
#if defined(NPK_BUILT_AVX2)
    if (__builtin_cpu_supports("avx2")) return NPK_CIPHER_AVX2;
#endif
    if (__builtin_cpu_supports("sse2")) return NPK_CIPHER_SSE2;
#endif
    return NPK_CIPHER_SCALAR;
}

// Chosen at the first buffer call; -1 until then. Readers may run on several threads.
std::atomic<int> s_path(-1);

E_NpkCipherPath currentPath()
{
    // Relaxed order is enough because the number stands alone and publishes no other data; threads
    // racing at the first call compute the same best path.
    int path = s_path.load(std::memory_order_relaxed);
    if (path < 0) {
        path = bestPath();
        s_path.store(path, std::memory_order_relaxed);
    }
    return (E_NpkCipherPath)path;
}

// The vector code takes the leading whole blocks; the scalar code the blocks it leaves and
// the trailing bytes.
void runBuffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains, E_NpkLaneCipher lanes,
               BlockFn block, ByteFn byte)
{
    if (!buffer) return;
    const size_t blocks = size / 8;
    const E_NpkCipherPath path = currentPath();
    size_t done = 0;
    // For 100 bytes there are 12 blocks: AVX2 takes 8, SSE2 is offered the 4 from byte 64 on, and
    // the scalar loop does what is left up to byte 96.
    if (path == NPK_CIPHER_AVX2) done += npk_lanes_avx2(lanes, buffer, blocks, key.k);
    if (path == NPK_CIPHER_AVX2 || path == NPK_CIPHER_SSE2)
        done += npk_lanes_sse2(lanes, buffer + done * 8, blocks - done, key.k);
    const size_t whole = blocks * 8;
    for (size_t i = done * 8; i < whole; i += 8) block(buffer + i, key);
    if (!cipherRemains) return;
    const int r = (int)(size - whole);
    // Pad positions count down to 0 at the last byte, so 4 trailing bytes use 3, 2, 1, 0. With at
    // most 7 such bytes, the pad's terminator is not reached from here.
    for (int i = 0; i < r; ++i) buffer[whole + i] = byte(buffer[whole + i], r - 1 - i, key);
}

}  // namespace

bool npk_cipher_path_supported(E_NpkCipherPath path)
{
    switch (path) {
    case NPK_CIPHER_SCALAR:
        return true;
    case NPK_CIPHER_SSE2:
        // Any vector path implies SSE2, since bestPath tests for the wider set first.
        return bestPath() != NPK_CIPHER_SCALAR;
    case NPK_CIPHER_AVX2:
        return bestPath() == NPK_CIPHER_AVX2;
    }
    return false;
}

E_NpkCipherPath npk_cipher_best_path()
{
    return bestPath();
}

E_NpkCipherPath npk_cipher_path()
{
    return currentPath();
}

bool npk_cipher_set_path(E_NpkCipherPath path)
{
    if (!npk_cipher_path_supported(path)) return false;
    s_path.store(path, std::memory_order_relaxed);
    return true;
}

void tea_encode(unsigned char* block, const SC_NpkKey& key)
{
    uint32_t y = load(block), z = load(block + 4), sum = 0;
    for (int n = 0; n < kCycles; ++n) {
        sum += kDelta;
        y += ((z << 4) + key.k[0]) ^ (z + sum) ^ ((z >> 5) + key.k[1]);
        // Mixes in the y just updated above, so tea_decode has to undo z before y.
        z += ((y << 4) + key.k[2]) ^ (y + sum) ^ ((y >> 5) + key.k[3]);
    }
    store(block, y);
    store(block + 4, z);
}

void tea_decode(unsigned char* block, const SC_NpkKey& key)
{
    // Starts at the sum encoding ended with, 32 times kDelta modulo 2^32, or 0xC6EF3720, and steps
    // it down after each cycle.
    uint32_t y = load(block), z = load(block + 4), sum = kDelta * (uint32_t)kCycles;
    for (int n = 0; n < kCycles; ++n) {
        z -= ((y << 4) + key.k[2]) ^ (y + sum) ^ ((y >> 5) + key.k[3]);
        y -= ((z << 4) + key.k[0]) ^ (z + sum) ^ ((z >> 5) + key.k[1]);
        sum -= kDelta;
    }
    store(block, y);
    store(block + 4, z);
}

// Corrected block TEA over n = 2 words: 6 + 52 / 2 rounds.
void xxtea_encode(unsigned char* block, const SC_NpkKey& key)
{
    uint32_t v0 = load(block), v1 = load(block + 4), sum = 0;
    uint32_t z = v1, y;
    for (int rounds = 6 + 52 / 2; rounds > 0; --rounds) {
        sum += kDelta;
        // Selects the key words of the round: the first sum, 0x9E3779B9, gives e = 2, so word 0
        // uses k[2] and word 1 uses k[3].
        const uint32_t e = (sum >> 2) & 3;
        y = v1;
        // With two words both neighbours are the same one, so y and z are equal in each step; the
        // vector code relies on this and passes a single word.
        z = v0 += mx(y, z, sum, 0, e, key);
        y = v0;
        z = v1 += mx(y, z, sum, 1, e, key);
    }
    store(block, v0);
    store(block + 4, v1);
}

void xxtea_decode(unsigned char* block, const SC_NpkKey& key)
{
    uint32_t v0 = load(block), v1 = load(block + 4);
    uint32_t sum = kDelta * (uint32_t)(6 + 52 / 2);
    uint32_t y = v0, z;
    for (int rounds = 6 + 52 / 2; rounds > 0; --rounds) {
        const uint32_t e = (sum >> 2) & 3;
        z = v0;
        // Word 1 was changed last in encoding, so it is restored first, while v0 still holds the
        // value it was mixed with.
        y = v1 -= mx(y, z, sum, 1, e, key);
        z = v1;
        y = v0 -= mx(y, z, sum, 0, e, key);
        sum -= kDelta;
    }
    store(block, v0);
    store(block + 4, v1);
}

// p must be 0 to 7, as it indexes the pad directly; the key word repeats after four positions.
unsigned char tea_encode_byte(unsigned char c, int p, const SC_NpkKey& key)
{
    return padByte(c, p, key, kTeaPad);
}

unsigned char tea_decode_byte(unsigned char c, int p, const SC_NpkKey& key)
{
    return padByte(c, p, key, kTeaPad);
}

unsigned char xxtea_encode_byte(unsigned char c, int p, const SC_NpkKey& key)
{
    return padByte(c, p, key, kXxteaPad);
}

unsigned char xxtea_decode_byte(unsigned char c, int p, const SC_NpkKey& key)
{
    return padByte(c, p, key, kXxteaPad);
}

// The lane id and both function pointers must name the same cipher and direction, because one
// buffer may pass through all three.
void tea_encode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains)
{
    runBuffer(buffer, size, key, cipherRemains, NPK_LANES_TEA_ENCODE, tea_encode, tea_encode_byte);
}

void tea_decode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains)
{
    runBuffer(buffer, size, key, cipherRemains, NPK_LANES_TEA_DECODE, tea_decode, tea_decode_byte);
}

void xxtea_encode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains)
{
    runBuffer(buffer, size, key, cipherRemains, NPK_LANES_XXTEA_ENCODE, xxtea_encode, xxtea_encode_byte);
}

// Needs the size and cipherRemains used for encoding: pad positions count from the end, so cutting
// the buffer elsewhere than at a multiple of 8 bytes would garble it.
void xxtea_decode_buffer(unsigned char* buffer, size_t size, const SC_NpkKey& key, bool cipherRemains)
{
    runBuffer(buffer, size, key, cipherRemains, NPK_LANES_XXTEA_DECODE, xxtea_decode, xxtea_decode_byte);
}
