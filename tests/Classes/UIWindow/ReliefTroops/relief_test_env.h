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

// The list-item probes of the window-test environment.
using namespace wndtest::items;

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
    // The texts of the floating prompts now shown, joined by "|".
    std::string promptTexts() { return d.promptTexts(); }
    int sent(const std::string& strMethod);

    windowkit::WindowDriver d;
};

}  // namespace relieftest

#endif
