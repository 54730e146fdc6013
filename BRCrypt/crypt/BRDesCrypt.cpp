#include "crypt/BRDesCrypt.h"

#include <openssl/rand.h>
#include <cstring>
#include "base/CCConsole.h"
#include "crypt/BRCryptEvp.h"
#include "crypt/BRCryptKeys.h"
#include "crypt/BRKeyTableWriter.h"

namespace {
void setOddParity(unsigned char* key, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        unsigned char b = key[i] & 0xFE;
        key[i] = (unsigned char)(b | (__builtin_popcount(b) % 2 == 0 ? 1 : 0));
    }
}
}  // namespace

BRDesCrypt::BRDesCrypt(int compression) : BRCrypt(compression) { memset(m_keys, 0, sizeof(m_keys)); }

bool BRDesCrypt::setKey(int keyNumber)
{
    if (keyNumber < 0) return false;
    m_keyNumber = keyNumber % ns_BRCryptKeys::kKeyCount;
    for (int part = 0; part < ns_BRCryptKeys::kDesKeyParts; ++part) {
        memcpy(m_keys + 8 * part, ns_BRCryptKeys::desKeys[part][m_keyNumber], 8);
    }
    return true;
}

void BRDesCrypt::setRawKey(const unsigned char keys[24])
{
    memcpy(m_keys, keys, sizeof(m_keys));
    m_keyNumber = -1;
}

bool BRDesCrypt::generateKey(const char* folder)
{
    BRKeyTableWriter writer(folder, "DESKey.txt", "3DES");
    if (!writer.isOpen()) return false;
    for (int part = 0; part < ns_BRCryptKeys::kDesKeyParts; ++part) {
        for (int i = 0; i < ns_BRCryptKeys::kKeyCount; ++i) {
            unsigned char key[8];
            if (RAND_bytes(key, sizeof(key)) != 1) {
                cocos2d::CCLog("BRDesCrypt::generateKey DESKey create failed. error=%s.", BRCryptEvp::lastError().c_str());
                return false;
            }
            setOddParity(key, sizeof(key));
            writer.line(NULL, key, sizeof(key));
        }
    }
    return writer.finish();
}

unsigned long long BRDesCrypt::encipheredSize(unsigned long long length)
{
    return BRCryptEvp::chunkFramedSize(length, kChunk);
}

bool BRDesCrypt::encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (BRCryptEvp::chunkEncipher(EVP_des_ede3_ecb(), m_keys, kChunk, in, length, out, outLength)) return true;
    cocos2d::CCLog("BRDesCrypt::encryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
    return false;
}

bool BRDesCrypt::checkFraming(const unsigned char* body, unsigned length)
{
    return BRCryptEvp::chunkFramingValid(kChunk, body, length);
}

bool BRDesCrypt::decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (BRCryptEvp::chunkDecipher(EVP_des_ede3_ecb(), m_keys, kChunk, body, length, out, outLength)) return true;
    cocos2d::CCLog("BRDesCrypt::decryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
    return false;
}
