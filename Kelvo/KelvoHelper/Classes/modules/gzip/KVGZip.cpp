#include "modules/gzip/KVGZip.h"

#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include "base/CCConsole.h"

namespace KelvoHelper {

namespace {
const int kZlibWindowBits = 15;
const int kAutoHeaderWindowBits = 15 + 32;
const int kMemLevel = 9;
const size_t kFirstRoom = 1024;
const unsigned long kExpectedRatio = 4;
const unsigned long kReserveLimit = 64ul << 20;
// zlib counts in uInt; longer buffers are fed in pieces of this size.
const unsigned long kMaxFeed = UINT_MAX;

// Ends the stream on every path.
struct DeflateStream {
    z_stream z = {};
    bool live = false;
    ~DeflateStream()
    {
        if (live) deflateEnd(&z);
    }
};

struct InflateStream {
    z_stream z = {};
    bool live = false;
    ~InflateStream()
    {
        if (live) inflateEnd(&z);
    }
};
}  // namespace

bool CKVGZip::gzcompress(unsigned char* data, unsigned long length, std::string& out)
{
    out.clear();
    if (!data || length == 0) return true;
    // One deflate state per thread, reset for each stream: its 400 KB of tables cost more to take
    // from the system and give back than a small record takes to pack. The bytes are the same.
    thread_local DeflateStream s;
    if (!s.live) {
        if (deflateInit2(&s.z, 9, Z_DEFLATED, kZlibWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        s.live = true;
    } else if (deflateReset(&s.z) != Z_OK) {
        return false;
    }

    std::string result(deflateBound(&s.z, (uLong)std::min(length, kMaxFeed)), '\0');
    unsigned long fed = 0;
    for (;;) {
        if (s.z.avail_in == 0 && fed < length) {
            s.z.next_in = data + fed;
            s.z.avail_in = (uInt)std::min(length - fed, kMaxFeed);
            fed += s.z.avail_in;
        }
        size_t used = s.z.total_out;
        if (used == result.size()) result.resize(result.size() * 2);
        s.z.next_out = (Bytef*)&result[used];
        s.z.avail_out = (uInt)std::min(result.size() - used, (size_t)UINT_MAX);
        int rc = deflate(&s.z, fed == length ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
    }
    result.resize(s.z.total_out);
    out.swap(result);
    return true;
}

#ifdef TARNELS_TEST_HOOKS
namespace {
std::atomic<int> s_nRefusedInflations{0};
}
int CKVGZip::refusedInflations() { return s_nRefusedInflations; }
#endif

bool CKVGZip::decompress(unsigned char* data, unsigned long length, std::string& out, size_t maxOut, bool* pTooLarge)
{
    out.clear();
    if (pTooLarge) *pTooLarge = false;
    if (!data || length == 0) return false;
    maxOut = std::min(maxOut, (size_t)SIZE_MAX - 1);
    // One inflate state per thread, reset for each stream, as for deflate: its 40 KB of state and
    // window taken and given back cost a small reply more than inflating it.
    thread_local InflateStream s;
    if (!s.live) {
        if (inflateInit2(&s.z, kAutoHeaderWindowBits) != Z_OK) return false;
        s.live = true;
    } else if (inflateReset(&s.z) != Z_OK) {
        return false;
    }
    // The reset leaves the input alone: a stream refused part way left its unread rest here.
    s.z.next_in = Z_NULL;
    s.z.avail_in = 0;

    std::string result;
    // JSON replies inflate to several times their size; starting there saves most regrowth.
    result.reserve(std::min((size_t)std::min(length, kReserveLimit / kExpectedRatio) * kExpectedRatio,
                            maxOut + 1));
    unsigned long fed = 0;
    for (;;) {
        size_t used = result.size();
        if (used > maxOut) break;
        if (s.z.avail_in == 0) {
            // Input used up before the end of the stream: a truncated reply.
            if (fed == length) return false;
            s.z.next_in = data + fed;
            s.z.avail_in = (uInt)std::min(length - fed, kMaxFeed);
            fed += s.z.avail_in;
        }
        // The room first is what was reserved, then doubles with the result, so a large reply is
        // copied only a few times and a small one never fills a chunk it does not need.
        // One byte of room past the limit tells a stream that ends exactly there from a longer one.
        size_t room = std::min({std::max({kFirstRoom, used, result.capacity() - used}), (size_t)UINT_MAX,
                                maxOut + 1 - used});
        result.resize(used + room);
        s.z.next_out = (Bytef*)&result[used];
        s.z.avail_out = (uInt)room;
        int rc = inflate(&s.z, Z_NO_FLUSH);
        result.resize(used + room - s.z.avail_out);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
        if (rc == Z_BUF_ERROR && s.z.avail_in != 0) return false;
    }
    if (result.size() > maxOut) {
#ifdef TARNELS_TEST_HOOKS
        ++s_nRefusedInflations;
#endif
        if (pTooLarge) {
            *pTooLarge = true;
            return false;
        }
        cocos2d::CCLog("CKVGZip::decompress: the data inflates past %zu bytes; refused", maxOut);
        return false;
    }
    out.swap(result);
    return true;
}

bool CKVGZip::decompress(std::vector<char>* in, std::string& out, size_t maxOut)
{
    out.clear();
    if (!in || in->empty()) return false;
    return decompress((unsigned char*)in->data(), in->size(), out, maxOut);
}

}  // namespace KelvoHelper
