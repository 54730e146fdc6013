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
    bSaved &= saveStorage(info);
    bSaved &= saveCardsAndEquipment(pEngine, info);
    bSaved &= saveSkillCards(info, "TNUserSkillCardsID", "SkillDefinitionID");
    bSaved &= saveArray<SC_TNUserSymbol>(
        info, "TNUserSymbol",
        [](const rapidjson::Value& v, SC_TNUserSymbol* p) {
            p->TNUserSymbolID = KVJsonEngine::getStringValue_json(v, "TNUserSymbolID");
            p->SymbolDefinitionID = KVJsonEngine::getIntValue_json(v, "SymbolDefinitionID");
            p->Amount = KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        },
        [pUser](SC_TNUserSymbol* p) { return pUser->updateRecTNUserSymbol(p); });
    bSaved &= saveAchievementRec(info);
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
