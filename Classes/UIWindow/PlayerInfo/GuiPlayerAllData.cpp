#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"

#include <memory>
#include <rapidjson/document.h>
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGuiPlayerAllData* s_pPlayerAllData = nullptr;
}

CGuiPlayerAllData* CGuiPlayerAllData::shared()
{
    if (!s_pPlayerAllData) {
        s_pPlayerAllData = new CGuiPlayerAllData();
        ns_PurgeRegistry::registerPurge("CGuiPlayerAllData", &CGuiPlayerAllData::purgeShared);
    }
    return s_pPlayerAllData;
}

void CGuiPlayerAllData::purgeShared()
{
    delete s_pPlayerAllData;
    s_pPlayerAllData = nullptr;
}

std::string CGuiPlayerAllData::getRegisterPostData(const std::string& strName, const std::string& strPassword)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    const std::string strUserId = CUserInfo::shared()->m_strTNUserID;
    pEngine->addMember("TNUserID", strUserId.c_str(), *param);
    pEngine->addMember("UserAccount", strName.c_str(), *param);
    pEngine->addMember("Password", strPassword.c_str(), *param);
    SC_HttpPostDataStructure data("userAccountBinding", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

int CGuiPlayerAllData::parseRegisterPostData(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    CNetLocalPool pool;
    KVJsonEngine* pEngine = (szReply && *szReply) ? KVJsonEngine::create(szReply) : nullptr;
    if (pEngine) {
        const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
        const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
        if (code.IsInt() && code.GetInt() == 1 && info.IsObject()) {
            const std::string strAccount = KVJsonEngine::getStringValue_json(info, "UserAccount");
            const std::string strPassword = KVJsonEngine::getStringValue_json(info, "Password");
            if (!strAccount.empty() && !strPassword.empty()) {
                SC_RecAccount& account = CGuiLoginData::shared()->getAccount();
                account.m_strAccountName = strAccount;
                account.m_strPwdMD5 = strPassword;
                if (!CLocalAccount::shared()->saveRecAccount(account)) {
                    cocos2d::CCLog("ERROR : CGuiPlayerAllData::parseRegisterPostData() the account was not saved !!!");
                }
            }
            return 1;
        }
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        m_strErrMsg = errMsg.IsString() ? std::string(errMsg.GetString(), errMsg.GetStringLength()) : std::string();
    } else {
        m_strErrMsg.clear();
    }
    cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrMsg.c_str());
    return 0;
}
