#ifndef __BR_CRYPT_EVP_H__
#define __BR_CRYPT_EVP_H__

#include <openssl/evp.h>
#include <string>

// OpenSSL helpers shared by the algorithms of the crypt module (not a public header).
namespace BRCryptEvp {

// The last OpenSSL error as text, clearing the queue.
std::string lastError();

// ECB over whole blocks without padding; length must be a multiple of the cipher's block.
bool ecb(const EVP_CIPHER* cipher, const unsigned char* key, bool encrypt, const unsigned char* in, size_t length,
         unsigned char* out);

// Block framing of AES and triple DES: whole chunks, then a zero-padded partial chunk followed
// by its valid length as a little-endian word.
unsigned long long chunkFramedSize(unsigned long long length, unsigned chunk);
bool chunkEncipher(const EVP_CIPHER* cipher, const unsigned char* key, unsigned chunk, const unsigned char* in,
                   unsigned length, unsigned char* out, unsigned& outLength);
// A body is whole chunks, or whole chunks with the last one partial and its length word 1..chunk-1.
bool chunkFramingValid(unsigned chunk, const unsigned char* body, unsigned length);
bool chunkDecipher(const EVP_CIPHER* cipher, const unsigned char* key, unsigned chunk, const unsigned char* body,
                   unsigned length, unsigned char* out, unsigned& outLength);

}  // namespace BRCryptEvp

#endif
