/*
 * Builds the request that claims one finished gift step and applies the server's reply to the
 * player's data. Building the body empties the error text; parsing the reply then either puts
 * purse and record changes through one CGuiRewardRecords commit or leaves a message behind
 * getErrorMsg. The single instance is created on first use and given up through the purge
 * registry.
 */
#include "UIWindow/FavoriteActivity/GuiFavoriteActivityData.h"

#include <rapidjson/document.h>

#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecordWriter.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGuiFavoriteActivityData* s_pFavoriteActivityData = nullptr;
}

CGuiFavoriteActivityData* CGuiFavoriteActivityData::shared()
{
    if (!s_pFavoriteActivityData) {
        s_pFavoriteActivityData = new CGuiFavoriteActivityData();
        // Registered at each creation, so an instance made after a purge can be purged as well.
        ns_PurgeRegistry::registerPurge("CGuiFavoriteActivityData", &CGuiFavoriteActivityData::purgeShared);
    }
    return s_pFavoriteActivityData;
}

void CGuiFavoriteActivityData::purgeShared()
{
    if (!s_pFavoriteActivityData) return;
    s_pFavoriteActivityData->release();
    // Back to null, so a second purge does nothing and the next shared() builds a new instance.
    s_pFavoriteActivityData = nullptr;
}

std::string CGuiFavoriteActivityData::getFavoriteActivityPostData(const char* szUserPickupGiftRecID)
{
    m_strErrorMsg.clear();
    return ns_UIRequest::getPostData("gainUserPickupGift", {{"TNUserID", CUserInfo::shared()->m_strTNUserID},
                                                            {"UserPickupGiftRecID", szUserPickupGiftRecID}});
}

int CGuiFavoriteActivityData::parseServerReturnFavoriteActivityData(void* pReply)
{
    // Declared before the reply, so the pool is destroyed after it.
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() != 1) {
        // Without a text errMsg the message stays as the request builder left it, which is empty.
        const rapidjson::Value& errMsg = KVJsonEngine::getSubDictionary_json(reply.getEngine()->getRootJson(), "errMsg");
        if (errMsg.IsString()) m_strErrorMsg = errMsg.GetString();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // An accepted reply with no info object has nothing to store and still counts as applied.
    if (!info.IsObject()) return 1;
    KVJsonEngine* pEngine = reply.getEngine();
    // The seven tables named here are the ones the saveArray calls below fill; keep both lists in
    // step.
    CGuiRewardRecords records("CGuiFavoriteActivityData::parseServerReturnFavoriteActivityData",
                              {TblUserData_UserPickupGiftRec, TblUserData_TNUserHeroCards, TblUserData_TNStorage,
                               TblUserData_TNUserExpCards, TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment,
                               TblUserData_TNUserSymbol});
    records.applyPurse(KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    records.saveArray(pEngine, info, "UserPickupGiftRec", TblUserData_UserPickupGiftRec);
    records.saveArray(pEngine, info, "TNUserHeroCards", TblUserData_TNUserHeroCards);
    records.saveArray(pEngine, info, "TNStorage", TblUserData_TNStorage);
    records.saveArray(pEngine, info, "TNUserExpCards", TblUserData_TNUserExpCards);
    records.saveArray(pEngine, info, "TNUserSkillCards", TblUserData_TNUserSkillCards);
    records.saveArray(pEngine, info, "TNUserEquipment", TblUserData_TNUserEquipment);
    records.saveArray(pEngine, info, "TNUserSymbol", TblUserData_TNUserSymbol);
    if (records.commit()) return 1;
    m_strErrorMsg = ns_ReplyFailure::text();
    return 0;
}
