#ifndef __KV_GZIP_H__
#define __KV_GZIP_H__

#include <string>
#include <vector>

namespace KelvoHelper {

// zlib deflate at level 9 for local data files, and inflate of zlib or gzip server replies.
class CKVGZip
{
public:
    // A zlib-format stream; true with an empty out for empty input.
    static bool gzcompress(unsigned char* data, unsigned long length, std::string& out);
    // True only when a whole zlib or gzip stream inflated; otherwise false with out empty.
    // Bytes after the end of the stream are ignored.
    static bool decompress(unsigned char* data, unsigned long length, std::string& out);
    static bool decompress(std::vector<char>* in, std::string& out);
};

}  // namespace KelvoHelper

#endif
