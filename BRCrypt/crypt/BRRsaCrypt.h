#ifndef __BR_RSA_CRYPT_H__
#define __BR_RSA_CRYPT_H__

#include <memory>
#include "crypt/BRCrypt.h"

struct evp_pkey_ctx_st;

// RSA-1024 with PKCS#1 v1.5 padding: 117-byte pieces each become one 128-byte block,
// enciphered with the public key and deciphered with the private key.
class BRRsaCrypt : public BRCrypt
{
public:
    static const unsigned kBlock = 128;
    static const unsigned kPiece = 117;

    explicit BRRsaCrypt(int compression);
    ~BRRsaCrypt() override;
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;

protected:
    unsigned long long encipheredSize(unsigned long long length) override;
    bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool checkFraming(const unsigned char* body, unsigned length) override;
    bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) override;

private:
    struct CtxFree {
        void operator()(evp_pkey_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_pkey_ctx_st, CtxFree> m_public;
    std::unique_ptr<evp_pkey_ctx_st, CtxFree> m_private;
};

#endif
