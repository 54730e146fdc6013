// Every keyword the program's code hands to the "str" lookups, found in the sample table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "table_test_util.h"

namespace {

// The lookups and the helpers whose first argument is a keyword of the table.
const char* const kLookups[] = {"getStrByKeyword", "getStrByKeywordEx", "formatStrByKeyword", "str",
                                "showLoginBox",    "showPaymentResult", "s_strLookup",        "showPrompt",
                                "promptKeyword",   "showMessageBox"};

bool isIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isKeywordShaped(const std::string& s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!isIdentChar(c)) return false;
    }
    return true;
}

// The text with its line comments blanked out (string literals kept whole), so examples in
// comments are not taken for keywords the code asks for.
std::string withoutLineComments(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"') {
            ++i;
            while (i < out.size() && out[i] != '"' && out[i] != '\n') i += out[i] == '\\' ? 2 : 1;
        } else if (out[i] == '\'' ) {
            ++i;
            while (i < out.size() && out[i] != '\'' && out[i] != '\n') i += out[i] == '\\' ? 2 : 1;
        } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        }
    }
    return out;
}

// Where the argument that carries the keyword starts: the message box takes it second.
std::size_t keywordArgument(const std::string& name, const std::string& text, std::size_t at)
{
    if (name != "showMessageBox") return at;
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        else if (c == ')' || c == '}' || c == ']') {
            if (depth-- == 0) return text.size();
        } else if (c == ',' && depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// The keyword-shaped string literals of the call's first argument, which starts at text[at]
// (just after its opening parenthesis); a conditional's two literals both count.
void firstArgumentLiterals(const std::string& text, std::size_t at, std::set<std::string>& out)
{
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            const std::string literal = text.substr(i + 1, end - i - 1);
            if (depth == 0 && isKeywordShaped(literal)) out.insert(literal);
            i = end;
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (depth-- == 0) return;
        } else if ((c == ',' || c == ';') && depth == 0) {
            return;
        }
    }
}

// keyword -> the first "file:offset" that asks for it.
std::map<std::string, std::string> keywordsAskedFor()
{
    std::map<std::string, std::string> found;
    const std::regex constant("c_szKeyword_\\w+\\s*=\\s*\"(\\w+)\"");
    for (const char* szRoot : {"Classes", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TARNELS_SOURCE_ROOT) + szRoot)) {
            const std::string path = entry.path().string();
            if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")) {
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = withoutLineComments(buffer.str());
            std::set<std::string> keywords;
            for (const char* szName : kLookups) {
                const std::string name = szName;
                for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
                    if (at > 0 && isIdentChar(text[at - 1])) continue;
                    std::size_t open = at + name.size();
                    while (open < text.size() && text[open] == ' ') ++open;
                    if (open >= text.size() || text[open] != '(') continue;
                    // A declaration ("std::string str(...)") or the prompt helper that takes a text.
                    if (at >= 7 && text.compare(at - 7, 7, "string ") == 0) continue;
                    if (name == "showPrompt" && at >= 12 && text.compare(at - 12, 12, "CGuiAction::") == 0) continue;
                    firstArgumentLiterals(text, keywordArgument(name, text, open + 1), keywords);
                }
            }
            for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
                keywords.insert((*it)[1]);
            }
            for (const std::string& keyword : keywords) found.emplace(keyword, path.substr(std::strlen(TARNELS_SOURCE_ROOT)));
        }
    }
    return found;
}

}  // namespace

TEST(StrKeywords, EveryKeywordTheCodeAsksForIsInTheSampleTable)
{
    std::set<std::string> rows;
    for (const auto& row : tabletest::strSourceRows()) rows.insert(row.first);
    const std::map<std::string, std::string> asked = keywordsAskedFor();
    // The scan itself: keywords reached directly, through a helper, a conditional and a constant.
    for (const char* szSeen : {"PlayWithoutNetwork", "Boss", "ConsumePhysicalPower", "Remould", "Gene", "LoginFailed",
                               "PaymentFailed", "Multiply", "UserNameInvalid", "AccOrPwdIsEmpty"}) {
        EXPECT_EQ(1u, asked.count(szSeen)) << szSeen << " was not found by the scan";
    }
    for (const auto& keyword : asked) {
        EXPECT_EQ(1u, rows.count(keyword.first))
            << "Resources/tables/str.txt lacks \"" << keyword.first << "\", asked for in " << keyword.second;
    }
}
