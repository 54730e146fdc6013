#include "UIWindow/Friend/GUIFriendData.h"

#include <memory>

#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGUIFriendData* s_pFriendData = nullptr;
const char* const c_szBatchMethods[] = {"getIncreaseFriends", "getFriendRequestList", "getRecommendFriend"};

// 1 when one part's reply has the integer code 1.
int partSucceeded(const std::string& strPart)
{
    if (strPart.empty()) return 0;
    KVJsonEngine* pEngine = KVJsonEngine::create(strPart.c_str());
    if (!pEngine) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    return code.IsInt() && code.GetInt() == 1 ? 1 : 0;
}
}  // namespace

CGUIFriendData* CGUIFriendData::shared()
{
    if (!s_pFriendData) {
        s_pFriendData = new CGUIFriendData();
        ns_PurgeRegistry::registerPurge("CGUIFriendData", &CGUIFriendData::purgeShared);
    }
    return s_pFriendData;
}

void CGUIFriendData::purgeShared()
{
    if (!s_pFriendData) return;
    s_pFriendData->m_liveToken.invalidate();
    s_pFriendData->release();
    s_pFriendData = nullptr;
}

CGUIFriendData::CGUIFriendData()
{
    ns_Liveness::enrol(this, m_liveToken);
}

CGUIFriendData::~CGUIFriendData()
{
    ns_Liveness::withdraw(this);
}

std::string CGUIFriendData::getMultiPostData()
{
    m_vecLastBatch.clear();
    if (!CUserInfo::shared()->m_pUserInfo) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    const std::string strParam = pEngine->getJsonNodeString(*param);
    for (const char* szMethod : c_szBatchMethods) m_vecLastBatch.emplace_back(szMethod, strParam);
    SC_MultiHttpPostDataStructure data(m_vecLastBatch, "doServiceArray");
    return CNetMethod::getMultiHttpPostData(data);
}

int CGUIFriendData::parseMultiJsonData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& root = pEngine->getRootJson();
    if (root.IsObject() && root.HasMember("code")) {
        const rapidjson::Value& code = root["code"];
        if (code.IsInt() && code.GetInt() > 900) {
            const char* szError = root.HasMember("errMsg") && root["errMsg"].IsString() ? root["errMsg"].GetString() : "";
            cocos2d::CCLog("Error response of getIncreaseFriends + getFriendRequestList interface!!! code=(%d), "
                           "errMsg=(%s)",
                           code.GetInt(), szError);
        }
        return 0;
    }
    if (m_vecLastBatch.size() != 3) return 0;
    int nAll = 1;
    for (const SC_HttpMethodAndParam& pair : m_vecLastBatch) {
        std::string strPart;
        CNetMethod::getResult_Json_ByMethod(strPart, szReply, pair.m_strMethod.c_str());
        // Every part is read, whatever the earlier ones gave.
        nAll &= partSucceeded(strPart);
    }
    return nAll;
}
