#include "DataPool/UserData/UserData.h"

#include <memory>
#include <type_traits>
#include <vector>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteMgr.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoDB::CKVSqliteMgr;
using KelvoDB::E_TblUserData;
using KelvoDB::LDBT_UserData;
using KelvoHelper::KVJsonEngine;

namespace {

constexpr int kSectionCount = 25;

CUserData* s_pSharedUserData = nullptr;

// Where a section lives: its table, the own/friend flag column and value that pick its rows
// there (none: the whole table), and the local table read after it (-1: none).
struct SC_SectionPlace
{
    E_TblUserData eTbl;
    const char* szFlagColumn;
    int nFlag;
    int nLocalTbl;
};

const char* flagColumnOf(E_TblUserData eTbl)
{
    switch (eTbl) {
    case KelvoDB::TblUserData_TNUserHeroCards: return "HeroFlag";
    case KelvoDB::TblUserData_TNUserEquipment: return "EquipFlag";
    case KelvoDB::TblUserData_TNCardTeam: return "CardTeamFlag";
    default: return nullptr;
    }
}

SC_SectionPlace sectionPlace(int nSection)
{
    static const SC_SectionPlace s_places[] = {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag)                                                          \
    {SC_UserRecordOf<Record>::eTbl, (Flag) >= 0 ? flagColumnOf(SC_UserRecordOf<Record>::eTbl) : nullptr, Flag, \
     Num == TypeOfUserData_TNInstanceRecord      ? (int)KelvoDB::TblUserData_TMP_TNInstanceRecord               \
     : Num == TypeOfUserData_TNActInstanceRecord ? (int)KelvoDB::TblUserData_TMP_TNActInstanceRecord            \
                                                 : -1},
#include "DataPool/UserData/UserDataSchema.def"
    };
    static_assert(sizeof(s_places) / sizeof(s_places[0]) == kSectionCount, "25 sections");
    return s_places[nSection];
}

bool isTeamSection(int nSection)
{
    return nSection == TypeOfUserData_UserCardTeam || nSection == TypeOfUserData_FriendCardTeam;
}

// "WHERE HeroFlag = 0" and the like; "" for a section that has its table to itself.
std::string whereOf(const SC_SectionPlace& place)
{
    if (!place.szFlagColumn) return std::string();
    return std::string("WHERE ") + place.szFlagColumn + " = " + std::to_string(place.nFlag);
}

// The section's table, and for teams the member table too.
bool ensureSectionTables(int nSection)
{
    if (!CUserDataSql::createTblIfNotExist(sectionPlace(nSection).eTbl)) return false;
    return !isTeamSection(nSection) || CUserDataSql::createTblIfNotExist(KelvoDB::TblUserData_TNCardTeamMember);
}

// The record's row and, for a team, its member rows through the prepared statements.
template <typename V>
bool writeRowsPrepared(E_TblUserData eTbl, const V& record, bool bReplace)
{
    return CUserDataSql::writeRecPrepared(eTbl, &record, bReplace);
}

bool writeRowsPrepared(E_TblUserData eTbl, const SC_TNCardTeam& team, bool bReplace)
{
    if (!CUserDataSql::writeRecPrepared(eTbl, &team, bReplace)) return false;
    for (const SC_TNCardTeamMember& member : team.vecCardTeamMember) {
        if (!CUserDataSql::writeRecPrepared(KelvoDB::TblUserData_TNCardTeamMember, &member, bReplace)) return false;
    }
    return true;
}

template <typename V>
void appendMemberInserts(const V&, std::string&)
{
}

void appendMemberInserts(const SC_TNCardTeam& team, std::string& sql)
{
    for (const SC_TNCardTeamMember& member : team.vecCardTeamMember)
        sql += CUserDataSql::getSql_InsertRec(KelvoDB::TblUserData_TNCardTeamMember, &member);
}

// The rows a section's map writes, as the text of their inserts: equal texts write equal rows.
template <typename Map>
std::string rowsTextOf(E_TblUserData eTbl, const Map& map)
{
    std::string sql;
    for (const auto& entry : map) {
        if (!entry.second) continue;
        sql += CUserDataSql::getSql_InsertRec(eTbl, entry.second);
        appendMemberInserts(*entry.second, sql);
    }
    return sql;
}

// The 25 sections' maps of a full sync, read before any of the store's changes; they free what
// they hold.
struct SC_SectionMaps
{
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) std::map<std::string, Record*> m_map##JsonKey;
#include "DataPool/UserData/UserDataSchema.def"

    template <typename F>
    void visit(int nSection, F&& fn)
    {
        switch (nSection) {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) \
    case Num:                                        \
        fn(m_map##JsonKey);                          \
        return;
#include "DataPool/UserData/UserDataSchema.def"
        }
    }
    ~SC_SectionMaps()
    {
        for (int nSection = 0; nSection < kSectionCount; ++nSection)
            visit(nSection, [](auto& map) {
                for (auto& entry : map) delete entry.second;
                map.clear();
            });
    }
};

// Every section the object carries read whole into the maps of fresh, bTaken marking those read.
// A section missing or null is left out, and so is one that is not an array when bSkipNonArrays
// (logged); false, with one line naming it, at the first that holds a bad or repeated record, or
// is not an array otherwise.
bool readSections(KVJsonEngine* pEngine, const rapidjson::Value& object, SC_SectionMaps& fresh,
                  bool (&bTaken)[kSectionCount], const char* szWho, bool bSkipNonArrays)
{
    for (int nSection = 0; nSection < kSectionCount; ++nSection) {
        const char* szKey = CUserDataTbl::getKeyInJson((E_TypeOfUserData)nSection);
        rapidjson::Value::ConstMemberIterator member = object.FindMember(szKey);
        if (member == object.MemberEnd() || member->value.IsNull()) continue;
        if (!member->value.IsArray() && bSkipNonArrays) {
            cocos2d::CCLog("%s: section \"%s\" is not an array; it keeps its records", szWho, szKey);
            continue;
        }
        const char* szProblem = "is not an array";
        if (member->value.IsArray()) {
            bool bRead = false;
            fresh.visit(nSection, [&](auto& map) {
                bRead = CUserDataTbl::parseJson_fromInterface(pEngine, member->value, (E_TypeOfUserData)nSection, map);
            });
            bTaken[nSection] = bRead;
            szProblem = bRead ? nullptr : "has a bad or repeated record";
        }
        if (szProblem) {
            cocos2d::CCLog("%s: section \"%s\" %s; the reply is refused, the records stay as they were", szWho, szKey,
                           szProblem);
            return false;
        }
    }
    return true;
}

// A section's records set aside while a reply's unit decides: freed with the holder, whichever
// records it holds by then.
template <typename M>
struct SC_HeldMap
{
    M map;
    ~SC_HeldMap()
    {
        for (auto& entry : map) delete entry.second;
    }
};

}  // namespace

CUserData* CUserData::shared()
{
    if (!s_pSharedUserData) {
        s_pSharedUserData = new CUserData();
        ns_PurgeRegistry::registerPurge("CUserData", &CUserData::purgeShared);
    }
    return s_pSharedUserData;
}

void CUserData::purgeShared()
{
    delete s_pSharedUserData;
    s_pSharedUserData = nullptr;
}

CUserData::CUserData()
{
    for (unsigned char& loaded : m_arrLoaded) loaded = 0;
}

CUserData::~CUserData()
{
    clear_all_maps();
}

void CUserData::clear_all_maps()
{
    clear_map(m_mapTNUserHeroCards);
    clear_map(m_mapTNFriendHeroCards);
    clear_map(m_mapTNUserEquipment);
    clear_map(m_mapTNFriendEquipment);
    clear_map(m_mapUserCardTeam);
    clear_map(m_mapFriendCardTeam);
    clear_map(m_mapTNUserExpCards);
    clear_map(m_mapTNUserSkillCards);
    clear_map(m_mapTMP_TNInstanceRecord);
    clear_map(m_mapTNInstanceRecord);
    clear_map(m_mapTMP_TNActInstanceRecord);
    clear_map(m_mapTNActInstanceRecord);
    clear_map(m_mapTNStarAwardPickup);
    clear_map(m_mapTNFriendCard);
    clear_map(m_mapTNUserLoginBonus);
    clear_map(m_mapTNUserOperationRec);
    clear_map(m_mapTNDailyRewardRec);
    clear_map(m_mapTNAchievementRec);
    clear_map(m_mapTNWorshipRec);
    clear_map(m_mapTNStorage);
    clear_map(m_mapTNFriends);
    clear_map(m_mapTNUserSymbol);
    clear_map(m_mapMonthcard_log);
    clear_map(m_mapTNNewUserTasksRec);
    clear_map(m_mapTN7DayGiftPickupRec);
    clear_map(m_mapUserPickupGiftRec);
    clear_map(m_mapTNStarBoxAwardPickup);
}

template <typename F>
bool CUserData::visitSectionMap(int nSection, F&& visit)
{
    switch (nSection) {
#define USERDATA_SECTION(Num, JsonKey, Record, Flag) \
    case Num:                                        \
        visit(m_map##JsonKey);                       \
        return true;
#include "DataPool/UserData/UserDataSchema.def"
    }
    return false;
}

template <typename M>
bool CUserData::replaceMap(KVJsonEngine* pEngine, const rapidjson::Value& array, int nSection, M& map, M* pPrevious)
{
    M fresh;
    if (!CUserDataTbl::parseJson_fromInterface(pEngine, array, (E_TypeOfUserData)nSection, fresh)) {
        clear_map(fresh);
        cocos2d::CCLog("CUserData::parseJsonData_fromInterface: section \"%s\" has a bad or repeated record; its "
                       "records stay as they were",
                       CUserDataTbl::getKeyInJson((E_TypeOfUserData)nSection));
        return false;
    }
    map.swap(fresh);
    if (pPrevious) {
        pPrevious->swap(fresh);
    } else {
        clear_map(fresh);
    }
    return true;
}

std::string CUserData::getPostData()
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("ItemType", 0, *param);
    SC_HttpPostDataStructure data("getUserDataInfo", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

int CUserData::parseJsonData(void* pReply, bool bOnlyChanged)
{
    m_bFullSyncNotWritten = false;
    const char* szReply = static_cast<const char*>(pReply);
    if (!szReply || !szReply[0]) return 0;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return 0;
    const rapidjson::Value& root = pEngine->getRootJson();
    if (!root.IsObject()) return 0;
    rapidjson::Value::ConstMemberIterator code = root.FindMember("code");
    if (code == root.MemberEnd() || !code->value.IsInt()) return 0;
    if (code->value.GetInt() != 1) {
        rapidjson::Value::ConstMemberIterator errMsg = root.FindMember("errMsg");
        const char* szErr = errMsg != root.MemberEnd() && errMsg->value.IsString() ? errMsg->value.GetString() : "";
        cocos2d::CCLog("Error response of userdata interface!!! code=(%d), errMsg=(%s)", code->value.GetInt(), szErr);
        return 0;
    }
    rapidjson::Value::ConstMemberIterator info = root.FindMember("info");
    if (info == root.MemberEnd() || !info->value.IsObject()) {
        // An empty store would restart the guide and hide every card the player owns.
        cocos2d::CCLog("CUserData::parseJsonData: the reply has no \"info\" object; the records stay as they were");
        return 0;
    }

    // The record set whole or nothing of it: every section the reply carries is read whole into
    // a map of its own before any record of the store changes. A section missing or null keeps
    // its records, which are written again below.
    SC_SectionMaps fresh;
    bool bTaken[kSectionCount] = {};
    if (!readSections(pEngine, info->value, fresh, bTaken, "CUserData::parseJsonData", false)) return 0;
    auto swapTaken = [&]() {
        for (int nSection = 0; nSection < kSectionCount; ++nSection) {
            if (!bTaken[nSection]) continue;
            visitSectionMap(nSection, [&](auto& map) {
                fresh.visit(nSection, [&](auto& other) {
                    if constexpr (std::is_same<decltype(&map), decltype(&other)>::value) map.swap(other);
                });
            });
        }
    };
    // A device that never read the guide's progress (no table of it) learns nothing of it from a
    // reply without its section: it stays unread, in memory and on disk.
    const E_TblUserData eProgressTbl = sectionPlace(TypeOfUserData_TNNewUserTasksRec).eTbl;
    std::vector<KelvoDB::SC_FieldNT>* pProgressFields = CUserDataTbl::getVecSCFieldNT(eProgressTbl);
    const bool bProgressUnread = !bTaken[TypeOfUserData_TNNewUserTasksRec] && m_mapTNNewUserTasksRec.empty() &&
                                 !(pProgressFields &&
                                   CKVSqliteMgr::shared()->isTblExist(LDBT_UserData, eProgressTbl, *pProgressFields));
    // The tables whose rows the reply changes (for teams, the member table with theirs); the others
    // already hold on disk what memory holds.
    bool bChanged[kUserTblCount] = {};
    for (int nSection = 0; bOnlyChanged && nSection < kSectionCount; ++nSection) {
        if (!bTaken[nSection]) continue;
        const E_TblUserData eTbl = sectionPlace(nSection).eTbl;
        bool bSame = false;
        visitSectionMap(nSection, [&](auto& map) {
            fresh.visit(nSection, [&](auto& other) {
                if constexpr (std::is_same<decltype(&map), decltype(&other)>::value)
                    bSame = rowsTextOf(eTbl, map) == rowsTextOf(eTbl, other);
            });
        });
        if (bSame) continue;
        bChanged[eTbl] = true;
        if (isTeamSection(nSection)) bChanged[KelvoDB::TblUserData_TNCardTeamMember] = true;
    }
    swapTaken();
    if (writeFullSync(!bProgressUnread, bOnlyChanged ? bChanged : nullptr)) {
        if (bProgressUnread && !m_bGuideProgressUnread) {
            cocos2d::CCLog("CUserData::parseJsonData: the reply carries no guide progress and the device holds none; "
                           "no guide starts until it is read");
        }
        m_bGuideProgressUnread = bProgressUnread;
        return 1;
    }
    // The database kept the old rows: memory takes the old records back.
    m_bFullSyncNotWritten = true;
    swapTaken();
    cocos2d::CCLog("CUserData::parseJsonData: the records could not be written; the old ones are kept");
    return 0;
}

bool CUserData::writeFullSync(bool bWithProgress, const bool* pChangedTables)
{
    const int nProgressTbl = sectionPlace(TypeOfUserData_TNNewUserTasksRec).eTbl;
    // One transaction for the tables and the rows: one flush to disk per reply. A table made
    // here and rolled back is forgotten by the manager with the rest.
    KelvoDB::CKVSqliteTransaction transaction(LDBT_UserData);
    if (!transaction.isOpen()) return false;
    bool bAllThere = true;
    for (int nTbl = 0; bAllThere && nTbl < kUserTblCount; ++nTbl) {
        if (nTbl == nProgressTbl && !bWithProgress) continue;
        std::vector<KelvoDB::SC_FieldNT>* pFields = CUserDataTbl::getVecSCFieldNT((E_TblUserData)nTbl);
        bAllThere = pFields && CKVSqliteMgr::shared()->isTblExist(LDBT_UserData, nTbl, *pFields);
    }
    for (int nTbl = 0; !bAllThere && nTbl < kUserTblCount; ++nTbl) {
        if (nTbl == nProgressTbl && !bWithProgress) continue;
        if (!CUserDataSql::createTblIfNotExist((E_TblUserData)nTbl)) {
            cocos2d::CCLog("CUserData::parseJsonData: table %d cannot be made; nothing written", nTbl);
            return false;
        }
    }
    // A table made just now holds nothing yet: every table is written then.
    auto written = [&](int nTbl) { return !pChangedTables || !bAllThere || pChangedTables[nTbl]; };
    for (int nTbl = 0; nTbl < kUserTblCount; ++nTbl) {
        // The local tables hold battles not yet synchronised, which the reply does not carry.
        if (nTbl == KelvoDB::TblUserData_TMP_TNInstanceRecord || nTbl == KelvoDB::TblUserData_TMP_TNActInstanceRecord)
            continue;
        if (nTbl == nProgressTbl && !bWithProgress) continue;
        if (!written(nTbl)) continue;
        if (!CUserDataSql::clearTable((E_TblUserData)nTbl, "")) return false;
    }
    // Plain inserts: a key the reply repeats across sections fails the sync, as before.
    for (int nSection = 0; nSection < kSectionCount; ++nSection) {
        if (!written(sectionPlace(nSection).eTbl)) continue;
        if (!writeSectionPrepared((E_TypeOfUserData)nSection, false)) return false;
    }
    return transaction.commit();
}

int CUserData::parseJsonData_fromInterface(KVJsonEngine* pEngine, const rapidjson::Value& value, E_TypeOfUserData eType)
{
    if (!pEngine || !value.IsArray() || (unsigned)eType >= (unsigned)kSectionCount) return 0;
    visitSectionMap(eType, [&](auto& map) { replaceMap(pEngine, value, eType, map, (decltype(&map))nullptr); });
    return 1;
}

std::string CUserData::getSql_InsertAllRecs(E_TypeOfUserData eType)
{
    std::string sql;
    if ((unsigned)eType >= (unsigned)kSectionCount || !ensureSectionTables(eType)) return sql;
    const E_TblUserData eTbl = sectionPlace(eType).eTbl;
    visitSectionMap(eType, [&](auto& map) {
        for (const auto& entry : map) {
            if (!entry.second) continue;
            sql += CUserDataSql::getSql_InsertRec(eTbl, entry.second);
            appendMemberInserts(*entry.second, sql);
        }
    });
    return sql;
}

bool CUserData::writeSectionPrepared(E_TypeOfUserData eType, bool bReplace)
{
    const E_TblUserData eTbl = sectionPlace(eType).eTbl;
    bool ok = true;
    visitSectionMap(eType, [&](auto& map) {
        for (const auto& entry : map) {
            if (entry.second && !writeRowsPrepared(eTbl, *entry.second, bReplace)) {
                ok = false;
                return;
            }
        }
    });
    return ok;
}

int CUserData::saveAllRecs(E_TypeOfUserData eType)
{
    if ((unsigned)eType >= (unsigned)kSectionCount) return 0;
    if (!ensureSectionTables(eType)) {
        cocos2d::CCLog("CUserData::saveAllRecs: the tables of section %d cannot be made", (int)eType);
        return 0;
    }
    const SC_SectionPlace place = sectionPlace(eType);
    KelvoDB::CKVSqliteTransaction transaction(LDBT_UserData);
    if (!transaction.isOpen()) return 0;

    bool ok = true;
    if (isTeamSection(eType)) {
        // Member rows are keyed by member, so the teams' old members would outlive their teams.
        std::string members = KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, KelvoDB::TblUserData_TNCardTeamMember);
        std::string teams = KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, KelvoDB::TblUserData_TNCardTeam);
        const char* szTeamKey = CUserDataTbl::getKeyInDB(KelvoDB::TblUserData_TNCardTeam);
        ok = !members.empty() && !teams.empty() &&
             CKVSqliteMgr::shared()->sql_exec(LDBT_UserData,
                                              ("DELETE FROM " + members + " WHERE " + szTeamKey + " IN (SELECT " +
                                               szTeamKey + " FROM " + teams + " " + whereOf(place) + ")")
                                                  .c_str(),
                                              NULL, NULL, NULL);
    }
    ok = ok && CUserDataSql::clearTable(place.eTbl, whereOf(place));
    // Replacing: a row of the other half of a shared table under the same key is taken over,
    // as the update of a row-by-row save did.
    ok = ok && writeSectionPrepared(eType, true);
    if (ok && transaction.commit()) return 1;
    cocos2d::CCLog("CUserData::saveAllRecs: section \"%s\" was not written; its rows stay as they were",
                   CUserDataTbl::getKeyInJson(eType));
    return 0;
}

bool CUserData::carriesSections(const rapidjson::Value& userData)
{
    if (!userData.IsObject()) return false;
    for (int nSection = 0; nSection < kSectionCount; ++nSection) {
        rapidjson::Value::ConstMemberIterator member =
            userData.FindMember(CUserDataTbl::getKeyInJson((E_TypeOfUserData)nSection));
        if (member != userData.MemberEnd() && !member->value.IsNull()) return true;
    }
    return false;
}

int CUserData::parseJsonValue_UserData(KVJsonEngine* pEngine, const rapidjson::Value& userData)
{
    if (!pEngine || !carriesSections(userData)) return 1;
    CUserDataReplyWrite unit({}, "CUserData::parseJsonValue_UserData");
    applyUserData(pEngine, userData, unit);
    return unit.finish() ? 1 : 0;
}

bool CUserData::applyUserData(KVJsonEngine* pEngine, const rapidjson::Value& userData, CUserDataReplyWrite& unit)
{
    if (!pEngine || !userData.IsObject()) return true;
    SC_SectionMaps fresh;
    bool bTaken[kSectionCount] = {};
    // A section of another type says nothing about its records: it keeps them, the others go on.
    if (!readSections(pEngine, userData, fresh, bTaken, "CUserData::parseJsonValue_UserData", true)) {
        unit.refuse("a section of \"UserData\" is refused");
        return false;
    }
    for (int nSection = 0; nSection < kSectionCount && unit.canWrite(); ++nSection) {
        if (!bTaken[nSection]) continue;
        visitSectionMap(nSection, [&](auto& map) {
            fresh.visit(nSection, [&](auto& other) {
                using M = typename std::decay<decltype(map)>::type;
                if constexpr (std::is_same<M, typename std::decay<decltype(other)>::type>::value) {
                    // The section's records go in now, as its rows are written from them; the
                    // unit's failure puts the previous ones back.
                    std::shared_ptr<SC_HeldMap<M>> pPrevious = std::make_shared<SC_HeldMap<M>>();
                    pPrevious->map.swap(map);
                    map.swap(other);
                    M* pMap = &map;
                    unit.onFailure([pMap, pPrevious] { pMap->swap(pPrevious->map); });
                }
            });
        });
        unit.note(saveAllRecs((E_TypeOfUserData)nSection) == 1);
    }
    return true;
}

bool CUserData::loadDBData(bool bForce)
{
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    // One read transaction for the ~80 statements: SQLite then takes its lock and checks the
    // file once instead of on every statement. Nothing is created in it: a missing table ends
    // the load.
    KelvoDB::CKVSqliteTransaction transaction(LDBT_UserData);
    for (int nTbl = 0; nTbl < kUserTblCount; ++nTbl) {
        std::vector<KelvoDB::SC_FieldNT>* pFields = CUserDataTbl::getVecSCFieldNT((E_TblUserData)nTbl);
        if (!pFields || !mgr->isTblExist(LDBT_UserData, nTbl, *pFields)) return false;
    }
    for (int nSection = 0; nSection < kSectionCount; ++nSection) {
        if (!loadTable((E_TypeOfUserData)nSection, bForce)) return false;
    }
    if (transaction.isOpen()) transaction.commit();
    return true;
}

bool CUserData::loadTable(E_TypeOfUserData eType, bool bForce)
{
    if ((unsigned)eType >= (unsigned)kSectionCount) return false;
    if (!bForce && m_arrLoaded[eType]) return true;
    m_arrLoaded[eType] = 0;

    const SC_SectionPlace place = sectionPlace(eType);
    std::vector<KelvoDB::SC_Condition> conditions;
    if (place.szFlagColumn) conditions.emplace_back(place.szFlagColumn, std::to_string(place.nFlag).c_str(), true);
    bool ok = false;
    visitSectionMap(eType, [&](auto& map) {
        clear_map(map);
        ok = CUserDataSql::loadTable(place.eTbl, map, place.szFlagColumn ? &conditions : nullptr);
        if (!ok) clear_map(map);
    });
    if (ok && place.nLocalTbl == KelvoDB::TblUserData_TMP_TNInstanceRecord) {
        clear_map(m_mapTMP_TNInstanceRecord);
        ok = CUserDataSql::loadTable(KelvoDB::TblUserData_TMP_TNInstanceRecord, m_mapTMP_TNInstanceRecord, nullptr);
        if (!ok) clear_map(m_mapTMP_TNInstanceRecord);
    } else if (ok && place.nLocalTbl == KelvoDB::TblUserData_TMP_TNActInstanceRecord) {
        clear_map(m_mapTMP_TNActInstanceRecord);
        ok = CUserDataSql::loadTable(KelvoDB::TblUserData_TMP_TNActInstanceRecord, m_mapTMP_TNActInstanceRecord,
                                     nullptr);
        if (!ok) clear_map(m_mapTMP_TNActInstanceRecord);
    }
    m_arrLoaded[eType] = ok ? 1 : 0;
    return ok;
}

