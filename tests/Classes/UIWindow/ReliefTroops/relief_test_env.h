#ifndef __RELIEF_TEST_ENV_H__
#define __RELIEF_TEST_ENV_H__

// The relief troop tests on the window-test kit: the sample player at level 12 (five relief
// heroes), friend "10002" in the store and on the stand-in server, and the definitions the
// windows show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowDriver.h"

namespace KelvoUI {
class CUIInterface;
}

namespace relieftest {

class ReliefTest : public ::testing::Test
{
protected:
    explicit ReliefTest(cocos2d::testkit::Harness::Drawing eDrawing = cocos2d::testkit::Harness::kRecorded);
    ~ReliefTest() override;

    // Friend cards in the store: (card id, hero definition, stars, skill); numbers from the id.
    void friendCards(const std::vector<std::vector<std::string>>& rows);
    // The parameter JSON of a "doService" body.
    static std::string paramOf(const std::string& strBody);
    // The rows of a query on the user store, cells joined by "|", rows by "\n".
    static std::string query(const std::string& strSql);
    // The i-th item of a list of the window, and its widgets.
    static KelvoUI::CUIInterface* item(CUIWindow* pWindow, const char* szList, int nIndex);
    static std::string itemText(KelvoUI::CUIInterface* pItem, const char* szName);
    static std::string itemImage(KelvoUI::CUIInterface* pItem, const char* szName);
    static bool itemShown(KelvoUI::CUIInterface* pItem, const char* szName);
    static void pressItem(KelvoUI::CUIInterface* pItem, const char* szName);
    std::string promptTexts();
    int sent(const std::string& strMethod);

    windowkit::WindowDriver d;
};

}  // namespace relieftest

#endif
