#ifndef __HERO_TEST_ENV_H__
#define __HERO_TEST_ENV_H__

// The hero tests on the window-test kit: the sample player at level 10 with ample gold, hero
// 101 (levels 1 to 30, 100 exp a level step, 5 stars at most, hero number 1) and 102, player
// level 10 capping heroes at 20, and exp cards 1 (100 exp), 2 (1000 exp) and 3 (10 exp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "WindowDriver.h"

namespace herotest {

// Five stacked cards of exp card 1 (s100) and one of exp card 2 (s1000), as a JSON array.
extern const char* const kStacks;

class HeroTest : public ::testing::Test
{
protected:
    HeroTest();
    ~HeroTest() override;

    // Hero card "h1" of hero 101 with that total exp, level and stars, the stacks of the JSON
    // array text, and h1 made current with the target level given.
    void hero(int nTotalExp, int nCardLevel, int nStars, const std::string& strStacks, int nTargetLevel);
    static void gold(int nGold);
    // A table's rows in key order, cells joined by "|", rows by "\n".
    static std::string rows(int nTable);
    // The slots as "key x count" joined by ", ", empty slots left out.
    static std::string slots();

    // Posts the body through the HTTP engine and answers the reply text the recorder got.
    std::string send(const std::string& strBody);
    // The parameter text, exactly as sent, of the last logged request of that method.
    std::string lastParam(const std::string& strMethod);
    // Serves the method's reply from a fixture variant of the stand-in server ("": the sample).
    void useVariant(const std::string& strVariant, const std::string& strMethod);

    CGUIHeroUpgradeData* data() { return CGUIHeroUpgradeData::shared(); }

    windowkit::WindowDriver d;
};

}  // namespace herotest

#endif
