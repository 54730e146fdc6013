// The HTTP engine against the stand-in server: client-made replies, waiting and parking, order,
// targets that went away, and the refresh every good reply brings.

#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Config/TarnelsConfig.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetMethod.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/StandIn/StandInWindows.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindowFactory.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "Table/TablePool.h"
#include "base/CCConsole.h"
#include "modules/gzip/KVGZip.h"
#include "modules/network/KVNetwork.h"
#include "network/HttpClient.h"
#include "session_test_env.h"

using gameserver::GameServer;
using sessiontest::ReplyOwner;
using sessiontest::SessionTest;

namespace {

const std::string k901 = "{\"code\":901,\"info\":{},\"errMsg\":\"\"}";
const std::string k902 = "{\"code\":902,\"info\":{},\"errMsg\":\"\"}";
const std::string k903 = "{\"code\":903,\"info\":{},\"errMsg\":\"\"}";

class HttpEngineTest : public SessionTest
{
protected:
    // A signed badge request, answered by the server with code 1.
    static std::string body() { return CTarnelsDelegate::shared()->getPostData_redNode(); }
    bool send(ReplyOwner* pOwner, bool bWait, const char* szText = nullptr)
    {
        return CHttpEngine::onRequest(E_Url_GameServer, body(), httpengine_selector(ReplyOwner::onReply), pOwner,
                                      szText, bWait);
    }
    CUIWindowManager* mgr() { return env.manager(); }
    bool onStack(E_UIWindowId eId) { return mgr()->isUIWndOnStack(eId); }
    static int codeOf(const std::string& reply)
    {
        SC_RetCodeAndErrMsg status;
        return CHttpEngine::getResponseResult(reply.c_str(), status) ? status.code : -1;
    }
};

}  // namespace

TEST_F(HttpEngineTest, NoNetworkAnswers901InsideTheCallAndOpensNoWindow)
{
    KelvoHelper::CKVNetwork::setNetStatusOverride(0);
    ReplyOwner* pOwner = owner();
    EXPECT_TRUE(send(pOwner, true, "Loading"));
    ASSERT_EQ(pOwner->replies.size(), 1u);
    EXPECT_EQ(pOwner->replies[0], k901);
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    settle(3);
    EXPECT_EQ(pOwner->replies.size(), 1u);
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(CTarnelsDelegate::shared()->getHttpResponseArrived());
}

TEST_F(HttpEngineTest, RequestsWithoutABodyOrAnEndpointDoNothing)
{
    ReplyOwner* pOwner = owner();
    SEL_HttpEngineCallback pfn = httpengine_selector(ReplyOwner::onReply);
    EXPECT_FALSE(CHttpEngine::onRequest(E_Url_GameServer, "", pfn, pOwner, "x", true));
    EXPECT_FALSE(CHttpEngine::onRequest((E_Url)1, body(), pfn, pOwner, "x", true));
    EXPECT_FALSE(CHttpEngine::onRequest(std::string(), body(), pfn, pOwner, "x", true));
    EXPECT_FALSE(CHttpEngine::onRequest(GameServer::shared().endpointUrl(), "", pfn, pOwner, "x", true));
    EXPECT_EQ(CHttpEngine::getUrl((E_Url)1), "");
    EXPECT_EQ(CHttpEngine::getUrl(E_Url_GameServer), GameServer::shared().endpointUrl());
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    settle(3);
    EXPECT_TRUE(pOwner->replies.empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(HttpEngineTest, ServerMisbehaviourBecomesClientCodesAndGoodBodiesArriveInflated)
{
    struct Case
    {
        const char* mode;  // "" answers normally
        std::string expected;  // "" for the server's own reply
    };
    const Case cases[] = {
        {"http500", k902}, {"drop", k902}, {"empty", k903}, {"plain", k903}, {"garbage", k903}, {"", ""}, {"gzip", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameServer::shared().clearSwitches();
        // Until cleared: libcurl sends a request again once when a reused connection drops.
        if (*c.mode) { ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", c.mode)); }
        ReplyOwner* pOwner = owner();
        ASSERT_TRUE(send(pOwner, false));
        EXPECT_TRUE(runUntil([&] { return !pOwner->replies.empty(); }));
        ASSERT_EQ(pOwner->replies.size(), 1u);
        if (!c.expected.empty()) {
            EXPECT_EQ(pOwner->replies[0], c.expected);
        } else {
            EXPECT_EQ(codeOf(pOwner->replies[0]), 1);
            EXPECT_NE(pOwner->replies[0].find("\"Friends\":true"), std::string::npos);
        }
    }
}

TEST_F(HttpEngineTest, RepliesOverALimitFailWithTheirLogLineAndTheClientGoesOn)
{
    struct Case
    {
        const char* mode;
        std::string expected;
        const char* logLine;  // what says which limit stopped the reply
    };
    const Case cases[] = {
        // 100 MiB declared up front, then the same without a length.
        {"huge", k902, "is over 33554432 bytes; the request failed"},
        {"huge-chunked", k902, "is over 33554432 bytes; the request failed"},
        // About 1 MB that inflates to 1 GiB.
        {"bomb", k903, "CKVGZip::decompress: the data inflates past 67108864 bytes; refused"},
        // 2,000,000 nested brackets, a few KB compressed.
        {"deep", k903, "GetParseError Nesting deeper than 200 levels."},
    };
    struct rusage before = {};
    getrusage(RUSAGE_SELF, &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cocos2d::CCConsoleCapture::clear();
        GameServer::shared().clearSwitches();
        ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", c.mode));
        ReplyOwner* pOwner = owner();
        const int nRefusedBefore = KelvoHelper::CKVGZip::refusedInflations();
        ASSERT_TRUE(send(pOwner, false));
        EXPECT_TRUE(runUntil([&] { return !pOwner->replies.empty(); }));
        ASSERT_EQ(pOwner->replies.size(), 1u);
        EXPECT_EQ(pOwner->replies[0], c.expected);
        // The bomb is inflated once, off the main thread, and never again when refused.
        EXPECT_EQ(KelvoHelper::CKVGZip::refusedInflations() - nRefusedBefore, std::string(c.mode) == "bomb" ? 1 : 0);
        int nLines = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
            if (line.find(c.logLine) != std::string::npos) ++nLines;
        }
        EXPECT_EQ(nLines, 1);

        // The next reply arrives as usual.
        GameServer::shared().clearSwitches();
        ReplyOwner* pNext = owner();
        ASSERT_TRUE(send(pNext, false));
        EXPECT_TRUE(runUntil([&] { return !pNext->replies.empty(); }));
        ASSERT_EQ(pNext->replies.size(), 1u);
        EXPECT_EQ(codeOf(pNext->replies[0]), 1);
    }
    // Kept whole, the body and the inflated bomb alone would take over 1.1 GiB.
    struct rusage after = {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 768L * 1024) << "peak resident growth in KiB";
}

TEST_F(HttpEngineTest, ResponseResultNeedsAnIntegerCodeAndATextMessage)
{
    struct Case
    {
        const char* text;
        bool ok;
        int code;
    };
    const Case cases[] = {
        {"{\"code\":1,\"info\":{},\"errMsg\":\"\"}", true, 1},
        {"{\"code\":-1,\"errMsg\":\"bad sign\"}", true, -1},
        {"{\"code\":\"1\",\"info\":{},\"errMsg\":\"\"}", false, 77},
        {"{\"code\":1,\"info\":{}}", false, 77},
        {"{\"code\":1,\"errMsg\":null}", false, 77},
        {"{\"code\":1.5,\"errMsg\":\"\"}", false, 77},
        {"[1,2]", false, 77},
        {"not json", false, 77},
        {"", false, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SC_RetCodeAndErrMsg status;
        status.code = 77;
        EXPECT_EQ(CHttpEngine::getResponseResult(c.text, status), c.ok);
        EXPECT_EQ(status.code, c.code);
    }
    SC_RetCodeAndErrMsg status;
    EXPECT_FALSE(CHttpEngine::getResponseResult(nullptr, status));
    for (const std::string& made : {k901, k902, k903}) {
        ASSERT_TRUE(CHttpEngine::getResponseResult(made.c_str(), status));
        EXPECT_NE(status.code, 1);
        EXPECT_EQ(status.errMsg, "");
    }
}

TEST_F(HttpEngineTest, FireAndForgetStillClosesItsWaitingWindowAndSetsTheFlag)
{
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body(), nullptr, nullptr, "Wait", true));
    env.step(1);
    EXPECT_TRUE(onStack(E_UIWND_Networking));
    EXPECT_TRUE(runUntil([&] { return CTarnelsDelegate::shared()->getHttpResponseArrived(); }));
    env.step(1);
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_EQ(requestsOf("getUserModelStatusInfo"), 1);
}

TEST_F(HttpEngineTest, AWaitedFailureIsParkedBehindTheBoxAndDeliveredOnceOnConfirm)
{
    ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", "http500", 1));
    ReplyOwner* pOwner = owner();
    ASSERT_TRUE(send(pOwner, true, "Wait"));
    env.step(1);
    ASSERT_TRUE(onStack(E_UIWND_Networking));
    ASSERT_TRUE(runUntil([&] { return onStack(E_UIWND_DialogConfirm); }));
    env.step(1);
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_TRUE(pOwner->replies.empty());
    EXPECT_TRUE(CTarnelsDelegate::shared()->hasParkedReply());

    CUIWindow* pBox = mgr()->FetchUIWnd(E_UIWND_DialogConfirm, false);
    ASSERT_TRUE(pBox != nullptr);
    EXPECT_EQ(wndtest::textOf(pBox, "NotePad_Word"), CTablePool::shared()->getStrByKeyword("PlayWithoutNetwork"));
    wndtest::pressButton(pBox, "Button_Confirm");
    env.step(2);
    ASSERT_EQ(pOwner->replies.size(), 1u);
    EXPECT_EQ(pOwner->replies[0], k902);
    CTarnelsDelegate::shared()->exeHttpEngineResponse();
    EXPECT_EQ(pOwner->replies.size(), 1u);
}

TEST_F(HttpEngineTest, RepliesComeOnePerFrameInSendOrderAndA901Overtakes)
{
    ReplyOwner* pOwner = owner();
    // Three distinct requests: the server's log shows their order too.
    SEL_HttpEngineCallback pfn = httpengine_selector(ReplyOwner::onReply);
    CTarnelsDelegate* pDelegate = CTarnelsDelegate::shared();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pDelegate->getPostData_redNode(), pfn, pOwner, nullptr, false));
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pDelegate->getServerTimePostData(), pfn, pOwner, nullptr, false));
    ASSERT_TRUE(
        CHttpEngine::onRequest(E_Url_GameServer, pDelegate->getUpdateLastLoginTimePostData(), pfn, pOwner, nullptr, false));
    KelvoHelper::CKVNetwork::setNetStatusOverride(0);
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body(), pfn, pOwner, nullptr, false));
    KelvoHelper::CKVNetwork::setNetStatusOverride(-1);
    ASSERT_EQ(pOwner->replies.size(), 1u);
    EXPECT_EQ(pOwner->replies[0], k901);

    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000));
    // All three are back from the server; the client hands out one per frame.
    ASSERT_TRUE(runUntil([&] { return pOwner->replies.size() == 2; }));
    for (size_t n = 3; n <= 4; ++n) {
        env.step(1);
        EXPECT_EQ(pOwner->replies.size(), n);
    }
    ASSERT_EQ(pOwner->replies.size(), 4u);
    EXPECT_NE(pOwner->replies[1].find("\"Friends\""), std::string::npos);
    EXPECT_NE(pOwner->replies[2].find("\"timeStamp\""), std::string::npos);
    EXPECT_NE(pOwner->replies[3].find("\"LastLoginTime\""), std::string::npos);
    EXPECT_EQ(pOwner->frames[2], pOwner->frames[1] + 1);
    EXPECT_EQ(pOwner->frames[3], pOwner->frames[2] + 1);
    std::vector<gameserver::LogEntry> entries = log();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].method, "getUserModelStatusInfo");
    EXPECT_EQ(entries[1].method, "getServerTime");
    EXPECT_EQ(entries[2].method, "updateLastLoginTime");
}

// A player waits seconds on a server that does not answer, not the configuration's fifty minutes:
// every request goes out with a connect bound of 10 s and a whole-request bound of 30 s.
TEST_F(HttpEngineTest, RequestsGoOutWithBoundsOfSeconds)
{
    CTarnelsConfig::setHttpTimeout(0);
    ReplyOwner* pOwner = owner();
    ASSERT_TRUE(send(pOwner, false));
    cocos2d::extension::CCHttpClient* pClient = cocos2d::extension::CCHttpClient::getInstance();
    EXPECT_EQ(10, pClient->getTimeoutForConnect());
    EXPECT_EQ(30, pClient->getTimeoutForRead());
    ASSERT_TRUE(runUntil([&] { return !pOwner->replies.empty(); }));
    CTarnelsConfig::setHttpTimeout(10);
}

// The session's server-time request hangs on the server: the player's own request sent after it
// is answered and delivered within a frame or two of its reply, not after the hung one's bound.
TEST_F(HttpEngineTest, AHungBackgroundRequestHoldsUpNoForegroundRequest)
{
    ASSERT_TRUE(GameServer::shared().setSwitch("getServerTime", "hang", 1));
    CTarnelsDelegate::shared()->getTimeFromServer();
    // Polled, not waited out: the server logs the request when it takes it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(cocos2d::testkit::Harness::kWaitSeconds);
    while (requestsOf("getServerTime") == 0 && std::chrono::steady_clock::now() < deadline) usleep(10000);
    ASSERT_EQ(1, requestsOf("getServerTime"));
    ReplyOwner* pOwner = owner();
    ASSERT_TRUE(send(pOwner, true, "Wait"));
    cocos2d::extension::CCHttpClient* pClient = cocos2d::extension::CCHttpClient::getInstance();
    ASSERT_TRUE(pClient->waitForResponse(8000)) << "the foreground reply came back beside the hung one";
    for (int frames = 0; frames < 2 && pOwner->replies.empty(); ++frames) env.step(1);
    ASSERT_EQ(1u, pOwner->replies.size());
    EXPECT_EQ(1, codeOf(pOwner->replies[0]));
    env.step(1);
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_EQ(1, CHttpEngine::getRequestsInFlight()) << "the hung one is still out";
    // Shutting down lets the hung one go unanswered.
    cocos2d::extension::CCHttpClient::destroyInstance();
    env.step(1);
    EXPECT_EQ(0, CHttpEngine::getRequestsInFlight());
}

// The count of requests in flight follows what the client still holds: requests it drops
// unanswered when it shuts down (queued, or on the wire) stop counting, so nothing waits for
// them, and the next client's requests count from nothing.
TEST_F(HttpEngineTest, RequestsTheClientDropsAtShutdownLeaveTheFlight)
{
    ReplyOwner* pOwner = owner();
    // The first is held on the wire by the server, the second waits in the queue behind it.
    ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", "delay", 2, 2000));
    ASSERT_TRUE(send(pOwner, false));
    ASSERT_TRUE(send(pOwner, false));
    EXPECT_EQ(CHttpEngine::getRequestsInFlight(), 2);
    cocos2d::extension::CCHttpClient::destroyInstance();
    env.step(1);  // the frame's pool lets the dropped requests go
    EXPECT_EQ(CHttpEngine::getRequestsInFlight(), 0);
    EXPECT_TRUE(pOwner->replies.empty());

    GameServer::shared().clearSwitches();
    ASSERT_TRUE(send(pOwner, false));
    EXPECT_EQ(CHttpEngine::getRequestsInFlight(), 1);
    ASSERT_TRUE(runUntil([&] { return pOwner->replies.size() == 1; }));
    EXPECT_EQ(CHttpEngine::getRequestsInFlight(), 0);
    EXPECT_EQ(codeOf(pOwner->replies[0]), 1);
}

TEST_F(HttpEngineTest, AWindowClosedBeforeItsReplyIsNotCalledButItsWaitingWindowCloses)
{
    // A window with nothing of its own, whose calls are recorded.
    CUIWindowFactory::setStandInIdsForTests({E_UIWND_PrivilegeUseUp});
    mgr()->pushUIWnd(E_UIWND_PrivilegeUseUp);
    CUIWindow* pWindow = mgr()->FetchUIWnd(E_UIWND_PrivilegeUseUp, false);
    ASSERT_TRUE(pWindow != nullptr);
    ns_StandIn::record(E_UIWND_PrivilegeUseUp).vecCalls.clear();
    // Held by the server until the window is gone.
    ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", "delay", 1, 300));
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body(), httpengine_selector(CGuiStandIn::recordReply), pWindow,
                                       "Wait", true));
    mgr()->popUIWnd(E_UIWND_PrivilegeUseUp);
    env.step(1);
    ASSERT_EQ(mgr()->FetchUIWnd(E_UIWND_PrivilegeUseUp, false), nullptr);
    EXPECT_TRUE(runUntil([&] { return CTarnelsDelegate::shared()->getHttpResponseArrived(); }));
    env.step(1);
    EXPECT_FALSE(onStack(E_UIWND_Networking));
    EXPECT_TRUE(ns_StandIn::record(E_UIWND_PrivilegeUseUp).vecCalls.empty());
    EXPECT_FALSE(CTarnelsDelegate::shared()->hasParkedReply());
    CUIWindowFactory::setStandInIdsForTests({});
}

namespace {
// A per-feature data singleton that asks the server and is purged at logout.
class FeaturePool : public cocos2d::CCObject
{
public:
    static FeaturePool* shared()
    {
        if (!s_pPool) s_pPool = new FeaturePool();
        return s_pPool;
    }
    static void purgeShared() { CC_SAFE_RELEASE_NULL(s_pPool); }
    ~FeaturePool() override { ns_Liveness::withdraw(this); }
    void onReply(void*) { ++s_nCalls; }
    static int s_nCalls;

private:
    FeaturePool() { ns_Liveness::enrol(this, m_liveToken); }
    static FeaturePool* s_pPool;
    CLiveToken m_liveToken;
};
FeaturePool* FeaturePool::s_pPool = nullptr;
int FeaturePool::s_nCalls = 0;
}  // namespace

TEST_F(HttpEngineTest, APoolPurgedBeforeItsReplyIsNotCalled)
{
    // A good reply and a failure that would be parked: neither reaches the pool once it is gone.
    for (const char* mode : {"", "http500", "garbage"}) {
        SCOPED_TRACE(mode);
        GameServer::shared().clearSwitches();
        if (*mode) { ASSERT_TRUE(GameServer::shared().setSwitch("getUserModelStatusInfo", mode, 1)); }
        CTarnelsDelegate::shared()->setHttpResponseArrived(false);
        FeaturePool::s_nCalls = 0;
        ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, body(), httpengine_selector(FeaturePool::onReply),
                                           FeaturePool::shared(), "Wait", true));
        FeaturePool::purgeShared();
        EXPECT_TRUE(runUntil([&] { return CTarnelsDelegate::shared()->getHttpResponseArrived(); }));
        env.step(1);
        EXPECT_EQ(FeaturePool::s_nCalls, 0);
        EXPECT_FALSE(onStack(E_UIWND_Networking));
        EXPECT_FALSE(onStack(E_UIWND_DialogConfirm));
        EXPECT_FALSE(CTarnelsDelegate::shared()->hasParkedReply());
    }
}

namespace {

// A handler that tells the player its reply failed, as a window that refuses it does.
class RefusingOwner : public cocos2d::CCObject
{
public:
    void onReply(void* pData)
    {
        replies.push_back(static_cast<const char*>(pData));
        if (bShowFailure) ns_ReplyFailure::text();
    }
    bool bShowFailure = false;
    std::vector<std::string> replies;
};

}  // namespace

// The handler's verdict decides the outstanding-reply mark of a player's request that may change
// the player: a reply of code 1 its handler shows as failed, one without a status, one lost on the
// way, or one of code 1 without its "info", leaves the device marked behind the server; a reply it
// takes in, or a refusal of the server (nothing changed there), does not. A request that only
// reads never leaves the mark, whatever becomes of its reply.
TEST_F(HttpEngineTest, AReplyTheHandlerDidNotTakeInLeavesTheMark)
{
    const struct
    {
        const char* name;
        const char* fixture;  // the server's reply; null: its own (code 1)
        const char* mode;     // a switch, or ""
        bool bShowFailure;
        bool bMarked;         // for the request that changes the player
    } cases[] = {
        {"taken in", nullptr, "", false, false},
        {"code 1 shown as failed", nullptr, "", true, true},
        {"no status", nullptr, "blank", false, true},
        {"lost on the way", nullptr, "drop", false, true},
        {"code 1 without its info", nullptr, "noinfo", false, true},
        {"refused by the server, shown as failed", R"({"code":2,"info":{},"errMsg":"busy"})", "", true, false},
    };
    const struct
    {
        const char* what;
        const char* method;
        std::string body;
        bool bChanges;
    } requests[] = {
        {"a change", "updateLastLoginTime", CNetMethod::getUserIdPostData("updateLastLoginTime"), true},
        {"a read", "getUserModelStatusInfo", body(), false},
    };
    for (const auto& r : requests) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.what) + ": " + c.name);
            CUIWindowManager::shared()->clearAllUIWnd();
            CHttpEngine::caughtUp();
            GameServer::shared().clearSwitches();
            if (*c.mode) { ASSERT_TRUE(GameServer::shared().setSwitch(r.method, c.mode, 1)); }
            fixture(r.method, c.fixture ? c.fixture : R"({"code":1,"info":{},"errMsg":""})");
            RefusingOwner* pOwner = new RefusingOwner();
            pOwner->bShowFailure = c.bShowFailure;
            ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, r.body, httpengine_selector(RefusingOwner::onReply),
                                               pOwner, nullptr, true));
            EXPECT_EQ(r.bChanges, CHttpEngine::isReplyOutstandingMarked()) << "made before the request leaves";
            EXPECT_TRUE(runUntil([&] {
                if (CTarnelsDelegate::shared()->hasParkedReply()) CTarnelsDelegate::shared()->exeHttpEngineResponse();
                return !pOwner->replies.empty();
            }));
            EXPECT_EQ(r.bChanges && c.bMarked, CHttpEngine::isReplyOutstandingMarked());
            EXPECT_EQ(r.bChanges && c.bMarked, CReplyCatchUp::isBehind());
            pOwner->release();
        }
    }
    // The server's figures were read again: the mark goes.
    CHttpEngine::caughtUp();
    EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
}

// A batch (the friends window's three lists in one request) is answered with an array of its
// methods' results and no status of its own: a success, which leaves nothing behind.
TEST_F(HttpEngineTest, ABatchReplyIsTakenInAndLeavesNothingBehind)
{
    CHttpEngine::caughtUp();
    std::vector<SC_HttpMethodAndParam> batch;
    for (const char* szMethod : {"getIncreaseFriends", "getFriendRequestList", "getRecommendFriend"})
        batch.emplace_back(szMethod, "{\"TNUserID\":\"" + CUserInfo::shared()->m_strTNUserID + "\"}");
    const std::string strBody = CNetMethod::getMultiHttpPostData(SC_MultiHttpPostDataStructure(batch, "doServiceArray"));
    EXPECT_EQ(CReplyCatchUp::eStake_Read, CReplyCatchUp::stakeOf(strBody));
    RefusingOwner* pOwner = new RefusingOwner();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(RefusingOwner::onReply), pOwner,
                                       nullptr, true));
    EXPECT_TRUE(runUntil([&] { return !pOwner->replies.empty(); }));
    ASSERT_EQ(1u, pOwner->replies.size());
    EXPECT_EQ('[', pOwner->replies[0][0]) << pOwner->replies[0].substr(0, 80);
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
        EXPECT_EQ(std::string::npos, line.find("the reply carries no status code")) << line;
    EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
    EXPECT_FALSE(CReplyCatchUp::isBehind());
    pOwner->release();
}
