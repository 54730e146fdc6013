#ifndef __KV_RC4_H__
#define __KV_RC4_H__

namespace KelvoDB {

// The plain RC4 stream cipher of the local data files, in place, no keystream bytes dropped.
// Encrypting and decrypting are the same operation. A null or empty key leaves data as it is.
class CKVRC4
{
public:
    static void rc4_encrypt(unsigned char* key, unsigned long keySize, unsigned char* data, unsigned long dataSize);
    static void rc4_decrypt(unsigned char* key, unsigned long keySize, unsigned char* data, unsigned long dataSize);
    static void rc4_inner(unsigned char* key, unsigned long keySize, unsigned char* data, unsigned long dataSize);
};

}  // namespace KelvoDB

#endif
