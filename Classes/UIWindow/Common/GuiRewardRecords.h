#ifndef __GUI_REWARD_RECORDS_H__
#define __GUI_REWARD_RECORDS_H__

#include <climits>
#include <initializer_list>
#include <map>
#include <rapidjson/document.h>
#include <string>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataSchema.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "modules/json/KVJsonEngine.h"

// The records a reply hands out, read element by element and changed in the reply's one
// CUserDataReplyWrite through the store's own setters. A record is changed only when its element
// read and it has a key, so a damaged element never reaches the tables half-filled; a failed
// change makes the whole reply fail when the caller finishes the write.
namespace ns_RewardRecords {

// The store's own map and setter of each record type a reply carries (own cards, equipment and
// teams, not a friend's).
#define REWARD_RECORDS_OWN(Record, Map, Setter)                                                        \
    inline std::map<std::string, Record*>& ownMap(const Record*) { return CUserData::shared()->Map; } \
    inline int ownSave(Record* p) { return CUserData::shared()->Setter(p); }
REWARD_RECORDS_OWN(SC_TNUserHeroCards, m_mapTNUserHeroCards, updateRecTNUserHeroCards)
REWARD_RECORDS_OWN(SC_TNUserEquipment, m_mapTNUserEquipment, updateRecTNUserEquipment)
REWARD_RECORDS_OWN(SC_TNUserExpCards, m_mapTNUserExpCards, updateRecTNUserExpCards)
REWARD_RECORDS_OWN(SC_TNUserSkillCards, m_mapTNUserSkillCards, updateRecTNUserSkillCards)
REWARD_RECORDS_OWN(SC_TNCardTeam, m_mapUserCardTeam, updateRecUserCardTeam)
REWARD_RECORDS_OWN(SC_TNStorage, m_mapTNStorage, updateRecTNStorage)
REWARD_RECORDS_OWN(SC_TNUserSymbol, m_mapTNUserSymbol, updateRecTNUserSymbol)
REWARD_RECORDS_OWN(SC_TNAchievementRec, m_mapTNAchievementRec, updateRecTNAchievementRec)
REWARD_RECORDS_OWN(SC_TNDailyRewardRec, m_mapTNDailyRewardRec, updateRecTNDailyRewardRec)
REWARD_RECORDS_OWN(SC_TNUserOperationRec, m_mapTNUserOperationRec, updateRecTNUserOperationRec)
REWARD_RECORDS_OWN(SC_TNUserLoginBonus, m_mapTNUserLoginBonus, updateRecTNUserLoginBonus)
REWARD_RECORDS_OWN(SC_TN7DayGiftPickupRec, m_mapTN7DayGiftPickupRec, updateRecTN7DayGiftPickupRec)
REWARD_RECORDS_OWN(SC_UserPickupGiftRec, m_mapUserPickupGiftRec, updateRecUserPickupGiftRec)
REWARD_RECORDS_OWN(SC_TNFriends, m_mapTNFriends, updateRecTNFriends)
REWARD_RECORDS_OWN(SC_TNFriendCard, m_mapTNFriendCard, updateRecTNFriendCard)
REWARD_RECORDS_OWN(SC_TNWorshipRec, m_mapTNWorshipRec, updateRecTNWorshipRec)
REWARD_RECORDS_OWN(SC_Monthcard_log, m_mapMonthcard_log, updateRecMonthcard_log)
REWARD_RECORDS_OWN(SC_TNStarBoxAwardPickup, m_mapTNStarBoxAwardPickup, updateRecTNStarBoxAwardPickup)
#undef REWARD_RECORDS_OWN

// The record stored through its setter in the write; a record without a key is left out.
template <typename R>
bool saveRecord(CUserDataReplyWrite& write, R& record)
{
    return write.change(ownMap(&record), userRecordKey(record), [&record] { return ownSave(&record); });
}

// The key's record deleted through the store's deleter in the write; a key the store does not
// hold is already gone.
template <typename V>
bool deleteHeld(CUserDataReplyWrite& write, std::map<std::string, V*>& map, const std::string& strKey,
                int (CUserData::*pfnDelete)(const char*))
{
    if (strKey.empty() || map.find(strKey) == map.end()) return true;
    return write.change(map, strKey, [&strKey, pfnDelete] { return (CUserData::shared()->*pfnDelete)(strKey.c_str()); });
}

// The store's own reader for the record.
template <typename R>
bool readByStore(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value, R* pRecord)
{
    return value.IsObject() && CUserDataTbl::parseJsonValue(pEngine, value, pRecord);
}

// Reads one record with read(value, &record) and saves it when the read succeeded; false only
// when the save failed.
template <typename R, typename Read>
bool saveOne(CUserDataReplyWrite& write, const rapidjson::Value& value, Read read)
{
    R record;
    if (!value.IsObject() || !read(value, &record)) return true;
    return saveRecord(write, record);
}

// The same for every element of the array member szSection of info (missing or not an array:
// nothing); the count of records read.
template <typename R, typename Read>
int saveArray(CUserDataReplyWrite& write, const rapidjson::Value& info, const char* szSection, Read read)
{
    const rapidjson::Value& list = KelvoHelper::KVJsonEngine::getSubDictionary_json(info, szSection);
    int nRead = 0;
    for (rapidjson::SizeType i = 0; list.IsArray() && i < list.Size(); ++i) {
        R record;
        if (!list[i].IsObject() || !read(list[i], &record)) continue;
        ++nRead;
        saveRecord(write, record);
    }
    return nRead;
}

// saveArray with the store's own reader. An object the reader refuses holds a count no record
// can (a negative or huge amount or level): the reply is refused whole.
template <typename R>
int saveArrayByStore(CUserDataReplyWrite& write, KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info,
                     const char* szSection)
{
    return saveArray<R>(write, info, szSection, [&write, pEngine, szSection](const rapidjson::Value& v, R* p) {
        if (readByStore(pEngine, v, p)) return true;
        if (pEngine) write.refuse(std::string("a record of \"") + szSection + "\" holds no count");
        return false;
    });
}

// The six goods sections a reply hands out (storage, hero cards, experience and skill cards,
// equipment, symbols), in that order, each read by the store's own reader.
inline void saveGoodsByStore(CUserDataReplyWrite& write, KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    saveArrayByStore<SC_TNStorage>(write, pEngine, info, "TNStorage");
    saveArrayByStore<SC_TNUserHeroCards>(write, pEngine, info, "TNUserHeroCards");
    saveArrayByStore<SC_TNUserExpCards>(write, pEngine, info, "TNUserExpCards");
    saveArrayByStore<SC_TNUserSkillCards>(write, pEngine, info, "TNUserSkillCards");
    saveArrayByStore<SC_TNUserEquipment>(write, pEngine, info, "TNUserEquipment");
    saveArrayByStore<SC_TNUserSymbol>(write, pEngine, info, "TNUserSymbol");
}

// The member as an int when it is a number or its decimal text an int can hold (the int stays as
// it was otherwise).
inline bool readInt(const rapidjson::Value& object, const char* szName, int* pOut)
{
    long long llValue = 0;
    if (!KelvoHelper::KVJsonEngine::getWholeNumber(KelvoHelper::KVJsonEngine::getSubDictionary_json(object, szName),
                                                   &llValue) ||
        llValue < INT_MIN || llValue > INT_MAX)
        return false;
    *pOut = static_cast<int>(llValue);
    return true;
}

// The player's currencies of the object, gold first; a missing one keeps its value, one that is
// no whole number or is negative refuses the reply.
inline void applyCurrencies(CUserDataReplyWrite& write, const rapidjson::Value& object)
{
    write.playerInt(object, "GameCurrency", &CUserInfo::setGameCurrency);
    write.playerInt(object, "AntsCurrency", &CUserInfo::setAntsCurrency);
}

// The sections several reward replies share, each read as the store reads it; an amount no
// count can be refuses the reply.
inline void saveStorage(CUserDataReplyWrite& write, const rapidjson::Value& info)
{
    saveArray<SC_TNStorage>(write, info, "TNStorage", [&write](const rapidjson::Value& v, SC_TNStorage* p) {
        p->TNStorageID = KelvoHelper::KVJsonEngine::getStringValue_json(v, "TNStorageID");
        p->GoodsType = KelvoHelper::KVJsonEngine::getIntValue_json(v, "GoodsType");
        p->GoodsID = KelvoHelper::KVJsonEngine::getIntValue_json(v, "GoodsID");
        long long llAmount = 0;
        if (!KelvoHelper::KVJsonEngine::getWholeNumber(KelvoHelper::KVJsonEngine::getSubDictionary_json(v, "Amount"),
                                                       &llAmount))
            llAmount = 0;
        if (!ns_UserInfo::isCount(llAmount)) {
            write.refuse("a storage amount is no count");
            return false;
        }
        p->Amount = static_cast<int>(llAmount);
        return true;
    });
}

// Hero cards, exp cards and equipment through the store's own readers: a record the reader
// refuses would be stored half-filled, so it is skipped.
inline void saveCardsAndEquipment(CUserDataReplyWrite& write, KelvoHelper::KVJsonEngine* pEngine,
                                  const rapidjson::Value& info)
{
    saveArrayByStore<SC_TNUserHeroCards>(write, pEngine, info, "TNUserHeroCards");
    saveArrayByStore<SC_TNUserExpCards>(write, pEngine, info, "TNUserExpCards");
    saveArrayByStore<SC_TNUserEquipment>(write, pEngine, info, "TNUserEquipment");
}

// Skill card stacks, with the id and skill members named as the reply names them.
inline void saveSkillCards(CUserDataReplyWrite& write, const rapidjson::Value& info, const char* szIdMember,
                           const char* szSkillMember)
{
    saveArray<SC_TNUserSkillCards>(
        write, info, "TNUserSkillCards", [szIdMember, szSkillMember](const rapidjson::Value& v, SC_TNUserSkillCards* p) {
            p->TNUserSkillCardsID = KelvoHelper::KVJsonEngine::getStringValue_json(v, szIdMember);
            p->SkillDefinitionID = KelvoHelper::KVJsonEngine::getIntValue_json(v, szSkillMember);
            p->Amount = KelvoHelper::KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        });
}

// An achievement record read member by member.
inline bool readAchievementRec(const rapidjson::Value& v, SC_TNAchievementRec* p)
{
    p->TNAchievementRecID = KelvoHelper::KVJsonEngine::getStringValue_json(v, "TNAchievementRecID");
    p->AchievementType = KelvoHelper::KVJsonEngine::getIntValue_json(v, "AchievementType");
    p->PickupStage = KelvoHelper::KVJsonEngine::getIntValue_json(v, "PickupStage");
    p->AchievementStage = KelvoHelper::KVJsonEngine::getIntValue_json(v, "AchievementStage");
    return true;
}

// The reply's one achievement record.
inline void saveAchievementRec(CUserDataReplyWrite& write, const rapidjson::Value& info)
{
    saveOne<SC_TNAchievementRec>(write, KelvoHelper::KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec"),
                                 readAchievementRec);
}

// An operation record read member by member.
inline bool readOperationRec(const rapidjson::Value& v, SC_TNUserOperationRec* p)
{
    p->TNUserOperationRecID = KelvoHelper::KVJsonEngine::getStringValue_json(v, "TNUserOperationRecID");
    p->OperationType = KelvoHelper::KVJsonEngine::getIntValue_json(v, "OperationType");
    p->OperationTime = KelvoHelper::KVJsonEngine::getStringValue_json(v, "OperationTime");
    p->Amount = KelvoHelper::KVJsonEngine::getIntValue_json(v, "Amount");
    return true;
}

// A daily-reward record read member by member.
inline bool readDailyRewardRec(const rapidjson::Value& v, SC_TNDailyRewardRec* p)
{
    p->TNDailyRewardRecID = KelvoHelper::KVJsonEngine::getStringValue_json(v, "TNDailyRewardRecID");
    p->DailyActivityDefinitionID = KelvoHelper::KVJsonEngine::getIntValue_json(v, "DailyActivityDefinitionID");
    p->ActivityType = KelvoHelper::KVJsonEngine::getIntValue_json(v, "ActivityType");
    p->ActivityAmount = KelvoHelper::KVJsonEngine::getIntValue_json(v, "ActivityAmount");
    p->ActivityTime = KelvoHelper::KVJsonEngine::getStringValue_json(v, "ActivityTime");
    p->PickupTime = KelvoHelper::KVJsonEngine::getStringValue_json(v, "PickupTime");
    return true;
}

}  // namespace ns_RewardRecords

#endif
