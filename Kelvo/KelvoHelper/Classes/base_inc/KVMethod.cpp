/*
 * Turns text into numbers and colours and back, formats printf-style text and digests buffers into
 * hexadecimal. The two variadic formatters only open their argument list and pass it to one shared
 * routine, which enlarges its buffer until the text fits. Conversions that could leave the target
 * type's range are clamped or become infinity first. The digest borrows a slot of the crypt module
 * and gives both slot and module back before it returns.
 */
#include "base_inc/KVMethod.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "crypt/BRCrypt.h"
#include "crypt/BRCryptModule.h"
#include "base/CCConsole.h"

namespace KelvoHelper {

namespace {
const size_t kFirstFormatSize = 512;
const size_t kNumberTextSize = 64;
}

cocos2d::ccColor3B CKVMethod::colorFromString(const char* text, unsigned long start)
{
    cocos2d::ccColor3B color = cocos2d::ccWHITE;
    // All six digits must lie inside the text before one is read: "#FF8000" with start 1 needs 7
    // characters and gives 255, 128, 0.
    if (!text || strlen(text) < (size_t)start + 6) return color;
    GLubyte* parts[3] = {&color.r, &color.g, &color.b};
    for (int i = 0; i < 3; ++i) {
        char piece[3] = {text[start + 2 * i], text[start + 2 * i + 1], '\0'};
        *parts[i] = (GLubyte)strtol(piece, NULL, 16);
    }
    return color;
}

int CKVMethod::StrToInt(std::string text)
{
    // atoi's reading, without its undefined result past the int range.
    long v = strtol(text.c_str(), NULL, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

float CKVMethod::StrToFloat(std::string text)
{
    double d = strtod(text.c_str(), NULL);
    // "1e39" fits a double but not a float, so it becomes infinity instead of an undefined
    // conversion.
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return (float)d;
}

std::string CKVMethod::IntToStr(int value)
{
    char text[kNumberTextSize];
    snprintf(text, sizeof(text), "%d", value);
    return text;
}

std::string CKVMethod::FloatToStr(float value)
{
    char text[kNumberTextSize];
    snprintf(text, sizeof(text), "%0.2f", value);
    return text;
}

std::string CKVMethod::kvvsprintf(const char* format, va_list args)
{
    if (!format) return std::string();
    // Doubling until the text no longer reaches the last byte, so a text of exactly size - 1
    // characters is formatted once more in twice the room.
    for (size_t size = kFirstFormatSize;; size *= 2) {
        std::vector<char> buffer(size, '\0');
        va_list copy;
        // vsnprintf uses up the list it is given, so each round formats from a fresh copy and args
        // stays usable for the next.
        va_copy(copy, args);
        vsnprintf(buffer.data(), size, format, copy);
        va_end(copy);
        buffer[size - 1] = '\0';
        size_t length = strlen(buffer.data());
        if (length < size - 1) return std::string(buffer.data(), length);
    }
}

std::string CKVMethod::kvsprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = kvvsprintf(format, args);
    va_end(args);
    return text;
}

std::string CKVMethod::dysprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = kvvsprintf(format, args);
    va_end(args);
    return text;
}

std::string CKVMethod::getBufferMD5(const unsigned char* data, unsigned long length)
{
    // Null data is accepted with length 0 only. The upper bound guards the narrowing to unsigned
    // in the encryptBuffer call below.
    if ((!data && length) || length > UINT_MAX) {
        cocos2d::CCLog("CKVMethod::getBufferMD5: no data, or %lu bytes are too many", length);
        return std::string();
    }
    std::string hex;
    initBrCryptModule();
    int slot = addCrypt(BRCryptModule::CRYPT_MD5, BRCrypt::COMPRESS_NONE);
    if (slot >= 0) {
        unsigned char digest[32] = {0};
        unsigned digestLength = 0;
        if (encryptBuffer(data, (unsigned)length, digest, digestLength, slot)) {
            char item[3];
            for (unsigned i = 0; i < digestLength; ++i) {
                snprintf(item, sizeof(item), "%02X", digest[i]);
                hex += item;
            }
        }
        removeCrypt(slot);
    }
    // Pairs with the initBrCryptModule call above, whether or not a slot was obtained; without a
    // slot hex is still empty here.
    destroyBrCryptModule();
    return hex;
}

float CKVMethod::sqrtTheSumOfSquares(float a, float b)
{
    // Summed in double, where float squares cannot overflow; the sum is then checked before it is
    // narrowed. 3 and 4 give 25, hence 5.
    double sum = (double)a * a + (double)b * b;
    float f = sum > FLT_MAX ? HUGE_VALF : (float)sum;
    return sqrtf(f);
}

}  // namespace KelvoHelper
