#include "UIWindow/Common/GuiRewardRecordWriter.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
// One element through the store's reader of its record (see ns_RewardRecords::saveOne).
template <typename R, typename Save>
bool saveAs(KVJsonEngine* pEngine, const rapidjson::Value& element, Save save)
{
    return ns_RewardRecords::saveOne<R>(
        element, [pEngine](const rapidjson::Value& v, R* p) { return ns_RewardRecords::readByStore(pEngine, v, p); },
        [&save](R* p) { return save(CUserData::shared(), p); });
}
}  // namespace

CGuiRewardRecords::CGuiRewardRecords(const char* szOwner, std::initializer_list<E_TblUserData> tables)
    : m_szOwner(szOwner)
{
    for (E_TblUserData eTbl : tables) CUserDataSql::createTblIfNotExist(eTbl);
    m_pTransaction.reset(new CKVSqliteTransaction(LDBT_UserData));
}

CGuiRewardRecords::~CGuiRewardRecords()
{
    commit();
}

bool CGuiRewardRecords::saveElement(KVJsonEngine* pEngine, const rapidjson::Value& element, E_TblUserData eTbl)
{
    switch (eTbl) {
        case TblUserData_TNStorage:
            return saveAs<SC_TNStorage>(pEngine, element, [](CUserData* p, SC_TNStorage* r) { return p->updateRecTNStorage(r); });
        case TblUserData_TNUserHeroCards:
            return saveAs<SC_TNUserHeroCards>(pEngine, element, [](CUserData* p, SC_TNUserHeroCards* r) {
                return p->updateRecTNUserHeroCards(r);
            });
        case TblUserData_TNUserExpCards:
            return saveAs<SC_TNUserExpCards>(pEngine, element, [](CUserData* p, SC_TNUserExpCards* r) {
                return p->updateRecTNUserExpCards(r);
            });
        case TblUserData_TNUserSkillCards:
            return saveAs<SC_TNUserSkillCards>(pEngine, element, [](CUserData* p, SC_TNUserSkillCards* r) {
                return p->updateRecTNUserSkillCards(r);
            });
        case TblUserData_TNUserEquipment:
            return saveAs<SC_TNUserEquipment>(pEngine, element, [](CUserData* p, SC_TNUserEquipment* r) {
                return p->updateRecTNUserEquipment(r);
            });
        case TblUserData_TNUserSymbol:
            return saveAs<SC_TNUserSymbol>(pEngine, element,
                                           [](CUserData* p, SC_TNUserSymbol* r) { return p->updateRecTNUserSymbol(r); });
        case TblUserData_TNAchievementRec:
            return saveAs<SC_TNAchievementRec>(pEngine, element, [](CUserData* p, SC_TNAchievementRec* r) {
                return p->updateRecTNAchievementRec(r);
            });
        case TblUserData_TN7DayGiftPickupRec:
            return saveAs<SC_TN7DayGiftPickupRec>(pEngine, element, [](CUserData* p, SC_TN7DayGiftPickupRec* r) {
                return p->updateRecTN7DayGiftPickupRec(r);
            });
        case TblUserData_UserPickupGiftRec:
            return saveAs<SC_UserPickupGiftRec>(pEngine, element, [](CUserData* p, SC_UserPickupGiftRec* r) {
                return p->updateRecUserPickupGiftRec(r);
            });
        default:
            cocos2d::CCLog("%s: no reward records of table %d", m_szOwner, static_cast<int>(eTbl));
            return true;
    }
}

void CGuiRewardRecords::saveArray(KVJsonEngine* pEngine, const rapidjson::Value& info, const char* szMember,
                                  E_TblUserData eTbl)
{
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, szMember);
    if (!list.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        if (!saveElement(pEngine, list[i], eTbl)) m_bWritten = false;
}

void CGuiRewardRecords::saveObject(KVJsonEngine* pEngine, const rapidjson::Value& info, const char* szMember,
                                   E_TblUserData eTbl)
{
    const rapidjson::Value& element = KVJsonEngine::getSubDictionary_json(info, szMember);
    if (element.IsObject() && !saveElement(pEngine, element, eTbl)) m_bWritten = false;
}

bool CGuiRewardRecords::commit()
{
    if (m_bDone) return m_bWritten;
    m_bDone = true;
    if (m_pTransaction->isOpen() && !(m_bWritten && m_pTransaction->commit())) {
        m_pTransaction->rollback();
        m_bWritten = false;
    }
    if (!m_bWritten) cocos2d::CCLog("%s: the reply's records could not be saved", m_szOwner);
    return m_bWritten;
}

void CGuiRewardRecords::applyPurse(const rapidjson::Value& user)
{
    if (!user.IsObject()) return;
    CUserInfoBatch batch;
    const rapidjson::Value& ants = KVJsonEngine::getSubDictionary_json(user, "AntsCurrency");
    const rapidjson::Value& game = KVJsonEngine::getSubDictionary_json(user, "GameCurrency");
    if (ants.IsInt()) CUserInfo::shared()->setAntsCurrency(ants.GetInt());
    if (game.IsInt()) CUserInfo::shared()->setGameCurrency(game.GetInt());
}
