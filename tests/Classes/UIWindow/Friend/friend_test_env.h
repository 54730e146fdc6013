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

    // The i-th item of a list of the window, and its widgets.
    static KelvoUI::CUIInterface* item(CUIWindow* pWindow, const char* szList, int nIndex);
    static std::string itemText(KelvoUI::CUIInterface* pItem, const char* szName);
    static std::string itemImage(KelvoUI::CUIInterface* pItem, const char* szName);
    static bool itemShown(KelvoUI::CUIInterface* pItem, const char* szName);
    static bool itemEnabled(KelvoUI::CUIInterface* pItem, const char* szName);
    // Activates an item's button as a tap does.
    static void pressItem(KelvoUI::CUIInterface* pItem, const char* szName);
    // The texts of the floating prompts now shown, joined by "|".
    std::string promptTexts();

    windowkit::WindowDriver d;
};

}  // namespace friendtest

#endif
