/*
 * Decodes one UTF-8 character into its code point, taking the byte count from the lead byte and
 * six bits from each byte after it.
 */
#include "base_inc/KVMethod.h"

namespace KelvoHelper {

// For null or a byte that cannot start a character both results are -1; for a broken later byte
// length keeps the count the lead byte announced.
int cc_utf8_get_char(const char* text, int& length)
{
    if (!text) {
        length = -1;
        return -1;
    }
    unsigned char first = (unsigned char)text[0];
    int payload;
    if (first < 0x80) {
        length = 1;
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2;
        payload = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        payload = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        payload = first & 0x07;
    } else if ((first & 0xFC) == 0xF8) {
        length = 5;
        payload = first & 0x03;
    } else if ((first & 0xFE) == 0xFC) {
        length = 6;
        payload = first & 0x01;
    } else {
        length = -1;
        return -1;
    }
    // Stops at the first byte that breaks the pattern, so a terminator is never read past.
    int code = payload;
    for (int i = 1; i < length; ++i) {
        unsigned char next = (unsigned char)text[i];
        if ((next & 0xC0) != 0x80) return -1;
        // E4 BD A0 starts with payload 4, becomes 0x13D after BD and ends as 0x4F60.
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

}  // namespace KelvoHelper
