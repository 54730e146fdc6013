// The glue's native utilities.
#include <gtest/gtest.h>

#include <cstdlib>
#include "sdk/SDKUtils.h"

TEST(SDKUtils, Base64RoundTripsEveryLengthAndRefusesDamagedText)
{
    // Lengths from zero to six cover endings with no, one and two '=' signs. The last two vectors
    // hold bytes above 0x7f, which must survive a signed char.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}, {"a|\xe4\xb8\xad", "YXzkuK0="},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(SDKUtils::encodeBase64String(v.first), v.second);
        EXPECT_EQ(SDKUtils::decodeBase64String(v.second), v.first);
    }
    // In turn: a length that is not a multiple of four, too much padding, data after padding, a
    // character outside the alphabet, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zg="}) EXPECT_EQ(SDKUtils::decodeBase64String(bad), "") << bad;
}

TEST(SDKUtils, MD5IsLowerCaseHex)
{
    EXPECT_EQ(SDKUtils::encryptMD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(SDKUtils::encryptMD5String("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(SDKUtils, UrlEncodeKeepsOnlyTheUnreservedCharacters)
{
    EXPECT_EQ(SDKUtils::UrlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(SDKUtils::UrlEncode("a b+c/d=e&f|g"), "a+b%2Bc%2Fd%3De%26f%7Cg");
    // Each byte is escaped by itself, with two upper-case digits, so 0x01 becomes %01.
    EXPECT_EQ(SDKUtils::UrlEncode("\xe4\xb8\xad\x01"), "%E4%B8%AD%01");
}

TEST(SDKUtils, TheAddressIsDottedIPv4)
{
    std::string ip = SDKUtils::getIP();
    int a, b, c, d;
    char rest;
    // The trailing %c would take any leftover character and raise the count to five, so four means
    // that nothing follows the last number.
    ASSERT_EQ(sscanf(ip.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &rest), 4) << ip;
    for (int part : {a, b, c, d}) {
        EXPECT_GE(part, 0);
        EXPECT_LE(part, 255);
    }
    std::string mac = SDKUtils::getMac();
    // An empty address is accepted; otherwise it is twelve lower-case hex digits without
    // separators.
    EXPECT_TRUE(mac.empty() || (mac.size() == 12 && mac.find_first_not_of("0123456789abcdef") == std::string::npos))
        << mac;
}
