/*
 * Translates remembered accounts between SC_RecAccount and the two forms the table deals in: SQL
 * literals for writing and JSON rows for reading. The field list and the literals describe the
 * same six columns in the same order, and the JSON reader finds them by name, so a changed column
 * has to change in all three places. Reading runs from parseJsonTblContent through parseRows to
 * parseJsonValue and ends in a map keyed by TNUserID. The field list is the only state kept
 * between calls.
 */
#include "DataPool/LocalAccount/LocalAccountTbl.h"

#include <memory>
#include <rapidjson/document.h>

#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using namespace KelvoDB;
using KelvoHelper::KVJsonEngine;

namespace ns_LocalAccountTbl {
// Position counts here: getValuesSql hands over literals without column names, so its fifth
// literal must be the one for Display.
const SC_FieldNTConfig ArrSC_FieldNTConfig_SCRecAccount[6] = {
    {true, "TNUserID", FieldType_Text},     {false, "UserNetKey", FieldType_Text},
    {false, "AccountName", FieldType_Text}, {false, "PwdMD5", FieldType_Text},
    {false, "Display", FieldType_Integer},  {false, "LoginTime", FieldType_Text},
};
}  // namespace ns_LocalAccountTbl

std::vector<SC_FieldNT>* CLocalAccountTbl::getVecSCFieldNT(E_TblLocalAccount eTbl)
{
    if (eTbl != TblLocalAccount_Account) return NULL;
    static std::vector<SC_FieldNT> s_vecFields;
    // A load that leaves the vector empty answers NULL and is tried again by the next call.
    // Callers share this one vector, so a change made through the pointer reaches them all.
    if (s_vecFields.empty()) {
        LoadSCFieldNTConfig(s_vecFields, ns_LocalAccountTbl::ArrSC_FieldNTConfig_SCRecAccount, 6);
    }
    return s_vecFields.empty() ? NULL : &s_vecFields;
}

bool CLocalAccountTbl::getValuesSql(E_TblLocalAccount eTbl, const void* pRecord, std::vector<std::string>& literals)
{
    // Cleared before the checks, so a refused call cannot leave an earlier record's literals with
    // the caller.
    literals.clear();
    if (eTbl != TblLocalAccount_Account || !pRecord) return false;
    const SC_RecAccount* rec = static_cast<const SC_RecAccount*>(pRecord);
    // The display flag is quoted like the texts, as the table has always stored it.
    literals = {
        FieldValueStrWithSingleQuote(rec->m_strTNUserID.c_str()),
        FieldValueStrWithSingleQuote(rec->m_strUserNetKey.c_str()),
        FieldValueStrWithSingleQuote(rec->m_strAccountName.c_str()),
        FieldValueStrWithSingleQuote(rec->m_strPwdMD5.c_str()),
        FieldValueStrWithSingleQuote(rec->m_nDisplay),
        FieldValueStrWithSingleQuote(rec->m_strLoginTime.c_str()),
    };
    return true;
}

// An accepted record with id 7 and display 1 gives '7','','','','1','' when its other texts are
// empty. Five commas are there even then, so an empty result can only mean a refusal.
std::string CLocalAccountTbl::getValuesSql(E_TblLocalAccount eTbl, const void* pRecord)
{
    std::vector<std::string> literals;
    if (!getValuesSql(eTbl, pRecord, literals)) return std::string();
    std::string values;
    for (const std::string& literal : literals) {
        if (!values.empty()) values += ",";
        values += literal;
    }
    return values;
}

bool CLocalAccountTbl::parseJsonValue(KVJsonEngine* pEngine, const rapidjson::Value& value, SC_RecAccount* pRec)
{
    if (!pEngine || !value.IsObject() || !pRec) return false;
    pRec->m_strTNUserID = KVJsonEngine::getStringValue_json(value, "TNUserID", "");
    pRec->m_strUserNetKey = KVJsonEngine::getStringValue_json(value, "UserNetKey", "");
    pRec->m_strAccountName = KVJsonEngine::getStringValue_json(value, "AccountName", "");
    pRec->m_strPwdMD5 = KVJsonEngine::getStringValue_json(value, "PwdMD5", "");
    // An absent flag replaces the constructor's 1 with 0.
    pRec->m_nDisplay = KVJsonEngine::getIntValue_json(value, "Display", 0);
    pRec->m_strLoginTime = KVJsonEngine::getStringValue_json(value, "LoginTime", "");
    return true;
}

namespace {

// All rows or none: if the third of three rows is no object, the two already stored are dropped as
// well.
bool parseRows(KVJsonEngine* engine, std::map<std::string, SC_RecAccount>& mapRec)
{
    const rapidjson::Value& root = engine->getRootJson();
    if (!root.IsArray()) return false;
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        SC_RecAccount rec;
        if (!CLocalAccountTbl::parseJsonValue(engine, root[i], &rec)) {
            mapRec.clear();
            return false;
        }
        mapRec.emplace(rec.m_strTNUserID, rec);  // the first row of an id wins
    }
    return true;
}

}  // namespace

bool CLocalAccountTbl::parseJsonTblContent(const char* szJson, E_TblLocalAccount eTbl,
                                           std::map<std::string, SC_RecAccount>& mapRec)
{
    if (!szJson || !szJson[0] || eTbl != TblLocalAccount_Account) return false;
    mapRec.clear();
    // A pool of our own: the load runs at login, outside any frame's pool.
    cocos2d::CCPoolManager* pools = cocos2d::CCPoolManager::sharedPoolManager();
    pools->push();
    KVJsonEngine* engine = KVJsonEngine::create(szJson);
    // The outcome is held in ok because a return between push and pop would leave the extra pool
    // on the manager's stack. The map holds its own copies of the texts, so it can outlive the
    // engine.
    bool ok = engine && parseRows(engine, mapRec);
    pools->pop();
    if (!ok) cocos2d::CCLog("CLocalAccountTbl::parseJsonTblContent: the rows of TBL_Account do not read");
    return ok;
}
