#ifndef __RESOLVE_TEST_ENV_H__
#define __RESOLVE_TEST_ENV_H__

// The skill replacement and hero resolve tests on the window-test kit: the sample player at VIP
// level 2 with 100 diamonds and 5000 gold; skills 1, 5 and 6 of the replaceable category 1 and
// skill 2 of category 2, on the device and the server; VIP 2 allows 3 replacements a day at a success rate of 40; the price
// rows of the replacement are 10 diamonds for the first and 500 gold for the second.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace resolvetest {

class ResolveTest : public ::testing::Test
{
protected:
    ResolveTest();
    ~ResolveTest() override;

    // The skill-card stacks of the JSON array text, and today's count of replacements.
    void stacks(const std::string& strStacks, int nUsedToday = -1);
    // A table's rows in key order, cells joined by "|", rows by "\n".
    static std::string rows(int nTable);
    // Runs one SQL statement on the user database; false when it fails.
    static bool exec(const std::string& strSql);
    // The parameter text, exactly as sent, of the last logged request of that method.
    std::string lastParam(const std::string& strMethod);
    // Serves the method's reply from a fixture variant of the stand-in server ("": the sample).
    void useVariant(const std::string& strVariant, const std::string& strMethod);
    // The text of the last prompt, "<none>" without one.
    std::string lastPrompt();

    windowkit::WindowDriver d;
};

}  // namespace resolvetest

#endif
