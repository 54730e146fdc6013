/*
 * Fills the BRCompress interface for a format with no coder behind it: init() succeeds, so the
 * object can be made and held, but both buffer calls return false.
 */
#ifndef __BR_BZ2_COMPRESS_H__
#define __BR_BZ2_COMPRESS_H__

#include "compress/BRCompress.h"

// Placeholder that always fails, with a maximum size of 0.
class BRBz2Compress : public BRCompress
{
public:
    bool init() override;
    unsigned getMaxCompressBufferSize(const unsigned char* in, unsigned length) override;
    bool compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
};

#endif
