/*
 * Decodes Base64 text in a single pass, using a lookup table built on the first call. Characters
 * collect in groups of four that yield three bytes each, and a shorter last group is settled after
 * the loop. Failures inside the decoder go through one helper that logs, clears the output and
 * returns -1.
 */
#include "support/base64.h"

#include <memory>
#include "base/CCConsole.h"

NS_CC_BEGIN

namespace {

// 0..63 for the alphabet, -1 for whitespace that is skipped, -2 for anything else.
struct DecodeTable
{
    signed char v[256];
    DecodeTable()
    {
        for (int i = 0; i < 256; ++i) v[i] = -2;
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) v[(unsigned char)alphabet[i]] = (signed char)i;
        v[(unsigned char)' '] = v[(unsigned char)'\t'] = v[(unsigned char)'\r'] = v[(unsigned char)'\n'] = -1;
    }
};

int fail(unsigned char** out, const char* why)
{
    CCLog("base64Decode: %s", why);
    *out = NULL;
    return -1;
}

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    static const DecodeTable table;
    if (!out) {
        CCLog("base64Decode: null output pointer");
        return -1;
    }
    *out = NULL;
    if (!in && inLength > 0) return fail(out, "null input");

    // Three bytes per full quad, plus room for up to two bytes of a partial one and the closing
    // zero: 7 characters give 7 bytes of room, of which 6 are used.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[inLength / 4 * 3 + 4]);
    unsigned int produced = 0;
    unsigned int group = 0;  // characters in the current quad
    unsigned int bits = 0;
    unsigned int padding = 0;
    for (unsigned int i = 0; i < inLength; ++i) {
        unsigned char c = in[i];
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = table.v[c];
        if (value == -1) continue;
        if (value == -2) return fail(out, "character outside the alphabet");
        if (padding > 0) return fail(out, "data after the padding");
        bits = (bits << 6) | (unsigned int)value;
        if (++group == 4) {
            // "TWFu" holds the values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of
            // "Man".
            buffer[produced++] = (unsigned char)(bits >> 16);
            buffer[produced++] = (unsigned char)(bits >> 8);
            buffer[produced++] = (unsigned char)bits;
            group = 0;
            bits = 0;
        }
    }
    // One character carries 6 bits, too few for a byte.
    if (group == 1) return fail(out, "truncated data");
    if (group == 0 && padding > 0) return fail(out, "padding without data");
    if (group > 0 && padding > 4 - group) return fail(out, "too much padding");
    if (group == 2) {
        // Two characters carry 12 bits; the low 4 are dropped.
        buffer[produced++] = (unsigned char)(bits >> 4);
    } else if (group == 3) {
        // Three characters carry 18 bits; the low 2 are dropped, so "TWE=" gives "Ma".
        buffer[produced++] = (unsigned char)(bits >> 10);
        buffer[produced++] = (unsigned char)(bits >> 2);
    }
    buffer[produced] = 0;
    *out = buffer.release();
    return (int)produced;
}

NS_CC_END
