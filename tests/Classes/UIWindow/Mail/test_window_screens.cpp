// Pictures of the mail list and the sign-in list drawn headless: each is written and not blank.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DataPool/MailData/MailData.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "WindowDriver.h"

using windowkit::WindowDriver;

// Each case gets a fresh driver in the harness's pixel mode, so that there is a picture to save
// and examine.
TEST(MailAndSignInScreens, BothListsDrawReadablePictures)
{
    const struct
    {
        E_UIWindowId id;
        const char* file;
        std::function<void(WindowDriver&)> prepare;
    } cases[] = {
        {E_UIWND_Mail, "mail.png",
         [](WindowDriver& d) {
             const std::string reply = d.send(CMailData::shared()->getPostData(true));
             CMailData::shared()->parseJsonData(reply.c_str(), false);
         }},
        {E_UIWND_Register, "register.png",
         [](WindowDriver& d) {
             // Moves the clock 14 days and 10 hours past the default, 1245600 seconds in all.
             d.setClock(cocos2d::testkit::Harness::kDefaultClock + 14 * 86400 + 10 * 3600);
             std::string rows;
             const int types[] = {6, 7, 1, 2, 3, 4, 9, 6, 7, 15};
             // Builds a JSON array of ten days; the first row brings the "[" and the later ones a
             // comma. Day 1 has Amount 10 and VIPDouble 255 (i is 0), day 2 has 20 and 4. Every
             // third row from the first gets 255.
             for (int i = 0; i < 10; ++i)
                 rows += std::string(rows.empty() ? "[" : ",") + R"({"LoginMonth":1,"LoginDay":)" + std::to_string(i + 1) +
                         R"(,"GoodsType":)" + std::to_string(types[i]) + R"(,"GoodsID":1,"Amount":)" +
                         std::to_string((i + 1) * 10) + R"(,"GoodsStar":1,"GoodsLevel":1,"VIPDouble":)" +
                         std::to_string(i % 3 == 0 ? 255 : i + 3) + "}";
             d.definitions("LoginBonusDefinition", rows + "]");
             d.userRecords(R"({"TNUserLoginBonus":[{"TNUserLoginBonusID":"lb1","CurrentYearAndMonth":"1",)"
                           R"("PickupAmount":3,"LastPickupTime":"2026-01-14 08:00:00"}]})");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The pools outlive the driver, so both are emptied before each case prepares its own
        // data.
        CMailData::purgeShared();
        CGUIRegisterData::purgeShared();
        WindowDriver d(cocos2d::testkit::Harness::kPixels);
        d.player("\"Level\":20");
        // Runs after the player is set and before the push, so the window opens on data that is
        // already in place.
        c.prepare(d);
        ASSERT_NE(nullptr, d.push(c.id));
        d.step(2);
        ASSERT_TRUE(d.keepScreenshot(c.file));
        EXPECT_TRUE(d.looksDrawn());
        CMailData::purgeShared();
    }
}
