#include "support/ZipUtils.h"

#include <zlib.h>
#include <cstring>
#include <memory>
#include "base/CCConsole.h"

NS_CC_BEGIN

namespace {

// Owns a zlib inflate stream for one call, on every return path.
struct InflateStream
{
    z_stream s;
    bool open = false;
    InflateStream() { memset(&s, 0, sizeof(s)); }
    ~InflateStream()
    {
        if (open) inflateEnd(&s);
    }
};

}  // namespace

int ZipUtils::ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    return ccInflateMemoryWithHint(in, inLength, out, 256 * 1024);
}

int ZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int outLengthHint)
{
    if (!out) {
        CCLog("ZipUtils::ccInflateMemory: null output pointer");
        return -1;
    }
    *out = NULL;
    if (!in || inLength == 0) {
        CCLog("ZipUtils::ccInflateMemory: empty input");
        return -1;
    }

    InflateStream zs;
    // 15 window bits plus 32: accept a zlib or a gzip header, detected from the data.
    if (inflateInit2(&zs.s, 15 + 32) != Z_OK) {
        CCLog("ZipUtils::ccInflateMemory: cannot start inflating");
        return -1;
    }
    zs.open = true;

    size_t capacity = outLengthHint > 0 ? outLengthHint : 1024;
    if (capacity > kMaxInflatedSize) capacity = kMaxInflatedSize;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]);
    zs.s.next_in = const_cast<Bytef*>(in);
    zs.s.avail_in = inLength;
    size_t produced = 0;

    while (true) {
        zs.s.next_out = buffer.get() + produced;
        zs.s.avail_out = (uInt)(capacity - produced);
        int err = inflate(&zs.s, Z_NO_FLUSH);
        produced = capacity - zs.s.avail_out;
        if (err == Z_STREAM_END) break;
        if (err != Z_OK && err != Z_BUF_ERROR) {
            CCLog("ZipUtils::ccInflateMemory: damaged data (%s)", zs.s.msg ? zs.s.msg : zError(err));
            return -1;
        }
        if (zs.s.avail_out > 0) {
            // Room was left but inflate could not go on: the input ended before the stream did.
            CCLog("ZipUtils::ccInflateMemory: truncated data after %lu input bytes", (unsigned long)inLength);
            return -1;
        }
        if (capacity >= kMaxInflatedSize) {
            CCLog("ZipUtils::ccInflateMemory: output larger than %u bytes refused", kMaxInflatedSize);
            return -1;
        }
        size_t grown = capacity * 2 > kMaxInflatedSize ? kMaxInflatedSize : capacity * 2;
        std::unique_ptr<unsigned char[]> bigger(new unsigned char[grown]);
        memcpy(bigger.get(), buffer.get(), produced);
        buffer.swap(bigger);
        capacity = grown;
    }

    // Hand over exactly the inflated bytes (one spare zero so text can be read as a string).
    unsigned char* result = new unsigned char[produced + 1];
    memcpy(result, buffer.get(), produced);
    result[produced] = 0;
    *out = result;
    return (int)produced;
}

NS_CC_END
