#include "base_inc/KVMethod.h"

#include <iconv.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace KelvoHelper {

namespace {
// Converts in plus its terminator in one call; out keeps what converted before any bad sequence.
void convert(const char* to, const char* from, const std::string& in, size_t room, std::string& out)
{
    out.clear();
    if (in.empty()) return;
    std::vector<char> source(in.begin(), in.end());
    source.push_back('\0');
    std::vector<char> target(room, '\0');
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return;
    char* inPtr = source.data();
    size_t inLeft = source.size();
    char* outPtr = target.data();
    // Keep one zero byte at the end whatever the converter writes.
    size_t outLeft = target.size() - 1;
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.assign(target.data());
}
}  // namespace

void CKVMethod::mbcs_to_utf8(const std::string& in, std::string& out)
{
    convert("utf-8", "GBK", in, 3 * in.size() + 1, out);
}

void CKVMethod::utf8_to_mbcs(const std::string& in, std::string& out)
{
    convert("GBK", "utf-8", in, in.size() + 1, out);
}

void CKVMethod::wstr_to_utf8(const wchar_t* in, std::string& out)
{
    out.clear();
    if (!in || !*in) return;
    size_t wideLength = wcslen(in);
    std::vector<char> buffer(wideLength + 1, '\0');
    wcstombs(buffer.data(), in, wideLength);
    buffer[wideLength] = '\0';
    out.assign(buffer.data());
}

}  // namespace KelvoHelper
