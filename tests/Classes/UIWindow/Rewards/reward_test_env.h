#ifndef TARNELS_REWARD_TEST_ENV_H
#define TARNELS_REWARD_TEST_ENV_H

#include <gtest/gtest.h>

#include <string>

#include "WindowDriver.h"

namespace KelvoUI {
class CUIInterface;
}

namespace rewardtest {

// The list-item probes of the window-test environment.
using namespace wndtest::items;

// A driver with the sample player, a hero (1101, skill 7) and its piece, an exp card and a
// skill, so every goods kind of the rewards has its look.
class RewardTest : public ::testing::Test
{
protected:
    RewardTest();
    ~RewardTest() override;
    // The request classes and the guide, so each test starts without them.
    static void purgeAll();

    // How many items the list holds; -1 without the list.
    static int items(CUIWindow* pWindow, const char* szList);
    // Only the finger going down on it, or only coming up.
    static void holdItem(KelvoUI::CUIInterface* pItem, const char* szName, bool bDown);
    // The rows of a user table as "a|b|...\n" lines.
    static std::string rows(int nTable);
    // The texts of the floating prompts now shown, joined by "|".
    std::string promptTexts() { return d.promptTexts(); }

    windowkit::WindowDriver d;
};

}  // namespace rewardtest

#endif
