// The three instance requests against the stand-in game server: what is sent, signed and
// checked, and what the replies leave in the pool and the user's folder.

#include <string>
#include <vector>

#include "instance_pool_test.h"
#include "DataPool/InstanceData/InstanceData.h"

using namespace instpooltest;
using gameserver::GameServer;
using gameserver::LogEntry;

namespace {

class InstanceRequests : public InstancePoolTest
{
};

}  // namespace

TEST_F(InstanceRequests, EachRequestIsSignedAndItsReplyStored)
{
    EXPECT_EQ("", pool()->getPostData(-1));
    EXPECT_EQ("", pool()->getMultiPostData({}));

    std::string single = post(pool()->getPostData(101));
    EXPECT_TRUE(pool()->parseJsonData(&single[0]));
    std::string multi = post(pool()->getMultiPostData({201, 151, 9999}));
    EXPECT_TRUE(pool()->parseMultiJsonData(&multi[0]));
    std::string act = post(pool()->getActInsPostData());
    EXPECT_TRUE(pool()->parseActInsJsonData(&act[0]));

    std::vector<LogEntry> log = GameServer::shared().log();
    ASSERT_EQ(3u, log.size());
    const char* const methods[] = {"getInstanceSceneDefDataInfo", "getMultiInstanceSceneDefDataInfo",
                                   "getActInstanceDefinitionDataInfo"};
    const char* const params[] = {R"({"TNInstanceSceneID":101})", R"({"InstanceSceneIDData":[201,151,9999]})", "{}"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(methods[i]);
        EXPECT_EQ(methods[i], log[i].method);
        EXPECT_EQ("doService", log[i].methodName);
        EXPECT_EQ(params[i], log[i].paramText);
        EXPECT_EQ("7", log[i].userId);
        EXPECT_EQ(1, log[i].signOk);
        EXPECT_EQ(1, log[i].code);
    }

    EXPECT_EQ((std::vector<std::string>{"TBL_ActInsData", "TBL_InstanceData101", "TBL_InstanceData151",
                                        "TBL_InstanceData201"}),
              folderFiles());
    EXPECT_EQ("1,2,3", stageNumbers(101));
    EXPECT_EQ("1", stageNumbers(151));
    EXPECT_NE(nullptr, pool()->getSCActAttackBossDefinition(21, 5));
}

TEST_F(InstanceRequests, ASceneTheServerRefusesIsLoggedAndNotStored)
{
    std::string refused = post(pool()->getPostData(9999));
    EXPECT_FALSE(pool()->parseJsonData(&refused[0]));
    EXPECT_TRUE(logged("Error response of getInstanceSceneDefDataInfo interface!!! code=(0), errMsg=(no scene 9999)"));
    EXPECT_TRUE(folderFiles().empty());
}
