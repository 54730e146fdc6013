/*
 * Picks a triple DES key from the built-in tables and leaves framing and enciphering to
 * BRChunkCrypt.
 */
#include "crypt/BRDesCrypt.h"

#include <openssl/evp.h>
#include <cstring>
#include "crypt/BRCryptKeys.h"

using namespace ns_BRCryptKeys;

BRDesCrypt::BRDesCrypt(int compression)
    : BRChunkCrypt(compression, EVP_des_ede3_ecb, kDesKeyParts * kDesKeySize, kChunk, "BRDesCrypt")
{
}

bool BRDesCrypt::setKey(int keyNumber)
{
    if (keyNumber < 0) return false;
    m_keyNumber = keyNumber % kKeyCount;
    for (int part = 0; part < kDesKeyParts; ++part) {
        // The three keys come from the same position in three tables and lie end to end in m_key;
        // with 8-byte keys, part 2 starts at byte 16.
        memcpy(m_key.data() + kDesKeySize * part, desKeys[part][m_keyNumber], kDesKeySize);
    }
    return true;
}

void BRDesCrypt::setRawKey(const unsigned char keys[24])
{
    memcpy(m_key.data(), keys, m_key.size());
    m_keyNumber = -1;
}

bool BRDesCrypt::generateKey(const char* folder)
{
    // One table per key of the triple, each key with DES's odd parity.
    return writeRandomKeys(folder, "DESKey.txt", "3DES", kDesKeyParts * kKeyCount, true);
}
