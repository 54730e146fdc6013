#ifndef __BR_COMPRESS_H__
#define __BR_COMPRESS_H__

// One compressor of the crypt module. On entry outLength is the room in out; on return it is
// the compressed or plain length. Every operation answers true for success, false for failure,
// and never writes past the room it was given.
class BRCompress
{
public:
    virtual ~BRCompress() {}

    // Prepares the coder once after construction.
    virtual bool init() = 0;
    virtual unsigned getMaxCompressBufferSize(const unsigned char* in, unsigned length) = 0;
    virtual bool compressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) = 0;
    virtual bool decompressBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) = 0;
};

#endif
