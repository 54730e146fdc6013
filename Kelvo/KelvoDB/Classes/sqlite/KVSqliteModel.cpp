/*
 * Models table schemas and open databases, and builds the quoted literals that go into SQL text. A
 * column list is checked when it is loaded from an owner's array and again when a table record is
 * made from it. A valid record is then handed to the database object, which deletes it along with
 * its statements and connection.
 */
#include "sqlite/KVSqliteModel.h"

#include <set>
#include <sqlite3.h>

#include "base_inc/KVMethod.h"

namespace KelvoDB {

const char* const ns_KVSqliteModel::szFieldInteger = "INTEGER";
const char* const ns_KVSqliteModel::szFieldText = "TEXT";
const char* const ns_KVSqliteModel::szFieldReal = "REAL";

SC_FieldNT::SC_FieldNT(bool bKey, const char* szName, E_FieldType eFieldType)
    : bValid(false), bPrimaryKey(false), eType((E_FieldType)-1)
{
    // FieldTypeStr doubles as the range check: a type it has no name for leaves the column
    // invalid.
    if (!szName || !szName[0] || !FieldTypeStr(eFieldType)) return;
    bValid = true;
    bPrimaryKey = bKey;
    strName = szName;
    eType = eFieldType;
}

SC_Condition::SC_Condition(const char* szName, const char* szValue, bool bEq)
    : strName(szName ? szName : ""), strValue(szValue ? szValue : ""), bEqual(bEq)
{
}

SC_SqliteTbl::SC_SqliteTbl(E_LocalDBType eDBType, int nTbl, const std::vector<SC_FieldNT>& fields)
    : bValid(false), eType(eDBType), nTable(nTbl)
{
    if (_assign_vec(fields)) {
        bValid = true;
    } else {
        // Type -1 also keeps a refused record out of every database, since addTbl compares types.
        eType = (E_LocalDBType)-1;
        nTable = -1;
        vecFields.clear();
    }
}

bool SC_SqliteTbl::_verify_vec(const std::vector<SC_FieldNT>& fields)
{
    if (fields.empty()) return false;
    std::set<std::string> names;
    int keys = 0;
    for (const SC_FieldNT& field : fields) {
        // insert reports false for a name already seen, so a repeated column refuses the list.
        if (!names.insert(field.strName).second) return false;
        if (field.bPrimaryKey) ++keys;
    }
    return keys == 1;
}

bool SC_SqliteTbl::_assign_vec(const std::vector<SC_FieldNT>& fields)
{
    // Checked before the copy, so a refused list leaves vecFields as it was.
    if (!_verify_vec(fields)) return false;
    vecFields = fields;
    return true;
}

SC_SqliteDB::SC_SqliteDB(E_LocalDBType eDBType, sqlite3* pDB) : eType(eDBType), pHandle(pDB)
{
}

SC_SqliteDB::~SC_SqliteDB()
{
    eType = (E_LocalDBType)-1;
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones. Empty slots are harmless, as sqlite3_finalize ignores null.
    for (auto& statement : mapStatements) sqlite3_finalize(statement.second);
    mapStatements.clear();
    for (sqlite3_stmt* statement : vecSlotStatements) sqlite3_finalize(statement);
    vecSlotStatements.clear();
    if (pHandle) sqlite3_close(pHandle);
    pHandle = NULL;
    _map_clear();
}

bool SC_SqliteDB::addTbl(SC_SqliteTbl* pTbl)
{
    if (eType < 0 || eType > LDBT_UserData || !pHandle || !pTbl) return false;
    // On false the caller still owns the record and must delete it.
    if (pTbl->eType != eType || mapTbls.count(pTbl->nTable)) return false;
    mapTbls[pTbl->nTable] = pTbl;
    return true;
}

SC_SqliteTbl* SC_SqliteDB::getSCSqliteTbl(int nTable)
{
    // Uses find because operator[] would insert a null record for an unknown number. The returned
    // record stays owned by the database.
    auto it = mapTbls.find(nTable);
    return it == mapTbls.end() ? NULL : it->second;
}

void SC_SqliteDB::_map_clear()
{
    for (auto& entry : mapTbls) delete entry.second;
    mapTbls.clear();
}

const char* FieldTypeStr(E_FieldType eType)
{
    switch (eType) {
        case FieldType_Integer: return ns_KVSqliteModel::szFieldInteger;
        case FieldType_Text: return ns_KVSqliteModel::szFieldText;
        case FieldType_Real: return ns_KVSqliteModel::szFieldReal;
    }
    return NULL;
}

bool SplitBySymbol(std::vector<std::string>& pieces, std::string text, const char* symbol)
{
    pieces.clear();
    if (!symbol || !symbol[0]) return false;
    if (text.empty()) {
        pieces.push_back(std::string());
        return true;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t found = text.find(symbol, pos);
        size_t end = found == std::string::npos ? text.size() : found;
        // Adjacent, leading or trailing symbols give no piece: "`a``b`" split at "`" yields "a"
        // and "b".
        if (end > pos) pieces.push_back(text.substr(pos, end - pos));
        if (found == std::string::npos) break;
        pos = found + 1;
    }
    return true;
}

std::string FieldValueValidStr(const char* szValue)
{
    std::vector<std::string> pieces;
    SplitBySymbol(pieces, szValue ? szValue : "", "`");
    // "`name`" leaves one piece, "name"; "a`b" leaves two and a lone "`" none, so both answer
    // empty.
    return pieces.size() == 1 ? pieces[0] : std::string();
}

std::string FieldValueStrWithSingleQuote(int nValue)
{
    return "'" + KelvoHelper::CKVMethod::kvsprintf("%d", nValue) + "'";
}

std::string FieldValueStrWithSingleQuote(float fValue)
{
    // Rounds to two decimals, so 2.346 becomes '2.35'.
    return "'" + KelvoHelper::CKVMethod::kvsprintf("%0.2f", fValue) + "'";
}

std::string FieldValueStrWithSingleQuote(const char* szValue)
{
    std::string literal = "'";
    for (const char* p = szValue ? szValue : ""; *p; ++p) {
        // A single quote would end the literal early, so O'Neil is written as 'O''Neil'.
        if (*p == '\'') literal += '\'';
        literal += *p;
    }
    literal += '\'';
    return literal;
}

bool LoadSCFieldNTConfig(std::vector<SC_FieldNT>& fields, const SC_FieldNTConfig* pConfig, unsigned long count)
{
    fields.clear();
    if (!pConfig || count == 0) return false;
    std::set<std::string> names;
    int keys = 0;
    for (unsigned long i = 0; i < count; ++i) {
        const SC_FieldNTConfig& entry = pConfig[i];
        // A second key or a repeated name fails before the column is built; a null name skips the
        // lookup and is refused by the SC_FieldNT constructor.
        bool failed = (entry.bPrimaryKey && keys > 0) || (entry.szName && names.count(entry.szName));
        if (!failed) {
            fields.push_back(SC_FieldNT(entry.bPrimaryKey, entry.szName, entry.eType));
            failed = !fields.back().bValid;
        }
        if (failed) {
            fields.clear();
            return false;
        }
        // Reached only with a non-null name, because a null one has already failed above.
        names.insert(entry.szName);
        if (entry.bPrimaryKey) ++keys;
    }
    if (keys != 1) {
        fields.clear();
        return false;
    }
    return true;
}

}  // namespace KelvoDB

