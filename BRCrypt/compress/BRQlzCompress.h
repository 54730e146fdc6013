#ifndef __BR_QLZ_COMPRESS_H__
#define __BR_QLZ_COMPRESS_H__

#include "compress/BRCompress.h"

// QuickLZ level 1: one block carrying its own header with both sizes.
class BRQlzCompress : public BRCompress
{
public:
    bool init() override;
    unsigned getMaxCompressBufferSize(const unsigned char* in, unsigned length) override;
    bool compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
};

#endif
