#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/BuyPower/PickupReply.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CGuiBuyDiamondData* CGuiBuyDiamondData::s_pShared = nullptr;

CGuiBuyDiamondData* CGuiBuyDiamondData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiBuyDiamondData();
        ns_PurgeRegistry::registerPurge("CGuiBuyDiamondData", &CGuiBuyDiamondData::purgeShared);
    }
    return s_pShared;
}

void CGuiBuyDiamondData::purgeShared()
{
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

std::string CGuiBuyDiamondData::getMonthCardDiamondPostData()
{
    return CNetMethod::getUserIdPostData("getMonthCardAward");
}

int CGuiBuyDiamondData::parseMonthCardDiamondData(void* pReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!ns_PickupReply::readEnvelope(static_cast<const char*>(pReply), pEngine, pInfo, m_strErrorMsg)) return 0;
    if (!pInfo->IsObject()) return 1;
    SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (pRecord) {
        ns_PickupReply::takeInt(*pInfo, "AntsCurrency", pRecord->m_nAntsCurrency);
        ns_PickupReply::takeInt(*pInfo, "GameCurrency", pRecord->m_nGameCurrency);
        CUserInfo::shared()->saveData_UserInfo();
    }
    m_nNewCurrency = KVJsonEngine::getIntValue_json(*pInfo, "NewCurrency", 0);
    const rapidjson::Value& log = KVJsonEngine::getSubDictionary_json(*pInfo, "Monthcard_log");
    if (log.IsObject()) {
        SC_Monthcard_log record;
        record.TNUserID = KVJsonEngine::getStringValue_json(log, "TNUserID");
        record.MonthCardExpiredTime2 = KVJsonEngine::getStringValue_json(log, "MonthCardExpiredTime2");
        record.LastPickupTime2 = KVJsonEngine::getStringValue_json(log, "LastPickupTime2");
        record.MonthCardExpiredTime = KVJsonEngine::getStringValue_json(log, "MonthCardExpiredTime");
        record.LastPickupTime1 = KVJsonEngine::getStringValue_json(log, "LastPickupTime1");
        CUserData::shared()->updateRecMonthcard_log(&record);
    }
    return 1;
}
