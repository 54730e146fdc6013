#ifndef __BR_ZLIB_COMPRESS_H__
#define __BR_ZLIB_COMPRESS_H__

#include "compress/BRCompress.h"

// zlib: a zlib-format stream made by compress() at the default level.
class BRZlibCompress : public BRCompress
{
public:
    bool init() override;
    unsigned getMaxCompressBufferSize(const unsigned char* in, unsigned length) override;
    bool compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
};

#endif
