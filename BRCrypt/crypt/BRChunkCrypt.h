#ifndef __BR_CHUNK_CRYPT_H__
#define __BR_CHUNK_CRYPT_H__

#include <vector>
#include "crypt/BRCrypt.h"

struct evp_cipher_st;

// The framing AES and triple DES share: an ECB cipher over whole chunks, then a zero-padded
// partial chunk followed by its valid length as a little-endian word.
class BRChunkCrypt : public BRCrypt
{
public:
    typedef const evp_cipher_st* (*CipherGetter)();

protected:
    BRChunkCrypt(int compression, CipherGetter cipher, unsigned keySize, unsigned chunk, const char* name);

    unsigned long long encipheredSize(unsigned long long length) override;
    bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    // Whole chunks, or whole chunks whose last one is partial, with a length word of 1..chunk-1.
    bool checkFraming(const unsigned char* body, unsigned length) override;
    // The padded last chunk is written to out too; only outLength drops the padding.
    bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) override;

    // Writes a fresh random key table of count keys of the key size.
    bool writeRandomKeys(const char* folder, const char* fileName, const char* kind, int count, bool desParity);

    std::vector<unsigned char> m_key;

private:
    bool ecb(bool encrypt, const unsigned char* in, unsigned length, unsigned char* out);

    CipherGetter m_cipher;
    unsigned m_chunk;
    const char* m_name;
};

#endif
