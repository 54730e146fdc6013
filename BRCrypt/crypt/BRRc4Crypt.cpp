/*
 * Enciphers and deciphers buffers with OpenSSL's RC4, keeping a separate cipher context for each
 * direction. A key has to be set first; from then on each buffer advances its context's key
 * stream, so buffers must be deciphered in the order they were enciphered, with none left out. The
 * output is as long as the input, so there is no padding to add and no framing to check.
 */
#include "crypt/BRRc4Crypt.h"

#include <openssl/core_names.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <climits>
#include "base/CCConsole.h"
#include "crypt/BRCryptEvp.h"
#include "crypt/BRCryptKeys.h"
#include "crypt/BRKeyTableWriter.h"

namespace {
// RC4 lives in OpenSSL's legacy provider. It is loaded into a library context of our own, so
// the rest of the process keeps the default provider set. Both live as long as the process.
const EVP_CIPHER* rc4Cipher()
{
    // Runs once; a failed load is remembered too, so later calls answer null without trying again.
    static const EVP_CIPHER* cipher = [] {
        OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
        // The default provider is loaded by name because loading any provider explicitly stops
        // OpenSSL from adding it to the context by itself.
        if (!context || !OSSL_PROVIDER_load(context, "legacy") || !OSSL_PROVIDER_load(context, "default")) {
            cocos2d::CCLog("BRRc4Crypt: the legacy provider is not available: %s", BRCryptEvp::lastError().c_str());
            return (const EVP_CIPHER*)NULL;
        }
        return (const EVP_CIPHER*)EVP_CIPHER_fetch(context, "RC4", NULL);
    }();
    return cipher;
}

EVP_CIPHER_CTX* keyedContext(const unsigned char* key, unsigned length, bool encrypt)
{
    const EVP_CIPHER* cipher = rc4Cipher();
    if (!cipher || length == 0) return NULL;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    size_t keyLength = length;
    OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLength), OSSL_PARAM_construct_end()};
    // Two steps, since the key length has to be in force before the key is read: the first call
    // sets the cipher and the length, the second the key.
    if (!ctx || EVP_CipherInit_ex2(ctx, cipher, NULL, NULL, encrypt ? 1 : 0, params) != 1 ||
        EVP_CipherInit_ex2(ctx, NULL, key, NULL, encrypt ? 1 : 0, NULL) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        return NULL;
    }
    return ctx;
}
}  // namespace

void BRRc4Crypt::CtxFree::operator()(evp_cipher_ctx_st* ctx) const { EVP_CIPHER_CTX_free(ctx); }

BRRc4Crypt::BRRc4Crypt(int compression) : BRCrypt(compression) {}

BRRc4Crypt::~BRRc4Crypt() {}

bool BRRc4Crypt::setRawKey(const unsigned char* key, unsigned length)
{
    m_encrypt.reset(keyedContext(key, length, true));
    m_decrypt.reset(keyedContext(key, length, false));
    // Reset on success as well as on failure, which is why setKey writes the position only after
    // this method has returned true.
    m_keyNumber = -1;
    if (m_encrypt && m_decrypt) return true;
    cocos2d::CCLog("BRRc4Crypt::setKey error=%s.", BRCryptEvp::lastError().c_str());
    m_encrypt.reset();
    m_decrypt.reset();
    return false;
}

bool BRRc4Crypt::setKey(int keyNumber)
{
    if (keyNumber < 0) return false;
    int position = keyNumber % ns_BRCryptKeys::kKeyCount;
    if (!setRawKey(ns_BRCryptKeys::rc4Keys[position], ns_BRCryptKeys::kRc4KeySize)) return false;
    m_keyNumber = position;
    return true;
}

bool BRRc4Crypt::generateKey(const char* folder)
{
    BRKeyTableWriter writer(folder, "RC4Key.txt", "RC4");
    if (!writer.isOpen()) return false;
    unsigned char key[ns_BRCryptKeys::kRc4KeySize];
    for (int i = 0; i < ns_BRCryptKeys::kKeyCount; ++i) {
        // An early return leaves the file without its end line; the writer's destructor closes it.
        if (RAND_bytes(key, sizeof(key)) != 1) {
            cocos2d::CCLog("BRRc4Crypt::generateKey error=%s.", BRCryptEvp::lastError().c_str());
            return false;
        }
        writer.line(NULL, key, sizeof(key));
    }
    return writer.finish();
}

unsigned long long BRRc4Crypt::encipheredSize(unsigned long long length) { return length; }

bool BRRc4Crypt::run(evp_cipher_ctx_st* ctx, const unsigned char* in, unsigned length, unsigned char* out,
                     const char* what)
{
    if (!ctx) {
        cocos2d::CCLog("BRRc4Crypt::%s: no key set", what);
        return false;
    }
    unsigned done = 0;
    while (done < length) {
        // EVP_CipherUpdate takes its length as an int, so 3000000000 bytes go as 2147483647 and
        // then 852516353.
        unsigned slice = length - done < (unsigned)INT_MAX ? length - done : (unsigned)INT_MAX;
        int written = 0;
        if (EVP_CipherUpdate(ctx, out + done, &written, in + done, (int)slice) != 1 || (unsigned)written != slice) {
            cocos2d::CCLog("BRRc4Crypt::%s error=%s.", what, BRCryptEvp::lastError().c_str());
            return false;
        }
        done += slice;
    }
    return true;
}

bool BRRc4Crypt::encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!run(m_encrypt.get(), in, length, out, "encryptBuffer")) return false;
    outLength = length;
    return true;
}

// A stream cipher's output can have any length, 0 included, so there is nothing here to tell a
// damaged body by.
bool BRRc4Crypt::checkFraming(const unsigned char*, unsigned) { return true; }

bool BRRc4Crypt::decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!run(m_decrypt.get(), body, length, out, "decryptBuffer")) return false;
    outLength = length;
    return true;
}
