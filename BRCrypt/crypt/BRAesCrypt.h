#ifndef __BR_AES_CRYPT_H__
#define __BR_AES_CRYPT_H__

#include "crypt/BRChunkCrypt.h"

// AES-128 in ECB over 16-byte blocks.
class BRAesCrypt : public BRChunkCrypt
{
public:
    static const unsigned kBlock = 16;

    explicit BRAesCrypt(int compression);
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;
    // Known-answer tests set a key that is not in the table; the key number becomes -1.
    void setRawKey(const unsigned char key[16]);
};

#endif
