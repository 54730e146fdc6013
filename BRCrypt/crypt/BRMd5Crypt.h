/*
 * Lets a digest take a cipher's place in a module slot: encryptBuffer produces the digest, while
 * decryptBuffer fails and getDecryptedBufferSize answers 0.
 */
#ifndef __BR_MD5_CRYPT_H__
#define __BR_MD5_CRYPT_H__

#include "crypt/BRCrypt.h"

// The MD5 digest behind the crypt interface: "enciphering" writes the 16 digest bytes; there is
// no key, no compression and nothing to decipher.
class BRMd5Crypt : public BRCrypt
{
public:
    static const unsigned kDigestSize = 16;

    explicit BRMd5Crypt(int compression);
    // Answers true for any number from 0 up, because BRCryptModule::setCrypt drops an algorithm
    // whose setKey fails.
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;
    bool encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    // The same for any input length, as neither compression nor a length word adds to the digest.
    unsigned getEncryptedBufferSize(const unsigned char* in, unsigned length) override;
    bool decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    unsigned getDecryptedBufferSize(const unsigned char* in, unsigned length) override;

protected:
    unsigned long long encipheredSize(unsigned long long length) override;
    bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool checkFraming(const unsigned char* body, unsigned length) override;
    bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) override;
};

#endif
