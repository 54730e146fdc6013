#include "crypt/BRAesCrypt.h"

#include <openssl/rand.h>
#include <cstring>
#include "base/CCConsole.h"
#include "crypt/BRCryptEvp.h"
#include "crypt/BRCryptKeys.h"
#include "crypt/BRKeyTableWriter.h"

BRAesCrypt::BRAesCrypt(int compression) : BRCrypt(compression) { memset(m_key, 0, sizeof(m_key)); }

bool BRAesCrypt::setKey(int keyNumber)
{
    if (keyNumber < 0) return false;
    m_keyNumber = keyNumber % ns_BRCryptKeys::kKeyCount;
    memcpy(m_key, ns_BRCryptKeys::aesKeys[m_keyNumber], sizeof(m_key));
    return true;
}

void BRAesCrypt::setRawKey(const unsigned char key[16])
{
    memcpy(m_key, key, sizeof(m_key));
    m_keyNumber = -1;
}

bool BRAesCrypt::generateKey(const char* folder)
{
    BRKeyTableWriter writer(folder, "AESKey.txt", "AES");
    if (!writer.isOpen()) return false;
    unsigned char key[16];
    for (int i = 0; i < ns_BRCryptKeys::kKeyCount; ++i) {
        if (RAND_bytes(key, sizeof(key)) != 1) {
            cocos2d::CCLog("BRAesCrypt::generateKey error=%s.", BRCryptEvp::lastError().c_str());
            return false;
        }
        writer.line(NULL, key, sizeof(key));
    }
    return writer.finish();
}

unsigned long long BRAesCrypt::encipheredSize(unsigned long long length)
{
    return BRCryptEvp::chunkFramedSize(length, kBlock);
}

bool BRAesCrypt::encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (BRCryptEvp::chunkEncipher(EVP_aes_128_ecb(), m_key, kBlock, in, length, out, outLength)) return true;
    cocos2d::CCLog("BRAesCrypt::encryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
    return false;
}

bool BRAesCrypt::checkFraming(const unsigned char* body, unsigned length)
{
    return BRCryptEvp::chunkFramingValid(kBlock, body, length);
}

bool BRAesCrypt::decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (BRCryptEvp::chunkDecipher(EVP_aes_128_ecb(), m_key, kBlock, body, length, out, outLength)) return true;
    cocos2d::CCLog("BRAesCrypt::decryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
    return false;
}
