#ifndef __BR_CRYPT_H__
#define __BR_CRYPT_H__

#include <memory>

class BRCompress;

// Base of the crypt module's algorithms. Every cipher may compress its input first; every
// enciphered buffer ends in a 4-byte little-endian word holding the input length before
// compression. Operations answer false on any failure, an OpenSSL error or a compressor
// failure included, and never read outside their input.
class BRCrypt
{
public:
    enum compressAlgorithmEnum
    {
        COMPRESS_NONE = 0,
        COMPRESS_QUICKLZ = 1,
        COMPRESS_LZMA = 2,
        COMPRESS_LZO = 3,
        COMPRESS_ZLIB = 4,
        COMPRESS_BZIP2 = 5,
    };

    // Makes the compressor for a number and calls its init; null (no compression) for any
    // other number, 0 included. Defined in the compress module.
    static std::unique_ptr<BRCompress> createCompressAlgorithm(int compression);

    // The largest stored length a compressed buffer may claim; a larger one is refused as damage.
    static const unsigned kMaxDecryptedSize = 64u << 20;
    static const unsigned kLengthWordSize = 4;

    explicit BRCrypt(int compression);
    virtual ~BRCrypt();

    BRCrypt(const BRCrypt&) = delete;
    BRCrypt& operator=(const BRCrypt&) = delete;

    virtual bool init();
    // The table position in use, -1 before a key is set.
    virtual int getKey();
    // Selects the key at keyNumber modulo the table size; negative numbers are refused.
    virtual bool setKey(int keyNumber) = 0;
    // Development aid: makes a fresh key table and writes it as initialiser text to standard
    // output and to a file in folder.
    virtual bool generateKey(const char* folder) = 0;
    virtual bool encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength);
    // Room encryptBuffer needs; 0 when the result would not fit 32 bits.
    virtual unsigned getEncryptedBufferSize(const unsigned char* in, unsigned length);
    // With a compressor, outLength is the room in out on entry.
    virtual bool decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength);
    // Room decryptBuffer needs; 0 for a buffer whose framing is damaged.
    virtual unsigned getDecryptedBufferSize(const unsigned char* in, unsigned length);

    int getCompressAlgorithm() const { return m_compressAlgorithm; }

protected:
    // The cipher's own framing of the bytes that precede the length word.
    virtual unsigned long long encipheredSize(unsigned long long length) = 0;
    virtual bool encipher(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength) = 0;
    virtual bool checkFraming(const unsigned char* body, unsigned length) = 0;
    // Writes at most length bytes to out.
    virtual bool decipher(const unsigned char* body, unsigned length, unsigned char* out, unsigned& outLength) = 0;

    static unsigned readLengthWord(const unsigned char* at);
    static void writeLengthWord(unsigned value, unsigned char* at);

    int m_compressAlgorithm;
    std::unique_ptr<BRCompress> m_compress;
    int m_keyNumber;
};

#endif
