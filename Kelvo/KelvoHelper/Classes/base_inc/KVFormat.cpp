/*
 * Expands printf-style text whose arguments carry their own kind, so a mismatched format is
 * detected instead of reading the wrong type. formatChecked walks the format, hands each
 * conversion to formatOne and cuts the outcome with cutToBuffer.
 */
#include "base_inc/KVFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace KelvoHelper {

namespace {

const std::size_t kMaxDigits = 3;

// Formats one conversion with snprintf, which sees exactly one argument of the matching type.
template <class T>
std::string formatOne(const std::string& strSpec, T value)
{
    // The first call only measures; the second writes into a buffer with one extra byte for the
    // closing zero.
    int n = std::snprintf(nullptr, 0, strSpec.c_str(), value);
    if (n < 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, 0);
    std::snprintf(buffer.data(), buffer.size(), strSpec.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

// nBuffer counts the closing zero, and 0 means no limit. With nBuffer 4, "abé" (4 bytes in UTF-8)
// becomes "ab", since the cut would split the é.
std::string cutToBuffer(const std::string& strText, std::size_t nBuffer)
{
    if (nBuffer == 0 || strText.size() < nBuffer) return strText;
    std::size_t nEnd = nBuffer - 1;
    // Step back over continuation bytes to the start of the character that did not fit.
    while (nEnd > 0 && (static_cast<unsigned char>(strText[nEnd]) & 0xC0) == 0x80) --nEnd;
    return strText.substr(0, nEnd);
}

// Answers true only when each conversion matches its argument's kind and no argument is left over.
// On false, out receives the format text itself, cut to the same limit.
bool formatChecked(const std::string& strFormat, std::initializer_list<CKVFormatArg> args, std::string& out,
                   std::size_t nBuffer)
{
    std::string result;
    const CKVFormatArg* pArg = args.begin();
    bool bFits = true;
    for (std::size_t i = 0; i < strFormat.size() && bFits;) {
        if (strFormat[i] != '%') {
            result += strFormat[i++];
            continue;
        }
        if (i + 1 < strFormat.size() && strFormat[i + 1] == '%') {
            result += '%';
            i += 2;
            continue;
        }
        // From here j scans flags, width, precision and length while i stays on the percent sign,
        // so the specification can be copied whole.
        std::size_t j = i + 1;
        while (j < strFormat.size() && std::strchr("-+ #0", strFormat[j])) ++j;
        std::size_t nDigits = 0;
        while (j < strFormat.size() && strFormat[j] >= '0' && strFormat[j] <= '9') ++j, ++nDigits;
        if (j < strFormat.size() && strFormat[j] == '.') {
            ++j;
            std::size_t nPrecision = 0;
            while (j < strFormat.size() && strFormat[j] >= '0' && strFormat[j] <= '9') ++j, ++nPrecision;
            // The longer of the two digit runs is kept, so one test covers both.
            nDigits = nPrecision > nDigits ? nPrecision : nDigits;
        }
        // A width or precision of a thousand or more is no text a window shows.
        if (nDigits > kMaxDigits) {
            bFits = false;
            break;
        }
        // Length modifiers are dropped: each kind is passed as one fixed type.
        const std::size_t nBeforeLength = j;
        while (j < strFormat.size() && std::strchr("hlLqjzt", strFormat[j])) ++j;
        // The format ended inside a conversion, or the arguments have run out.
        if (j >= strFormat.size() || pArg == args.end()) {
            bFits = false;
            break;
        }
        const char c = strFormat[j];
        const std::string strHead = strFormat.substr(i, nBeforeLength - i);
        if (std::strchr("diuoxXc", c) && pArg->m_eKind == CKVFormatArg::eKind_Int) {
            if (c == 'c') {
                result += formatOne(strHead + "c", static_cast<int>(pArg->m_nValue));
            } else {
                // The integer goes out as long long, so "%5d" and "%5hd" both become "%5lld".
                result += formatOne(strHead + "ll" + c, pArg->m_nValue);
            }
        } else if (std::strchr("fFeEgGaA", c) && pArg->m_eKind == CKVFormatArg::eKind_Real) {
            result += formatOne(strHead + c, pArg->m_fValue);
        } else if (c == 's' && pArg->m_eKind == CKVFormatArg::eKind_Text) {
            result += formatOne(strHead + "s", pArg->m_strValue.c_str());
        } else {
            // Also reached by "*" widths and by "n" and "p", which match no branch.
            bFits = false;
            break;
        }
        ++pArg;
        i = j + 1;
    }
    // Leftover arguments count as a mismatch: "%d" given two integers fails.
    if (bFits && pArg != args.end()) bFits = false;
    out = cutToBuffer(bFits ? result : strFormat, nBuffer);
    return bFits;
}

}  // namespace KelvoHelper
