#include "UIWindow/BuyPower/GUIBuyPowerData.h"

#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/BuyPower/PickupReply.h"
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

std::string CGUIBuyPowerData::getGainDailyPowerPostData()
{
    return CNetMethod::getUserIdPostData("getDailyStaminaPickup");
}

int CGUIBuyPowerData::parseGainPowerJsonData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!ns_PickupReply::readEnvelope(static_cast<const char*>(pReply), pEngine, pInfo, m_strErrorMsg)) return 0;
    SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (pRecord && pInfo->IsObject()) {
        ns_PickupReply::takeInt(*pInfo, "PhysicalPower", pRecord->m_nPhysicalPower);
        pRecord->m_strStaminaPickupTime = KVJsonEngine::getStringValue_json(*pInfo, "StaminaPickupTime");
        // One save for the whole reply.
        CUserInfo::shared()->saveData_UserInfo();
    }
    return 1;
}
