/*
 * Runs the path the buffer ciphers share: encryptBuffer compresses the input if there is a
 * compressor, hands the result to the subclass's encipher and appends the length word, and
 * decryptBuffer takes the same steps backwards. The two size methods tell callers how much room to
 * allocate and also act as the gate at the start of each operation, where 0 means refusal.
 * Subclasses supply their framing through encipheredSize, encipher, checkFraming and decipher.
 */
#include "crypt/BRCrypt.h"

#include <vector>
#include "base/CCConsole.h"
#include "compress/BRCompress.h"

BRCrypt::BRCrypt(int compression)
    : m_compressAlgorithm(compression), m_compress(createCompressAlgorithm(compression)), m_keyNumber(-1)
{
}

// Defined here because m_compress can only be deleted where BRCompress is a complete type; the
// header merely declares it.
BRCrypt::~BRCrypt() {}

bool BRCrypt::init() { return true; }

int BRCrypt::getKey() { return m_keyNumber; }

unsigned BRCrypt::readLengthWord(const unsigned char* at)
{
    // The casts come before the shifts so that a top byte of 0x80 or more is not shifted into the
    // sign bit of an int. Bytes 10 27 00 00 read as 0x2710, which is 10000.
    return (unsigned)at[0] | ((unsigned)at[1] << 8) | ((unsigned)at[2] << 16) | ((unsigned)at[3] << 24);
}

void BRCrypt::writeLengthWord(unsigned value, unsigned char* at)
{
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)((value >> 8) & 0xFF);
    at[2] = (unsigned char)((value >> 16) & 0xFF);
    at[3] = (unsigned char)((value >> 24) & 0xFF);
}

unsigned BRCrypt::getEncryptedBufferSize(const unsigned char* in, unsigned length)
{
    unsigned long long body = m_compress ? m_compress->getMaxCompressBufferSize(in, length) : length;
    unsigned long long total = encipheredSize(body) + kLengthWordSize;
    // The sum is made in 64 bits, so 0xFFFFFFFC bytes under a cipher that adds nothing come to
    // 0x100000000 and answer 0 instead of wrapping round.
    return total > 0xFFFFFFFFull ? 0 : (unsigned)total;
}

bool BRCrypt::encryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if ((!in && length) || !out || getEncryptedBufferSize(in, length) == 0) {
        cocos2d::CCLog("BRCrypt::encryptBuffer: no input or output, or %u bytes are too many", length);
        return false;
    }
    const unsigned char* body = in;
    unsigned bodyLength = length;
    std::vector<unsigned char> packed;
    if (m_compress) {
        unsigned room = m_compress->getMaxCompressBufferSize(in, length);
        packed.resize(room ? room : 1);
        if (!m_compress->compressBuffer(in, length, packed.data(), room)) {
            cocos2d::CCLog("BRCrypt::encryptBuffer: compressor %d failed", m_compressAlgorithm);
            return false;
        }
        body = packed.data();
        bodyLength = room;
    }
    unsigned written = 0;
    if (!encipher(body, bodyLength, out, written)) return false;
    writeLengthWord(length, out + written);
    outLength = written + kLengthWordSize;
    return true;
}

unsigned BRCrypt::getDecryptedBufferSize(const unsigned char* in, unsigned length)
{
    if (!in || length < kLengthWordSize || !checkFraming(in, length - kLengthWordSize)) return 0;
    // Without a compressor the plain text is never longer than its enciphered form.
    if (!m_compress) return length;
    unsigned stored = readLengthWord(in + length - kLengthWordSize);
    if (stored > kMaxDecryptedSize) return 0;
    // Not below length, so a compressed empty input, whose stored length is 0, is not mistaken for
    // damage.
    return stored > length ? stored : length;
}

bool BRCrypt::decryptBuffer(const unsigned char* in, unsigned length, unsigned char* out, unsigned& outLength)
{
    if (!out || getDecryptedBufferSize(in, length) == 0) {
        cocos2d::CCLog("BRCrypt::decryptBuffer: %u bytes are not an enciphered buffer of this kind", length);
        return false;
    }
    unsigned bodyLength = length - kLengthWordSize;
    if (!m_compress) return decipher(in, bodyLength, out, outLength);

    std::vector<unsigned char> packed(bodyLength ? bodyLength : 1);
    unsigned packedLength = 0;
    if (!decipher(in, bodyLength, packed.data(), packedLength)) return false;
    // The stored length is the exact plain size, which some coders need as their room.
    unsigned stored = readLengthWord(in + bodyLength);
    // The smaller of the two limits the compressor: a stored 1000 with 800 bytes of room in out
    // offers it 800.
    unsigned room = stored < outLength ? stored : outLength;
    if (!m_compress->decompressBuffer(packed.data(), packedLength, out, room)) {
        cocos2d::CCLog("BRCrypt::decryptBuffer: compressor %d failed", m_compressAlgorithm);
        return false;
    }
    outLength = room;
    return true;
}
