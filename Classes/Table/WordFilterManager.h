#ifndef __WORD_FILTER_MANAGER_H__
#define __WORD_FILTER_MANAGER_H__

#include <memory>
#include <set>
#include <string>

class bloom_filter;

// The forbidden words of the "filterWord" table: a Bloom filter answers whether a text holds one
// (checkText) and the exact word set masks them (replaceText). Row 0 of the table names the
// ignored characters, separators a player may type between a word's letters; every later row is
// one word. Everything is compared as bytes: callers hand over GBK texts and convert back.
class CWordFilterManager
{
public:
    // Made on first use, which loads the words once; they are never reloaded.
    static CWordFilterManager* shared();
    static void purgeShared();
    static bool hasShared();

    // Reads the ignored characters and the words from the "filterWord" table and builds the
    // filter; with no table there are no words and no filter.
    void wordFilterInit();
    // True when the input holds a word of the table, with the earliest (then shortest) such
    // piece of the input stripped of its ignored characters in found. An empty input
    // empties found; no hit leaves it as it was.
    bool checkText(const std::string& input, std::string& found) const;
    // The input with every occurrence of every word overwritten by the mask once per byte of the
    // word, searched with the ignored characters taken out and put back in place afterwards.
    std::string replaceText(const std::string& input, const std::string& mask) const;

    const std::string& getIgnoredChars() const { return m_strIgnored; }
    const std::set<std::string>& getWordSet() const { return m_setWords; }
    // Null when there is no table.
    const bloom_filter* getFilter() const { return m_pFilter.get(); }

    ~CWordFilterManager();

private:
    CWordFilterManager();

    std::string m_strIgnored;
    std::set<std::string> m_setWords;
    std::unique_ptr<bloom_filter> m_pFilter;
};

#endif
