/*
 * Tests the ciphers behind BRCrypt on three levels: single objects from
 * BRCryptModule::createCryptAlgorithm(), a module with its numbered slots, and the flat functions
 * over one shared, reference-counted module. The helpers keyed(), encrypt() and decrypt() follow
 * the order a caller needs: create, init, set a key, ask for the buffer size, then convert.
 * Encrypted buffers end in a little-endian word with the length before encryption, preceded by a
 * second word if the last block was only partly filled. Many tests compute offsets from that
 * layout, so a change to it touches sizes throughout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crypt/BRAesCrypt.h"
#include "crypt/BRCrypt.h"
#include "crypt/BRCryptModule.h"
#include "crypt/BRDesCrypt.h"
#include "crypt/BRMd5Crypt.h"
#include "crypt/BRRc4Crypt.h"
#include "crypt/BRRsaCrypt.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const int kZlib = BRCrypt::COMPRESS_ZLIB;
const int kLzo = BRCrypt::COMPRESS_LZO;

// Every third byte is random and the others are letters in a fixed cycle, so the data is neither
// pure noise nor a plain repeat. The seed changes only the random third.
Bytes pattern(size_t n, unsigned seed = 1)
{
    std::mt19937 gen(seed);
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = (unsigned char)(i % 3 == 0 ? gen() : 'a' + i % 7);
    return out;
}

Bytes hexBytes(const char* hex)
{
    Bytes out;
    // Upper and lower case digits both work; a single digit left at the end is ignored.
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out.push_back((unsigned char)strtol(std::string(hex + i, 2).c_str(), NULL, 16));
    return out;
}

unsigned word(const Bytes& b, size_t at)
{
    // The top byte is cast before the shift, since a value of 128 or more would otherwise reach
    // the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((unsigned)b[at + 3] << 24);
}

// The counterpart of word(), used to forge the length words of a finished buffer.
void putWord(Bytes& b, size_t at, unsigned v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(v >> (8 * i));
}

std::unique_ptr<BRCrypt> keyed(int algorithm, int compression = 0, int key = 7)
{
    std::unique_ptr<BRCrypt> c = BRCryptModule::createCryptAlgorithm(algorithm, compression);
    // The && chain stops at a null object, so a failed creation is reported here instead of
    // crashing in init().
    EXPECT_TRUE(c && c->init() && c->setKey(key));
    return c;
}

Bytes encrypt(BRCrypt& c, const Bytes& in)
{
    Bytes out(c.getEncryptedBufferSize(in.data(), (unsigned)in.size()));
    // Only an output here: it starts at 0 although there is room, and the buffer is sized by the
    // call above.
    unsigned n = 0;
    EXPECT_TRUE(c.encryptBuffer(in.data(), (unsigned)in.size(), out.data(), n));
    out.resize(n);
    return out;
}

// Returns the cipher's own verdict instead of asserting it, so that callers decide what a failure
// means. The plain text counts only on true.
bool decrypt(BRCrypt& c, const Bytes& in, Bytes& plain)
{
    unsigned size = c.getDecryptedBufferSize(in.data(), (unsigned)in.size());
    // At least one byte, so that data() is a real pointer even when the size call answers 0.
    plain.assign(size ? size : 1, 0);
    // Goes in as the room, which a compressor needs to know, and comes out as the plain length.
    unsigned n = size;
    if (!c.decryptBuffer(in.data(), (unsigned)in.size(), plain.data(), n)) return false;
    plain.resize(n);
    return true;
}

// The framing sizes every stored file and reply depends on.
TEST(CryptTest, FramingTable)
{
    // Sizes follow from the block: 16 for AES, 64 for DES, and 117 plain bytes to 128 for RSA. DES
    // with 100 bytes takes 128, then 4 for the remainder 36 and 4 for the length, 136 in all. Full
    // blocks drop the remainder word, so 64 gives 68. RSA and RC4 add only the length word: 118
    // bytes need two RSA blocks, 256 + 4 = 260.
    struct Case {
        int algorithm;
        size_t in;
        size_t out;
    } cases[] = {
        {BRCryptModule::CRYPT_AES, 20, 40}, {BRCryptModule::CRYPT_AES, 32, 36}, {BRCryptModule::CRYPT_AES, 0, 4},
        {BRCryptModule::CRYPT_AES, 15, 24}, {BRCryptModule::CRYPT_DES, 100, 136}, {BRCryptModule::CRYPT_DES, 64, 68},
        {BRCryptModule::CRYPT_DES, 1, 72},  {BRCryptModule::CRYPT_RSA, 117, 132}, {BRCryptModule::CRYPT_RSA, 118, 260},
        {BRCryptModule::CRYPT_RSA, 1, 132}, {BRCryptModule::CRYPT_RC4, 10, 14},   {BRCryptModule::CRYPT_RC4, 0, 4},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BRCrypt> crypt = keyed(c.algorithm);
        Bytes in = pattern(c.in);
        Bytes out = encrypt(*crypt, in);
        EXPECT_EQ(c.out, out.size()) << c.algorithm << " / " << c.in;
        EXPECT_EQ(c.out, crypt->getEncryptedBufferSize(in.data(), (unsigned)in.size()));
        EXPECT_EQ(c.in, word(out, out.size() - 4));  // the length word
        Bytes plain;
        ASSERT_TRUE(decrypt(*crypt, out, plain)) << c.algorithm << " / " << c.in;
        EXPECT_EQ(in, plain);
    }

    // AES, 20 bytes: block, padded block, the word 4, the word 20; deciphering gives 20.
    std::unique_ptr<BRCrypt> aes = keyed(BRCryptModule::CRYPT_AES);
    Bytes in = pattern(20);
    Bytes out = encrypt(*aes, in);
    ASSERT_EQ(40u, out.size());
    EXPECT_EQ(4u, word(out, 32));
    EXPECT_EQ(20u, word(out, 36));
    EXPECT_EQ(40u, aes->getDecryptedBufferSize(out.data(), 40));
    Bytes plain(40);
    // Zero on entry and the call still succeeds: without a compressor this value isn't taken as
    // the room.
    unsigned n = 0;
    ASSERT_TRUE(aes->decryptBuffer(out.data(), 40, plain.data(), n));
    EXPECT_EQ(20u, n);
    EXPECT_EQ(0, memcmp(in.data(), plain.data(), 20));
    // The output buffer must therefore hold whole blocks, 32 bytes here, and not just the 20 that
    // are reported.
    EXPECT_EQ(Bytes(12, 0), Bytes(plain.begin() + 20, plain.begin() + 32));  // the padded block is written too

    // With a compressor the stored length decides, when it exceeds the buffer.
    std::unique_ptr<BRCrypt> packed = keyed(BRCryptModule::CRYPT_AES, kZlib);
    Bytes text(5000, 'x');
    Bytes small = encrypt(*packed, text);
    ASSERT_LT(small.size(), 5000u);
    EXPECT_EQ(5000u, packed->getDecryptedBufferSize(small.data(), (unsigned)small.size()));

    // MD5: 16 raw bytes, nothing to decipher.
    std::unique_ptr<BRCrypt> md5 = keyed(BRCryptModule::CRYPT_MD5);
    // The key number given by keyed() was accepted, yet none is kept.
    EXPECT_EQ(-1, md5->getKey());
    Bytes digest(16);
    ASSERT_TRUE(md5->encryptBuffer((const unsigned char*)"abc", 3, digest.data(), n));
    EXPECT_EQ(16u, n);
    EXPECT_EQ(hexBytes("900150983cd24fb0d6963f7d28e17f72"), digest);
    ASSERT_TRUE(md5->encryptBuffer(NULL, 0, digest.data(), n));
    EXPECT_EQ(hexBytes("d41d8cd98f00b204e9800998ecf8427e"), digest);
    EXPECT_EQ(0u, md5->getDecryptedBufferSize(digest.data(), 16));
    EXPECT_FALSE(md5->decryptBuffer(digest.data(), 16, digest.data(), n));
}

TEST(CryptTest, KnownAnswers)
{
    // AES-128, FIPS-197 appendix C.1.
    BRAesCrypt aes(0);
    Bytes key = hexBytes("000102030405060708090a0b0c0d0e0f");
    // A raw key takes the place of init() and setKey(), which pick a key by number and couldn't
    // reproduce a published example.
    aes.setRawKey(key.data());
    Bytes out = encrypt(aes, hexBytes("00112233445566778899aabbccddeeff"));
    // One full block and the length word, 16 + 4, with no remainder word.
    ASSERT_EQ(20u, out.size());
    EXPECT_EQ(hexBytes("69c4e0d86a7b0430d8cdb78070b4c55a"), Bytes(out.begin(), out.begin() + 16));

    // Triple DES with three equal keys is single DES: the classic 133457799BBCDFF1 example.
    BRDesCrypt des(0);
    // Triple DES encrypts, decrypts and encrypts again. With equal keys the first two steps cancel
    // out and one encryption remains.
    Bytes one = hexBytes("133457799BBCDFF1");
    Bytes three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), one.begin(), one.end());
    des.setRawKey(three.data());
    Bytes block = hexBytes("0123456789ABCDEF");
    // Filled up to a whole 64-byte unit, so no remainder word is added. Only the first 8 bytes
    // have a published answer and are compared.
    block.resize(64, 0);
    out = encrypt(des, block);
    ASSERT_EQ(68u, out.size());
    EXPECT_EQ(hexBytes("85E813540F0AB405"), Bytes(out.begin(), out.begin() + 8));

    // RC4, the widely published short vectors.
    struct Rc4Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } rc4[] = {
        {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "pedia", "1021BF0420"},
        {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
    };
    for (const Rc4Case& c : rc4) {
        BRRc4Crypt crypt(0);
        ASSERT_TRUE(crypt.setRawKey((const unsigned char*)c.key, (unsigned)strlen(c.key)));
        Bytes plain(c.plain, c.plain + strlen(c.plain));
        out = encrypt(crypt, plain);
        // The last four bytes are the length word, which isn't part of the published cipher text.
        EXPECT_EQ(hexBytes(c.cipher), Bytes(out.begin(), out.end() - 4)) << c.key;
    }
}

TEST(CryptTest, Rc4StreamRunsOnWithinASlot)
{
    BRCryptModule module;
    int slot = module.addCrypt(BRCryptModule::CRYPT_RC4, 0, 42);
    ASSERT_EQ(0, slot);
    Bytes in = pattern(10);
    // Ten data bytes and the length word of four.
    Bytes first(14), second(14), again(14), kept(14);
    unsigned n = 0;
    ASSERT_TRUE(module.encryptBuffer(in.data(), 10, first.data(), n, slot));
    ASSERT_TRUE(module.encryptBuffer(in.data(), 10, second.data(), n, slot));
    // The plain text is the same, so a difference shows that the second call used the next stretch
    // of the key stream.
    EXPECT_NE(first, second);

    // The same algorithm and key parameter keep the object and its stream.
    EXPECT_TRUE(module.setCrypt(BRCryptModule::CRYPT_RC4, 0, 42, slot));
    ASSERT_TRUE(module.encryptBuffer(in.data(), 10, kept.data(), n, slot));
    EXPECT_NE(first, kept);
    EXPECT_NE(second, kept);

    // Removing the slot drops the object, so the new one starts its key stream from the beginning
    // and repeats the first buffer.
    ASSERT_TRUE(module.removeCrypt(slot));
    slot = module.addCrypt(BRCryptModule::CRYPT_RC4, 0, 42);
    ASSERT_TRUE(module.encryptBuffer(in.data(), 10, again.data(), n, slot));
    EXPECT_EQ(first, again);

    // The deciphering stream runs on separately and reads the buffers back in order.
    Bytes plain(14);
    // The order matters: the buffers used stream bytes 0 to 9, 10 to 19 and 20 to 29. The
    // encryption of again moved only the other stream, so deciphering still starts at byte 0.
    for (const Bytes* b : {&first, &second, &kept}) {
        ASSERT_TRUE(module.decryptBuffer(b->data(), 14, plain.data(), n, slot));
        EXPECT_EQ(10u, n);
        EXPECT_EQ(in, Bytes(plain.begin(), plain.begin() + 10));
    }
}

TEST(CryptTest, ModuleSlotsAndReferenceCount)
{
    EXPECT_EQ(-1, addCrypt(BRCryptModule::CRYPT_AES, 0));  // no module yet
    EXPECT_EQ(0, removeCrypt(0));
    EXPECT_EQ(1, initBrCryptModule());
    // The second call only adds a reference and answers 0; 1 is kept for the call that really
    // makes the module.
    EXPECT_EQ(0, initBrCryptModule());
    // With an empty module the slots are handed out in rising order, and objects of different
    // kinds share the one table.
    for (int i = 0; i < BRCryptModule::kSlotCount; ++i) {
        ASSERT_EQ(i, addCrypt(i % 5 == 3 ? BRCryptModule::CRYPT_MD5 : BRCryptModule::CRYPT_AES, 0));
    }
    EXPECT_EQ(-1, addCrypt(BRCryptModule::CRYPT_AES, 0));  // the 129th
    EXPECT_EQ(1, removeCrypt(77));
    // The freed slot in the middle is found again, even for another algorithm.
    EXPECT_EQ(77, addCrypt(BRCryptModule::CRYPT_DES, 0));
    // Valid slots end at 127, so 128 is the first number past the table.
    EXPECT_EQ(0, removeCrypt(128));
    EXPECT_EQ(0, removeCrypt(-1));
    // Two references were taken, so the first release leaves the module and its slots alive.
    EXPECT_EQ(0, destroyBrCryptModule());
    EXPECT_EQ(0, addCrypt(-1, 0) + 1);  // still there: refuses the algorithm, answers -1
    // The last reference goes, and 1 reports that the module was really destroyed. One more call
    // finds nothing and answers 0.
    EXPECT_EQ(1, destroyBrCryptModule());
    EXPECT_EQ(0, destroyBrCryptModule());
    EXPECT_EQ(-1, addCrypt(BRCryptModule::CRYPT_AES, 0));
    unsigned size = 9;
    EXPECT_EQ(0, getDecryptedBufferSize((const unsigned char*)"abcdefgh", 8, size, 0));

    // Refusals leave the slot free and say so.
    BRCryptModule module;
    EXPECT_EQ(-1, module.addCrypt(0, 0, 1));
    EXPECT_EQ(-1, module.addCrypt(6, 0, 1));
    EXPECT_EQ(-1, module.addCrypt(BRCryptModule::CRYPT_AES, 0, -5));
    EXPECT_FALSE(module.setCrypt(BRCryptModule::CRYPT_AES, 0, -1, 3));
    // Slot 0 is still the first free one, which shows that none of the refused calls above took
    // it.
    EXPECT_EQ(0, module.addCrypt(BRCryptModule::CRYPT_AES, 0, 1));
    // A negative key is refused for an occupied slot just as for the empty one above.
    EXPECT_FALSE(module.setCrypt(BRCryptModule::CRYPT_AES, 0, -1, 0));
    EXPECT_EQ(0u, module.getDecryptedBufferSize((const unsigned char*)"abcdefgh", 8, 5));
    unsigned n = 0;
    unsigned char out[64];
    // Slot 5 is within the table but empty, while 200 in the next call lies outside it. Both are
    // refused alike.
    EXPECT_FALSE(module.encryptBuffer((const unsigned char*)"abc", 3, out, n, 5));
    EXPECT_FALSE(module.decryptBuffer(out, 8, out, n, 200));
}

TEST(CryptTest, KeyParameterIsTheKeyNumberModuloTheTable)
{
    struct Case {
        int algorithm;
        int table;
    } cases[] = {{BRCryptModule::CRYPT_AES, 512}, {BRCryptModule::CRYPT_DES, 512}, {BRCryptModule::CRYPT_RC4, 512},
                 {BRCryptModule::CRYPT_RSA, 256}};
    Bytes in = pattern(50);
    for (const Case& c : cases) {
        std::unique_ptr<BRCrypt> a = keyed(c.algorithm, 0, 5);
        // For AES this is 517 % 512 = 5, for RSA 261 % 256 = 5, so a and b end up with the same
        // key.
        std::unique_ptr<BRCrypt> b = keyed(c.algorithm, 0, c.table + 5);
        std::unique_ptr<BRCrypt> other = keyed(c.algorithm, 0, 6);
        EXPECT_EQ(5, a->getKey());
        EXPECT_EQ(5, b->getKey());
        // A refused key leaves the old one in place: b must still be able to read what a encrypts
        // below.
        EXPECT_FALSE(a->setKey(-1));
        Bytes fromA = encrypt(*a, in);
        Bytes plain;
        ASSERT_TRUE(decrypt(*b, fromA, plain)) << c.algorithm;
        EXPECT_EQ(in, plain);
        if (c.algorithm != BRCryptModule::CRYPT_RSA) {  // PKCS#1 padding is random
            // This is the first encryption by b, so for RC4 both streams stand at their start and
            // the results can match. The deciphering above doesn't move it.
            EXPECT_EQ(fromA, encrypt(*b, in));
            EXPECT_NE(fromA, encrypt(*other, in));
        }
    }
}

TEST(CryptTest, EveryCipherRoundTripsThroughTheModuleWithEachCompressor)
{
    BRCryptModule module;
    // The sizes lie on both sides of the block limits 16, 64 and 117, where the number of blocks
    // or the remainder word changes.
    const size_t sizes[] = {0, 1, 15, 16, 17, 63, 64, 65, 117, 118, 1000, 20000};
    // MD5 is missing because a digest can't be turned back.
    for (int algorithm : {BRCryptModule::CRYPT_DES, BRCryptModule::CRYPT_AES, BRCryptModule::CRYPT_RC4,
                          BRCryptModule::CRYPT_RSA}) {
        for (int compression : {0, kZlib, kLzo}) {
            for (size_t size : sizes) {
                // A fresh slot for each buffer, so the RC4 streams of both sides start together.
                int slot = module.addCrypt(algorithm, compression, 1234);
                ASSERT_GE(slot, 0);
                Bytes in = pattern(size, (unsigned)size);
                // Twice the size alone wouldn't do for short input: one byte grows to 132 with
                // RSA, hence the fixed extra.
                Bytes out(size * 2 + 1024);
                unsigned n = 0;
                ASSERT_TRUE(module.encryptBuffer(in.data(), (unsigned)size, out.data(), n, slot))
                    << algorithm << "/" << compression << "/" << size;
                out.resize(n);
                unsigned room = module.getDecryptedBufferSize(out.data(), n, slot);
                // The answer is an upper limit for the plain text, not its exact length, which
                // only the deciphering call reports.
                ASSERT_GE(room, size);
                // The extra byte keeps data() a real pointer if the room is 0.
                Bytes plain(room + 1);
                unsigned plainLength = room;
                ASSERT_TRUE(module.decryptBuffer(out.data(), n, plain.data(), plainLength, slot))
                    << algorithm << "/" << compression << "/" << size;
                ASSERT_EQ(size, plainLength) << algorithm << "/" << compression << "/" << size;
                EXPECT_EQ(in, Bytes(plain.begin(), plain.begin() + size));
                module.removeCrypt(slot);
            }
        }
    }
}

// Damaged buffers are refused before anything is deciphered; ASan shows nothing outside the
// input is read.
TEST(CryptTest, DamagedFramingIsRefused)
{
    std::unique_ptr<BRCrypt> aes = keyed(BRCryptModule::CRYPT_AES);
    std::unique_ptr<BRCrypt> des = keyed(BRCryptModule::CRYPT_DES);
    std::unique_ptr<BRCrypt> rsa = keyed(BRCryptModule::CRYPT_RSA);
    std::unique_ptr<BRCrypt> zaes = keyed(BRCryptModule::CRYPT_AES, kZlib);
    std::unique_ptr<BRCrypt> zrc4 = keyed(BRCryptModule::CRYPT_RC4, kZlib);

    // The remainder word sits at offset 32 and the length word at 36. The cases below overwrite
    // exactly these places.
    Bytes aes20 = encrypt(*aes, pattern(20));   // 40 bytes
    // Here the remainder word is at offset 128, after two 64-byte units.
    Bytes des100 = encrypt(*des, pattern(100));  // 136 bytes
    Bytes rsa118 = encrypt(*rsa, pattern(118));  // 260 bytes

    // Takes the buffer by value, so each case changes its own copy and the originals stay usable.
    auto with = [](Bytes b, size_t at, unsigned v) {
        putWord(b, at, v);
        return b;
    };
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + n); };
    Bytes rsaFlipped = rsa118;
    // The length stays right, so only the RSA step itself can notice this damage.
    rsaFlipped[5] ^= 0x40;
    // A real compressed buffer whose length word claims more than the ceiling.
    Bytes claimsTooMuch = encrypt(*zaes, pattern(100));
    putWord(claimsTooMuch, claimsTooMuch.size() - 4, BRCrypt::kMaxDecryptedSize + 1);

    // Remainders of 0 or a whole block are refused because such input would have been written
    // without the word; AES allows 1 to 15 and DES 1 to 63. RSA bodies must be multiples of 128,
    // which 100 and 130 are not.
    struct Case {
        const char* what;
        BRCrypt* crypt;
        Bytes buffer;
    } cases[] = {
        {"aes 3 bytes", aes.get(), cut(aes20, 3)},
        {"aes 0 bytes", aes.get(), Bytes()},
        {"aes body 8", aes.get(), cut(aes20, 12)},
        {"aes only the r word", aes.get(), Bytes(8, 1)},
        {"aes r 0", aes.get(), with(aes20, 32, 0)},
        {"aes r 16", aes.get(), with(aes20, 32, 16)},
        {"aes r huge", aes.get(), with(aes20, 32, 0xFFFFFFF0u)},
        {"des body mod 64 is 8", des.get(), cut(des100, 76)},
        {"des r 64", des.get(), with(des100, 128, 64)},
        {"des r 0", des.get(), with(des100, 128, 0)},
        {"rsa body 100", rsa.get(), Bytes(104, 7)},
        {"rsa body 130", rsa.get(), cut(rsa118, 134)},
        {"rsa damaged block", rsa.get(), rsaFlipped},
        {"zlib stored length above the ceiling", zaes.get(), claimsTooMuch},
        {"rc4 zlib garbage", zrc4.get(), Bytes(40, 0x5A)},
    };
    for (const Case& c : cases) {
        // Far more room than any case needs, so a refusal can't be put down to a small output
        // buffer.
        Bytes out(c.buffer.size() + 4096);
        unsigned n = (unsigned)out.size();
        bool sizeRefused = c.crypt->getDecryptedBufferSize(c.buffer.data(), (unsigned)c.buffer.size()) == 0;
        bool ok = c.crypt->decryptBuffer(c.buffer.empty() ? NULL : c.buffer.data(), (unsigned)c.buffer.size(),
                                         out.data(), n);
        EXPECT_FALSE(ok) << c.what;
        // The description steers the test: cases with "damaged" or "garbage" in their name may
        // pass the size call and fail only on deciphering. Renaming one changes what is checked.
        if (std::string(c.what).find("damaged") == std::string::npos &&
            std::string(c.what).find("garbage") == std::string::npos) {
            EXPECT_TRUE(sizeRefused) << c.what;
        }
    }

    // Without a compressor the room never exceeds the buffer, whatever the length word says.
    EXPECT_EQ(40u, aes->getDecryptedBufferSize(with(aes20, 36, 0x7FFFFFFF).data(), 40));
}

TEST(CryptTest, FailuresAreReported)
{
    // The placeholder bzip2 compressor always fails; so does everything made with it.
    std::unique_ptr<BRCrypt> bz = keyed(BRCryptModule::CRYPT_AES, BRCrypt::COMPRESS_BZIP2);
    Bytes out(64);
    unsigned n = 0;
    EXPECT_FALSE(bz->encryptBuffer((const unsigned char*)"abc", 3, out.data(), n));

    BRCryptModule module;
    int slot = module.addCrypt(BRCryptModule::CRYPT_RC4, BRCrypt::COMPRESS_BZIP2, 3);
    // Creating the object succeeds, as the compressor is first used when a buffer is encrypted.
    ASSERT_GE(slot, 0);
    EXPECT_FALSE(module.encryptBuffer((const unsigned char*)"abc", 3, out.data(), n, slot));

    // A zlib buffer whose room is too small fails instead of writing past it.
    std::unique_ptr<BRCrypt> zaes = keyed(BRCryptModule::CRYPT_AES, kZlib);
    Bytes packed = encrypt(*zaes, Bytes(3000, 'q'));
    Bytes plain(100);
    // Here the value on entry does count: it tells the decompressor that 100 bytes fit, while the
    // stored length is 3000.
    n = 100;
    EXPECT_FALSE(zaes->decryptBuffer(packed.data(), (unsigned)packed.size(), plain.data(), n));

    // The compressor numbers without a coder mean no compression.
    for (int number : {0, 6, -1}) {
        std::unique_ptr<BRCrypt> plainAes = keyed(BRCryptModule::CRYPT_AES, number);
        // 32 + 4 = 36 is the size of the uncompressed framing, so no coder was applied.
        EXPECT_EQ(36u, encrypt(*plainAes, pattern(32)).size()) << number;
    }
    EXPECT_EQ(nullptr, BRCryptModule::createCryptAlgorithm(0, 0));
    EXPECT_EQ(nullptr, BRCryptModule::createCryptAlgorithm(6, 0));
}

TEST(CryptTest, FlatAddCryptLeavesRandAlone)
{
    // The sequence is recorded first. After the same seed, a single hidden rand() in the calls
    // between the draws would shift the second sequence.
    srand(7);
    int expected[4];
    for (int& v : expected) v = rand();

    srand(7);
    int got[4];
    // Called after srand() as well, so it is covered by the check too.
    initBrCryptModule();
    for (int& v : got) {
        int slot = addCrypt(BRCryptModule::CRYPT_MD5, 0);
        ASSERT_GE(slot, 0);
        v = rand();
        removeCrypt(slot);
    }
    destroyBrCryptModule();
    EXPECT_EQ(0, memcmp(expected, got, sizeof(got)));
}

TEST(CryptTest, GenerateKeyWritesATable)
{
    // mkdtemp() writes the final name over the X characters, so this has to be an array and not a
    // pointer to a literal.
    char dir[] = "/tmp/brkeysXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    struct Case {
        int algorithm;
        const char* file;
        size_t lines;
        size_t bytesPerLine;
    } cases[] = {{BRCryptModule::CRYPT_AES, "AESKey.txt", 512, 16},
                 {BRCryptModule::CRYPT_DES, "DESKey.txt", 3 * 512, 8},
                 {BRCryptModule::CRYPT_RC4, "RC4Key.txt", 512, 8}};
    for (const Case& c : cases) {
        std::unique_ptr<BRCrypt> crypt = BRCryptModule::createCryptAlgorithm(c.algorithm, 0);
        // Works on a fresh object: neither init() nor setKey() comes first.
        ASSERT_TRUE(crypt->generateKey(dir));
        std::string path = std::string(dir) + "/" + c.file;
        std::ifstream f(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(f, line);) lines.push_back(line);
        // The two extra lines are the opening and closing comment checked below, so the first key
        // is in lines[1].
        ASSERT_EQ(c.lines + 2, lines.size()) << c.file;
        EXPECT_EQ(0u, lines.front().find("// begin"));
        EXPECT_EQ(0u, lines.back().find("// end"));
        size_t items = 0;
        // Each "0x" is one byte of the key. The step ++at moves past the match just found, or the
        // search would find it again forever.
        for (size_t at = 0; (at = lines[1].find("0x", at)) != std::string::npos; ++at) ++items;
        EXPECT_EQ(c.bytesPerLine, items) << lines[1];
        EXPECT_EQ("{ 0x", lines[1].substr(0, 4));
        EXPECT_EQ(" },", lines[1].substr(lines[1].size() - 3));
        // The directory can be removed at the end only if it is empty, so each table is deleted
        // once it is checked.
        remove(path.c_str());
    }
    EXPECT_FALSE(BRCryptModule::createCryptAlgorithm(BRCryptModule::CRYPT_AES, 0)->generateKey("/nonexistent/dir"));
    remove(dir);
}

}  // namespace
