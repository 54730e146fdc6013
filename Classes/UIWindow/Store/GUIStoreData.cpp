#include "UIWindow/Store/GUIStoreData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/ShopData/ShopData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "modules/time/KVTime.h"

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
    // The server's new list is the one it sells from, whatever becomes of the purse below.
    CShopData::shared()->parseJsonData(pReply);
    m_strErrorMsg.clear();
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.check("refreshShop")) return 0;
    const rapidjson::Value& info = reply.getInfo();
    if (!info.IsObject()) {
        // Refreshed without saying to what: the list held is no longer the one the server sells
        // from, so the store asks for it when it opens again; the catch-up brings the purse.
        CShopData* pShop = CShopData::shared();
        pShop->VaidateStartTime = -1;
        pShop->VaidateEndTime = -1;
        return 1;
    }

    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserOperationRec}, "CGUIStoreData::parseJsonData");
    // A reply that leaves the diamonds out keeps the purse as it is.
    write.playerInt(info, "AntsCurrency", &CUserInfo::setAntsCurrency);
    const rapidjson::Value& recs = KVJsonEngine::getSubDictionary_json(info, "TNUserOperationRec");
    // Only the first record counts; one that is not an object is skipped like a missing section.
    if (recs.IsArray() && !recs.Empty() && recs[0].IsObject()) {
        SC_TNUserOperationRec rec;
        if (!CUserDataTbl::parseJsonValue(reply.getEngine(), recs[0], &rec) || rec.TNUserOperationRecID.empty())
            cocos2d::CCLog("update Reflash failed");
        else
            ns_RewardRecords::saveRecord(write, rec);
    }
    write.onSuccess([] { CUIWindowManager::shared()->postEvent(E_UIWND_MainScene_V2, 3); });
    if (write.finish()) return 1;
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}

int CGUIStoreData::decideToEnterStore()
{
    CShopData* pShop = CShopData::shared();
    long now = 0;
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 0;
    const long long llNow = now;
    return llNow > pShop->VaidateStartTime && llNow < pShop->VaidateEndTime ? 1 : 0;
}
