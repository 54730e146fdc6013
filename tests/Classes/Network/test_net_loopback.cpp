// Bodies built by the request envelope, posted through the engine's HTTP client to the stand-in
// game server, which checks the sign with its own code and logs what reached it.

#include <string>
#include <vector>

#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetMethod.h"
#include "modules/json/KVJsonEngine.h"

USING_NS_CC;
USING_NS_CC_EXT;
using gameserver::GameServer;
using gameserver::GameServerClient;
using gameserver::LogEntry;
using KelvoHelper::KVJsonEngine;

namespace {

class NetLoopbackTest : public ::testing::Test
{
protected:
    // The account set by a test lives in the shared CUserInfo, so it is dropped here, before
    // client and h are destroyed and before the next test starts.
    ~NetLoopbackTest() override { CUserInfo::purgeShared(); }

    // Posts the bodies in order and hands back the inflated replies.
    std::vector<std::string> postAll(const std::vector<std::string>& bodies)
    {
        // A failed post is recorded but still adds an entry, so replies[i] belongs to bodies[i]
        // and the callers can index without shifting.
        std::vector<std::string> replies;
        for (const std::string& body : bodies) {
            const ReceivedResponse& r = client.post(body);
            EXPECT_TRUE(r.succeed) << r.error;
            replies.push_back(GameServerClient::inflate(r.data));
        }
        return replies;
    }

    static int codeOf(const std::string& reply)
    {
        // -999 marks a reply that gave no engine or has no code, which keeps it apart from the 1
        // and -1 that the tests expect of the server.
        KVJsonEngine* e = KVJsonEngine::create(reply.c_str());
        return e ? KVJsonEngine::getIntValue_json(e->getRootJson(), "code", -999) : -999;
    }

    // Must stay above client, which is built from it; members are destroyed in reverse, so client
    // also goes first.
    testkit::Harness h;
    GameServerClient client{h};
};

const std::string kLoopbackParam7 = "{\"TNUserID\":\"7\"}";

}  // namespace

TEST_F(NetLoopbackTest, SingleAndBatchBodiesPassTheServersSignCheck)
{
    // The configuration points at this test's own session of the server.
    EXPECT_EQ(GameServer::shared().endpointUrl(), "http://127.0.0.1:" + std::to_string(GameServer::shared().port()) +
                                                      "/platform/Tarnel/development/v3/index.php");
    // Has to come before the structures below are built, because their short constructors read the
    // user id and key from CUserInfo and sign at once.
    ASSERT_TRUE(CUserInfo::shared()->setAccountInfo("7", "K3Y"));
    SC_HttpPostDataStructure single("getUserInfo", kLoopbackParam7, "doService");
    // The repeated method shows which of two results is picked, and the unknown one shows that a
    // bad entry does not spoil its neighbours.
    std::vector<SC_HttpMethodAndParam> pairs = {
        {"getUserInfo", kLoopbackParam7}, {"getUserInfo", "{\"TNUserID\":\"10001\"}"}, {"noSuchMethod", "{}"}};
    SC_MultiHttpPostDataStructure batch(pairs, "doServiceArray");
    std::vector<std::string> replies =
        postAll({CNetMethod::getHttpPostData(single), CNetMethod::getMultiHttpPostData(batch)});
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(codeOf(replies[0]), 1);

    std::string result;
    ASSERT_TRUE(CNetMethod::getResult_Json_ByMethod(result, replies[1].c_str(), "getUserInfo"));
    EXPECT_EQ(codeOf(result), 1);  // the first of the two getUserInfo results
    // The unknown method fails by itself with -1, while getUserInfo in the same reply gave 1.
    ASSERT_TRUE(CNetMethod::getResult_Json_ByMethod(result, replies[1].c_str(), "noSuchMethod"));
    EXPECT_EQ(codeOf(result), -1);

    std::vector<LogEntry> log = GameServer::shared().log();
    // One entry for each post: the batch of three calls is a single entry with its calls in batch.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "getUserInfo");
    EXPECT_EQ(log[0].methodName, "doService");
    EXPECT_EQ(log[0].param, kLoopbackParam7);
    EXPECT_EQ(log[0].version, "1.0.0.3");
    EXPECT_EQ(log[0].userId, "7");
    EXPECT_EQ(log[0].deviceId, single.m_strDeviceID);
    EXPECT_EQ(log[0].signOk, 1);
    EXPECT_EQ(log[1].methodName, "doServiceArray");
    ASSERT_EQ(log[1].batch.size(), 3u);
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(log[1].batch[i].first, pairs[i].m_strMethod);
        EXPECT_EQ(log[1].batch[i].second, pairs[i].m_strParam);
    }
    EXPECT_EQ(log[1].signOk, 1);
}

TEST_F(NetLoopbackTest, OneChangedParameterCharacterFailsTheSign)
{
    // Every field is passed in, key included, so this test needs no account in CUserInfo.
    SC_HttpPostDataStructure data("DEV1", "getUserInfo", kLoopbackParam7, "7", "K3Y", "doService", "1.0.0.3");
    std::string body = CNetMethod::getHttpPostData(data);
    std::string tampered = body;
    // The search finds the quoted 7 inside the parameter, since the body's own userId=7 has no
    // quotes, and + 1 steps over the opening quote. The length stays the same and the sign is
    // still the one made for 7.
    tampered[tampered.find("\"7\"") + 1] = '8';
    std::vector<std::string> replies = postAll({tampered});
    EXPECT_EQ(codeOf(replies[0]), -1);
    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].signOk, 0);
    EXPECT_EQ(log[0].paramText, "{\"TNUserID\":\"8\"}");
    EXPECT_NE(log[0].errMsg.find("sign"), std::string::npos);
}

TEST_F(NetLoopbackTest, AmpersandsAndEqualsInTheParameterArriveAsSent)
{
    // The text holds what look like further userId and sign fields. A server that split the body
    // at every ampersand would log user 3, so userId 7 with a good sign shows the parameter was
    // taken whole.
    const std::string param = "{\"Text\":\"fish&chips=1&userId=3&sign=X\",\"TNUserID\":\"7\"}";
    SC_HttpPostDataStructure data("DEV1", "getUserInfo", param, "7", "K3Y", "doService", "1.0.0.3");
    postAll({CNetMethod::getHttpPostData(data)});
    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].paramText, param);
    EXPECT_EQ(log[0].userId, "7");
    EXPECT_EQ(log[0].signOk, 1);
}
