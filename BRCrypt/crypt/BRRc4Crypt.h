#ifndef __BR_RC4_CRYPT_H__
#define __BR_RC4_CRYPT_H__

#include <memory>
#include "crypt/BRCrypt.h"

struct evp_cipher_ctx_st;

// RC4 with one running key stream for enciphering and one for deciphering: successive
// buffers of one object continue the streams; only setKey starts them again.
class BRRc4Crypt : public BRCrypt
{
public:
    explicit BRRc4Crypt(int compression);
    ~BRRc4Crypt() override;
    bool setKey(int keyNumber) override;
    bool generateKey(const char* folder) override;
    // Known-answer tests set a key of any length; the key number becomes -1.
    bool setRawKey(const unsigned char* key, unsigned length);

protected:
    unsigned long long encipheredSize(unsigned long long length) override;
    bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) override;
    bool checkFraming(const unsigned char* body, unsigned length) override;
    bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) override;

private:
    struct CtxFree {
        void operator()(evp_cipher_ctx_st* ctx) const;
    };
    bool run(evp_cipher_ctx_st* ctx, const unsigned char* in, unsigned length, unsigned char* out, const char* what);

    std::unique_ptr<evp_cipher_ctx_st, CtxFree> m_encrypt;
    std::unique_ptr<evp_cipher_ctx_st, CtxFree> m_decrypt;
};

#endif
