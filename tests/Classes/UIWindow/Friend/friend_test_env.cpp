#include "friend_test_env.h"

#include "DataPool/UserData/UserData.h"
#include "Liveness/Liveness.h"
#include "Network/HttpEngine.h"
#include "base_inc/KVDBConfig.h"
#include "network/HttpClient.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

namespace friendtest {

namespace {

class Recorder : public cocos2d::CCObject
{
public:
    Recorder() { ns_Liveness::enrol(this, m_token); }
    ~Recorder() override { ns_Liveness::withdraw(this); }
    void onReply(void* pData) { replies.push_back(pData ? static_cast<const char*>(pData) : "<null>"); }
    std::vector<std::string> replies;

private:
    CLiveToken m_token;
};

}  // namespace

FriendTest::FriendTest()
{
    CGUIFriendData::purgeShared();
    d.player("\"Level\":12");
}

FriendTest::~FriendTest()
{
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGUIFriendData::purgeShared();
}

std::string FriendTest::send(const std::string& strBody)
{
    Recorder* pRecorder = new Recorder();
    EXPECT_FALSE(strBody.empty());
    EXPECT_TRUE(CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(Recorder::onReply), pRecorder,
                                       nullptr, false));
    EXPECT_TRUE(d.pump());
    std::string reply = pRecorder->replies.empty() ? std::string() : pRecorder->replies[0];
    pRecorder->release();
    return reply;
}

std::string FriendTest::paramOf(const std::string& strBody)
{
    const std::size_t nStart = strBody.find("&param=");
    const std::size_t nEnd = strBody.rfind("&userId=");
    if (nStart == std::string::npos || nEnd == std::string::npos || nEnd < nStart) return "<none>";
    return strBody.substr(nStart + 7, nEnd - nStart - 7);
}

std::string FriendTest::rows(int nTable)
{
    SC_JsonRecord result;
    std::string sql = "SELECT * FROM " + CKVDBConfig::getTblName(LDBT_UserData, nTable) + " ORDER BY 1;";
    if (!CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &result, NULL))
        return "<fail>";
    std::string text;
    for (const auto& row : result.vecRows) {
        for (const SC_FieldNV& cell : row) text += cell.strValue + "|";
        text += "\n";
    }
    return text;
}

}  // namespace friendtest
