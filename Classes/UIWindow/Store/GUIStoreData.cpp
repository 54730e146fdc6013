#include "UIWindow/Store/GUIStoreData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGUIStoreData* s_pStoreData = nullptr;

const std::string& storeUserId()
{
    return CUserInfo::shared()->m_strTNUserID;
}
}  // namespace

CGUIStoreData* CGUIStoreData::shared()
{
    if (!s_pStoreData) {
        s_pStoreData = new CGUIStoreData();
        ns_PurgeRegistry::registerPurge("CGUIStoreData", &CGUIStoreData::purgeShared);
    }
    return s_pStoreData;
}

void CGUIStoreData::purgeShared()
{
    if (!s_pStoreData) return;
    s_pStoreData->release();
    s_pStoreData = nullptr;
}

CGUIStoreData::~CGUIStoreData() = default;

std::string CGUIStoreData::getStorePostData(std::string strTNShoppingStoreID)
{
    cocos2d::CCLog("CGUIStoreData::getStorePostData");
    return ns_UIRequest::getPostData("buyGoods", {{"TNUserID", storeUserId()}, {"TNShoppingStoreID", strTNShoppingStoreID}});
}

std::string CGUIStoreData::getRefreshStorePostData()
{
    cocos2d::CCLog("CGUIStoreData::getRefreshStorePostData");
    return ns_UIRequest::getPostData("refreshShop", {{"TNUserID", storeUserId()}});
}

int CGUIStoreData::parseJsonData(void* pReply)
{
    CShopData::shared()->parseJsonData(pReply);
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.check("refreshShop")) return 0;
    const rapidjson::Value& info = reply.getInfo();
    if (!info.IsObject()) return 1;

    // A reply that leaves the diamonds out keeps the purse as it is.
    const rapidjson::Value& ants = KVJsonEngine::getSubDictionary_json(info, "AntsCurrency");
    if (ants.IsInt()) {
        CUserInfoBatch batch;
        CUserInfo::shared()->setAntsCurrency(ants.GetInt());
    }
    CUIWindowManager::shared()->postEvent(E_UIWND_MainScene_V2, 3);

    const rapidjson::Value& recs = KVJsonEngine::getSubDictionary_json(info, "TNUserOperationRec");
    // Only the first record counts; one that is not an object is skipped like a missing section.
    if (!recs.IsArray() || recs.Empty() || !recs[0].IsObject()) return 1;
    SC_TNUserOperationRec rec;
    if (!CUserDataTbl::parseJsonValue(reply.getEngine(), recs[0], &rec) || rec.TNUserOperationRecID.empty()) {
        cocos2d::CCLog("update Reflash failed");
        return 1;
    }
    CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNUserOperationRec);
    KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
    if (!CUserData::shared()->updateRecTNUserOperationRec(&rec) || (transaction.isOpen() && !transaction.commit())) {
        transaction.rollback();
        cocos2d::CCLog("update Reflash failed");
    }
    return 1;
}

int CGUIStoreData::decideToEnterStore()
{
    CShopData* pShop = CShopData::shared();
    long now = 0;
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 0;
    const long long llNow = now;
    return llNow > pShop->VaidateStartTime && llNow < pShop->VaidateEndTime ? 1 : 0;
}
