// Draws against the stand-in server over loopback: the "userLottery" request as the dial sends
// it, successive draws that spend free draws and gold on the server's side, the reply model
// and the manager saving what was drawn, and refusals reaching the model's error text.

#include <gtest/gtest.h>

#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetDefine.h"
#include "Network/NetMethod.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "lottery_replies.h"
#include "lottery_test_env.h"

using namespace lotterytest;

namespace {

class LotteryDrawTest : public LotteryTest
{
protected:
    LotteryDrawTest()
    {
        loadProfile(85, 15400);  // what the server holds for the sample player
        loadLotteryDefinitions();
        // One gold free draw; a gold ten-draw costs 9000, so the sample player affords one.
        fixture("getUserLotteryInfo",
                R"({"code":1,"errMsg":"","info":{
                  "Gold":{"SurplusTimes":1,"TotalFreeTimes":5,"RemainingTime":1717221600,"OnceUnitPrice":1000,"TenUnitPrice":9000},
                  "Diamond":{"SurplusTimes":0,"TotalFreeTimes":1,"RemainingTime":1717300800,"OnceUnitPrice":280,"TenUnitPrice":2520}}})");
        fixture("userLottery", "[" + drawReply({kGoodsTen, "\"ViewGoods\":[]", "\"LotteryRecord\":{}", "\"TNUser\":{}", kBuy}) +
                                   "," + drawReply({kGoodsOneHero, "\"ViewGoods\":[]", "\"LotteryRecord\":{}", "\"TNUser\":{}", kBuy}) +
                                   "," + drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kUser, kBuy}) + "]");
    }
    // The dial's request for a draw code.
    static std::string drawBody(int nCode)
    {
        std::string param = "{\"TNUserID\":\"" + CUserInfo::shared()->m_strTNUserID + "\",\"LotteryType\":" +
                            std::to_string(nCode) + "}";
        SC_HttpPostDataStructure data("userLottery", param.c_str(), "doService");
        return CNetMethod::getHttpPostData(data);
    }
    // Sends a draw and parses its reply; the model's result, its error text in *pError.
    int draw(int nCode, std::string* pError)
    {
        const std::string reply = send(drawBody(nCode));
        EXPECT_FALSE(reply.empty());
        pError->clear();
        return CGUILotteryModel::sharedLotteryModel()->praseJsonString(reply.c_str(), *pError);
    }
    static CGUILotteryManager* manager() { return CGUILotteryManager::shareLotteryManager(); }
    static void appendAll()
    {
        s_Lottery* p = CGUILotteryModel::sharedLotteryModel()->getLottery();
        manager()->resetTNUserData();
        for (auto& i : p->vecTNUserHeroCard) manager()->saveLotteryTNUserDataForTNUserHeroCard(&i);
        for (auto& i : p->vecTNStorage) manager()->saveLotteryTNUserDataForTNStorage(&i);
        for (auto& i : p->vecTNUserExpCard) manager()->saveLotteryTNUserDataForTNUserExpCard(&i);
        for (auto& i : p->vecTNUserSkillCard) manager()->saveLotteryTNUserDataForTNUserSkillCard(&i);
        for (auto& i : p->vecTNUserEquipment) manager()->saveLotteryTNUserDataForTNUserEquipment(&i);
        for (auto& i : p->vecTNUserSymbol) manager()->saveLotteryTNUserDataForTNUserSymbol(&i);
    }
    static int gold() { return CUserInfo::shared()->m_pUserInfo->m_nGameCurrency; }
};

}  // namespace

TEST_F(LotteryDrawTest, SuccessiveDrawsSpendOnTheServerAndTheClientFollows)
{
    std::string error;
    // A paid gold ten-draw: ten gifts saved, the gold the server left in the player record.
    ASSERT_EQ(1, draw(4, &error)) << error;
    appendAll();
    EXPECT_EQ(10, manager()->getLotteryTNUserDialData()->size());
    EXPECT_EQ(15400 - 9000, gold());
    EXPECT_EQ(2u, CUserData::shared()->m_mapTNUserHeroCards.size());
    EXPECT_EQ(1, CGUILotteryModel::sharedLotteryModel()->getLottery()->stGold.SurplusTimes);
    EXPECT_EQ("1,5,1717221600,0,1,1717300800", cachedLottery());

    // The second one is more than the player has left: refused, nothing changes.
    EXPECT_EQ(3, draw(4, &error));
    EXPECT_EQ("金币不足", error);
    EXPECT_EQ(6400, gold());

    // The free gold draw: the server's count goes to 0 and the cache follows.
    ASSERT_EQ(1, draw(5, &error)) << error;
    appendAll();
    EXPECT_EQ(1, manager()->getLotteryTNUserDialData()->size());
    EXPECT_NE(nullptr, CUserData::shared()->getSCTNUserHeroCards("hc-one"));
    EXPECT_EQ(0, CGUILotteryModel::sharedLotteryModel()->getLottery()->stGold.SurplusTimes);
    EXPECT_EQ(7200, CGUILotteryModel::sharedLotteryModel()->getLottery()->stGold.nSeconds);
    EXPECT_EQ("0,5,1717221600,0,1,1717300800", cachedLottery());
    EXPECT_EQ(6400, gold());

    EXPECT_EQ(3, draw(5, &error));
    EXPECT_EQ("没有免费抽取次数了", error);
    // The code must name a draw: the player reads a plain refusal, the server's log says why.
    EXPECT_EQ(3, draw(9, &error));
    EXPECT_EQ("抽奖请求无效", error);
    EXPECT_NE(std::string::npos, log().back().line.find("LotteryType"));

    // The info request agrees with the draws: no gold free draw left.
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    const std::string info = send(pEntry->getPostData());
    ASSERT_EQ(1, pEntry->parseJsonData((void*)info.c_str()));
    EXPECT_EQ(0, pEntry->getGold()[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes]);
    EXPECT_EQ(5, pEntry->getGold()[CGuiLotteryEntryData::eLotteryBlock_TotalFreeTimes]);
    EXPECT_EQ(9000, pEntry->getGold()[CGuiLotteryEntryData::eLotteryBlock_TenUnitPrice]);

    std::vector<gameserver::LogEntry> requests = log();
    ASSERT_EQ(6u, requests.size());
    EXPECT_EQ("userLottery", requests[0].method);
    EXPECT_EQ("{\"TNUserID\":\"10001\",\"LotteryType\":4}", requests[0].paramText);
    EXPECT_EQ(1, requests[0].signOk);
}

TEST_F(LotteryDrawTest, AReplyMissingASectionIsRefusedByTheModelAfterTheServerSpent)
{
    std::string error;
    ASSERT_EQ(1, draw(4, &error)) << error;
    ASSERT_EQ(1, draw(5, &error)) << error;
    // Diamonds the player does not have are refused before any goods are drawn.
    EXPECT_EQ(3, draw(1, &error));
    EXPECT_EQ("钻石不足", error);
    fixture("getUserLotteryInfo", R"({"code":1,"errMsg":"","info":{"Gold":{"SurplusTimes":0,"TotalFreeTimes":5,
        "RemainingTime":1717221600,"OnceUnitPrice":1000,"TenUnitPrice":9000},"Diamond":{"SurplusTimes":0,
        "TotalFreeTimes":1,"RemainingTime":1717300800,"OnceUnitPrice":1,"TenUnitPrice":10}}})");
    // Cheap diamonds, and a reply without its record section: the model refuses it.
    fixture("userLottery", drawReply({kGoodsEmpty, "\"ViewGoods\":[]", kUser, kBuy}));
    EXPECT_EQ(-3, draw(1, &error));
    EXPECT_EQ("key LotteryRecord is not object", error);
    EXPECT_EQ(1, d.logLines("CGUILotteryModel::praseJsonString: key LotteryRecord is not object"));
    // A scripted refusal reaches the error text as it stands.
    fixture("userLottery", R"({"code":2,"errMsg":"Lottery closed for maintenance","info":{}})");
    EXPECT_EQ(2, draw(1, &error));
    EXPECT_EQ("Lottery closed for maintenance", error);
}
