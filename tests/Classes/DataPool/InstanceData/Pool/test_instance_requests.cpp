// The instance requests as the windows send them: through the HTTP engine over loopback, the
// caller's callback handing each reply to the pool.

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "BackgroundWait.h"
#include "instance_pool_test.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "Liveness/Liveness.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "base/CCObject.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"

using namespace instpooltest;
using gameserver::GameServer;
using gameserver::LogEntry;

namespace {

// Plays the stage, chapter and activity windows: sends a request and hands its reply to the
// pool. Enrolled as windows are, so once released a reply finds no target.
class PoolCaller : public cocos2d::CCObject
{
public:
    // Enrolment and withdrawal bracket the lifetime of the object: the destructor ends what the
    // constructor began, so a reply arriving after the release has no target to call.
    PoolCaller() { ns_Liveness::enrol(this, m_liveToken); }
    ~PoolCaller() override { ns_Liveness::withdraw(this); }

    void onScene(void* pReply) { results.push_back(CInstanceData::shared()->parseJsonData(pReply)); }
    void onScenes(void* pReply) { results.push_back(CInstanceData::shared()->parseMultiJsonData(pReply)); }
    void onActivities(void* pReply) { results.push_back(CInstanceData::shared()->parseActInsJsonData(pReply)); }

    // One entry for each reply handled, in order of delivery. The tests wait on its size, since a
    // request that was never sent adds nothing.
    std::vector<bool> results;

private:
    CLiveToken m_liveToken;
};

class InstanceRequests : public InstancePoolTest
{
protected:
    // Frames until every reply sent so far is delivered (BackgroundWait.h).
    void settle()
    {
        // Waits for requests in flight and not for results, so it also ends when a reply is
        // dropped because its target is gone.
        testwait::settle(h, []() { return CHttpEngine::getRequestsInFlight() == 0; });
    }
    bool stepUntil(const std::function<bool()>& done, const std::string& what)
    {
        return testwait::stepUntil(h, done, what);
    }
};

}  // namespace

TEST_F(InstanceRequests, TheThreeRequestsAreSentSignedAndTheirRepliesStored)
{
    PoolCaller* pCaller = new PoolCaller();
    // All three requests are issued before any frame is stepped, so they are queued together and
    // the later check on their order means something.
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getPostData(101),
                                       httpengine_selector(PoolCaller::onScene), pCaller, nullptr, false));
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getMultiPostData({201, 151}),
                                       httpengine_selector(PoolCaller::onScenes), pCaller, nullptr, false));
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getActInsPostData(),
                                       httpengine_selector(PoolCaller::onActivities), pCaller, nullptr, false));
    // Nothing to ask for: the engine sends nothing.
    EXPECT_FALSE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getPostData(-1),
                                        httpengine_selector(PoolCaller::onScene), pCaller, nullptr, false));
    EXPECT_FALSE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getMultiPostData({}),
                                        httpengine_selector(PoolCaller::onScenes), pCaller, nullptr, false));
    stepUntil([&]() { return pCaller->results.size() >= 3; }, "the three replies handled");

    EXPECT_EQ((std::vector<bool>{true, true, true}), pCaller->results);
    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(3u, log.size());
    std::vector<std::string> sent;
    for (const LogEntry& e : log) {
        // The entries must carry the service name, the registered user 7, a valid signature and
        // success code 1.
        EXPECT_EQ("doService", e.methodName) << e.method;
        EXPECT_EQ("7", e.userId) << e.method;
        EXPECT_EQ(1, e.signOk) << e.method;
        EXPECT_EQ(1, e.code) << e.method;
        sent.push_back(e.method + " " + e.paramText);
    }
    // The worker sends in order.
    EXPECT_EQ((std::vector<std::string>{R"(getInstanceSceneDefDataInfo {"TNInstanceSceneID":101})",
                                        R"(getMultiInstanceSceneDefDataInfo {"InstanceSceneIDData":[201,151]})",
                                        "getActInstanceDefinitionDataInfo {}"}),
              sent);
    // The multi request asked for 201 and 151 in one go, and its reply is stored as a separate
    // file for each scene. The expected list is in name order, not in the order of the requests.
    EXPECT_EQ((std::vector<std::string>{"TBL_ActInsData", "TBL_InstanceData101", "TBL_InstanceData151",
                                        "TBL_InstanceData201"}),
              folderFiles());
    EXPECT_EQ("1,2,3", stageNumbers(101));
    EXPECT_NE(nullptr, pool()->getSCActAttackBossDefinition(21, 5));

    // A scene the server does not hold: refused, logged, nothing kept.
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getPostData(9999),
                                       httpengine_selector(PoolCaller::onScene), pCaller, nullptr, false));
    stepUntil([&]() { return pCaller->results.size() >= 4; }, "the refusal handled");
    // The refusal still reaches the callback, which records the false returned by the parser.
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), pCaller->results);
    EXPECT_TRUE(logged("Error response of getInstanceSceneDefDataInfo interface!!! code=(0), errMsg=(没有这个关卡)"));
    EXPECT_FALSE(fileExists("TBL_InstanceData9999"));
    // The caller was created with new and holds its own reference, so this release destroys it. It
    // must come after the last wait, or a reply would find no target.
    pCaller->release();
}

TEST_F(InstanceRequests, AReplyAfterTheLogoutIsNotDelivered)
{
    // The path is taken while the user is still registered, because the final check needs it after
    // clearUserRelated().
    const std::string userFolder = folder();
    PoolCaller* pCaller = new PoolCaller();
    ASSERT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, pool()->getPostData(101),
                                       httpengine_selector(PoolCaller::onScene), pCaller, nullptr, false));
    // The logout tears down the windows, the pool and the user's registration before the reply.
    pCaller->release();
    CInstanceData::purgeShared();
    KelvoDB::CKVDBConfig::clearUserRelated();
    // Without this wait the checks below could pass just because the reply had not arrived yet.
    settle();

    // The request did reach the server, so what is tested is a dropped reply and not an unsent
    // request.
    EXPECT_EQ(1u, GameServer::shared().log().size());
    // Reads the static pointer itself, so the check does not go through the accessor. A late parse
    // that brought the pool back would show here.
    EXPECT_EQ(nullptr, CInstanceData::s_CInstanceData);
    struct stat st;
    // A nonzero result from stat means that the scene file does not exist, so the reply was not
    // written to the former user's folder either.
    EXPECT_NE(0, stat((userFolder + "TBL_InstanceData101").c_str(), &st));
}

TEST_F(InstanceRequests, TheInterfaceTeardownDestroysThePool)
{
    // An empty coin array is a valid reply, so it leaves a file behind and the load on the next
    // line has something to read.
    ASSERT_TRUE(pool()->parseActInsJsonData(const_cast<char*>(reply(R"({"attackGlodenCoin":[]})").c_str())));
    ASSERT_TRUE(pool()->loadLocalActInsData());
    EXPECT_TRUE(ns_PurgeRegistry::isRegistered("CInstanceData"));
    // The test does not purge the pool directly; the null pointer afterwards has to come from this
    // teardown, with the pool registered for it beforehand.
    CHttpInterfaceManager::purgeShared();
    EXPECT_EQ(nullptr, CInstanceData::s_CInstanceData);
}
