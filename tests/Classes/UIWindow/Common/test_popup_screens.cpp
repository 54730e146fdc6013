// Small pop-up windows drawn with real pixels: one row per window with what it needs to show
// something.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "WindowDriver.h"

using windowkit::WindowDriver;

namespace {

TEST(PopupScreens, EachIsDrawnAndNotBlank)
{
    struct Case
    {
        E_UIWindowId eId;
        std::function<void(WindowDriver&)> setUp;
        cc_params params;
        // Tells pushWindow whether params are an argument of the opening at all; the first row
        // passes an empty list with false, the second a text with true.
        bool bWithParams;
        const char* szFile;
    } cases[] = {
        {E_UIWND_UserLevelUp,
         [](WindowDriver& d) {
             // The player stands at level 2 and the table holds levels 1 and 2, so the values
             // before and after the rise differ, such as MaxLevel 10 and 12.
             d.player("\"Level\":2,\"PhysicalPower\":92");
             d.definitions("LevelDefinition", R"([
               {"Level":1,"MaxLevel":10,"PhysicalPower":60,"NumOfTeam":1,"NumOfHero":20,"NumOfFriend":10,"PhyPowerReward":0},
               {"Level":2,"MaxLevel":12,"PhysicalPower":62,"NumOfTeam":1,"NumOfHero":22,"NumOfFriend":11,"PhyPowerReward":30}])");
         },
         cc_params(), false, "user_level_up.png"},
        {E_UIWND_PrivilegeUseUp, [](WindowDriver& d) { d.player(); },
         wndtest::params("今日商店刷新次数已用完，提升VIP等级可获得更多刷新次数。"), true, "privilege_use_up.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFile);
        // A new driver for each row keeps one window's player and definitions out of the next
        // picture.
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        c.setUp(d);
        ASSERT_NE(nullptr, d.pushWindow(c.eId, c.params, c.bWithParams));
        d.step(30);
        ASSERT_TRUE(d.keepScreenshot(c.szFile));
        EXPECT_TRUE(d.looksDrawn());
    }
}

}  // namespace
