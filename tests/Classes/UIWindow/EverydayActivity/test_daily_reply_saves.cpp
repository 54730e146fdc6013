// The daily activity reward and the sign-in with writes that fail (see ReplySaves.h), each with
// the stand-in server's own reply for the sample user.

#include <gtest/gtest.h>

#include <string>

#include "ReplySaves.h"
#include "UIWindow/EverydayActivity/GUIActivityRewardData.h"
#include "UIWindow/EverydayActivity/GuiEverydayActivityItem.h"
#include "UIWindow/Register/GUIRegisterData.h"
#include "UIWindow/Register/GuiRegister.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

// Carries the server's reply from a case's first step to its second, as the steps are lambdas
// without captures. Each case's first step overwrites it.
std::string g_strReply;

const char* const kJanuaryBonusesForSaves =
    R"([{"LoginMonth":1,"LoginDay":1,"GoodsType":6,"GoodsID":0,"Amount":5000,"GoodsStar":0,"GoodsLevel":0,"VIPDouble":0}])";

}  // namespace

TEST(DailyReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    const std::vector<ReplySaveCase> cases = {
        {"CGuiEverydayActivityItem (gainDailyActivityReward, an exp card)", TblUserData_TNUserExpCards, true,
         [](WindowDriver& d) {
             sampleUser(d);
             d.fetch(E_UIWND_MainScene_V2);
             d.serverFixture("gainDailyActivityReward", R"({"code":1,"errMsg":"","info":{"Now":"2026-01-01 10:00:00"}})");
             g_strReply = d.send(CGUIActivityRewardData::shared()->getPostActivityRewardData(2));
             // Without this section in the reply the case would say nothing about the exp card
             // table, so the set-up stops here.
             ASSERT_NE(std::string::npos, g_strReply.find("TNUserExpCards")) << g_strReply;
         },
         [](WindowDriver& d) {
             CGuiEverydayActivityItem::callback_onEverydayActivityFinishedToGetReward(g_strReply.c_str());
             d.step(2);
             return d.isOpen(E_UIWND_ActivityBonusGetSure);
         },
         [](WindowDriver& d, bool bStored) {
             // Event 6 to the main scene is required only for a stored reply; otherwise nothing is
             // asserted about events.
             if (bStored) { EXPECT_EQ((std::vector<int>{6}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
        {"CGuiRegister (userLoginBonus, gold)", TblUserData_TNDailyRewardRec, true,
         [](WindowDriver& d) {
             sampleUser(d);
             d.fetch(E_UIWND_MainScene_V2);
             // One row for month 1, day 1 fits the reply's time of 2026-01-01.
             d.definitions("LoginBonusDefinition", kJanuaryBonusesForSaves);
             d.serverFixture("userLoginBonus", R"({"code":1,"errMsg":"","info":{"Now":"2026-01-01 10:00:00"}})");
             g_strReply = d.send(CGUIRegisterData::shared()->getRegisterPostData());
             ASSERT_NE(std::string::npos, g_strReply.find("TNUserLoginBonus")) << g_strReply;
             // The handler used next is a member of the open window, so the window has to be there
             // first; the activity case calls a static handler and needs none.
             ASSERT_NE(nullptr, d.push(E_UIWND_Register));
         },
         [](WindowDriver& d) {
             d.fetch<CGuiRegister>(E_UIWND_Register)->PostRegisterDataResponse((void*)g_strReply.c_str());
             d.step(2);
             // The reward window must open on top while the sign-in window below stays open,
             // whether or not the reply was stored.
             return d.isOpen(E_UIWND_ActivityBonusGetSure);
         },
         [](WindowDriver& d, bool) { EXPECT_TRUE(d.isOpen(E_UIWND_Register)); }},
    };
    runReplySaveTable(cases);
}
