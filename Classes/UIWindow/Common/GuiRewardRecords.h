#ifndef __GUI_REWARD_RECORDS_H__
#define __GUI_REWARD_RECORDS_H__

#include <initializer_list>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "modules/json/KVJsonEngine.h"

// The goods records a reward reply carries, read element by element into the user data store.
// A record is saved only when its element read and it has a key, so a damaged element never
// reaches the tables half-filled; the caller wraps a reply's writes in one transaction.
namespace ns_RewardRecords {

// The store's own reader for the record.
template <typename R>
bool readByStore(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& value, R* pRecord)
{
    return value.IsObject() && CUserDataTbl::parseJsonValue(pEngine, value, pRecord);
}

// Reads one record with read(value, &record) and saves it with save(&record) when the read
// succeeded and the key is not empty; false only when a save failed.
template <typename R, typename Read, typename Save>
bool saveOne(const rapidjson::Value& value, Read read, Save save)
{
    R record;
    if (!value.IsObject() || !read(value, &record)) return true;
    if (CUserDataTbl::getValuesSql(SC_UserRecordOf<R>::eTbl, &record).empty()) return true;
    return save(&record) == 1;
}

// The same for every element of the array member szSection of info (missing or not an array:
// nothing); false when a save failed.
template <typename R, typename Read, typename Save>
bool saveArray(const rapidjson::Value& info, const char* szSection, Read read, Save save)
{
    const rapidjson::Value& list = KelvoHelper::KVJsonEngine::getSubDictionary_json(info, szSection);
    if (!list.IsArray()) return true;
    bool bSaved = true;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        if (!saveOne<R>(list[i], read, save)) bSaved = false;
    return bSaved;
}

// The member as an int when it is one (the int stays as it was otherwise).
inline bool readInt(const rapidjson::Value& object, const char* szName, int* pOut)
{
    const rapidjson::Value& v = KelvoHelper::KVJsonEngine::getSubDictionary_json(object, szName);
    if (!v.IsInt()) return false;
    *pOut = v.GetInt();
    return true;
}

inline void createTables(std::initializer_list<KelvoDB::E_TblUserData> tables)
{
    for (KelvoDB::E_TblUserData eTbl : tables) CUserDataSql::createTblIfNotExist(eTbl);
}

// The player's currencies of the object through the player record's setters, gold first, each
// only when its member is a number; the caller holds the CUserInfoBatch.
inline void applyCurrencies(const rapidjson::Value& object)
{
    int nValue = 0;
    if (readInt(object, "GameCurrency", &nValue)) CUserInfo::shared()->setGameCurrency(nValue);
    if (readInt(object, "AntsCurrency", &nValue)) CUserInfo::shared()->setAntsCurrency(nValue);
}

// The sections several reward replies share, each read as the store reads it; false when a save
// failed. The caller has made the tables and holds the transaction.
inline bool saveStorage(const rapidjson::Value& info)
{
    return saveArray<SC_TNStorage>(
        info, "TNStorage",
        [](const rapidjson::Value& v, SC_TNStorage* p) {
            p->TNStorageID = KelvoHelper::KVJsonEngine::getStringValue_json(v, "TNStorageID");
            p->GoodsType = KelvoHelper::KVJsonEngine::getIntValue_json(v, "GoodsType");
            p->GoodsID = KelvoHelper::KVJsonEngine::getIntValue_json(v, "GoodsID");
            p->Amount = KelvoHelper::KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        },
        [](SC_TNStorage* p) { return CUserData::shared()->updateRecTNStorage(p); });
}

// Hero cards, exp cards and equipment through the store's own readers: a record the reader
// refuses would be stored half-filled, so it is skipped.
inline bool saveCardsAndEquipment(KelvoHelper::KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    auto byStore = [pEngine](const rapidjson::Value& v, auto* p) { return readByStore(pEngine, v, p); };
    CUserData* pUser = CUserData::shared();
    bool bSaved = saveArray<SC_TNUserHeroCards>(info, "TNUserHeroCards", byStore, [pUser](SC_TNUserHeroCards* p) {
        return pUser->updateRecTNUserHeroCards(p);
    });
    bSaved &= saveArray<SC_TNUserExpCards>(info, "TNUserExpCards", byStore,
                                           [pUser](SC_TNUserExpCards* p) { return pUser->updateRecTNUserExpCards(p); });
    bSaved &= saveArray<SC_TNUserEquipment>(info, "TNUserEquipment", byStore, [pUser](SC_TNUserEquipment* p) {
        return pUser->updateRecTNUserEquipment(p);
    });
    return bSaved;
}

// Skill card stacks, with the id and skill members named as the reply names them.
inline bool saveSkillCards(const rapidjson::Value& info, const char* szIdMember, const char* szSkillMember)
{
    return saveArray<SC_TNUserSkillCards>(
        info, "TNUserSkillCards",
        [szIdMember, szSkillMember](const rapidjson::Value& v, SC_TNUserSkillCards* p) {
            p->TNUserSkillCardsID = KelvoHelper::KVJsonEngine::getStringValue_json(v, szIdMember);
            p->SkillDefinitionID = KelvoHelper::KVJsonEngine::getIntValue_json(v, szSkillMember);
            p->Amount = KelvoHelper::KVJsonEngine::getIntValue_json(v, "Amount");
            return true;
        },
        [](SC_TNUserSkillCards* p) { return CUserData::shared()->updateRecTNUserSkillCards(p); });
}

// The reply's one achievement record.
inline bool saveAchievementRec(const rapidjson::Value& info)
{
    return saveOne<SC_TNAchievementRec>(
        KelvoHelper::KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec"),
        [](const rapidjson::Value& v, SC_TNAchievementRec* p) {
            p->TNAchievementRecID = KelvoHelper::KVJsonEngine::getStringValue_json(v, "TNAchievementRecID");
            p->AchievementType = KelvoHelper::KVJsonEngine::getIntValue_json(v, "AchievementType");
            p->PickupStage = KelvoHelper::KVJsonEngine::getIntValue_json(v, "PickupStage");
            p->AchievementStage = KelvoHelper::KVJsonEngine::getIntValue_json(v, "AchievementStage");
            return true;
        },
        [](SC_TNAchievementRec* p) { return CUserData::shared()->updateRecTNAchievementRec(p); });
}

}  // namespace ns_RewardRecords

#endif
