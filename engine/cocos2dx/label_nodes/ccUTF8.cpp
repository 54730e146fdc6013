#include "label_nodes/ccUTF8.h"

NS_CC_BEGIN

long cc_utf8_strlen(const char* p, int max)
{
    if (!p) return 0;
    long count = 0;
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
        if (s + i >= e || (s[i] & 0xC0) != 0x80) break;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (i <= need) {
        // Cut off: the bytes read so far form one bad character; the next byte starts afresh.
        p += i;
        return kCCUTF8Replacement;
    }
    p += need + 1;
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

NS_CC_END
