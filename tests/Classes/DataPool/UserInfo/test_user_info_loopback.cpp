// The "getUserInfo" request against the stand-in game server: the reply fills and saves the
// record, in both compressions the server may use.

#include <string>

#include "GameServerClient.h"
#include "GameServerEnvironment.h"
#include "UserInfoTestSupport.h"

USING_NS_CC;
USING_NS_CC_EXT;
using gameserver::GameServer;
using gameserver::GameServerClient;
using gameserver::LogEntry;

namespace {

class UserInfoLoopbackTest : public UserInfoTest
{
protected:
    void SetUp() override { ASSERT_TRUE(info()->setAccountInfo("7", "K3Y")); }

    // Sends the record's own request and hands back the raw reply bytes.
    std::string askUserInfo()
    {
        const ReceivedResponse& r = client.post(info()->getPostData_UserInfo());
        EXPECT_TRUE(r.succeed) << r.error;
        return r.data;
    }

    GameServerClient client{h};
};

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
        ASSERT_TRUE(info()->handleResponse_UserInfo(GameServerClient::inflate(raw).c_str()));
        ASSERT_TRUE(info()->m_pUserInfo);
        EXPECT_EQ(info()->m_pUserInfo->m_strUserName, "Seven");
        EXPECT_EQ(info()->m_pUserInfo->m_nLevel, 3);
        EXPECT_EQ(info()->m_pUserInfo->m_nMoveDuration, 5);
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
    EXPECT_TRUE(info()->handleResponse_UserInfo(GameServerClient::inflate(askUserInfo()).c_str()));
    EXPECT_EQ(GameServer::shared().log().front().misbehaviour, "empty");
}
