// The sync reply's sections read into the pool's holders, and the apply step that writes the
// held records into the user data store and the player record.

#include "DataPool/InstanceSyncData/InstanceSyncData.h"

#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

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
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        V* pRecord = new V();
        if (!CUserDataTbl::parseJsonValue(pEngine, array[i], pRecord) || map.count(userRecordKey(*pRecord))) {
            delete pRecord;
            if (bStrict) return false;
            continue;
        }
        map.insert(std::make_pair(userRecordKey(*pRecord), pRecord));
    }
    return true;
}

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
        if (!map.insert(std::make_pair(pStatus->FileID, pStatus)).second) delete pStatus;
    }
    return true;
}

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
    pShow = new ShowInfo();
    readTotals(view, *pShow);
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(view, "DataList");
    if (!list.IsArray()) return true;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& item = list[i];
        typename decltype(pShow->DataList)::value_type single;
        single.SyncResult = KVJsonEngine::getIntValue_json(item, "SyncResult", 0);
        readOwnKeys(item, single);
        single.PhysicalPower = KVJsonEngine::getIntValue_json(item, "PhysicalPower", 0);
        single.Golden = KVJsonEngine::getIntValue_json(item, "Golden", 0);
        single.Exp = KVJsonEngine::getIntValue_json(item, "Exp", 0);
        single.Stars = KVJsonEngine::getIntValue_json(item, "Stars", 0);
        single.PlayTime = KVJsonEngine::getStringValue_json(item, "PlayTime", "");
        readGoodsLines(item, single.AwardGoods);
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
bool readInt(const rapidjson::Value& user, const char* szKey, int& field, unsigned int& present, int nBit)
{
    auto it = user.FindMember(szKey);
    if (it == user.MemberEnd()) return true;
    // Numbers may come as their texts ("120").
    long long llValue = 0;
    if (!KVJsonEngine::getWholeNumber(it->value, &llValue) || !ns_UserInfo::isInRange(szKey, llValue)) {
        cocos2d::CCLog("ERROR : CInstanceSyncData: \"TNUser\".\"%s\" is no value the player record can hold", szKey);
        return false;
    }
    field = static_cast<int>(llValue);
    present |= 1u << nBit;
    return true;
}

bool readText(const rapidjson::Value& user, const char* szKey, std::string& field, unsigned int& present, int nBit)
{
    auto it = user.FindMember(szKey);
    if (it == user.MemberEnd()) return true;
    if (!it->value.IsString()) {
        cocos2d::CCLog("ERROR : CInstanceSyncData: \"TNUser\".\"%s\" is not a text", szKey);
        return false;
    }
    field.assign(it->value.GetString(), it->value.GetStringLength());
    present |= 1u << nBit;
    return true;
}

bool has(unsigned int present, int nBit) { return (present >> nBit) & 1u; }

template <typename V>
void applyEach(const std::map<std::string, V*>& map, int (CUserData::*pfnUpdate)(const V*))
{
    for (const auto& entry : map) (CUserData::shared()->*pfnUpdate)(entry.second);
}

template <typename V>
void applyEachForced(const std::map<std::string, V*>& map, int (CUserData::*pfnUpdate)(V*))
{
    // The store forces the own flag into the record it is given; the held record stays as read.
    for (const auto& entry : map) {
        V copy = *entry.second;
        (CUserData::shared()->*pfnUpdate)(&copy);
    }
}

}  // namespace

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

bool CInstanceSyncData::sectionsAcceptable(bool bActIns, KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    if (!pEngine || !info.IsObject()) return false;
    clear_all_maps();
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
    if (present("SyncStatus")) {
        bResult = (bActIns ? parseJson_SyncStatus_ActIns(pEngine, info) : parseJson_SyncStatus_Instance(pEngine, info)) &&
                  bResult;
    }
    if (!bActIns) {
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

bool CInstanceSyncData::parseJson_TNInstanceRecord(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return readRecordArray(pEngine, info, "TNInstanceRecord", m_mapTNInstanceRecord, true);
}

bool CInstanceSyncData::parseJson_TNActInstanceRecord(KVJsonEngine* pEngine, const rapidjson::Value& info)
{
    return readRecordArray(pEngine, info, "TNActInstanceRecord", m_mapTNActInstanceRecord, true);
}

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
    m_pTNUser_Instance = new SC_InstanceSync_TNUser();
    SC_InstanceSync_TNUser& r = *m_pTNUser_Instance;
    unsigned int& p = r.PresentFields;
    bool bRead = readInt(user, "AntsCurrency", r.AntsCurrency, p, 0);
    bRead = bRead && readInt(user, "GameCurrency", r.GameCurrency, p, 1);
    bRead = bRead && readInt(user, "Level", r.Level, p, 2);
    bRead = bRead && readInt(user, "CurrentLevelExp", r.CurrentLevelExp, p, 3);
    bRead = bRead && readInt(user, "UpgradeNeedExp", r.UpgradeNeedExp, p, 4);
    bRead = bRead && readInt(user, "PhysicalPower", r.PhysicalPower, p, 5);
    bRead = bRead && readInt(user, "TotalPhysicalPower", r.TotalPhysicalPower, p, 6);
    bRead = bRead && readText(user, "PhyReRemainingTime", r.PhyReRemainingTime, p, 7);
    bRead = bRead && readText(user, "FriendsTeamLastUsed", r.FriendsTeamLastUsed, p, 8);
    bRead = bRead && readInt(user, "FriendsHeroUsage", r.FriendsHeroUsage, p, 9);
    bRead = bRead && readText(user, "FriendsHeroLastUsed", r.FriendsHeroLastUsed, p, 10);
    bRead = bRead && readText(user, "LastSyncTime", r.LastSyncTime, p, 11);
    bRead = bRead && readInt(user, "GeneralTNWorldMapID", r.GeneralTNWorldMapID, p, 12);
    bRead = bRead && readInt(user, "EssenceTNWorldMapID", r.EssenceTNWorldMapID, p, 13);
    m_nLevelUpgradeFlag = KVJsonEngine::getIntValue_json(user, "LevelUpgradeFlag", 0);
    return bRead;
}

bool CInstanceSyncData::parseJson_TNUser_ActIns(KVJsonEngine*, const rapidjson::Value& info)
{
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (!user.IsObject()) return false;
    m_pTNUser_ActIns = new SC_ActInsSync_TNUser();
    SC_ActInsSync_TNUser& r = *m_pTNUser_ActIns;
    bool bRead = readInt(user, "GameCurrency", r.GameCurrency, r.PresentFields, 0);
    bRead = bRead && readText(user, "FriendsTeamLastUsed", r.FriendsTeamLastUsed, r.PresentFields, 1);
    bRead = bRead && readInt(user, "FriendsHeroUsage", r.FriendsHeroUsage, r.PresentFields, 2);
    bRead = bRead && readText(user, "FriendsHeroLastUsed", r.FriendsHeroLastUsed, r.PresentFields, 3);
    return bRead;
}

void CInstanceSyncData::createHeldTables()
{
    static const KelvoDB::E_TblUserData kTables[] = {
        KelvoDB::TblUserData_TNAchievementRec, KelvoDB::TblUserData_TNDailyRewardRec,
        KelvoDB::TblUserData_TNUserHeroCards,  KelvoDB::TblUserData_TNStorage,
        KelvoDB::TblUserData_TNUserExpCards,   KelvoDB::TblUserData_TNUserSkillCards,
        KelvoDB::TblUserData_TNUserEquipment,  KelvoDB::TblUserData_TNUserSymbol,
        KelvoDB::TblUserData_TNInstanceRecord, KelvoDB::TblUserData_TNActInstanceRecord};
    if (!holdsRecords()) return;
    for (KelvoDB::E_TblUserData eTbl : kTables) CUserDataSql::createTblIfNotExist(eTbl);
}

bool CInstanceSyncData::storeHeldRecords()
{
    if (!holdsRecords()) return true;
    // One transaction for the reply's rows: each write still stands or fails on its own, as
    // the store's setters keep their maps in step with their rows.
    KelvoDB::CKVSqliteTransaction transaction(KelvoDB::LDBT_UserData);
    applyEach(m_mapTNAchievementRec, &CUserData::updateRecTNAchievementRec);
    applyEach(m_mapTNDailyRewardRec, &CUserData::updateRecTNDailyRewardRec);
    applyEachForced(m_mapTNUserHeroCards, &CUserData::updateRecTNUserHeroCards);
    applyEach(m_mapTNStorage, &CUserData::updateRecTNStorage);
    applyEach(m_mapTNUserExpCards, &CUserData::updateRecTNUserExpCards);
    applyEach(m_mapTNUserSkillCards, &CUserData::updateRecTNUserSkillCards);
    applyEachForced(m_mapTNUserEquipment, &CUserData::updateRecTNUserEquipment);
    applyEach(m_mapTNUserSymbol, &CUserData::updateRecTNUserSymbol);
    applyEach(m_mapTNInstanceRecord, &CUserData::updateRecTNInstanceRecord);
    applyEach(m_mapTNActInstanceRecord, &CUserData::updateRecTNActInstanceRecord);
    if (transaction.isOpen() && !transaction.commit()) {
        cocos2d::CCLog("ERROR : CInstanceSyncData::updateCurrentData() the records could not be committed !!!");
        return false;
    }
    return true;
}

bool CInstanceSyncData::holdsRecords() const
{
    return !m_mapTNAchievementRec.empty() || !m_mapTNDailyRewardRec.empty() || !m_mapTNUserHeroCards.empty() ||
           !m_mapTNStorage.empty() || !m_mapTNUserExpCards.empty() || !m_mapTNUserSkillCards.empty() ||
           !m_mapTNUserEquipment.empty() || !m_mapTNUserSymbol.empty() || !m_mapTNInstanceRecord.empty() ||
           !m_mapTNActInstanceRecord.empty();
}

void CInstanceSyncData::reloadHeldSections(bool bActIns)
{
    // The store's setters changed their maps as each row went in; the rollback took the rows
    // back, so the maps are read again. A family's records section brings its offline table.
    CUserData* pStore = CUserData::shared();
    const struct
    {
        bool bHeld;
        E_TypeOfUserData eSection;
    } sections[] = {
        {!m_mapTNAchievementRec.empty(), TypeOfUserData_TNAchievementRec},
        {!m_mapTNDailyRewardRec.empty(), TypeOfUserData_TNDailyRewardRec},
        {!m_mapTNUserHeroCards.empty(), TypeOfUserData_TNUserHeroCards},
        {!m_mapTNStorage.empty(), TypeOfUserData_TNStorage},
        {!m_mapTNUserExpCards.empty(), TypeOfUserData_TNUserExpCards},
        {!m_mapTNUserSkillCards.empty(), TypeOfUserData_TNUserSkillCards},
        {!m_mapTNUserEquipment.empty(), TypeOfUserData_TNUserEquipment},
        {!m_mapTNUserSymbol.empty(), TypeOfUserData_TNUserSymbol},
        {!bActIns, TypeOfUserData_TNInstanceRecord},
        {bActIns, TypeOfUserData_TNActInstanceRecord},
    };
    for (const auto& section : sections) {
        if (section.bHeld && !pStore->loadTable(section.eSection, true)) {
            cocos2d::CCLog("CInstanceSyncData::reloadHeldSections: section %d did not read back", (int)section.eSection);
        }
    }
}

void CInstanceSyncData::applyHeldProfile()
{
    CUserInfo* pUserInfo = CUserInfo::shared();
    CUserInfoBatch batch;
    if (m_pTNUser_Instance) {
        const SC_InstanceSync_TNUser& r = *m_pTNUser_Instance;
        const unsigned int p = r.PresentFields;
        if (has(p, 0)) pUserInfo->setAntsCurrency(r.AntsCurrency);
        if (has(p, 1)) pUserInfo->setGameCurrency(r.GameCurrency);
        if (has(p, 2)) pUserInfo->setLevel(r.Level);
        if (has(p, 3)) pUserInfo->setCurrentLevelExp(r.CurrentLevelExp);
        if (has(p, 4)) pUserInfo->setUpgradeNeedExp(r.UpgradeNeedExp);
        if (has(p, 5)) pUserInfo->setPhysicalPower(r.PhysicalPower);
        if (has(p, 6)) pUserInfo->setTotalPhysicalPower(r.TotalPhysicalPower);
        if (has(p, 7)) pUserInfo->setPhyReRemainingTime(r.PhyReRemainingTime);
        if (has(p, 8)) pUserInfo->setFriendsTeamLastUsed(r.FriendsTeamLastUsed);
        if (has(p, 9)) pUserInfo->setFriendsHeroUsage(r.FriendsHeroUsage);
        if (has(p, 10)) pUserInfo->setFriendsHeroLastUsed(r.FriendsHeroLastUsed);
        if (has(p, 11)) pUserInfo->setLastSyncTime(r.LastSyncTime);
        if (has(p, 12)) pUserInfo->setGeneralTNWorldMapID(r.GeneralTNWorldMapID);
        if (has(p, 13)) pUserInfo->setEssenceTNWorldMapID(r.EssenceTNWorldMapID);
    }
    if (m_pTNUser_ActIns) {
        const SC_ActInsSync_TNUser& r = *m_pTNUser_ActIns;
        const unsigned int p = r.PresentFields;
        if (has(p, 0)) pUserInfo->setGameCurrency(r.GameCurrency);
        if (has(p, 1)) pUserInfo->setFriendsTeamLastUsed(r.FriendsTeamLastUsed);
        if (has(p, 2)) pUserInfo->setFriendsHeroUsage(r.FriendsHeroUsage);
        if (has(p, 3)) pUserInfo->setFriendsHeroLastUsed(r.FriendsHeroLastUsed);
    }
    batch.commit();
}

bool CInstanceSyncData::updateCurrentData()
{
    createHeldTables();
    if (!storeHeldRecords()) {
        // Nothing of a reply whose rows were rolled back is kept, the profile values included.
        reloadHeldSections(m_pTNUser_ActIns != nullptr || !m_mapTNActInstanceRecord.empty());
        return false;
    }
    applyHeldProfile();
    return true;
}
