// The game-start report, the analytics facade with its stand-in service, and the teardown of the
// per-feature singletons through the purge registry.

#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/Liveness.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "PlatformHelper/PlatformHelper.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/chat/GuiChatData.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsService.h"
#include "modules/device/KVDevice.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"
#include "session_test_env.h"

using sessiontest::SessionTest;

namespace {

// Adds nothing to SessionTest; the subclass gives these tests a suite name of their own.
class ReportingTest : public SessionTest
{
};

}  // namespace

TEST_F(ReportingTest, GameStartReportIsSignedWithTheEmptyKeyAndAccepted)
{
    // The record holds an account already; the launch report still goes out without one.
    CPlatformHelper::sendGameStartTime();
    // The log is read only after the worker has finished, so the count of one entry is not taken
    // while the request is still on its way.
    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000));
    settle(3);
    std::vector<gameserver::LogEntry> entries = log();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].method, "updateEnterLoginTime");
    EXPECT_EQ(entries[0].methodName, "doService");
    EXPECT_EQ(entries[0].userId, "");
    EXPECT_EQ(entries[0].signOk, 1);
    EXPECT_EQ(entries[0].code, 1);
    EXPECT_EQ(entries[0].paramText, "{\"DeviceID\":\"" + KelvoHelper::CKVDevice::getDeviceID() + "\"}");
    EXPECT_FALSE(env.harness().logContains("sendGameStartTime() FAILED"));

    // Without network it is answered at once with 901, which nobody reads.
    KelvoHelper::CKVNetwork::setNetStatusOverride(0);
    CPlatformHelper::sendGameStartTime();
    settle(3);
    // The log is not cleared in between, so the one entry is still the first report: the call
    // without network added none.
    EXPECT_EQ(log().size(), 1u);
    EXPECT_FALSE(env.harness().logContains("sendGameStartTime() FAILED"));
}

TEST_F(ReportingTest, TheFacadeRefusesAbsentTextsAndTheServiceKnowsOnlyGivenAccounts)
{
    CAnalyticsService* pService = CAnalyticsService::shared();
    // A null text makes the facade print an error and stay away from the service, yet the call
    // still returns true. This has to run before the table below, because it expects a call list
    // that is still empty.
    std::string out = wndtest::stdoutOf([] { EXPECT_TRUE(CPlatformHelper::onFailed("stage-3", nullptr)); });
    EXPECT_NE(out.find("ERROR!!! FILE:("), std::string::npos);
    EXPECT_NE(out.find("FUNC:(onFailed)"), std::string::npos);
    EXPECT_TRUE(pService->calls().empty());

    struct Case
    {
        const char* name;
        bool (*call)();
        bool answer;
        const char* recorded;  // "" when the service must not be called
    };
    // The rows build on each other. Level 7 for "p1" is accepted only because the row before made
    // that account known, while "nobody" never is. A recorded line is the call's name with a space
    // before each text, so two empty texts leave two trailing spaces.
    const Case cases[] = {
        {"level of an unknown account", [] { return Analytics::Account::setLevel("nobody", 3); }, false, ""},
        {"absent account", [] { return Analytics::Account::setAccountId(nullptr); }, false, ""},
        {"absent mission", [] { return Analytics::Mission::onBegin(nullptr); }, false, ""},
        {"absent channel", [] { return Analytics::Game::onStart("APP", nullptr); }, false, ""},
        {"empty texts pass", [] { return Analytics::Attribution::init("", ""); }, true, "Attribution::init  "},
        {"account", [] { return Analytics::Account::setAccountId("p1"); }, true, "Account::setAccountId p1"},
        {"level of a known account", [] { return Analytics::Account::setLevel("p1", 7); }, true, "Account::setLevel p1 7"},
        {"mission begins", [] { return Analytics::Mission::onBegin("stage-3"); }, true, "Mission::onBegin stage-3"},
        {"mission fails", [] { return Analytics::Mission::onFailed("stage-3", "dead"); }, true,
         "Mission::onFailed stage-3 dead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service keeps its calls from row to row, so each row compares with the count taken
        // just before it.
        size_t before = pService->calls().size();
        EXPECT_EQ(c.call(), c.answer);
        if (*c.recorded) {
            // An assertion, not an expectation, since back() on an empty vector is undefined.
            ASSERT_EQ(pService->calls().size(), before + 1);
            EXPECT_EQ(pService->calls().back(), c.recorded);
        } else {
            EXPECT_EQ(pService->calls().size(), before);
        }
    }
    EXPECT_EQ(pService->findAccount("p1")->nLevel, 7);
    EXPECT_TRUE(CPlatformHelper::onBegin("stage-4"));
    EXPECT_TRUE(CPlatformHelper::onCompleted("stage-4"));
    EXPECT_EQ(pService->calls().back(), "Mission::onCompleted stage-4");
}

namespace {
// The registry takes plain function pointers, which cannot capture, so the hooks write to this
// shared list. Each pushes the name it is registered under.
std::vector<std::string> s_vecPurged;
void purgeShop() { s_vecPurged.push_back("CShopData"); }
void purgeLotteryCache() { s_vecPurged.push_back("LotteryCahedateAcess"); }
void purgeGift() { s_vecPurged.push_back("CGUIServerOpenGiftData"); }
void purgeMailFirst() { s_vecPurged.push_back("CMailData"); }
}  // namespace

TEST_F(ReportingTest, TheTeardownPurgesInItsOrderAndSkipsWhatWasNeverMade)
{
    size_t nCount = 0;
    const char* const* pNames = CHttpInterfaceManager::teardownNames(&nCount);
    // Asserted first so that the indexes up to 40 below stay inside the list.
    ASSERT_EQ(nCount, 41u);
    EXPECT_STREQ(pNames[0], "CDefinitionData");
    EXPECT_STREQ(pNames[38], "CGuiTeamComboModel");
    EXPECT_STREQ(pNames[39], "CGuiStorageData");
    EXPECT_STREQ(pNames[40], "ReliefTroop_HeroData");

    s_vecPurged.clear();
    // Registered in the reverse of the expected purge order, so purging in order of registration
    // would fail the comparison below.
    ns_PurgeRegistry::registerPurge("CGUIServerOpenGiftData", &purgeGift);
    ns_PurgeRegistry::registerPurge("LotteryCahedateAcess", &purgeLotteryCache);
    ns_PurgeRegistry::registerPurge("CShopData", &purgeShop);
    ns_PurgeRegistry::registerPurge("CMailData", &purgeMailFirst);
    // Made by their first use, so registered.
    CUserInfo* pUserInfo = CUserInfo::shared();
    CUserData::shared();
    CGuideHelper::shared();
    // Marks this instance, so that a fresh one can be told from it after the teardown.
    CGuiChatData::shared()->m_bCoolDown = true;
    EXPECT_TRUE(ns_PurgeRegistry::isRegistered("CUserInfo"));
    EXPECT_TRUE(ns_Liveness::isEnrolled(pUserInfo));

    CHttpInterfaceManager::purgeShared();
    // One hook may run twice in a single teardown, as "LotteryCahedateAcess" does here.
    EXPECT_EQ(s_vecPurged, (std::vector<std::string>{"CMailData", "CShopData", "LotteryCahedateAcess",
                                                     "LotteryCahedateAcess", "CGUIServerOpenGiftData"}));
    // The old pointer serves only as a key for the lookup; it must not be dereferenced after the
    // purge.
    EXPECT_FALSE(ns_Liveness::isEnrolled(pUserInfo));
    EXPECT_FALSE(CGuiChatData::shared()->m_bCoolDown);  // a fresh one
    // A second teardown is harmless: the purge of a singleton that is gone does nothing.
    CHttpInterfaceManager::purgeShared();
    // Five more entries, since running a hook does not remove its registration.
    EXPECT_EQ(s_vecPurged.size(), 10u);
    for (const char* name : {"CGUIServerOpenGiftData", "LotteryCahedateAcess", "CShopData", "CMailData"}) {
        // The registrations outlast a teardown, so they are taken out by hand to keep these hooks
        // from running in later tests.
        ns_PurgeRegistry::unregisterPurge(name);
    }
    // An unregistered name and a null entry are both passed over and leave the result at 0.
    const char* const unknown[] = {"CNoSuchPool", nullptr};
    EXPECT_EQ(ns_PurgeRegistry::runTeardown(unknown, 2), 0);
}
