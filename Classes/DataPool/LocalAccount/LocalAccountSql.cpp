/*
 * Runs the account table's statements: CLocalAccountTbl supplies the fields, the value literals
 * and the parsing, while the SQLite manager builds the SQL and executes it. Insert, update and
 * load each make sure of the table first, so callers need no separate set-up step.
 */
#include "DataPool/LocalAccount/LocalAccountSql.h"

#include <vector>

#include "DataPool/LocalAccount/LocalAccountTbl.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;

bool CLocalAccountSql::createTblIfNotExist(E_TblLocalAccount eTbl)
{
    std::vector<SC_FieldNT>* fields = CLocalAccountTbl::getVecSCFieldNT(eTbl);
    if (!fields) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    if (mgr->isTblExist(LDBT_LocalAccount, eTbl, *fields)) return true;
    return mgr->createTbl(LDBT_LocalAccount, eTbl, *fields);
}

bool CLocalAccountSql::insertRec(E_TblLocalAccount eTbl, const void* pRecord)
{
    // The tests run left to right, so a wrong table or a null record is refused before any table
    // is created.
    if (eTbl != TblLocalAccount_Account || !pRecord || !createTblIfNotExist(eTbl)) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::string sql = mgr->getInsertSql(LDBT_LocalAccount, eTbl, CLocalAccountTbl::getValuesSql(eTbl, pRecord).c_str());
    return mgr->sql_exec(LDBT_LocalAccount, sql.c_str(), NULL, NULL, NULL);
}

bool CLocalAccountSql::updateRec(E_TblLocalAccount eTbl, const void* pRecord)
{
    if (eTbl != TblLocalAccount_Account || !pRecord || !createTblIfNotExist(eTbl)) return false;
    // The literals go over as a list, so a comma inside a name never splits a value.
    std::vector<std::string> literals;
    if (!CLocalAccountTbl::getValuesSql(eTbl, pRecord, literals)) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::string sql = mgr->getUpdateSql(LDBT_LocalAccount, eTbl, literals);
    // An update that cannot be built is refused by sql_exec, never taken as done.
    return mgr->sql_exec(LDBT_LocalAccount, sql.c_str(), NULL, NULL, NULL);
}

bool CLocalAccountSql::loadTable(E_TblLocalAccount eTbl, std::map<std::string, SC_RecAccount>& mapRec)
{
    // Emptied before the first step that can fail, so a missing table or a failed select never
    // leaves earlier accounts in the map.
    mapRec.clear();
    if (!createTblIfNotExist(eTbl)) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::string sql = mgr->getSelectSql(LDBT_LocalAccount, eTbl);
    SC_JsonRecord rows;
    if (!mgr->sql_exec(LDBT_LocalAccount, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &rows, NULL)) return false;
    std::string json;
    if (!rows.getJsonRecord(json)) return false;
    // No text means no rows, as with a table just created; returning here keeps an empty string
    // away from the parser.
    if (json.empty()) return true;
    return CLocalAccountTbl::parseJsonTblContent(json.c_str(), eTbl, mapRec);
}
