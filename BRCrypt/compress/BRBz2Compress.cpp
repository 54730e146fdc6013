#include "compress/BRBz2Compress.h"

// The number is reserved for bzip2, which the module never shipped; every call fails.

bool BRBz2Compress::init()
{
    return true;
}

unsigned BRBz2Compress::getMaxCompressBufferSize(const unsigned char* /*in*/, unsigned /*length*/)
{
    return 0;
}

bool BRBz2Compress::compressBuffer(const unsigned char*, unsigned, unsigned char*, unsigned&)
{
    return false;
}

bool BRBz2Compress::decompressBuffer(const unsigned char*, unsigned, unsigned char*, unsigned&)
{
    return false;
}
