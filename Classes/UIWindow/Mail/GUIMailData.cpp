#include "UIWindow/Mail/GUIMailData.h"

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGUIMailData* s_pMailData = nullptr;
}

CGUIMailData* CGUIMailData::shared()
{
    if (!s_pMailData) {
        s_pMailData = new CGUIMailData();
        ns_PurgeRegistry::registerPurge("CGUIMailData", &CGUIMailData::purgeShared);
    }
    return s_pMailData;
}

void CGUIMailData::purgeShared()
{
    if (!s_pMailData) return;
    s_pMailData->release();
    s_pMailData = nullptr;
}

CGUIMailData::~CGUIMailData() = default;

std::string CGUIMailData::getMailAttachPostData(const std::string& strTNUserEmailID)
{
    return ns_UIRequest::getPostData("userGetEmailReward", {{"TNUserID", CUserInfo::shared()->m_strTNUserID},
                                                            {"TNUserEmailID", strTNUserEmailID}});
}

std::string CGUIMailData::getDepositDataPostData()
{
    return ns_UIRequest::getPostData("getEmailDepositDataInfo", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

int CGUIMailData::parseServerReturnGetMailAttachData(void* pReply)
{
    using namespace ns_RewardRecords;
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (reply.getCode() != 1) {
        cocos2d::CCLog("Error UIWindow!!!(%s)", reply.getErrMsg());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    CUserData* pUser = CUserData::shared();
    createTables({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                  TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                  TblUserData_TNAchievementRec});
    CKVSqliteTransaction transaction(LDBT_UserData);
    bool bSaved = true;
    bSaved &= saveArray<SC_TNStorage>(
        info, "TNStorage",
        [](const rapidjson::Value& v, SC_TNStorage* p) {
            p->TNStorageID = KVJsonEngine::getStringValue_json(v, "TNStorageID");
            p->GoodsType = KVJsonEngine::getIntValue_json(v, "GoodsType");
            p->GoodsID = KVJsonEngine::getIntValue_json(v, "GoodsID");
            p->Amount = KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        },
        [pUser](SC_TNStorage* p) { return pUser->updateRecTNStorage(p); });
    bSaved &= saveArray<SC_TNUserHeroCards>(
        info, "TNUserHeroCards",
        [pEngine](const rapidjson::Value& v, SC_TNUserHeroCards* p) { return readByStore(pEngine, v, p); },
        [pUser](SC_TNUserHeroCards* p) { return pUser->updateRecTNUserHeroCards(p); });
    bSaved &= saveArray<SC_TNUserExpCards>(
        info, "TNUserExpCards",
        [pEngine](const rapidjson::Value& v, SC_TNUserExpCards* p) { return readByStore(pEngine, v, p); },
        [pUser](SC_TNUserExpCards* p) { return pUser->updateRecTNUserExpCards(p); });
    bSaved &= saveArray<SC_TNUserSkillCards>(
        info, "TNUserSkillCards",
        [](const rapidjson::Value& v, SC_TNUserSkillCards* p) {
            p->TNUserSkillCardsID = KVJsonEngine::getStringValue_json(v, "TNUserSkillCardsID");
            p->SkillDefinitionID = KVJsonEngine::getIntValue_json(v, "SkillDefinitionID");
            p->Amount = KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        },
        [pUser](SC_TNUserSkillCards* p) { return pUser->updateRecTNUserSkillCards(p); });
    // An equipment record the reader refuses would be stored half-filled: it is skipped.
    bSaved &= saveArray<SC_TNUserEquipment>(
        info, "TNUserEquipment",
        [pEngine](const rapidjson::Value& v, SC_TNUserEquipment* p) { return readByStore(pEngine, v, p); },
        [pUser](SC_TNUserEquipment* p) { return pUser->updateRecTNUserEquipment(p); });
    bSaved &= saveArray<SC_TNUserSymbol>(
        info, "TNUserSymbol",
        [](const rapidjson::Value& v, SC_TNUserSymbol* p) {
            p->TNUserSymbolID = KVJsonEngine::getStringValue_json(v, "TNUserSymbolID");
            p->SymbolDefinitionID = KVJsonEngine::getIntValue_json(v, "SymbolDefinitionID");
            p->Amount = KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        },
        [pUser](SC_TNUserSymbol* p) { return pUser->updateRecTNUserSymbol(p); });
    bSaved &= saveOne<SC_TNAchievementRec>(
        KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec"),
        [](const rapidjson::Value& v, SC_TNAchievementRec* p) {
            p->TNAchievementRecID = KVJsonEngine::getStringValue_json(v, "TNAchievementRecID");
            p->AchievementType = KVJsonEngine::getIntValue_json(v, "AchievementType");
            p->PickupStage = KVJsonEngine::getIntValue_json(v, "PickupStage");
            p->AchievementStage = KVJsonEngine::getIntValue_json(v, "AchievementStage");
            return true;
        },
        [pUser](SC_TNAchievementRec* p) { return pUser->updateRecTNAchievementRec(p); });
    if (transaction.isOpen() && !(bSaved && transaction.commit())) {
        transaction.rollback();
        cocos2d::CCLog("CGUIMailData::parseServerReturnGetMailAttachData: the reply's records could not be saved");
    }

    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (user.IsObject()) {
        CUserInfoBatch batch;
        applyCurrencies(user);
    }
    return 1;
}
