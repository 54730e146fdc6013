/*
 * Builds the signed bodies of the three login requests and takes in the reply they share. A valid
 * reply fills the one account record that the login window, the log-out and the data resets work
 * on. The reply's text is kept as well, because its gift records can be stored only later, when
 * the per-user storage is open; dealWithUserPickupGiftRec then reads the text a second time and
 * drops it. The instance is made on first use and can be purged, after which the next call of
 * shared makes a new one with an empty account.
 */
#include "UIWindow/Login/GuiLoginData.h"

#include <memory>
#include <rapidjson/document.h>
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "GameState/GameStateSeams.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/TarnelsDelegate.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGuiLoginData* s_pLoginData = nullptr;

// The signed "doService" body of one method whose parameters are all texts, in the given order.
std::string buildTextRequest(const char* szMethod, std::initializer_list<std::pair<const char*, const std::string*>> members)
{
    // Opened before the engine is created and in scope until the body is returned; the engine is
    // not deleted here.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    // An empty string stands for no request throughout these builders, and requestInitUser tests
    // for it.
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    // The list holds pointers to the callers' strings, which outlive this call. Passing c_str()
    // means a value ends at its first zero byte.
    for (const auto& member : members) pEngine->addMember(member.first, member.second->c_str(), *param);
    // The parameters are turned into JSON text first and go into the post structure as a string
    // beside the method's name.
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}
// The log-out and the local-data resets of the game states reach the account through these.
std::string loginUserId()
{
    // Reads the pointer instead of calling shared, so asking for the id before a login or after a
    // purge gives an empty text and does not create an instance.
    return s_pLoginData ? s_pLoginData->getAccount().m_strTNUserID : std::string();
}
// Empties the record in place, so references from getAccount stay valid; with no instance there is
// nothing to clear.
void clearLoginAccount()
{
    if (s_pLoginData) s_pLoginData->getAccount().clear();
}
}  // namespace

CGuiLoginData* CGuiLoginData::shared()
{
    if (!s_pLoginData) {
        s_pLoginData = new CGuiLoginData();
        ns_PurgeRegistry::registerPurge("CGuiLoginData", &CGuiLoginData::purgeShared);
        // The hooks are plain functions that stay set after a purge, which is why both test the
        // pointer for null.
        ns_GameStateSeams::setLoginDataHooks(&loginUserId, &clearLoginAccount);
    }
    return s_pLoginData;
}

// References taken from getAccount end with the instance. The pointer must go back to null, or
// shared and the two hooks would use the deleted object.
void CGuiLoginData::purgeShared()
{
    delete s_pLoginData;
    s_pLoginData = nullptr;
}

std::string CGuiLoginData::getPostData_initializeUserByDeviceID(const std::string& strDeviceID)
{
    if (strDeviceID.empty()) return std::string();
    return buildTextRequest("initializeUserByDeviceID", {{"DeviceID", &strDeviceID}});
}

std::string CGuiLoginData::getPostData_userLogin(const std::string& strAccount, const std::string& strPwdMD5)
{
    if (strAccount.empty() || strPwdMD5.empty()) return std::string();
    return buildTextRequest("userLogin", {{"UserAccount", &strAccount}, {"Password", &strPwdMD5}});
}

std::string CGuiLoginData::getPostData_sdkLogin(const std::string& strDeviceID, const std::string& strChannel,
                                                const std::string& strPlatformUserId, const std::string& strSession)
{
    // All four values are required. On the wire the channel is named RegChannel and the platform's
    // user id UserID, and the server method is initializeUser.
    if (strDeviceID.empty() || strChannel.empty() || strPlatformUserId.empty() || strSession.empty()) {
        return std::string();
    }
    return buildTextRequest("initializeUser", {{"DeviceID", &strDeviceID},
                                               {"RegChannel", &strChannel},
                                               {"UserID", &strPlatformUserId},
                                               {"Session", &strSession}});
}

bool CGuiLoginData::handleResponse_InitUser(const char* szReply)
{
    if (!szReply || !*szReply) return false;
    return parseJsonData_InitUser(szReply);
}

bool CGuiLoginData::parseJsonData_InitUser(const char* szText)
{
    if (!szText || !*szText) return false;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szText);
    if (!pEngine) return false;
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    if (!info.IsObject()) return false;
    // Kept for dealWithUserPickupGiftRec, replacing the text of an earlier reply. The tests above
    // ensure that it held an info object.
    m_strInitUserReply = szText;
    const std::string strUserId = KVJsonEngine::getStringValue_json(info, "TNUserID");
    const std::string strKey = KVJsonEngine::getStringValue_json(info, "EncryptionKey");
    const int nFlag = KVJsonEngine::getIntValue_json(info, "Flag", 0);
    const std::string strLastLogin = KVJsonEngine::getStringValue_json(info, "LastLoginTime");
    // A Flag that is missing reads as 0 and goes through the same range test, which keeps the cast
    // below between the enum's New and Existing values. LastLoginTime is not required and may be
    // empty.
    if (strUserId.empty() || strKey.empty() || nFlag < eAccSource_New || nFlag > eAccSource_Existing) {
        cocos2d::CCLog("ERROR : CGuiLoginData::parseJsonData_InitUser() TNUserID, EncryptionKey or Flag(%d) is invalid !!!",
                       nFlag);
        return false;
    }
    // Nothing is written until every check has passed, so a refused reply leaves the earlier
    // account, source and last login time as they were.
    m_stAccount.m_strTNUserID = strUserId;
    m_stAccount.m_strUserNetKey = strKey;
    CUserInfo::shared()->setAccSource(static_cast<E_AccSource>(nFlag));
    CTarnelsDelegate::shared()->setLastLoginTime(strLastLogin.c_str());
    return true;
}

void CGuiLoginData::dealWithUserPickupGiftRec()
{
    if (!m_strInitUserReply.empty()) {
        CNetLocalPool pool;
        KVJsonEngine* pEngine = KVJsonEngine::create(m_strInitUserReply.c_str());
        // A null value stands in whenever a step fails, so a text that does not parse or has no
        // info object ends quietly at the IsArray test.
        const rapidjson::Value& info = pEngine ? CNetMethod::getJsonValue_info(pEngine) : KVJsonEngine::getNullValue();
        const rapidjson::Value& gifts =
            info.IsObject() ? KVJsonEngine::getSubDictionary_json(info, "UserPickupGiftRec") : KVJsonEngine::getNullValue();
        if (gifts.IsArray()) {
            for (rapidjson::SizeType i = 0; i < gifts.Size(); ++i) {
                const rapidjson::Value& item = gifts[i];
                // A bad entry costs only itself: of three entries whose second is a plain number,
                // the first and third are still stored. Number fields that are missing become 0.
                if (!item.IsObject()) continue;
                SC_UserPickupGiftRec rec;
                rec.UserPickupGiftRecID = KVJsonEngine::getStringValue_json(item, "UserPickupGiftRecID");
                rec.GiftType = KVJsonEngine::getIntValue_json(item, "GiftType", 0);
                rec.AwardStep = KVJsonEngine::getIntValue_json(item, "AwardStep", 0);
                rec.Cumulate = KVJsonEngine::getIntValue_json(item, "Cumulate", 0);
                rec.FinishFlag = KVJsonEngine::getIntValue_json(item, "FinishFlag", 0);
                rec.FinishTime = KVJsonEngine::getStringValue_json(item, "FinishTime");
                rec.PickupTime = KVJsonEngine::getStringValue_json(item, "PickupTime");
                if (!CUserData::shared()->updateRecUserPickupGiftRec(&rec)) {
                    cocos2d::CCLog("ERROR : CGuiLoginData::dealWithUserPickupGiftRec() record %s not stored !!!",
                                   rec.UserPickupGiftRecID.c_str());
                }
            }
        }
    }
    // Cleared even when records were refused or none were found, so one reply is worked through
    // once and a second call does nothing.
    m_strInitUserReply.clear();
}
