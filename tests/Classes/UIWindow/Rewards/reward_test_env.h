#ifndef TARNELS_REWARD_TEST_ENV_H
#define TARNELS_REWARD_TEST_ENV_H

#include <gtest/gtest.h>

#include <string>

#include "WindowDriver.h"

namespace KelvoUI {
class CUIInterface;
}

namespace rewardtest {

// A driver with the sample player, a hero (1101, skill 7) and its piece, an exp card and a
// skill, so every goods kind of the rewards has its look.
class RewardTest : public ::testing::Test
{
protected:
    RewardTest();
    ~RewardTest() override;
    // The request classes and the guide, so each test starts without them.
    static void purgeAll();

    // The list's item, failing the test when there is none.
    static KelvoUI::CUIInterface* item(CUIWindow* pWindow, const char* szList, int nIndex);
    static int items(CUIWindow* pWindow, const char* szList);
    static std::string itemText(KelvoUI::CUIInterface* pItem, const char* szName);
    static std::string itemImage(KelvoUI::CUIInterface* pItem, const char* szName);
    static bool itemShown(KelvoUI::CUIInterface* pItem, const char* szName);
    static bool itemEnabled(KelvoUI::CUIInterface* pItem, const char* szName);
    // The button's tap (selected, unselected, activate), as a completed tap does.
    static void pressItem(KelvoUI::CUIInterface* pItem, const char* szName);
    // Only the finger going down on it, or only coming up.
    static void holdItem(KelvoUI::CUIInterface* pItem, const char* szName, bool bDown);
    // The rows of a user table as "a|b|...\n" lines.
    static std::string rows(int nTable);
    std::string promptTexts();

    windowkit::WindowDriver d;
};

}  // namespace rewardtest

#endif
