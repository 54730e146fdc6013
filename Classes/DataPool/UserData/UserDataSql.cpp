#include "DataPool/UserData/UserDataSql.h"

#include <memory>
#include <rapidjson/document.h>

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

constexpr int kTblCount = 25;

bool isTable(E_TblUserData eTbl)
{
    return (unsigned)eTbl < (unsigned)kTblCount;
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
    // A pool of our own, so that the engine goes when we are done, with or without a frame loop.
    cocos2d::CCPoolManager* pools = cocos2d::CCPoolManager::sharedPoolManager();
    pools->push();
    bool ok = false;
    if (KelvoHelper::KVJsonEngine* engine = KelvoHelper::KVJsonEngine::create()) {
        std::unique_ptr<rapidjson::Value> array = KelvoHelper::KVJsonEngine::createEmptyArray();
        for (const std::vector<SC_FieldNV>& row : rows) {
            std::unique_ptr<rapidjson::Value> object = KelvoHelper::KVJsonEngine::createEmptyObject();
            for (const SC_FieldNV& cell : row) engine->addMember(cell.strName.c_str(), cell.strValue.c_str(), *object);
            engine->pushBackInArray(*object, *array);
        }
        text = engine->getJsonNodeString(*array);
        ok = true;
    }
    pools->pop();
    return ok;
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

bool CUserDataSql::writeRecPrepared(E_TblUserData eTbl, const void* pRecord, bool bReplace)
{
    if (!isTable(eTbl) || !pRecord) return false;
    std::vector<std::string> texts;
    if (!CUserDataTbl::getValueTexts(eTbl, pRecord, texts)) {
        cocos2d::CCLog("CUserDataSql::writeRecPrepared: no row for a record of table %d (empty key?)", (int)eTbl);
        return false;
    }
    std::string name = KelvoDB::CKVDBConfig::getTblName(LDBT_UserData, eTbl);
    if (name.empty() || texts.empty()) return false;
    std::string sql = bReplace ? "INSERT OR REPLACE INTO " : "INSERT INTO ";
    sql += name + " VALUES(?";
    for (size_t i = 1; i < texts.size(); ++i) sql += ",?";
    sql += ")";
    return CKVSqliteMgr::shared()->exec_prepared(LDBT_UserData, sql, texts);
}

bool CUserDataSql::readTableJson(E_TblUserData eTbl, std::vector<SC_Condition>* pConditions, std::string& text)
{
    text.clear();
    if (!isTable(eTbl) || !createTblIfNotExist(eTbl)) return false;
    // The member table is made now: creating it inside the team query's row callback would
    // change the schema under a running statement.
    if (eTbl == KelvoDB::TblUserData_TNCardTeam && !createTblIfNotExist(KelvoDB::TblUserData_TNCardTeamMember))
        return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::string sql = pConditions ? mgr->getSelectSql(LDBT_UserData, eTbl, *pConditions)
                                  : mgr->getSelectSql(LDBT_UserData, eTbl);
    if (sql.empty()) return false;
    SC_Result result(eTbl);
    if (!mgr->sql_exec(LDBT_UserData, sql.c_str(), &CUserDataSql::callback_JsonTbl, &result, NULL)) return false;
    return result.getJsonRecord(text);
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
