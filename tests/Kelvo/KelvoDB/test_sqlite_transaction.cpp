/*
 * Runs transaction scopes against a user's database and judges them by the rows left, the
 * manager's open-transaction state and the traced SQL. Constructing a scope begins a transaction
 * or joins the one already open for that database type; commit or rollback ends it, and
 * destruction rolls back what was not committed. The shared manager knows which transactions are
 * open, so nested scopes can find each other. The fixture logs a user in and declares the storage
 * table before a test body starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_inc/KVDBConfig.h"
#include "kvdb_test_shell.h"
#include "sqlite/KVSqliteMgr.h"
#include "sqlite/KVSqliteTransaction.h"

using namespace KelvoDB;
using namespace kvdbtest;

namespace {

// A scope's writes stay only when its outermost scope commits; a scope that goes without a
// commit takes them back, and one made inside an open transaction never ends it.
class SqliteTransactionTest : public StorageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initBasicAsShell());
        // The user must be set before the table is declared: LDBT_UserData has no database without
        // one, as NoDatabaseMeansNoTransaction shows.
        ASSERT_TRUE(initUserAsShell("100234", "key"));
        mgr = CKVSqliteMgr::shared();
        std::vector<SC_FieldNT> fields;
        const SC_FieldNTConfig columns[] = {{true, "TNStorageID", FieldType_Text},
                                            {false, "GoodsType", FieldType_Integer},
                                            {false, "GoodsID", FieldType_Integer},
                                            {false, "Amount", FieldType_Integer}};
        ASSERT_TRUE(LoadSCFieldNTConfig(fields, columns, 4));
        ASSERT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNStorage, fields));
    }
    void TearDown() override
    {
        // A traced vector is a local of the test body and is gone by now, so the pointer is
        // cleared before the purge can run more SQL.
        CKVSqliteMgr::traceForTest(NULL);
        CKVSqliteMgr::purgeShared();
    }
    bool insert(const char* id)
    {
        // The id goes into the SQL unescaped, so it must not contain a single quote. It is the
        // primary key, so inserting it twice fails.
        std::string sql = std::string("INSERT INTO TBL_TNStorage VALUES('") + id + "',1,2,3);";
        return mgr->sql_exec(LDBT_UserData, sql.c_str(), NULL, NULL, NULL);
    }
    // Sorted ids with a semicolon after each: rows b and a give "a;b;", an empty table gives an
    // empty string.
    std::string ids()
    {
        SC_JsonRecord rows;
        EXPECT_TRUE(mgr->sql_exec(LDBT_UserData, "SELECT TNStorageID FROM TBL_TNStorage ORDER BY 1;",
                                  CKVSqliteMgr::callback_JsonRecord, &rows, NULL));
        std::string text;
        for (const auto& row : rows.vecRows) text += row[0].strValue + ";";
        return text;
    }

    CKVSqliteMgr* mgr = NULL;
};

}  // namespace

TEST_F(SqliteTransactionTest, CommitKeepsRollbackAndDestructionTakeBack)
{
    std::vector<std::string> trace;
    CKVSqliteMgr::traceForTest(&trace);
    {
        CKVSqliteTransaction t(LDBT_UserData);
        ASSERT_TRUE(t.isOpen());
        EXPECT_FALSE(t.isJoined());
        EXPECT_TRUE(mgr->isInTransaction(LDBT_UserData));
        ASSERT_TRUE(insert("a"));
        EXPECT_TRUE(t.commit());
        EXPECT_FALSE(t.commit());  // once only
    }
    EXPECT_FALSE(mgr->isInTransaction(LDBT_UserData));
    {
        CKVSqliteTransaction t(LDBT_UserData);
        ASSERT_TRUE(insert("b"));
    }
    {
        CKVSqliteTransaction t(LDBT_UserData);
        ASSERT_TRUE(insert("c"));
        // A failing statement inside: the caller gives up and the earlier write goes too.
        EXPECT_FALSE(insert("c"));
        // Ends the transaction at once. The destructor then adds nothing, as the trace below has
        // one ROLLBACK for this scope.
        t.rollback();
        EXPECT_FALSE(mgr->isInTransaction(LDBT_UserData));
    }
    EXPECT_EQ("a;", ids());
    // Failed statements are traced too, hence the second insert of 'c'. The single COMMIT shows
    // that the second commit call sent no SQL.
    EXPECT_EQ((std::vector<std::string>{"BEGIN;", "INSERT INTO TBL_TNStorage VALUES('a',1,2,3);", "COMMIT;", "BEGIN;",
                                        "INSERT INTO TBL_TNStorage VALUES('b',1,2,3);", "ROLLBACK;", "BEGIN;",
                                        "INSERT INTO TBL_TNStorage VALUES('c',1,2,3);",
                                        "INSERT INTO TBL_TNStorage VALUES('c',1,2,3);", "ROLLBACK;",
                                        "SELECT TNStorageID FROM TBL_TNStorage ORDER BY 1;"}),
              trace);
}

TEST_F(SqliteTransactionTest, InnerScopeJoinsTheOuterOne)
{
    {
        CKVSqliteTransaction outer(LDBT_UserData);
        ASSERT_TRUE(insert("a"));
        {
            // SQLite refuses a BEGIN inside an open transaction, so the inner scope joins instead.
            // Its commit returns true although nothing is permanent yet.
            CKVSqliteTransaction inner(LDBT_UserData);
            EXPECT_TRUE(inner.isJoined());
            ASSERT_TRUE(insert("b"));
            EXPECT_TRUE(inner.commit());
        }
        // The inner commit ended nothing; the outer scope still decides.
        EXPECT_TRUE(mgr->isInTransaction(LDBT_UserData));
        {
            CKVSqliteTransaction inner(LDBT_UserData);
            ASSERT_TRUE(insert("c"));
        }
        EXPECT_TRUE(mgr->isInTransaction(LDBT_UserData));
    }
    // The outer scope was not committed, so a, b and c are all gone, even b, whose inner commit
    // had returned true.
    EXPECT_EQ("", ids());
    {
        CKVSqliteTransaction outer(LDBT_UserData);
        {
            CKVSqliteTransaction inner(LDBT_UserData);
            ASSERT_TRUE(insert("d"));
            inner.commit();
        }
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ("d;", ids());
}

TEST_F(SqliteTransactionTest, NoDatabaseMeansNoTransaction)
{
    CKVDBConfig::clearUserRelated();
    // With the user cleared first, the manager has no user database to open after the purge. mgr
    // was fetched before the purge and is not used again here.
    CKVSqliteMgr::purgeShared();
    CKVSqliteTransaction t(LDBT_UserData);
    EXPECT_FALSE(t.isOpen());
    EXPECT_FALSE(t.commit());
    EXPECT_TRUE(logged("CKVSqliteTransaction::CKVSqliteTransaction: no transaction on database type 11"));
}

TEST_F(SqliteTransactionTest, TableMadeInARolledBackScopeIsMadeAgainLater)
{
    std::vector<SC_FieldNT> fields;
    const SC_FieldNTConfig columns[] = {{true, "TNUserSymbolID", FieldType_Text}, {false, "Amount", FieldType_Integer}};
    ASSERT_TRUE(LoadSCFieldNTConfig(fields, columns, 2));
    const std::string insertSymbol = "INSERT INTO TBL_TNUserSymbol VALUES('s',1);";
    {
        // SQLite makes table creation part of the transaction, so the rollback at the closing
        // brace removes the new table together with its row.
        CKVSqliteTransaction t(LDBT_UserData);
        ASSERT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNUserSymbol, fields));
        ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, insertSymbol.c_str(), NULL, NULL, NULL));
    }
    // Gone with the rollback, and not believed in: the next declaration makes it again.
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNUserSymbol, fields));
    EXPECT_FALSE(mgr->sql_exec(LDBT_UserData, insertSymbol.c_str(), NULL, NULL, NULL));
    // This must really create the table: if it went by a stale record and just returned true, the
    // insert after it would fail.
    ASSERT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNUserSymbol, fields));
    EXPECT_TRUE(mgr->sql_exec(LDBT_UserData, insertSymbol.c_str(), NULL, NULL, NULL));
    // A table made before the scope is still known from the file.
    std::vector<SC_FieldNT> storage;
    const SC_FieldNTConfig storageColumns[] = {{true, "TNStorageID", FieldType_Text},
                                               {false, "GoodsType", FieldType_Integer},
                                               {false, "GoodsID", FieldType_Integer},
                                               {false, "Amount", FieldType_Integer}};
    ASSERT_TRUE(LoadSCFieldNTConfig(storage, storageColumns, 4));
    EXPECT_TRUE(mgr->isTblExist(LDBT_UserData, TblUserData_TNStorage, storage));
    EXPECT_TRUE(insert("a"));
    EXPECT_EQ("a;", ids());
}
