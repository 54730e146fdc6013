/*
 * Gives BRChunkCrypt the AES-128 cipher and its key; the enciphering itself is done there.
 */
#include "crypt/BRAesCrypt.h"

#include <openssl/evp.h>
#include <cstring>
#include "crypt/BRCryptKeys.h"

BRAesCrypt::BRAesCrypt(int compression)
    : BRChunkCrypt(compression, EVP_aes_128_ecb, ns_BRCryptKeys::kAesKeySize, kBlock, "BRAesCrypt")
{
}

bool BRAesCrypt::setKey(int keyNumber)
{
    // Numbers past the table wrap around, so kKeyCount picks key 0 again and m_keyNumber holds the
    // reduced number; a negative one leaves the old key in place.
    if (keyNumber < 0) return false;
    m_keyNumber = keyNumber % ns_BRCryptKeys::kKeyCount;
    memcpy(m_key.data(), ns_BRCryptKeys::aesKeys[m_keyNumber], m_key.size());
    return true;
}

void BRAesCrypt::setRawKey(const unsigned char key[16])
{
    memcpy(m_key.data(), key, m_key.size());
    m_keyNumber = -1;
}

bool BRAesCrypt::generateKey(const char* folder)
{
    return writeRandomKeys(folder, "AESKey.txt", "AES", ns_BRCryptKeys::kKeyCount, false);
}
