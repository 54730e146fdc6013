// The sync reply's sections read into the pool's holders, and the apply step that writes the
// held records into the user data store and the player record.

#include "DataPool/InstanceSyncData/InstanceSyncData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// One array of user records into a map keyed by the record's own key. Lenient: a record that
// does not read, or whose key is held already, is skipped. Strict: it ends the read with false,
// the records inserted before staying held. A member that is no array reads nothing.
template <typename V>
bool readRecordArray(KVJsonEngine* pEngine, const rapidjson::Value& parent, const char* szKey,
                     std::map<std::string, V*>& map, bool bStrict)
{
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(parent, szKey);
    if (!array.IsArray()) return true;
    // The loop owns pRecord until the map takes it, so each way out of a turn either deletes it or
    // inserts it.
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        V* pRecord = new V();
        // The test for a held key comes second because the key is meaningful only once
        // parseJsonValue has filled the record; a failed read ends the condition before
        // userRecordKey is called.
        if (!CUserDataTbl::parseJsonValue(pEngine, array[i], pRecord) || map.count(userRecordKey(*pRecord))) {
            delete pRecord;
            // With records keyed A, B, A, C, a strict read stops at the second A with A and B held
            // and C not looked at, while a lenient read drops the second A and ends with A, B and
            // C.
            if (bStrict) return false;
            continue;
        }
        map.insert(std::make_pair(userRecordKey(*pRecord), pRecord));
    }
    return true;
}

// Unlike readRecordArray, a member that is no array fails the read here. An empty array succeeds
// and leaves the map as it was, and elements that are not objects are passed over without failing
// it.
bool readStatuses(const rapidjson::Value& info, std::map<std::string, SC_InstanceSync_SyncStatus*>& map)
{
    const rapidjson::Value& array = KVJsonEngine::getSubDictionary_json(info, "SyncStatus");
    if (!array.IsArray()) return false;
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        const rapidjson::Value& item = array[i];
        if (!item.IsObject()) continue;
        SC_InstanceSync_SyncStatus* pStatus = new SC_InstanceSync_SyncStatus();
        pStatus->FileID = KVJsonEngine::getStringValue_json(item, "FileID", "");
        pStatus->SyncResult = KVJsonEngine::getIntValue_json(item, "SyncResult", 0);
        pStatus->LastFileID = KVJsonEngine::getStringValue_json(item, "LastFileID", "");
        // The map owns the status only if the insert took place. When the FileID is already held,
        // insert leaves the first status standing and reports false, so the newcomer must be freed
        // here or it would leak.
        if (!map.insert(std::make_pair(pStatus->FileID, pStatus)).second) delete pStatus;
    }
    return true;
}

// Lines are appended in the order of the reply and none are merged, so two lines with the same
// GoodsType and GoodsID both stay. The caller passes the list of a fresh record, which therefore
// stays empty when there is no "AwardGoods" array.
void readGoodsLines(const rapidjson::Value& item, std::vector<SC_InstanceSync_AwardGoods>& lines)
{
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(item, "AwardGoods");
    if (!goods.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < goods.Size(); ++i) {
        SC_InstanceSync_AwardGoods line;
        line.GoodsType = KVJsonEngine::getIntValue_json(goods[i], "GoodsType", 0);
        line.GoodsID = KVJsonEngine::getIntValue_json(goods[i], "GoodsID", 0);
        line.Amount = KVJsonEngine::getIntValue_json(goods[i], "Amount", 0);
        line.GoodsStar = KVJsonEngine::getIntValue_json(goods[i], "GoodsStar", 0);
        line.GoodsLevel = KVJsonEngine::getIntValue_json(goods[i], "GoodsLevel", 0);
        lines.push_back(line);
    }
}

// Shared by both show-info types, which only need to have these three members in common. Each
// total takes 0 as its default.
template <typename ShowInfo>
void readTotals(const rapidjson::Value& view, ShowInfo& show)
{
    show.TotalExp = KVJsonEngine::getIntValue_json(view, "TotalExp", 0);
    show.TotalGolden = KVJsonEngine::getIntValue_json(view, "TotalGolden", 0);
    show.PhysicalPower = KVJsonEngine::getIntValue_json(view, "PhysicalPower", 0);
}

// The "ViewGoods" section into a new show-info holder, in the place of the one held: the totals
// and one line per record, the family's own keys read by readOwnKeys. False when the section is
// missing.
template <typename ShowInfo, typename ReadOwnKeys>
bool readViewGoods(const rapidjson::Value& info, ShowInfo*& pShow, ReadOwnKeys readOwnKeys)
{
    const rapidjson::Value& view = KVJsonEngine::getSubDictionary_json(info, "ViewGoods");
    if (!view.IsObject()) return false;
    // A summary read again replaces the held one.
    delete pShow;
    // pShow is a reference to the caller's member pointer, so the new holder belongs to the pool
    // from this line on, even if the list below turns out to be absent.
    pShow = new ShowInfo();
    readTotals(view, *pShow);
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(view, "DataList");
    // The totals alone make an acceptable section: without a "DataList" array the holder stays
    // with an empty list and the result is still true.
    if (!list.IsArray()) return true;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& item = list[i];
        // The element type is taken from the holder's own DataList, so one loop builds
        // SC_InstanceSync_SingleInfo or SC_ActInsSync_SingleInfo, and readOwnKeys must accept a
        // reference to that same type.
        typename decltype(pShow->DataList)::value_type single;
        single.SyncResult = KVJsonEngine::getIntValue_json(item, "SyncResult", 0);
        readOwnKeys(item, single);
        single.PhysicalPower = KVJsonEngine::getIntValue_json(item, "PhysicalPower", 0);
        single.Golden = KVJsonEngine::getIntValue_json(item, "Golden", 0);
        single.Exp = KVJsonEngine::getIntValue_json(item, "Exp", 0);
        single.Stars = KVJsonEngine::getIntValue_json(item, "Stars", 0);
        single.PlayTime = KVJsonEngine::getStringValue_json(item, "PlayTime", "");
        readGoodsLines(item, single.AwardGoods);
        // The list stores a copy, so the goods lines must already be in single at this point;
        // anything set on it afterwards would be lost.
        pShow->DataList.push_back(single);
    }
    return true;
}

// A profile member is taken only as a value of its own type; otherwise its bit stays clear and
// the apply step leaves the player record's field alone.
// A player member of "TNUser": a missing one is left out; one of the wrong type, or a number
// the player record cannot hold (a level below 1, a negative purse or stamina), makes the whole
// profile part unacceptable, with one line (the readers stop at the first), so the reply is not
// applied and its records wait to be sent again.
bool readInt(const char* szMethod, const rapidjson::Value& user, const char* szKey, int& field, unsigned int& present,
             int nBit)
{
    // FindMember needs user to be a JSON object. Both profile readers check that before their
    // first call, and a new caller has to do the same.
    auto it = user.FindMember(szKey);
    if (it == user.MemberEnd()) return true;
    // Numbers may come as their texts ("120").
    long long llValue = 0;
    // The value is converted and range-checked as a long long, before the cast to int below can
    // cut anything off. The range is looked up by szKey, so the JSON member name also selects the
    // rule that applies.
    if (!KVJsonEngine::getWholeNumber(it->value, &llValue) || !ns_UserInfo::isInRange(szKey, llValue)) {
        cocos2d::CCLog("ERROR : CInstanceSyncData::%s: \"TNUser\".\"%s\" is no value the player record can hold", szMethod,
                       szKey);
        return false;
    }
    // The field and its bit change together and only after every check has passed, so a set bit
    // means that the field came from this reply. For nBit 3 the mask gains 1u << 3, which is 8.
    field = static_cast<int>(llValue);
    present |= 1u << nBit;
    return true;
}

// The text counterpart of readInt, with the same contract: a missing member gives true with its
// bit clear, a wrong type gives false with the field untouched. A number is not turned into a text
// here.
bool readText(const char* szMethod, const rapidjson::Value& user, const char* szKey, std::string& field,
              unsigned int& present, int nBit)
{
    auto it = user.FindMember(szKey);
    if (it == user.MemberEnd()) return true;
    if (!it->value.IsString()) {
        cocos2d::CCLog("ERROR : CInstanceSyncData::%s: \"TNUser\".\"%s\" is not a text", szMethod, szKey);
        return false;
    }
    // The length is passed along because a JSON string may contain a zero character, at which a
    // plain C-string assignment would stop.
    field.assign(it->value.GetString(), it->value.GetStringLength());
    present |= 1u << nBit;
    return true;
}

// Reads back the bits set by readInt and readText. A mask of 5 answers true for bits 0 and 2 and
// false for bit 1.
bool has(unsigned int present, int nBit) { return (present >> nBit) & 1u; }

// Each held record stored through the store's setter in the reply's unit. The store forces the
// own flag into the record it is given, so it gets a copy and the held record stays as read.
template <typename V, typename Setter>
void storeEach(CUserDataReplyWrite& write, const std::map<std::string, V*>& held, std::map<std::string, V*>& store,
               Setter pfnUpdate)
{
    for (const auto& entry : held) {
        // The lambda below captures this copy by reference, so it may only be run while this turn
        // of the loop lasts; the setter pointer is captured by value.
        V copy = *entry.second;
        write.change(store, userRecordKey(copy), [&copy, pfnUpdate] { return (CUserData::shared()->*pfnUpdate)(&copy); });
    }
}

// Every offline progress record of the family is remembered, then the family's table emptied.
template <typename V>
void clearOffline(CUserDataReplyWrite& write, std::map<std::string, V*>& map, int (CUserData::*pfnClear)())
{
    // When the unit cannot write, neither step is taken: nothing is remembered and the offline
    // records are left as they are.
    if (!write.canWrite()) return;
    // The entries have to be handed to remember before the clearing call, while the map can still
    // be walked with its records in it.
    for (const auto& entry : map) write.remember(map, entry.first);
    // Only a return of 1 from the clearing method is noted as true; any other value is noted as
    // false.
    write.note((CUserData::shared()->*pfnClear)() == 1);
}

}  // namespace

// Empties the ten record maps and the two status maps of both families. The profile and show-info
// pointers are not touched here; sectionsAcceptable frees those itself. A map added to the pool
// for the reply has to be added here too, or its records would carry over into the next reply.
void CInstanceSyncData::clear_all_maps()
{
    clear_map(m_mapTNAchievementRec);
    clear_map(m_mapTNDailyRewardRec);
    clear_map(m_mapTNUserHeroCards);
    clear_map(m_mapTNStorage);
    clear_map(m_mapTNUserExpCards);
    clear_map(m_mapTNUserSkillCards);
    clear_map(m_mapTNUserEquipment);
    clear_map(m_mapTNUserSymbol);
    clear_map(m_mapTNInstanceRecord);
    clear_map(m_mapSyncStatus_Instance);
    clear_map(m_mapTNActInstanceRecord);
    clear_map(m_mapSyncStatus_ActIns);
}

// Drops what an earlier reply left, then reads each section that is present. A missing section
// does not count against the result, so an object with none of them is accepted. False tells the
// caller that the held data is not fit to apply, though some of it may be held already.
bool CInstanceSyncData::sectionsAcceptable(bool bActIns, KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    // This check comes before any clearing, so a call without an engine or without an object
    // leaves the previously held reply in place.
    if (!pEngine || !info.IsObject()) return false;
    clear_all_maps();
    // The holders of both families are dropped whichever one is being read, since applyHeldProfile
    // goes by the pointers alone and would otherwise apply the other family's old profile. Each
    // pointer is set to null because its section may be absent this time, and because
    // readViewGoods deletes whatever its pointer holds.
    delete m_pTNUser_Instance;
    m_pTNUser_Instance = nullptr;
    delete m_pShowInfo_Instance;
    m_pShowInfo_Instance = nullptr;
    delete m_pTNUser_ActIns;
    m_pTNUser_ActIns = nullptr;
    delete m_pShowInfo_ActIns;
    m_pShowInfo_ActIns = nullptr;

    auto present = [&info](const char* szKey) { return KVJsonEngine::checkObjectExist_json(info, szKey); };
    // Every section present is read, even after one failed; only some count for the result.
    bool bResult = true;
    // The parse call stands to the left of && so that it runs whatever bResult is. If the statuses
    // fail and the instance records then read well, true && false keeps the result false; with the
    // operands swapped, the records would not be read at all.
    if (present("SyncStatus")) {
        bResult = (bActIns ? parseJson_SyncStatus_ActIns(pEngine, info) : parseJson_SyncStatus_Instance(pEngine, info)) &&
                  bResult;
    }
    if (!bActIns) {
        // The result is dropped because this read is lenient and returns true in every case; the
        // same goes for "TNDailyRewardRec" below. Achievement records are looked for only in the
        // instance family's reply.
        if (present("TNAchievementRec")) parseJson_TNAchievementRec(pEngine, info);
        if (present("TNInstanceRecord")) bResult = parseJson_TNInstanceRecord(pEngine, info) && bResult;
    } else if (present("TNActInstanceRecord")) {
        bResult = parseJson_TNActInstanceRecord(pEngine, info) && bResult;
    }
    if (present("TNDailyRewardRec")) parseJson_TNDailyRewardRec(pEngine, info);
    if (present("Goods")) bResult = parseJson_Goods(pEngine, info) && bResult;
    if (present("ViewGoods")) {
        bResult = (bActIns ? parseJson_ViewGoods_ActIns(pEngine, info) : parseJson_ViewGoods_Instance(pEngine, info)) &&
                  bResult;
    }
    if (present("TNUser")) {
        bResult = (bActIns ? parseJson_TNUser_ActIns(pEngine, info) : parseJson_TNUser_Instance(pEngine, info)) &&
                  bResult;
    }
    return bResult;
}

// The two entry points differ only in the flag, which selects the family's status map, progress
// records, show-info holder and profile type.
bool CInstanceSyncData::parseJson_fromInterface_Instance(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return sectionsAcceptable(false, pEngine, info);
}

bool CInstanceSyncData::parseJson_fromInterface_ActIns(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return sectionsAcceptable(true, pEngine, info);
}

bool CInstanceSyncData::parseJson_SyncStatus_Instance(KVJsonEngine*, const rapidjson::Value& info)
{
    return readStatuses(info, m_mapSyncStatus_Instance);
}

bool CInstanceSyncData::parseJson_SyncStatus_ActIns(KVJsonEngine*, const rapidjson::Value& info)
{
    return readStatuses(info, m_mapSyncStatus_ActIns);
}

bool CInstanceSyncData::parseJson_TNAchievementRec(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return readRecordArray(pEngine, info, "TNAchievementRec", m_mapTNAchievementRec, false);
}

bool CInstanceSyncData::parseJson_TNDailyRewardRec(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return readRecordArray(pEngine, info, "TNDailyRewardRec", m_mapTNDailyRewardRec, false);
}

// Progress records are read strictly, here and in the method below, so one unreadable or repeated
// record makes sectionsAcceptable refuse the reply. The other record arrays are lenient and cannot
// do that.
bool CInstanceSyncData::parseJson_TNInstanceRecord(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return readRecordArray(pEngine, info, "TNInstanceRecord", m_mapTNInstanceRecord, true);
}

bool CInstanceSyncData::parseJson_TNActInstanceRecord(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return readRecordArray(pEngine, info, "TNActInstanceRecord", m_mapTNActInstanceRecord, true);
}

// Fails only when "Goods" itself is not an object. The six arrays inside it are read leniently, so
// their results carry no news, and an absent array simply leaves its map empty.
bool CInstanceSyncData::parseJson_Goods(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
    if (!goods.IsObject()) return false;
    readRecordArray(pEngine, goods, "TNUserHeroCards", m_mapTNUserHeroCards, false);
    readRecordArray(pEngine, goods, "TNStorage", m_mapTNStorage, false);
    readRecordArray(pEngine, goods, "TNUserExpCards", m_mapTNUserExpCards, false);
    readRecordArray(pEngine, goods, "TNUserSkillCards", m_mapTNUserSkillCards, false);
    readRecordArray(pEngine, goods, "TNUserEquipment", m_mapTNUserEquipment, false);
    readRecordArray(pEngine, goods, "TNUserSymbol", m_mapTNUserSymbol, false);
    return true;
}

// Only the instance family's own keys are read in the lambda; the fields common to both families
// are filled by readViewGoods around that call.
bool CInstanceSyncData::parseJson_ViewGoods_Instance(KVJsonEngine*, const rapidjson::Value& info)
{
    return readViewGoods(info, m_pShowInfo_Instance,
                         [](const rapidjson::Value& item, SC_InstanceSync_SingleInfo& single) {
                             single.TNWorldMapID = KVJsonEngine::getIntValue_json(item, "TNWorldMapID", 0);
                             single.TNInstanceSceneID = KVJsonEngine::getIntValue_json(item, "TNInstanceSceneID", 0);
                             single.TNInstanceID = KVJsonEngine::getStringValue_json(item, "TNInstanceID", "");
                         });
}

bool CInstanceSyncData::parseJson_ViewGoods_ActIns(KVJsonEngine*, const rapidjson::Value& info)
{
    return readViewGoods(info, m_pShowInfo_ActIns, [](const rapidjson::Value& item, SC_ActInsSync_SingleInfo& single) {
        single.ActDiffDefinitionID = KVJsonEngine::getIntValue_json(item, "ActDiffDefinitionID", 0);
    });
}

bool CInstanceSyncData::parseJson_TNUser_Instance(KVJsonEngine*, const rapidjson::Value& info)
{
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (!user.IsObject()) return false;
    const char* const kMethod = "parseJson_TNUser_Instance";
    // sectionsAcceptable has freed the previous holder and set the pointer to null before this
    // runs. This method does not free one itself, so that order has to be kept.
    m_pTNUser_Instance = new SC_InstanceSync_TNUser();
    SC_InstanceSync_TNUser& r = *m_pTNUser_Instance;
    // p is another name for the holder's own PresentFields, so each reader's bit lands directly in
    // the record that applyHeldProfile will look at.
    unsigned int& p = r.PresentFields;
    // The last argument is the bit number, and applyHeldProfile tests the same numbers 0 to 13, so
    // both lists must change together. Each later line starts with bRead &&, so after a failure
    // the remaining members are not read. If both currencies are good and "Level" is not, the mask
    // ends as 3 and the result is false.
    bool bRead = readInt(kMethod, user, "AntsCurrency", r.AntsCurrency, p, 0);
    bRead = bRead && readInt(kMethod, user, "GameCurrency", r.GameCurrency, p, 1);
    bRead = bRead && readInt(kMethod, user, "Level", r.Level, p, 2);
    bRead = bRead && readInt(kMethod, user, "CurrentLevelExp", r.CurrentLevelExp, p, 3);
    bRead = bRead && readInt(kMethod, user, "UpgradeNeedExp", r.UpgradeNeedExp, p, 4);
    bRead = bRead && readInt(kMethod, user, "PhysicalPower", r.PhysicalPower, p, 5);
    bRead = bRead && readInt(kMethod, user, "TotalPhysicalPower", r.TotalPhysicalPower, p, 6);
    bRead = bRead && readText(kMethod, user, "PhyReRemainingTime", r.PhyReRemainingTime, p, 7);
    bRead = bRead && readText(kMethod, user, "FriendsTeamLastUsed", r.FriendsTeamLastUsed, p, 8);
    bRead = bRead && readInt(kMethod, user, "FriendsHeroUsage", r.FriendsHeroUsage, p, 9);
    bRead = bRead && readText(kMethod, user, "FriendsHeroLastUsed", r.FriendsHeroLastUsed, p, 10);
    bRead = bRead && readText(kMethod, user, "LastSyncTime", r.LastSyncTime, p, 11);
    bRead = bRead && readInt(kMethod, user, "GeneralTNWorldMapID", r.GeneralTNWorldMapID, p, 12);
    bRead = bRead && readInt(kMethod, user, "EssenceTNWorldMapID", r.EssenceTNWorldMapID, p, 13);
    // Held with the reply: it reaches the windows only once the reply is kept.
    m_nHeldLevelUpgradeFlag = KVJsonEngine::getIntValue_json(user, "LevelUpgradeFlag", 0);
    return bRead;
}

// Reads the smaller profile of this family, four members with a bit numbering of its own:
// "GameCurrency" is bit 0 here but bit 1 in the instance profile, so the two masks cannot be
// exchanged.
bool CInstanceSyncData::parseJson_TNUser_ActIns(KVJsonEngine*, const rapidjson::Value& info)
{
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (!user.IsObject()) return false;
    const char* const kMethod = "parseJson_TNUser_ActIns";
    m_pTNUser_ActIns = new SC_ActInsSync_TNUser();
    SC_ActInsSync_TNUser& r = *m_pTNUser_ActIns;
    bool bRead = readInt(kMethod, user, "GameCurrency", r.GameCurrency, r.PresentFields, 0);
    bRead = bRead && readText(kMethod, user, "FriendsTeamLastUsed", r.FriendsTeamLastUsed, r.PresentFields, 1);
    bRead = bRead && readInt(kMethod, user, "FriendsHeroUsage", r.FriendsHeroUsage, r.PresentFields, 2);
    bRead = bRead && readText(kMethod, user, "FriendsHeroLastUsed", r.FriendsHeroLastUsed, r.PresentFields, 3);
    return bRead;
}

// Makes sure of all ten tables whichever maps hold records. The list has to match the maps tested
// in holdsRecords and written by storeHeldRecords; a new record type needs an entry in all three.
void CInstanceSyncData::createHeldTables()
{
    static const KelvoDB::E_TblUserData kTables[] = {
        KelvoDB::TblUserData_TNAchievementRec, KelvoDB::TblUserData_TNDailyRewardRec,
        KelvoDB::TblUserData_TNUserHeroCards,  KelvoDB::TblUserData_TNStorage,
        KelvoDB::TblUserData_TNUserExpCards,   KelvoDB::TblUserData_TNUserSkillCards,
        KelvoDB::TblUserData_TNUserEquipment,  KelvoDB::TblUserData_TNUserSymbol,
        KelvoDB::TblUserData_TNInstanceRecord, KelvoDB::TblUserData_TNActInstanceRecord};
    for (KelvoDB::E_TblUserData eTbl : kTables) CUserDataSql::createTblIfNotExist(eTbl);
}

// Looks only at the maps that storeHeldRecords writes. The status maps are left out because they
// have no table, so a reply with nothing but statuses creates none of the held tables.
bool CInstanceSyncData::holdsRecords() const
{
    return !m_mapTNAchievementRec.empty() || !m_mapTNDailyRewardRec.empty() || !m_mapTNUserHeroCards.empty() ||
           !m_mapTNStorage.empty() || !m_mapTNUserExpCards.empty() || !m_mapTNUserSkillCards.empty() ||
           !m_mapTNUserEquipment.empty() || !m_mapTNUserSymbol.empty() || !m_mapTNInstanceRecord.empty() ||
           !m_mapTNActInstanceRecord.empty();
}

// Pairs each held map with the store's map of the same type and its setter. An empty held map
// costs nothing, so no test for the family is needed; the records go through the caller's unit,
// which applyHeld finishes.
void CInstanceSyncData::storeHeldRecords(CUserDataReplyWrite& write)
{
    CUserData* pStore = CUserData::shared();
    storeEach(write, m_mapTNAchievementRec, pStore->m_mapTNAchievementRec, &CUserData::updateRecTNAchievementRec);
    storeEach(write, m_mapTNDailyRewardRec, pStore->m_mapTNDailyRewardRec, &CUserData::updateRecTNDailyRewardRec);
    storeEach(write, m_mapTNUserHeroCards, pStore->m_mapTNUserHeroCards, &CUserData::updateRecTNUserHeroCards);
    storeEach(write, m_mapTNStorage, pStore->m_mapTNStorage, &CUserData::updateRecTNStorage);
    storeEach(write, m_mapTNUserExpCards, pStore->m_mapTNUserExpCards, &CUserData::updateRecTNUserExpCards);
    storeEach(write, m_mapTNUserSkillCards, pStore->m_mapTNUserSkillCards, &CUserData::updateRecTNUserSkillCards);
    storeEach(write, m_mapTNUserEquipment, pStore->m_mapTNUserEquipment, &CUserData::updateRecTNUserEquipment);
    storeEach(write, m_mapTNUserSymbol, pStore->m_mapTNUserSymbol, &CUserData::updateRecTNUserSymbol);
    storeEach(write, m_mapTNInstanceRecord, pStore->m_mapTNInstanceRecord, &CUserData::updateRecTNInstanceRecord);
    storeEach(write, m_mapTNActInstanceRecord, pStore->m_mapTNActInstanceRecord, &CUserData::updateRecTNActInstanceRecord);
}

// Writes to the player record only the fields whose bit was set while reading, so a member the
// reply left out keeps its present value. Whole numbers are passed with their names, texts
// without. A null holder means that no profile of that family is held.
void CInstanceSyncData::applyHeldProfile(CUserDataReplyWrite& write)
{
    if (m_pTNUser_Instance) {
        const SC_InstanceSync_TNUser& r = *m_pTNUser_Instance;
        const unsigned int p = r.PresentFields;
        if (has(p, 0)) write.playerValue("AntsCurrency", r.AntsCurrency, &CUserInfo::setAntsCurrency);
        if (has(p, 1)) write.playerValue("GameCurrency", r.GameCurrency, &CUserInfo::setGameCurrency);
        if (has(p, 2)) write.playerValue("Level", r.Level, &CUserInfo::setLevel);
        if (has(p, 3)) write.playerValue("CurrentLevelExp", r.CurrentLevelExp, &CUserInfo::setCurrentLevelExp);
        if (has(p, 4)) write.playerValue("UpgradeNeedExp", r.UpgradeNeedExp, &CUserInfo::setUpgradeNeedExp);
        if (has(p, 5)) write.playerValue("PhysicalPower", r.PhysicalPower, &CUserInfo::setPhysicalPower);
        if (has(p, 6)) write.playerValue("TotalPhysicalPower", r.TotalPhysicalPower, &CUserInfo::setTotalPhysicalPower);
        if (has(p, 7)) write.playerValue(r.PhyReRemainingTime, &CUserInfo::setPhyReRemainingTime);
        if (has(p, 8)) write.playerValue(r.FriendsTeamLastUsed, &CUserInfo::setFriendsTeamLastUsed);
        if (has(p, 9)) write.playerValue("FriendsHeroUsage", r.FriendsHeroUsage, &CUserInfo::setFriendsHeroUsage);
        if (has(p, 10)) write.playerValue(r.FriendsHeroLastUsed, &CUserInfo::setFriendsHeroLastUsed);
        if (has(p, 11)) write.playerValue(r.LastSyncTime, &CUserInfo::setLastSyncTime);
        if (has(p, 12)) write.playerValue("GeneralTNWorldMapID", r.GeneralTNWorldMapID, &CUserInfo::setGeneralTNWorldMapID);
        if (has(p, 13)) write.playerValue("EssenceTNWorldMapID", r.EssenceTNWorldMapID, &CUserInfo::setEssenceTNWorldMapID);
    }
    // After a read through sectionsAcceptable at most one of the two holders is set. The bit
    // numbers here are those of parseJson_TNUser_ActIns.
    if (m_pTNUser_ActIns) {
        const SC_ActInsSync_TNUser& r = *m_pTNUser_ActIns;
        const unsigned int p = r.PresentFields;
        if (has(p, 0)) write.playerValue("GameCurrency", r.GameCurrency, &CUserInfo::setGameCurrency);
        if (has(p, 1)) write.playerValue(r.FriendsTeamLastUsed, &CUserInfo::setFriendsTeamLastUsed);
        if (has(p, 2)) write.playerValue("FriendsHeroUsage", r.FriendsHeroUsage, &CUserInfo::setFriendsHeroUsage);
        if (has(p, 3)) write.playerValue(r.FriendsHeroLastUsed, &CUserInfo::setFriendsHeroLastUsed);
    }
}

// Stores the held records, empties the offline progress if asked, and then writes the profile, all
// through one write unit whose finish decides the outcome. bActIns only selects which family's
// offline table and map are cleared; what gets stored depends on what is held.
bool CInstanceSyncData::applyHeld(bool bClearOffline, bool bActIns)
{
    // Tables are made before the unit's transaction, which must not roll a CREATE back.
    if (holdsRecords()) createHeldTables();
    const KelvoDB::E_TblUserData eOffline =
        bActIns ? KelvoDB::TblUserData_TMP_TNActInstanceRecord : KelvoDB::TblUserData_TMP_TNInstanceRecord;
    // The clearing step below works on this table, which may not exist yet if no offline progress
    // was ever saved. It is made whether or not any records are held.
    if (bClearOffline) CUserDataSql::createTblIfNotExist(eOffline);
    CUserDataReplyWrite write({}, "CInstanceSyncData::updateCurrentData");
    storeHeldRecords(write);
    if (bClearOffline) {
        CUserData* pStore = CUserData::shared();
        if (bActIns)
            clearOffline(write, pStore->m_mapTMP_TNActInstanceRecord, &CUserData::clearTmpRecSCTNActInstanceRecord);
        else
            clearOffline(write, pStore->m_mapTMP_TNInstanceRecord, &CUserData::clearTmpRecSCTNInstanceRecord);
    }
    applyHeldProfile(write);
    // On failure the method returns before the level-upgrade flag is touched, so the flag keeps
    // the value it had before this reply.
    if (!write.finish()) return false;
    // The held flag is set only when an instance profile is read, and clearing the holders does
    // not reset it. Without the pointer test, a reply with no such profile would publish the flag
    // of an earlier one.
    if (m_pTNUser_Instance) m_nLevelUpgradeFlag = m_nHeldLevelUpgradeFlag;
    return true;
}

// Applies the held reply and leaves the offline progress records alone. With the first argument
// false, the second has no effect.
bool CInstanceSyncData::updateCurrentData() { return applyHeld(false, false); }
