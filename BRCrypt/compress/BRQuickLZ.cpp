/*
 * Packs data into a single QuickLZ level 1 block and unpacks it. compress() lets compressCore()
 * build the body in a temporary, stores the data plain when that gains too little, and then fills
 * in the header; decompress() checks the header before decompressCore() reads the body. Coder and
 * decoder each rebuild the same table of hash slots from the plain bytes, so a change to what one
 * of them hashes, or when, must be made in the other too.
 */
#include "compress/BRQuickLZ.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace brqlz {
namespace {

const uint32_t kHashValues = 4096;
const size_t kCwordLen = 4;
// A match has to start at least 3 bytes back, because the decoder can only hash a position once
// its 3 bytes are decoded.
const int64_t kMinOffset = 2;
const int64_t kUnconditionalMatchLen = 6;
const int64_t kUncompressedEnd = 4;
const unsigned char kLevelBits = 1 << 2;
const unsigned char kFixedBit = 1 << 6;

inline uint32_t read3(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
}

inline uint32_t read4(const unsigned char* p)
{
    return read3(p) | ((uint32_t)p[3] << 24);
}

inline void writeLE(unsigned char* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) p[i] = (unsigned char)(v >> (8 * i));
}

inline uint32_t hashOf(uint32_t v)
{
    // Folds 24 bits into a slot from 0 to 4095: 0x123456 gives 0x123 ^ 0x456 = 0x575.
    return ((v >> 12) ^ v) & (kHashValues - 1);
}

// True when the n bytes after p equal *p.
inline bool same(const unsigned char* p, size_t n)
{
    while (n > 0 && p[n] == p[0]) --n;
    return n == 0;
}

struct CompressSlot
{
    int64_t offset;  // -1 until a position lands in the slot
    uint32_t cache;  // the 3 bytes at offset
};

// Writes control words and items after the header; returns the body length, or 0 when the
// data does not shrink enough to be worth it (the block is then stored).
size_t compressCore(const unsigned char* source, size_t size, unsigned char* destination)
{
    std::vector<CompressSlot> table(kHashValues, CompressSlot{-1, 0});
    const int64_t lastByte = (int64_t)size - 1;
    // Matches may start only up to here, which keeps the last bytes literal; an input of 10 bytes
    // or fewer goes straight to the tail loop.
    const int64_t lastMatchStart = lastByte - kUnconditionalMatchLen - kUncompressedEnd;
    int64_t src = 0;
    size_t cwordPtr = 0;
    size_t dst = kCwordLen;
    // The top bit is a marker that moves down one place per item; when it reaches bit 0, 31 items
    // are collected and the word is full.
    uint32_t cword = 1u << 31;
    uint32_t fetch = 0;
    unsigned lits = 0;

    if (src <= lastMatchStart) fetch = read3(source);
    while (src <= lastMatchStart) {
        if ((cword & 1) == 1) {
            // Gives up past the middle if less than about 1/32 is saved: at src 640 of 1000, more
            // than 620 bytes written ends the attempt.
            if (src > (int64_t)(size >> 1) && (int64_t)dst > src - (src >> 5)) return 0;
            writeLE(destination + cwordPtr, (cword >> 1) | (1u << 31), 4);
            cwordPtr = dst;
            dst += kCwordLen;
            cword = 1u << 31;
            fetch = read3(source + src);
        }
        uint32_t hash = hashOf(fetch);
        const uint32_t cached = fetch ^ table[hash].cache;
        table[hash].cache = fetch;
        const int64_t o = table[hash].offset;
        table[hash].offset = src;

        // A run of one byte may match at distance 1: the decoder has not hashed src - 1 yet, but
        // its slot holds src - 3, which has the same bytes. The three literals before it ensure
        // that src - 3 was hashed.
        if (cached == 0 && o >= 0 &&
            (src - o > kMinOffset || (src == o + 1 && lits >= 3 && src > 3 && same(source + src - 3, 6)))) {
            hash <<= 4;
            cword = (cword >> 1) | (1u << 31);
            if (source[o + 3] != source[src + 3]) {
                writeLE(destination + dst, (3 - 2) | hash, 2);
                src += 3;
                dst += 2;
            } else {
                const int64_t oldSrc = src;
                src += 4;
                if (source[o + (src - oldSrc)] == source[src]) {
                    src++;
                    if (source[o + (src - oldSrc)] == source[src]) {
                        // Caps the match so that 4 bytes stay after it and the length fits a byte:
                        // for size 1000 and oldSrc 900, 999 - 4 - 900 + 1 = 96, ending at 995.
                        const int64_t q = lastByte - kUncompressedEnd - (src - 5) + 1;
                        const int64_t remaining = q > 255 ? 255 : q;
                        src++;
                        while (source[o + (src - oldSrc)] == source[src] && src - oldSrc < remaining) src++;
                    }
                }
                const uint32_t matchlen = (uint32_t)(src - oldSrc);
                // Lengths 3 to 17 go as 1 to 15 in the low 4 bits, so slot 0x123 with length 10
                // becomes 0x1238; a 0 there says that a third byte holds the length.
                if (matchlen < 18) {
                    writeLE(destination + dst, (matchlen - 2) | hash, 2);
                    dst += 2;
                } else {
                    writeLE(destination + dst, (matchlen << 16) | hash, 3);
                    dst += 3;
                }
            }
            fetch = read3(source + src);
            lits = 0;
        } else {
            lits++;
            destination[dst++] = source[src++];
            cword >>= 1;
            fetch = read3(source + src);
        }
    }
    while (src <= lastByte) {
        if ((cword & 1) == 1) {
            writeLE(destination + cwordPtr, (cword >> 1) | (1u << 31), 4);
            cwordPtr = dst;
            dst += kCwordLen;
            cword = 1u << 31;
        }
        destination[dst++] = source[src++];
        cword >>= 1;
    }
    while ((cword & 1) != 1) cword >>= 1;
    writeLE(destination + cwordPtr, (cword >> 1) | (1u << 31), 4);
    // The size readers take 9 bytes, so no block is shorter.
    return dst < 9 ? 9 : dst;
}

void updateHashUpto(std::vector<int64_t>& table, int64_t& lastHashed, int64_t max, const unsigned char* dst)
{
    while (lastHashed < max) {
        ++lastHashed;
        table[hashOf(read3(dst + lastHashed))] = lastHashed;
    }
}

bool decompressCore(const unsigned char* source, size_t headerSize, size_t compressedSize, unsigned char* destination,
                    size_t plainSize)
{
    // Counts the literals before the next match from the low 4 control bits: 0100 gives 2, and
    // 0000 gives 4.
    static const uint32_t bitlut[16] = {4, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};
    std::vector<int64_t> table(kHashValues, -1);
    const int64_t lastSrc = (int64_t)compressedSize - 1;
    const int64_t lastDst = (int64_t)plainSize - 1;
    const int64_t lastMatchStart = lastDst - kUnconditionalMatchLen - kUncompressedEnd;
    int64_t src = (int64_t)headerSize;
    int64_t dst = 0;
    int64_t lastHashed = -1;
    uint32_t cword = 1;

    for (;;) {
        if (cword == 1) {
            if (src + (int64_t)kCwordLen - 1 > lastSrc) return false;
            cword = read4(source + src);
            src += kCwordLen;
        }
        if (src + 4 - 1 > lastSrc) return false;
        const uint32_t fetch = read4(source + src);

        if ((cword & 1) == 1) {
            cword >>= 1;
            const int64_t from = table[(fetch >> 4) & 0xfff];
            int64_t matchlen;
            if ((fetch & 0xf) != 0) {
                matchlen = (fetch & 0xf) + 2;
                src += 2;
            } else {
                matchlen = source[src + 2];
                src += 3;
            }
            if (from < 0 || from > dst - kMinOffset - 1) return false;
            if (matchlen > lastDst - dst - kUncompressedEnd + 1) return false;
            // Goes byte by byte because source and target may overlap: from 3 back, a length of 9
            // repeats the 3 bytes three times.
            for (int64_t i = 0; i < matchlen; ++i) destination[dst + i] = destination[from + i];
            dst += matchlen;
            updateHashUpto(table, lastHashed, dst - matchlen, destination);
            // Skips the positions inside the match, since the coder enters only its start in the
            // table.
            lastHashed = dst - 1;
        } else if (dst < lastMatchStart) {
            const uint32_t n = bitlut[cword & 0xf];
            // Copies 4 bytes whatever n is; the surplus is overwritten by the next item, and dst
            // is still far enough from the end.
            memcpy(destination + dst, source + src, 4);
            cword >>= n;
            dst += n;
            src += n;
            updateHashUpto(table, lastHashed, dst - 3, destination);
        } else {
            while (dst <= lastDst) {
                if (cword == 1) {
                    // Only literals are left, so the control word is stepped over unread and up to
                    // 31 more bytes follow.
                    src += kCwordLen;
                    cword = 1u << 31;
                }
                if (src > lastSrc) return false;
                destination[dst++] = source[src++];
                cword >>= 1;
            }
            return true;
        }
    }
}

}  // namespace

size_t compress(const unsigned char* src, size_t size, unsigned char* dst, size_t room)
{
    if (size == 0 || size >= kMaxInput) return 0;
    // Both sizes must fit one byte in the short header: 215 literals need 7 control words, so at
    // most 215 + 28 + 3 = 246.
    const size_t base = size < 216 ? 3 : 9;
    std::vector<unsigned char> block(base + size + kOverhead, 0);
    size_t length = base + compressCore(src, size, block.data() + base);
    unsigned char compressed = 1;
    if (length == base) {
        memcpy(block.data() + base, src, size);
        length = base + size;
        compressed = 0;
    }
    if (length > room) return 0;
    if (base == 3) {
        block[0] = compressed;
        block[1] = (unsigned char)length;
        block[2] = (unsigned char)size;
    } else {
        block[0] = (unsigned char)(2 | compressed);
        writeLE(block.data() + 1, (uint32_t)length, 4);
        writeLE(block.data() + 5, (uint32_t)size, 4);
    }
    block[0] |= kLevelBits | kFixedBit;
    memcpy(dst, block.data(), length);
    return length;
}

bool readHeader(const unsigned char* src, size_t length, size_t& headerSize, size_t& compressedSize, size_t& plainSize)
{
    if (!src || length < 1) return false;
    const bool longHeader = (src[0] & 2) != 0;
    headerSize = longHeader ? 9 : 3;
    if (length < headerSize) return false;
    if (longHeader) {
        compressedSize = read4(src + 1);
        plainSize = read4(src + 5);
    } else {
        compressedSize = src[1];
        plainSize = src[2];
    }
    return true;
}

bool decompress(const unsigned char* src, size_t length, unsigned char* dst, size_t room, size_t& plainSize)
{
    size_t headerSize = 0;
    size_t compressedSize = 0;
    size_t size = 0;
    if (!readHeader(src, length, headerSize, compressedSize, size)) return false;
    // Only single level-1 blocks without streaming history are ours.
    if ((src[0] & 0xFC) != (kLevelBits | kFixedBit)) return false;
    // These bounds are what decompressCore() relies on: compressedSize limits its reads, size its
    // writes.
    if (compressedSize < headerSize || compressedSize > length || size > room) return false;
    if ((src[0] & 1) == 0) {
        if (compressedSize != headerSize + size) return false;
        if (size) memcpy(dst, src + headerSize, size);
    } else if (size == 0 || !decompressCore(src, headerSize, compressedSize, dst, size)) {
        return false;
    }
    plainSize = size;
    return true;
}

}  // namespace brqlz
