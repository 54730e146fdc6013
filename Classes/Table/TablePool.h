#ifndef __TABLE_POOL_H__
#define __TABLE_POOL_H__

#include <cstddef>
#include <initializer_list>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "base_inc/KVFormat.h"

// The "str" table as a map from keyword to UTF-8 text: every message, label and prompt of the
// program gets its text here. Texts are returned as fresh copies.
class CTablePool
{
public:
    static CTablePool* shared();
    // Also unhooks the keyword lookup of the math helpers.
    static void purgeShared();

    // Builds the keyword map and hooks it into the math helpers' "Multiply" label.
    void init();
    // Fills the map from the "str" table (column 1 keyword, column 2 GBK text); the first row
    // of a keyword wins.
    void loadTblStr();

    // The keyword's text with each backslash-n written as a line break. An unknown keyword gives
    // the keyword itself, logged once per keyword ("Table str couldn't find keyword <keyword>");
    // a modal box on the player's road would stack one per missing text.
    std::string getStrByKeyword(const char* szKeyword) const;
    // The keyword's text used as a printf format with the arguments. A text holding a %n
    // conversion is refused (logged, "") since it comes from a data file. An unknown keyword
    // gives the keyword itself, unformatted.
    std::string getStrByKeywordEx(const char* szKeyword, ...) const;

    // The keyword's text used as a format for exactly these arguments: the program's one checked
    // formatter for texts of the table. A text whose conversions do not match the arguments in
    // count and kind is shown as it stands, with one log line naming the keyword. With nBuffer
    // above 0 the result is cut to a buffer of that size (its zero included) at a whole
    // UTF-8 character.
    std::string formatStrByKeyword(const char* szKeyword, std::initializer_list<KelvoHelper::CKVFormatArg> args,
                                   std::size_t nBuffer = 0) const;

    std::size_t getKeywordCount() const { return m_mapStr.size(); }

private:
    CTablePool() = default;
    // The keyword's raw text, or null (logged once per keyword) when the table lacks it.
    const std::string* findText(const char* szKeyword) const;

    std::map<std::string, std::string> m_mapStr;
    mutable std::set<std::string> m_setMissingLogged;
};

#endif
