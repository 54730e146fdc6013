// A lottery draw's reply with writes that fail (see ReplySaves.h): the stand-in server's ten-draw
// of the sample user, with the gold it leaves, a daily and an achievement record. Its gifts, the
// two records and the purse are one unit, written when the reply arrives.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/UserData/UserData.h"
#include "ReplySaves.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLottery.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/LotteryCahedateAcess.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

std::string g_strReply;

void purgeLotteryForSaves()
{
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiLotteryEntryData::purgeShared();
    LotteryCahedateAcess::purgeShared();
}

// The stand-in's ten-draw (its fixture's second reply) with what a paid draw also brings.
std::string paidTenDrawReply()
{
    rapidjson::Document draws;
    draws.Parse(serverData("userLottery").c_str());
    EXPECT_TRUE(draws.IsArray() && draws.Size() > 1);
    if (!draws.IsArray() || draws.Size() < 2) return std::string();
    rapidjson::Value& info = draws[1]["info"];
    rapidjson::Document extra;
    extra.Parse(R"({"TNUser":{"GameCurrency":6400},)"
                R"("TNDailyRewardRec":[{"TNDailyRewardRecID":"d-lot","DailyActivityDefinitionID":6,"ActivityType":6,)"
                R"("ActivityAmount":1,"ActivityTime":"2026-01-01 00:00:00","PickupTime":""}],)"
                R"("TNAchievementRec":{"TNAchievementRecID":"1301","AchievementType":1,"AchievementStage":3,"PickupStage":1}})");
    for (auto& m : extra.GetObject()) {
        info.RemoveMember(m.name);
        info.AddMember(rapidjson::Value(m.name, draws.GetAllocator()), rapidjson::Value(m.value, draws.GetAllocator()),
                       draws.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    draws[1].Accept(writer);
    return buffer.GetString();
}

}  // namespace

TEST(LotteryReplySaves, ADrawIsKeptWholeOrNotAtAll)
{
    runReplySaveTable({
        {"CGuiLottery (userLottery, a ten-draw)", TblUserData_TNUserHeroCards, true,
         [](WindowDriver& d) {
             purgeLotteryForSaves();
             sampleUser(d);
             d.fetch(E_UIWND_MainScene_V2);
             g_strReply = paidTenDrawReply();
             ASSERT_NE(nullptr, d.push(E_UIWND_LotteryEntry));
             ASSERT_NE(nullptr, d.push(E_UIWND_Lottery));
         },
         [](WindowDriver& d) {
             auto* pDial = d.fetch<CGuiLottery>(E_UIWND_Lottery);
             pDial->handleHttpRequestDialData((void*)g_strReply.c_str());
             // The spin lays the gifts on the frames after the reply.
             d.step(3);
             return CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData()->size() == 10;
         },
         [](WindowDriver& d, bool bStored) {
             if (bStored) { EXPECT_EQ((std::vector<int>{3, 2, 7}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
    });
    purgeLotteryForSaves();
}
