#include "UIWindow/BuyGold/GuiBuyGoldData.h"

#include <rapidjson/document.h>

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
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;

namespace {
CGuiBuyGoldData* s_pBuyGoldData = nullptr;
}

CGuiBuyGoldData* CGuiBuyGoldData::shared()
{
    if (!s_pBuyGoldData) {
        s_pBuyGoldData = new CGuiBuyGoldData();
        ns_PurgeRegistry::registerPurge("CGuiBuyGoldData", &CGuiBuyGoldData::purgeShared);
    }
    return s_pBuyGoldData;
}

void CGuiBuyGoldData::purgeShared()
{
    if (!s_pBuyGoldData) return;
    s_pBuyGoldData->release();
    s_pBuyGoldData = nullptr;
}

std::string CGuiBuyGoldData::getBuyGoldPostData(int num)
{
    return ns_UIRequest::getPostData("buyGameCurrency", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"Num", num}});
}

int CGuiBuyGoldData::parseServerReturnGetBuyGoldData(void* pReply)
{
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() != 1) {
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(reply.getEngine()->getRootJson(), "errMsg");
        if (errMsg.IsString()) m_strErrorMsg = errMsg.GetString();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    if (!info.IsObject()) return 1;

    // A currency the reply leaves out, or sends as anything but a number, stays as it is.
    {
        CUserInfoBatch batch;
        const rapidjson::Value& ants = KVJsonEngine::getSubDictionary_json(info, "AntsCurrency");
        const rapidjson::Value& game = KVJsonEngine::getSubDictionary_json(info, "GameCurrency");
        if (ants.IsInt()) CUserInfo::shared()->setAntsCurrency(ants.GetInt());
        if (game.IsInt()) CUserInfo::shared()->setGameCurrency(game.GetInt());
    }

    CUserData* pUser = CUserData::shared();
    CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNUserOperationRec);
    CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNDailyRewardRec);
    KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
    bool bWritten = true;
    int nRewards = 0;
    const rapidjson::Value& recs = KVJsonEngine::getSubDictionary_json(info, "TNUserOperationRec");
    if (recs.IsArray()) {
        for (rapidjson::SizeType i = 0; i < recs.Size(); ++i) {
            SC_TNUserOperationRec rec;
            if (!recs[i].IsObject() || !CUserDataTbl::parseJsonValue(reply.getEngine(), recs[i], &rec)) continue;
            if (rec.TNUserOperationRecID.empty()) continue;
            if (pUser->updateRecTNUserOperationRec(&rec) != 1) bWritten = false;
        }
    }
    const rapidjson::Value& rewards = KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec");
    if (rewards.IsArray()) {
        for (rapidjson::SizeType i = 0; i < rewards.Size(); ++i) {
            SC_TNDailyRewardRec rec;
            if (!rewards[i].IsObject() || !CUserDataTbl::parseJsonValue(reply.getEngine(), rewards[i], &rec)) continue;
            if (rec.TNDailyRewardRecID.empty()) continue;
            if (pUser->updateRecTNDailyRewardRec(&rec) != 1) bWritten = false;
            ++nRewards;
        }
    }
    if (transaction.isOpen() && !(bWritten && transaction.commit())) {
        transaction.rollback();
        cocos2d::CCLog("CGuiBuyGoldData::parseServerReturnGetBuyGoldData: the reply's records could not be saved");
    }
    for (int i = 0; i < nRewards; ++i) CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    return 1;
}
