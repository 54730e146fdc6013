// The facade's callback slots and the glue's store callbacks, through the stand-in store and the
// publisher's stand-in service.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "GameServerEnvironment.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/MyResult.h"
#include "sdk/PlatformSDK.h"
#include "sdk_test_env.h"

namespace {
// The publisher stand-in answers each payment with an order id of its own, in this form.
bool isPublisherOrder(const std::string& strOrder)
{
    // The whole text has to match, so TN with 16 or 18 digits fails, as does an id with anything
    // before or after it.
    return std::regex_match(strOrder, std::regex("TN[0-9]{17}"));
}

// Only the callback varies between payments. The tests rely on the other values: the amount 600
// reaches the payment view as the fee "6", and "60 diamonds" as its subject.
void payFor(SDK::PFN_PayCallback cb)
{
    SDK::GameSdk::pay(1, 600, "diamond_60", "60 diamonds", "10001", "Ann", "24003", "cp", cb);
}
}  // namespace

TEST(GameSdk, ASecondPayReplacesTheCallbackAndOneResultEmptiesTheSlot)
{
    SdkEnv env;
    payFor(SdkEnv::onPay1);
    // Both payments start before settleHttp steps a frame, so onPay2 is already in the slot when
    // the first result is delivered.
    payFor(SdkEnv::onPay2);
    env.settleHttp();
    EXPECT_TRUE(SdkEnv::pays1().empty());
    ASSERT_EQ(SdkEnv::pays2().size(), 1u) << "the second order's result found the slot emptied";
    EXPECT_EQ(SdkEnv::pays2()[0].nCode, 0);
    // The first result empties the slot and the second finds no callback, which is why two
    // payments leave one entry in pays2 and none in pays1.
    EXPECT_EQ(SDK::GameSdk::s_payCallback, nullptr);
    const auto& payments = CDesktopChannelStore::shared()->payments();
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_TRUE(isPublisherOrder(payments[0].strOrderId)) << payments[0].strOrderId;
    EXPECT_NE(payments[0].strOrderId, payments[1].strOrderId) << "each payment is an order of its own";
    // Either order may finish first, so the single result may carry the id of either payment.
    EXPECT_TRUE(SdkEnv::pays2()[0].strOrder == payments[0].strOrderId ||
                SdkEnv::pays2()[0].strOrder == payments[1].strOrderId)
        << SdkEnv::pays2()[0].strOrder;
}

TEST(GameSdk, StorePaymentOutcomesReachThePayCallback)
{
    struct Case
    {
        CDesktopChannelStore::E_PayOutcome eOutcome;
        int nCode;
    };
    // A closed payment view counts as paid: the game server decides whether money arrived.
    const Case cases[] = {{CDesktopChannelStore::ePay_Success, 0},
                          {CDesktopChannelStore::ePay_Fail, 1},
                          {CDesktopChannelStore::ePay_Closed, 0}};
    for (const Case& c : cases) {
        // A new environment for each case clears the lists and resets the store, so the counts of
        // one below hold for every outcome.
        SdkEnv env;
        // This has to follow the environment, whose constructor resets the store.
        CDesktopChannelStore::shared()->setPayOutcome(c.eOutcome);
        payFor(SdkEnv::onPay1);
        env.settleHttp();
        ASSERT_EQ(SdkEnv::pays1().size(), 1u) << c.eOutcome;
        EXPECT_EQ(SdkEnv::pays1()[0].nCode, c.nCode) << c.eOutcome;
        // What the payment view was asked to show: the order the publisher answered.
        ASSERT_EQ(CDesktopChannelStore::shared()->payments().size(), 1u);
        const auto& shown = CDesktopChannelStore::shared()->payments()[0];
        EXPECT_TRUE(isPublisherOrder(shown.strOrderId)) << shown.strOrderId;
        EXPECT_EQ(SdkEnv::pays1()[0].strOrder, shown.strOrderId);
        EXPECT_EQ(shown.strFee, "6");
        EXPECT_EQ(shown.strGame, "7988");
        EXPECT_EQ(shown.strGameServer, "");
        EXPECT_EQ(shown.strSubject, "60 diamonds");
        EXPECT_EQ(shown.strSignKey.size(), 32u);
        EXPECT_EQ(shown.strUserId, "10001");
        // The product of the finished order is forgotten.
        EXPECT_TRUE(PlatformSDK::sharedInstance()->productId.empty());
    }
}

TEST(GameSdk, TheBankCardPluginCountsZeroAsSuccess)
{
    SdkEnv env;
    PlatformSDK* pGlue = PlatformSDK::sharedInstance();
    pGlue->order = "O-1";
    for (int nResult : {0, 1, -1}) {
        // A result empties the slot, so it is filled again before each call; otherwise only the
        // first of the three results would be recorded.
        SDK::GameSdk::s_payCallback = SdkEnv::onPay1;
        pGlue->bankCardResult(nResult);
    }
    ASSERT_EQ(SdkEnv::pays1().size(), 3u);
    // Zero becomes code 0, while 1 and -1 both become code 1. The wallet result counts the other
    // way round: there 1 is the success.
    EXPECT_EQ(SdkEnv::pays1()[0].nCode, 0);
    EXPECT_EQ(SdkEnv::pays1()[1].nCode, 1);
    EXPECT_EQ(SdkEnv::pays1()[2].nCode, 1);
}

TEST(GameSdk, ALoginFailureArrivesAsCodeOneWithThreeEmptyTexts)
{
    for (auto eOutcome : {CDesktopChannelStore::eLogin_Fail, CDesktopChannelStore::eLogin_NoToken}) {
        SdkEnv env;
        CDesktopChannelStore::shared()->setLoginOutcome(eOutcome);
        SDK::GameSdk::login();
        // No frame is stepped after login, so the failure has to arrive before login returns.
        ASSERT_EQ(SdkEnv::logins().size(), 1u);
        EXPECT_EQ(SdkEnv::logins()[0].nCode, 1);
        EXPECT_TRUE(SdkEnv::logins()[0].bTextsPresent);
        // The joined text is empty only if all three are. Together with bTextsPresent this tells
        // three empty strings from null pointers.
        EXPECT_EQ(SdkEnv::logins()[0].strUser + SdkEnv::logins()[0].strPlatform + SdkEnv::logins()[0].strSession, "");
        EXPECT_TRUE(gameserver::GameServer::shared().log().empty()) << "no token, no verification";
    }
}

TEST(GameSdk, OnlyTheWalletHostsResultURLIsHandled)
{
    SdkEnv env;
    PlatformSDK* pGlue = PlatformSDK::sharedInstance();
    pGlue->order = "O-7";
    SDK::GameSdk::s_payCallback = SdkEnv::onPay1;
    // Near misses: another host, a web address whose host merely starts with walletpay, the bare
    // word, an empty text, and the host with one letter added. The slot stays filled during the
    // loop, so any of them taken for a result would show up in pays1.
    for (const char* szUrl : {"tarnels://other/pay?result=1", "https://walletpay.example/?result=1", "walletpay",
                              "", "tarnels://walletpayx/?result=1"}) {
        pGlue->handleOpenURL(szUrl);
    }
    EXPECT_TRUE(SdkEnv::pays1().empty());
    // The same query as in the refused addresses, so the host decides. Here result=1 gives code 0,
    // with the order set on the glue beforehand.
    pGlue->handleOpenURL("tarnels://walletpay/result?result=1");
    ASSERT_EQ(SdkEnv::pays1().size(), 1u);
    EXPECT_EQ(SdkEnv::pays1()[0].nCode, 0);
    EXPECT_EQ(SdkEnv::pays1()[0].strOrder, "O-7");
}

TEST(GameSdk, InitReportsSuccessAndExitDropsTheListener)
{
    SdkEnv env;
    // Static, so the lambdas can use them without a capture and still convert to plain function
    // pointers.
    static int s_nInit = -1, s_nExit = 0;
    SDK::GameSdk::setInitCallback([](int nCode) { s_nInit = nCode; });
    SDK::GameSdk::init();
    EXPECT_EQ(s_nInit, 0);
    EXPECT_EQ(PlatformSDK::sharedInstance()->channelId, "desktop");
    SDK::GameSdk::exit([]() { ++s_nExit; });
    EXPECT_EQ(s_nExit, 1);
    EXPECT_EQ(SDK::GameSdk::s_exitCallback, nullptr);
    // Without a listener nothing is reported any more.
    SDK::GameSdk::s_payCallback = SdkEnv::onPay1;
    // With the slot filled and a result that would count as success, only the dropped listener can
    // explain the silence.
    PlatformSDK::sharedInstance()->walletResult(1);
    EXPECT_TRUE(SdkEnv::pays1().empty());
}

// A pay callback that starts the next payment keeps the slot it set.
TEST(GameSdk, APayCallbackThatPaysAgainKeepsItsNewSlot)
{
    SdkEnv env;
    SDK::GameSdk::s_payCallback = [](int nCode, const char* szOrder) {
        SdkEnv::onPay1(nCode, szOrder);
        SDK::GameSdk::s_payCallback = SdkEnv::onPay2;
    };
    // The listener is called directly, so the order of its steps is tested without a store or a
    // network.
    MyResult result;
    result.onPaySuccess("O-1");
    // This holds only if the slot is emptied before the callback runs. Emptied afterwards, it
    // would lose the onPay2 that the callback has just set, and the result for O-2 would reach
    // nobody.
    EXPECT_EQ(SDK::GameSdk::s_payCallback, &SdkEnv::onPay2);
    result.onPayFail("O-2");
    EXPECT_EQ(SDK::GameSdk::s_payCallback, nullptr);
    ASSERT_EQ(SdkEnv::pays1().size(), 1u);
    ASSERT_EQ(SdkEnv::pays2().size(), 1u);
    EXPECT_EQ(SdkEnv::pays2()[0].nCode, 1);
    EXPECT_EQ(SdkEnv::pays2()[0].strOrder, "O-2");
}
