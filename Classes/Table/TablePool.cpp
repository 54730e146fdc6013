/*
 * Serves display texts by keyword from a map copied out of the "str" table, so that table has to
 * be loaded before init. Lookups go through findText, which logs a miss; the public getters then
 * fall back to the keyword itself. Line breaks are unescaped on each fetch, not in the map, and
 * the two formatting getters use the unescaped text as their format. Purging frees the pool and
 * unhooks the math helpers.
 */
#include "Table/TablePool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Game/TNMathMethod.h"
#include "Table/Table.h"
#include "Table/TableManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"

USING_NS_CC;

namespace {

std::unique_ptr<CTablePool> s_CTablePool;

std::string lookupForMath(const char* szKeyword) { return CTablePool::shared()->getStrByKeyword(szKeyword); }

// Backslash-n becomes a line break; any other backslash pair stays as it is.
std::string unescapeNewlines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Works on UTF-8, where a backslash byte is never part of a longer character; in GBK it can be
    // the second byte of one.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// True when the format holds a %n conversion, which would write through an argument.
bool hasWritingConversion(const char* fmt)
{
    // In "%5.2n" the width and precision are skipped to reach the n; in "%%n" the doubled percent
    // is literal and the n plain text.
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'123456789.*$hlLqjzt", *p)) ++p;
        if (*p == 'n') return true;
        // A lone % at the end leaves p on the terminator; the loop's ++p would step past it.
        if (!*p) break;
    }
    return false;
}

}  // namespace

CTablePool* CTablePool::shared()
{
    if (!s_CTablePool) s_CTablePool.reset(new CTablePool());
    return s_CTablePool.get();
}

void CTablePool::purgeShared()
{
    if (!s_CTablePool) return;
    // The hook goes first: lookupForMath calls shared(), which would create a new, empty pool
    // after the purge.
    CTNMathMethod::setStrLookup(nullptr);
    s_CTablePool.reset();
}

void CTablePool::init()
{
    loadTblStr();
    CTNMathMethod::setStrLookup(&lookupForMath);
}

void CTablePool::loadTblStr()
{
    m_mapStr.clear();
    const CTable* table = CTableManager::shared()->getResTabData(E_TAB_STR);
    if (!table) return;
    for (unsigned int row = 0; row < table->getRowCount(); ++row) {
        const char* keyword = table->getString(row, 1);
        if (m_mapStr.count(keyword)) continue;
        std::string text;
        KelvoHelper::CKVMethod::mbcs_to_utf8(table->getString(row, 2), text);
        m_mapStr.emplace(keyword, std::move(text));
    }
}

const std::string* CTablePool::findText(const char* szKeyword) const
{
    auto it = m_mapStr.find(szKeyword);
    if (it != m_mapStr.end()) return &it->second;
    // insert reports true only for a new entry, which limits the log to one line per keyword. The
    // set is not cleared by loadTblStr.
    if (m_setMissingLogged.insert(szKeyword).second) {
        CCLog("Table %s couldn't find keyword %s: the keyword is shown instead", CTableManager::getTableName(E_TAB_STR),
              szKeyword);
    }
    return nullptr;
}

std::string CTablePool::getStrByKeyword(const char* szKeyword) const
{
    if (!szKeyword || !*szKeyword) return std::string();
    const std::string* pText = findText(szKeyword);
    return pText ? unescapeNewlines(*pText) : std::string(szKeyword);
}

std::string CTablePool::getStrByKeywordEx(const char* szKeyword, ...) const
{
    if (!szKeyword || !*szKeyword) return std::string();
    // A keyword is no format of ours: it is shown as it stands.
    if (!findText(szKeyword)) return szKeyword;
    std::string format = getStrByKeyword(szKeyword);
    if (format.empty()) return std::string();
    if (hasWritingConversion(format.c_str())) {
        CCLog("CTablePool::getStrByKeywordEx: the text of %s holds a %%n conversion", szKeyword);
        return std::string();
    }
    va_list args;
    va_start(args, szKeyword);
    std::vector<char> buffer(512, 0);
    for (;;) {
        // Each attempt formats from its own copy of the arguments.
        va_list attempt;
        va_copy(attempt, args);
        int written = vsnprintf(buffer.data(), buffer.size(), format.c_str(), attempt);
        va_end(attempt);
        buffer.back() = 0;
        if (written < 0) {
            CCLog("CTablePool::getStrByKeywordEx: cannot format the text of %s", szKeyword);
            // One zero byte makes the result the empty text instead of partial output.
            buffer.assign(1, 0);
            break;
        }
        // vsnprintf returns the length needed. 700 characters fail at 512 and pass at 1024;
        // exactly 511 also doubles, since one spare byte is asked for.
        if ((std::size_t)written < buffer.size() - 1) break;
        buffer.assign(buffer.size() * 2, 0);
    }
    va_end(args);
    return std::string(buffer.data());
}

std::string CTablePool::formatStrByKeyword(const char* szKeyword, std::initializer_list<KelvoHelper::CKVFormatArg> args,
                                           std::size_t nBuffer) const
{
    // Null and empty keywords pass on to getStrByKeyword, which gives an empty format for them.
    if (szKeyword && *szKeyword && !findText(szKeyword)) return szKeyword;
    std::string format = getStrByKeyword(szKeyword);
    std::string out;
    if (!KelvoHelper::formatChecked(format, args, out, nBuffer)) {
        CCLog("CTablePool::formatStrByKeyword: the text of %s does not fit its arguments", szKeyword);
    }
    return out;
}
