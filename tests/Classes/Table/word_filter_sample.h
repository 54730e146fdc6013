#ifndef TARNELS_WORD_FILTER_SAMPLE_H
#define TARNELS_WORD_FILTER_SAMPLE_H

// A generated "filterWord" table of distinct GBK words, the same on every run and platform: most
// are two to four characters of the first-level hanzi block, one in ten a short lower-case word.

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace wordfiltertest {

inline std::vector<std::string> generatedWords(std::size_t count, uint32_t seed = 20261212u)
{
    std::mt19937 gen(seed);
    std::set<std::string> seen;
    std::vector<std::string> words;
    while (words.size() < count) {
        std::string word;
        if (gen() % 10 == 0) {
            const unsigned int len = 3 + gen() % 4;
            for (unsigned int i = 0; i < len; ++i) word.push_back(static_cast<char>('a' + gen() % 26));
        } else {
            const unsigned int chars = 2 + gen() % 3;
            for (unsigned int i = 0; i < chars; ++i) {
                word.push_back(static_cast<char>(0xB0 + gen() % 0x28));
                word.push_back(static_cast<char>(0xA1 + gen() % 0x5E));
            }
        }
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

// The table's text: the header and type lines, row 0 with the ignored characters, then the words.
inline std::string tableText(const std::string& ignored, const std::vector<std::string>& words)
{
    std::string text = "Id\tWord\nint\tstring\n0\t" + ignored + "\n";
    for (std::size_t i = 0; i < words.size(); ++i) text += std::to_string(i + 1) + "\t" + words[i] + "\n";
    return text;
}

}  // namespace wordfiltertest

#endif
