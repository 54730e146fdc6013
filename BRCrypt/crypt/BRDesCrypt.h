#ifndef __BR_DES_CRYPT_H__
#define __BR_DES_CRYPT_H__

#include "crypt/BRChunkCrypt.h"

// Triple DES (encrypt-decrypt-encrypt with three keys) in ECB, framed in 64-byte chunks.
class BRDesCrypt : public BRChunkCrypt
{
public:
    static const unsigned kChunk = 64;

    explicit BRDesCrypt(int compression);
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;
    // Known-answer tests: the three 8-byte keys in order; the key number becomes -1.
    void setRawKey(const unsigned char keys[24]);
};

#endif
