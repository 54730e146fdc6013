#ifndef __FRIEND_TEST_ENV_H__
#define __FRIEND_TEST_ENV_H__

// The friend tests on the window-test kit: the sample player "10001" at level 12, the stand-in
// server's sample friends, requests and recommendations.

#include <gtest/gtest.h>

#include <string>

#include "UIWindow/Friend/GUIFriendData.h"
#include "WindowDriver.h"

namespace KelvoUI {
class CUIInterface;
}

namespace friendtest {

// The list-item probes of the window-test environment.
using namespace wndtest::items;

class FriendTest : public ::testing::Test
{
protected:
    FriendTest();
    ~FriendTest() override;

    // Posts the body through the HTTP engine and answers the reply text.
    std::string send(const std::string& strBody);
    // The parameter JSON of a "doService" body, as it was built.
    static std::string paramOf(const std::string& strBody);
    // A user table's rows in key order, cells joined by "|", rows by "\n".
    static std::string rows(int nTable);

    CGUIFriendData* data() { return CGUIFriendData::shared(); }

    // The texts of the floating prompts now shown, joined by "|".
    std::string promptTexts() { return d.promptTexts(); }

    windowkit::WindowDriver d;
};

}  // namespace friendtest

#endif
