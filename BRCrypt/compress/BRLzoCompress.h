#ifndef __BR_LZO_COMPRESS_H__
#define __BR_LZO_COMPRESS_H__

#include "compress/BRCompress.h"

// LZO1X-1: the stream followed by the plain length as 4 little-endian bytes.
class BRLzoCompress : public BRCompress
{
public:
    bool init() override;
    unsigned getMaxCompressBufferSize(const unsigned char* in, unsigned length) override;
    bool compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
};

#endif
