#include "CatchUp.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/ReplyCatchUp.h"
#include "UIWindow/TarnelsDelegate.h"
#include "network/HttpClient.h"
#include "local/KVFileCommit.h"

namespace windowkit {

std::pair<int, int> serverPurse(WindowDriver& d)
{
    const std::string strReply = d.send(CUserInfo::shared()->getPostData_UserInfo());
    rapidjson::Document reply;
    reply.Parse(strReply.c_str());
    if (!reply.IsObject() || !reply.HasMember("info") || !reply["info"].IsObject()) return {-1, -1};
    const rapidjson::Value& info = reply["info"];
    auto member = [&info](const char* szName) {
        return info.HasMember(szName) && info[szName].IsInt() ? info[szName].GetInt() : -1;
    };
    return {member("AntsCurrency"), member("GameCurrency")};
}

std::pair<int, int> devicePurse()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return {-1, -1};
    return {pRecord->m_nAntsCurrency, pRecord->m_nGameCurrency};
}

void restartAndCatchUp(WindowDriver& d)
{
    ASSERT_TRUE(CHttpEngine::isReplyOutstandingMarked()) << "the device is not marked behind the server";
    d.manager()->clearAllUIWnd();
    d.step(1);
    KelvoDB::CKVFileCommit::awaitQueued();
    // What the program finds at its next start (a store without all its tables loads nothing;
    // the server is asked either way).
    ASSERT_TRUE(CUserInfo::shared()->loadData_UserInfo());
    CUserData::shared()->loadDBData(true);
    // The loader's user-data and profile stages, read from the server however the device stands.
    const std::string strUserData = d.send(CUserData::shared()->getPostData());
    ASSERT_EQ(1, CUserData::shared()->parseJsonData((void*)strUserData.c_str())) << strUserData.substr(0, 200);
    const std::string strProfile = d.send(CUserInfo::shared()->getPostData_UserInfo());
    ASSERT_TRUE(CUserInfo::shared()->handleResponse_UserInfo(strProfile.c_str())) << strProfile.substr(0, 200);
    KelvoDB::CKVFileCommit::awaitQueued();
    CHttpEngine::caughtUp();
    EXPECT_FALSE(CHttpEngine::isReplyOutstandingMarked());
}

bool catchUpInSession(WindowDriver& d, int nMaxFrames)
{
    CTarnelsDelegate::setGameStateHook([] { return 2; });
    for (int i = 0; i < nMaxFrames && CReplyCatchUp::isBehind(); ++i) {
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        KelvoDB::CKVFileCommit::awaitQueued();
        d.step(1);
    }
    CTarnelsDelegate::setGameStateHook(nullptr);
    // The windows take their held controls back in the frame after.
    d.step(1);
    return !CReplyCatchUp::isBehind();
}

}  // namespace windowkit
