// Buying stamina: the offer of the day's ladder, the used-up and diamond prompts, the purchase
// over loopback, the reply reader, and the daily pickup and month-card replies with the error
// text they keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "UIWindow/BuyDiamond/GuiVipDesShwo.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/BuyPower/GuiBuyPower.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "buy_test_env.h"
#include "sqlite/KVSqliteMgr.h"

using namespace buytest;
using windowkit::WindowDriver;

namespace {

// Rungs 1 to 5 of the stamina ladder: rung n costs 10 n diamonds for 100 + n stamina.
std::string ladder()
{
    // Rung 5, for example, costs 50 diamonds for 105 stamina. Price and effect both differ from
    // rung to rung, so a wrong rung shows in either number.
    std::string text = "[";
    for (int n = 1; n <= 5; ++n) {
        text += (n > 1 ? "," : "") + std::string(R"({"UIType":11,"CurrencyType":2,"UnitPrice":)") +
                std::to_string(10 * n) + R"(,"PurchaseTimes":)" + std::to_string(n) + R"(,"Effect":)" +
                std::to_string(100 + n) + "}";
    }
    // A row of another UIType sits at purchase 5. If the lookup ignored the type, the fifth offer
    // could come out as 99 diamonds for 9999 stamina instead of 50 for 105.
    return text + R"(,{"UIType":12,"CurrencyType":2,"UnitPrice":99,"PurchaseTimes":5,"Effect":9999}])";
}

// Common ground for the stamina tests: a default player, the price ladder and fresh shared data.
// The limit is not set here, so a test that opens the window calls limit() before the push.
class BuyPowerTest : public ::testing::Test
{
protected:
    BuyPowerTest()
    {
        // The SQLite manager would keep the previous test's user database open.
        KelvoDB::CKVSqliteMgr::purgeShared();
        d.player();
        d.definitions("TNPriceDefinition", ladder());
        // Both data objects keep error text between calls, so they are dropped to stop a refusal
        // in one test from showing up in another.
        CGUIBuyPowerData::purgeShared();
        CGuiBuyDiamondData::purgeShared();
    }
    // The stamina limit of VIP level 1.
    void limit(int nLimit)
    {
        // The row of benefit type 12 comes first with an amount of 50. A lookup that matched on
        // the VIP level alone would take 50 as the limit and never find the stamina used up.
        d.definitions("VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":12,"BenefitAmount":50},)"
                                              R"({"VIPLevel":1,"BenefitType":11,"BenefitAmount":)" +
                                                  std::to_string(nLimit) + "}]");
    }
    // Gives the live record in memory. It looks the singleton up on each call, so it stays valid
    // after CUserInfo::purgeShared, where a kept reference would dangle.
    static SC_UserInfo& record() { return *CUserInfo::shared()->m_pUserInfo; }

    WindowDriver d;
};

// One operation record as the server sends it. The reader tests expect it stored as id, type, time
// and amount, for example "a|11|2026-01-01 08:00:00|1|".
std::string staminaRec(const char* szId, int nAmount)
{
    return std::string(R"({"TNUserOperationRecID":")") + szId +
           R"(","OperationType":11,"OperationTime":"2026-01-01 08:00:00","Amount":)" + std::to_string(nAmount) + "}";
}

}  // namespace

TEST_F(BuyPowerTest, TheOfferFollowsTheLimitAndTodaysPurchases)
{
    // The offer is the rung after today's purchases: with 4 used, rung 5 gives 50 diamonds for 105
    // stamina, and the note repeats both numbers and the 4. Once the used count reaches the limit
    // the window counts as used up, also when it is past it, as with 7 used of 3. With 6 used of
    // 10 a purchase is still allowed, but there is no rung 7 to offer.
    const struct
    {
        int limit, used;
        std::vector<std::string> notes;
        bool usedUp;
        int price, stamina;
    } cases[] = {{10, 4, {"BuyPowerDes(50,105,4)"}, false, 50, 105},
                 {10, 0, {"BuyPowerDes(10,101,0)"}, false, 10, 101},
                 {0, 0, {"BuyPowerNumZero"}, true, 0, 0},
                 {3, 3, {"BuyPowerNumZero"}, true, 0, 0},
                 {3, 7, {"BuyPowerNumZero"}, true, 0, 0},
                 // Beyond the ladder: no note, no kept offer, and not used up.
                 {10, 6, {}, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " with " + std::to_string(c.used) + " used");
        limit(c.limit);
        // Today's purchases are recorded before the push because the offer is checked as soon as
        // the window is open.
        usedToday(d, 11, c.used);
        auto* w = d.push<CGuiBuyPower>(E_UIWND_BuyPower);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.notes, d.notes(w, "NotePad_Prompt"));
        EXPECT_EQ(c.usedUp, w->isUsedUp());
        EXPECT_EQ(c.price, w->getPrice());
        EXPECT_EQ(c.stamina, w->getStamina());
        d.fire(w, "Button_Cancel");
        d.step(2);
        EXPECT_FALSE(d.isOpen(E_UIWND_BuyPower));
    }
    // Opening and cancelling must not have sent a request in any of the cases.
    EXPECT_TRUE(d.methods().empty());
}

TEST_F(BuyPowerTest, UsedUpTheConfirmOpensTheStaminaPromptAndClosesOnTheNextFrame)
{
    limit(0);
    auto* w = d.push<CGuiBuyPower>(E_UIWND_BuyPower);
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_Confirm");
    // The button leaves its own window open during the callback; the close follows on the next
    // frame. Checking before and after the step pins that order.
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyPower));
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_BuyPower));
    ASSERT_TRUE(d.isOpen(E_UIWND_VipDesShow));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_VipDesShow).size());
    ASSERT_EQ(1u, d.openedWith(E_UIWND_VipDesShow)[0].size());
    // The prompt window is shared, and the single opening parameter chooses what it says: 2 leads
    // to the text for used-up stamina checked below.
    EXPECT_EQ(2, d.openedWith(E_UIWND_VipDesShow)[0].get_param(1)->getInt());
    auto* pPrompt = dynamic_cast<CGuiVipDesShwo*>(d.held(E_UIWND_VipDesShow));
    ASSERT_NE(nullptr, pPrompt);
    EXPECT_EQ(std::vector<std::string>{"BuyPowerNumZeroDes"}, d.notes(pPrompt, "NotePad_Prompt"));
    EXPECT_TRUE(d.methods().empty());
}

TEST_F(BuyPowerTest, TooFewDiamondsOfferTheDiamondWindowInstead)
{
    limit(10);
    usedToday(d, 11, 4);
    // Rung 5 costs 50 diamonds, so 49 is the largest purse that is still too small.
    CUserInfo::shared()->setAntsCurrency(49);
    auto* w = d.push<CGuiBuyPower>(E_UIWND_BuyPower);
    d.fire(w, "Button_Confirm");
    d.step(2);
    ASSERT_TRUE(d.pump());  // whatever was sent has reached the server
    EXPECT_TRUE(d.methods().empty());
    auto* pPrompt = dynamic_cast<CGuiUIHandlePrompt*>(d.held(E_UIWND_PromptHandle));
    ASSERT_TRUE(pPrompt && d.isOpen(E_UIWND_PromptHandle));
    EXPECT_EQ(UIPromptType_TwoButton, pPrompt->getPromptType());
    EXPECT_EQ("DiamondEmpty", pPrompt->getContent());
    // The purchase window stays open beneath the prompt; it gives way to the diamond window only
    // once the prompt is confirmed.
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyPower));
    pPrompt->onClickButton_Confirm();
    d.step(2);
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyDiamond));
    EXPECT_FALSE(d.isOpen(E_UIWND_BuyPower));
    EXPECT_FALSE(d.isOpen(E_UIWND_PromptHandle));
}

// The stand-in server's sample player is VIP 1 with 85 diamonds and 42 of 72 stamina, long
// recovered to 72 by its clock; its first rung costs 50 diamonds for 120 stamina.
TEST_F(BuyPowerTest, APurchaseOverLoopbackAppliesTheReplyAndCloses)
{
    limit(4);
    // The main scene is created first so that it is there to receive the refresh events counted
    // below.
    d.manager()->FetchUIWnd(E_UIWND_MainScene_V2, true);
    auto* w = d.push<CGuiBuyPower>(E_UIWND_BuyPower);
    ASSERT_NE(nullptr, w);
    d.fire(w, "Button_Confirm");
    // The networking window is up as soon as the request leaves, before the reply has been pumped
    // through.
    EXPECT_TRUE(d.isOpen(E_UIWND_Networking));
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(std::vector<std::string>{"buyPhysical"}, d.methods());
    EXPECT_EQ(R"({"TNUserID":"10001","Num":1})", d.requests()[0].paramText);
    // The server's numbers differ from the local ladder, whose first rung is 10 diamonds for 101
    // stamina. 85 - 50 = 35 and 72 + 120 = 192 can therefore only come from the reply, not from a
    // local calculation.
    EXPECT_EQ(35, record().m_nAntsCurrency);
    EXPECT_EQ(192, record().m_nPhysicalPower);
    EXPECT_EQ(15400, record().m_nGameCurrency);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), d.eventsTo(E_UIWND_MainScene_V2));
    EXPECT_FALSE(d.isOpen(E_UIWND_BuyPower));
    const std::string stored = rows(13);
    // The stored operation row is checked at its start and its end, leaving out the time in
    // between, which this test does not fix.
    EXPECT_EQ(0u, stored.find("10001_op11|11|")) << stored;
    EXPECT_NE(std::string::npos, stored.find("|1|\n")) << stored;
    // The record on disk follows the one in memory.
    CUserInfo::purgeShared();
    // The purge dropped the record in memory, so the values compared next have to come from disk.
    // The new instance needs its account set before it can load that player's data.
    ASSERT_TRUE(CUserInfo::shared()->setAccountInfo(windowkit::kUserId, windowkit::kUserKey));
    ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
    EXPECT_EQ(35, record().m_nAntsCurrency);
    EXPECT_EQ(192, record().m_nPhysicalPower);
}

TEST_F(BuyPowerTest, ARefusalPromptsItsTextAndAnOlderTextIsNeverShownAgain)
{
    limit(4);
    // The two replies answer the first and the second purchase in turn. Both carry a purse of 0,
    // so the 85 diamonds expected afterwards show that a refusal's info is not applied.
    d.serverFixture("buyPhysical", R"([{"code":5,"errMsg":"Not today","info":{"AntsCurrency":0}},)"
                                   R"({"code":6,"info":{"AntsCurrency":0}}])");
    auto* w = d.push<CGuiBuyPower>(E_UIWND_BuyPower);
    d.fire(w, "Button_Confirm");
    ASSERT_TRUE(d.pump());
    ASSERT_EQ(1u, d.prompts().size());
    EXPECT_EQ("Not today", d.prompts()[0].text);
    EXPECT_TRUE(d.prompts()[0].bNodeForm);
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyPower));
    EXPECT_EQ(85, record().m_nAntsCurrency);
    // Marks where the second attempt's prompts begin, since the first "Not today" stays in the
    // list and must not count against it.
    const std::size_t nPrompts = d.prompts().size();
    d.fire(w, "Button_Confirm");
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(2u, d.methods().size());
    // The second refusal has no errMsg. The text kept from the first must be gone by then, or the
    // player would be shown a reason that belongs to an earlier attempt.
    EXPECT_EQ("", CGUIBuyPowerData::shared()->getErrorMsg());
    const std::vector<windowkit::Prompt> prompts = d.prompts();
    for (std::size_t i = nPrompts; i < prompts.size(); ++i) EXPECT_NE("Not today", prompts[i].text);
    EXPECT_TRUE(d.isOpen(E_UIWND_BuyPower));
    EXPECT_EQ(85, record().m_nAntsCurrency);
}

TEST_F(BuyPowerTest, ThePurchaseReplyReader)
{
    const struct
    {
        const char* name;
        std::string reply;
        // The untouched player has 85 diamonds, 42 stamina and 15400 gold, so those numbers mean
        // that nothing was applied. A reply is taken whole or not at all: the negative purse also
        // keeps the valid stamina of 90 and the record "c" out. A missing member just leaves its
        // field alone, and the damaged element 5 is skipped while "b" after it is stored.
        int result, diamonds, stamina, gold;
        const char *rows, *error;
    } cases[] = {
        {"everything", R"({"code":1,"info":{"AntsCurrency":10,"PhysicalPower":90,"GameCurrency":20,"PhysicalPowerLeft":3,)"
                       R"("TNUserOperationRec":[)" + staminaRec("a", 1) + "]}}",
         1, 10, 90, 20, "a|11|2026-01-01 08:00:00|1|\n", ""},
        // Applied purchases are never reported as failures: a damaged element is passed over.
        {"a number first", R"({"code":1,"info":{"AntsCurrency":10,"TNUserOperationRec":[5,)" + staminaRec("b", 2) + "]}}",
         1, 10, 42, 15400, "b|11|2026-01-01 08:00:00|2|\n", ""},
        {"missing members", R"({"code":1,"info":{"PhysicalPower":70}})", 1, 85, 70, 15400, "", ""},
        // A member of another kind refuses the reply whole; the player is told.
        {"members of another kind", R"({"code":1,"info":{"AntsCurrency":"10","PhysicalPower":null,"GameCurrency":1.5}})",
         0, 85, 42, 15400, "", "OperateFailed"},
        {"a negative purse", R"({"code":1,"info":{"AntsCurrency":-10,"PhysicalPower":90,"TNUserOperationRec":[)" +
                                 staminaRec("c", 1) + "]}}",
         0, 85, 42, 15400, "", "OperateFailed"},
        {"empty records", R"({"code":1,"info":{"AntsCurrency":1,"TNUserOperationRec":[]}})", 1, 1, 42, 15400, "", ""},
        // Bought without saying what: a success that keeps nothing (the catch-up brings it).
        {"no info", R"({"code":1})", 1, 85, 42, 15400, "", ""},
        {"refused", R"({"code":2,"errMsg":"limit","info":{"AntsCurrency":1}})", 0, 85, 42, 15400, "", "limit"},
        {"refused without text", R"({"code":2,"errMsg":7})", 0, 85, 42, 15400, "", ""},
        {"code 0", R"({"code":0,"errMsg":"x","info":{"AntsCurrency":1}})", 0, 85, 42, 15400, "", ""},
        {"code as text", R"({"code":"1","info":{"AntsCurrency":1}})", 0, 85, 42, 15400, "", ""},
        {"not json", "{code", 0, 85, 42, 15400, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver of its own gives each case a fresh player and user database, so rows stored by
        // one case are not found by the next.
        WindowDriver local;
        local.player();
        // Called for its side effect: building the body empties the error text left by the
        // previous case, which the rows expecting no text depend on.
        CGUIBuyPowerData::shared()->getBuyPowerPostData();
        // The reader takes a mutable char pointer, so it gets a writable copy and the table stays
        // as it is.
        std::string reply = c.reply;
        EXPECT_EQ(c.result, CGUIBuyPowerData::shared()->parseBuyPowerJsonData(&reply[0]));
        EXPECT_EQ(c.diamonds, record().m_nAntsCurrency);
        EXPECT_EQ(c.stamina, record().m_nPhysicalPower);
        EXPECT_EQ(c.gold, record().m_nGameCurrency);
        const std::string stored = rows(13);
        // A table that cannot be read counts the same as one without rows, since both mean that
        // nothing was stored.
        EXPECT_EQ(c.rows, stored == "<fail>" ? "" : stored);
        EXPECT_EQ(c.error, CGUIBuyPowerData::shared()->getErrorMsg());
    }
    // A null reply is answered with 0, like any other failure.
    EXPECT_EQ(0, CGUIBuyPowerData::shared()->parseBuyPowerJsonData(nullptr));
}

// The pickup replies as the server sends them: the body is built (which empties the kept error
// text), sent over loopback and its reply read.
TEST_F(BuyPowerTest, PickupRepliesOverLoopback)
{
    const struct
    {
        const char* name;
        const char* fixture;
        int result, stamina;
        const char *pickupTime, *error;
    } cases[] = {
        {"no info", R"({"code":1,"errMsg":""})", 1, 42, "", ""},
        {"granted", R"({"code":1,"errMsg":"","info":{"PhysicalPower":72,"StaminaPickupTime":"2026-01-01 12:10:00"}})", 1, 72,
         "2026-01-01 12:10:00", ""},
        // A stamina sent as its text is the number; one that is no number refuses the reply
        // whole: neither field changes.
        {"a text stamina", R"({"code":1,"errMsg":"","info":{"PhysicalPower":"99","StaminaPickupTime":"2026-01-01 12:20:00"}})",
         1, 99, "2026-01-01 12:20:00", ""},
        {"a word for stamina", R"({"code":1,"errMsg":"","info":{"PhysicalPower":"lots","StaminaPickupTime":"2026-01-01 12:20:00"}})",
         0, 42, "", "OperateFailed"},
        {"code 0", R"({"code":0,"errMsg":"ignored","info":{}})", 0, 42, "", ""},
        {"refused", R"({"code":3,"errMsg":"too late","info":{"PhysicalPower":99}})", 0, 42, "", "too late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts stamina back to 42 and clears the pickup time, so a refused case cannot pass on
        // values granted by the one before it.
        d.player();
        // An older failure's text is what a refusal without a text must not bring back.
        std::string older = R"({"code":4,"errMsg":"earlier"})";
        CGUIBuyPowerData::shared()->parseGainPowerJsonData(&older[0]);
        d.serverFixture("getDailyStaminaPickup", c.fixture);
        // The body has to be built after the older failure was read, because building it is what
        // removes "earlier". Code 0 sets no text of its own, so that case would otherwise end with
        // the older one.
        std::string reply = d.send(CGUIBuyPowerData::shared()->getGainDailyPowerPostData());
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(c.result, CGUIBuyPowerData::shared()->parseGainPowerJsonData(&reply[0]));
        EXPECT_EQ(c.stamina, record().m_nPhysicalPower);
        EXPECT_EQ(c.pickupTime, record().m_strStaminaPickupTime);
        EXPECT_EQ(c.error, CGUIBuyPowerData::shared()->getErrorMsg());
    }

    const struct
    {
        const char* name;
        const char* fixture;
        int result, diamonds, gold, newCurrency;
        const char* error;
    } cards[] = {
        {"granted", R"({"code":1,"errMsg":"","info":{"AntsCurrency":205,"NewCurrency":120,)"
                    R"("Monthcard_log":{"TNUserID":"10001","MonthCardExpiredTime":"2026-01-31 23:59:59",)"
                    R"("LastPickupTime1":"2026-01-01 08:00:00"}}})",
         1, 205, 15400, 120, ""},
        {"refused", R"({"code":7,"errMsg":"no card","info":{"AntsCurrency":999}})", 0, 85, 15400, 0, "no card"},
        {"code 0", R"({"code":0,"errMsg":"x","info":{}})", 0, 85, 15400, 0, "older"},
    };
    for (const auto& c : cards) {
        SCOPED_TRACE(c.name);
        d.player();
        // A new data object starts with a NewCurrency of 0. Without the purge the refused case
        // would still see the 120 of the granted one.
        CGuiBuyDiamondData::purgeShared();
        d.serverFixture("getMonthCardAward", c.fixture);
        std::string reply = d.send(CGuiBuyDiamondData::shared()->getMonthCardDiamondPostData());
        ASSERT_FALSE(reply.empty());
        // Code 0 keeps whatever text was there: an older one set after the body was built.
        std::string older = R"({"code":4,"errMsg":"older"})";
        // Comparing with a std::string compares the characters and not the pointers. The older
        // text is read in after the body was built, so nothing removes it before the code 0 reply
        // is read.
        if (c.error == std::string("older")) CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&older[0]);
        EXPECT_EQ(c.result, CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&reply[0]));
        EXPECT_EQ(c.diamonds, record().m_nAntsCurrency);
        EXPECT_EQ(c.gold, record().m_nGameCurrency);
        EXPECT_EQ(c.newCurrency, CGuiBuyDiamondData::shared()->getNewCurrency());
        EXPECT_EQ(c.error, CGuiBuyDiamondData::shared()->getErrorMsg());
    }
    // The month card's record, read back from the user database.
    CUserData::purgeShared();
    ASSERT_TRUE(CUserData::shared()->loadTable(TypeOfUserData_Monthcard_log, true));
    ASSERT_NE(nullptr, CUserData::shared()->getSCMonthcard_log());
    EXPECT_EQ("2026-01-31 23:59:59", CUserData::shared()->getSCMonthcard_log()->MonthCardExpiredTime);
    EXPECT_EQ("2026-01-01 08:00:00", CUserData::shared()->getSCMonthcard_log()->LastPickupTime1);
}

TEST_F(BuyPowerTest, ALogOutForgetsTheDiamondDataOfThePreviousPlayer)
{
    std::string refused = R"({"code":7,"errMsg":"no card"})";
    std::string granted = R"({"code":1,"info":{"NewCurrency":120}})";
    // The grant is read first and the refusal second. The refusal sets its text without touching
    // the 120, so both fields hold something for the log-out to clear.
    CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&granted[0]);
    CGuiBuyDiamondData::shared()->parseMonthCardDiamondData(&refused[0]);
    ASSERT_EQ("no card", CGuiBuyDiamondData::shared()->getErrorMsg());
    ASSERT_EQ(120, CGuiBuyDiamondData::shared()->getNewCurrency());
    // The log-out's teardown, then another player.
    CHttpInterfaceManager::purgeShared();
    CUserInfo::purgeShared();
    ASSERT_TRUE(CUserInfo::shared()->setAccountInfo("10002", windowkit::kUserKey));
    EXPECT_EQ("", CGuiBuyDiamondData::shared()->getErrorMsg());
    EXPECT_EQ(0, CGuiBuyDiamondData::shared()->getNewCurrency());
}
