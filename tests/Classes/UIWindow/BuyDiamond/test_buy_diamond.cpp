// Buying diamonds: the channel's products in display order with their texts and marks, the VIP
// header's arithmetic, and the hand-over of a product to the payment flow.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Payment/PaymentMgr.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamond.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "buy_test_env.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "network/HttpClient.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

using namespace buytest;
using windowkit::WindowDriver;

namespace {

// Builds one DepositDefinition row as JSON text. The string arguments are pasted in without
// escaping, so they must not contain quotes or backslashes. Ratio stays 1 and the currency 元, so a
// price of 30 should show as "30元".
std::string product(const char* szId, int nChannel, int nRecommend, int nMonthCard, int nAnts, int nPrice = 6,
                    const char* szStart = "", const char* szEnd = "", const char* szDesc = "")
{
    return std::string(R"({"DepositDefinitionID":")") + szId + R"(","AntsCurrency":)" + std::to_string(nAnts) +
           R"(,"Price":)" + std::to_string(nPrice) + R"(,"Ratio":1,"CurrencyName":"元","Channel":)" +
           std::to_string(nChannel) + R"(,"MonthlyCardFlag":)" + std::to_string(nMonthCard) +
           R"(,"RecommendFlag":)" + std::to_string(nRecommend) + R"(,"DiscountStartTime":")" + szStart +
           R"(","DiscountEndTime":")" + szEnd + R"(","DepositIcon":"icon_diamond.png","Description":")" + szDesc +
           R"("})";
}

// Channel 105's three products (ids in text order A, B, C), one of another channel, and a tie.
std::string products()
{
    // D carries both flags but belongs to channel 7, so it would show up near the front if the
    // channel filter failed. A and E tie on both flags and on 60 diamonds and differ in price, 6
    // against 8, which is how the window test tells the two rows apart.
    return "[" + product("A", 105, 0, 0, 60, 6) + "," + product("B", 105, 1, 0, 300, 30) + "," +
           product("C", 105, 0, 1, 300, 30) + "," + product("D", 7, 1, 1, 1) + "," + product("E", 105, 0, 0, 60, 8) + "]";
}

// Common ground for the diamond window tests: a driver with a default player, a VIP table of
// levels 0 to 3 whose thresholds rise by 100, and fresh diamond data. Tests that need products
// load DepositDefinition themselves before they push the window.
class BuyDiamondTest : public ::testing::Test
{
protected:
    BuyDiamondTest()
    {
        d.player();
        d.definitions("VIPDefinition", vipRows(3, 100));
        // The shared data object outlives a single test in the same process, so it is dropped here
        // to keep one test's products and texts from reaching the next.
        CGuiBuyDiamondData::purgeShared();
    }
    static SC_UserInfo& record() { return *CUserInfo::shared()->m_pUserInfo; }

    WindowDriver d;
};

}  // namespace

TEST_F(BuyDiamondTest, TheChannelsProductsAreListedRecommendedFirstThenMonthCardsThenFewerDiamonds)
{
    d.definitions("DepositDefinition", products());
    std::string order;
    // Joins the ids in the order they are returned, so a single string comparison checks both the
    // filter and the sort.
    for (const SC_DepositDefinition* p : CGuiBuyDiamondData::shared()->getSCDepositDefinitionByChannel(105))
        order += p->DepositDefinitionID;
    // (1,0,300), (0,1,300), then the two (0,0,60) in the store's order.
    EXPECT_EQ("BCAE", order);
    // A channel without products gives an empty list, not the products of some other channel.
    EXPECT_TRUE(CGuiBuyDiamondData::shared()->getSCDepositDefinitionByChannel(3).empty());

    auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(4, d.listItems(w, "List_Cost_Category"));
    // The expected rows follow the sorted order B, C, A, E. The month card flag changes the amount
    // text from DiamondGet to MonthCard, and only B has the recommend mark. The last two rows can
    // be told apart by price alone.
    const struct
    {
        const char *amount, *price;
        bool recommended;
    } items[] = {{"DiamondGet(300)", "30元", true},
                 {"MonthCard(300)", "30元", false},
                 {"DiamondGet(60)", "6元", false},
                 {"DiamondGet(60)", "8元", false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].amount, itemText(w, "List_Cost_Category", i, "Text_CurrencyNum"));
        EXPECT_EQ(items[i].price, itemText(w, "List_Cost_Category", i, "Text_RMB_Num"));
        EXPECT_EQ(items[i].recommended, itemShown(w, "List_Cost_Category", i, "Textrue_Recommend"));
        EXPECT_EQ("icon_diamond.png", itemImage(w, "List_Cost_Category", i, "Textrue_Icon"));
    }
    // The image is checked on row 0 because that is the one row whose mark is shown.
    EXPECT_EQ(ns_BuyDiamond::szRecommendIcon, itemImage(w, "List_Cost_Category", 0, "Textrue_Recommend"));
}

TEST_F(BuyDiamondTest, ProductTextsFollowTheFlagsTheRatioAndTheDiscountPeriod)
{
    // The clock is 2026-01-01 00:00:00.
    const struct
    {
        // The price text is price times ratio followed by the currency, so 6 with ratio 10 and "$"
        // gives "60$". Month card flags 1 and 2 give the MonthCard text while 0 and 3 give
        // DiamondGet. The description shows within the discount period with both ends included: a
        // period that starts and ends at the current second still counts, while one that ended a
        // second ago or starts a second from now does not. In the last row 2000000000 times 2 is
        // beyond a signed 32-bit integer, so the product has to be formed in a wider type.
        int monthCard, price, ratio;
        const char *currency, *start, *end;
        const char *amount, *priceText, *description;
    } cases[] = {
        {0, 6, 1, "元", "2025-12-31 00:00:00", "2026-01-02 00:00:00", "DiamondGet(60)", "6元", "bonus"},
        {1, 6, 10, "$", "2026-01-01 00:00:00", "2026-01-01 00:00:00", "MonthCard(60)", "60$", "bonus"},
        {2, 6, 1, "元", "2025-12-01 00:00:00", "2025-12-31 23:59:59", "MonthCard(60)", "6元", ""},
        {3, 6, 1, "元", "2026-01-01 00:00:01", "2026-02-01 00:00:00", "DiamondGet(60)", "6元", ""},
        {0, 2000000000, 2, "", "", "", "DiamondGet(60)", "4000000000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.monthCard) + " " + c.start);
        // RecommendFlag is left out of this row on purpose of the check below: a missing flag must
        // read as not recommended, so the mark stays hidden.
        d.definitions("DepositDefinition",
                      std::string(R"([{"DepositDefinitionID":"X","AntsCurrency":60,"Price":)") + std::to_string(c.price) +
                          R"(,"Ratio":)" + std::to_string(c.ratio) + R"(,"CurrencyName":")" + c.currency +
                          R"(","Channel":105,"MonthlyCardFlag":)" + std::to_string(c.monthCard) +
                          R"(,"DiscountStartTime":")" + c.start + R"(","DiscountEndTime":")" + c.end +
                          R"(","Description":"bonus"}])");
        auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
        ASSERT_NE(nullptr, w);
        ASSERT_EQ(1, d.listItems(w, "List_Cost_Category"));
        EXPECT_EQ(c.amount, itemText(w, "List_Cost_Category", 0, "Text_CurrencyNum"));
        EXPECT_EQ(c.priceText, itemText(w, "List_Cost_Category", 0, "Text_RMB_Num"));
        EXPECT_EQ(c.description, itemText(w, "List_Cost_Category", 0, "Text_ItemDes"));
        EXPECT_FALSE(itemShown(w, "List_Cost_Category", 0, "Textrue_Recommend"));
        // The window is closed before the next case so that each push builds its list from the
        // definitions just loaded. The close needs frames to take effect, hence the steps before
        // the check.
        d.fire(w, "Button_Close");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_BuyDiamond));
    }
}

TEST_F(BuyDiamondTest, TheVipHeaderShowsTheProgressTowardsTheNextLevel)
{
    const struct
    {
        // Each row gives the VIP table, the player's level and deposit, and the header expected
        // from them. For level 1 with 150 deposited, the next threshold is 200, so 50 is missing,
        // the ratio reads "150/200" and the bar stands at 0.75. With 250 deposited the missing
        // amount stops at 0 and the bar at 1, although the ratio text still shows the real
        // "250/200".
        const char* name;
        std::string vipRows;
        int level, deposited;
        bool nextShown;
        const char *next, *missing, *ratio;
        float progress;
    } cases[] = {
        {"halfway", vipRows(3, 100), 0, 50, true, "1", "RechargeRMB(50)", "50/100", 0.5f},
        {"between levels", vipRows(3, 100), 1, 150, true, "2", "RechargeRMB(50)", "150/200", 0.75f},
        {"past the next threshold", vipRows(3, 100), 1, 250, true, "2", "RechargeRMB(0)", "250/200", 1.0f},
        // At the top the top level's own threshold is the measure.
        {"at the top", vipRows(3, 100), 3, 280, false, "", "", "280/300", 280.0f / 300},
        {"a free next level", R"([{"VIPLevel":0,"RMBAmount":0},{"VIPLevel":1,"RMBAmount":0}])", 0, 0, true, "1",
         "RechargeRMB(0)", "0/0", 1.0f},
        {"a free top level", R"([{"VIPLevel":0,"RMBAmount":0}])", 0, 0, false, "", "", "0/0", 1.0f},
        // A negative deposit is no profile (the reader refuses it), so a negative threshold is passed.
        {"a negative threshold", R"([{"VIPLevel":0,"RMBAmount":0},{"VIPLevel":1,"RMBAmount":-5}])", 0, 0, true, "1",
         "RechargeRMB(0)", "0/-5", 1.0f},
        // A missing row leaves the layout's texts below the top.
        {"a missing row", R"([{"VIPLevel":0,"RMBAmount":0},{"VIPLevel":3,"RMBAmount":300}])", 1, 50, true, "2", "", "",
         0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.definitions("VIPDefinition", c.vipRows);
        // The extra members are a JSON fragment merged into the player's record. Table and record
        // must both be in place before the push, because the header is checked without a further
        // refresh.
        d.player("\"VIPLevel\":" + std::to_string(c.level) + ",\"CumulateRMB\":" + std::to_string(c.deposited));
        auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(std::to_string(c.level), d.text(w, "Text_Cur_VIPLv"));
        EXPECT_EQ(c.nextShown, d.shown(w, "Custom_MaxVip"));
        // At the top level the block for the next level is hidden, so its texts are not compared.
        if (c.nextShown) {
            EXPECT_EQ(c.next, d.text(w, "Text_Gold_VIPLv"));
            EXPECT_EQ(c.missing, d.text(w, "Text_Recharge"));
        }
        EXPECT_EQ(c.ratio, d.text(w, "Text_VipRatio"));
        const float fProgress = d.progress(w, "Textrue_VipRatio");
        // A threshold of 0 with 0 deposited would make the division 0/0, which is NaN in floating
        // point. The free levels must give a full bar instead, and this check names that failure
        // plainly.
        EXPECT_FALSE(std::isnan(fProgress));
        EXPECT_NEAR(c.progress, fProgress, 1e-4);
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
}

TEST_F(BuyDiamondTest, EventOneRefreshesTheHeaderAndOtherEventsAreIgnored)
{
    d.player("\"VIPLevel\":0,\"CumulateRMB\":20");
    auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
    ASSERT_EQ("20/100", d.text(w, "Text_VipRatio"));
    // The record is changed behind the window's back, so the header stays at "20/100" until an
    // event makes it read the record again. Event 2 must leave the old text standing; event 1 then
    // shows level 1 and 130 of the 200 needed for level 2.
    CUserInfo::shared()->m_pUserInfo->m_nCumulateRMB = 130;
    CUserInfo::shared()->m_pUserInfo->m_nVIPLevel = 1;
    d.manager()->postEvent(E_UIWND_BuyDiamond, 2);
    d.step(1);
    EXPECT_EQ("20/100", d.text(w, "Text_VipRatio"));
    d.manager()->postEvent(E_UIWND_BuyDiamond, 1);
    d.step(1);
    EXPECT_EQ("1", d.text(w, "Text_Cur_VIPLv"));
    EXPECT_EQ("130/200", d.text(w, "Text_VipRatio"));
    EXPECT_EQ("2", d.text(w, "Text_Gold_VIPLv"));
}

TEST_F(BuyDiamondTest, TheVipButtonOpensTheBenefitsInstead)
{
    auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
    // The count is taken after the push, so the comparison below measures the button's own sound
    // and nothing played earlier.
    const int nSounds = d.effects("sfxBtnCommon01");
    d.fire(w, "Button_SpecialPower");
    d.step(2);
    EXPECT_EQ(nSounds + 1, d.effects("sfxBtnCommon01"));
    EXPECT_TRUE(d.isOpen(E_UIWND_VipDescribe));
    EXPECT_FALSE(d.isOpen(E_UIWND_BuyDiamond));
}

namespace {

// The payment flow over the desktop stand-in store, whose payment view fails at once so no
// deposit is polled.
class BuyDiamondPaymentTest : public BuyDiamondTest
{
protected:
    // The publisher and channel settings are put in place before GameSdk::init, and the store is
    // reset before it gets its channel name and pay outcome, since a reset afterwards would undo
    // them. The payment manager is purged so that each test starts with a new one.
    BuyDiamondPaymentTest()
    {
        BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(), CTarnelsConfig::getPublisherPayUrl(),
                                             CTarnelsConfig::getPublisherAppKey());
        PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
        CDesktopChannelStore::reset();
        CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
        CDesktopChannelStore::shared()->setPayOutcome(CDesktopChannelStore::ePay_Fail);
        SDK::GameSdk::resetCallbacks();
        SDK::GameSdk::init();
        CPaymentMgr::purgeShared();
        d.definitions("DepositDefinition", products());
    }
    ~BuyDiamondPaymentTest() override
    {
        // Outstanding requests are finished first, while the payment manager and the SDK still
        // exist; otherwise a late reply could arrive after the objects that handle it are gone.
        settle();
        CPaymentMgr::purgeShared();
        SDK::GameSdk::exit(nullptr);
        SDK::GameSdk::resetCallbacks();
        CDesktopChannelStore::reset();
    }
    // Frames until the HTTP workers are idle; the order's round trip takes a few.
    void settle()
    {
        // Each round waits for the workers and then runs a frame, because the HTTP client hands
        // replies over on the main thread's frame. A handled reply can start another request, so
        // one round is not enough.
        for (int i = 0; i < 12; ++i) {
            cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
            d.step(1);
        }
    }
};

}  // namespace

TEST_F(BuyDiamondPaymentTest, ATappedProductIsOrderedWithTheNetworkAndNothingWithout)
{
    const struct
    {
        const char* name;
        // The index is the position in the displayed list: 0 is B, 1 is C and 3 is E, so 4 lies
        // just past the end. Networks 1 and 2 both allow an order and 0 means offline.
        int network, index;
        const char *fee, *subject;  // "" when nothing is ordered
    } cases[] = {
        {"the recommended one", 1, 0, "30", "DiamondGet(300)"},
        {"the month card", 1, 1, "30", "MonthCard(300)"},
        {"the last one", 2, 3, "8", "DiamondGet(60)"},
        {"past the end", 1, 4, "", ""},
        {"before the start", 1, -1, "", ""},
        {"offline", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset drops the payments recorded by the previous case, which lets each case expect
        // exactly one or none. It also drops the pay outcome, so that is set again.
        CDesktopChannelStore::reset();
        CDesktopChannelStore::shared()->setPayOutcome(CDesktopChannelStore::ePay_Fail);
        d.setNetwork(c.network);
        auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
        ASSERT_NE(nullptr, w);
        const std::size_t nPrompts = d.prompts().size();
        // The handler is called directly because no list button could hand over the indexes -1 and
        // 4.
        w->onBtnClick_Button_BuyDiamond(c.index);
        if (c.network == 0) {
            ASSERT_EQ(nPrompts + 1, d.prompts().size());
            EXPECT_EQ("WithoutNetwork", d.prompts().back().text);
            EXPECT_FALSE(d.prompts().back().bNodeForm);
        }
        settle();
        const auto& payments = CDesktopChannelStore::shared()->payments();
        if (c.fee[0]) {
            ASSERT_EQ(1u, payments.size());
            EXPECT_EQ(c.fee, payments[0].strFee);
            EXPECT_EQ(c.subject, payments[0].strSubject);
        } else {
            EXPECT_TRUE(payments.empty());
        }
        // When nothing was ordered the window must still be open. After an order either state is
        // accepted.
        EXPECT_TRUE(d.isOpen(E_UIWND_BuyDiamond) || c.fee[0]);
        d.manager()->clearAllUIWnd();
        d.step(2);
    }
    // The last case left the network off.
    d.setNetwork(1);
}

TEST_F(BuyDiamondPaymentTest, TheListsBuyButtonsHandTheirOwnIndexOver)
{
    auto* w = d.push<CGuiBuyDiamond>(E_UIWND_BuyDiamond);
    ASSERT_NE(nullptr, w);
    d.step(12);  // the list settles
    auto* pList = w->getUINodeAs<KelvoUI::CUINode_List>("List_Cost_Category");
    ASSERT_NE(nullptr, pList);
    // Row 1 is the month card C. A button that handed over index 0 would order "DiamondGet(300)"
    // instead, so the subject checked at the end tells the two apart.
    KelvoUI::CUIInterface* pItem = pList->getItemByIndex(1);
    ASSERT_NE(nullptr, pItem);
    auto* pBuy = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Buy"));
    ASSERT_NE(nullptr, pBuy);
    ASSERT_NE(nullptr, pBuy->getMenuItem());
    // Activating the menu item runs the callback bound to this row's button, which the test above
    // bypasses by calling the handler itself.
    pBuy->getMenuItem()->activate();
    settle();
    ASSERT_EQ(1u, CDesktopChannelStore::shared()->payments().size());
    EXPECT_EQ("MonthCard(300)", CDesktopChannelStore::shared()->payments()[0].strSubject);
}
