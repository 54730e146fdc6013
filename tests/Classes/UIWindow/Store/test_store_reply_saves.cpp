// The store's replies with writes that fail (see ReplySaves.h): a purchase, a paid refresh and a
// gold purchase, each with the stand-in server's own reply for the sample user.

#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetLocalPool.h"
#include "Network/ReplyCatchUp.h"
#include "ReplySaves.h"
#include "UIWindow/BuyGold/GuiBuyGold.h"
#include "UIWindow/BuyGold/GuiBuyGoldData.h"
#include "UIWindow/Store/GUIStoreData.h"
#include "UIWindow/Store/GuiStore.h"
#include "UIWindow/Store/GuiStoreBuy.h"
#include "UIWindow/Store/GuiStoreRefreshSure.h"
#include "store_test_env.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

// A daily-reward record the server hands back with the purchase, written after its first row.
const char* const kDailyRow =
    R"({"TNDailyRewardRecID":"d-store","DailyActivityDefinitionID":4,"ActivityType":7,"ActivityAmount":1,)"
    R"("ActivityTime":"2026-01-01 00:00:00","PickupTime":""})";

std::string pinned(const char* szSections)
{
    return std::string(R"({"code":1,"errMsg":"","info":{)") + szSections + "}}";
}

// The server's reply to the body, kept for the window.
std::string g_strReply;

void hubAndStore(WindowDriver& d)
{
    d.fetch(E_UIWND_MainScene_V2);
    storetest::holdShopList(serverData("getShopInfo"));
    d.push<CGuiStore>(E_UIWND_Store);
}

}  // namespace

TEST(StoreReplySaves, EachReplyIsKeptWholeOrNotAtAll)
{
    const std::vector<ReplySaveCase> cases = {
        {"CGuiStoreBuy (buyGoods, a hero piece)", TblUserData_TNStorage, true,
         [](WindowDriver& d) {
             sampleUser(d);
             hubAndStore(d);
             d.serverFixture("buyGoods", pinned((std::string(R"("TNDailyRewardRec":[)") + kDailyRow + "]").c_str()));
             g_strReply = d.send(CGUIStoreData::shared()->getStorePostData("8003"));
             ASSERT_NE(std::string::npos, g_strReply.find("TNStorage")) << g_strReply;
             d.push<CGuiStoreBuy>(E_UIWND_StoreBuy, {2});
         },
         [](WindowDriver& d) {
             auto* w = d.fetch<CGuiStoreBuy>(E_UIWND_StoreBuy);
             w->BuyStoreProduceCallback((void*)g_strReply.c_str());
             d.step(2);
             return !d.isOpen(E_UIWND_StoreBuy);
         },
         [](WindowDriver& d, bool bStored) {
             // The server took the money: the offer is sold whatever the save gave.
             EXPECT_EQ(1, CShopData::shared()->m_vecTNShoppingStore[2]->IsBuy);
             if (bStored) { EXPECT_EQ((std::vector<int>{6, 7}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
        {"CGuiStoreRefreshSure (refreshShop)", TblUserData_TNUserOperationRec, true,
         [](WindowDriver& d) {
             sampleUser(d);
             hubAndStore(d);
             d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":14,"BenefitAmount":3}])");
             d.serverFixture("refreshShop", pinned((std::string(R"("TNDailyRewardRec":[)") + kDailyRow + "]").c_str()));
             g_strReply = d.send(CGUIStoreData::shared()->getRefreshStorePostData());
             ASSERT_NE(std::string::npos, g_strReply.find("TNUserOperationRec")) << g_strReply;
             ASSERT_NE(nullptr, d.push(E_UIWND_StoreRefreshSure));
         },
         [](WindowDriver& d) {
             auto* w = d.fetch<CGuiStoreRefreshSure>(E_UIWND_StoreRefreshSure);
             w->StoreRefreshCallback((void*)g_strReply.c_str());
             d.step(2);
             return !d.isOpen(E_UIWND_StoreRefreshSure);
         },
         [](WindowDriver& d, bool bStored) {
             if (bStored) { EXPECT_EQ("RefreshSucess", d.promptTexts()); }
         },
         // The store is rebuilt from the server's new list in every case.
         {{E_UIWND_Store, 0}}},
        {"CGuiBuyGold (buyGameCurrency)", TblUserData_TNUserOperationRec, true,
         [](WindowDriver& d) {
             sampleUser(d);
             d.fetch(E_UIWND_MainScene_V2);
             d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":12,"BenefitAmount":5}])");
             d.serverFixture("buyGameCurrency",
                             pinned((std::string(R"("TNDailyRewardRec":[)") + kDailyRow + "]").c_str()));
             g_strReply = d.send(CGuiBuyGoldData::shared()->getBuyGoldPostData(1));
             ASSERT_NE(std::string::npos, g_strReply.find("TNUserOperationRec")) << g_strReply;
             ASSERT_NE(nullptr, d.push(E_UIWND_BuyGold));
         },
         [](WindowDriver& d) {
             auto* w = d.fetch<CGuiBuyGold>(E_UIWND_BuyGold);
             w->handleBuyGoldResponseData((void*)g_strReply.c_str());
             d.step(2);
             return d.shown(w, "Custom_ListBG");
         },
         [](WindowDriver& d, bool bStored) {
             EXPECT_TRUE(d.isOpen(E_UIWND_BuyGold));
             if (bStored) { EXPECT_EQ((std::vector<int>{1, 2, 3, 7}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
    };
    runReplySaveTable(cases);
}

TEST(StoreReplySaves, AGoldPurchaseWithoutAPurseToKeepChangesNothing)
{
    WindowDriver d;
    sampleUser(d);
    ASSERT_NE(nullptr, d.push(E_UIWND_BuyGold));
    const std::string strBefore = memoryText();
    // Bought without "info": a success that keeps nothing; the catch-up reads the purse.
    for (const char* szReply : {R"({"code":1,"errMsg":"","info":[]})", R"({"code":1,"errMsg":""})"}) {
        SCOPED_TRACE(szReply);
        EXPECT_EQ(1, CGuiBuyGoldData::shared()->parseServerReturnGetBuyGoldData((void*)szReply));
        EXPECT_EQ(strBefore, memoryText());
    }
    // A purse that is no count: the server charged and sent nothing to keep, the player is told.
    for (const char* szReply : {R"({"code":1,"info":{"AntsCurrency":"sixty-five","GameCurrency":25400}})",
                                R"({"code":1,"info":{"AntsCurrency":65,"GameCurrency":-2147483648}})"}) {
        SCOPED_TRACE(szReply);
        EXPECT_EQ(0, CGuiBuyGoldData::shared()->parseServerReturnGetBuyGoldData((void*)szReply));
        EXPECT_EQ(strBefore, memoryText());
    }
    // A refusal that names no reason still tells the player something.
    d.fetch<CGuiBuyGold>(E_UIWND_BuyGold)->handleBuyGoldResponseData((void*)R"({"code":3})");
    d.step(1);
    EXPECT_EQ("OperateFailed", d.promptTexts());
}

// A gold purchase whose reply lacks the purse keeps the purse, but its operation and daily-reward
// records go in as one unit: with nothing refused today's count moves on, memory and disk alike;
// with the rows refused, rolled back or a COMMIT failing, none of them stays. The player reads the
// failure either way, and the next login reads the purse again.
TEST(StoreReplySaves, AGoldPurchaseWithoutItsPurseStillKeepsItsRecords)
{
    for (WriteFault eFault : {WriteFault::None, WriteFault::Abort, WriteFault::Rollback, WriteFault::Commit}) {
        SCOPED_TRACE(faultName(eFault));
        WindowDriver d;
        sampleUser(d);
        d.fetch(E_UIWND_MainScene_V2);
        d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":12,"BenefitAmount":5}])");
        d.serverFixture("buyGameCurrency", pinned((std::string(R"("TNDailyRewardRec":[)") + kDailyRow + "]").c_str()));
        rapidjson::Document reply;
        reply.Parse(d.send(CGuiBuyGoldData::shared()->getBuyGoldPostData(1)).c_str());
        ASSERT_TRUE(reply.IsObject() && reply["info"].IsObject() && reply["info"].HasMember("TNUserOperationRec"));
        reply["info"].RemoveMember("AntsCurrency");
        reply["info"].RemoveMember("GameCurrency");
        // The purchase of today by the kit's clock: the first of the day.
        for (auto& rec : reply["info"]["TNUserOperationRec"].GetArray()) {
            if (!rec.IsObject() || rec["OperationType"] != 12) continue;
            rec["OperationTime"].SetString("2025-12-31 20:00:00");
            rec["Amount"].SetInt(1);
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        reply.Accept(writer);
        std::string strReply = buffer.GetString();

        auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
        ASSERT_NE(nullptr, w);
        const std::string strCount = d.text(w, "Text_GoldDes");
        ASSERT_EQ("TodayUseDes(5,5)", strCount);
        const SC_UserInfo purse = *CUserInfo::shared()->m_pUserInfo;
        const std::string strBefore = memoryText();
        makeWritesFail(eFault, TblUserData_TNUserOperationRec);
        w->handleBuyGoldResponseData(&strReply[0]);
        d.step(2);
        makeWritesFail(WriteFault::None, TblUserData_TNUserOperationRec);
        EXPECT_EQ("OperateFailed", d.promptTexts());
        EXPECT_TRUE(CReplyCatchUp::isBehind());
        EXPECT_EQ(purse.m_nAntsCurrency, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(purse.m_nGameCurrency, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
        EXPECT_FALSE(d.shown(w, "Custom_ListBG"));
        const std::string strAfter = memoryText();
        if (eFault == WriteFault::None) {
            EXPECT_NE(strBefore, strAfter) << "the records";
            EXPECT_EQ("TodayUseDes(4,5)", d.text(w, "Text_GoldDes")) << "today's count";
        } else {
            EXPECT_TRUE(strBefore == strAfter) << "memory changed:\n" << strAfter;
            EXPECT_EQ(strCount, d.text(w, "Text_GoldDes"));
        }
        d.manager()->clearAllUIWnd();
        d.step(1);
        EXPECT_TRUE(strAfter == diskText()) << "memory and disk differ";
    }
}

TEST(StoreReplySaves, ARefusedPurchaseIsToldAndChangesNothing)
{
    // The server's words when it sends some, the common failure text when it does not; the buy
    // window stays open and the offer is not marked sold.
    WindowDriver d;
    sampleUser(d);
    hubAndStore(d);
    auto* w = d.push<CGuiStoreBuy>(E_UIWND_StoreBuy, {2});
    ASSERT_NE(nullptr, w);
    const std::string strBefore = memoryText();
    const struct
    {
        const char* reply;
        const char* prompt;
    } cases[] = {
        {R"({"code":3,"errMsg":"钻石不足","info":{}})", "钻石不足"},
        {R"({"code":3,"info":{}})", "OperateFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::size_t nPrompts = d.prompts().size();
        EXPECT_EQ(1, w->BuyStoreProduceCallback((void*)c.reply));
        d.step(2);
        ASSERT_EQ(nPrompts + 1, d.prompts().size());
        EXPECT_EQ(c.prompt, d.prompts().back().text);
        EXPECT_TRUE(d.isOpen(E_UIWND_StoreBuy));
        EXPECT_NE(1, CShopData::shared()->m_vecTNShoppingStore[2]->IsBuy);
        EXPECT_EQ(strBefore, memoryText());
    }
}
