// Buying gold: the day's count and the rung of the price ladder, the purchase against the
// stand-in server, the diamond and used-up prompts, and the reply reader.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/BuyDiamond/GuiVipDesShwo.h"
#include "UIWindow/BuyGold/GuiBuyGold.h"
#include "UIWindow/BuyGold/GuiBuyGoldData.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "store_test_env.h"

using namespace storetest;
using windowkit::WindowDriver;

namespace {

const char* const kLadder =
    R"([{"UIType":12,"CurrencyType":1,"UnitPrice":20,"PurchaseTimes":1,"Effect":10000},)"
    R"({"UIType":12,"CurrencyType":1,"UnitPrice":30,"PurchaseTimes":2,"Effect":11000},)"
    R"({"UIType":12,"CurrencyType":1,"UnitPrice":40,"PurchaseTimes":3,"Effect":12000},)"
    R"({"UIType":12,"CurrencyType":1,"UnitPrice":50,"PurchaseTimes":4,"Effect":13000}])";

class BuyGoldTest : public StoreTest
{
protected:
    BuyGoldTest() { d.definitions("TNPriceDefinition", kLadder); }
};

// Each line of the purchase list as "price gold".
std::vector<std::string> purchaseLines(CUIWindow* w)
{
    std::vector<std::string> lines;
    auto* pList = w ? w->getUINodeAs<KelvoUI::CUINode_List>("List_Des") : nullptr;
    for (int i = 0; pList && pList->getItemByIndex(i); ++i) {
        KelvoUI::CUIInterface* pLine = pList->getItemByIndex(i);
        auto* pPrice = dynamic_cast<KelvoUI::CUINode_Text*>(pLine->getUINodeByName("Text_DiamondNum"));
        auto* pGold = dynamic_cast<KelvoUI::CUINode_Text*>(pLine->getUINodeByName("Text_GoldNum"));
        const auto textOf = [](KelvoUI::CUINode_Text* p) { return p && p->getText() ? p->getText() : "<none>"; };
        lines.push_back(std::string(textOf(pPrice)) + " " + textOf(pGold));
    }
    return lines;
}

std::string goldRec(const char* szId, int nAmount)
{
    return std::string(R"({"TNUserOperationRecID":")") + szId +
           R"(","OperationType":12,"OperationTime":"2025-12-31 20:00:00","Amount":)" + std::to_string(nAmount) + "}";
}

}  // namespace

TEST_F(BuyGoldTest, TheDaysCountAndRungFollowThePurchasesMadeToday)
{
    const struct
    {
        int limit, used;
        const char* count;
        bool usedUp;
        const char *price, *gold;
    } cases[] = {{5, 2, "TodayUseDes(3,5)", false, "40", "12000"},
                 {5, 0, "TodayUseDes(5,5)", false, "20", "10000"},
                 {5, 6, "TodayUseDes(0,5)", true, "0", "0"},
                 {5, 5, "TodayUseDes(0,5)", true, "0", "0"},
                 {0, 0, "TodayUseDes(0,0)", true, "0", "0"},
                 {9, 4, "TodayUseDes(5,9)", false, "0", "0"}};  // beyond the ladder: the layout's texts
    for (const auto& c : cases) {
        limits(3, c.limit);
        usedToday(12, c.used);
        auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.count, d.text(w, "Text_GoldDes")) << c.used;
        EXPECT_EQ(c.usedUp, w->isUsedUp()) << c.used;
        EXPECT_EQ(!c.usedUp, d.shown(w, "Textrue_BG")) << c.used;
        EXPECT_EQ(c.usedUp, d.shown(w, "Text_BuyNumZero")) << c.used;
        if (c.usedUp) {
            EXPECT_EQ("buyGoldNumZero", d.text(w, "Text_BuyNumZero"));
        }
        EXPECT_EQ(c.price, d.text(w, "Text_DiamondNum")) << c.used;
        EXPECT_EQ(c.gold, d.text(w, "Text_GoldNum")) << c.used;
        EXPECT_FALSE(d.shown(w, "Custom_ListBG"));
        d.fire(w, "Button_Close");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_BuyGold));
    }
}

TEST_F(BuyGoldTest, APurchaseUpdatesThePurseAndAddsALineWithWhatItCost)
{
    limits(3, 5);
    usedToday(12, 1);
    d.serverFixture("buyGameCurrency",
                    std::string(R"({"code":1,"errMsg":"","info":{"AntsCurrency":55,"GameCurrency":26400,"TNUserOperationRec":[)") +
                        goldRec("op12", 2) + "]}}");
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("30", d.text(w, "Text_DiamondNum"));
    d.fire(w, "Button_Use");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(std::vector<std::string>{"buyGameCurrency"}, d.methods());
    EXPECT_NE(std::string::npos, d.requests()[0].paramText.find("\"Num\":1"));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 7}), d.eventsTo(E_UIWND_MainScene_V2));
    EXPECT_EQ(55, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(26400, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    EXPECT_EQ("TodayUseDes(3,5)", d.text(w, "Text_GoldDes"));
    EXPECT_EQ("40", d.text(w, "Text_DiamondNum"));
    EXPECT_TRUE(d.shown(w, "Custom_ListBG"));
    // The offer moved to the next rung; the line records the purchase made.
    EXPECT_EQ((std::vector<std::string>{"30 11000"}), purchaseLines(w));
    EXPECT_EQ("op12|12|2025-12-31 20:00:00|2|\n", rows(13));
}

// Two purchases tapped one after the other against the server's own ladder: each line reads what
// that purchase cost and gave, and the purse the server keeps agrees with the lines.
TEST_F(BuyGoldTest, EachLineOfThePurchaseListShowsWhatThatPurchaseCostAndGave)
{
    limits(3, 5);
    d.serverFixture("definitions/TNPriceDefinition", std::string(R"({"TNPriceDefinition":)") + kLadder + "}");
    // The server writes each purchase's record at its wall clock, in its local time, which the
    // device reads as UTC: the device's clock there counts them as today's.
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    d.setClock(static_cast<int64_t>(timegm(&local)));
    auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(d.stepUntil([&] { return d.scale(w, "Custom_Root") == 1.0f; }, "the window popped in"));
    for (int nBought = 1; nBought <= 2; ++nBought) {
        d.tap(w, "Button_Use");
        // The waiting window closes in the frame after the reply; until then it takes the taps.
        ASSERT_TRUE(d.stepUntil([&] { return d.listItems(w, "List_Des") == nBought && !d.isOpen(E_UIWND_Networking); },
                                "the purchase's line"))
            << nBought;
    }
    ASSERT_EQ((std::vector<std::string>{"buyGameCurrency", "buyGameCurrency"}), d.methods());
    EXPECT_EQ((std::vector<std::string>{"20 10000", "30 11000"}), purchaseLines(w));
    EXPECT_EQ(85 - 20 - 30, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(15400 + 10000 + 11000, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency);
    // The offer shown is the third rung, not yet bought.
    EXPECT_EQ("TodayUseDes(3,5)", d.text(w, "Text_GoldDes"));
    EXPECT_EQ("40", d.text(w, "Text_DiamondNum"));
    EXPECT_EQ("12000", d.text(w, "Text_GoldNum"));
}

TEST_F(BuyGoldTest, TooFewDiamondsOfferTheDiamondWindowAndTheStoreStaysOpen)
{
    limits(3, 5);
    CUserInfo::shared()->setAntsCurrency(19);
    auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
    d.fire(w, "Button_Use");
    d.step(2);
    ASSERT_TRUE(d.pump());  // whatever was sent has reached the server
    EXPECT_TRUE(d.methods().empty());
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
    ASSERT_TRUE(pPrompt && d.isOpen(E_UIWND_PromptHandle));
    EXPECT_EQ(UIPromptType_TwoButton, pPrompt->getPromptType());
    EXPECT_EQ("DiamondEmpty", pPrompt->getContent());
    pPrompt->onClickButton_Confirm();
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyDiamond));
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyGold));
}

TEST_F(BuyGoldTest, WhenUsedUpTheButtonOpensTheVipPromptAndCloses)
{
    limits(3, 2);
    usedToday(12, 2);
    CUserInfo::shared()->setAntsCurrency(0);  // the kept price of a used-up window is 0
    auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
    d.fire(w, "Button_Use");
    d.step(2);
    ASSERT_TRUE(d.pump());  // whatever was sent has reached the server
    EXPECT_TRUE(d.methods().empty());
    EXPECT_FALSE(d.isOpen(E_UIWND_BuyGold));
    ASSERT_TRUE(d.isOpen(E_UIWND_VipDesShow));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_VipDesShow).size());
    ASSERT_EQ(1u, d.openedWith(E_UIWND_VipDesShow).back().size());
    EXPECT_EQ(1, d.openedWith(E_UIWND_VipDesShow).back().get_param(1)->getInt());
    auto* pPrompt = dynamic_cast<CGuiVipDesShwo*>(d.held(E_UIWND_VipDesShow));
    ASSERT_NE(nullptr, pPrompt);
    EXPECT_EQ(1, pPrompt->getPromptKind());
}

TEST_F(BuyGoldTest, AFailedPurchaseShowsTheServersMessageAndChangesNothing)
{
    limits(3, 5);
    d.serverFixture("buyGameCurrency", R"({"code":5,"errMsg":"Not today","info":{"AntsCurrency":0}})");
    auto* w = d.push<CGuiBuyGold>(E_UIWND_BuyGold);
    d.fire(w, "Button_Use");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(1u, d.prompts().size());
    EXPECT_EQ("Not today", d.prompts()[0].text);
    EXPECT_TRUE(d.prompts()[0].bNodeForm);
    EXPECT_EQ(85, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(0, d.listItems(w, "List_Des"));
}

// A reply of code 1 without either purse, or with one no count can be, is no purchase the device
// can show: the server charged, so it is a failure with the common text rather than shown as
// bought with the purse as it was (or as a purse of 0). Its records still go in: today's count.
TEST_F(BuyGoldTest, TheReplyReaderSavesObjectRecordsAndKeepsThePurseOfAPurchaseWithoutIt)
{
    const struct
    {
        const char* name;
        std::string reply;
        int result, diamonds, gold;
        const char *rows, *error;
    } cases[] = {
        {"objects around a number", R"({"code":1,"info":{"AntsCurrency":10,"GameCurrency":20,"TNUserOperationRec":[)" +
                                        goldRec("a", 1) + ",5," + goldRec("b", 2) + "]}}",
         1, 10, 20, "a|12|2025-12-31 20:00:00|1|\nb|12|2025-12-31 20:00:00|2|\n", ""},
        {"no currencies", R"({"code":1,"info":{}})", 0, 85, 15400, "", "OperateFailed"},
        {"no gold", R"({"code":1,"info":{"AntsCurrency":65,"TNUserOperationRec":[)" + goldRec("a", 1) + "]}}", 0, 85,
         15400, "a|12|2025-12-31 20:00:00|1|\n", "OperateFailed"},
        {"gold no count can be", R"({"code":1,"info":{"AntsCurrency":65,"GameCurrency":-1,"TNUserOperationRec":[)" +
                                     goldRec("a", 1) + "]}}",
         0, 85, 15400, "a|12|2025-12-31 20:00:00|1|\n", "OperateFailed"},
        // Bought without saying what: a success that keeps nothing (the catch-up reads the purse).
        {"no info", R"({"code":1})", 1, 85, 15400, "", ""},
        {"refused", R"({"code":2,"errMsg":"limit","info":{"AntsCurrency":1}})", 0, 85, 15400, "", "limit"},
        {"refused without text", R"({"code":2,"errMsg":7})", 0, 85, 15400, "", ""},
        {"code missing", R"({"info":{"AntsCurrency":1}})", 0, 85, 15400, "", "OperateFailed"},
    };
    for (const auto& c : cases) {
        WindowDriver local;
        local.player();
        std::string reply = c.reply;
        EXPECT_EQ(c.result, CGuiBuyGoldData::shared()->parseServerReturnGetBuyGoldData(&reply[0])) << c.name;
        EXPECT_EQ(c.diamonds, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency) << c.name;
        EXPECT_EQ(c.gold, CUserInfo::shared()->m_pUserInfo->m_nGameCurrency) << c.name;
        const std::string stored = rows(13);
        EXPECT_EQ(c.rows, stored == "<fail>" ? "" : stored) << c.name;
        EXPECT_EQ(c.error, CGuiBuyGoldData::shared()->getErrorMsg()) << c.name;
    }
}
