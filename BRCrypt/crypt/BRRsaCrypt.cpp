/*
 * Enciphers a buffer with RSA by cutting it into pieces of at most kPiece bytes, each of which
 * becomes one padded block of kBlock bytes. setKey builds two OpenSSL contexts from the
 * hexadecimal table entries: encipher uses the public one and decipher the private one, and both
 * refuse to work until a key is set. Deciphering joins the pieces again and checks the size of
 * each, since only the last may be short.
 */
#include "crypt/BRRsaCrypt.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <cstring>
#include <vector>
#include "base/CCConsole.h"
#include "crypt/BRCryptEvp.h"
#include "crypt/BRCryptKeys.h"
#include "crypt/BRKeyTableWriter.h"

namespace {
// The tables hold N, D, P and Q but no public exponent, so each key in them must have been made
// with this one. EVP_RSA_gen uses the same value.
const unsigned long kPublicExponent = 65537;

struct BnFree {
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
// The deleters pair each OpenSSL object with its own free function, so the early returns in
// keyContext release whatever was built so far.
struct BnCtxFree {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
typedef std::unique_ptr<BIGNUM, BnFree> Bn;

Bn hexNumber(const char* hex)
{
    // Must start as null so that BN_hex2bn allocates the number. It answers the count of digits
    // read, and 0 gives an empty Bn, which keyContext refuses.
    BIGNUM* bn = NULL;
    if (!BN_hex2bn(&bn, hex)) return Bn();
    return Bn(bn);
}

// A key object from its parts; the private one also carries the CRT values derived from them.
EVP_PKEY_CTX* keyContext(const char* nHex, const char* dHex, const char* pHex, const char* qHex, bool isPrivate)
{
    Bn n = hexNumber(nHex), d = hexNumber(dHex), p = hexNumber(pHex), q = hexNumber(qHex);
    Bn e(BN_new()), dp(BN_new()), dq(BN_new()), qinv(BN_new()), p1(BN_new()), q1(BN_new());
    std::unique_ptr<BN_CTX, BnCtxFree> bnCtx(BN_CTX_new());
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
    if (!n || !d || !p || !q || !e || !dp || !dq || !qinv || !p1 || !q1 || !bnCtx || !bld ||
        !BN_set_word(e.get(), kPublicExponent)) {
        return NULL;
    }
    bool ok = OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) &&
              OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get());
    // Derives d mod (p-1), d mod (q-1) and the inverse of q modulo p. With p = 11, q = 3 and d =
    // 13 these are 3, 1 and 4, as 3 * 4 = 12 leaves 1 modulo 11. The inverse belongs to this order
    // of the factors, so p has to stay FACTOR1 and q FACTOR2.
    if (ok && isPrivate) {
        ok = BN_sub(p1.get(), p.get(), BN_value_one()) && BN_sub(q1.get(), q.get(), BN_value_one()) &&
             BN_mod(dp.get(), d.get(), p1.get(), bnCtx.get()) && BN_mod(dq.get(), d.get(), q1.get(), bnCtx.get()) &&
             BN_mod_inverse(qinv.get(), q.get(), p.get(), bnCtx.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, d.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, p.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, q.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, dp.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, dq.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, qinv.get());
    }
    // The builder only keeps pointers to the pushed numbers, so they have to live until this call
    // copies them.
    std::unique_ptr<OSSL_PARAM, ParamFree> params(ok ? OSSL_PARAM_BLD_to_param(bld.get()) : NULL);
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> maker(EVP_PKEY_CTX_new_from_name(NULL, "RSA", NULL));
    EVP_PKEY* raw = NULL;
    if (!params || !maker || EVP_PKEY_fromdata_init(maker.get()) != 1 ||
        EVP_PKEY_fromdata(maker.get(), &raw, isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        return NULL;
    }
    std::unique_ptr<EVP_PKEY, PkeyFree> key(raw);
    // The context takes its own reference to the key, so key may let go of it on return.
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(NULL, key.get(), NULL));
    if (!ctx) return NULL;
    // The padding can only be set once the context knows its operation, so the init call comes
    // first.
    int init = isPrivate ? EVP_PKEY_decrypt_init(ctx.get()) : EVP_PKEY_encrypt_init(ctx.get());
    if (init != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) return NULL;
    return ctx.release();
}

bool writeNumber(BRKeyTableWriter& writer, const char* prefix, const BIGNUM* bn)
{
    // BN_num_bytes counts no leading zero bytes, so a number with a zero top byte gives a shorter
    // line.
    std::vector<unsigned char> bytes(BN_num_bytes(bn));
    BN_bn2bin(bn, bytes.data());
    writer.line(prefix, bytes.data(), bytes.size());
    return true;
}
}  // namespace

void BRRsaCrypt::CtxFree::operator()(evp_pkey_ctx_st* ctx) const { EVP_PKEY_CTX_free(ctx); }

BRRsaCrypt::BRRsaCrypt(int compression) : BRCrypt(compression) {}

BRRsaCrypt::~BRRsaCrypt() {}

bool BRRsaCrypt::setKey(int keyNumber)
{
    if (keyNumber < 0) return false;
    int position = keyNumber % ns_BRCryptKeys::kRsaKeyCount;
    using namespace ns_BRCryptKeys;
    m_public.reset(keyContext(rsaN[position], rsaD[position], rsaP[position], rsaQ[position], false));
    m_private.reset(keyContext(rsaN[position], rsaD[position], rsaP[position], rsaQ[position], true));
    // Both directions are dropped if either failed, so the object never keeps half a key; the
    // previous key is already gone by then.
    if (!m_public || !m_private) {
        cocos2d::CCLog("BRRsaCrypt::setKey error=%s.", BRCryptEvp::lastError().c_str());
        m_public.reset();
        m_private.reset();
        m_keyNumber = -1;
        return false;
    }
    m_keyNumber = position;
    return true;
}

bool BRRsaCrypt::generateKey(const char* folder)
{
    BRKeyTableWriter writer(folder, "RSAKey.txt", "RSA");
    if (!writer.isOpen()) return false;
    for (int i = 0; i < ns_BRCryptKeys::kRsaKeyCount; ++i) {
        // 1024 bits make a 128-byte modulus, and each enciphered block is as long as the modulus.
        // encipher accepts only blocks of kBlock bytes, so the two sizes have to change together.
        std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_RSA_gen(1024));
        BIGNUM *n = NULL, *d = NULL, *p = NULL, *q = NULL;
        bool ok = key && EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n) &&
                  EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_D, &d) &&
                  EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, &p) &&
                  EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, &q);
        // Taken over before the test, so numbers fetched ahead of a failure are freed as well.
        Bn nOwn(n), dOwn(d), pOwn(p), qOwn(q);
        if (!ok) {
            cocos2d::CCLog("BRRsaCrypt::generateKey error=%s.", BRCryptEvp::lastError().c_str());
            return false;
        }
        EVP_PKEY_print_private_fp(stdout, key.get(), 0, NULL);
        writeNumber(writer, "RSA_N[] = ", n);
        writeNumber(writer, "RSA_D[] = ", d);
        writeNumber(writer, "RSA_P[] = ", p);
        writeNumber(writer, "RSA_Q[] = ", q);
    }
    return writer.finish();
}

unsigned long long BRRsaCrypt::encipheredSize(unsigned long long length)
{
    // Rounds up to whole pieces: 0 bytes need no block, kPiece bytes need one and kPiece + 1 need
    // two.
    return (length + kPiece - 1) / kPiece * kBlock;
}

bool BRRsaCrypt::encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!m_public) {
        cocos2d::CCLog("BRRsaCrypt::encryptBuffer: no key set");
        return false;
    }
    unsigned written = 0;
    for (unsigned done = 0; done < length; done += kPiece) {
        unsigned piece = length - done < kPiece ? length - done : kPiece;
        // Set again on each pass, because the call reads it as the room available and overwrites
        // it with the size written.
        size_t blockLength = kBlock;
        if (EVP_PKEY_encrypt(m_public.get(), out + written, &blockLength, in + done, piece) != 1 ||
            blockLength != kBlock) {
            cocos2d::CCLog("BRRsaCrypt::encryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
            return false;
        }
        written += kBlock;
    }
    outLength = written;
    return true;
}

// A length of 0 passes, as an empty body has no blocks and only the length word follows it.
bool BRRsaCrypt::checkFraming(const unsigned char*, unsigned length) { return length % kBlock == 0; }

bool BRRsaCrypt::decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!m_private) {
        cocos2d::CCLog("BRRsaCrypt::decryptBuffer: no key set");
        return false;
    }
    if (length % kBlock != 0) return false;
    unsigned written = 0;
    // A scratch block, so that a piece of the wrong size is refused before any of it is copied to
    // out.
    unsigned char plain[kBlock];
    for (unsigned done = 0; done < length; done += kBlock) {
        size_t plainLength = sizeof(plain);
        if (EVP_PKEY_decrypt(m_private.get(), plain, &plainLength, body + done, kBlock) != 1) {
            cocos2d::CCLog("BRRsaCrypt::decryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
            return false;
        }
        // Every piece but the last is a whole one; anything else is not our framing.
        bool last = done + kBlock == length;
        if (plainLength > kPiece || (!last && plainLength != kPiece)) {
            cocos2d::CCLog("BRRsaCrypt::decryptBuffer: block %u holds %u bytes", done / kBlock, (unsigned)plainLength);
            return false;
        }
        memcpy(out + written, plain, plainLength);
        written += (unsigned)plainLength;
    }
    outLength = written;
    return true;
}
