/*
 * Stores mails and their rewards as rows of two tables in the LDBT_MailData database and loads
 * them back. A save looks for the record's key, then updates or inserts, making a missing table on
 * the way. A load runs the mail query with callback_JsonTbl, which fetches each mail's rewards
 * while that query is still running; the collected rows become JSON text, from which CMailDataTbl
 * fills the mails. No transaction is opened here, so a caller whose writes must stand or fall
 * together has to open one.
 */
#include "DataPool/MailData/MailDataSql.h"

#include <memory>
#include <rapidjson/document.h>

#include "Network/NetLocalPool.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoDB::CKVSqliteMgr;
using KelvoDB::E_TblMailData;
using KelvoDB::LDBT_MailData;
using KelvoDB::SC_Condition;
using KelvoDB::SC_FieldNV;
using KelvoHelper::KVJsonEngine;

namespace {

// Has to run before recordKey, which takes any table other than the reward table for the mail
// table and casts accordingly.
bool isTable(E_TblMailData eTbl)
{
    return eTbl == KelvoDB::TblMailData_TNEmailReward || eTbl == KelvoDB::TblMailData_TNUserEmail;
}

// The record must be of the type that belongs to eTbl, as the cast cannot check it. The result
// refers into the caller's record and is valid only as long as that is.
const std::string& recordKey(E_TblMailData eTbl, const void* pRecord)
{
    if (eTbl == KelvoDB::TblMailData_TNEmailReward)
        return static_cast<const SC_TNEmailReward*>(pRecord)->TNEmailRewardID;
    return static_cast<const SC_TNUserEmail*>(pRecord)->TNUserEmailID;
}

bool exec(const char* szMethod, E_TblMailData eTbl, const std::string& sql)
{
    // A builder that gave nothing means the record could not be written: never a success.
    if (sql.empty()) {
        cocos2d::CCLog("CMailDataSql::%s: no statement for table %d", szMethod, (int)eTbl);
        return false;
    }
    return CKVSqliteMgr::shared()->sql_exec(LDBT_MailData, sql.c_str(), NULL, NULL, NULL);
}

// No rows give true with an empty text, which the loader reads as nothing found rather than as a
// failure. Cells are handed over as text whatever their column type, so a ReadFlag of 1 goes in as
// "1".
bool rowsToJson(const std::vector<std::vector<SC_FieldNV>>& rows, std::string& text)
{
    text.clear();
    if (rows.empty()) return true;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return false;
    std::unique_ptr<rapidjson::Value> array = KVJsonEngine::createEmptyArray();
    for (const std::vector<SC_FieldNV>& row : rows) {
        std::unique_ptr<rapidjson::Value> object = KVJsonEngine::createEmptyObject();
        for (const SC_FieldNV& cell : row) pEngine->addMember(cell.strName.c_str(), cell.strValue.c_str(), *object);
        pEngine->pushBackInArray(*object, *array);
    }
    text = pEngine->getJsonNodeString(*array);
    return true;
}

}  // namespace

bool CMailDataSql::SC_Result::getJsonRecord(std::string& text)
{
    return rowsToJson(rows, text);
}

bool CMailDataSql::createTblIfNotExist(E_TblMailData eTbl)
{
    std::vector<KelvoDB::SC_FieldNT>* pFields = CMailDataTbl::getVecSCFieldNT(eTbl);
    if (!pFields) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    if (mgr->isTblExist(LDBT_MailData, eTbl, *pFields)) return true;
    return mgr->createTbl(LDBT_MailData, eTbl, *pFields);
}

// Does not look for an existing row with the same key; saveRec makes that choice.
bool CMailDataSql::insertRec(E_TblMailData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord || !createTblIfNotExist(eTbl)) return false;
    std::string values = CMailDataTbl::getValuesSql(eTbl, pRecord);
    return exec("insertRec", eTbl, CKVSqliteMgr::shared()->getInsertSql(LDBT_MailData, eTbl, values.c_str()));
}

bool CMailDataSql::updateRec(E_TblMailData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord || !createTblIfNotExist(eTbl)) return false;
    // The literals go over one per column, so a comma inside a title stays in its value.
    std::vector<std::string> literals;
    // Stays empty when the literals are refused, which exec then logs and answers with false.
    std::string sql;
    if (CMailDataTbl::getValuesSql(eTbl, pRecord, literals))
        sql = CKVSqliteMgr::shared()->getUpdateSql(LDBT_MailData, eTbl, literals);
    return exec("updateRec", eTbl, sql);
}

// Works on one table only: removing a mail together with its rewards takes a second call for the
// reward table.
bool CMailDataSql::deleteRec(E_TblMailData eTbl, std::vector<SC_Condition>& conditions)
{
    if (!isTable(eTbl) || !createTblIfNotExist(eTbl)) return false;
    return exec("deleteRec", eTbl, CKVSqliteMgr::shared()->getDeleteSql(LDBT_MailData, eTbl, conditions));
}

// False can also mean a refused argument or a table that could not be made. saveRec then goes on
// to insertRec, which repeats these checks.
bool CMailDataSql::recExist(E_TblMailData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord || !createTblIfNotExist(eTbl)) return false;
    return CKVSqliteMgr::shared()->hasRowWithValue(LDBT_MailData, eTbl, CMailDataTbl::getKeyInDB(eTbl), recordKey(eTbl, pRecord));
}

// The first save of mail "m1" finds no row and inserts; a later one with ReadFlag 1 finds it and
// updates. The update passes literals for the whole record, so the caller must supply a complete
// one, not just the changed member. Rewards held inside a mail are not saved with it and need
// their own calls.
bool CMailDataSql::saveRec(E_TblMailData eTbl, const void* pRecord)
{
    if (!isTable(eTbl) || !pRecord) return false;
    return recExist(eTbl, pRecord) ? updateRec(eTbl, pRecord) : insertRec(eTbl, pRecord);
}

bool CMailDataSql::loadTable_VecTNUserEmail(VecTNUserEmail& vecMails, std::vector<SC_Condition>* pConditions)
{
    const E_TblMailData eMail = KelvoDB::TblMailData_TNUserEmail;
    if (!createTblIfNotExist(eMail)) return false;
    // The reward table is made before the mail query runs: creating it inside the row callback
    // would change the schema under a running statement.
    if (!createTblIfNotExist(KelvoDB::TblMailData_TNEmailReward)) return false;
    CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
    std::string sql = pConditions ? mgr->getSelectSql(LDBT_MailData, eMail, *pConditions)
                                  : mgr->getSelectSql(LDBT_MailData, eMail);
    if (sql.empty()) return false;
    SC_Result result(eMail);
    if (!mgr->sql_exec(LDBT_MailData, sql.c_str(), &CMailDataSql::callback_JsonTbl, &result, NULL)) return false;
    std::string text;
    if (!result.getJsonRecord(text)) return false;
    // Nothing matched: vecMails is left as it was, so a caller reusing a list clears it first.
    if (text.empty()) return true;
    return CMailDataTbl::parseJson_VecTNUserEmail(text.c_str(), vecMails);
}

bool CMailDataSql::parseJsonValue_SCTNUserEmail(KVJsonEngine* pEngine, const rapidjson::Value& value,
                                                SC_TNUserEmail* pMail)
{
    if (!pEngine || !pMail || !value.IsObject()) return false;
    return CMailDataTbl::parseJsonValue_SCTNUserEmail(pEngine, value, pMail);
}

// Runs once per result row. As usual for an sqlite callback, 0 asks for the next row and any other
// value aborts the query.
int CMailDataSql::callback_JsonTbl(void* pContext, int nCount, char** values, char** names)
{
    SC_Result* result = static_cast<SC_Result*>(pContext);
    if (!result) return 1;
    const char* szMailKey = CMailDataTbl::getKeyInDB(KelvoDB::TblMailData_TNUserEmail);
    std::vector<SC_FieldNV> row;
    // One place more than the columns, for the rewards cell a mail row may gain.
    row.reserve(nCount > 0 ? nCount + 1 : 0);
    for (int i = 0; i < nCount; ++i) {
        SC_FieldNV cell;
        cell.strName = names && names[i] ? names[i] : "";
        // An SQL NULL arrives as a null pointer, from which a string must not be built; it becomes
        // "" and can no longer be told from an empty text.
        cell.strValue = values && values[i] ? values[i] : "";
        bool bMailKey = result->nTbl == KelvoDB::TblMailData_TNUserEmail && cell.strName == szMailKey;
        // Copied before the move below, after which the cell's own strings can no longer be relied
        // on.
        std::string key = cell.strValue;
        row.push_back(std::move(cell));
        if (!bMailKey) continue;

        const E_TblMailData eReward = KelvoDB::TblMailData_TNEmailReward;
        // The loader has made this table before starting the query, so normally this only confirms
        // it.
        if (!createTblIfNotExist(eReward)) return 1;
        std::vector<SC_Condition> conditions;
        // Reward rows carry their mail's id in a column of the same name as the mail table's key.
        conditions.emplace_back(szMailKey, key.c_str(), true);
        CKVSqliteMgr* mgr = CKVSqliteMgr::shared();
        std::string sql = mgr->getSelectSql(LDBT_MailData, eReward, conditions);
        if (sql.empty()) return 1;
        KelvoDB::SC_JsonRecord rewards;
        std::string text;
        if (mgr->sql_exec(LDBT_MailData, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &rewards, NULL) &&
            rewards.getJsonRecord(text) && !text.empty()) {
            // The rewards travel as JSON text in an extra cell right behind the key:
            // TNUserEmailID, Date, ReadFlag become TNUserEmailID, TNEmailReward, Date, ReadFlag.
            // When the query yields no rewards the cell is left out.
            SC_FieldNV nested;
            nested.strName = "TNEmailReward";
            nested.strValue = text;
            row.push_back(std::move(nested));
        }
    }
    // Added only when complete, so an early return leaves no half-filled row in the result.
    result->rows.push_back(std::move(row));
    return 0;
}
