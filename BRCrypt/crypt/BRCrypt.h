#ifndef __BR_CRYPT_H__
#define __BR_CRYPT_H__

#include <memory>

class BRCompress;

// Base of the crypt module's algorithms. The compressor numbers and their factory live here
// because every algorithm makes its compressor from such a number; the cipher interface is
// added by the crypt module.
class BRCrypt
{
public:
    enum compressAlgorithmEnum
    {
        COMPRESS_NONE = 0,
        COMPRESS_QUICKLZ = 1,
        COMPRESS_LZMA = 2,
        COMPRESS_LZO = 3,
        COMPRESS_ZLIB = 4,
        COMPRESS_BZIP2 = 5,
    };

    // Makes the compressor for a number and calls its init; null (no compression) for any
    // other number, 0 included. Defined in the compress module.
    static std::unique_ptr<BRCompress> createCompressAlgorithm(int compression);
};

#endif
