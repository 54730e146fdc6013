// Top-ups bought the way a player buys them: the hub's diamond button, a product's buy button, the
// channel store's payment view, the publisher's order and the deposit polled until the stand-in
// server books it. Each purchase is an order of its own, so each one is credited.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "CatchUp.h"
#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetLocalPool.h"
#include "Payment/PaymentMgr.h"
#include "ReplySaves.h"
#include "Table/TablePool.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "buy_test_env.h"
#include "modules/time/KVTime.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"

using namespace buytest;
using windowkit::WindowDriver;

namespace {

class DepositTripTest : public ::testing::Test
{
protected:
    DepositTripTest()
    {
        // The server's month card runs by its own clock: the device's is set to the same day.
        d.setClock(static_cast<int64_t>(std::time(nullptr)));
        BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(), CTarnelsConfig::getPublisherPayUrl(),
                                             CTarnelsConfig::getPublisherAppKey());
        PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
        CDesktopChannelStore::reset();
        CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
        CDesktopChannelStore::shared()->setPayOutcome(CDesktopChannelStore::ePay_Success);
        SDK::GameSdk::resetCallbacks();
        SDK::GameSdk::init();
        CPaymentMgr::purgeShared();
    }
    ~DepositTripTest() override
    {
        d.pump();
        CPaymentMgr::purgeShared();
        SDK::GameSdk::exit(nullptr);
        SDK::GameSdk::resetCallbacks();
        CDesktopChannelStore::reset();
    }

    // The sample player on both sides: the server's tables, profile and records on the device.
    void samplePlayer()
    {
        for (const ns_DefinitionData::SC_DefinitionDataFileDB& entry : ns_DefinitionData::sDefinitionDataFileDB) {
            const std::string strText = windowkit::serverData(std::string("definitions/") + entry.szTblName);
            CNetLocalPool pool;
            ASSERT_TRUE(CDefinitionData::shared()->parseJson_DefinitionDataByType(entry.eTbl, strText.c_str()))
                << entry.szTblName;
        }
        d.player();
        const std::string strProfile = d.send(CUserInfo::shared()->getPostData_UserInfo());
        ASSERT_TRUE(CUserInfo::shared()->handleResponse_UserInfo(strProfile.c_str())) << strProfile.substr(0, 200);
        const std::string strRecords = d.send(CUserData::shared()->getPostData());
        ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strRecords.c_str())) << strRecords.substr(0, 200);
    }

    // The diamond window's row whose amount reads so ("DiamondGet(60)", "MonthCard(300)"); -1
    // when none does.
    int row(const std::string& strAmount)
    {
        CUIWindow* pShop = d.held(E_UIWND_BuyDiamond);
        for (int i = 0; i < d.listItems(pShop, "List_Cost_Category"); ++i) {
            if (itemText(pShop, "List_Cost_Category", i, "Text_CurrencyNum") == strAmount) return i;
        }
        return -1;
    }

    // The hub's diamond button, the row's buy button and the payment through to the server's
    // answer, then the tip closed: the text the tip showed.
    std::string buy(const std::string& strAmount)
    {
        d.tap(d.held(E_UIWND_MainScene_V2), "Button_Recharge");
        d.step(12);  // the product list settles
        EXPECT_TRUE(d.isOpen(E_UIWND_BuyDiamond));
        const int nRow = row(strAmount);
        EXPECT_GE(nRow, 0) << strAmount;
        if (nRow < 0) return "<no row>";
        tapItem(d, d.held(E_UIWND_BuyDiamond), "List_Cost_Category", nRow, "Button_Buy");
        // The flow polls the server every 3 s until it books the deposit, then shows the tip.
        d.stepUntil([] { return CPaymentMgr::shared()->getState() == CPaymentMgr::eState_Idle &&
                                CHttpEngine::getRequestsInFlight() == 0 &&
                                CUIWindowManager::shared()->isUIWndOnStack(E_UIWND_CommonWordTip); },
                    "the deposit booked");
        std::string strTip;
        if (CUIWindow* pTip = d.held(E_UIWND_CommonWordTip)) {
            strTip = d.notes(pTip, "NotePad_Desc").empty() ? "" : d.notes(pTip, "NotePad_Desc")[0];
            d.tap(pTip, "Button_Wnd_Close");
        }
        d.pump();  // the order's confirmation
        if (d.isOpen(E_UIWND_BuyDiamond)) d.tap(d.held(E_UIWND_BuyDiamond), "Button_Close");
        d.step(2);
        return strTip;
    }

    // The server's month-card log of the player, "" for a member it lacks.
    std::string serverMonthCard(const char* szMember)
    {
        const std::string strReply = d.send(CUserData::shared()->getPostData());
        rapidjson::Document reply;
        reply.Parse(strReply.c_str());
        if (!reply.IsObject() || !reply.HasMember("info") || !reply["info"].HasMember("Monthcard_log")) return "";
        const rapidjson::Value& logs = reply["info"]["Monthcard_log"];
        if (!logs.IsArray() || logs.Empty() || !logs[0].HasMember(szMember) || !logs[0][szMember].IsString()) return "";
        return logs[0][szMember].GetString();
    }

    // The hub's diamond figure, the device's and the server's purse agree.
    void expectAllAgree(int nDiamonds, const char* szWhen)
    {
        SCOPED_TRACE(szWhen);
        EXPECT_EQ(std::make_pair(nDiamonds, m_nGold), windowkit::serverPurse(d));
        EXPECT_EQ(std::make_pair(nDiamonds, m_nGold), windowkit::devicePurse());
        EXPECT_EQ(std::to_string(nDiamonds), d.text(d.held(E_UIWND_MainScene_V2), "Text_AntsCurrencyValue"));
    }

    WindowDriver d;
    int m_nGold = 0;
};

}  // namespace

TEST_F(DepositTripTest, TwoDiamondPacksAndTheMonthCardAreEachCreditedAndTheCardsPickupPays)
{
    samplePlayer();
    ASSERT_FALSE(HasFatalFailure());
    const std::pair<int, int> start = windowkit::serverPurse(d);
    m_nGold = start.second;
    ASSERT_EQ(start, windowkit::devicePurse());
    ASSERT_NE(nullptr, d.push<CGuiMainScene_V2>(E_UIWND_MainScene_V2));
    d.step(2);
    const std::string strBooked = CTablePool::shared()->getStrByKeyword("PaymentSucceed_LoadSucceed");

    // (the row bought, diamonds it adds)
    const std::pair<const char*, int> purchases[] = {{"DiamondGet(60)", 60}, {"DiamondGet(60)", 60},
                                                     {"MonthCard(300)", 300}};
    int nDiamonds = start.first;
    for (const auto& purchase : purchases) {
        SCOPED_TRACE(purchase.first);
        EXPECT_EQ(strBooked, buy(purchase.first));
        nDiamonds += purchase.second;
        expectAllAgree(nDiamonds, "after the purchase");
    }
    // Three orders, each its own, each confirmed once.
    const auto& payments = CDesktopChannelStore::shared()->payments();
    ASSERT_EQ(3u, payments.size());
    EXPECT_NE(payments[0].strOrderId, payments[1].strOrderId);
    EXPECT_NE(payments[1].strOrderId, payments[2].strOrderId);
    int nConfirmed = 0;
    for (const gameserver::LogEntry& entry : d.requests()) nConfirmed += entry.method == "changeOrderStatus";
    EXPECT_EQ(3, nConfirmed);

    // The month card exists on the server and on the device, and the hub offers its pickup.
    const std::string strExpiry = serverMonthCard("MonthCardExpiredTime");
    std::string strNow;
    ASSERT_TRUE(KelvoHelper::CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime));
    EXPECT_GT(strExpiry, strNow);
    const SC_Monthcard_log* pCard = CUserData::shared()->getSCMonthcard_log();
    ASSERT_NE(nullptr, pCard);
    EXPECT_EQ(strExpiry, pCard->MonthCardExpiredTime);
    d.step(2);
    EXPECT_TRUE(d.shown(d.held(E_UIWND_MainScene_V2), "Textrue_GetDiamondFlag"));

    // Its daily pickup pays the card's 100 diamonds, once.
    d.tap(d.held(E_UIWND_MainScene_V2), "Button_GetDiamond");
    ASSERT_TRUE(d.pump());
    d.step(2);
    nDiamonds += 100;
    expectAllAgree(nDiamonds, "after the month card's pickup");
    EXPECT_FALSE(d.shown(d.held(E_UIWND_MainScene_V2), "Textrue_GetDiamondFlag"));
    d.tap(d.held(E_UIWND_MainScene_V2), "Button_GetDiamond");
    ASSERT_TRUE(d.pump());
    d.step(2);
    expectAllAgree(nDiamonds, "after a second pickup the same day");
}
