#ifndef __BR_LZMA_COMPRESS_H__
#define __BR_LZMA_COMPRESS_H__

#include "compress/BRCompress.h"

// LZMA: 5 property bytes, then the raw stream without end marker or size field.
class BRLzmaCompress : public BRCompress
{
public:
    bool init() override;
    unsigned getMaxCompressBufferSize(const unsigned char* in, unsigned length) override;
    bool compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
};

#endif
