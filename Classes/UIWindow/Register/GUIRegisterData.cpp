#include "UIWindow/Register/GUIRegisterData.h"

#include <ctime>
#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIRequest.h"
#include "base/CCConsole.h"
#include "modules/time/KVTime.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
CGUIRegisterData* s_pRegisterData = nullptr;
}

CGUIRegisterData* CGUIRegisterData::shared()
{
    if (!s_pRegisterData) {
        s_pRegisterData = new CGUIRegisterData();
        ns_PurgeRegistry::registerPurge("CGUIRegisterData", &CGUIRegisterData::purgeShared);
    }
    return s_pRegisterData;
}

void CGUIRegisterData::purgeShared()
{
    if (!s_pRegisterData) return;
    s_pRegisterData->release();
    s_pRegisterData = nullptr;
}

CGUIRegisterData::~CGUIRegisterData() = default;

std::string CGUIRegisterData::getRegisterPostData()
{
    return ns_UIRequest::getPostData("userLoginBonus", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}});
}

int CGUIRegisterData::JudgeRegisterToday()
{
    tm now = {};
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 0;
    const std::string strMonth = std::to_string(now.tm_mon + 1);
    const SC_TNUserLoginBonus* pBonus = CUserData::shared()->getSCTNUserLoginBonus(strMonth.c_str());
    if (!pBonus || pBonus->LastPickupTime.empty()) return 1;
    return KelvoHelper::CKVTime::compareTimeRange(pBonus->LastPickupTime, KelvoHelper::CKVTime::E_TimeRange_GameDay) == -1
               ? 1
               : 0;
}

int CGUIRegisterData::parseServerReturnRegisterData(void* pReply)
{
    using namespace ns_RewardRecords;
    CNetLocalPool pool;
    CUIReply reply(pReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() != 1) {
        cocos2d::CCLog("Error UIWindow!!!(%s)", reply.getErrMsg());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    if (!info.IsObject()) return 1;

    KVJsonEngine* pEngine = reply.getEngine();
    CUserData* pUser = CUserData::shared();
    auto byStore = [pEngine](const rapidjson::Value& v, auto* p) { return readByStore(pEngine, v, p); };
    createTables({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                  TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                  TblUserData_TNDailyRewardRec, TblUserData_TNUserLoginBonus});
    CKVSqliteTransaction transaction(LDBT_UserData);
    CUserInfoBatch batch;
    bool bSaved = true;
    // Hero cards, exp cards and symbols the reader refuses would be stored half-filled: skipped.
    switch (KVJsonEngine::getIntValue_json(info, "GoodsType")) {
        case 1:
            bSaved &= saveArray<SC_TNUserHeroCards>(info, "TNUserHeroCards", byStore, [pUser](SC_TNUserHeroCards* p) {
                return pUser->updateRecTNUserHeroCards(p);
            });
            break;
        case 2:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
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
            break;
        case 3:
            bSaved &= saveArray<SC_TNUserExpCards>(info, "TNUserExpCards", byStore, [pUser](SC_TNUserExpCards* p) {
                return pUser->updateRecTNUserExpCards(p);
            });
            break;
        case 4:
            bSaved &= saveArray<SC_TNUserSkillCards>(
                info, "TNUserSkillCards",
                [](const rapidjson::Value& v, SC_TNUserSkillCards* p) {
                    p->TNUserSkillCardsID = KVJsonEngine::getStringValue_json(v, "TNUserSkillCardsID");
                    p->SkillDefinitionID = KVJsonEngine::getIntValue_json(v, "SkillDefinitionID");
                    p->Amount = KVJsonEngine::getIntValue_json(v, "Amount");
                    return true;
                },
                [pUser](SC_TNUserSkillCards* p) { return pUser->updateRecTNUserSkillCards(p); });
            break;
        case 6:
        case 7:
        case 9: {
            // A currency the reply leaves out keeps its value rather than turning into 0.
            int nValue = 0;
            if (readInt(info, "AntsCurrency", &nValue)) CUserInfo::shared()->setAntsCurrency(nValue);
            if (readInt(info, "GameCurrency", &nValue)) CUserInfo::shared()->setGameCurrency(nValue);
            const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
            if (KVJsonEngine::getIntValue_json(info, "GoodsType") == 6 && user.IsObject()) applyCurrencies(user);
            break;
        }
        case 15:
            bSaved &= saveArray<SC_TNUserEquipment>(info, "TNUserEquipment", byStore, [pUser](SC_TNUserEquipment* p) {
                return pUser->updateRecTNUserEquipment(p);
            });
            break;
        case 18:
            bSaved &= saveArray<SC_TNUserSymbol>(info, "TNUserSymbol", byStore,
                                                 [pUser](SC_TNUserSymbol* p) { return pUser->updateRecTNUserSymbol(p); });
            break;
        default:
            break;
    }
    bSaved &= saveArray<SC_TNDailyRewardRec>(info, "TNDailyRewardRec", byStore, [pUser](SC_TNDailyRewardRec* p) {
        return pUser->updateRecTNDailyRewardRec(p);
    });
    const rapidjson::Value& bonus = KVJsonEngine::getSubDictionary_json(info, "TNUserLoginBonus");
    if (bonus.IsObject()) {
        m_loginBonus.TNUserLoginBonusID = KVJsonEngine::getStringValue_json(bonus, "TNUserLoginBonusID");
        m_loginBonus.CurrentYearAndMonth = KVJsonEngine::getStringValue_json(bonus, "CurrentYearAndMonth");
        m_loginBonus.PickupAmount = KVJsonEngine::getIntValue_json(bonus, "PickupAmount");
        m_loginBonus.LastPickupTime = KVJsonEngine::getStringValue_json(bonus, "LastPickupTime");
        if (m_loginBonus.TNUserLoginBonusID.empty())
            cocos2d::CCLog("CGUIRegisterData::parseServerReturnRegisterData: a login bonus without a key is not stored");
        else if (pUser->updateRecTNUserLoginBonus(&m_loginBonus) != 1)
            bSaved = false;
    }
    if (transaction.isOpen() && !(bSaved && transaction.commit())) {
        transaction.rollback();
        cocos2d::CCLog("CGUIRegisterData::parseServerReturnRegisterData: the reply's records could not be saved");
    }
    return 1;
}
