#include "DataPool/UserData/UserDataSql.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "modules/json/KVJsonEngine.h"

using KelvoDB::CKVSqliteMgr;
using KelvoDB::E_TblUserData;
using KelvoDB::LDBT_UserData;
using KelvoDB::SC_Condition;
using KelvoDB::SC_FieldNV;

namespace {

bool isTable(E_TblUserData eTbl)
{
    return (unsigned)eTbl < (unsigned)kUserTblCount;
}

// The record's key, its first field; the record must be of the table's type.
const std::string& recordKey(E_TblUserData eTbl, const void* pRecord)
{
    static const std::string s_none;
    switch ((int)eTbl) {
#define USERDATA_TABLE(Num, Name, Record, Road) \
    case Num:                                   \
        return userRecordKey(*static_cast<const Record*>(pRecord));
#include "DataPool/UserData/UserDataSchema.def"
    }
    return s_none;
}

// The table check every operation but the batch builder starts with.
bool ensureTable(E_TblUserData eTbl)
{
    std::vector<KelvoDB::SC_FieldNT>* pFields = CUserDataTbl::getVecSCFieldNT(eTbl);
    if (!pFields || pFields->empty()) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    if (mgr->isTblExist(LDBT_UserData, eTbl, *pFields)) return true;
    return mgr->createTbl(LDBT_UserData, eTbl, *pFields);
}

bool exec(const std::string& sql)
{
    return CKVSqliteMgr::shared()->sql_exec(LDBT_UserData, sql.c_str(), NULL, NULL, NULL);
}

// A builder that gave nothing means the record could not be written: never a success.
bool execBuilt(const char* szMethod, E_TblUserData eTbl, const std::string& sql)
{
    if (sql.empty()) {
        cocos2d::CCLog("CUserDataSql::%s: no statement for a record of table %d (empty key?)", szMethod, (int)eTbl);
        return false;
    }
    return exec(sql);
}

bool rowsToJson(const std::vector<std::vector<SC_FieldNV>>& rows, std::string& text)
{
    text.clear();
    if (rows.empty()) return true;
    // Written straight through the writer the JSON engine prints with: the same text without
    // building a document of every row first.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::vector<SC_FieldNV>& row : rows) {
        writer.StartObject();
        for (const SC_FieldNV& cell : row) {
            writer.Key(cell.strName.c_str(), (rapidjson::SizeType)strlen(cell.strName.c_str()));
            writer.String(cell.strValue.c_str(), (rapidjson::SizeType)strlen(cell.strValue.c_str()));
        }
        writer.EndObject();
    }
    writer.EndArray();
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

}  // namespace

bool CUserDataSql::SC_Result::getJsonRecord(std::string& text)
{
    return rowsToJson(rows, text);
}

bool CUserDataSql::createTblIfNotExist(E_TblUserData eTbl)
{
    return isTable(eTbl) && ensureTable(eTbl);
}

bool CUserDataSql::insertRec(E_TblUserData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord || !ensureTable(eTbl)) return false;
    return execBuilt("insertRec", eTbl, getSql_InsertRec(eTbl, pRecord));
}

bool CUserDataSql::updateRec(E_TblUserData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord || !ensureTable(eTbl)) return false;
    // Built from the literals one per column, so a comma inside a text stays in its value.
    std::vector<std::string> literals;
    std::string sql;
    if (CUserDataTbl::getValuesSql(eTbl, pRecord, literals))
        sql = CKVSqliteMgr::shared()->getUpdateSql(LDBT_UserData, eTbl, literals);
    return execBuilt("updateRec", eTbl, sql);
}

bool CUserDataSql::recExist(E_TblUserData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord || !ensureTable(eTbl)) return false;
    return CKVSqliteMgr::shared()->hasRowWithValue(LDBT_UserData, eTbl, CUserDataTbl::getKeyInDB(eTbl), recordKey(eTbl, pRecord));
}

bool CUserDataSql::saveRec(E_TblUserData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord) return false;
    return recExist(eTbl, pRecord) ? updateRec(eTbl, pRecord) : insertRec(eTbl, pRecord);
}

bool CUserDataSql::deleteRec(E_TblUserData eTbl, std::vector<SC_Condition>& conditions)
{
    if (!isTable(eTbl) || !ensureTable(eTbl)) return false;
    return execBuilt("deleteRec", eTbl, CKVSqliteMgr::shared()->getDeleteSql(LDBT_UserData, eTbl, conditions));
}

bool CUserDataSql::clearTable(E_TblUserData eTbl, std::string strWhere)
{
    if (!isTable(eTbl) || !KelvoDB::CKVDBConfig::verifyEnum(LDBT_UserData, eTbl) || !ensureTable(eTbl)) return false;
    std::string name = KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, eTbl);
    if (name.empty()) return false;
    std::string sql = "DELETE FROM " + name;
    if (!strWhere.empty()) sql += " " + strWhere;
    return exec(sql);
}

std::string CUserDataSql::getSql_InsertRec(E_TblUserData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord) return std::string();
    std::string values = CUserDataTbl::getValuesSql(eTbl, pRecord);
    if (values.empty()) return std::string();
    return CKVSqliteMgr::shared()->getInsertSql(LDBT_UserData, eTbl, values.c_str());
}

namespace {

// The user store's row statements on its connection: a plain and a replacing INSERT per table.
int insertSlot(E_TblUserData eTbl, bool bReplace)
{
    return (int)eTbl * 2 + (bReplace ? 1 : 0);
}

// A record's columns as values for a kept statement, in column order: texts point into the
// record, whole numbers go as numbers (every int column is INTEGER, which would turn their text
// back into the same number), reals as the two-decimal text their literal stores.
class CValueBinder
{
public:
    static const int kMaxColumns = 64;

    void operator()(const char*, const std::string& field, E_UserColumnKind eKind)
    {
        if (eKind == UserColumn_Key && field.empty()) m_bKeyMissing = true;
        if (KelvoDB::SC_BoundValue* pValue = next()) *pValue = {field.data(), (int)field.size(), 0};
    }
    void operator()(const char*, int field, E_UserColumnKind)
    {
        if (KelvoDB::SC_BoundValue* pValue = next()) *pValue = {nullptr, 0, field};
    }
    void operator()(const char*, float field, E_UserColumnKind)
    {
        if (KelvoDB::SC_BoundValue* pValue = next()) {
            char* szText = m_texts[m_nCount - 1];
            int nSize = snprintf(szText, sizeof(m_texts[0]), "%0.2f", field);
            *pValue = {szText, nSize > 0 && nSize < (int)sizeof(m_texts[0]) ? nSize : 0, 0};
        }
    }
    // False for an empty key or more columns than the binder holds.
    bool usable() const { return !m_bKeyMissing && m_nCount <= kMaxColumns; }
    int count() const { return m_nCount; }
    const KelvoDB::SC_BoundValue* values() const { return m_values; }

private:
    KelvoDB::SC_BoundValue* next()
    {
        return m_nCount++ < kMaxColumns ? &m_values[m_nCount - 1] : nullptr;
    }

    KelvoDB::SC_BoundValue m_values[kMaxColumns];
    // Wide enough for any float with two decimals ("-3.40...e38" spelled out is 42 bytes).
    char m_texts[kMaxColumns][48];
    int m_nCount = 0;
    bool m_bKeyMissing = false;
};

}  // namespace

bool CUserDataSql::writeRecPrepared(E_TblUserData eTbl, const void* pRecord, bool bReplace)
{
    if (!isTable(eTbl) || !pRecord) return false;
    CValueBinder binder;
    switch ((int)eTbl) {
#define USERDATA_TABLE(Num, Name, Record, Road) \
    case Num:                                   \
        visitUserColumns(*static_cast<const Record*>(pRecord), binder); \
        break;
#include "DataPool/UserData/UserDataSchema.def"
    }
    if (!binder.usable()) {
        cocos2d::CCLog("CUserDataSql::writeRecPrepared: no row for a record of table %d (empty key?)", (int)eTbl);
        return false;
    }
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    const int nSlot = insertSlot(eTbl, bReplace);
    if (!mgr->hasKeptStatement(LDBT_UserData, nSlot)) {
        std::string name = KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, eTbl);
        if (name.empty() || binder.count() == 0) return false;
        std::string sql = bReplace ? "INSERT OR REPLACE INTO " : "INSERT INTO ";
        sql += name + " VALUES(?";
        for (int i = 1; i < binder.count(); ++i) sql += ",?";
        sql += ")";
        if (!mgr->keepStatement(LDBT_UserData, nSlot, sql)) return false;
    }
    return mgr->exec_kept(LDBT_UserData, nSlot, binder.values(), binder.count());
}

namespace {

// Every cell is read as the rows-as-JSON road reads its text: numbers through strtol, clamped to
// int, and strtod, through float.
float cellFloat(const KelvoDB::CKVSqliteRow& row, int nColumn)
{
    double value = strtod(row.text(nColumn), NULL);
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return (float)value;
}

int cellInt(const KelvoDB::CKVSqliteRow& row, int nColumn)
{
    long long value = 0;
    if (!row.integer(nColumn, value)) value = strtol(row.text(nColumn), NULL, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

// The statement's column of each of the record's columns, in visiting order; -1 for none.
template <typename V>
std::vector<int> columnsOf(const KelvoDB::CKVSqliteRow& row)
{
    V probe;
    std::vector<int> columns;
    const int nCount = row.count();
    visitUserColumns(probe, [&](const char* szName, auto&, E_UserColumnKind) {
        int nFound = -1;
        for (int c = 0; c < nCount && nFound < 0; ++c) {
            if (strcmp(row.name(c), szName) == 0) nFound = c;
        }
        columns.push_back(nFound);
    });
    return columns;
}

int columnNamed(const KelvoDB::CKVSqliteRow& row, const char* szName)
{
    for (int c = 0; c < row.count(); ++c) {
        if (strcmp(row.name(c), szName) == 0) return c;
    }
    return -1;
}

// A column the row lacks reads as a missing member: 0, 0.0 or "", an own/friend flag untouched,
// a hero card's "Used" 1.
class CRowReader
{
public:
    CRowReader(const KelvoDB::CKVSqliteRow& row, const std::vector<int>& columns) : m_row(row), m_columns(columns) {}

    void operator()(const char*, std::string& field, E_UserColumnKind)
    {
        const int c = next();
        if (c < 0) {
            field.clear();
        } else {
            field = m_row.text(c);
        }
    }
    void operator()(const char*, float& field, E_UserColumnKind)
    {
        const int c = next();
        field = c < 0 ? 0.0f : cellFloat(m_row, c);
    }
    void operator()(const char*, int& field, E_UserColumnKind eKind)
    {
        const int c = next();
        if (c >= 0) {
            field = cellInt(m_row, c);
        } else if (eKind == UserColumn_IntAbsent1) {
            field = 1;
        } else if (eKind != UserColumn_Flag) {
            field = 0;
        }
    }

private:
    int next() { return m_nNext < m_columns.size() ? m_columns[m_nNext++] : -1; }

    const KelvoDB::CKVSqliteRow& m_row;
    const std::vector<int>& m_columns;
    size_t m_nNext = 0;
};

typedef std::map<std::string, std::vector<SC_TNCardTeamMember>> MembersByTeam;

// Every member row grouped by its team's key, in SQLite's order within a team.
bool readMembersByTeam(MembersByTeam& groups)
{
    const char* szTeamKey = CUserDataTbl::getKeyInDB(KelvoDB::TblUserData_TNCardTeam);
    std::string name = KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, KelvoDB::TblUserData_TNCardTeamMember);
    if (!szTeamKey || name.empty()) return false;
    // Naming the column makes a member table without it fail here.
    std::string sql = "SELECT * FROM " + name + " WHERE `" + szTeamKey + "` IS NOT NULL;";
    std::vector<int> columns;
    int nTeamColumn = -1;
    return CKVSqliteMgr::shared()->query_prepared(LDBT_UserData, sql, {}, [&](const KelvoDB::CKVSqliteRow& row) {
        if (columns.empty()) {
            columns = columnsOf<SC_TNCardTeamMember>(row);
            nTeamColumn = columnNamed(row, szTeamKey);
        }
        if (nTeamColumn < 0) return false;
        SC_TNCardTeamMember member;
        visitUserColumns(member, CRowReader(row, columns));
        groups[row.text(nTeamColumn)].push_back(std::move(member));
        return true;
    });
}

template <typename V>
void attachMembers(V&, const KelvoDB::CKVSqliteRow&, const MembersByTeam*, int)
{
}

void attachMembers(SC_TNCardTeam& team, const KelvoDB::CKVSqliteRow& row, const MembersByTeam* pMembers, int nKeyColumn)
{
    if (!pMembers || nKeyColumn < 0) return;
    auto found = pMembers->find(row.text(nKeyColumn));
    if (found != pMembers->end()) team.vecCardTeamMember = found->second;
}

template <typename V>
bool readRecords(E_TblUserData eTbl, const std::string& sql, const MembersByTeam* pMembers, void* pMap,
                 bool (*pfnFile)(void*, void*))
{
    std::vector<int> columns;
    int nKeyColumn = -1;
    return CKVSqliteMgr::shared()->query_prepared(LDBT_UserData, sql, {}, [&](const KelvoDB::CKVSqliteRow& row) {
        if (columns.empty()) {
            columns = columnsOf<V>(row);
            nKeyColumn = columnNamed(row, CUserDataTbl::getKeyInDB(eTbl));
        }
        std::unique_ptr<V> record(new V());
        visitUserColumns(*record, CRowReader(row, columns));
        attachMembers(*record, row, pMembers, nKeyColumn);
        return pfnFile(pMap, record.release());
    });
}

}  // namespace

bool CUserDataSql::readTableRecords(E_TblUserData eTbl, std::vector<SC_Condition>* pConditions, void* pMap,
                                    PFN_FileRecord pfnFile)
{
    if (!isTable(eTbl) || !pMap || !pfnFile || !createTblIfNotExist(eTbl)) return false;
    // The member table is made before the team query runs: creating it while a statement of
    // the connection runs would change the schema under it.
    if (eTbl == KelvoDB::TblUserData_TNCardTeam && !createTblIfNotExist(KelvoDB::TblUserData_TNCardTeamMember))
        return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::string sql = pConditions ? mgr->getSelectSql(LDBT_UserData, eTbl, *pConditions)
                                  : mgr->getSelectSql(LDBT_UserData, eTbl);
    if (sql.empty()) return false;
    MembersByTeam members;
    if (eTbl == KelvoDB::TblUserData_TNCardTeam && !readMembersByTeam(members)) return false;
    switch ((int)eTbl) {
#define USERDATA_READ_TABLE_Server(Record) return readRecords<Record>(eTbl, sql, &members, pMap, pfnFile);
#define USERDATA_READ_TABLE_Local(Record) USERDATA_READ_TABLE_Server(Record)
#define USERDATA_READ_TABLE_Member(Record) return false;
#define USERDATA_TABLE(Num, Name, Record, Road) \
    case Num:                                   \
        USERDATA_READ_TABLE_##Road(Record)
#include "DataPool/UserData/UserDataSchema.def"
#undef USERDATA_READ_TABLE_Server
#undef USERDATA_READ_TABLE_Local
#undef USERDATA_READ_TABLE_Member
    }
    return false;
}

int CUserDataSql::callback_JsonTbl(void* pContext, int nCount, char** values, char** names)
{
    SC_Result* result = static_cast<SC_Result*>(pContext);
    if (!result) return 1;
    const char* szTeamKey = CUserDataTbl::getKeyInDB(KelvoDB::TblUserData_TNCardTeam);
    std::vector<SC_FieldNV> row;
    row.reserve(nCount > 0 ? nCount + 1 : 0);
    for (int i = 0; i < nCount; ++i) {
        SC_FieldNV cell;
        cell.strName = names && names[i] ? names[i] : "";
        // A NULL cell reads as the empty text, as the storage layer's collector gives it.
        cell.strValue = values && values[i] ? values[i] : "";
        bool bTeamKey = result->tbl == KelvoDB::TblUserData_TNCardTeam && cell.strName == szTeamKey;
        std::string key = cell.strValue;
        row.push_back(std::move(cell));
        if (!bTeamKey) continue;

        if (result->pMembersByTeam) {
            auto found = result->pMembersByTeam->find(key);
            if (found == result->pMembersByTeam->end()) continue;
            std::string text;
            if (!found->second.getJsonRecord(text)) return 1;
            if (!text.empty()) {
                SC_FieldNV nested;
                nested.strName = "CardTeamMember";
                nested.strValue = std::move(text);
                row.push_back(std::move(nested));
            }
            continue;
        }
        const E_TblUserData eMember = KelvoDB::TblUserData_TNCardTeamMember;
        std::vector<KelvoDB::SC_FieldNT>* pFields = CUserDataTbl::getVecSCFieldNT(eMember);
        if (!pFields || pFields->empty()) return 1;
        std::vector<SC_Condition> conditions;
        conditions.emplace_back(szTeamKey, key.c_str(), true);
        CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
        std::string sql = mgr->getSelectSql(LDBT_UserData, eMember, conditions);
        if (sql.empty()) return 1;
        KelvoDB::SC_JsonRecord members;
        // A member query that fails would load the team without its members: stop the read
        // instead, so the caller sees a failed load and nothing is lost quietly.
        if (!mgr->sql_exec(LDBT_UserData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &members, NULL)) return 1;
        std::string text;
        if (!members.getJsonRecord(text)) return 1;
        if (!text.empty()) {
            SC_FieldNV nested;
            nested.strName = "CardTeamMember";
            nested.strValue = std::move(text);
            row.push_back(std::move(nested));
        }
    }
    result->rows.push_back(std::move(row));
    return 0;
}
