// The purchase flow: the order handed to the stand-in store, the deposit polling on the virtual
// clock against the stand-in server, and what a booked deposit changes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameServerEnvironment.h"
#include "Payment/PaymentMgr.h"
#include "Table/TablePool.h"
#include "UIWindow/StandIn/GuiStandIn.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "kvdb_shell_maps.h"
#include "modules/device/KVDevice.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"
#include "sdk/BasePlatformSDK.h"
#include "sdk/DesktopChannelStore.h"
#include "sdk/GameSdk.h"
#include "sdk/PlatformSDK.h"
#include "sdk/SDKUtils.h"
#include "sdk/SdkHelper.h"
#include "sqlite/KVSqliteMgr.h"
#include "testkit/CCTempDir.h"
#include "window_test_env.h"

using gameserver::GameServer;
using gameserver::LogEntry;

namespace {

const char* const kUserId = "10001";
const char* const kUserKey = "5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8";
const long kT0 = 1767225600;                            // a whole second, so polls land on whole seconds

// Code 0 with a status that reads properly. The manager takes it as "ask again later", unlike a
// code 1 reply it cannot use, which ends the wait at once.
const char* const kNotBooked = "{\"code\":0,\"info\":{},\"errMsg\":\"not booked yet\"}";

// The profile members a deposit does not change, as the server sends them with one.
const char* const kOtherProfileMembers =
    "\"UserName\":\"Aldric\",\"UserAccount\":\"aldric\",\"UserPhoto\":\"1\",\"Level\":12,"
    "\"CurrentLevelExp\":340,\"UpgradeNeedExp\":1200,\"GameCurrency\":15400,\"SkillResetTimes\":0,"
    "\"MaxSkillResetTimes\":3,\"PhysicalPower\":42,\"TotalPhysicalPower\":72,\"PhyReEveryNeedTime\":300,"
    "\"PhyReRemainingTime\":\"\",\"FriendsTeamLastUsed\":\"\",\"FriendsHeroUsage\":0,\"FriendsHeroLastUsed\":\"\","
    "\"LastViewEmailTime\":\"\",\"AILevel\":1,\"MoveDuration\":4,\"LastSyncTime\":\"\",\"GeneralTNWorldMapID\":1,"
    "\"EssenceTNWorldMapID\":1,\"StaminaPickupTime\":\"\",\"CumulateRMB\":0,\"LastLoginTime\":\"\",\"CreateTime\":\"\"";

// A booked deposit; the records and the profile's new values ride in "info".
std::string booked(bool bAchievements, const char* szOrderId = "SRV-ORDER-9")
{
    // The bare 7 after the month card record is an array element that is not an object; the record
    // before it must still be stored. The default order id differs from the ids the tests pass to
    // PaymentCB, so a check on the confirmation can tell which of the two was sent back.
    return std::string("{\"code\":1,\"errMsg\":\"\",\"info\":{\"OrderID\":\"") + szOrderId +
           "\",\"DepositDefinitionID\":\"D60\",\"AntsCurrency\":145,\"VIPLevel\":2,"
           "\"Monthcard_log\":[{\"TNUserID\":\"10001\",\"MonthCardExpiredTime2\":\"\",\"LastPickupTime2\":\"\","
           "\"MonthCardExpiredTime\":\"2026-01-31 23:59:59\",\"LastPickupTime1\":\"2026-01-01 00:00:05\"},7],"
           "\"UserPickupGiftRec\":[{\"UserPickupGiftRecID\":\"9901\",\"GiftType\":2,\"AwardStep\":1,\"Cumulate\":6,"
           "\"FinishFlag\":1,\"FinishTime\":\"2026-01-01 00:00:05\",\"PickupTime\":\"\"}]" +
           (bAchievements ? ",\"TNAchievementRec\":[{\"TNAchievementRecID\":\"8801\",\"AchievementType\":7,"
                            "\"AchievementStage\":1,\"PickupStage\":0}]"
                          : "") +
           "}}";
}

class PaymentTest : public ::testing::Test
{
protected:
    PaymentTest()
    {
        // tzset makes the C library take in the new TZ value, so local times agree with the UTC
        // the tests reckon in.
        setenv("TZ", "UTC", 1);
        tzset();
        // The writable path moves before the databases are opened and the profile is loaded, so
        // that what they write lands in the temporary folder.
        dir.useAsWritablePath();
        EXPECT_TRUE(kvdbtest::initBasicAsShell());
        EXPECT_TRUE(kvdbtest::initUserAsShell(kUserId, kUserKey));
        EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
        // The profile's id, 1234, deliberately differs from the account's 10001. The store is
        // expected to see the first and the deposit requests the second, so a mix-up of the two
        // fails a test.
        loadProfile(1234);
        // The tables are not purged in the destructor, so only the first test to find them empty
        // loads them.
        if (CTablePool::shared()->getKeywordCount() == 0) CTablePool::shared()->init();
        CTarnelsConfig::setHttpTimeout(10);
        // Minus one lifts the override; 0 would make the requests behave as if there were no
        // network.
        KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
        BasePlatformSDK::setPublisherService(CTarnelsConfig::getPublisherLoginUrl(),
                                             CTarnelsConfig::getPublisherPayUrl(),
                                             CTarnelsConfig::getPublisherAppKey());
        PlatformSDK::setChannelPayKey(CTarnelsConfig::getChannelPayKey());
        CDesktopChannelStore::reset();
        CDesktopChannelStore::shared()->setChannelName(CTarnelsConfig::getChannelName());
        SDK::GameSdk::resetCallbacks();
        SDK::GameSdk::init();
        CPaymentMgr::purgeShared();
        env.harness().setClock(kT0);
        cocos2d::CCConsoleCapture::clear();
    }
    ~PaymentTest() override
    {
        // Replies still on their way are brought in and delivered over four frames while their
        // receivers exist. Purging first would leave them to arrive during the next test.
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        env.step(4);
        // The observer is registered with the class and not with one manager, so it would go on
        // recording after this fixture is gone.
        CUIWindowManager::setEventObserver(nullptr);
        CPaymentMgr::purgeShared();
        SDK::GameSdk::exit(nullptr);
        SDK::GameSdk::resetCallbacks();
        CDesktopChannelStore::reset();
        CUserData::purgeShared();
        CUserInfo::purgeShared();
        CTarnelsDelegate::purgeShared();
        KelvoDB::CKVSqliteMgr::purgeShared();
        KelvoDB::CKVDBConfig::clearUserRelated();
        CTarnelsConfig::setHttpTimeout(0);
        GameServer::shared().clearSwitches();
    }

    static void loadProfile(int nUserID)
    {
        // A whole profile: the player record takes nothing less.
        std::string text = "{\"info\":{\"UserID\":" + std::to_string(nUserID) +
                           ",\"VIPLevel\":1,\"AntsCurrency\":85," + kOtherProfileMembers + "}}";
        // The starting values, VIP level 1 and 85 diamonds, differ from the 2 and 145 of a booked
        // deposit, so a later check can tell whether the deposit was applied.
        ASSERT_TRUE(CUserInfo::shared()->parseJsonData_UserInfo(text.c_str()));
    }
    static CPaymentMgr* mgr() { return CPaymentMgr::shared(); }
    // Writes <name>.json into this test's fixture folder and points the server at it.
    void fixture(const std::string& name, const std::string& json)
    {
        // A failed assertion here returns from this function only: the test is marked as failed,
        // but its body goes on. A JSON array in the file serves as a list of replies, handed out
        // one per request.
        ASSERT_TRUE(fixtures.write(name + ".json", json));
        ASSERT_TRUE(GameServer::shared().useFixtureFolder(fixtures.path()));
    }
    void frame()
    {
        // The wait is in real time and the step in virtual time. With the worker idle before each
        // frame, a reply lands on the same virtual frame however slow the machine is.
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        env.step(1);
    }
    void settle(int frames = 8)
    {
        for (int i = 0; i < frames; ++i) frame();
    }
    // Steps frames for the given seconds of virtual time, noting the whole seconds since kT0 at
    // which deposit requests went out.
    std::vector<int> pollFor(double seconds)
    {
        std::vector<int> times;
        // A virtual second is 60 frames, so pollFor(8) steps 480 of them.
        const int frames = (int)std::lround(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            frame();
            // The count covers the whole captured log, and a time is added only when it exceeds
            // the list's length. A test that clears the log must clear m_vecPollTimes too, or new
            // polls would go unrecorded until the count caught up.
            int n = countLog("requestDepositInfo pull counter");
            while ((int)m_vecPollTimes.size() < n) m_vecPollTimes.push_back((int)std::floor(env.harness().now() - kT0));
        }
        // The list goes on growing over the calls of one test: after pollFor(1) has noted 0, a
        // later pollFor(3) returns {0, 3}.
        return m_vecPollTimes;
    }
    static int countLog(const std::string& text)
    {
        int n = 0;
        // The comparison adds 1 or 0, so a line counts once even if the text occurs in it twice.
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) n += line.find(text) != std::string::npos;
        return n;
    }
    // The requests of the method since the mark.
    std::vector<LogEntry> requests(const std::string& method) const
    {
        std::vector<LogEntry> out;
        std::vector<LogEntry> all = GameServer::shared().log();
        // Entries before the mark belong to earlier rounds of the same test; the rest keep the
        // order in which the server logged them.
        for (size_t i = m_nLogMark; i < all.size(); ++i) {
            if (all[i].method == method) out.push_back(all[i]);
        }
        return out;
    }
    static bool onStack(E_UIWindowId eId) { return CUIWindowManager::shared()->isUIWndOnStack(eId); }
    // The text the word tip was opened with; "<none>" when it is not open.
    static std::string tipText()
    {
        for (const auto& record : CUIWindowManager::shared()->getUIWndStack()) {
            if (record->eId != E_UIWND_CommonWordTip) continue;
            const char* sz = record->pArgs ? record->pArgs->get_param(1)->getString() : nullptr;
            return record->pArgs && record->pArgs->size() == 1 && sz ? sz : "<bad args>";
        }
        return "<none>";
    }
    // The events delivered to a window since the shop windows opened, as "2,3,4"; the hub is a
    // real window, so the manager's observer tells them.
    static std::map<int, std::string>& delivered()
    {
        // The map is static because the observer is a plain callback without a fixture to hold it.
        // It therefore keeps its content between tests until openShopWindows clears it.
        static std::map<int, std::string> s_map;
        return s_map;
    }
    // Indexing creates an empty entry for a window that received nothing, so "no events" reads as
    // an empty string.
    static std::string events(E_UIWindowId eId) { return delivered()[eId]; }
    static std::string str(const char* szKeyword) { return CTablePool::shared()->getStrByKeyword(szKeyword); }
    // The hub and the diamond window open, as when the player buys from them.
    void openShopWindows()
    {
        delivered().clear();
        // The observer goes in before the windows are pushed, so events sent while they open would
        // be recorded as well. Events are joined in order of delivery: 2, then 3, then 4 gives
        // "2,3,4".
        CUIWindowManager::setEventObserver([](E_UIWindowId eId, int nEvent) {
            std::string& text = delivered()[eId];
            text += (text.empty() ? "" : ",") + std::to_string(nEvent);
        });
        env.manager()->pushUIWnd(E_UIWND_MainScene_V2);
        env.manager()->pushUIWnd(E_UIWND_BuyDiamond);
        env.step(1);
    }

    wndtest::WindowEnv env;
    cocos2d::testkit::TempDir dir;
    cocos2d::testkit::TempDir fixtures;
    std::vector<int> m_vecPollTimes;
    size_t m_nLogMark = 0;  // requests() counts from here; a fixture folder restarts the replies
};

// The flag chooses the wording of the product name. The price is in the units the store shows; the
// publisher's order carries it times 100.
SC_DepositDefinition product(int nFlag, int nPrice = 6)
{
    SC_DepositDefinition p;
    p.DepositDefinitionID = "D60";
    p.AntsCurrency = 60;
    p.Price = nPrice;
    p.MonthlyCardFlag = nFlag;
    return p;
}

}  // namespace

TEST_F(PaymentTest, TheOrderCarriesAmountProductNameAndCpData)
{
    // The third field is the profile's user id, 1234, and not the account's. Without a profile it
    // stays empty but keeps its separators, as the next test expects.
    const std::string strCp = "24003|990268923|1234|" + SDK::Helper::getIP() + "|" +
                              KelvoHelper::CKVDevice::getDeviceID() + "|1|RMB|";
    EXPECT_EQ(strCp, mgr()->getCp());
    EXPECT_FALSE(KelvoHelper::CKVDevice::getDeviceID().empty());

    struct Case
    {
        int nFlag;
        std::string strName;
    };
    // Flags 1 and 2 share one name, the monthly card with its amount; flag 0 names the amount
    // alone and flag 3 leaves it out.
    const Case cases[] = {
        {0, "60钻石"}, {1, "月卡（共60钻石）"}, {2, "月卡（共60钻石）"}, {3, "钻石"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.strName, mgr()->getPName(c.nFlag, 60)) << c.nFlag;
        // The reset empties the payment list, so each round must find exactly one payment. It
        // comes before the outcome is set, since that belongs to the store being reset. A failing
        // outcome returns the manager to idle, ready for the next order.
        CDesktopChannelStore::reset();
        CDesktopChannelStore::shared()->setPayOutcome(CDesktopChannelStore::ePay_Fail);
        SC_DepositDefinition p = product(c.nFlag);
        ASSERT_TRUE(mgr()->requestBuyDiamond(&p));
        settle();
        ASSERT_EQ(1u, CDesktopChannelStore::shared()->payments().size()) << c.nFlag;
        const auto& shown = CDesktopChannelStore::shared()->payments()[0];
        EXPECT_EQ(c.strName, shown.strSubject);
        EXPECT_EQ("6", shown.strFee);
        EXPECT_EQ("1234", shown.strUserId);
    }
    // What the publisher's order service was asked.
    std::vector<LogEntry> orders;
    // The server's log also holds other requests, so orders are picked by a path that begins with
    // "/pay". The four cases give four orders.
    for (const LogEntry& e : GameServer::shared().log()) {
        if (e.path.find("/pay") == 0) orders.push_back(e);
    }
    ASSERT_EQ(4u, orders.size());
    // A price of 6 is asked for as 600, while the store above was shown the plain "6".
    EXPECT_NE(std::string::npos, orders[0].param.find("\"money\":\"600\"")) << orders[0].param;
    EXPECT_NE(std::string::npos, orders[0].param.find("\"productid\":\"D60\"")) << orders[0].param;
    EXPECT_NE(std::string::npos, orders[0].param.find("\"cpinfo\":\"" + SDKUtils::encodeBase64String(strCp) + "\""))
        << orders[0].param;
}

TEST_F(PaymentTest, NoProductNoProfileOrAnImpossiblePriceOrdersNothing)
{
    EXPECT_FALSE(mgr()->requestBuyDiamond(nullptr));
    // Times 100 this price would be 3,000,000,000, which is over the 2,147,483,647 a 32-bit int
    // can hold, so it must be refused before an order is made.
    SC_DepositDefinition huge = product(0, 30000000);
    EXPECT_FALSE(mgr()->requestBuyDiamond(&huge));
    SC_DepositDefinition negative = product(0, -1);
    EXPECT_FALSE(mgr()->requestBuyDiamond(&negative));
    // The player is still signed in here but has no profile, which alone is enough to refuse the
    // purchase.
    CUserInfo::purgeShared();
    EXPECT_TRUE(CUserInfo::shared()->setAccountInfo(kUserId, kUserKey));
    SC_DepositDefinition p = product(0);
    EXPECT_FALSE(mgr()->requestBuyDiamond(&p));
    EXPECT_EQ("24003|990268923||" + SDK::Helper::getIP() + "|" + KelvoHelper::CKVDevice::getDeviceID() + "|1|RMB|",
              mgr()->getCp());
    // The frames give an order sent in spite of the refusal time to reach the store, so the empty
    // list below means something.
    settle();
    EXPECT_TRUE(CDesktopChannelStore::shared()->payments().empty());
    EXPECT_EQ(CPaymentMgr::eState_Idle, mgr()->getState());
}

TEST_F(PaymentTest, TheStoresAnswerDecidesWhetherTheDepositIsPolled)
{
    struct Case
    {
        CDesktopChannelStore::E_PayOutcome eOutcome;
        bool bPolls;
    };
    std::set<std::string> orders;
    // A view the player closed counts as paid: only the server knows whether money came.
    for (const Case& c : {Case{CDesktopChannelStore::ePay_Fail, false}, Case{CDesktopChannelStore::ePay_Closed, true},
                          Case{CDesktopChannelStore::ePay_Success, true}}) {
        // The mark is taken before the round sends anything, so requests() counts this round's
        // polls only.
        m_nLogMark = GameServer::shared().log().size();
        CPaymentMgr::purgeShared();
        fixture("checkUserDepositInfo", kNotBooked);
        CDesktopChannelStore::shared()->setPayOutcome(c.eOutcome);
        SC_DepositDefinition p = product(0);
        ASSERT_TRUE(mgr()->requestBuyDiamond(&p));
        settle();
        std::vector<LogEntry> polls = requests("checkUserDepositInfo");
        // Eight frames are far less than the three seconds between polls, so a paid order shows
        // its first request and no more.
        EXPECT_EQ(c.bPolls ? 1u : 0u, polls.size()) << c.eOutcome;
        EXPECT_EQ(c.bPolls, onStack(E_UIWND_Networking)) << c.eOutcome;
        // The order the publisher answered this payment with, one of its own.
        ASSERT_FALSE(CDesktopChannelStore::shared()->payments().empty());
        const std::string strOrder = CDesktopChannelStore::shared()->payments().back().strOrderId;
        EXPECT_EQ(19u, strOrder.size()) << strOrder;
        // insert reports false for an id already in the set, so an order id reused from an earlier
        // round fails here.
        EXPECT_TRUE(orders.insert(strOrder).second) << strOrder;
        if (c.bPolls) {
            EXPECT_EQ(CPaymentMgr::eState_Polling, mgr()->getState());
            EXPECT_EQ(strOrder, mgr()->getOrderId());
            // The poll names the account's user, 10001, together with the order id the store was
            // given.
            EXPECT_EQ("{\"TNUserID\":\"10001\",\"OrderID\":\"" + strOrder + "\",\"OS_Type\":\"1\"}",
                      polls[0].paramText);
            EXPECT_EQ(1, polls[0].signOk);
            EXPECT_EQ("<none>", tipText());
        } else {
            EXPECT_EQ(str("PaymentFailed"), tipText());
            EXPECT_EQ(CPaymentMgr::eState_Idle, mgr()->getState());
        }
        // A polled round leaves its waiting window open, and a failed one its tip; either would
        // spoil the next round's checks.
        env.manager()->clearAllUIWnd();
        env.step(1);
    }
}

TEST_F(PaymentTest, FailedAnswersArePolledFiveTimesThreeSecondsApartThenGivenUp)
{
    fixture("checkUserDepositInfo", kNotBooked);
    // Calling the callback directly with result 0 skips the store and begins the wait as a paid
    // order does.
    ns_CPaymentMgr::PaymentCB(0, "ORDER-1");
    EXPECT_TRUE(onStack(E_UIWND_Networking));
    // The fifth request goes out at 12 s. Twenty seconds leave room for a sixth, which would be
    // due at 15 s.
    EXPECT_EQ((std::vector<int>{0, 3, 6, 9, 12}), pollFor(20));
    EXPECT_EQ(5u, requests("checkUserDepositInfo").size()) << "no sixth request";
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_EQ(str("PaymentSucceed_LoadFailed"), tipText());
    EXPECT_EQ(CPaymentMgr::eState_Idle, mgr()->getState());
    // Giving up clears the counter and the last poll time, so a later purchase does not start with
    // its attempts already used.
    EXPECT_EQ(0, mgr()->getPollCount());
    EXPECT_EQ(0, mgr()->getLastPollTime());
    EXPECT_TRUE(requests("changeOrderStatus").empty());
}

TEST_F(PaymentTest, ABookedDepositIsAppliedConfirmedAndShown)
{
    // Without achievements first: both rounds share one user database.
    for (bool bAchievements : {false, true}) {
        m_nLogMark = GameServer::shared().log().size();
        CPaymentMgr::purgeShared();
        // The records of the first round are dropped from memory, so the second round's checks do
        // not find them left over there.
        CUserData::purgeShared();
        ns_StandIn::resetStandInRecords();
        env.manager()->clearAllUIWnd();
        env.step(1);
        // The poll times, the clock and the captured log go back together; pollFor compares the
        // first with the last and measures from kT0.
        m_vecPollTimes.clear();
        env.harness().setClock(kT0);
        cocos2d::CCConsoleCapture::clear();
        // Two "not booked" replies come before the booked one, so the third poll, at 6 s, is the
        // one that succeeds.
        fixture("checkUserDepositInfo",
                std::string("[") + kNotBooked + "," + kNotBooked + "," + booked(bAchievements) + "]");
        openShopWindows();

        ns_CPaymentMgr::PaymentCB(0, "ORDER-7");
        // The window ends before 9 s, when a fourth poll would be due; the idle state checked next
        // is what shows that the polling has ended.
        EXPECT_EQ((std::vector<int>{0, 3, 6}), pollFor(8)) << bAchievements;
        EXPECT_EQ(CPaymentMgr::eState_Idle, mgr()->getState());
        EXPECT_FALSE(onStack(E_UIWND_Networking));
        EXPECT_EQ(str("PaymentSucceed_LoadSucceed"), tipText());
        EXPECT_EQ("2,3,4", events(E_UIWND_MainScene_V2));
        EXPECT_EQ("1", events(E_UIWND_BuyDiamond));

        std::vector<LogEntry> confirmations = requests("changeOrderStatus");
        ASSERT_EQ(1u, confirmations.size());
        // The confirmation names the order id from the server's reply, not the "ORDER-7" the
        // callback was given.
        EXPECT_EQ("{\"TNUserID\":\"10001\",\"OrderID\":\"SRV-ORDER-9\"}", confirmations[0].paramText);
        EXPECT_TRUE(env.harness().logContains("responseChangeOrderStatus : code = 1, errmsg = "));

        // The records in the user database, the profile applied and saved.
        CUserData* pData = CUserData::shared();
        // Month card records are keyed by user id, while the gift and achievement records are
        // keyed by their own record ids.
        ASSERT_EQ(1u, pData->m_mapMonthcard_log.count("10001"));
        EXPECT_EQ("2026-01-31 23:59:59", pData->m_mapMonthcard_log["10001"]->MonthCardExpiredTime);
        ASSERT_EQ(1u, pData->m_mapUserPickupGiftRec.count("9901"));
        EXPECT_EQ(6, pData->m_mapUserPickupGiftRec["9901"]->Cumulate);
        EXPECT_EQ(bAchievements ? 1u : 0u, pData->m_mapTNAchievementRec.count("8801"));
        // Dropping the pool and loading the three tables again proves the records reached the
        // database, since nothing held in memory can answer for them.
        CUserData::purgeShared();
        for (E_TypeOfUserData eType :
             {TypeOfUserData_Monthcard_log, TypeOfUserData_TNAchievementRec, TypeOfUserData_UserPickupGiftRec})
            ASSERT_TRUE(CUserData::shared()->loadTable(eType, true));
        EXPECT_EQ(1u, CUserData::shared()->m_mapMonthcard_log.count("10001")) << "stored, not only held";
        EXPECT_EQ(bAchievements ? 1u : 0u, CUserData::shared()->m_mapTNAchievementRec.count("8801"));
        EXPECT_EQ(145, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
        EXPECT_EQ(2, CUserInfo::shared()->m_pUserInfo->m_nVIPLevel);
        // Zeroing the value first means that the 145 read back can only come from the saved
        // profile.
        CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency = 0;
        ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
        EXPECT_EQ(145, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency) << "saved in the player file";
        // Reset the profile for the next round.
        loadProfile(1234);
    }
}

TEST_F(PaymentTest, AMailDepositNoticeRefreshesTheHubAndLeavesThePollAlone)
{
    fixture("checkUserDepositInfo", kNotBooked);
    openShopWindows();
    ns_CPaymentMgr::PaymentCB(0, "ORDER-3");
    pollFor(1);
    // The count is already 2 although only one request has gone out: it moves on when the next
    // poll is scheduled, not when it is sent.
    ASSERT_EQ(2, mgr()->getPollCount());
    const int nLast = mgr()->getLastPollTime();

    // The notice's reply carries the whole profile, as the server's does.
    std::string notice = booked(true);
    // The 8 is the length of the searched text, up to and including its brace. The members
    // therefore go in at the front of the object, and the trailing comma joins them to "OrderID".
    notice.insert(notice.find("\"info\":{") + 8, std::string(kOtherProfileMembers) + ",\"UserID\":10001,");
    mgr()->responseForMailDepositNotice(notice.c_str());
    env.step(1);
    EXPECT_EQ("2,3,4", events(E_UIWND_MainScene_V2));
    EXPECT_EQ("1", events(E_UIWND_BuyDiamond));
    EXPECT_EQ(145, CUserInfo::shared()->m_pUserInfo->m_nAntsCurrency);
    EXPECT_EQ(CPaymentMgr::eState_Polling, mgr()->getState());
    EXPECT_EQ(2, mgr()->getPollCount());
    EXPECT_EQ(nLast, mgr()->getLastPollTime());
    EXPECT_EQ("ORDER-3", mgr()->getOrderId());
    EXPECT_TRUE(onStack(E_UIWND_Networking));
    EXPECT_EQ("<none>", tipText());
    EXPECT_TRUE(requests("changeOrderStatus").empty());

    // Notices that do not apply refresh nothing.
    for (const char* szBad : {kNotBooked, "{\"code\":1,\"info\":[],\"errMsg\":\"\"}", "nonsense", ""}) {
        mgr()->responseForMailDepositNotice(szBad);
    }
    mgr()->responseForMailDepositNotice(nullptr);
    env.step(1);
    EXPECT_EQ("2,3,4", events(E_UIWND_MainScene_V2));
    // The poll goes on as before.
    EXPECT_EQ((std::vector<int>{0, 3}), pollFor(3));
}

TEST_F(PaymentTest, ABookedAnswerThatCannotBeUsedEndsTheWaitWithTheLoadFailedTip)
{
    // These used to leave the waiting window open for good.
    const char* const bad[] = {
        "{\"code\":1,\"info\":[],\"errMsg\":\"\"}",            // nothing to apply
        "{\"code\":1,\"info\":{\"UserID\":5},\"errMsg\":3}",  // status does not read
        "{\"code\":\"1\",\"info\":{},\"errMsg\":\"\"}",
    };
    for (const char* szReply : bad) {
        m_nLogMark = GameServer::shared().log().size();
        CPaymentMgr::purgeShared();
        env.manager()->clearAllUIWnd();
        env.step(1);
        m_vecPollTimes.clear();
        env.harness().setClock(kT0);
        cocos2d::CCConsoleCapture::clear();
        fixture("checkUserDepositInfo", szReply);
        ns_CPaymentMgr::PaymentCB(0, "ORDER-5");
        // Five seconds span the 3 s mark, so the single entry shows that an unusable booked reply
        // is not asked for again, as a "not booked" one would be.
        EXPECT_EQ((std::vector<int>{0}), pollFor(5)) << szReply;
        EXPECT_FALSE(onStack(E_UIWND_Networking)) << szReply;
        EXPECT_EQ(str("PaymentSucceed_LoadFailed"), tipText()) << szReply;
        EXPECT_EQ(CPaymentMgr::eState_Idle, mgr()->getState());
        EXPECT_TRUE(requests("changeOrderStatus").empty());
    }
}

TEST_F(PaymentTest, ALogoutStopsTheDeferredPollAndDropsRepliesOnTheirWay)
{
    fixture("checkUserDepositInfo", kNotBooked);
    ns_CPaymentMgr::PaymentCB(0, "ORDER-8");
    pollFor(1);
    ASSERT_EQ(2, mgr()->getPollCount()) << "the second poll waits on the scheduler";
    // The purge comes while the second poll is scheduled but not sent. The five seconds after it
    // pass the moment it was due, and the server must still have seen one request.
    CPaymentMgr::purgeShared();
    pollFor(5);
    EXPECT_EQ(1u, requests("checkUserDepositInfo").size());

    // A request in flight when the manager goes is answered to nobody.
    ns_CPaymentMgr::PaymentCB(0, "ORDER-9");
    // No frame is stepped between the callback and this purge, so the request has left but its
    // reply cannot have been delivered yet.
    CPaymentMgr::purgeShared();
    cocos2d::CCConsoleCapture::clear();
    pollFor(5);
    // The mark was not moved in this test, so the two requests are the first of each order.
    EXPECT_EQ(2u, requests("checkUserDepositInfo").size());
    // The log was cleared after the purge, so a single line here would mean that a reply still
    // reached a manager.
    EXPECT_EQ(0, countLog("responseDepositInfo pull counter"));
}
