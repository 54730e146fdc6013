#ifndef __KELVO_AI_COMBO_MODE_FILE_H__
#define __KELVO_AI_COMBO_MODE_FILE_H__

#include <cstddef>
#include <string>
#include <vector>

namespace KelvoAI {

// Row and column offsets from a pcombo's base. An offset that is missing or unreadable
// reads as 9, which lies off the board from every base.
struct SC_ComboModeOffset
{
    int row;
    int column;
};

// One drag option of a pattern code, as its elements stand in the file.
struct SC_ComboModeOption
{
    bool hasStart = false;  // the first element is "PosStart"
    SC_ComboModeOffset start{9, 9};
    bool hasEnd = false;  // the second element is "PosEnd"
    SC_ComboModeOffset end{9, 9};
    bool hasPath = false;  // the third element is "MovePathPos"
    std::vector<SC_ComboModeOffset> path;
};

// The pattern file "ComboMode.xml": per code, drag options in order of preference. It is read
// with libxml2, recovering from errors, and walked from element to element, so indentation,
// comments or their absence change nothing.
class CComboModeFile
{
public:
    // False, keeping nothing, when the bytes give no document or one without a root element.
    bool parse(const char* data, size_t size);

    // The options of the first entry whose "PComboTypeNum" text is the code; null when no
    // entry has it.
    const std::vector<SC_ComboModeOption>* findOptions(const std::string& code) const;

    // The codes of the entries, in file order.
    std::vector<std::string> getCodes() const;

private:
    struct Entry
    {
        std::string code;
        std::vector<SC_ComboModeOption> options;
    };
    std::vector<Entry> m_vecEntries;
};

}  // namespace KelvoAI

#endif
