#ifndef __KV_SQLITE_MGR_H__
#define __KV_SQLITE_MGR_H__

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "sqlite/KVSqliteModel.h"

struct sqlite3;
struct sqlite3_stmt;

namespace KelvoDB {

// One result row of a kept query, readable only inside the row callback.
class CKVSqliteRow
{
public:
    explicit CKVSqliteRow(sqlite3_stmt* pStatement) : m_pStatement(pStatement) {}
    int count() const;
    const char* name(int nColumn) const;
    // The cell as text, as sqlite3_exec hands it; SQL NULL reads as "".
    const char* text(int nColumn) const;
    // True, with the value, when the cell holds an integer; ask before reading its text, which
    // converts it.
    bool integer(int nColumn, long long& value) const;

private:
    sqlite3_stmt* m_pStatement;
};

namespace ns_KVSqliteMgr {
extern const char* const szTblCreaterPrefix;  // "CREATE TABLE IF NOT EXISTS"
extern const char* const szTblPrimaryKeyCfg;  // "NOT NULL PRIMARY KEY"
extern const char* const szTblNameGeterSql;   // "SELECT TBL_NAME FROM SQLITE_MASTER WHERE TYPE = 'table'"
// Appends every value of every row to the std::vector<std::string>* argument.
int callback_getAllTblNameFromDB(void* pNames, int count, char** values, char** names);
}

// One cell of a result row: the column name and its value as text (SQL NULL reads as "").
struct SC_FieldNV
{
    std::string strName;
    std::string strValue;
};

// One value for a kept statement's parameter: a text of nSize bytes at pText, which must stay
// alive until the statement has run, or, with pText null, the integer.
struct SC_BoundValue
{
    const char* pText;
    int nSize;
    long long nInteger;
};

// The rows of one query, in arrival order, cells in the order SQLite reports the columns.
struct SC_JsonRecord
{
    std::vector<std::vector<SC_FieldNV>> vecRows;

    // A JSON array of objects whose members are all strings; with no rows, the empty text.
    bool getJsonRecord(std::string& text);
};

// What opening a store left: the connection (null when there is none) and the lines to log.
// Opening may run on a worker, which must not log, so the lines wait for the thread that takes
// the connection.
struct SC_OpenedStore
{
    sqlite3* pHandle = nullptr;
    std::vector<std::string> vecLines;
};

// The one owner of the client's SQLite connections: at most one per store type, opened on first
// use (or ahead, see openAhead) at the layout's path and kept until closeAllDB. Owners declare a
// table (isTblExist, then createTbl), build a statement with a builder, run it with sql_exec and,
// for a query, collect rows with callback_JsonRecord. Builders answer the empty text on failure, and sql_exec refuses
// an empty statement, so a failed build never counts as a success.
class CKVSqliteMgr
{
public:
    static CKVSqliteMgr* shared();
    // Closes every database and drops the manager; logout does this before the user changes.
    static void purgeShared();
    ~CKVSqliteMgr();

    // Runs CREATE only for a table not yet registered in the open database; a registered table
    // answers whether the given columns match its schema.
    bool createTbl(E_LocalDBType eType, int nTable, const std::vector<SC_FieldNT>& fields);
    // The table is in the database file; registers the fields as its schema if none is yet.
    bool isTblExist(E_LocalDBType eType, int nTable, const std::vector<SC_FieldNT>& fields);

    // values: the row's literals (FieldValueStrWithSingleQuote) joined by "," in column order.
    // A list holding anything but literals (quoted texts with doubled quotes, bare numbers) is
    // refused by the insert and update builders.
    std::string getInsertSql(E_LocalDBType eType, int nTable, const char* values);
    // Conditions are joined with AND; their values are quoted here. None deletes every row.
    std::string getDeleteSql(E_LocalDBType eType, int nTable, std::vector<SC_Condition>& conditions);
    // Needs the table registered; one literal per column, the key column's becomes the WHERE.
    // Commas and doubled quotes inside a quoted literal belong to the value.
    std::string getUpdateSql(E_LocalDBType eType, int nTable, const char* values);
    std::string getUpdateSql(E_LocalDBType eType, int nTable, const std::vector<std::string>& literals);
    std::string getSelectSql(E_LocalDBType eType, int nTable);
    std::string getSelectSql(E_LocalDBType eType, int nTable, std::vector<SC_Condition>& conditions);
    // True when a row of the registered table has this value in the column; false also when the
    // query can't be built or run.
    bool hasRowWithValue(E_LocalDBType eType, int nTable, const char* szColumn, const std::string& value);

    // When pErrMsg is given, a message written there is the caller's to sqlite3_free.
    bool sql_exec(E_LocalDBType eType, const char* szSql, int (*callback)(void*, int, char**, char**), void* pArg,
                  char** pErrMsg);
    // Runs one statement with the texts bound to its parameters in order. The statement is
    // prepared on its first use and kept on the connection, so the rows of one reply reuse it.
    bool exec_prepared(E_LocalDBType eType, const std::string& sql, const std::vector<std::string>& texts);
    // Runs a query with the texts bound, prepared on first use and kept like exec_prepared,
    // handing each row to onRow; onRow answering false stops the query, which then fails.
    bool query_prepared(E_LocalDBType eType, const std::string& sql, const std::vector<std::string>& texts,
                        const std::function<bool(const CKVSqliteRow&)>& onRow);
    // A statement kept under a slot number its store picks (small, one per statement the store
    // runs row after row), so a row binds its values by index without a statement text being
    // built or looked up. keepStatement prepares it once per connection; false when it fails.
    bool hasKeptStatement(E_LocalDBType eType, int nSlot);
    bool keepStatement(E_LocalDBType eType, int nSlot, const std::string& sql);
    // Runs the slot's statement with the values bound to its parameters in order; false for a
    // slot without a statement or a count that is not its parameters'.
    bool exec_kept(E_LocalDBType eType, int nSlot, const SC_BoundValue* values, int nCount);
    // Row callback for queries; its argument is a SC_JsonRecord*.
    static int callback_JsonRecord(void* pRecord, int count, char** values, char** names);

    bool getAllTblNameFromDB(std::vector<std::string>* pNames, E_LocalDBType eType);
    // True while a transaction is open on the type's connection (false when none is open).
    bool isInTransaction(E_LocalDBType eType);
    // After a rollback: a table registered inside it may be gone from the file, so the type's
    // registrations are dropped and asked of the file again on next use.
    void forgetTables(E_LocalDBType eType);
    bool closeAllDB();
    // Opens the type's store on a worker now, so its first use finds it ready: the open, the
    // integrity check and the log's first commit, which waits for the disk, stay off the frames.
    // The first use takes the connection, waiting for the worker if it is not done; a store
    // whose path changed in between is opened afresh. Nothing for a type already open.
    void openAhead(E_LocalDBType eType);

#ifdef TARNELS_TEST_HOOKS
    // Every statement that reaches a database is appended to the sink (null stops it).
    static void traceForTest(std::vector<std::string>* pSink);
#endif

private:
    CKVSqliteMgr();

    SC_SqliteDB* _getSCSqliteDB(E_LocalDBType eType);
    void _erase_mapSqliteDB(E_LocalDBType eType);
    void _clear_mapSqliteDB();
    bool hasTblName(E_LocalDBType eType, const std::string& name, bool& bExists);
    // The type's connection opened ahead, with the file it was opened at; none when not asked.
    SC_OpenedStore takeOpening(E_LocalDBType eType, std::string& file);
    // Closes the type's connection opened ahead, waiting for it.
    void dropOpening(E_LocalDBType eType);

    struct SC_Opening
    {
        std::string strFile;
        std::future<SC_OpenedStore> result;
    };
    std::map<E_LocalDBType, std::unique_ptr<SC_SqliteDB>> m_mapSqliteDB;
    std::map<E_LocalDBType, SC_Opening> m_mapOpening;
};

}  // namespace KelvoDB

#endif
