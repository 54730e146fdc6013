#ifndef __CC_UTF8_H__
#define __CC_UTF8_H__

#include <cstddef>
#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// U+FFFD, shown in place of bytes that are not valid UTF-8.
static const unsigned int kCCUTF8Replacement = 0xFFFD;

// Characters as the engine counts them: every byte that is not a continuation byte
// (0x80-0xBF). max < 0 reads to the terminating zero.
long cc_utf8_strlen(const char* p, int max = -1);

// Decodes one character at p (p < end) and moves p past it. Overlong forms, surrogates, values
// above U+10FFFF and cut-off sequences give U+FFFD and consume at least one byte, so a loop
// over any bytes always ends.
unsigned int cc_utf8_next(const char*& p, const char* end);

// The text with every invalid sequence replaced by U+FFFD.
std::string cc_utf8_sanitize(const char* text, size_t len);
inline std::string cc_utf8_sanitize(const std::string& text) { return cc_utf8_sanitize(text.data(), text.size()); }

// Appends the UTF-8 form of a code point (U+FFFD for values that have none).
void cc_utf8_append(std::string& out, unsigned int codePoint);

// Byte length of the last character: the last byte and the continuation bytes before it down
// to its lead byte, never reaching before the start of the text; 0 for an empty text.
size_t cc_utf8_last_char_len(const char* text, size_t len);

// Whether a wrapped line may end between these two characters: at a space, or next to a CJK
// character (those scripts put no spaces between words), never inside a Latin word, before a
// closing punctuation mark or after an opening one. Every text layout of the engine asks this.
bool cc_utf8_line_break_allowed(unsigned int before, unsigned int after);

// Scripts written without spaces between words.
bool cc_utf8_is_cjk(unsigned int cp);

NS_CC_END

#endif
