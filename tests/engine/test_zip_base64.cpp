/*
 * Feeds buffers built in memory to ZipUtils::ccInflateMemory and base64Decode, and checks the
 * length, the bytes and the log lines that come back. The helpers make repeatable sample data,
 * compress it with zlib and wrap the call under test, so a test compares plain strings. Good input
 * must return its exact bytes; damaged input must return -1, leave a null buffer and, where the
 * log is checked, write a single line. The last test chains both decoders, handing the output of
 * one to the other.
 */
#include <gtest/gtest.h>

#include <zlib.h>
#include <cstring>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// windowBits 15 makes a zlib stream, 31 a gzip one, -15 raw deflate.
std::string deflateWith(const std::string& data, int windowBits)
{
    z_stream s;
    // Zeroed allocator fields make zlib use its own malloc and free.
    memset(&s, 0, sizeof(s));
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // One deflate call with Z_FINISH reaches Z_STREAM_END only when the whole stream fits, so the
    // room is zlib's upper bound plus 32 spare bytes. The resize to total_out then drops the
    // unused tail.
    std::string out(deflateBound(&s, data.size()) + 32, '\0');
    s.next_in = (Bytef*)data.data();
    s.avail_in = (uInt)data.size();
    s.next_out = (Bytef*)&out[0];
    s.avail_out = (uInt)out.size();
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

int inflate(const std::string& in, std::string& out)
{
    unsigned char* buffer = NULL;
    int n = ZipUtils::ccInflateMemory((const unsigned char*)in.data(), (unsigned int)in.size(), &buffer);
    out = n >= 0 && buffer ? std::string((const char*)buffer, (size_t)n) : std::string();
    // A refusal must not hand out memory: the buffer has to be null again, which also makes the
    // delete[] below do nothing.
    if (n < 0) {
        EXPECT_EQ(buffer, nullptr);
    }
    delete[] buffer;
    return n;
}

// Text-like bytes that compress, but not to nothing.
std::string sampleData(size_t n)
{
    static const char kAlphabet[] = "etaoin shrdlu,\n0123456789";
    std::string s(n, ' ');
    unsigned int x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // The fixed seed gives the same bytes on each run. The high half of x is used because the
        // low bits of such a generator repeat quickly, and the - 1 keeps out the terminating zero.
        // The first step gives 54236, and 54236 % 25 = 11 picks 'l'.
        s[i] = kAlphabet[(x >> 16) % (sizeof(kAlphabet) - 1)];
    }
    return s;
}

}  // namespace

TEST(ZipUtilsTest, GzipAndZlibInflateToTheSameBytes)
{
    testkit::Harness h;
    // Sizes around the first buffer (256 KB) and well past it, so the buffer grows.
    for (size_t size : {size_t(0), size_t(1), size_t(1000), size_t(256 * 1024), size_t(1024 * 1024 + 17)}) {
        std::string data = sampleData(size);
        std::string fromZlib, fromGzip;
        EXPECT_EQ(inflate(deflateWith(data, 15), fromZlib), (int)size) << size;
        EXPECT_EQ(inflate(deflateWith(data, 31), fromGzip), (int)size) << size;
        EXPECT_TRUE(fromZlib == data) << size;
        EXPECT_TRUE(fromGzip == data) << size;
    }
}

TEST(ZipUtilsTest, DamagedInputFailsWithOneLogLine)
{
    testkit::Harness h;
    std::string data = sampleData(100000);
    std::string gz = deflateWith(data, 31);
    std::string z = deflateWith(data, 15);
    std::string out;
    // Every kind of cut: inside the header, the body and the trailer.
    for (size_t cut : {size_t(1), size_t(5), size_t(11), gz.size() / 2, gz.size() - 4, gz.size() - 1}) {
        // Emptied before each call, so the count below belongs to this cut alone.
        CCConsoleCapture::clear();
        EXPECT_EQ(inflate(gz.substr(0, cut), out), -1) << cut;
        EXPECT_EQ(h.logLines().size(), 1u) << cut;
    }
    std::string flipped = z;
    flipped[z.size() / 2] ^= 0x55;
    std::string badCheck = z;
    // The last byte belongs to the Adler-32 checksum that ends a zlib stream, so all the data
    // inflates and only the final check can fail.
    badCheck[z.size() - 1] ^= 0x01;
    const std::string damaged[] = {flipped, badCheck, deflateWith(data, -15), "", "not compressed at all"};
    for (const std::string& d : damaged) {
        CCConsoleCapture::clear();
        EXPECT_EQ(inflate(d, out), -1);
        EXPECT_EQ(h.logLines().size(), 1u);
    }
    // A non-null start value proves that the call itself writes the null; the pointer is never
    // dereferenced.
    unsigned char* buffer = (unsigned char*)1;
    EXPECT_EQ(ZipUtils::ccInflateMemory(NULL, 10, &buffer), -1);
    EXPECT_EQ(buffer, nullptr);
}

TEST(Base64Test, DecodesAndRefusesDamage)
{
    testkit::Harness h;
    struct Case
    {
        const char* in;
        int length;  // -1: refused
        const char* out;
    };
    // "QUI=" holds the values 16, 20 and 8, or 010000 010100 001000: the first 16 bits are "AB"
    // and the last two are dropped. A lone "Q" has only 6 bits, too few for a byte.
    const Case cases[] = {
        {"", 0, ""},
        {"QQ==", 1, "A"},
        {"QUI=", 2, "AB"},
        {"QUJD", 3, "ABC"},
        {"QQ", 1, "A"},  // padding may be left out
        {"QUJD\nRA==\r\n", 4, "ABCD"},
        {" Q U J D ", 3, "ABC"},
        {"/+8=", 2, "\xff\xef"},
        {"Q", -1, ""},
        {"QQ=A", -1, ""},
        {"QUJD=", -1, ""},
        {"Q!==", -1, ""},
        {"QQ===", -1, ""},
        {"====", -1, ""},
        {"QUJ-", -1, ""},
    };
    for (const Case& c : cases) {
        CCConsoleCapture::clear();
        unsigned char* out = (unsigned char*)1;
        int n = base64Decode((const unsigned char*)c.in, (unsigned int)strlen(c.in), &out);
        EXPECT_EQ(n, c.length) << c.in;
        if (c.length >= 0) {
            // Holds for the empty input too: length 0 still comes with a buffer, which tells it
            // from a refusal.
            ASSERT_NE(out, nullptr) << c.in;
            EXPECT_EQ(std::string((const char*)out, (size_t)n), c.out) << c.in;
            EXPECT_TRUE(h.logLines().empty()) << c.in;
        } else {
            EXPECT_EQ(out, nullptr) << c.in;
            EXPECT_EQ(h.logLines().size(), 1u) << c.in;
        }
        delete[] out;
    }
}

TEST(Base64Test, EmbeddedImageDataDecodesThenInflates)
{
    testkit::Harness h;
    // As a particle file carries its texture: gzip, then Base64 with line breaks.
    std::string image = sampleData(5000);
    std::string gz = deflateWith(image, 31);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    for (size_t i = 0; i < gz.size(); i += 3) {
        // The cast to unsigned char stops bytes from 0x80 up being sign-extended over the other
        // bits of v.
        unsigned int v = (unsigned char)gz[i] << 16;
        if (i + 1 < gz.size()) v |= (unsigned char)gz[i + 1] << 8;
        if (i + 2 < gz.size()) v |= (unsigned char)gz[i + 2];
        b64 += alphabet[(v >> 18) & 63];
        b64 += alphabet[(v >> 12) & 63];
        b64 += i + 1 < gz.size() ? alphabet[(v >> 6) & 63] : '=';
        b64 += i + 2 < gz.size() ? alphabet[v & 63] : '=';
        // Groups add 4 characters, so 19 of them reach 76 and get a line break. That makes 77, and
        // the next break falls at 153, since 153 % 77 is 76.
        if (b64.size() % 77 == 76) b64 += '\n';
    }
    unsigned char* decoded = NULL;
    int n = base64Decode((const unsigned char*)b64.data(), (unsigned int)b64.size(), &decoded);
    ASSERT_EQ(n, (int)gz.size());
    unsigned char* inflated = NULL;
    int m = ZipUtils::ccInflateMemory(decoded, (unsigned int)n, &inflated);
    ASSERT_EQ(m, (int)image.size());
    EXPECT_EQ(std::string((const char*)inflated, (size_t)m), image);
    delete[] decoded;
    delete[] inflated;
}
