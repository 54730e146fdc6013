#include "UIWindow/Lottery/GuiLotteryEntryData.h"

#include <memory>

#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGuiLotteryEntryData* s_pLotteryEntryData = nullptr;
}

CGuiLotteryEntryData* CGuiLotteryEntryData::shared()
{
    if (!s_pLotteryEntryData) {
        s_pLotteryEntryData = new CGuiLotteryEntryData();
        ns_PurgeRegistry::registerPurge("CGuiLotteryEntryData", &CGuiLotteryEntryData::purgeShared);
    }
    return s_pLotteryEntryData;
}

void CGuiLotteryEntryData::purgeShared()
{
    if (!s_pLotteryEntryData) return;
    s_pLotteryEntryData->m_liveToken.invalidate();
    s_pLotteryEntryData->release();
    s_pLotteryEntryData = nullptr;
}

CGuiLotteryEntryData::CGuiLotteryEntryData()
{
    ns_Liveness::enrol(this, m_liveToken);
}

CGuiLotteryEntryData::~CGuiLotteryEntryData()
{
    ns_Liveness::withdraw(this);
}

std::string CGuiLotteryEntryData::getPostData()
{
    if (!CUserInfo::shared()->m_pUserInfo) return std::string();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    SC_HttpPostDataStructure data("getUserLotteryInfo", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

int CGuiLotteryEntryData::parseJsonData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return 0;
    if (code.GetInt() == 1) return 1;
    if (code.GetInt() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    const rapidjson::Value& root = pEngine->getRootJson();
    const char* szError = "";
    if (root.IsObject() && root.HasMember("errMsg") && root["errMsg"].IsString()) szError = root["errMsg"].GetString();
    cocos2d::CCLog("Error UIWindow!!!(%s)", szError);
    return 0;
}

void CGuiLotteryEntryData::setGuideLottery(const char* szReply)
{
    m_strGuideReply = szReply ? szReply : "";
    m_bGuideLottery = true;
}
