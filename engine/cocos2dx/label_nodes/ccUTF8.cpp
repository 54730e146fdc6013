/*
 * Decodes, encodes and repairs UTF-8, and decides where a wrapped line may break. Validation sits
 * in cc_utf8_next, which moves the caller's pointer over one character or one bad sequence;
 * cc_utf8_sanitize loops over it to rebuild a text. The line-break rule works on code points that
 * are already decoded and combines the CJK ranges with two lists of punctuation marks. No state is
 * kept between calls.
 */
#include "label_nodes/ccUTF8.h"

NS_CC_BEGIN

long cc_utf8_strlen(const char* p, int max)
{
    if (!p) return 0;
    long count = 0;
    // The limit counts bytes, not characters: E4 B8 AD with max 2 still counts 1, because its lead
    // byte is within the limit.
    for (int i = 0; (max < 0 || i < max) && p[i]; ++i) {
        if (((unsigned char)p[i] & 0xC0) != 0x80) ++count;
    }
    return count;
}

unsigned int cc_utf8_next(const char*& p, const char* end)
{
    const unsigned char* s = (const unsigned char*)p;
    const unsigned char* e = (const unsigned char*)end;
    unsigned char lead = *s;
    if (lead < 0x80) {
        ++p;
        return lead;
    }
    int need;
    unsigned int cp;
    unsigned int min;
    // C0 and C1 are left out because they could only encode values below 0x80. The lead's low bits
    // start the value: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++p;  // a stray continuation byte or a lead byte no valid text uses
        return kCCUTF8Replacement;
    }
    int i = 1;
    for (; i <= need; ++i) {
        // The end test comes first so that no byte at or past end is read. The byte that stops the
        // loop is not consumed: E4 B8 41 gives one U+FFFD, then 'A'.
        if (s + i >= e || (s[i] & 0xC0) != 0x80) break;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (i <= need) {
        // Cut off: the bytes read so far form one bad character; the next byte starts afresh.
        p += i;
        return kCCUTF8Replacement;
    }
    p += need + 1;
    // A complete sequence is consumed even when its value is refused: E0 80 80 decodes to 0, below
    // the three-byte minimum of 0x800, and gives a single U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kCCUTF8Replacement;
    return cp;
}

void cc_utf8_append(std::string& out, unsigned int cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kCCUTF8Replacement;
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

std::string cc_utf8_sanitize(const char* text, size_t len)
{
    std::string out;
    if (!text) return out;
    out.reserve(len);
    const char* p = text;
    const char* end = text + len;
    while (p < end) {
        const char* start = p;
        // A genuine U+FFFD in the text also takes this branch and comes out as the same three
        // bytes.
        if (cc_utf8_next(p, end) == kCCUTF8Replacement)
            cc_utf8_append(out, kCCUTF8Replacement);
        else
            out.append(start, p - start);
    }
    return out;
}

size_t cc_utf8_last_char_len(const char* text, size_t len)
{
    if (!text || len == 0) return 0;
    size_t n = 1;
    while (n < len && ((unsigned char)text[len - n] & 0xC0) == 0x80) ++n;
    return n;
}

bool cc_utf8_is_cjk(unsigned int cp)
{
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

namespace {

// Marks that belong to the text before them: a line never starts with one.
bool isClosingMark(unsigned int cp)
{
    switch (cp) {
    case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '!': case '?': case '%':
    case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3015:
    case 0x3017: case 0x301E: case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B:
    case 0xFF1F: case 0xFF3D: case 0xFF5D: case 0xFF05: case 0x2019: case 0x201D: case 0x2026:
        return true;
    default:
        return false;
    }
}

// Marks that belong to the text after them: a line never ends with one.
bool isOpeningMark(unsigned int cp)
{
    switch (cp) {
    case '(': case '[': case '{': case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014:
    case 0x3016: case 0x301D: case 0xFF08: case 0xFF3B: case 0xFF5B: case 0x2018: case 0x201C:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool cc_utf8_line_break_allowed(unsigned int before, unsigned int after)
{
    if (before == 0 || after == 0) return false;
    if (after == ' ') return true;
    // The marks are tested before the CJK rule because marks such as 0x3002 lie inside the CJK
    // ranges, which would otherwise allow a break in front of them.
    if (isClosingMark(after) || isOpeningMark(before)) return false;
    return before == ' ' || cc_utf8_is_cjk(before) || cc_utf8_is_cjk(after);
}

NS_CC_END
