/*
 * Enciphers buffers of any length with an unpadded ECB cipher chosen by the subclass. Whole chunks
 * are enciphered as they are; a shorter rest is filled up with zeros, enciphered as one more chunk
 * and followed by a length word that ecb() does not touch. decipher() tells the two layouts apart
 * by length % m_chunk, checks them with checkFraming() and then cuts the filling off. The key in
 * m_key has to be set before either direction runs.
 */
#include "crypt/BRChunkCrypt.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <cstring>
#include <memory>
#include "base/CCConsole.h"
#include "crypt/BRCryptEvp.h"
#include "crypt/BRKeyTableWriter.h"

namespace {
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// DES keys carry a parity bit in the lowest bit of each byte: 0x06 has two ones and becomes 0x07,
// while 0x10 has one and stays.
void setOddParity(unsigned char* key, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        unsigned char b = key[i] & 0xFE;
        key[i] = (unsigned char)(b | (__builtin_popcount(b) % 2 == 0 ? 1 : 0));
    }
}
}  // namespace

BRChunkCrypt::BRChunkCrypt(int compression, CipherGetter cipher, unsigned keySize, unsigned chunk, const char* name)
    : BRCrypt(compression), m_key(keySize, 0), m_cipher(cipher), m_chunk(chunk), m_name(name)
{
}

bool BRChunkCrypt::ecb(bool encrypt, const unsigned char* in, unsigned length, unsigned char* out)
{
    // A fresh key schedule for each call; EVP counts in int, which a 32-bit length may exceed.
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), m_cipher(), m_key.data(), NULL, encrypt ? 1 : 0, NULL) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return false;
    }
    // A power of two, so each slice but the last is a whole number of 8- or 16-byte blocks and the
    // update returns as many bytes as it took.
    const unsigned slice = 1u << 30;
    for (unsigned done = 0; done < length;) {
        unsigned step = length - done < slice ? length - done : slice;
        int written = 0;
        if (EVP_CipherUpdate(ctx.get(), out + done, &written, in + done, (int)step) != 1 || (unsigned)written != step) {
            return false;
        }
        done += step;
    }
    int tail = 0;
    return EVP_CipherFinal_ex(ctx.get(), out + length, &tail) == 1 && tail == 0;
}

unsigned long long BRChunkCrypt::encipheredSize(unsigned long long length)
{
    // With 16-byte chunks, 37 bytes give 32 + 16 + kLengthWordSize, while 32 stay 32.
    return length / m_chunk * m_chunk + (length % m_chunk ? m_chunk + kLengthWordSize : 0);
}

bool BRChunkCrypt::encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    unsigned whole = length / m_chunk * m_chunk;
    unsigned rest = length - whole;
    bool ok = whole == 0 || ecb(true, in, whole, out);
    if (ok && rest) {
        std::vector<unsigned char> last(m_chunk, 0);
        memcpy(last.data(), in + whole, rest);
        // A second ecb() call fits on seamlessly because ECB carries nothing from block to block.
        ok = ecb(true, last.data(), m_chunk, out + whole);
        writeLengthWord(rest, out + whole + m_chunk);
    }
    if (!ok) {
        cocos2d::CCLog("%s::encryptBuffer error=%s.", m_name, BRCryptEvp::lastError().c_str());
        return false;
    }
    outLength = (unsigned)encipheredSize(length);
    return true;
}

bool BRChunkCrypt::checkFraming(const unsigned char* body, unsigned length)
{
    unsigned tail = length % m_chunk;
    if (tail == 0) return true;
    if (tail != kLengthWordSize || length < m_chunk + kLengthWordSize) return false;
    unsigned rest = readLengthWord(body + length - kLengthWordSize);
    // A rest of 0 or of a whole chunk is never written by encipher(), so either means damage.
    return rest >= 1 && rest < m_chunk;
}

bool BRChunkCrypt::decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!checkFraming(body, length)) return false;
    unsigned whole = length / m_chunk * m_chunk;
    if (whole && !ecb(false, body, whole, out)) {
        cocos2d::CCLog("%s::decryptBuffer error=%s.", m_name, BRCryptEvp::lastError().c_str());
        return false;
    }
    // For 37 bytes, whole is 48 and the length word 5, so 48 - (16 - 5) = 37; out must still have
    // room for all 48.
    outLength = length % m_chunk ? whole - (m_chunk - readLengthWord(body + whole)) : whole;
    return true;
}

bool BRChunkCrypt::writeRandomKeys(const char* folder, const char* fileName, const char* kind, int count,
                                   bool desParity)
{
    BRKeyTableWriter writer(folder, fileName, kind);
    if (!writer.isOpen()) return false;
    std::vector<unsigned char> key(desParity ? 8 : m_key.size());
    for (int i = 0; i < count; ++i) {
        if (RAND_bytes(key.data(), (int)key.size()) != 1) {
            cocos2d::CCLog("%s::generateKey error=%s.", m_name, BRCryptEvp::lastError().c_str());
            return false;
        }
        if (desParity) setOddParity(key.data(), key.size());
        writer.line(NULL, key.data(), key.size());
    }
    return writer.finish();
}
