/*
 * Checks that formatChecked() fills a format only when its conversions match the arguments in
 * number and kind, and that cutToBuffer() shortens a text without splitting a UTF-8 character. A
 * refused format comes back as its own text, and filled and refused texts alike are cut when a
 * buffer size is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "base_inc/KVFormat.h"

using KelvoHelper::cutToBuffer;
using KelvoHelper::formatChecked;

TEST(CheckedFormat, ConversionsMustMatchTheArgumentsInCountAndKind)
{
    struct Case
    {
        const char* format;
        bool fits;
        const char* expected;
    };
    // Arguments: 15, "Ann", 2.5.
    const Case cases[] = {
        {"%d %s %.1f", true, "15 Ann 2.5"},
        {"[%-4d|%5s|%06.2f] 100%%", true, "[15  |  Ann|002.50] 100%"},
        {"%x %s %e", true, "f Ann 2.500000e+00"},
        {"%s %s %f", false, "%s %s %f"},    // a text read from an int
        {"%d %d %f", false, "%d %d %f"},    // an int read from a text
        {"%d %s", false, "%d %s"},          // fewer conversions than arguments
        {"%d %s %f %d", false, "%d %s %f %d"},  // more
        {"%d %s %n", false, "%d %s %n"},
        {"%*d %s %f", false, "%*d %s %f"},
        {"%1$d %s %f", false, "%1$d %s %f"},
        {"%d %s %p", false, "%d %s %p"},
        {"%d %s %99999f", false, "%d %s %99999f"},  // widths no label needs
        {"%d %s %", false, "%d %s %"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(c.fits, formatChecked(c.format, {15, "Ann", 2.5}, out)) << c.format;
        EXPECT_EQ(c.expected, out) << c.format;
    }
    std::string out;
    EXPECT_TRUE(formatChecked("plain", {}, out));
    EXPECT_EQ("plain", out);
}

TEST(CheckedFormat, ResultsAreCutToTheBufferAtAWholeCharacter)
{
    // "é" is two bytes, "中" three.
    struct Case
    {
        std::string text;
        std::size_t buffer;
        std::string expected;
    };
    // The buffer size includes a closing zero, so 6 leaves room for 5 bytes, while 0 sets no
    // limit. With 4 there is room for 3 bytes, and the third would be half of é, so "ab" remains.
    const Case cases[] = {
        {"abcdef", 0, "abcdef"},
        {"abcdef", 7, "abcdef"},
        {"abcdef", 6, "abcde"},
        {"ab\xC3\xA9", 4, "ab"},               // the second byte of é would not fit
        {"ab\xC3\xA9", 5, "ab\xC3\xA9"},
        {"\xE4\xB8\xAD\xE4\xB8\xAD", 6, "\xE4\xB8\xAD"},
        {"\xE4\xB8\xAD", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, cutToBuffer(c.text, c.buffer)) << c.text << " " << c.buffer;

    std::string out;
    EXPECT_TRUE(formatChecked("%d/%d", {40, 60}, out, 4));
    EXPECT_EQ("40/", out);
    // The refused format has 5 bytes, three for 中 and two for %s. A buffer of 5 keeps four of
    // them.
    EXPECT_FALSE(formatChecked("\xE4\xB8\xAD%s", {1}, out, 5));
    EXPECT_EQ("\xE4\xB8\xAD%", out);
}
