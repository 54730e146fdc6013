/*
 * Saves the rows and currencies of a reward reply through one shared write. saveArray and
 * saveObject pick elements out of the JSON, saveElement turns the table number into a record type,
 * and saveAs reads and stores the record. Failures gather in m_write, so the caller learns the
 * outcome from commit, which must come after all the saves.
 */
#include "UIWindow/Common/GuiRewardRecordWriter.h"

#include "UIWindow/Common/GuiRewardRecords.h"
#include "base/CCConsole.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {
// The result of saveOne is dropped because a failed save is remembered by the write and shows in
// commit. An element the reader refuses is skipped without failing the reply, unlike in
// saveArrayByStore.
template <typename R>
void saveAs(CUserDataReplyWrite& write, KVJsonEngine* pEngine, const rapidjson::Value& element)
{
    ns_RewardRecords::saveOne<R>(
        write, element, [pEngine](const rapidjson::Value& v, R* p) { return ns_RewardRecords::readByStore(pEngine, v, p); });
}
}  // namespace

// The owner pointer is stored, not copied, so the text must outlive this object; a string literal
// does.
CGuiRewardRecords::CGuiRewardRecords(const char* szOwner, std::initializer_list<E_TblUserData> tables)
    : m_szOwner(szOwner), m_write(tables, szOwner)
{
}

// A further table needs a case here and its own map and setter among the overloads in
// GuiRewardRecords.h.
void CGuiRewardRecords::saveElement(KVJsonEngine* pEngine, const rapidjson::Value& element, E_TblUserData eTbl)
{
    switch (eTbl) {
        case TblUserData_TNStorage:
            return saveAs<SC_TNStorage>(m_write, pEngine, element);
        case TblUserData_TNUserHeroCards:
            return saveAs<SC_TNUserHeroCards>(m_write, pEngine, element);
        case TblUserData_TNUserExpCards:
            return saveAs<SC_TNUserExpCards>(m_write, pEngine, element);
        case TblUserData_TNUserSkillCards:
            return saveAs<SC_TNUserSkillCards>(m_write, pEngine, element);
        case TblUserData_TNUserEquipment:
            return saveAs<SC_TNUserEquipment>(m_write, pEngine, element);
        case TblUserData_TNUserSymbol:
            return saveAs<SC_TNUserSymbol>(m_write, pEngine, element);
        case TblUserData_TNAchievementRec:
            return saveAs<SC_TNAchievementRec>(m_write, pEngine, element);
        case TblUserData_TN7DayGiftPickupRec:
            return saveAs<SC_TN7DayGiftPickupRec>(m_write, pEngine, element);
        case TblUserData_UserPickupGiftRec:
            return saveAs<SC_UserPickupGiftRec>(m_write, pEngine, element);
        default:
            // An unlisted table is logged and passed over; it does not refuse the reply, so the
            // other rows can still be committed.
            cocos2d::CCLog("%s: no reward records of table %d", m_szOwner, static_cast<int>(eTbl));
            return;
    }
}

void CGuiRewardRecords::saveArray(KVJsonEngine* pEngine, const rapidjson::Value& info, const char* szMember,
                                  E_TblUserData eTbl)
{
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, szMember);
    // The array test guards Size and the indexing, so a missing member means no rounds. In a list
    // of object, number, object, the first and third are handed on to be saved and the number is
    // skipped.
    for (rapidjson::SizeType i = 0; list.IsArray() && i < list.Size(); ++i) saveElement(pEngine, list[i], eTbl);
}

void CGuiRewardRecords::saveObject(KVJsonEngine* pEngine, const rapidjson::Value& info, const char* szMember,
                                   E_TblUserData eTbl)
{
    const rapidjson::Value& element = KVJsonEngine::getSubDictionary_json(info, szMember);
    if (element.IsObject()) saveElement(pEngine, element, eTbl);
}

void CGuiRewardRecords::applyPurse(const rapidjson::Value& user)
{
    // The setters are handed to the write instead of being called here, so the purse stands or
    // falls with the rows.
    m_write.playerInt(user, "AntsCurrency", &CUserInfo::setAntsCurrency);
    m_write.playerInt(user, "GameCurrency", &CUserInfo::setGameCurrency);
}
