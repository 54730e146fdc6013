// The "getUserInfo" request against the stand-in game server: the reply fills and saves the
// record, in both compressions the server may use.

#include <string>

#include "GameServerEnvironment.h"
#include "HttpTestSupport.h"
#include "UserInfoTestSupport.h"
#include "modules/gzip/KVGZip.h"

USING_NS_CC;
USING_NS_CC_EXT;
using gameserver::GameServer;
using gameserver::LogEntry;

int ResponseSink::s_alive = 0;

namespace {

class UserInfoLoopbackTest : public UserInfoTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameServer::shared().running());
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        h.step(1);
        sink = new ResponseSink();
        CCHttpClient::getInstance()->setTimeoutForConnect(5);
        CCHttpClient::getInstance()->setTimeoutForRead(20);
        ASSERT_TRUE(info()->setAccountInfo("7", "K3Y"));
    }
    void TearDown() override { CC_SAFE_RELEASE(sink); }

    // Sends the record's own request and hands back the raw reply bytes.
    std::string askUserInfo()
    {
        size_t before = sink->received.size();
        std::string body = info()->getPostData_UserInfo();
        CCHttpClient::getInstance()->send(makeRequest(GameServer::shared().endpointUrl(), "getUserInfo", sink, body));
        deliver(h, *sink, before + 1);
        EXPECT_TRUE(sink->received.back().succeed);
        return sink->received.back().data;
    }

    ResponseSink* sink = nullptr;
};

std::string inflate(const std::string& bytes)
{
    std::vector<char> in(bytes.begin(), bytes.end());
    std::string text;
    EXPECT_TRUE(KelvoHelper::CKVGZip::decompress(&in, text));
    return text;
}

}  // namespace

TEST_F(UserInfoLoopbackTest, ReplyFillsAndSavesTheRecordZlibThenGzip)
{
    for (const char* mode : {"", "gzip"}) {
        SCOPED_TRACE(mode);
        if (mode[0]) {
            ASSERT_TRUE(GameServer::shared().setSwitch("getUserInfo", mode, 1));
        }
        std::string raw = askUserInfo();
        ASSERT_FALSE(raw.empty());
        // zlib streams start with 0x78, gzip with 1f 8b.
        EXPECT_EQ((unsigned char)raw[0], mode[0] ? 0x1f : 0x78);
        CUserInfo::purgeShared();
        ASSERT_TRUE(info()->setAccountInfo("7", "K3Y"));
        ASSERT_TRUE(info()->handleResponse_UserInfo(inflate(raw).c_str()));
        ASSERT_TRUE(info()->m_pUserInfo);
        EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Seven");
        EXPECT_EQ(info()->m_pUserInfo->m_nLevel, 3);
        EXPECT_EQ(info()->m_pUserInfo->m_nMoveDuration, 4);
        EXPECT_EQ(info()->m_pUserInfo->m_strCreateTime, "2024-01-07 07:07:07");

        // Saved: a fresh record loads the same values from the file.
        CUserInfo::purgeShared();
        ASSERT_TRUE(info()->loadData_UserInfo());
        EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Seven");
        ASSERT_TRUE(info()->setAccountInfo("7", "K3Y"));
    }

    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(log.size(), 2u);
    for (const LogEntry& e : log) {
        EXPECT_EQ(e.method, "getUserInfo");
        EXPECT_EQ(e.param, "{\"TNUserID\":\"7\"}");
        EXPECT_EQ(e.userId, "7");
        EXPECT_EQ(e.signOk, 1);
    }
    EXPECT_EQ(log[1].misbehaviour, "gzip");
}

TEST_F(UserInfoLoopbackTest, EmptyBodySwitchGivesAnEmptyReply)
{
    ASSERT_TRUE(GameServer::shared().setSwitch("getUserInfo", "empty", 1));
    EXPECT_EQ(askUserInfo(), "");
    EXPECT_FALSE(info()->handleResponse_UserInfo(""));
    EXPECT_FALSE(info()->m_pUserInfo);
    // The switch was for one call only.
    EXPECT_TRUE(info()->handleResponse_UserInfo(inflate(askUserInfo()).c_str()));
    EXPECT_EQ(GameServer::shared().log().front().misbehaviour, "empty");
}
