#ifndef __BR_DES_CRYPT_H__
#define __BR_DES_CRYPT_H__

#include "crypt/BRCrypt.h"

// Triple DES (encrypt-decrypt-encrypt with three keys) in ECB, framed in 64-byte chunks; a
// partial last chunk is zero-padded and followed by its valid length.
class BRDesCrypt : public BRCrypt
{
public:
    static const unsigned kChunk = 64;

    explicit BRDesCrypt(int compression);
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;
    // Known-answer tests: the three 8-byte keys in order; the key number becomes -1.
    void setRawKey(const unsigned char keys[24]);

protected:
    unsigned long long encipheredSize(unsigned long long length) override;
    bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool checkFraming(const unsigned char* body, unsigned length) override;
    bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) override;

private:
    unsigned char m_keys[24];
};

#endif
