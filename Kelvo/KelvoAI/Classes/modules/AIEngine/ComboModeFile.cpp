/*
 * Turns the bytes of an XML pattern file into plain structs and answers lookups by code. The
 * parser walks from the root to each entry, then to its options and their cells, reading
 * attributes down to single offsets. The libxml2 tree lives just for the length of the parse; what
 * is kept are copies. Lookups read what the last parse left, so a parse must succeed before they
 * can find anything.
 */
#include "modules/AIEngine/ComboModeFile.h"

#include <climits>
#include <cstring>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "base/CCConsole.h"

namespace KelvoAI {

namespace {

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Text from xmlGetProp and xmlNodeGetContent is a copy owned by the caller, who must release it
// with xmlFree.
struct XmlCharFree
{
    void operator()(xmlChar* text) const { xmlFree(text); }
};

typedef std::unique_ptr<xmlChar, XmlCharFree> XmlText;

// Accepts a null node, so callers can pass a missing child or sibling without a check of their
// own.
bool isNamed(const xmlNode* node, const char* name)
{
    return node && node->name && std::strcmp((const char*)node->name, name) == 0;
}

const int kUnreadable = 9;

// One digit, or a minus sign and one digit; anything after them is not read.
int readOffset(const xmlNode* node, const char* attribute)
{
    // "-12" reads as -1 and "3x" as 3, while "+1" or a leading space gives kUnreadable.
    XmlText value(xmlGetProp(node, (const xmlChar*)attribute));
    if (!value) return kUnreadable;
    const char* text = (const char*)value.get();
    if (text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    if (text[0] == '-' && text[1] >= '0' && text[1] <= '9') return -(text[1] - '0');
    return kUnreadable;
}

SC_ComboModeOffset readCell(const xmlNode* node)
{
    return SC_ComboModeOffset{readOffset(node, "Hp"), readOffset(node, "Vp")};
}

SC_ComboModeOption readOption(xmlNode* option)
{
    SC_ComboModeOption out;
    // Elements count by position: when "PosEnd" is left out and "MovePathPos" moves up to second
    // place, neither is recognised.
    xmlNode* first = xmlFirstElementChild(option);
    xmlNode* second = first ? xmlNextElementSibling(first) : nullptr;
    xmlNode* third = second ? xmlNextElementSibling(second) : nullptr;
    if (isNamed(first, "PosStart")) {
        out.hasStart = true;
        out.start = readCell(first);
    }
    if (isNamed(second, "PosEnd")) {
        out.hasEnd = true;
        out.end = readCell(second);
    }
    if (isNamed(third, "MovePathPos")) {
        out.hasPath = true;
        // The path stops at the first cell without attributes; cells after it are dropped.
        for (xmlNode* cell = xmlFirstElementChild(third); cell && cell->properties; cell = xmlNextElementSibling(cell))
            out.path.push_back(readCell(cell));
    }
    return out;
}

}  // namespace

bool CComboModeFile::parse(const char* data, size_t size)
{
    // Cleared before the checks, so a failed parse also drops the entries of an earlier one.
    m_vecEntries.clear();
    // xmlReadMemory takes its size as an int; the upper limit keeps the cast below from changing
    // the value.
    if (!data || size == 0 || size > (size_t)INT_MAX) {
        cocos2d::CCLog("CComboModeFile::parse: %zu bytes cannot be a pattern file", size);
        return false;
    }
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(data, (int)size, "ComboMode.xml", "UTF-8",
                                                       XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                           XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) {
        cocos2d::CCLog("CComboModeFile::parse: the pattern file holds no document");
        return false;
    }
    for (xmlNode* entry = xmlFirstElementChild(root); entry; entry = xmlNextElementSibling(entry)) {
        xmlNode* number = xmlFirstElementChild(entry);
        if (!isNamed(number, "PComboTypeNum")) continue;
        Entry e;
        // The text is kept untrimmed and compared exactly, so " 11" would not be found as "11".
        XmlText text(xmlNodeGetContent(number));
        if (text) e.code = (const char*)text.get();
        // The element right after the number is not read; the one after it holds the options.
        xmlNode* skipped = xmlNextElementSibling(number);
        xmlNode* options = skipped ? xmlNextElementSibling(skipped) : nullptr;
        for (xmlNode* option = options ? xmlFirstElementChild(options) : nullptr; option;
             option = xmlNextElementSibling(option))
            e.options.push_back(readOption(option));
        m_vecEntries.push_back(std::move(e));
    }
    return true;
}

// The pointer refers into m_vecEntries and holds until the next parse or the end of this object.
const std::vector<SC_ComboModeOption>* CComboModeFile::findOptions(const std::string& code) const
{
    for (const Entry& e : m_vecEntries) {
        if (e.code == code) return &e.options;
    }
    return nullptr;
}

std::vector<std::string> CComboModeFile::getCodes() const
{
    std::vector<std::string> codes;
    for (const Entry& e : m_vecEntries) codes.push_back(e.code);
    return codes;
}

}  // namespace KelvoAI
