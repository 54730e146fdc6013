#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"

#include <rapidjson/document.h>
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetMethod.h"
#include "UIWindow/Login/GuiLoginData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGuiPlayerAllData* s_pPlayerAllData = nullptr;

std::string userId()
{
    return CUserInfo::shared()->m_strTNUserID;
}
}  // namespace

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

std::string CGuiPlayerAllData::getUpdateUserPhotoPostData(const std::string& strPhoto)
{
    m_strErrMsg.clear();
    m_strPhoto = strPhoto;
    return ns_UIRequest::getPostData("updateUserPhoto", {{"TNUserID", userId()}, {"UserPhoto", strPhoto}});
}

std::string CGuiPlayerAllData::getRandomUserNameInfoPostData()
{
    m_strErrMsg.clear();
    return ns_UIRequest::getPostData("getUserNameInfo", {});
}

std::string CGuiPlayerAllData::getUpdateUserNamePostData(const std::string& strName)
{
    m_strErrMsg.clear();
    if (strName != m_strName) {
        if (strName.size() > c_nMaxNameBytes)
            return ns_UIRequest::getPostData("updateUserName", {{"TNUserID", userId()}});
        m_strName = strName;
    }
    return ns_UIRequest::getPostData("updateUserName", {{"TNUserID", userId()}, {"UserName", m_strName}});
}

std::string CGuiPlayerAllData::getRegisterPostData(const std::string& strName, const std::string& strPassword)
{
    m_strErrMsg.clear();
    return ns_UIRequest::getPostData("userAccountBinding",
                                     {{"TNUserID", userId()}, {"UserAccount", strName}, {"Password", strPassword}});
}

void CGuiPlayerAllData::keepError(const CUIReply& reply)
{
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return;
    }
    if (CNetMethod::getJsonValue_errMsg(reply.getEngine()).IsString()) m_strErrMsg = reply.getErrMsg();
    cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrMsg.c_str());
}

template <class Reader>
int CGuiPlayerAllData::parseReply(void* pReply, Reader readInfo)
{
    CUIReply reply(pReply);
    if (!reply.hasCode()) {
        cocos2d::CCLog("ERROR : CGuiPlayerAllData::parseReply() the reply has no code !!!");
        return 0;
    }
    if (reply.getCode() != 1) {
        keepError(reply);
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    if (info.IsObject()) readInfo(info);
    return 1;
}

int CGuiPlayerAllData::parseUpHandleJsonData(void* pReply)
{
    return parseReply(pReply, [](const rapidjson::Value&) {});
}

int CGuiPlayerAllData::parseHandleRandomUserNameJsonData(void* pReply)
{
    return parseReply(pReply, [this](const rapidjson::Value& info) {
        m_strName = KVJsonEngine::getStringValue_json(info, "UserName");
    });
}

int CGuiPlayerAllData::parseHandleUpdateUserNamePostData(void* pReply)
{
    m_bHasAntsCurrency = false;
    m_bHasGameCurrency = false;
    bool bRefused = false;
    const int nResult = parseReply(pReply, [this, &bRefused](const rapidjson::Value& info) {
        m_strServerName = KVJsonEngine::getStringValue_json(info, "UserName");
        // A currency the reply leaves out (or sends as null) is unknown, not zero: the caller keeps
        // the player's own. One given as a number or its decimal text is taken; anything else, or
        // a number the purse cannot hold, refuses the reply, since the server has charged.
        auto readCurrency = [&info, &bRefused](const char* szName, int& nValue, bool& bHas) {
            auto it = info.FindMember(szName);
            if (it == info.MemberEnd() || it->value.IsNull()) return;
            long long llValue = 0;
            if (!KVJsonEngine::getWholeNumber(it->value, &llValue) || !ns_UserInfo::isInRange(szName, llValue)) {
                cocos2d::CCLog("ERROR : CGuiPlayerAllData::parseHandleUpdateUserNamePostData() \"%s\" is no purse !!!",
                               szName);
                bRefused = true;
                return;
            }
            nValue = static_cast<int>(llValue);
            bHas = true;
        };
        readCurrency("AntsCurrency", m_nAntsCurrency, m_bHasAntsCurrency);
        readCurrency("GameCurrency", m_nGameCurrency, m_bHasGameCurrency);
    });
    // Accepted without "info": renamed to the name sent, the purse unknown (both currencies stay
    // unset); the engine has marked the device behind, and the catch-up brings the server's purse.
    if (nResult != 1 || !bRefused) return nResult;
    m_bHasAntsCurrency = false;
    m_bHasGameCurrency = false;
    return 0;
}

int CGuiPlayerAllData::parseRegisterPostData(void* pReply)
{
    bool bSaved = true;
    const int nResult = parseReply(pReply, [this, &bSaved](const rapidjson::Value& info) {
        const std::string strAccount = KVJsonEngine::getStringValue_json(info, "UserAccount");
        const std::string strPassword = KVJsonEngine::getStringValue_json(info, "Password");
        if (strAccount.empty() || strPassword.empty()) return;
        // The login's account takes the binding only once the account store has it: memory as disk.
        SC_RecAccount account = CGuiLoginData::shared()->getAccount();
        account.m_strAccountName = strAccount;
        account.m_strPwdMD5 = strPassword;
        bSaved = CLocalAccount::shared()->saveRecAccount(account);
        if (bSaved) {
            CGuiLoginData::shared()->getAccount() = account;
            return;
        }
        cocos2d::CCLog("ERROR : CGuiPlayerAllData::parseRegisterPostData() the account was not saved !!!");
        // The server bound the account the device could not keep: the player is told, and the
        // next login reads the server again.
        m_strErrMsg = ns_ReplyFailure::text();
    });
    return nResult == 1 && bSaved ? 1 : 0;
}
