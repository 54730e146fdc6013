// The profile windows drawn in pixel mode: each picture is written and not blank.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "WindowDriver.h"

using windowkit::WindowDriver;

// Draws each window alone, with no hub or page under it, and checks that its picture was kept and
// shows something.
TEST(ProfileScreenshots, ThePlayerPageThePortraitChooserAndTheRenameWindowDraw)
{
    struct Case
    {
        E_UIWindowId id;
        const char* file;
    };
    const Case cases[] = {
        {E_UIWND_PlayerInfo, "player_info.png"},
        {E_UIWND_SystemPlayerCard, "player_card.png"},
        {E_UIWND_SystemPlayerName, "player_name.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The request data is shared and outlives the driver, so it is dropped for each picture;
        // the driver itself is new on every pass.
        CGuiPlayerAllData::purgeShared();
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        d.player();
        d.definitions("LevelDefinition", R"([{"Level":12,"MaxLevel":30}])");
        d.definitions("HeroDefinition", R"([
          {"HeroDefinitionID":1001,"MinStars":1,"LotteryWeight":100,"SmallIcon":"hero_s_1.png"},
          {"HeroDefinitionID":1101,"MinStars":1,"LotteryWeight":100,"SmallIcon":"hero_s_2.png"},
          {"HeroDefinitionID":1201,"MinStars":1,"LotteryWeight":100,"SmallIcon":"hero_s_3.png"},
          {"HeroDefinitionID":1301,"MinStars":1,"LotteryWeight":100,"SmallIcon":"hero_s_4.png"}])");
        // The body is not sent. Building it stores the name, which gives the rename window some
        // text to draw.
        CGuiPlayerAllData::shared()->getUpdateUserNamePostData("Brisk Otter");
        ASSERT_NE(nullptr, d.push(c.id));
        // Lets two frames run before the picture is taken.
        d.step(2);
        ASSERT_TRUE(d.keepScreenshot(c.file));
        EXPECT_TRUE(d.looksDrawn());
    }
    CGuiPlayerAllData::purgeShared();
}
