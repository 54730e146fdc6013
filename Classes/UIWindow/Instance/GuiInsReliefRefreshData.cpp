#include "UIWindow/Instance/GuiInsReliefRefreshData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/TeamInstance/GuiHeroTeamModel.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;

CGUIInsReliefRefreshData* CGUIInsReliefRefreshData::s_pShared = nullptr;

CGUIInsReliefRefreshData* CGUIInsReliefRefreshData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGUIInsReliefRefreshData();
        ns_PurgeRegistry::registerPurge("CGUIInsReliefRefreshData", &CGUIInsReliefRefreshData::purgeShared);
    }
    return s_pShared;
}

void CGUIInsReliefRefreshData::purgeShared()
{
    if (!s_pShared) return;
    CGUIInsReliefRefreshData* pOld = s_pShared;
    s_pShared = nullptr;
    pOld->release();
}

std::string CGUIInsReliefRefreshData::getInsReliefRefreshPostData()
{
    if (!CUserInfo::shared()->m_pUserInfo) {
        cocos2d::CCLog("CGUIInsReliefRefreshData::getInsReliefRefreshPostData: no player record");
        return std::string();
    }
    return CNetMethod::getUserIdPostData("refreshFriendCards");
}

int CGUIInsReliefRefreshData::parseServerReturnInsReliefRefreshData(void* pReply)
{
    m_strErrMsg.clear();
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return 0;
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        if (errMsg.IsString()) m_strErrMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrMsg.c_str());
        return 0;
    }
    CGuiHeroTeamModel::purgeShared();
    const rapidjson::Value& info = CNetMethod::getJsonValue_info(pEngine);
    // The server's new set replaces the old one whole; a success without the array names none,
    // so none is left: the old set is no longer what the server offers. Only "info"'s
    // "TNFriendCard" names cards: a list standing as "info" itself is no set of friend cards.
    const rapidjson::Value noCards;
    const rapidjson::Value& cards = info.IsObject() ? KVJsonEngine::getSubDictionary_json(info, "TNFriendCard") : noCards;
    if (!cards.IsArray())
        cocos2d::CCLog("CGUIInsReliefRefreshData::parseServerReturnInsReliefRefreshData: no friend-card array, no cards left");
    CUserData* pUserData = CUserData::shared();
    // The clear and every insert stand or fall together: a half-written list would show as a
    // refresh that worked, and a stop between clear and inserts would leave no relief at all.
    CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNFriendCard);
    bool bStored = false;
    {
        KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
        bStored = transaction.isOpen() && pUserData->clearRecTNFriendCard();
        for (rapidjson::SizeType i = 0; bStored && cards.IsArray() && i < cards.Size(); ++i) {
            const rapidjson::Value& element = cards[i];
            SC_TNFriendCard card;
            if (!element.IsObject() || !CUserDataTbl::parseJsonValue(pEngine, element, &card)) {
                cocos2d::CCLog("CGUIInsReliefRefreshData::parseServerReturnInsReliefRefreshData: a friend card does not "
                               "read, left out");
                continue;
            }
            bStored = pUserData->updateRecTNFriendCard(&card) == 1;
        }
        bStored = bStored && transaction.commit();
        if (!bStored) transaction.rollback();
    }
    if (!bStored) {
        // The rows are back as they were; the map follows them.
        pUserData->loadTable(TypeOfUserData_TNFriendCard, true);
        cocos2d::CCLog("CGUIInsReliefRefreshData::parseServerReturnInsReliefRefreshData: the friend cards could not be "
                       "stored, the previous ones kept");
        return 0;
    }
    return 1;
}
