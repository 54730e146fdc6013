/*
 * Checks that console lines and message boxes reach the installed log sink whether or not they are
 * captured, and that they are kept for reading only while the capture is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "base/CCLogSink.h"

USING_NS_CC;

namespace {
std::vector<std::string> g_sunk;
void sink(const std::string& line) { g_sunk.push_back(line); }
}  // namespace

// With the capture off (as the program runs) lines still reach the sink but none is kept.
TEST(CCConsoleTest, LinesGoToTheSinkWithoutBeingKeptWhenTheCaptureIsOff)
{
    CCConsoleCapture::clear();
    g_sunk.clear();
    // The console settings are static, shared by the whole process, so the quiet flag is saved
    // here and put back before the final checks.
    const bool quiet = CCConsoleCapture::isQuiet();
    CCConsoleCapture::setQuiet(false);
    CCSetLogSink(&sink);
    CCConsoleCapture::setCapturing(false);
    CCLog("not kept %d", 1);
    CCMessageBox("body", "title");
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());
    EXPECT_TRUE(CCConsoleCapture::messageBoxes().empty());
    ASSERT_EQ(g_sunk.size(), 2u);
    EXPECT_EQ(g_sunk[0], "Cocos2d: not kept 1");

    CCConsoleCapture::setCapturing(true);
    CCLog("kept");
    CCSetLogSink(nullptr);
    CCConsoleCapture::setQuiet(quiet);
    ASSERT_EQ(CCConsoleCapture::logLines().size(), 1u);
    EXPECT_EQ(CCConsoleCapture::logLines()[0], "Cocos2d: kept");
    CCConsoleCapture::clear();
}
