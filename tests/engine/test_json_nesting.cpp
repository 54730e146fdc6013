// The nesting check every JSON reader of outside input runs before its parse.
#include <gtest/gtest.h>

#include <string>

#include "support/JsonNesting.h"

using cocos2d::jsonNestingWithin;

TEST(JsonNesting, CountsObjectsAndArraysOutsideStringsUpToTheLimit)
{
    const auto nested = [](unsigned n) { return std::string(n, '[') + std::string(n, ']'); };
    const struct
    {
        std::string text;
        bool within;
    } cases[] = {
        {"", true},
        {"{}", true},
        {nested(200), true},
        {nested(201), false},
        {"{\"a\":" + nested(199) + "}", true},
        {"{\"a\":" + nested(200) + "}", false},
        // Brackets in strings, escaped quotes included, are text.
        {"[\"" + std::string(300, '[') + "\"]", true},
        {"[\"\\\"" + std::string(300, '{') + "\"]", true},
        // Closers without openers do not buy depth back.
        {std::string(50, ']') + nested(201), false},
        // Unclosed damage counts as deep as it goes.
        {std::string(201, '{'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.within, jsonNestingWithin(c.text.data(), c.text.size())) << c.text.substr(0, 60);
    }
    // The length bounds the scan: bytes past it are not read.
    const std::string deep = nested(201);
    EXPECT_TRUE(jsonNestingWithin(deep.data(), 200));
    EXPECT_TRUE(jsonNestingWithin(nullptr, 10));
}
