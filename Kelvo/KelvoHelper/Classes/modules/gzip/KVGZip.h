#ifndef __KV_GZIP_H__
#define __KV_GZIP_H__

#include <cstddef>
#include <string>
#include <vector>

namespace KelvoHelper {

// zlib deflate at level 9 for local data files, and inflate of zlib or gzip server replies.
class CKVGZip
{
public:
    // A few kilobytes of deflate can stand for gigabytes; inflation stops (and fails) past this.
    static constexpr size_t kMaxInflatedBytes = 64u << 20;

    // A zlib-format stream; true with an empty out for empty input.
    static bool gzcompress(unsigned char* data, unsigned long length, std::string& out);
    // True only when a whole zlib or gzip stream inflated to at most maxOut bytes; otherwise
    // false with out empty (logged when the limit stopped it). Bytes after the end of the
    // stream are ignored.
    // With pTooLarge, a result past maxOut is reported there instead of logged (for work off the
    // main thread).
    static bool decompress(unsigned char* data, unsigned long length, std::string& out,
                           size_t maxOut = kMaxInflatedBytes, bool* pTooLarge = nullptr);
    static bool decompress(std::vector<char>* in, std::string& out, size_t maxOut = kMaxInflatedBytes);
#ifdef TARNELS_TEST_HOOKS
    // Inflations stopped by their limit so far, on any thread: a refused reply costs one.
    static int refusedInflations();
#endif
};

}  // namespace KelvoHelper

#endif
