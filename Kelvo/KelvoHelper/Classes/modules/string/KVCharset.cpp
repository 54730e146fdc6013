#include "base_inc/KVMethod.h"

#include <iconv.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace KelvoHelper {

namespace {
// One open converter per direction and thread: opening one costs more than converting a line,
// and loading the text tables converts thousands.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != (iconv_t)-1) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in plus its terminator in one call; out keeps what converted before any bad sequence.
    void convert(const std::string& in, size_t room, std::string& out)
    {
        out.clear();
        if (in.empty() || m_cd == (iconv_t)-1) return;
        iconv(m_cd, NULL, NULL, NULL, NULL);  // back to the initial state after an earlier failure
        std::vector<char> source(in.begin(), in.end());
        source.push_back('\0');
        std::vector<char> target(room, '\0');
        char* inPtr = source.data();
        size_t inLeft = source.size();
        char* outPtr = target.data();
        // Keep one zero byte at the end whatever the converter writes.
        size_t outLeft = target.size() - 1;
        iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.assign(target.data());
    }

private:
    iconv_t m_cd;
};
}  // namespace

void CKVMethod::mbcs_to_utf8(const std::string& in, std::string& out)
{
    thread_local Converter s_toUtf8("utf-8", "GBK");
    s_toUtf8.convert(in, 3 * in.size() + 1, out);
}

void CKVMethod::utf8_to_mbcs(const std::string& in, std::string& out)
{
    thread_local Converter s_toGbk("GBK", "utf-8");
    s_toGbk.convert(in, in.size() + 1, out);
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
