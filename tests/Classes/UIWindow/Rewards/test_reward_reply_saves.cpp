// The reward replies written by the shared reward writer, with writes that fail (see
// ReplySaves.h): an achievement's stage, the seven-day gift and a favourite activity's step, each
// with the stand-in server's own reply for the sample user.

#include <gtest/gtest.h>

#include <string>

#include "ReplySaves.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/FavoriteActivity/GuiFavoriteActivityData.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/ServerOpenGift/GuiServerOpenGift.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

// Carries the server's reply from a case's preparing step to the step that reads it. The two are
// separate lambdas without captures, so they share it here.
std::string g_strReply;

// Drops the three shared data objects, so that each case begins with new ones and takes no message
// or flags from the case before.
void purgeRewardData()
{
    CGuiAchievementData::purgeShared();
    CGUIServerOpenGiftData::purgeShared();
    CGuiFavoriteActivityData::purgeShared();
}

}  // namespace

TEST(RewardReplySaves, EachRewardIsKeptWholeOrNotAtAll)
{
    // Each case names the table its reply writes, then gives a step that prepares the user and one
    // that applies the reply and returns whether it was accepted. The first goes through the
    // window; the other two hand the reply to the reader directly.
    const std::vector<ReplySaveCase> cases = {
        {"CGuiServerOpenGift (gainTN7DayGiftPickup, day 3)", TblUserData_TNStorage, true,
         [](WindowDriver& d) {
             purgeRewardData();
             sampleUser(d);
             d.fetch(E_UIWND_MainScene_V2);
             d.serverFixture("gainTN7DayGiftPickup", R"({"code":1,"errMsg":"","DueDay":2})");
             ASSERT_NE(nullptr, d.push(E_UIWND_ServerOpenGift));
         },
         [](WindowDriver& d) {
             // The window closes only on success, so whether it is still open tells the result.
             d.fire(d.held(E_UIWND_ServerOpenGift), "Button_Get");
             EXPECT_TRUE(d.pump());
             return !d.isOpen(E_UIWND_ServerOpenGift);
         },
         [](WindowDriver& d, bool bStored) {
             // The hub's events are expected only when the gift was stored.
             if (bStored) { EXPECT_EQ((std::vector<int>{9, 3, 2}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
        {"CGuiAchievementData (gainAchievementReward)", TblUserData_TNAchievementRec, true,
         [](WindowDriver& d) {
             purgeRewardData();
             sampleUser(d);
             d.serverFixture("gainAchievementReward",
                             R"({"code":1,"errMsg":"","info":{"TNStorage":[{"TNStorageID":"10001_reward9",)"
                             R"("GoodsType":2,"GoodsID":1201,"Amount":10}]}})");
             // The reply is fetched while preparing, so that the later step does nothing but read
             // and save it.
             g_strReply = d.send(CGuiAchievementData::shared()->getAchievementDataPostData("1301"));
             // Makes sure the reply really holds a row for the table under test; without one the
             // case would prove nothing.
             ASSERT_NE(std::string::npos, g_strReply.find("TNAchievementRec")) << g_strReply;
         },
         [](WindowDriver&) {
             return CGuiAchievementData::shared()->parseAchievementDataData((void*)g_strReply.c_str()) == 1;
         },
         nullptr, {}, false},
        {"CGuiFavoriteActivityData (gainUserPickupGift)", TblUserData_UserPickupGiftRec, true,
         [](WindowDriver& d) {
             purgeRewardData();
             sampleUser(d);
             d.serverFixture("gainUserPickupGift",
                             R"({"code":1,"errMsg":"","records":[{"UserPickupGiftRecID":"p1","GiftType":5,"AwardStep":1,)"
                             R"("Cumulate":1,"FinishFlag":1,"FinishTime":"2026-01-01 00:00:00","PickupTime":""}]})");
             // Fetched by a real request as well, so the text has the server's own form.
             g_strReply = d.send(CGuiFavoriteActivityData::shared()->getFavoriteActivityPostData("p1"));
             // The step's experience book, a stack of its own kind.
             ASSERT_NE(std::string::npos, g_strReply.find("TNUserExpCards")) << g_strReply;
         },
         [](WindowDriver&) {
             return CGuiFavoriteActivityData::shared()->parseServerReturnFavoriteActivityData(
                        (void*)g_strReply.c_str()) == 1;
         },
         nullptr, {}, false},
    };
    runReplySaveTable(cases);
    // Leaves no shared object of the last case to the tests that follow.
    purgeRewardData();
}
