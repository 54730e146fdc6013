/*
 * Computes an MD5 digest through OpenSSL where the other algorithms encipher. The public buffer
 * methods are overridden so that the base's compression step and length word are bypassed and out
 * receives the bare digest.
 */
#include "crypt/BRMd5Crypt.h"

#include <openssl/evp.h>
#include "base/CCConsole.h"
#include "crypt/BRCryptEvp.h"

BRMd5Crypt::BRMd5Crypt(int compression) : BRCrypt(compression) {}

// The number is not stored, so getKey stays at -1.
bool BRMd5Crypt::setKey(int keyNumber) { return keyNumber >= 0; }

bool BRMd5Crypt::generateKey(const char*) { return true; }

bool BRMd5Crypt::encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    return encipher(in, length, out, outLength);
}

unsigned BRMd5Crypt::getEncryptedBufferSize(const unsigned char*, unsigned) { return kDigestSize; }

bool BRMd5Crypt::decryptBuffer(const unsigned char*, unsigned, unsigned char*, unsigned&)
{
    cocos2d::CCLog("BRMd5Crypt::decryptBuffer: a digest cannot be deciphered");
    return false;
}

unsigned BRMd5Crypt::getDecryptedBufferSize(const unsigned char*, unsigned) { return 0; }

unsigned long long BRMd5Crypt::encipheredSize(unsigned long long) { return kDigestSize; }

bool BRMd5Crypt::encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    // Gives EVP_Digest a valid address when in is null and length is 0, so empty input is digested
    // too.
    static const unsigned char none = 0;
    unsigned int digestLength = 0;
    if (!out || (!in && length) || EVP_Digest(in ? in : &none, length, out, &digestLength, EVP_md5(), NULL) != 1 ||
        digestLength != kDigestSize) {
        cocos2d::CCLog("BRMd5Crypt::encryptBuffer error=%s.", BRCryptEvp::lastError().c_str());
        return false;
    }
    outLength = kDigestSize;
    return true;
}

// The base declares this and decipher pure virtual, so both must exist; here they simply refuse.
bool BRMd5Crypt::checkFraming(const unsigned char*, unsigned) { return false; }

bool BRMd5Crypt::decipher(const unsigned char*, unsigned, unsigned char*, unsigned&) { return false; }
