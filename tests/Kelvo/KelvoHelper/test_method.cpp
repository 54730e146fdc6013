/*
 * Pins down what CKVMethod's helpers and cc_utf8_get_char return for good, cut-off, empty and null
 * input: colours, formatted text, numbers, UTF-8 and GBK conversion, and MD5. Tests with many
 * inputs walk a local table, and EXPECT lets later rows run after a failure. The locale and the
 * rand() sequence are process-wide, so the tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "base_inc/KVMethod.h"
#include "crypt/BRCryptModule.h"

using KelvoHelper::CKVMethod;

namespace {

TEST(MethodTest, ColorFromString)
{
    // Six characters are needed from start on, read as three pairs, each up to its first character
    // that is not a hex digit: "F 8 1x" splits into "F ", "8 " and "1x", giving 15, 8 and 1.
    struct Case {
        const char* text;
        unsigned long start;
        int r, g, b;
    } cases[] = {
        {"FF8000", 0, 255, 128, 0},
        {"FF8000", 1, 255, 255, 255},  // too short from there
        {NULL, 0, 255, 255, 255},
        {"#c00ff7f", 2, 0, 255, 127},
        {"ff80zz", 0, 255, 128, 0},    // a piece with no digits reads 0
        {"F 8 1x", 0, 15, 8, 1},
    };
    for (const Case& c : cases) {
        cocos2d::ccColor3B color = CKVMethod::colorFromString(c.text, c.start);
        EXPECT_EQ(c.r, color.r) << (c.text ? c.text : "(null)");
        EXPECT_EQ(c.g, color.g) << (c.text ? c.text : "(null)");
        EXPECT_EQ(c.b, color.b) << (c.text ? c.text : "(null)");
    }
}

TEST(MethodTest, KvsprintfGrowsToAnyLength)
{
    std::string long2000(2000, 'x');
    EXPECT_EQ(long2000, CKVMethod::kvsprintf("%s", long2000.c_str()));
    // A text of 511 characters fills 512 bytes with its terminator and one of 512 needs 513, so a
    // size that forgets the terminator would lose the last character here.
    for (size_t n : {0u, 1u, 510u, 511u, 512u, 1023u, 1024u}) {
        std::string text(n, 'y');
        EXPECT_EQ(text, CKVMethod::kvsprintf("%s", text.c_str())) << n;
    }
    EXPECT_EQ("7-a-2.50", CKVMethod::kvsprintf("%d-%s-%0.2f", 7, "a", 2.5));
    EXPECT_EQ("", CKVMethod::kvsprintf(NULL));
    EXPECT_EQ(long2000 + "!", CKVMethod::dysprintf("%s!", long2000.c_str()));
}

TEST(MethodTest, NumberTexts)
{
    EXPECT_EQ(42, CKVMethod::StrToInt(" 42abc"));
    EXPECT_EQ(0, CKVMethod::StrToInt("abc"));
    EXPECT_EQ(-7, CKVMethod::StrToInt("-7"));
    EXPECT_EQ(2147483647, CKVMethod::StrToInt("99999999999"));
    EXPECT_FLOAT_EQ(2.5f, CKVMethod::StrToFloat("2.5kg"));
    EXPECT_EQ("-12", CKVMethod::IntToStr(-12));
    EXPECT_EQ("3.14", CKVMethod::FloatToStr(3.14159f));
    EXPECT_FLOAT_EQ(5.0f, CKVMethod::sqrtTheSumOfSquares(3.0f, 4.0f));
}

TEST(MethodTest, Utf8GetChar)
{
    // A byte that cannot begin a character gives -1 for both results, while a good lead byte with
    // a bad follower still reports its full length, 3 for E4. For E9 BB 91 the payload bits join
    // as 0x9000 + 0xEC0 + 0x11 = 0x9ED1.
    struct Case {
        const char* bytes;
        int expected;
        int length;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xFF", -1, -1},
        {"\x80", -1, -1},
        {"\xE4\x41", -1, 3},
        {"\xE4", -1, 3},  // stops at the terminator
        {"\xE9\xBB\x91", 0x9ED1, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xFD\x80\x80\x80\x80\x80", 0x40000000, 6},
    };
    for (const Case& c : cases) {
        int length = 0;
        EXPECT_EQ(c.expected, KelvoHelper::cc_utf8_get_char(c.bytes, length));
        EXPECT_EQ(c.length, length);
    }
}

TEST(MethodTest, GbkRoundTrips)
{
    struct Case {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {"\xE9\xBB\x91\xE4\xBD\x93", "\xBA\xDA\xCC\xE5"},  // 黑体
        {"abc", "abc"},
        {"A\xE4\xB8\xAD" "1", "A\xD6\xD0" "1"},  // A中1
    };
    for (const Case& c : cases) {
        std::string gbk, utf8;
        CKVMethod::utf8_to_mbcs(c.utf8, gbk);
        EXPECT_EQ(c.gbk, gbk);
        CKVMethod::mbcs_to_utf8(gbk, utf8);
        EXPECT_EQ(c.utf8, utf8);
    }

    std::string out = "old";
    CKVMethod::mbcs_to_utf8("", out);
    EXPECT_EQ("", out);
    // An invalid sequence keeps what converted before it.
    CKVMethod::utf8_to_mbcs("ab\xFF" "cd", out);
    EXPECT_EQ("ab", out);
    CKVMethod::mbcs_to_utf8("\xBA\xDA\xFF\xFF", out);
    EXPECT_EQ("\xE9\xBB\x91", out);
    // The converters are kept between calls: a text cut inside a character leaves nothing behind.
    CKVMethod::mbcs_to_utf8("\xBA", out);
    // Had BA stayed pending, it would pair with CC here and leave E5 on its own.
    CKVMethod::mbcs_to_utf8("\xCC\xE5", out);
    EXPECT_EQ("\xE4\xBD\x93", out);
    CKVMethod::utf8_to_mbcs("\xE4\xBD", out);
    CKVMethod::utf8_to_mbcs("\xE9\xBB\x91", out);
    EXPECT_EQ("\xBA\xDA", out);
}

TEST(MethodTest, WideTextInTheCLocale)
{
    setlocale(LC_CTYPE, "C");
    std::string out = "old";
    CKVMethod::wstr_to_utf8(L"plain", out);
    EXPECT_EQ("plain", out);
    CKVMethod::wstr_to_utf8(L"ab\u00E9cd", out);
    EXPECT_EQ("ab", out);
    CKVMethod::wstr_to_utf8(NULL, out);
    EXPECT_EQ("", out);
}

}  // namespace

namespace {

TEST(MethodTest, BufferMD5IsUpperCaseHex)
{
    EXPECT_EQ("900150983CD24FB0D6963F7D28E17F72", CKVMethod::getBufferMD5((const unsigned char*)"abc", 3));
    // With length 0 a null pointer gives the same digest as an empty text.
    EXPECT_EQ("D41D8CD98F00B204E9800998ECF8427E", CKVMethod::getBufferMD5(NULL, 0));
    EXPECT_EQ("D41D8CD98F00B204E9800998ECF8427E", CKVMethod::getBufferMD5((const unsigned char*)"", 0));
}

// Signing a request must not restart the program's rand() sequence.
TEST(MethodTest, SigningLeavesRandAlone)
{
    // Six undisturbed numbers are the reference. The second run draws two in each of three rounds,
    // one before and one after the hashing, so a reseed in between shows in the next number.
    srand(7);
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i) expected.push_back(rand());

    srand(7);
    std::vector<int> got;
    initBrCryptModule();
    for (int i = 0; i < 3; ++i) {
        got.push_back(rand());
        CKVMethod::getBufferMD5((const unsigned char*)"sign me", 7);
        int slot = addCrypt(BRCryptModule::CRYPT_MD5, 0);
        removeCrypt(slot);
        got.push_back(rand());
    }
    destroyBrCryptModule();
    EXPECT_EQ(expected, got);
}

}  // namespace
