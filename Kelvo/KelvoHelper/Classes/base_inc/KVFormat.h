#ifndef __KV_FORMAT_H__
#define __KV_FORMAT_H__

#include <cstddef>
#include <initializer_list>
#include <string>

namespace KelvoHelper {

// One argument of a checked format: an integer, a real or a text.
class CKVFormatArg
{
public:
    enum E_Kind
    {
        eKind_Int,
        eKind_Real,
        eKind_Text,
    };
    CKVFormatArg(int n) : m_eKind(eKind_Int), m_nValue(n) {}
    CKVFormatArg(long n) : m_eKind(eKind_Int), m_nValue(n) {}
    CKVFormatArg(long long n) : m_eKind(eKind_Int), m_nValue(n) {}
    CKVFormatArg(unsigned n) : m_eKind(eKind_Int), m_nValue(n) {}
    CKVFormatArg(double f) : m_eKind(eKind_Real), m_fValue(f) {}
    CKVFormatArg(const char* sz) : m_eKind(eKind_Text), m_strValue(sz ? sz : "") {}
    CKVFormatArg(const std::string& str) : m_eKind(eKind_Text), m_strValue(str) {}

    E_Kind m_eKind;
    long long m_nValue = 0;
    double m_fValue = 0;
    std::string m_strValue;
};

// printf formatting of texts that come from data files. Every conversion of the format must take
// the argument at its place, of its kind (d i u o x X c: an integer; f F e E g G a A: a real; s: a
// text), and the counts must agree; conversions that write ("%n"), take extra arguments ("*",
// "$") or name a pointer ("%p") never fit. On a mismatch the result is the format as it stands and
// false. With nBuffer above 0 the result is cut to what a buffer of that size holds with its
// terminating zero, at the last whole UTF-8 character.
bool formatChecked(const std::string& strFormat, std::initializer_list<CKVFormatArg> args, std::string& out,
                   std::size_t nBuffer = 0);

// The text cut to fit a buffer of nBuffer bytes with its terminating zero, never inside a UTF-8
// character; nBuffer 0 keeps it whole.
std::string cutToBuffer(const std::string& strText, std::size_t nBuffer);

}  // namespace KelvoHelper

#endif
