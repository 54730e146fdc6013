// The remembered accounts on a real SQLite file, inspected with the SQLite C API.

#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "local_stores_test.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "sqlite/KVSqliteMgr.h"
#include "modules/json/KVJsonEngine.h"
#include "DataPool/LocalAccount/LocalAccount.h"
#include "DataPool/LocalAccount/LocalAccountSql.h"
#include "DataPool/LocalAccount/LocalAccountTbl.h"

using namespace KelvoDB;
using namespace localstores;

namespace {

// Accounts go in through save(), and the outcome is read back from the map in memory and over a
// separate SQLite connection. A Row is the common text form, so a record, a map entry and a table
// row can be compared directly. The store is a shared object that loads its table during the first
// accepted save, so tests that need stored content prepare the file beforehand. Failure tests hold
// a lock on a second connection and check that the store reports the failure and recovers.
typedef std::vector<std::string> Row;

// Leaves m_nDisplay at the record's default, which is 1.
SC_RecAccount record(const std::string& id, const std::string& key, const std::string& name, const std::string& pwd,
                     const std::string& time)
{
    SC_RecAccount rec;
    rec.m_strTNUserID = id;
    rec.m_strUserNetKey = key;
    rec.m_strAccountName = name;
    rec.m_strPwdMD5 = pwd;
    rec.m_strLoginTime = time;
    return rec;
}

// The order must match the SELECT in LocalAccountTest::rows(), because the results are compared as
// whole rows.
Row rowOf(const SC_RecAccount& r)
{
    return {r.m_strTNUserID, r.m_strUserNetKey, r.m_strAccountName, r.m_strPwdMD5, std::to_string(r.m_nDisplay),
            r.m_strLoginTime};
}

// A second connection on the accounts database, as any other program would open it.
class Database
{
public:
    // SQLite can hand back a handle even when opening fails, and it still has to be closed. The
    // NULL afterwards prevents a second close in the destructor and makes exec() return false.
    explicit Database(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = NULL;
        }
    }
    // Closing rolls back an open transaction, so a lock taken by a test ends even if an ASSERT
    // leaves the test early.
    ~Database() { sqlite3_close(m_db); }

    bool exec(const std::string& sql) { return m_db && sqlite3_exec(m_db, sql.c_str(), NULL, NULL, NULL) == SQLITE_OK; }

    // Every row of a query, each column as text ("<null>" for NULL).
    std::vector<Row> query(const std::string& sql)
    {
        std::vector<Row> rows;
        sqlite3_stmt* stmt = NULL;
        // A query that cannot be prepared, for instance on a missing table, gives the same empty
        // result as a table without rows.
        if (!m_db || sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, NULL) != SQLITE_OK) return rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                // The byte count is asked for after the text, since sqlite3_column_text may
                // convert the value and the count must belong to the converted form.
                row.push_back(text ? std::string((const char*)text, (size_t)sqlite3_column_bytes(stmt, i)) : "<null>");
            }
            rows.push_back(row);
        }
        // The statement has to go before the connection, because sqlite3_close refuses while one
        // is outstanding.
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* m_db = NULL;
};

class LocalAccountTest : public LocalStoreTest
{
protected:
    // The folder is made on the way, so that another connection can open the file first.
    static std::string dbFile() { return CKVDBConfig::getDBFile(LDBT_LocalAccount); }
    std::vector<Row> rows()
    {
        // The temporary connection lives only for this expression, so each call reads what is
        // committed at that moment and leaves no lock behind.
        return Database(dbFile()).query(
            "SELECT TNUserID, UserNetKey, AccountName, PwdMD5, Display, LoginTime FROM TBL_Account ORDER BY rowid");
    }
    static bool save(const SC_RecAccount& rec) { return CLocalAccount::shared()->saveRecAccount(rec); }
    static const std::map<std::string, SC_RecAccount>& memory() { return CLocalAccount::shared()->getMapSCRecAccount(); }
};

const char* const kTime = "2014-06-01 12:00:00";

}  // namespace

TEST_F(LocalAccountTest, TheTableHasTheSpecifiedSchemaAndStatements)
{
    std::vector<std::string> statements;
    CKVSqliteMgr::traceForTest(&statements);
    ASSERT_TRUE(save(record("7", "K3Y", "player", "0CC175B9C0F1B6A831C399E269772661", kTime)));
    SC_RecAccount again = record("7", "K4Y", "player2", "92EB5FFEE6AE2FEC3AD71C777531578F", "2014-06-02 08:30:00");
    ASSERT_TRUE(save(again));
    CKVSqliteMgr::traceForTest(NULL);

    std::vector<std::string> writes;
    for (const std::string& s : statements) {
        if (s.compare(0, 6, "INSERT") == 0 || s.compare(0, 6, "UPDATE") == 0) writes.push_back(s);
    }
    // The second save finds user 7 already known and becomes an UPDATE, with the id only in its
    // WHERE clause.
    EXPECT_EQ((std::vector<std::string>{
                  "INSERT INTO TBL_Account VALUES('7','K3Y','player','0CC175B9C0F1B6A831C399E269772661','1',"
                  "'2014-06-01 12:00:00');",
                  "UPDATE TBL_Account SET UserNetKey = 'K4Y', AccountName = 'player2', PwdMD5 = "
                  "'92EB5FFEE6AE2FEC3AD71C777531578F', Display = '1', LoginTime = '2014-06-02 08:30:00' WHERE "
                  "TNUserID = '7';",
              }),
              writes);

    Database db(dbFile());
    EXPECT_EQ((std::vector<Row>{{"0", "TNUserID", "TEXT", "1"},
                                {"1", "UserNetKey", "TEXT", "0"},
                                {"2", "AccountName", "TEXT", "0"},
                                {"3", "PwdMD5", "TEXT", "0"},
                                {"4", "Display", "INTEGER", "0"},
                                {"5", "LoginTime", "TEXT", "0"}}),
              db.query("SELECT cid, name, type, pk FROM pragma_table_info('TBL_Account')"));
    EXPECT_EQ((std::vector<Row>{rowOf(again)}), rows());
    // The statements write '1' in quotes, but the INTEGER affinity of the column turns it into a
    // number.
    EXPECT_EQ((std::vector<Row>{{"integer"}}), db.query("SELECT typeof(Display) FROM TBL_Account"));
}

TEST_F(LocalAccountTest, RecordsWithoutUserIdOrLoginTimeAreRefused)
{
    // Refused before anything is read or created.
    EXPECT_FALSE(save(record("7", "K3Y", "a", "b", "")));
    EXPECT_FALSE(CLocalAccount::shared()->isLoaded());
    EXPECT_FALSE(exists(dbFile()));

    SC_RecAccount kept = record("7", "K3Y", "a", "b", kTime);
    ASSERT_TRUE(save(kept));
    // The first record shares the kept id and would overwrite that row if accepted; the second
    // would add an entry under an empty key, which the size check catches.
    const SC_RecAccount refused[] = {record("7", "NEW", "x", "y", ""), record("", "NEW", "x", "y", kTime)};
    for (const SC_RecAccount& rec : refused) {
        EXPECT_FALSE(save(rec));
        EXPECT_EQ((std::vector<Row>{rowOf(kept)}), rows());
        ASSERT_EQ(1u, memory().size());
        EXPECT_EQ(rowOf(kept), rowOf(memory().at("7")));
    }
}

TEST_F(LocalAccountTest, TwoSavesOfOneUserLeaveOneRowWithTheSecondValues)
{
    SC_RecAccount first = record("7", "K3Y", "first", "AAAA", kTime);
    SC_RecAccount second = record("7", "K4Y", "second", "BBBB", "2014-06-03 00:00:01");
    second.m_nDisplay = 1;
    ASSERT_TRUE(save(first));
    ASSERT_TRUE(save(second));
    EXPECT_EQ((std::vector<Row>{rowOf(second)}), rows());
    EXPECT_EQ(rowOf(second), rowOf(memory().at("7")));
}

// Ids compare as strings, so "10" comes before "9" because '1' sorts below '9', whatever the order
// of the saves.
TEST_F(LocalAccountTest, UserIdsAreKeptInTextOrder)
{
    ASSERT_TRUE(save(record("9", "K9", "", "", kTime)));
    ASSERT_TRUE(save(record("10", "K10", "", "", kTime)));
    std::vector<std::string> ids;
    for (const auto& entry : memory()) ids.push_back(entry.first);
    EXPECT_EQ((std::vector<std::string>{"10", "9"}), ids);
}

TEST_F(LocalAccountTest, EmptyTableLoadsAndTheFirstSaveInserts)
{
    // The table exists on disk already, with no rows.
    {
        Database db(dbFile());
        ASSERT_TRUE(db.exec("CREATE TABLE TBL_Account (TNUserID TEXT NOT NULL PRIMARY KEY, UserNetKey TEXT, "
                            "AccountName TEXT, PwdMD5 TEXT, Display INTEGER, LoginTime TEXT)"));
    }
    std::vector<std::string> statements;
    CKVSqliteMgr::traceForTest(&statements);
    SC_RecAccount rec = record("7", "K3Y", "", "", kTime);
    EXPECT_TRUE(save(rec));
    CKVSqliteMgr::traceForTest(NULL);
    EXPECT_TRUE(CLocalAccount::shared()->isLoaded());
    // The load and the insert in one transaction.
    ASSERT_GE(statements.size(), 3u);
    EXPECT_EQ("BEGIN;", statements.front());
    // Second to last means directly before COMMIT; the size check above keeps this index valid.
    EXPECT_EQ(0u, statements[statements.size() - 2].find("INSERT INTO TBL_Account"));
    EXPECT_EQ("COMMIT;", statements.back());
    EXPECT_EQ((std::vector<Row>{rowOf(rec)}), rows());
}

TEST_F(LocalAccountTest, StoredRowsLoadAndTheFirstRowOfAnIdWins)
{
    {
        Database db(dbFile());
        // No primary key here, unlike the table the store creates, so that id 5 can occur twice.
        ASSERT_TRUE(db.exec("CREATE TABLE TBL_Account (TNUserID TEXT, UserNetKey TEXT, AccountName TEXT, PwdMD5 "
                            "TEXT, Display INTEGER, LoginTime TEXT)"));
        ASSERT_TRUE(db.exec("INSERT INTO TBL_Account VALUES('5','K5','five','P5',NULL,'t5'),"
                            "('6','K6','six','P6',0,'t6'),('5','KX','dup','PX',1,'tx')"));
    }
    // Loading happens on the first save; the stored rows are then known.
    ASSERT_TRUE(save(record("7", "K3Y", "", "", kTime)));
    ASSERT_EQ(3u, memory().size());
    // The later row with KX is skipped, and the NULL in Display loads as 0, not as the record
    // default 1.
    EXPECT_EQ((Row{"5", "K5", "five", "P5", "0", "t5"}), rowOf(memory().at("5")));
    EXPECT_EQ((Row{"6", "K6", "six", "P6", "0", "t6"}), rowOf(memory().at("6")));
}

TEST_F(LocalAccountTest, TableTextsReadAsSpecified)
{
    struct Case {
        const char* text;
        int table;
        bool ok;
        const char* rows;  // "id:display" of every record in map order
    };
    // A missing Display reads as 0, and a number may also come as text. In the third text id 3
    // occurs twice and its first Display 1 stays, not 5; id 10 sorts before 3, giving "10:7 3:1".
    // One element that is no object fails the entire table, and the good record before it is not
    // kept.
    const Case cases[] = {
        {"[]", 0, true, ""},
        {R"([{"TNUserID":"3","UserNetKey":"k","AccountName":"n","PwdMD5":"p","LoginTime":"t"}])", 0, true, "3:0"},
        {R"([{"TNUserID":"3","Display":"1"},{"TNUserID":"3","Display":"5"},{"TNUserID":"10","Display":7}])", 0,
         true, "10:7 3:1"},
        {R"([{"TNUserID":"3","Display":"1"},5])", 0, false, ""},
        {R"({"TNUserID":"3"})", 0, false, ""},
        {"not json", 0, false, ""},
        {"", 0, false, ""},
        {"[]", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one default record, shown as old:1, so the result tells whether the map was
        // emptied or left alone.
        std::map<std::string, SC_RecAccount> map = {{"old", SC_RecAccount()}};
        EXPECT_EQ(c.ok, CLocalAccountTbl::parseJsonTblContent(c.text, (E_TblLocalAccount)c.table, map));
        std::string seen;
        for (const auto& entry : map) {
            seen += (seen.empty() ? "" : " ") + entry.first + ":" + std::to_string(entry.second.m_nDisplay);
        }
        // A refused table (1) or text never reaches the map, which keeps what it had.
        EXPECT_EQ(c.table == 1 || !c.text[0] ? "old:1" : c.rows, seen);
    }
}

TEST_F(LocalAccountTest, QuotesCommasAndBackquotesSurviveByteForByte)
{
    // A single quote ends an SQL string unless it is doubled, and the pairs in ''x'' must come
    // back as two characters each, not one.
    const std::string name = "O'Brien, `the` ''x'' ,,";
    const std::string pwd = "a'b,c`d'); DROP TABLE TBL_Account; --";
    SC_RecAccount rec = record("7", "K,'`", name, pwd, kTime);
    ASSERT_TRUE(save(rec));
    EXPECT_EQ((std::vector<Row>{rowOf(rec)}), rows());

    SC_RecAccount changed = record("7", "K3Y", pwd + "2", name + "2", "2014-06-02 00:00:00");
    ASSERT_TRUE(save(changed));
    EXPECT_EQ((std::vector<Row>{rowOf(changed)}), rows());
    EXPECT_EQ(rowOf(changed), rowOf(memory().at("7")));

    // A later run reads them back unchanged.
    CLocalAccount::purgeShared();
    KelvoDB::CKVSqliteMgr::purgeShared();
    std::map<std::string, SC_RecAccount> loaded;
    // With both shared objects purged, only the file can supply the values. The table is loaded
    // directly because the store itself would load it during a save.
    ASSERT_TRUE(CLocalAccountSql::loadTable(TblLocalAccount_Account, loaded));
    ASSERT_EQ(1u, loaded.size());
    EXPECT_EQ(rowOf(changed), rowOf(loaded.at("7")));
}

TEST_F(LocalAccountTest, AFailedAccountUpdateLogsNoAccountNameKeyOrDigest)
{
    const std::string strName = "wanderer_alice";
    const std::string strDigest = "5F4DCC3B5AA765D61D8327DEB882CF99";
    const std::string strKey = "NETKEY42";
    ASSERT_TRUE(save(record("7", "K3Y", "kept", "P", kTime)));
    Database other(dbFile());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    cocos2d::CCConsoleCapture::clear();
    // User 7 exists and fails as an update; user 8 is new and fails as an insert, so both kinds of
    // write are covered.
    EXPECT_FALSE(save(record("7", strKey, strName, strDigest, kTime)));
    EXPECT_FALSE(save(record("8", strKey, strName, strDigest, kTime)));
    ASSERT_TRUE(other.exec("ROLLBACK"));
    int nFailures = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
        if (line.find("[FAILED SQL]:(") != std::string::npos) {
            ++nFailures;
            // The table name must stand directly before the closing bracket, so no column values
            // can follow it in the logged statement.
            EXPECT_NE(std::string::npos, line.find(" TBL_Account)  [Error MSG]:(database is locked)")) << line;
        }
        for (const std::string& secret : {strName, strDigest, strKey}) {
            EXPECT_EQ(std::string::npos, line.find(secret)) << line;
        }
    }
    EXPECT_GE(nFailures, 2);
}

TEST_F(LocalAccountTest, FailedWritesReturnFalseAndKeepMemoryAsTheTable)
{
    SC_RecAccount kept = record("7", "K3Y", "kept", "P", kTime);
    ASSERT_TRUE(save(kept));
    {
        // Another connection holds the write lock, so this database cannot be written, even
        // when the tests run as root.
        Database other(dbFile());
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        EXPECT_FALSE(save(record("8", "K8", "new", "P", kTime)));
        // Memory may change only after the write has succeeded, so neither the new id nor the
        // changed values may show up.
        EXPECT_EQ(0u, memory().count("8"));
        EXPECT_FALSE(save(record("7", "K9", "changed", "P", kTime)));
        EXPECT_EQ(rowOf(kept), rowOf(memory().at("7")));
        EXPECT_TRUE(logged("[FAILED SQL]"));
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    EXPECT_EQ((std::vector<Row>{rowOf(kept)}), rows());
    // Nothing was lost on the way: the same saves now go through.
    SC_RecAccount added = record("8", "K8", "new", "P", kTime);
    EXPECT_TRUE(save(added));
    EXPECT_EQ((std::vector<Row>{rowOf(kept), rowOf(added)}), rows());
}

TEST_F(LocalAccountTest, FailedLoadIsTriedAgainByTheNextSave)
{
    {
        // Another connection holds the database exclusively, so not even the table list reads.
        Database db(dbFile());
        // Stronger than the BEGIN IMMEDIATE of the other tests, which blocks writers but still
        // lets readers in.
        ASSERT_TRUE(db.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(db.exec("CREATE TABLE Other (x)"));
        EXPECT_FALSE(save(record("7", "K3Y", "", "", kTime)));
        // If a failed load set the flag, the next save would take the store as loaded without ever
        // having read the table.
        EXPECT_FALSE(CLocalAccount::shared()->isLoaded());
        EXPECT_TRUE(logged("load eTblLocalAccount_Account failed."));
        ASSERT_TRUE(db.exec("COMMIT"));
    }
    EXPECT_TRUE(save(record("7", "K3Y", "", "", kTime)));
    EXPECT_TRUE(CLocalAccount::shared()->isLoaded());
    EXPECT_EQ(1u, rows().size());
}

// The flag records that a load succeeded, not that the map has content.
TEST_F(LocalAccountTest, ClearingMemoryKeepsTheLoadedFlag)
{
    ASSERT_TRUE(save(record("7", "K3Y", "", "", kTime)));
    CLocalAccount::shared()->clearMapSCRecAccount();
    EXPECT_TRUE(memory().empty());
    EXPECT_TRUE(CLocalAccount::shared()->isLoaded());
}

TEST_F(LocalAccountTest, RecordDefaults)
{
    SC_RecAccount rec = record("7", "K", "n", "p", kTime);
    // Moved away from the default first, so that clear() has to bring back the 1.
    rec.m_nDisplay = 0;
    rec.clear();
    EXPECT_EQ((Row{"", "", "", "", "1", ""}), rowOf(rec));
    EXPECT_EQ((Row{"", "", "", "", "1", ""}), rowOf(SC_RecAccount()));
    // An unknown table number or a NULL record is answered with an empty string, false or a null
    // pointer.
    EXPECT_EQ("", CLocalAccountTbl::getValuesSql((E_TblLocalAccount)1, &rec));
    EXPECT_EQ("", CLocalAccountTbl::getValuesSql(TblLocalAccount_Account, NULL));
    EXPECT_FALSE(CLocalAccountSql::insertRec((E_TblLocalAccount)1, &rec));
    EXPECT_FALSE(CLocalAccountSql::updateRec(TblLocalAccount_Account, NULL));
    EXPECT_EQ(nullptr, CLocalAccountTbl::getVecSCFieldNT((E_TblLocalAccount)1));
}
