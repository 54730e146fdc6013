/*
 * Tests the compressors that BRCrypt::createCompressAlgorithm() hands out, through the common
 * BRCompress interface. Generated data (noise, repeated words, a mix of both) goes through
 * roundTrip(), while further tests pin the exact bytes of the stored formats and feed the decoders
 * cut, altered or mislabelled input. The length argument of both buffer calls works in two
 * directions: it carries the room in and the bytes written out, so the tests set it again before
 * each call. The generators take fixed seeds or none, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compress/BRBz2Compress.h"
#include "compress/BRCompress.h"
#include "compress/BRLzmaCompress.h"
#include "compress/BRLzoCompress.h"
#include "compress/BRQlzCompress.h"
#include "compress/BRZlibCompress.h"
#include "crypt/BRCrypt.h"

namespace {

// Plain heap storage of the exact size asked for, which lets a memory checker notice a step past
// the end.
typedef std::vector<unsigned char> Bytes;

// The same size and seed give the same bytes. The noise stands for input that can't be made
// smaller.
Bytes randomBytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = (unsigned char)gen();
    return out;
}

Bytes repetitiveText(size_t n)
{
    static const char* words[] = {"pearl ", "board ", "hero ", "combo ", "stage\n", "dungeon ", "red ", "blue "};
    Bytes out;
    out.reserve(n);
    for (size_t i = 0; out.size() < n; ++i) {
        // The i / 5 term shifts the choice every five words, so the order isn't a plain cycle of
        // eight: words 0 to 5 take entries 0, 7, 6, 5, 4 and 4.
        const char* w = words[(i * 7 + i / 5) % 8];
        // The last word is cut where n is reached, so the result has exactly n bytes, and a
        // shorter text is a prefix of a longer one.
        for (const char* p = w; *p && out.size() < n; ++p) out.push_back((unsigned char)*p);
    }
    return out;
}

// Runs, repeats at short and long distances and noise, so every branch of a coder is taken.
Bytes mixedBytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out;
    out.reserve(n);
    while (out.size() < n) {
        size_t len = 1 + gen() % 300;
        // Values 2 and 3 both copy earlier output, so about half of the pieces are repeats.
        switch (gen() % 4) {
        case 0: out.insert(out.end(), len, (unsigned char)gen()); break;
        case 1:
            for (size_t i = 0; i < len; ++i) out.push_back((unsigned char)gen());
            break;
        default:
            // With nothing written yet there is nothing to copy; the outer loop then simply draws
            // again.
            if (!out.empty()) {
                size_t from = gen() % out.size();
                // The source may run into the bytes being added, since the vector grows by one
                // with each step. Starting at the last byte, for example, yields a run of that
                // byte.
                for (size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
            }
        }
    }
    // The last piece can overshoot n by up to 299 bytes, which are cut off here.
    out.resize(n);
    return out;
}

std::unique_ptr<BRCompress> make(int number)
{
    return BRCrypt::createCompressAlgorithm(number);
}

// Compresses into the room the coder itself asks for, then decompresses into exactly the plain
// size. On failure it returns false and names the failed step in why, which stays untouched on
// success.
bool roundTrip(int number, const Bytes& plain, std::string* why)
{
    auto c = make(number);
    Bytes packed(c->getMaxCompressBufferSize(plain.data(), (unsigned)plain.size()));
    unsigned packedLen = (unsigned)packed.size();
    if (!c->compressBuffer(plain.data(), (unsigned)plain.size(), packed.data(), packedLen)) {
        *why = "compress failed";
        return false;
    }
    // Checked before the resize below, which would otherwise grow the vector and hide a wrong
    // length.
    if (packedLen > packed.size()) {
        *why = "compressed length beyond the room";
        return false;
    }
    packed.resize(packedLen);
    Bytes back(plain.size());
    unsigned backLen = (unsigned)back.size();
    if (!c->decompressBuffer(packed.data(), packedLen, back.data(), backLen)) {
        *why = "decompress failed";
        return false;
    }
    // Length and content are both compared, since back keeps its full size even if the coder
    // reports fewer bytes.
    if (backLen != plain.size() || back != plain) {
        *why = "content differs";
        return false;
    }
    return true;
}

// The coders expected to work. COMPRESS_BZIP2 is left out because its calls fail by design and
// would break each loop over this list.
const int kRealCoders[] = {BRCrypt::COMPRESS_QUICKLZ, BRCrypt::COMPRESS_LZMA, BRCrypt::COMPRESS_LZO,
                           BRCrypt::COMPRESS_ZLIB};

}  // namespace

TEST(BRCompressFactory, MakesEachNumberAndNullOutsideOneToFive)
{
    EXPECT_EQ(nullptr, make(0));
    EXPECT_EQ(nullptr, make(6));
    EXPECT_EQ(nullptr, make(-1));
    // The temporary object lives until the end of the statement, and only whether the cast gave
    // null is looked at.
    EXPECT_NE(nullptr, dynamic_cast<BRQlzCompress*>(make(1).get()));
    EXPECT_NE(nullptr, dynamic_cast<BRLzmaCompress*>(make(2).get()));
    EXPECT_NE(nullptr, dynamic_cast<BRLzoCompress*>(make(3).get()));
    EXPECT_NE(nullptr, dynamic_cast<BRZlibCompress*>(make(4).get()));
    EXPECT_NE(nullptr, dynamic_cast<BRBz2Compress*>(make(5).get()));
}

TEST(BRCompress, EveryRealCoderRoundTrips)
{
    struct Case
    {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", Bytes()},
        {"one byte", Bytes(1, 0x5A)},
        {"64 KB random", randomBytes(64 * 1024, 7)},
        {"1 MB repetitive text", repetitiveText(1024 * 1024)},
        {"run of zeros", Bytes(5000, 0)},
    };
    for (int number : kRealCoders) {
        for (const Case& c : cases) {
            std::string why;
            EXPECT_TRUE(roundTrip(number, c.data, &why)) << "coder " << number << ", " << c.name << ": " << why;
        }
    }
}

TEST(BRCompress, QuickLzRoundTripsEverySmallSizeAndMixedData)
{
    // Sizes around the header switch (216) and the literal tail (11 bytes) matter most.
    std::string why;
    // The size doubles as the seed, so a reported n is enough to rebuild the failing data.
    for (size_t n = 1; n <= 300; ++n) {
        ASSERT_TRUE(roundTrip(BRCrypt::COMPRESS_QUICKLZ, mixedBytes(n, (uint32_t)n), &why)) << n << ": " << why;
        ASSERT_TRUE(roundTrip(BRCrypt::COMPRESS_QUICKLZ, Bytes(n, 'a'), &why)) << n << " same bytes: " << why;
    }
    for (uint32_t seed = 0; seed < 40; ++seed) {
        // Sizes run from 1000 to 118039 in odd steps, so they don't favour round block sizes.
        size_t n = 1000 + seed * 3001;
        ASSERT_TRUE(roundTrip(BRCrypt::COMPRESS_QUICKLZ, mixedBytes(n, seed), &why)) << n << ": " << why;
    }
}

TEST(BRCompress, QuickLzWritesThePublicLevelOneBlock)
{
    // Each expected block is used twice: the coder must produce it byte for byte, and the decoder
    // must read the hand-written copy. An error made the same way on both sides would pass a round
    // trip but not this. In both blocks the total of 19 adds up: 3 header bytes and 4 control
    // bytes, then 12 literals, or 6 literals, a 2-byte match and 4 literals. In the second,
    // control bit 6 marks the seventh item as the match; its bytes read 0x457C, slot 0x457 and
    // length 12 + 2.
    auto c = make(BRCrypt::COMPRESS_QUICKLZ);
    struct Case
    {
        std::string plain;
        Bytes block;
    };
    // Flag byte 01SSLLHC: 0x40, level 1 (0x04), short header, compressed. Then the sizes,
    // the control word (bit 31 as the end sentinel) and the items.
    const Case cases[] = {
        {"abcdefghijkl",
         {0x45, 19, 12, 0x00, 0x00, 0x00, 0x80, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}},
        // Six literals, a 14-byte match naming the hash slot 0x457 of "abc", four literals.
        {"abcdefabcdefabcdefabcdef",
         {0x45, 19, 24, 0x40, 0x00, 0x00, 0x80, 'a', 'b', 'c', 'd', 'e', 'f', 0x7C, 0x45, 'c', 'd', 'e', 'f'}},
    };
    for (const Case& k : cases) {
        Bytes out(k.plain.size() + 400);
        unsigned len = (unsigned)out.size();
        ASSERT_TRUE(c->compressBuffer((const unsigned char*)k.plain.data(), (unsigned)k.plain.size(), out.data(), len));
        out.resize(len);
        EXPECT_EQ(k.block, out) << k.plain;
        Bytes back(k.plain.size());
        unsigned backLen = (unsigned)back.size();
        ASSERT_TRUE(c->decompressBuffer(k.block.data(), (unsigned)k.block.size(), back.data(), backLen));
        EXPECT_EQ(k.plain, std::string(back.begin(), back.end()));
    }
}

TEST(BRCompress, QuickLzHeaderCarriesBothSizes)
{
    auto c = make(BRCrypt::COMPRESS_QUICKLZ);
    // A value that can't be mistaken for a result: empty input must set the length to 0 and write
    // not even a header.
    unsigned len = 99;
    EXPECT_TRUE(c->compressBuffer(nullptr, 0, nullptr, len));
    EXPECT_EQ(0u, len);

    struct Case
    {
        Bytes plain;
        bool longHeader;
        bool compressed;
    };
    const Case cases[] = {
        {repetitiveText(215), false, true},
        {repetitiveText(216), true, true},
        {randomBytes(100, 3), false, false},
        {randomBytes(70000, 4), true, false},
        {repetitiveText(70000), true, true},
    };
    for (const Case& k : cases) {
        Bytes out(k.plain.size() + 400);
        len = (unsigned)out.size();
        ASSERT_TRUE(c->compressBuffer(k.plain.data(), (unsigned)k.plain.size(), out.data(), len));
        EXPECT_EQ(k.compressed ? 1 : 0, out[0] & 1) << k.plain.size();
        // The two low bits vary with the case and are masked out; 0x40 plus level 1 in bits 2 and
        // 3 leaves 0x44.
        EXPECT_EQ(0x44, out[0] & 0xFC);
        if (k.longHeader) {
            ASSERT_EQ(2, out[0] & 2);
            uint32_t packed = 0, plain = 0;
            // The sizes start at an odd offset, so they are copied out instead of read through a
            // cast pointer.
            memcpy(&packed, &out[1], 4);
            memcpy(&plain, &out[5], 4);
            EXPECT_EQ(len, packed);
            EXPECT_EQ(k.plain.size(), plain);
        } else {
            ASSERT_EQ(0, out[0] & 2);
            EXPECT_EQ(len, out[1]);
            EXPECT_EQ(k.plain.size(), out[2]);
        }
        if (!k.compressed) {
            // Data that doesn't shrink is stored as it is behind the header: 100 random bytes take
            // 103, and 70000 take 70009.
            EXPECT_EQ(k.plain.size() + (k.longHeader ? 9 : 3), len);
        }
    }
}

TEST(BRCompress, LzoAppendsThePlainLength)
{
    auto c = make(BRCrypt::COMPRESS_LZO);
    for (size_t n : {size_t(0), size_t(1), size_t(13), size_t(100000)}) {
        Bytes plain = mixedBytes(n, 9);
        Bytes out(c->getMaxCompressBufferSize(plain.data(), (unsigned)n));
        unsigned len = (unsigned)out.size();
        ASSERT_TRUE(c->compressBuffer(plain.data(), (unsigned)n, out.data(), len));
        // Stops the test before len - 4 could wrap around below zero.
        ASSERT_GE(len, 4u);
        uint32_t trailer = 0;
        memcpy(&trailer, &out[len - 4], 4);
        EXPECT_EQ(n, trailer);
        // Ten bytes more than needed, so the length reported back must come from the data and not
        // from the room.
        Bytes back(n + 10);
        unsigned backLen = (unsigned)back.size();
        ASSERT_TRUE(c->decompressBuffer(out.data(), len, back.data(), backLen));
        EXPECT_EQ(n, backLen);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin()));
    }
}

TEST(BRCompress, LzmaStopsAtOutLengthOrAtTheEndOfInput)
{
    auto c = make(BRCrypt::COMPRESS_LZMA);
    const Bytes plain = mixedBytes(50000, 11);
    Bytes packed(c->getMaxCompressBufferSize(plain.data(), (unsigned)plain.size()));
    unsigned len = (unsigned)packed.size();
    ASSERT_TRUE(c->compressBuffer(plain.data(), (unsigned)plain.size(), packed.data(), len));
    // Property byte of lc 3, lp 0, pb 2, then the 64 KB dictionary.
    EXPECT_EQ(0x5D, packed[0]);
    uint32_t dict = 0;
    memcpy(&dict, &packed[1], 4);
    EXPECT_EQ(65536u, dict);

    // A request for fewer bytes succeeds and delivers a prefix of the plain data.
    for (unsigned shorter : {1u, 100u, 10240u, 10241u, 49999u}) {
        Bytes out(shorter);
        unsigned outLen = shorter;
        ASSERT_TRUE(c->decompressBuffer(packed.data(), len, out.data(), outLen)) << shorter;
        EXPECT_EQ(shorter, outLen);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin())) << shorter;
    }
    for (unsigned longer : {50001u, 80000u}) {
        Bytes out(longer);
        unsigned outLen = longer;
        ASSERT_TRUE(c->decompressBuffer(packed.data(), len, out.data(), outLen)) << longer;
        // The length stays as requested although only 50000 bytes exist, so a caller can't learn
        // the plain size from it and has to know it already.
        EXPECT_EQ(longer, outLen);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin())) << longer;
    }
}

TEST(BRCompress, Bzip2PlaceholderAlwaysFails)
{
    auto c = make(BRCrypt::COMPRESS_BZIP2);
    unsigned char in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char out[64];
    unsigned len = sizeof(out);
    // A bound of 0 means that no buffer size can be derived for this coder.
    EXPECT_EQ(0u, c->getMaxCompressBufferSize(in, sizeof(in)));
    EXPECT_FALSE(c->compressBuffer(in, sizeof(in), out, len));
    EXPECT_FALSE(c->decompressBuffer(in, sizeof(in), out, len));
}

TEST(BRCompress, DecodersRefuseTooLittleRoomAndDamagedInput)
{
    const Bytes plain = repetitiveText(20000);
    for (int number : kRealCoders) {
        auto c = make(number);
        Bytes packed(c->getMaxCompressBufferSize(plain.data(), (unsigned)plain.size()));
        unsigned len = (unsigned)packed.size();
        ASSERT_TRUE(c->compressBuffer(plain.data(), (unsigned)plain.size(), packed.data(), len));
        packed.resize(len);

        // Exact-size heap buffers, so the sanitizer sees any write past them.
        if (number != BRCrypt::COMPRESS_LZMA) {
            Bytes small(plain.size() - 1);
            unsigned smallLen = (unsigned)small.size();
            EXPECT_FALSE(c->decompressBuffer(packed.data(), len, small.data(), smallLen)) << number;
        }
        // Half of what the result needs, so the coder has to notice the lack of room while
        // writing.
        Bytes tooSmall(len / 2);
        unsigned tooSmallLen = (unsigned)tooSmall.size();
        EXPECT_FALSE(c->compressBuffer(plain.data(), (unsigned)plain.size(), tooSmall.data(), tooSmallLen)) << number;

        // Seeding with the coder number makes the 200 damaged inputs the same in each run.
        std::mt19937 gen(number);
        for (int trial = 0; trial < 200; ++trial) {
            Bytes bad(packed.begin(), packed.begin() + gen() % (packed.size() + 1));
            // Odd trials also change one byte. The mask is 1 to 255, never 0, so the byte really
            // differs.
            if (!bad.empty() && trial % 2) bad[gen() % bad.size()] ^= (unsigned char)(1 + gen() % 255);
            Bytes out(plain.size());
            unsigned outLen = (unsigned)out.size();
            // Only the result's safety matters here; truncated LZMA may succeed by design.
            c->decompressBuffer(bad.data(), (unsigned)bad.size(), out.data(), outLen);
            EXPECT_LE(outLen, plain.size());
        }
    }
}

TEST(BRCompress, DamagedHeadersAreRefused)
{
    auto qlz = make(BRCrypt::COMPRESS_QUICKLZ);
    Bytes out(64);
    unsigned outLen = (unsigned)out.size();
    // Compressed size beyond the input, plain size beyond the room, another level.
    const Bytes blocks[] = {
        {0x45, 200, 12, 0x00, 0x00, 0x00, 0x80, 'a', 'b', 'c'},
        {0x44, 13, 100, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'},
        {0x4D, 19, 12, 0x00, 0x00, 0x00, 0x80, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'},
        {0x47, 0x10},
    };
    for (const Bytes& b : blocks) {
        outLen = (unsigned)out.size();
        EXPECT_FALSE(qlz->decompressBuffer(b.data(), (unsigned)b.size(), out.data(), outLen));
    }

    auto lzma = make(BRCrypt::COMPRESS_LZMA);
    // 225 is the first invalid property byte, as the largest is (4 * 5 + 4) * 9 + 8 = 224.
    const Bytes badProps = {225, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    outLen = (unsigned)out.size();
    EXPECT_FALSE(lzma->decompressBuffer(badProps.data(), (unsigned)badProps.size(), out.data(), outLen));
    outLen = (unsigned)out.size();
    // Four bytes can't hold the five-byte LZMA header.
    EXPECT_FALSE(lzma->decompressBuffer(badProps.data(), 4, out.data(), outLen));

    auto lzo = make(BRCrypt::COMPRESS_LZO);
    outLen = (unsigned)out.size();
    // Three bytes can't hold the four-byte length that ends an LZO buffer.
    EXPECT_FALSE(lzo->decompressBuffer(badProps.data(), 3, out.data(), outLen));

    auto zlib = make(BRCrypt::COMPRESS_ZLIB);
    outLen = (unsigned)out.size();
    EXPECT_FALSE(zlib->decompressBuffer(badProps.data(), (unsigned)badProps.size(), out.data(), outLen));

    // A length without a buffer is refused, never read.
    for (int number : kRealCoders) {
        auto c = make(number);
        outLen = (unsigned)out.size();
        EXPECT_FALSE(c->compressBuffer(nullptr, 100, out.data(), outLen)) << number;
        outLen = (unsigned)out.size();
        EXPECT_FALSE(c->decompressBuffer(nullptr, 100, out.data(), outLen)) << number;
    }
}
