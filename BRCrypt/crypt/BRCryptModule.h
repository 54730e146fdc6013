#ifndef __BR_CRYPT_MODULE_H__
#define __BR_CRYPT_MODULE_H__

#include <memory>

class BRCrypt;

// 128 numbered slots, each holding one algorithm object made with a key parameter. The key
// parameter is the key number: each algorithm reduces it modulo its table size.
class BRCryptModule
{
public:
    enum cryptAlgorithmEnum
    {
        CRYPT_NONE = 0,
        CRYPT_DES = 1,
        CRYPT_AES = 2,
        CRYPT_RC4 = 3,
        CRYPT_RSA = 4,
        CRYPT_MD5 = 5,
    };
    static const int kSlotCount = 128;

    struct cryptInfo {
        int keyParameter = -1;  // -1 marks a free slot
        cryptAlgorithmEnum algorithm = CRYPT_NONE;
        std::unique_ptr<BRCrypt> crypt;
    };

    BRCryptModule();
    ~BRCryptModule();
    BRCryptModule(const BRCryptModule&) = delete;
    BRCryptModule& operator=(const BRCryptModule&) = delete;

    // The first free slot set up with setCrypt; -1 when none is free or the set-up fails.
    int addCrypt(int algorithm, int compression, int keyParameter);
    // Keeps the slot as it is (an RC4 stream included) when it already holds the same algorithm
    // and key parameter. Refuses a negative key parameter; a failed set-up leaves the slot free.
    bool setCrypt(int algorithm, int compression, int keyParameter, int slot);
    bool removeCrypt(int slot);
    bool encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength, int slot);
    bool decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength, int slot);
    // 0 for a bad or free slot, and for a buffer whose framing is damaged.
    unsigned getDecryptedBufferSize(const unsigned char* in, unsigned length, int slot);

    static std::unique_ptr<BRCrypt> createCryptAlgorithm(int algorithm, int compression);

private:
    BRCrypt* cryptAt(int slot);

    cryptInfo m_slots[kSlotCount];
};

// The flat interface over one process-wide module with a reference count. Results are 1 or 0
// (0 also when the module does not exist); addCrypt answers a slot or -1.
int initBrCryptModule();
int destroyBrCryptModule();
// Draws the key parameter from the module's own generator; the C library's rand() sequence is
// left alone.
int addCrypt(int algorithm, int compression);
int setCrypt(int algorithm, int compression, int keyParameter, int slot);
int removeCrypt(int slot);
int encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength, int slot);
int getDecryptedBufferSize(const unsigned char* in, unsigned length, unsigned& size, int slot);
int decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength, int slot);

#endif
