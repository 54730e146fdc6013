/*
 * Enciphers or deciphers bytes in place with RC4: the key shuffles a 256-byte table, which then
 * yields one byte to XOR into each data byte.
 */
#include "rc4/KVRC4.h"

#include <utility>

namespace KelvoDB {

void CKVRC4::rc4_encrypt(unsigned char* key, unsigned long keySize, unsigned char* data, unsigned long dataSize)
{
    rc4_inner(key, keySize, data, dataSize);
}

void CKVRC4::rc4_decrypt(unsigned char* key, unsigned long keySize, unsigned char* data, unsigned long dataSize)
{
    rc4_inner(key, keySize, data, dataSize);
}

void CKVRC4::rc4_inner(unsigned char* key, unsigned long keySize, unsigned char* data, unsigned long dataSize)
{
    if (!key || keySize == 0 || !data) return;
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = (unsigned char)i;
    unsigned j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        // A short key repeats: with keySize 3, i = 4 uses key[1]. The mask keeps j inside the
        // table: 260 becomes 4.
        j = (j + s[i] + key[i % keySize]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    unsigned i = 0;
    j = 0;
    for (unsigned long n = 0; n < dataSize; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

}  // namespace KelvoDB
