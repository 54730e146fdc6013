// Pictures of the achievement list and the seven-day list in the kit's pixel mode.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WindowDriver.h"

using windowkit::WindowDriver;

// Opens both windows with one set of sample data. Nothing is compared with a stored picture: the
// screenshot must be kept and the window must look drawn.
TEST(RewardScreens, TheAchievementAndSevenDayListsDraw)
{
    const struct
    {
        E_UIWindowId id;
        const char* file;
    } cases[] = {{E_UIWND_achievement, "achievement.png"}, {E_UIWND_ServerOpenGiftList, "seven_days.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new driver for each picture, in pixel mode, so the second window starts without
        // anything left from the first.
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        // Two midnights lie between this time and the default clock of 2026-01-01, so the
        // seven-day list stands on its third day, which has an award below.
        d.player("\"CreateTime\":\"2025-12-30 10:00:00\"");
        d.definitions("AchievementDefinition",
                      R"([{"AchievementDefinitionID":1,"AchievementID":1,"AchievementName":"Pathfinder","TotalStage":3,"AchievementIcon":"achievement_1.png"},)"
                      R"({"AchievementDefinitionID":2,"AchievementID":2,"AchievementName":"Collector","TotalStage":2,"AchievementIcon":"achievement_2.png"}])");
        d.definitions("AchievRewardDefinition",
                      R"([{"AchievRewardDefinitionID":1,"AchievementID":1,"Stage":1,"GoodsType":6,"RewardAmount":5000,"Description":"Clear 10 stages."},)"
                      R"({"AchievRewardDefinitionID":2,"AchievementID":1,"Stage":2,"GoodsType":7,"RewardAmount":30,"Description":"Clear 30 stages."},)"
                      R"({"AchievRewardDefinitionID":3,"AchievementID":2,"Stage":1,"GoodsType":6,"RewardAmount":3000,"Description":"Own 5 heroes."}])");
        // Achievement 1 has reached stage 2 with nothing picked up, and day 1 of the gift is
        // taken, so the lists show more than one state.
        d.userRecords(R"({"TNAchievementRec":[{"TNAchievementRecID":"a1","AchievementType":1,"AchievementStage":2,"PickupStage":0}],)"
                      R"("TN7DayGiftPickupRec":[{"TN7DayGiftPickupRecID":"g1","Day1":1}]})");
        d.definitions("GiftDefinition", R"([{"GiftDefinitionID":2,"GiftType":6,"LimitationType":2}])");
        d.definitions("GiftAwardDefinition",
                      R"([{"GiftAwardDefinitionID":1,"GiftDefinitionID":2,"AwardStep":1,"GoodsType":6,"Amount":2000},)"
                      R"({"GiftAwardDefinitionID":2,"GiftDefinitionID":2,"AwardStep":1,"GoodsType":7,"Amount":20},)"
                      R"({"GiftAwardDefinitionID":3,"GiftDefinitionID":2,"AwardStep":3,"GoodsType":7,"Amount":50}])");
        // The window is opened last, after all its definitions and records are in place.
        ASSERT_NE(nullptr, d.push(c.id));
        d.step(2);
        ASSERT_TRUE(d.keepScreenshot(c.file));
        EXPECT_TRUE(d.looksDrawn());
    }
}
