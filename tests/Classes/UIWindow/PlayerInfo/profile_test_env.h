#ifndef __PROFILE_TEST_ENV_H__
#define __PROFILE_TEST_ENV_H__

// The profile tests on the window-test kit: the sample player (Aldric, user 10001, level 12,
// 85 diamonds, 15400 gold), the rename priced at 60 diamonds on both sides ("Rename for 60?"),
// level 12 allowing heroes up to level 30, and the hero table's one-star heroes 1001, 1101 and
// 1301 with a lottery weight (1201 has none, 2001 has two stars).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace KelvoUI {
class CUIInterface;
}

namespace profiletest {

class ProfileTest : public ::testing::Test
{
protected:
    ProfileTest();
    ~ProfileTest() override;

    // Serves the method's reply from a fixture variant of the stand-in server.
    void useVariant(const std::string& strVariant, const std::string& strMethod);
    // The parameter text, exactly as sent, of the last logged request of that method.
    std::string lastParam(const std::string& strMethod);
    // The texts of the prompts now showing, oldest first.
    std::vector<std::string> promptTexts();
    // The recorded pauses and resumes of music and effects since the last call.
    std::vector<std::string> audioCalls();
    // The list item of the window's list, failing the test without it.
    KelvoUI::CUIInterface* item(CUIWindow* pWindow, const char* szList, int nIndex);
    // Fires the sprite button of a list item as a completed tap does.
    void pressItemButton(CUIWindow* pWindow, const char* szList, int nIndex, const char* szButton);
    // The player record as read back from its file.
    std::string savedName();

    windowkit::WindowDriver d;
};

}  // namespace profiletest

#endif
