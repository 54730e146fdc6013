#ifndef __BR_AES_CRYPT_H__
#define __BR_AES_CRYPT_H__

#include "crypt/BRCrypt.h"

// AES-128 in ECB over 16-byte blocks; a partial last block is zero-padded and followed by its
// valid length.
class BRAesCrypt : public BRCrypt
{
public:
    static const unsigned kBlock = 16;

    explicit BRAesCrypt(int compression);
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;
    // Known-answer tests set a key that is not in the table; the key number becomes -1.
    void setRawKey(const unsigned char key[16]);

protected:
    unsigned long long encipheredSize(unsigned long long length) override;
    bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool checkFraming(const unsigned char* body, unsigned length) override;
    bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) override;

private:
    unsigned char m_key[16];
};

#endif
