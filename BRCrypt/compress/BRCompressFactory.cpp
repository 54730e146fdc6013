/*
 * Turns a compression number into a new compressor owned by the caller, with init() already called
 * on it.
 */
#include "crypt/BRCrypt.h"

#include "compress/BRBz2Compress.h"
#include "compress/BRLzmaCompress.h"
#include "compress/BRLzoCompress.h"
#include "compress/BRQlzCompress.h"
#include "compress/BRZlibCompress.h"

std::unique_ptr<BRCompress> BRCrypt::createCompressAlgorithm(int compression)
{
    std::unique_ptr<BRCompress> compressor;
    switch (compression) {
    case COMPRESS_QUICKLZ: compressor.reset(new BRQlzCompress()); break;
    case COMPRESS_LZMA: compressor.reset(new BRLzmaCompress()); break;
    case COMPRESS_LZO: compressor.reset(new BRLzoCompress()); break;
    case COMPRESS_ZLIB: compressor.reset(new BRZlibCompress()); break;
    case COMPRESS_BZIP2: compressor.reset(new BRBz2Compress()); break;
    // Leaves before init() is reached, since an unknown number has no object to call it on;
    // callers must check for nullptr.
    default: return nullptr;
    }
    compressor->init();
    return compressor;
}
