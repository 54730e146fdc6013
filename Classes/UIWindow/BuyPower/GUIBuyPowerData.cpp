#include "UIWindow/BuyPower/GUIBuyPowerData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/BuyPower/PickupReply.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CGUIBuyPowerData* CGUIBuyPowerData::s_pShared = nullptr;

CGUIBuyPowerData* CGUIBuyPowerData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGUIBuyPowerData();
        ns_PurgeRegistry::registerPurge("CGUIBuyPowerData", &CGUIBuyPowerData::purgeShared);
    }
    return s_pShared;
}

void CGUIBuyPowerData::purgeShared()
{
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

std::string CGUIBuyPowerData::getBuyPowerPostData()
{
    // A refusal without a text of its own must not show an older failure's message.
    m_strErrorMsg.clear();
    return ns_UIRequest::getPostData("buyPhysical", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"Num", 1}});
}

int CGUIBuyPowerData::parseBuyPowerJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!ns_PickupReply::readEnvelope(static_cast<const char*>(pReply), pEngine, pInfo, m_strErrorMsg)) return 0;
    // Bought without saying what it gave: nothing to keep, the catch-up brings stamina and purse.
    if (!pInfo->IsObject()) return 1;
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserOperationRec}, "CGUIBuyPowerData::parseBuyPowerJsonData");
    // A member the reply leaves out keeps its field; one that is no count refuses the reply.
    write.playerInt(*pInfo, "AntsCurrency", &CUserInfo::setAntsCurrency);
    write.playerInt(*pInfo, "PhysicalPower", &CUserInfo::setPhysicalPower);
    write.playerInt(*pInfo, "GameCurrency", &CUserInfo::setGameCurrency);
    // A damaged element is passed over rather than failing the purchase the server has made.
    ns_RewardRecords::saveArray<SC_TNUserOperationRec>(write, *pInfo, "TNUserOperationRec",
                                                       [pEngine](const rapidjson::Value& v, SC_TNUserOperationRec* p) {
                                                           return ns_RewardRecords::readByStore(pEngine, v, p);
                                                       });
    if (write.finish()) return 1;
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}

std::string CGUIBuyPowerData::getGainDailyPowerPostData()
{
    m_strErrorMsg.clear();
    return CNetMethod::getUserIdPostData("getDailyStaminaPickup");
}

int CGUIBuyPowerData::parseGainPowerJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!ns_PickupReply::readEnvelope(static_cast<const char*>(pReply), pEngine, pInfo, m_strErrorMsg)) return 0;
    if (!CUserInfo::shared()->m_pUserInfo) return 1;
    // Picked up without saying what: stamina and pickup time stay until the catch-up brings them.
    if (!pInfo->IsObject()) return 1;
    // No rows: the unit keeps the two fields and their one save together.
    CUserDataReplyWrite write({}, "CGUIBuyPowerData::parseGainPowerJsonData");
    write.playerInt(*pInfo, "PhysicalPower", &CUserInfo::setPhysicalPower);
    write.playerValue(KVJsonEngine::getStringValue_json(*pInfo, "StaminaPickupTime"), &CUserInfo::setStaminaPickupTime);
    if (write.finish()) return 1;
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
