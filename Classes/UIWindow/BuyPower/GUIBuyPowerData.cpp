#include "UIWindow/BuyPower/GUIBuyPowerData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/BuyPower/PickupReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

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
    if (!pInfo->IsObject()) return 1;
    if (CUserInfo::shared()->m_pUserInfo) {
        // A member the reply leaves out, or sends as anything but a number, keeps its field.
        CUserInfoBatch batch;
        const rapidjson::Value& ants = KVJsonEngine::getSubDictionary_json(*pInfo, "AntsCurrency");
        const rapidjson::Value& power = KVJsonEngine::getSubDictionary_json(*pInfo, "PhysicalPower");
        const rapidjson::Value& game = KVJsonEngine::getSubDictionary_json(*pInfo, "GameCurrency");
        if (ants.IsInt()) CUserInfo::shared()->setAntsCurrency(ants.GetInt());
        if (power.IsInt()) CUserInfo::shared()->setPhysicalPower(power.GetInt());
        if (game.IsInt()) CUserInfo::shared()->setGameCurrency(game.GetInt());
    }
    const rapidjson::Value& recs = KVJsonEngine::getSubDictionary_json(*pInfo, "TNUserOperationRec");
    if (!recs.IsArray() || recs.Empty()) return 1;
    // The purchase is applied by now: a damaged element is passed over rather than reported as
    // a failure, which would invite the player to buy a second time.
    CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNUserOperationRec);
    KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
    bool bWritten = true;
    for (rapidjson::SizeType i = 0; i < recs.Size(); ++i) {
        SC_TNUserOperationRec rec;
        if (!recs[i].IsObject() || !CUserDataTbl::parseJsonValue(pEngine, recs[i], &rec)) continue;
        if (rec.TNUserOperationRecID.empty()) continue;
        if (CUserData::shared()->updateRecTNUserOperationRec(&rec) != 1) bWritten = false;
    }
    if (transaction.isOpen() && !(bWritten && transaction.commit())) {
        transaction.rollback();
        cocos2d::CCLog("CGUIBuyPowerData::parseBuyPowerJsonData: the operation records could not be saved");
    }
    return 1;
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
    SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (pRecord && pInfo->IsObject()) {
        ns_PickupReply::takeInt(*pInfo, "PhysicalPower", pRecord->m_nPhysicalPower);
        pRecord->m_strStaminaPickupTime = KVJsonEngine::getStringValue_json(*pInfo, "StaminaPickupTime");
        // One save for the whole reply.
        CUserInfo::shared()->saveData_UserInfo();
    }
    return 1;
}
