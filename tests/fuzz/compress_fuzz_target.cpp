// Fuzz target over the compressors' decoders. The first byte picks the coder (QuickLZ, LZMA,
// LZO, zlib), the next two the room (big-endian); the rest is the compressed buffer. An odd first
// byte compresses the rest first and decodes that, so round trips are checked as well.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/CCConsole.h"
#include "compress/BRCompress.h"
#include "crypt/BRCrypt.h"
#include "fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    cocos2d::CCConsoleCapture::setQuiet(true);
    static const int kCoders[] = {BRCrypt::COMPRESS_QUICKLZ, BRCrypt::COMPRESS_LZMA, BRCrypt::COMPRESS_LZO,
                                  BRCrypt::COMPRESS_ZLIB};
    fuzzreach::reached();
    std::unique_ptr<BRCompress> coder = BRCrypt::createCompressAlgorithm(kCoders[(data[0] >> 1) & 3]);
    const bool roundTrip = data[0] & 1;
    const unsigned room = (unsigned)((data[1] << 8) | data[2]);
    const unsigned char* in = data + 3;
    const unsigned length = (unsigned)(size - 3);

    if (roundTrip) {
        std::vector<unsigned char> packed(coder->getMaxCompressBufferSize(in, length));
        unsigned packedLength = (unsigned)packed.size();
        if (!coder->compressBuffer(in, length, packed.data(), packedLength)) abort();
        std::vector<unsigned char> back(length);
        unsigned backLength = length;
        if (!coder->decompressBuffer(packed.data(), packedLength, back.data(), backLength)) abort();
        if (backLength != length || (length && memcmp(back.data(), in, length) != 0)) abort();
        cocos2d::CCConsoleCapture::clear();
        return 0;
    }
    // Exactly the room, so the sanitizer sees any write beyond it.
    std::vector<unsigned char> out(room);
    unsigned outLength = room;
    coder->decompressBuffer(in, length, out.data(), outLength);
    if (outLength > room) abort();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
