#include "platform/CCPlainXmlScanner.h"

#include <strings.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <string>
#include <utility>
#include <vector>

NS_CC_BEGIN

namespace {

// Well below the full parser's own limits on document size, nesting and name length, so that
// no document read here is one it would refuse for its size.
const size_t kMaxDocument = 8u << 20;
const size_t kMaxDepth = 200;
const size_t kMaxName = 1000;

// Bytes that end a run of plain character data: markup, references, carriage returns (line
// ends are normalised), "]" (a run may not hold "]]>"), control and non-ASCII bytes.
// Names are kept to ASCII without colons; anything else goes to the full parser.
constexpr bool nameStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool nameChar(int c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

enum E_ByteClass : unsigned char
{
    eByte_Special = 1,    // ends a run of plain character data
    eByte_NameStart = 2,
    eByte_NameChar = 4,
};

// Bytes that end a run of plain character data: markup, references, carriage returns (line
// ends are normalised), "]" (a run may not hold "]]>"), control and non-ASCII bytes.
struct ByteClasses
{
    unsigned char of[256];
    constexpr ByteClasses() : of()
    {
        for (int c = 0; c < 256; ++c) {
            bool special = (c < 0x20 && c != '\t' && c != '\n') || c >= 0x80 || c == '<' || c == '&' || c == ']';
            of[c] = (unsigned char)((special ? eByte_Special : 0) | (nameStart(c) ? eByte_NameStart : 0) |
                                    (nameChar(c) ? eByte_NameChar : 0));
        }
    }
};
constexpr ByteClasses kBytes;

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameStart(unsigned char c) { return kBytes.of[c] & eByte_NameStart; }
bool isNameChar(unsigned char c) { return kBytes.of[c] & eByte_NameChar; }

bool isXmlChar(unsigned int cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The length of the well-formed UTF-8 sequence of an XML character at p (a byte >= 0x80), or 0.
size_t utf8Length(const unsigned char* p, const unsigned char* end)
{
    unsigned int cp;
    size_t n;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        n = 2;
        cp = p[0] & 0x1F;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        n = 3;
        cp = p[0] & 0x0F;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        n = 4;
        cp = p[0] & 0x07;
    } else {
        return 0;
    }
    if ((size_t)(end - p) < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || !isXmlChar(cp)) return 0;
    return n;
}

void appendUtf8(std::string& out, unsigned int cp)
{
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

class Scanner
{
public:
    Scanner(const char* pData, size_t nSize, CCSAXDelegator* pDelegate, void* ctx)
        : m_p((const unsigned char*)pData), m_end((const unsigned char*)pData + nSize), m_pDelegate(pDelegate),
          m_ctx(ctx)
    {
    }

    bool run()
    {
        if (m_p == m_end || (size_t)(m_end - m_p) > kMaxDocument) return false;
        if (at("<?xml") && m_end - m_p > 5 && isBlank(m_p[5]) && !xmlDeclaration()) return false;
        // Before the root: blanks, comments and one document type.
        bool doctypeSeen = false;
        for (;;) {
            skipBlanks();
            if (m_p >= m_end) return false;
            if (at("<!--")) {
                if (!comment()) return false;
            } else if (!doctypeSeen && at("<!DOCTYPE")) {
                doctypeSeen = true;
                if (!doctype()) return false;
            } else {
                break;
            }
        }
        if (*m_p != '<' || !element()) return false;
        // After it: blanks and comments only.
        for (;;) {
            skipBlanks();
            if (m_p >= m_end) return true;
            if (!at("<!--") || !comment()) return false;
        }
    }

private:
    struct OpenElement
    {
        const unsigned char* name;
        size_t length;
    };

    bool at(const char* s) const
    {
        size_t n = strlen(s);
        return (size_t)(m_end - m_p) >= n && memcmp(m_p, s, n) == 0;
    }
    void skipBlanks()
    {
        while (m_p < m_end && isBlank(*m_p)) ++m_p;
    }
    bool requiredBlanks()
    {
        const unsigned char* before = m_p;
        skipBlanks();
        return m_p > before;
    }
    // Steps over one character of a comment, literal or CDATA section; false where XML allows
    // none, and for a carriage return (its line-end normalisation is left to the full parser).
    bool stepChar()
    {
        if (*m_p >= 0x80) {
            size_t n = utf8Length(m_p, m_end);
            m_p += n;
            return n != 0;
        }
        if (*m_p < 0x20 && *m_p != '\t' && *m_p != '\n') return false;
        ++m_p;
        return true;
    }

    bool readName(const unsigned char*& name, size_t& length)
    {
        name = m_p;
        if (m_p >= m_end || !isNameStart(*m_p)) return false;
        ++m_p;
        while (m_p < m_end && isNameChar(*m_p)) ++m_p;
        length = (size_t)(m_p - name);
        return length <= kMaxName;
    }
    const char* terminatedName(const unsigned char* name, size_t length)
    {
        // Most names are short: one fixed move where the document has the bytes.
        if (length < 16 && m_end - name >= 16)
            memcpy(m_name, name, 16);
        else
            memcpy(m_name, name, length);
        m_name[length] = 0;
        return m_name;
    }

    // <?xml version="1.0" encoding="UTF-8"?>, the encoding optional.
    bool xmlDeclaration()
    {
        m_p += 5;
        skipBlanks();
        std::string value;
        if (!at("version")) return false;
        m_p += 7;
        if (!pseudoAttribute(value) || value != "1.0") return false;
        if (requiredBlanks() && at("encoding")) {
            m_p += 8;
            if (!pseudoAttribute(value) || strcasecmp(value.c_str(), "UTF-8") != 0) return false;
            skipBlanks();
        }
        if (!at("?>")) return false;
        m_p += 2;
        return true;
    }
    bool pseudoAttribute(std::string& value)
    {
        skipBlanks();
        if (m_p >= m_end || *m_p != '=') return false;
        ++m_p;
        skipBlanks();
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\'')) return false;
        unsigned char quote = *m_p++;
        const unsigned char* start = m_p;
        while (m_p < m_end && (isNameChar(*m_p))) ++m_p;
        if (m_p >= m_end || *m_p != quote) return false;
        value.assign((const char*)start, (size_t)(m_p - start));
        ++m_p;
        return true;
    }

    // <!DOCTYPE name>, <!DOCTYPE name SYSTEM "uri"> or <!DOCTYPE name PUBLIC "id" "uri">.
    bool doctype()
    {
        m_p += 9;
        const unsigned char* name;
        size_t length;
        if (!requiredBlanks() || !readName(name, length)) return false;
        if (requiredBlanks() && (at("SYSTEM") || at("PUBLIC"))) {
            bool isPublic = at("PUBLIC");
            m_p += 6;
            if (!requiredBlanks()) return false;
            if (isPublic && (!literal(true) || !requiredBlanks())) return false;
            if (!literal(false)) return false;
            skipBlanks();
        }
        if (m_p >= m_end || *m_p != '>') return false;
        ++m_p;
        return true;
    }
    // A public identifier keeps to its own characters; a system literal here to printable ASCII
    // without a fragment.
    bool literal(bool isPublicId)
    {
        static const char kPublicIdMarks[] = " \r\n-'()+,./:=?;!*#@$_%";
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\'')) return false;
        unsigned char quote = *m_p++;
        for (; m_p < m_end && *m_p != quote; ++m_p) {
            unsigned char c = *m_p;
            bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            bool ok = isPublicId ? alnum || (c != 0 && strchr(kPublicIdMarks, c) != NULL)
                                 : c >= 0x20 && c < 0x7F && c != '#';
            if (!ok) return false;
        }
        if (m_p >= m_end) return false;
        ++m_p;
        return true;
    }

    bool comment()
    {
        m_p += 4;
        while (m_p < m_end) {
            if (*m_p == '-' && m_end - m_p >= 2 && m_p[1] == '-') {
                if (m_end - m_p < 3 || m_p[2] != '>') return false;
                m_p += 3;
                return true;
            }
            if (!stepChar()) return false;
        }
        return false;
    }

    bool cdata()
    {
        m_p += 9;
        const unsigned char* start = m_p;
        while (m_p < m_end) {
            if (*m_p == ']' && m_end - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>') {
                if (m_p > start) m_pDelegate->textHandler(m_ctx, (const char*)start, (int)(m_p - start));
                m_p += 3;
                return true;
            }
            if (!stepChar()) return false;
        }
        return false;
    }

    // The root element and everything in it, without recursion.
    bool element()
    {
        if (!startTag()) return false;
        while (!m_open.empty()) {
            if (m_p >= m_end) return false;
            if (*m_p != '<') {
                if (!text()) return false;
            } else if (m_end - m_p < 2) {
                return false;
            } else if (m_p[1] == '/') {
                if (!endTag()) return false;
            } else if (m_p[1] != '!') {
                if (!startTag()) return false;
            } else if (at("<!--")) {
                if (!comment()) return false;
            } else if (!at("<![CDATA[") || !cdata()) {
                return false;
            }
        }
        return true;
    }

    bool startTag()
    {
        ++m_p;
        const unsigned char* name;
        size_t length;
        if (!readName(name, length)) return false;
        if (!m_attributeOffsets.empty()) {
            m_attributeText.clear();
            m_attributeOffsets.clear();
        }
        bool empty = false;
        for (;;) {
            if (m_p >= m_end) return false;
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (m_end - m_p < 2 || m_p[1] != '>') return false;
                m_p += 2;
                empty = true;
                break;
            }
            if (!requiredBlanks()) return false;
            if (m_p < m_end && *m_p != '>' && *m_p != '/' && !attribute()) return false;
        }
        if (m_open.size() >= kMaxDepth) return false;

        static const char* const kNoAttributes[] = {NULL};
        const char** attributes = const_cast<const char**>(kNoAttributes);
        if (!m_attributeOffsets.empty()) {
            m_attributes.clear();
            for (size_t offset : m_attributeOffsets) m_attributes.push_back(m_attributeText.data() + offset);
            m_attributes.push_back(NULL);
            attributes = m_attributes.data();
        }
        const char* elementName = terminatedName(name, length);
        m_pDelegate->startElement(m_ctx, elementName, attributes);
        if (empty) {
            m_pDelegate->endElement(m_ctx, elementName);
        } else {
            OpenElement open = {name, length};
            m_open.push_back(open);
        }
        return true;
    }

    // name="value" with neither references nor blanks other than spaces in the value (the full
    // parser replaces and normalises those).
    bool attribute()
    {
        const unsigned char* name;
        size_t length;
        if (!readName(name, length)) return false;
        skipBlanks();
        if (m_p >= m_end || *m_p != '=') return false;
        ++m_p;
        skipBlanks();
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\'')) return false;
        unsigned char quote = *m_p++;
        const unsigned char* value = m_p;
        while (m_p < m_end && *m_p != quote) {
            if (*m_p == '<' || *m_p == '&' || *m_p < 0x20) return false;
            if (!stepChar()) return false;
        }
        if (m_p >= m_end) return false;
        size_t valueLength = (size_t)(m_p - value);
        ++m_p;
        for (size_t i = 0; i < m_attributeOffsets.size(); i += 2) {
            const char* other = m_attributeText.data() + m_attributeOffsets[i];
            if (strlen(other) == length && memcmp(other, name, length) == 0) return false;  // a repeated name
        }
        m_attributeOffsets.push_back(m_attributeText.size());
        m_attributeText.append((const char*)name, length).append(1, '\0');
        m_attributeOffsets.push_back(m_attributeText.size());
        m_attributeText.append((const char*)value, valueLength).append(1, '\0');
        return true;
    }

    bool endTag()
    {
        m_p += 2;
        // The open element's name, and no name character after it.
        const OpenElement& open = m_open.back();
        const size_t length = open.length;
        if ((size_t)(m_end - m_p) <= length) return false;
        for (size_t i = 0; i < length; ++i) {
            if (m_p[i] != open.name[i]) return false;
        }
        const unsigned char* name = m_p;
        m_p += length;
        if (isNameChar(*m_p)) return false;
        skipBlanks();
        if (m_p >= m_end || *m_p != '>') return false;
        ++m_p;
        m_open.pop_back();
        m_pDelegate->endElement(m_ctx, terminatedName(name, length));
        return true;
    }

    // Character data up to the next markup. A run without references or carriage returns goes
    // to the delegate straight from the document; otherwise it is decoded first.
    bool text()
    {
        const unsigned char* start = m_p;
        const unsigned char* plainFrom = m_p;
        bool decoded = false;
        for (;;) {
            skipPlainText();
            if (m_p >= m_end) return false;  // the root is still open
            unsigned char c = *m_p;
            if (c == '<') break;
            if (c >= 0x80) {
                if (!stepChar()) return false;
            } else if (c == ']') {
                if (m_end - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>') return false;
                ++m_p;
            } else if (c == '&' || c == '\r') {
                if (!decoded) m_text.clear();
                decoded = true;
                m_text.append((const char*)plainFrom, (size_t)(m_p - plainFrom));
                if (c == '\r') {
                    // A line end of CR LF or a lone CR reads as one LF.
                    m_text += '\n';
                    ++m_p;
                    if (m_p < m_end && *m_p == '\n') ++m_p;
                } else if (!reference()) {
                    return false;
                }
                plainFrom = m_p;
            } else {
                return false;  // a control character
            }
        }
        if (decoded) {
            m_text.append((const char*)plainFrom, (size_t)(m_p - plainFrom));
            if (!m_text.empty()) m_pDelegate->textHandler(m_ctx, m_text.data(), (int)m_text.size());
        } else if (m_p > start) {
            m_pDelegate->textHandler(m_ctx, (const char*)start, (int)(m_p - start));
        }
        return true;
    }

    // Steps to the next byte that ends a run of plain character data, or to the end.
    void skipPlainText()
    {
#ifdef __SSE2__
        // Sixteen bytes a step: markup, references and "]", and (as signed bytes below 0x20)
        // control and non-ASCII bytes, except tab and line feed.
        const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), bracket = _mm_set1_epi8(']');
        const __m128i space = _mm_set1_epi8(0x20), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n');
        while (m_end - m_p >= 16) {
            __m128i bytes = _mm_loadu_si128((const __m128i*)m_p);
            __m128i low = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, lf)),
                                           _mm_cmplt_epi8(bytes, space));
            __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lt), _mm_cmpeq_epi8(bytes, amp)),
                                           _mm_or_si128(_mm_cmpeq_epi8(bytes, bracket), low));
            int mask = _mm_movemask_epi8(special);
            if (mask) {
                m_p += __builtin_ctz((unsigned int)mask);
                return;
            }
            m_p += 16;
        }
#endif
        while (m_p < m_end && !(kBytes.of[*m_p] & eByte_Special)) ++m_p;
    }

    // &lt; &gt; &amp; &apos; &quot; &#N; &#xH; appended to m_text.
    bool reference()
    {
        ++m_p;
        if (m_p < m_end && *m_p == '#') {
            ++m_p;
            unsigned int base = 10;
            if (m_p < m_end && *m_p == 'x') {
                base = 16;
                ++m_p;
            }
            unsigned int cp = 0;
            size_t digits = 0;
            for (; m_p < m_end && *m_p != ';'; ++m_p, ++digits) {
                unsigned char c = *m_p;
                unsigned int d;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (base == 16 && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (base == 16 && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                else
                    return false;
                cp = cp * base + d;
                if (cp > 0x10FFFF) return false;
            }
            if (m_p >= m_end || digits == 0 || !isXmlChar(cp)) return false;
            ++m_p;
            appendUtf8(m_text, cp);
            return true;
        }
        static const struct
        {
            const char* name;
            char ch;
        } kPredefined[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
        for (const auto& entity : kPredefined) {
            if (at(entity.name)) {
                m_p += strlen(entity.name);
                m_text += entity.ch;
                return true;
            }
        }
        return false;
    }

    const unsigned char* m_p;
    const unsigned char* const m_end;
    CCSAXDelegator* const m_pDelegate;
    void* const m_ctx;
    std::vector<OpenElement> m_open;
    std::string m_text;
    std::string m_attributeText;            // name, NUL, value, NUL, ...
    std::vector<size_t> m_attributeOffsets;  // where each name and value starts in it
    std::vector<const char*> m_attributes;
    char m_name[kMaxName + 1];
};

}  // namespace

bool ccScanPlainXml(const char* pData, size_t nSize, CCSAXDelegator* pDelegate, void* ctx)
{
    if (!pData || !pDelegate) return false;
    Scanner scanner(pData, nSize, pDelegate, ctx);
    return scanner.run();
}

NS_CC_END
