#ifndef __CC_WRAP_CHECK_H__
#define __CC_WRAP_CHECK_H__

#include <functional>
#include <string>
#include <vector>
#include "label_nodes/ccUTF8.h"

namespace cocos2d {
namespace testkit {

// What is wrong with the lines a text layout made of one paragraph in a box of boxWidth
// pixels; empty when nothing is. widthOf measures a text as that layout does. Checked: no line
// is wider than the box unless it is one character; nothing but the spaces of a wrap is lost;
// no Latin word that fits the box is split; no line starts with a closing punctuation mark.
inline std::vector<std::string> wrapFaults(const std::string& text, int boxWidth, const std::vector<std::string>& lines,
                                           const std::function<int(const std::string&)>& widthOf)
{
    std::vector<std::string> faults;
    auto codes = [](const std::string& s) {
        std::vector<unsigned int> out;
        const char* p = s.c_str();
        const char* end = p + s.size();
        while (p < end) out.push_back(cc_utf8_next(p, end));
        return out;
    };
    std::string joined, bare;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (codes(line).size() > 1 && widthOf(line) > boxWidth)
            faults.push_back("line \"" + line + "\" is wider than " + std::to_string(boxWidth));
        if (!line.empty() && (line.front() == ' ' || line.back() == ' '))
            faults.push_back("line \"" + line + "\" keeps a space of its wrap");
        std::vector<unsigned int> c = codes(line);
        if (i > 0 && !c.empty() && !cc_utf8_line_break_allowed(' ', c[0])) {
            // Allowed only where the word before it and the mark together are wider than the box.
            const std::string& prev = lines[i - 1];
            std::string word = prev.substr(prev.rfind(' ') == std::string::npos ? 0 : prev.rfind(' ') + 1);
            std::string mark;
            cc_utf8_append(mark, c[0]);
            if (widthOf(word + mark) <= boxWidth)
                faults.push_back("line \"" + line + "\" starts with a closing mark");
        }
        joined += line;
    }
    for (char ch : text)
        if (ch != ' ') bare += ch;
    std::string joinedBare;
    for (char ch : joined)
        if (ch != ' ') joinedBare += ch;
    if (joinedBare != bare) faults.push_back("the lines hold \"" + joined + "\", not the text");

    // Latin words: runs of characters between spaces and CJK characters.
    std::vector<std::string> words(1);
    for (unsigned int cp : codes(text)) {
        if (cp == ' ' || cc_utf8_is_cjk(cp)) {
            if (!words.back().empty()) words.emplace_back();
            continue;
        }
        cc_utf8_append(words.back(), cp);
    }
    for (const std::string& word : words) {
        if (word.empty() || widthOf(word) > boxWidth) continue;
        bool whole = false;
        for (const std::string& line : lines) whole = whole || line.find(word) != std::string::npos;
        if (!whole) faults.push_back("the word \"" + word + "\" is split");
    }
    return faults;
}

}  // namespace testkit
}  // namespace cocos2d

#endif
