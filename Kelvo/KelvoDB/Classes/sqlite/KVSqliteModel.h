#ifndef __KV_SQLITE_MODEL_H__
#define __KV_SQLITE_MODEL_H__

#include <map>
#include <string>
#include <vector>
#include "base_inc/KVDBDefine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace KelvoDB {

namespace ns_KVSqliteModel {
extern const char* const szFieldInteger;  // "INTEGER"
extern const char* const szFieldText;     // "TEXT"
extern const char* const szFieldReal;     // "REAL"
}

enum E_FieldType : int
{
    FieldType_Integer = 0,
    FieldType_Text = 1,
    FieldType_Real = 2,
};

// One column of a table schema. A column built from an empty name or a type without an SQL
// name is invalid: not a key, no name, type -1.
struct SC_FieldNT
{
    SC_FieldNT(bool bPrimaryKey, const char* szName, E_FieldType eType);

    bool bValid;
    bool bPrimaryKey;
    std::string strName;
    E_FieldType eType;  // -1 when invalid
};

// One entry of an owner's static column array.
struct SC_FieldNTConfig
{
    bool bPrimaryKey;
    const char* szName;
    E_FieldType eType;
};

// One condition of a generated WHERE clause: column = value, or column != value when bEqual is
// false. The value is the caller's plain text; the builders quote it.
struct SC_Condition
{
    SC_Condition(const char* szName, const char* szValue, bool bEqual);

    std::string strName;
    std::string strValue;
    bool bEqual;
};

// The registered schema of one table: valid only for a non-empty column list with unique names
// and exactly one primary key; an invalid record has type and table -1 and no fields.
struct SC_SqliteTbl
{
    SC_SqliteTbl(E_LocalDBType eType, int nTable, const std::vector<SC_FieldNT>& fields);

    bool bValid;
    E_LocalDBType eType;
    int nTable;
    std::vector<SC_FieldNT> vecFields;

    static bool _verify_vec(const std::vector<SC_FieldNT>& fields);
    bool _assign_vec(const std::vector<SC_FieldNT>& fields);
};

// One open database: it owns its connection and the table records registered in it.
struct SC_SqliteDB
{
    SC_SqliteDB(E_LocalDBType eType, sqlite3* pHandle);
    ~SC_SqliteDB();
    SC_SqliteDB(const SC_SqliteDB&) = delete;
    SC_SqliteDB& operator=(const SC_SqliteDB&) = delete;

    // Takes ownership on success only: same type as the database, table number not yet taken.
    bool addTbl(SC_SqliteTbl* pTbl);
    SC_SqliteTbl* getSCSqliteTbl(int nTable);

    E_LocalDBType eType;
    sqlite3* pHandle;
    std::map<int, SC_SqliteTbl*> mapTbls;
    // Prepared statements kept for reuse, by their text; finalized before the connection closes.
    std::map<std::string, sqlite3_stmt*> mapStatements;
    // Statements kept under their store's slot numbers (null: none yet); finalized with the others.
    std::vector<sqlite3_stmt*> vecSlotStatements;

    void _map_clear();
};

// The SQL type name of a column type; null for any other value.
const char* FieldTypeStr(E_FieldType eType);

// Splits at every occurrence of the symbol and drops empty pieces; an empty text gives one empty
// piece, an empty symbol fails.
bool SplitBySymbol(std::vector<std::string>& pieces, std::string text, const char* symbol);

// The value with backquotes at its ends removed; empty when a backquote sits inside it.
std::string FieldValueValidStr(const char* szValue);

// SQL literals in single quotes: ints as "%d", floats as "%0.2f", texts exactly as given (a null
// text counts as empty) with every inner single quote doubled, so the stored value is the text.
std::string FieldValueStrWithSingleQuote(int nValue);
std::string FieldValueStrWithSingleQuote(float fValue);
std::string FieldValueStrWithSingleQuote(const char* szValue);

// Builds a field list from an owner's column array; on failure the list is left empty.
bool LoadSCFieldNTConfig(std::vector<SC_FieldNT>& fields, const SC_FieldNTConfig* pConfig, unsigned long count);

}  // namespace KelvoDB

#endif
