/*
 * Compresses with LZO1X-1 and appends the plain length, and decodes with the bounds-checked
 * decoder. init() has to run first, because it sets up the library; compressBuffer() then works in
 * a shared work area, so two calls must not overlap. outLength is the caller's room on entry and
 * is changed only on success.
 */
#include "compress/BRLzoCompress.h"

#include <lzo/lzo1x.h>

#include <cstdint>
#include <vector>

#include "base/CCConsole.h"

namespace {

// One work area serves every LZO compressor (main thread only). Aligned as LZO asks.
lzo_align_t s_workArea[(LZO1X_1_MEM_COMPRESS + sizeof(lzo_align_t) - 1) / sizeof(lzo_align_t)];

// Counts in 64 bits so that a length near the 32-bit limit does not wrap; 1000 bytes give 1000 +
// 62 + 64 + 3 = 1129.
uint64_t lzoBound(uint64_t n)
{
    return n + n / 16 + 64 + 3;
}

}  // namespace

bool BRLzoCompress::init()
{
    if (lzo_init() != LZO_E_OK) {
        cocos2d::CCLog("internal error - lzo_init() failed !!!\n");
        cocos2d::CCLog("(this usually indicates a compiler bug - try recompiling\nwithout optimizations, and enable '-DLZO_DEBUG' for diagnostics)\n");
        return false;
    }
    return true;
}

unsigned BRLzoCompress::getMaxCompressBufferSize(const unsigned char* /*in*/, unsigned length)
{
    // The 71 is the 64 + 3 of lzoBound() plus 4 bytes for the length trailer, so 1000 bytes give
    // 1133.
    return length + length / 16 + 71;
}

bool BRLzoCompress::compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!in && length) {
        cocos2d::CCLog("internal error - compression failed: %d\n", LZO_E_ERROR);
        return false;
    }
    static const unsigned char none = 0;
    const unsigned char* src = in ? in : &none;
    // The coder itself never checks its output room: give it the full bound, in a temporary
    // when the caller's room is smaller.
    const unsigned room = out ? outLength : 0;
    std::vector<unsigned char> temp;
    unsigned char* dst = out;
    if ((uint64_t)room < lzoBound(length) + 4) {
        temp.resize(lzoBound(length) + 4);
        dst = temp.data();
    }
    lzo_uint written = 0;
    int rc = lzo1x_1_compress(src, length, dst, &written, s_workArea);
    if (rc != LZO_E_OK) {
        cocos2d::CCLog("internal error - compression failed: %d\n", rc);
        return false;
    }
    // The coder may have worked in the temporary, so the real fit, trailer included, is checked
    // before anything is copied to out.
    if ((uint64_t)written + 4 > room) {
        cocos2d::CCLog("ERROR : BRLzoCompress::compressBuffer() %u bytes need more than %u bytes of room !!!",
                       length, room);
        return false;
    }
    if (dst != out) {
        for (lzo_uint i = 0; i < written; ++i) out[i] = dst[i];
    }
    // Low byte first: a length of 1000 (0x3E8) is stored as E8 03 00 00.
    out[written] = (unsigned char)(length & 0xFF);
    out[written + 1] = (unsigned char)((length >> 8) & 0xFF);
    out[written + 2] = (unsigned char)((length >> 16) & 0xFF);
    out[written + 3] = (unsigned char)((length >> 24) & 0xFF);
    outLength = (unsigned)written + 4;
    cocos2d::CCLog("compressed %d bytes into %d bytes\n", (int)length, (int)outLength);
    return true;
}

bool BRLzoCompress::decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!in || length < 4) {
        cocos2d::CCLog("internal error - decompression failed: %d\n", LZO_E_INPUT_OVERRUN);
        return false;
    }
    static unsigned char none = 0;
    // The safe decoder checks both the input and the room in outLength.
    lzo_uint plain = out ? outLength : 0;
    // The stream ends 4 bytes before the input does; the plain length is taken from the decoder,
    // not from the trailer.
    int rc = lzo1x_decompress_safe(in, length - 4, out ? out : &none, &plain, nullptr);
    if (rc != LZO_E_OK) {
        cocos2d::CCLog("internal error - decompression failed: %d\n", rc);
        return false;
    }
    outLength = (unsigned)plain;
    cocos2d::CCLog("decompressed %d bytes back into %d bytes\n", (int)length, (int)outLength);
    return true;
}
