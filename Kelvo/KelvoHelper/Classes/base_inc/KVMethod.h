#ifndef __KV_METHOD_H__
#define __KV_METHOD_H__

#include <cstdarg>
#include <string>
#include "base/ccTypes.h"

namespace KelvoHelper {

// Charset, number, colour, digest and formatting helpers shared by every layer. "mbcs" is GBK.
class CKVMethod
{
public:
    // Conversions stop at the first invalid sequence and keep what was converted before it.
    static void mbcs_to_utf8(const std::string& in, std::string& out);
    static void utf8_to_mbcs(const std::string& in, std::string& out);
    // The C library's wide-to-multibyte conversion in the current locale.
    static void wstr_to_utf8(const wchar_t* in, std::string& out);

    // Six hexadecimal digits at start; white when the text is null or too short.
    static cocos2d::ccColor3B colorFromString(const char* text, unsigned long start);

    // 32 upper-case hexadecimal digits of the MD5 digest; empty when the crypt module has no slot.
    static std::string getBufferMD5(const unsigned char* data, unsigned long length);

    static int StrToInt(std::string text);
    static float StrToFloat(std::string text);
    static std::string IntToStr(int value);
    static std::string FloatToStr(float value);  // "%0.2f"

    // sprintf into a text of any length; a null format gives the empty text.
    static std::string kvsprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string kvvsprintf(const char* format, va_list args);
    // The same contract under the name some callers use.
    static std::string dysprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static float sqrtTheSumOfSquares(float a, float b);
};

// The code point of the UTF-8 character at text and its length in bytes; -1 for a bad first
// byte (length -1) or a broken continuation byte (length keeps the expected value).
int cc_utf8_get_char(const char* text, int& length);

}  // namespace KelvoHelper

#endif
