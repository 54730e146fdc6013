/*
 * Checks CKVGZip's compression and chunked inflation against other sources: a plain zlib loop fed
 * byte by byte, streams packed by Python and streams made with zlib directly. A generated text is
 * packed, then inflated whole, cut, corrupted or under a limit, and the outcome is compared with
 * the original. A refusal must not leave earlier content in the output, which is why several tests
 * start with "old" in it. The limit test also reads the captured console log and clears it before
 * each round.
 */
#include <gtest/gtest.h>

#include <zlib.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "modules/gzip/KVGZip.h"

using KelvoHelper::CKVGZip;

namespace {

// The two counters repeat every 977 and 60 records, so the text packs well without being a single
// run. A given size yields the same text each time.
std::string repetitiveText(size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        text += "{\"id\":" + std::to_string(i % 977) + ",\"name\":\"pearl\",\"lv\":" + std::to_string(i % 60) + "},";
    }
    // The loop ends at or past the wanted size, so the last record may be cut short to hit it
    // exactly.
    text.resize(size);
    return text;
}

std::vector<unsigned char> bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// Inflation fed one byte at a time, the way the client has always read replies; true only at
// the end of the stream. The chunked decompress must agree with it on every input.
bool inflateByteAtATime(const std::string& in, std::string& out)
{
    out.clear();
    z_stream z = {};
    // 47 is 15 + 32: the largest window, with zlib telling zlib and gzip headers apart by itself.
    // Raw deflate has neither header and is refused.
    if (inflateInit2(&z, 47) != Z_OK) return false;
    std::string result;
    unsigned char piece[1];
    int rc = Z_OK;
    for (size_t i = 0; i < in.size() && rc != Z_STREAM_END; ++i) {
        z.next_in = (Bytef*)&in[i];
        z.avail_in = 1;
        // One input byte can release many output bytes, so inflate() is called again as long as it
        // fills the one-byte output. A call that leaves that byte unused has nothing more to give
        // until the next input byte.
        while (z.avail_in > 0 || rc == Z_OK) {
            z.next_out = piece;
            z.avail_out = 1;
            rc = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) result.push_back((char)piece[0]);
            if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
            if (z.avail_out != 0) break;
        }
        // Z_BUF_ERROR only says that a call could make no progress, as when the output was just
        // drained and no input is left, so feeding goes on.
        if (rc != Z_OK && rc != Z_BUF_ERROR && rc != Z_STREAM_END) break;
    }
    inflateEnd(&z);
    // The output was cleared at the top and is filled only here, so a cut or corrupt stream yields
    // no partial text.
    if (rc != Z_STREAM_END) return false;
    out = result;
    return true;
}

std::string readWhole(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(GZipTest, CompressesAtLevelNineAndInflatesBack)
{
    std::string text = repetitiveText(1 << 20);
    std::vector<unsigned char> in = bytes(text);
    std::string packed;
    ASSERT_TRUE(CKVGZip::gzcompress(in.data(), in.size(), packed));
    ASSERT_GE(packed.size(), 2u);
    // 0x78 0xDA is the zlib header for a 32 KB window at the highest compression setting; the
    // default level would write 0x9C as the second byte.
    EXPECT_EQ(0x78, (unsigned char)packed[0]);
    EXPECT_EQ(0xDA, (unsigned char)packed[1]);
    EXPECT_LT(packed.size(), text.size() / 10);

    std::string back;
    std::vector<unsigned char> p = bytes(packed);
    ASSERT_TRUE(CKVGZip::decompress(p.data(), p.size(), back));
    EXPECT_EQ(text, back);

    std::string empty = "old";
    EXPECT_TRUE(CKVGZip::gzcompress(NULL, 0, empty));
    EXPECT_EQ("", empty);
}

TEST(GZipTest, PythonZlibAndGzipInflateToTheSameText)
{
    char dir[] = "/tmp/kvgzipXXXXXX";
    // mkdtemp writes the final name over the X's, so dir has to be a writable array and not a
    // literal.
    ASSERT_TRUE(mkdtemp(dir));
    std::string base = dir;
    std::string script =
        "import gzip, zlib, sys\n"
        "d = sys.argv[1]\n"
        "text = ('{\"code\":1,\"info\":{\"UserInfo\":{\"name\":\"\\u9ed1\"}}}' * 3000).encode('utf-8')\n"
        "open(d + '/plain', 'wb').write(text)\n"
        "open(d + '/reply.z', 'wb').write(zlib.compress(text))\n"
        "open(d + '/reply.gz', 'wb').write(gzip.compress(text))\n";
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // Python starts.
    std::ofstream(base + "/make.py") << script;
    std::string command = std::string(TARNELS_PYTHON3) + " " + base + "/make.py " + base;
    ASSERT_EQ(0, system(command.c_str()));

    std::string plain = readWhole(base + "/plain");
    ASSERT_FALSE(plain.empty());
    for (const char* name : {"/reply.z", "/reply.gz"}) {
        std::string packed = readWhole(base + name);
        std::vector<char> in(packed.begin(), packed.end());
        std::string out;
        EXPECT_TRUE(CKVGZip::decompress(&in, out)) << name;
        EXPECT_EQ(plain, out) << name;
    }
    // remove() takes a directory only when it is empty, so the files have to go first.
    for (const char* name : {"/plain", "/reply.z", "/reply.gz", "/make.py"}) remove((base + name).c_str());
    remove(base.c_str());
}

TEST(GZipTest, ChunkedInflateAgreesWithByteFeeding)
{
    std::string text = repetitiveText(1 << 20);
    std::vector<unsigned char> in = bytes(text);
    std::string zlibStream;
    ASSERT_TRUE(CKVGZip::gzcompress(in.data(), in.size(), zlibStream));

    std::string raw(compressBound(64), '\0');  // raw deflate, no header
    {
        z_stream z = {};
        // Window bits of -15 write raw deflate without header or checksum. The 16 input bytes
        // finish in one call because the buffer is sized for 64.
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        z.next_in = (Bytef*)"raw deflate data";
        z.avail_in = 16;
        z.next_out = (Bytef*)&raw[0];
        z.avail_out = (uInt)raw.size();
        deflate(&z, Z_FINISH);
        raw.resize(z.total_out);
        deflateEnd(&z);
    }
    std::string corrupt = zlibStream;
    // Flips four bits of a byte halfway through, well past the header, so the damage has to be
    // caught in the data or by the checksum.
    corrupt[corrupt.size() / 2] ^= 0x55;

    // A zlib stream ends in a 4-byte checksum. Without it the whole text can be inflated, yet the
    // stream is unfinished and must be refused, whereas bytes after a complete stream are ignored.
    struct Case {
        const char* what;
        std::string input;
        bool ok;
    } cases[] = {
        {"whole stream", zlibStream, true},
        {"trailing bytes", zlibStream + "garbage", true},
        {"cut after the header", zlibStream.substr(0, 2), false},
        {"cut in the middle", zlibStream.substr(0, zlibStream.size() / 2), false},
        {"cut before the checksum", zlibStream.substr(0, zlibStream.size() - 4), false},
        {"one byte short", zlibStream.substr(0, zlibStream.size() - 1), false},
        {"raw deflate", raw, false},
        {"not compressed", "plain text", false},
        {"corrupt", corrupt, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> data = bytes(c.input);
        std::string out = "old", reference;
        bool ok = CKVGZip::decompress(data.data(), data.size(), out);
        EXPECT_EQ(c.ok, ok) << c.what;
        EXPECT_EQ(c.ok, inflateByteAtATime(c.input, reference)) << c.what;
        EXPECT_EQ(reference, out) << c.what;
        if (c.ok) {
            EXPECT_EQ(text, out) << c.what;
        } else {
            EXPECT_EQ("", out) << c.what;
        }
    }

    // Every cut of a small stream is refused.
    std::string small;
    std::vector<unsigned char> word = bytes("a short reply");
    ASSERT_TRUE(CKVGZip::gzcompress(word.data(), word.size(), small));
    for (size_t cut = 1; cut < small.size(); ++cut) {
        std::vector<unsigned char> data = bytes(small.substr(0, cut));
        std::string out;
        EXPECT_FALSE(CKVGZip::decompress(data.data(), data.size(), out)) << cut;
        EXPECT_EQ("", out);
    }

    std::vector<char> none;
    std::string out = "old";
    EXPECT_FALSE(CKVGZip::decompress(&none, out));
    EXPECT_EQ("", out);
    EXPECT_FALSE(CKVGZip::decompress(NULL, out));
}

// Each thread inflates on one state it keeps: a stream refused part way (cut, corrupt, past its
// limit, not a stream at all) must leave nothing behind for the next one, zlib or gzip.
TEST(GZipTest, AnInflationRefusedPartWayLeavesTheNextOneWhole)
{
    std::string text = repetitiveText(200000);
    std::vector<unsigned char> in = bytes(text);
    std::string zlibStream;
    ASSERT_TRUE(CKVGZip::gzcompress(in.data(), in.size(), zlibStream));
    // A gzip wrapper takes 18 bytes where zlib's takes 6, so the bound gets some extra room.
    std::string gzipStream(compressBound((uLong)text.size()) + 64, '\0');
    {
        z_stream z = {};
        // Adding 16 to the window bits makes zlib write a gzip wrapper.
        ASSERT_EQ(Z_OK, deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
        z.next_in = in.data();
        z.avail_in = (uInt)in.size();
        z.next_out = (Bytef*)&gzipStream[0];
        z.avail_out = (uInt)gzipStream.size();
        ASSERT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
        gzipStream.resize(z.total_out);
        deflateEnd(&z);
    }
    std::string corrupt = zlibStream;
    corrupt[corrupt.size() / 2] ^= 0x55;
    // The row past its limit uses a sound stream: 200000 / 3 gives 66666 bytes, so only its size
    // stops it, with part of the text already inflated.
    struct Refused {
        const char* what;
        std::string input;
        size_t limit;
    } refused[] = {
        {"cut in the middle", zlibStream.substr(0, zlibStream.size() / 2), CKVGZip::kMaxInflatedBytes},
        {"corrupt", corrupt, CKVGZip::kMaxInflatedBytes},
        {"past its limit", zlibStream, text.size() / 3},
        {"gzip cut short", gzipStream.substr(0, gzipStream.size() - 3), CKVGZip::kMaxInflatedBytes},
        {"not compressed", "plain text", CKVGZip::kMaxInflatedBytes},
    };
    for (const Refused& r : refused) {
        // Both sound streams are tried after each refusal, since a leftover header mode might
        // upset one kind and not the other.
        for (const std::string* next : {&zlibStream, &gzipStream}) {
            std::vector<unsigned char> bad = bytes(r.input);
            std::string out;
            bool tooLarge = false;
            EXPECT_FALSE(CKVGZip::decompress(bad.data(), bad.size(), out, r.limit, &tooLarge)) << r.what;
            std::vector<unsigned char> good = bytes(*next);
            EXPECT_TRUE(CKVGZip::decompress(good.data(), good.size(), out)) << r.what;
            EXPECT_TRUE(out == text) << r.what << (next == &zlibStream ? ", then zlib" : ", then gzip");
        }
    }
}

TEST(GZipTest, InflationStopsAtItsLimit)
{
    std::string text = repetitiveText(1 << 20);
    std::vector<unsigned char> in = bytes(text);
    std::string packed;
    ASSERT_TRUE(CKVGZip::gzcompress(in.data(), in.size(), packed));
    std::vector<unsigned char> p = bytes(packed);
    // Exactly at the limit inflates; one byte under it is refused with a line, whatever the room.
    for (size_t limit : {text.size(), text.size() + 1, text.size() - 1, (size_t)1, (size_t)0, (size_t)100000}) {
        cocos2d::CCConsoleCapture::clear();
        std::string out = "old";
        // A limit of 0 is a real limit and refuses this text; it does not mean unlimited.
        bool ok = CKVGZip::decompress(p.data(), p.size(), out, limit);
        EXPECT_EQ(limit >= text.size(), ok) << limit;
        EXPECT_EQ(ok ? text : std::string(), out) << limit;
        const std::vector<std::string>& lines = cocos2d::CCConsoleCapture::logLines();
        EXPECT_EQ(ok ? 0u : 1u, lines.size()) << limit;
        if (!ok && !lines.empty()) {
            EXPECT_NE(std::string::npos, lines[0].find("inflates past " + std::to_string(limit) + " bytes")) << limit;
        }
    }

    // The default limit holds for a stream of a few hundred KB standing for 256 MiB.
    z_stream z = {};
    ASSERT_EQ(Z_OK, deflateInit(&z, 9));
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::string bomb(1 << 20, '\0');
    z.next_out = (Bytef*)&bomb[0];
    // The output room is given once for all 256 pieces. Zeros pack about a thousand to one, so 1
    // MiB is plenty, and the return code checks below would fail if it ran out.
    z.avail_out = (uInt)bomb.size();
    for (int i = 0; i < 256; ++i) {
        z.next_in = zeros.data();
        z.avail_in = (uInt)zeros.size();
        // Only the last piece finishes the stream; Z_STREAM_END then confirms that the end and
        // checksum were written.
        int rc = deflate(&z, i == 255 ? Z_FINISH : Z_NO_FLUSH);
        ASSERT_EQ(i == 255 ? Z_STREAM_END : Z_OK, rc) << i;
    }
    bomb.resize(z.total_out);
    deflateEnd(&z);
    ASSERT_LT(bomb.size(), 1u << 20);
    std::vector<char> wire(bomb.begin(), bomb.end());
    std::string out;
    EXPECT_FALSE(CKVGZip::decompress(&wire, out));
    EXPECT_EQ("", out);
}

}  // namespace
