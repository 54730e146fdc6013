/*
 * Runs the shared SQLite manager against real database files and compares the statement texts it
 * builds, the rows it returns as JSON, the log lines and the files left on disk. A test normally
 * logs a user in, declares a table, builds a statement, runs it and reads the rows back. Logging
 * in is needed for the per-user databases, while the account database works without it. A table
 * must also be declared to the running manager before an update can be built, because the column
 * names come from that declaration. Closing or purging the manager drops its connections and
 * declarations, so several tests use that to imitate a restart or a logout, and fetch a purged
 * manager again. Later tests damage, loosen or pre-open the files between two such runs.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/CCConsole.h"
#include "base_inc/KVDBConfig.h"
#include "platform/CCBackgroundWork.h"
#include "kvdb_test_shell.h"
#include "sqlite/KVSqliteMgr.h"

using namespace KelvoDB;
using namespace kvdbtest;

namespace {

// The leading flag marks the key column, which becomes NOT NULL PRIMARY KEY in the CREATE text.
// The order matters as well: the inserts name no columns, so value lists are written in this
// order.
const SC_FieldNTConfig kAccountColumns[] = {
    {true, "TNUserID", FieldType_Text},     {false, "UserNetKey", FieldType_Text},
    {false, "AccountName", FieldType_Text}, {false, "PwdMD5", FieldType_Text},
    {false, "Display", FieldType_Integer},  {false, "LoginTime", FieldType_Text},
};

// Seven columns, TNCardTeamID being the key. The list also serves for other tables where a test
// needs a well-formed declaration but not particular columns.
const SC_FieldNTConfig kCardTeamColumns[] = {
    {true, "TNCardTeamID", FieldType_Text},    {false, "TeamNum", FieldType_Integer},
    {false, "Usage", FieldType_Integer},       {false, "TeamSkillID", FieldType_Integer},
    {false, "TeamPower", FieldType_Integer},   {false, "TeamEquipmentID", FieldType_Text},
    {false, "CardTeamFlag", FieldType_Integer},
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions can't be used in a function that
// returns a value. After a failed load the caller gets whatever was put into the vector.
std::vector<SC_FieldNT> columns(const SC_FieldNTConfig* config, unsigned long count)
{
    std::vector<SC_FieldNT> fields;
    EXPECT_TRUE(LoadSCFieldNTConfig(fields, config, count));
    return fields;
}

// The count is written by hand and must follow the array: a column added to the array alone would
// never reach the declared table.
std::vector<SC_FieldNT> accountColumns() { return columns(kAccountColumns, 6); }
std::vector<SC_FieldNT> cardTeamColumns() { return columns(kCardTeamColumns, 7); }

// The comma goes in front of a literal once there is some text, so there is none at either end. An
// empty SQL value arrives here as two quotes, not as an empty string, and so keeps its place in
// the list.
std::string join(const std::vector<std::string>& literals)
{
    std::string text;
    for (const std::string& literal : literals) text += (text.empty() ? "" : ",") + literal;
    return text;
}

// Builds the six values in the order of the account columns. The integer is quoted too: ("other",
// "k", "n", "p", 0, "t") gives 'other','k','n','p','0','t', and the INTEGER column turns '0' back
// into a number when the row is stored.
std::string accountValues(const char* id, const char* key, const char* name, const char* pwd, int display,
                          const char* time)
{
    return join({FieldValueStrWithSingleQuote(id), FieldValueStrWithSingleQuote(key), FieldValueStrWithSingleQuote(name),
                 FieldValueStrWithSingleQuote(pwd), FieldValueStrWithSingleQuote(display),
                 FieldValueStrWithSingleQuote(time)});
}

// Gives a test the shared manager, a way to log in and a list for the traced statements. The
// manager outlives a single fixture unless it is purged, so cleaning up is part of the contract
// here.
class SqliteMgrTest : public StorageTest
{
protected:
    // The basic setup has to succeed before the manager is fetched. If it fails, gtest skips the
    // test body, so a NULL manager is not used there.
    void SetUp() override
    {
        ASSERT_TRUE(initBasicAsShell());
        mgr = CKVSqliteMgr::shared();
    }
    void TearDown() override
    {
        // The trace points into this fixture, so it is detached before the fixture's vector is
        // destroyed. Both calls are static and therefore also work when SetUp() stopped before the
        // manager was fetched.
        CKVSqliteMgr::traceForTest(NULL);
        CKVSqliteMgr::purgeShared();
    }
    // A failed assertion in here leaves this helper but not the calling test, which goes on and
    // fails at its next per-user operation.
    void login(const char* user = "100234") { ASSERT_TRUE(initUserAsShell(user, "key")); }

    // The owners' road: declare, then create when missing.
    bool declare(E_LocalDBType type, int table, const std::vector<SC_FieldNT>& fields)
    {
        // The order matters: for a table already in the file, isTblExist() also registers the
        // columns with the manager, and the short circuit then leaves createTbl() out.
        return mgr->isTblExist(type, table, fields) || mgr->createTbl(type, table, fields);
    }
    // The rows of a statement as JSON text, "<fail>" when it does not run.
    std::string query(E_LocalDBType type, const std::string& sql)
    {
        // Rows pass through callback_JsonRecord into the record, which then writes them as JSON.
        // No rows give "", which differs from "<fail>". The preset "<unset>" shows up if
        // getJsonRecord() reports success without writing a text.
        SC_JsonRecord record;
        if (!mgr->sql_exec(type, sql.c_str(), CKVSqliteMgr::callback_JsonRecord, &record, NULL)) return "<fail>";
        std::string text = "<unset>";
        if (!record.getJsonRecord(text)) return "<json fail>";
        return text;
    }
    // Adds one for a statement that begins with the prefix. A statement shorter than the prefix
    // compares unequal and is not counted.
    int countStatements(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& sql : trace) n += sql.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    // Borrowed from shared(), not owned. After purgeShared() it must be fetched again before the
    // next use.
    CKVSqliteMgr* mgr = NULL;
    // Stays empty until a test hands its address to traceForTest(), so statements run before that
    // call are not counted.
    std::vector<std::string> trace;
};

TEST_F(SqliteMgrTest, StatementsMatchTheirTextsAndRunOnARealFile)
{
    // The card team table lives in a per-user database, which has no path until somebody is logged
    // in.
    login();
    CKVSqliteMgr::traceForTest(&trace);
    ASSERT_TRUE(declare(LDBT_LocalAccount, TblLocalAccount_Account, accountColumns()));
    EXPECT_EQ(1, countStatements("CREATE"));
    // Looks for the complete text, so the order of columns, the backquotes and the key's NOT NULL
    // PRIMARY KEY are all fixed by this test.
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(),
                                     "CREATE TABLE IF NOT EXISTS `TBL_Account` (`TNUserID` TEXT NOT NULL PRIMARY KEY,"
                                     "`UserNetKey` TEXT,`AccountName` TEXT,`PwdMD5` TEXT,`Display` INTEGER,"
                                     "`LoginTime` TEXT);"));
    // The account database lies directly below the root and not in the user's folder, which is why
    // it can be shared between players.
    EXPECT_TRUE(exists(root() + "DIR_LocalAccount/DB_LocalAccount"));

    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    // Column order again, numbers quoted like texts. The empty TeamEquipmentID still takes up a
    // piece, '', so that the flag after it stays in the seventh column.
    std::string values = join({FieldValueStrWithSingleQuote("12"), FieldValueStrWithSingleQuote(3),
                               FieldValueStrWithSingleQuote(1), FieldValueStrWithSingleQuote(0),
                               FieldValueStrWithSingleQuote(1500), FieldValueStrWithSingleQuote(""),
                               FieldValueStrWithSingleQuote(0)});
    // The builders return text and run nothing; the row exists only after sql_exec() below.
    std::string insert = mgr->getInsertSql(LDBT_UserData, TblUserData_TNCardTeam, values.c_str());
    EXPECT_EQ("INSERT INTO TBL_TNCardTeam VALUES('12','3','1','0','1500','','0');", insert);
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, insert.c_str(), NULL, NULL, NULL));

    // The third argument picks the comparison: true gives "=", false gives "!=". Several
    // conditions are joined with AND, as the expected SELECT below shows.
    std::vector<SC_Condition> byKey = {SC_Condition("TNCardTeamID", "12", true)};
    std::vector<SC_Condition> byKeyAndUsage = {SC_Condition("TNCardTeamID", "12", true),
                                               SC_Condition("Usage", "0", false)};
    std::vector<SC_Condition> none;
    EXPECT_EQ("SELECT * FROM TBL_TNCardTeam;", mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam));
    EXPECT_EQ("SELECT * FROM TBL_TNCardTeam WHERE ( TNCardTeamID = '12' ) AND ( Usage != '0' );",
              mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam, byKeyAndUsage));
    EXPECT_EQ("DELETE FROM TBL_TNCardTeam WHERE ( TNCardTeamID = '12' );",
              mgr->getDeleteSql(LDBT_UserData, TblUserData_TNCardTeam, byKey));
    // An empty condition list means no WHERE clause at all, so this statement deletes all rows of
    // the table.
    EXPECT_EQ("DELETE FROM TBL_TNCardTeam;", mgr->getDeleteSql(LDBT_UserData, TblUserData_TNCardTeam, none));

    // Numbers come back as JSON strings: TeamPower is stored as the integer 1500 and read as
    // "1500".
    const char* row = "[{\"TNCardTeamID\":\"12\",\"TeamNum\":\"3\",\"Usage\":\"1\",\"TeamSkillID\":\"0\","
                      "\"TeamPower\":\"1500\",\"TeamEquipmentID\":\"\",\"CardTeamFlag\":\"0\"}]";
    EXPECT_EQ(row, query(LDBT_UserData, mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam)));
    // The stored Usage is the integer 1 and the condition compares it with the text '0'. SQLite
    // applies the column's integer affinity to the literal, so the comparison is numeric and the
    // row is found.
    EXPECT_EQ(row, query(LDBT_UserData, mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam, byKeyAndUsage)));

    // The first value goes to the key column and ends up in the WHERE clause; the remaining six
    // are paired with the other columns in SET. The key itself is not changed.
    std::string update = mgr->getUpdateSql(LDBT_UserData, TblUserData_TNCardTeam,
                                           "'12','3','0','0','1500','','0'");
    EXPECT_EQ("UPDATE TBL_TNCardTeam SET TeamNum = '3', Usage = '0', TeamSkillID = '0', TeamPower = '1500', "
              "TeamEquipmentID = '', CardTeamFlag = '0' WHERE TNCardTeamID = '12';",
              update);
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, update.c_str(), NULL, NULL, NULL));
    // The update set Usage to 0, so "Usage != '0'" no longer holds. A result without rows reads as
    // an empty text and not as "[]".
    EXPECT_EQ("", query(LDBT_UserData, mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam, byKeyAndUsage)));

    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, mgr->getDeleteSql(LDBT_UserData, TblUserData_TNCardTeam, none).c_str(),
                              NULL, NULL, NULL));
    EXPECT_EQ("", query(LDBT_UserData, mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam)));
}

TEST_F(SqliteMgrTest, QuotesCommasAndBackquotesRoundTrip)
{
    // No login here: the account database needs just the basic setup.
    ASSERT_TRUE(declare(LDBT_LocalAccount, 0, accountColumns()));
    // The last value would end the literal and start a second statement if its quote were not
    // doubled. It must be stored and read back as plain text.
    std::string values = accountValues("O'Brien", "a,b", "`x`", "", 1, "x'); DROP TABLE TBL_Account; --");
    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount, mgr->getInsertSql(LDBT_LocalAccount, 0, values.c_str()).c_str(), NULL,
                              NULL, NULL));
    // A second row that the conditions below don't match. It has to survive the updates and the
    // delete, which proves that they touch one row.
    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount,
                              mgr->getInsertSql(LDBT_LocalAccount, 0, accountValues("other", "k", "n", "p", 0, "t").c_str())
                                  .c_str(),
                              NULL, NULL, NULL));

    std::vector<SC_Condition> byId = {SC_Condition("TNUserID", "O'Brien", true)};
    std::string select = mgr->getSelectSql(LDBT_LocalAccount, 0, byId);
    // The condition takes the raw value O'Brien and doubles the quote itself, so callers must not
    // quote it beforehand.
    EXPECT_EQ("SELECT * FROM TBL_Account WHERE ( TNUserID = 'O''Brien' );", select);
    std::string json = query(LDBT_LocalAccount, select);
    // The values are compared after parsing, which keeps JSON escaping out of the comparison. The
    // type check comes before the GetString() calls because rapidjson asserts on a value that is
    // not a string.
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_TRUE(doc.IsArray()) << json;
    ASSERT_EQ(1u, doc.Size());
    const rapidjson::Value& account = doc[0];
    for (auto it = account.MemberBegin(); it != account.MemberEnd(); ++it) EXPECT_TRUE(it->value.IsString());
    EXPECT_STREQ("O'Brien", account["TNUserID"].GetString());
    EXPECT_STREQ("a,b", account["UserNetKey"].GetString());
    EXPECT_STREQ("`x`", account["AccountName"].GetString());
    EXPECT_STREQ("", account["PwdMD5"].GetString());
    EXPECT_STREQ("1", account["Display"].GetString());
    EXPECT_STREQ("x'); DROP TABLE TBL_Account; --", account["LoginTime"].GetString());

    // Both update forms read commas and doubled quotes inside a literal as part of the value.
    std::string update = mgr->getUpdateSql(LDBT_LocalAccount, 0,
                                           accountValues("O'Brien", "c,'d',e", "`y", "p,", 0, "''").c_str());
    // Cutting at each comma would break "c,'d',e" into pieces; as a literal it is 'c,''d'',e', one
    // piece with its inner quotes doubled. The last value, two quotes, becomes six quotes in the
    // statement and must come back as two.
    ASSERT_NE("", update);
    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount, update.c_str(), NULL, NULL, NULL));
    EXPECT_EQ("[{\"TNUserID\":\"O'Brien\",\"UserNetKey\":\"c,'d',e\",\"AccountName\":\"`y\",\"PwdMD5\":\"p,\","
              "\"Display\":\"0\",\"LoginTime\":\"''\"}]",
              query(LDBT_LocalAccount, select));
    // This form receives the pieces already separated, so a value that is just a comma or just a
    // quote needs no splitting.
    std::vector<std::string> literals = {FieldValueStrWithSingleQuote("O'Brien"), FieldValueStrWithSingleQuote(","),
                                         FieldValueStrWithSingleQuote("'"),       FieldValueStrWithSingleQuote("`"),
                                         FieldValueStrWithSingleQuote(2),         FieldValueStrWithSingleQuote("t")};
    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount, mgr->getUpdateSql(LDBT_LocalAccount, 0, literals).c_str(), NULL, NULL,
                              NULL));
    EXPECT_EQ("[{\"TNUserID\":\"O'Brien\",\"UserNetKey\":\",\",\"AccountName\":\"'\",\"PwdMD5\":\"`\","
              "\"Display\":\"2\",\"LoginTime\":\"t\"}]",
              query(LDBT_LocalAccount, select));

    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount, mgr->getDeleteSql(LDBT_LocalAccount, 0, byId).c_str(), NULL, NULL,
                              NULL));
    EXPECT_EQ("", query(LDBT_LocalAccount, select));
    // The other row is still exactly as inserted, after two updates and a delete by key.
    EXPECT_EQ("[{\"TNUserID\":\"other\",\"UserNetKey\":\"k\",\"AccountName\":\"n\",\"PwdMD5\":\"p\","
              "\"Display\":\"0\",\"LoginTime\":\"t\"}]",
              query(LDBT_LocalAccount, mgr->getSelectSql(LDBT_LocalAccount, 0)));
}

// The stores' existence check before choosing insert or update: an exact match of the value,
// quotes included; false for anything it can't ask.
TEST_F(SqliteMgrTest, HasRowWithValueMatchesTheWholeValue)
{
    ASSERT_TRUE(declare(LDBT_LocalAccount, 0, accountColumns()));
    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount,
                              mgr->getInsertSql(LDBT_LocalAccount, 0, accountValues("O'Brien", "k", "n", "p", 0, "t").c_str())
                                  .c_str(),
                              NULL, NULL, NULL));
    // A shortened value must not match, and a value containing SQL must be compared as text:
    // spliced in without quoting, ' OR '1'='1 would match the row. An unknown column, a null
    // column and the unknown table number 99 answer false like a missing row, so the caller can't
    // tell these apart.
    const struct
    {
        int table;
        const char* column;
        const char* value;
        bool found;
    } cases[] = {
        {0, "TNUserID", "O'Brien", true},    {0, "TNUserID", "O'Brie", false}, {0, "TNUserID", "' OR '1'='1", false},
        {0, "AccountName", "n", true},       {0, "NoSuchColumn", "n", false},  {0, nullptr, "n", false},
        {99, "TNUserID", "O'Brien", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, mgr->hasRowWithValue(LDBT_LocalAccount, c.table, c.column, c.value))
            << c.table << " " << (c.column ? c.column : "null") << " " << c.value;
}

TEST_F(SqliteMgrTest, NullCellsReadAsEmptyTextsAndEmptyResultsAsNothing)
{
    ASSERT_TRUE(declare(LDBT_LocalAccount, 0, accountColumns()));
    // The table is declared but has no rows, which is a successful query with an empty text.
    EXPECT_EQ("", query(LDBT_LocalAccount, "SELECT * FROM TBL_Account;"));
    // Written by hand because the value helpers produce quoted literals, not a bare NULL. Once
    // read, a NULL and an empty text look the same in the JSON.
    ASSERT_TRUE(mgr->sql_exec(LDBT_LocalAccount, "INSERT INTO TBL_Account VALUES('n', NULL, 'a', NULL, 7, NULL);",
                              NULL, NULL, NULL));
    EXPECT_EQ("[{\"TNUserID\":\"n\",\"UserNetKey\":\"\",\"AccountName\":\"a\",\"PwdMD5\":\"\",\"Display\":\"7\","
              "\"LoginTime\":\"\"}]",
              query(LDBT_LocalAccount, "SELECT * FROM TBL_Account;"));
    // Computed columns and reals come back as texts too.
    EXPECT_EQ("[{\"x\":\"\",\"y\":\"1.5\"}]", query(LDBT_LocalAccount, "SELECT NULL AS x, 1.5 AS y;"));
    // Without a record to fill, the callback answers 1. For sqlite3_exec() a nonzero answer means
    // stop, so the statement ends with an error instead of losing rows silently.
    EXPECT_EQ(1, CKVSqliteMgr::callback_JsonRecord(NULL, 0, NULL, NULL));
}

TEST_F(SqliteMgrTest, RefusedStatementsAndBuilders)
{
    ASSERT_TRUE(declare(LDBT_LocalAccount, 0, accountColumns()));
    // Cleared first so that the log check after the next calls can't be met by a line from the
    // declaration.
    cocos2d::CCConsoleCapture::clear();
    EXPECT_FALSE(mgr->sql_exec(LDBT_LocalAccount, "", NULL, NULL, NULL));
    EXPECT_FALSE(mgr->sql_exec(LDBT_LocalAccount, NULL, NULL, NULL, NULL));
    EXPECT_TRUE(logged("CKVSqliteMgr::sql_exec: empty SQL"));
    // The number 12 is refused as a database type here, and by getSelectSql() further down,
    // although the statement itself is valid.
    EXPECT_FALSE(mgr->sql_exec((E_LocalDBType)12, "SELECT 1;", NULL, NULL, NULL));

    cocos2d::CCConsoleCapture::clear();
    // The caller receives SQLite's own message in full and owns it, so it has to be released with
    // sqlite3_free(). The log is more reserved: there the column name from the statement is
    // replaced by a general text.
    char* message = NULL;
    EXPECT_FALSE(mgr->sql_exec(LDBT_LocalAccount, "SELECT nope FROM TBL_Account;", NULL, NULL, &message));
    ASSERT_TRUE(message);
    EXPECT_STREQ("no such column: nope", message);
    sqlite3_free(message);
    // The log names the verb and the table; a message about the statement's text is not repeated.
    EXPECT_TRUE(logged("[FAILED SQL]:(SELECT TBL_Account)  [Error MSG]:(SQL logic error)"));

    // Each row is tried with both builders. The insert builder asks for a well-formed list of
    // literals; the update builder also needs exactly one piece for each of the six columns.
    struct Update {
        const char* what;
        const char* values;
        bool listOfLiterals;  // the insert builder takes it: it does not know the column count
    } updates[] = {
        {"a comma outside quotes makes a seventh piece", "'a','b','c','d','1','t','x'", true},
        {"five pieces", "'a','b','c','d','1'", true},
        {"an empty piece", "'a',,'c','d','1','t'", false},
        {"an unterminated quote", "'a','b','c','d','1','t", false},
        {"nothing", "", false},
        {"null", NULL, false},
        {"a statement after a literal", "'a','b','c','d','1','t'); DROP TABLE TBL_Account; --'", false},
        {"a bare word", "'a','b','c','d',x,'t'", false},
        {"a lone quote inside a literal", "'a','b','c','d','1','t'x'", false},
    };
    // With seven good pieces, for example, the insert text is built but the update is refused.
    // With a bare word both are refused, whatever the count.
    for (const Update& u : updates) {
        EXPECT_EQ("", mgr->getUpdateSql(LDBT_LocalAccount, 0, u.values)) << u.what;
        EXPECT_EQ(u.listOfLiterals, !mgr->getInsertSql(LDBT_LocalAccount, 0, u.values).empty()) << u.what;
    }
    // Pieces are counted from 1 and the log gives the position, not the content. Piece 5 of 6 is
    // the bare x in the fifth place.
    EXPECT_TRUE(logged("CKVSqliteMgr::getInsertSql: not a list of SQL literals (piece 5 of 6)"));
    // The form that takes a vector applies the same two rules, first broken by the count (two
    // pieces for six columns), then by a piece that is no literal.
    EXPECT_EQ("", mgr->getUpdateSql(LDBT_LocalAccount, 0, std::vector<std::string>{"'a'", "'b'"}));
    EXPECT_EQ("", mgr->getUpdateSql(LDBT_LocalAccount, 0,
                                    std::vector<std::string>{"'a'", "'b'", "'c'", "'d'", "1); DROP TABLE T; --", "'t'"}));
    // Bare numbers are literals too.
    EXPECT_EQ("UPDATE TBL_Account SET UserNetKey = 'b', AccountName = 'c', PwdMD5 = 'd', Display = -1.5e3, "
              "LoginTime = 't' WHERE TNUserID = 'a';",
              mgr->getUpdateSql(LDBT_LocalAccount, 0, "'a','b','c','d',-1.5e3,'t'"));
    EXPECT_EQ("", mgr->getInsertSql(LDBT_LocalAccount, 0, ""));
    EXPECT_EQ("", mgr->getInsertSql(LDBT_LocalAccount, 0, NULL));
    // 'a' is a good literal, so it is the table number 1 that is refused here.
    EXPECT_EQ("", mgr->getInsertSql(LDBT_LocalAccount, 1, "'a'"));
    EXPECT_EQ("", mgr->getSelectSql((E_LocalDBType)12, 0));
    // A per-user table has no name before login.
    EXPECT_EQ("", mgr->getSelectSql(LDBT_UserData, TblUserData_TNCardTeam));
    // Never declared in this database: no schema to update by.
    EXPECT_EQ("", mgr->getUpdateSql(LDBT_ServersData, 0, "'a'"));
}

// A statement may carry account names and password hashes, so the log line is reduced to the verb
// and the table, and the error message is kept only if it does not repeat the statement's text.
TEST_F(SqliteMgrTest, AFailedStatementLogsItsVerbAndTableButNoValue)
{
    ASSERT_TRUE(declare(LDBT_LocalAccount, 0, accountColumns()));
    struct Case
    {
        const char* sql;
        const char* logged;  // what follows "[FAILED SQL]:("
    };
    // The cases vary what the log has to pick out. The verb is written in upper case; a conflict
    // clause such as OR REPLACE is skipped; names lose their backquotes, double quotes or
    // brackets. The word "from" inside a literal must not be taken for the clause, an unknown
    // first word gives "?", and COMMIT has no table to name. SQLite's "no such table" survives
    // since it tells no value, while a message quoting a column or a token becomes "SQL logic
    // error".
    const Case cases[] = {
        {"INSERT INTO TBL_Nope VALUES('alice','5F4DCC3B');", "INSERT TBL_Nope)  [Error MSG]:(no such table: TBL_Nope)"},
        {"INSERT OR REPLACE INTO `TBL_Account` VALUES('alice');",
         "INSERT TBL_Account)  [Error MSG]:(table TBL_Account has 6 columns but 1 values were supplied)"},
        {"update TBL_Account SET AccountName = 'alice' WHERE 5F4DCC3B = 1;",
         "UPDATE TBL_Account)  [Error MSG]:(SQL logic error)"},
        {"UPDATE OR ROLLBACK \"TBL_Account\" SET AccountName = 'ali''ce FROM x' WHERE TNUserID = 7 alice;",
         "UPDATE TBL_Account)  [Error MSG]:(SQL logic error)"},
        {"DELETE FROM TBL_Account WHERE AccountName = alice;", "DELETE TBL_Account)  [Error MSG]:(SQL logic error)"},
        {"SELECT 'from alice' FROM [TBL_Account] WHERE alice;", "SELECT TBL_Account)  [Error MSG]:(SQL logic error)"},
        {"DROP TABLE TBL_Nope;", "DROP TBL_Nope)  [Error MSG]:(no such table: TBL_Nope)"},
        {"alice5F4DCC3B FROM TBL_Account;", "?)  [Error MSG]:(SQL logic error)"},
        {"COMMIT;", "COMMIT)  [Error MSG]:(SQL logic error)"},
        {"'alice' 5F4DCC3B", "?)  [Error MSG]:(SQL logic error)"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the expected line has to come from this statement and the
        // lines searched below belong to it alone.
        cocos2d::CCConsoleCapture::clear();
        EXPECT_FALSE(mgr->sql_exec(LDBT_LocalAccount, c.sql, NULL, NULL, NULL)) << c.sql;
        EXPECT_TRUE(logged(std::string("[FAILED SQL]:(") + c.logged)) << c.sql;
        // All captured lines are searched, not just the expected one, since a second line could
        // give the value away.
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) {
            EXPECT_EQ(std::string::npos, line.find("alice")) << line;
            EXPECT_EQ(std::string::npos, line.find("5F4DCC3B")) << line;
        }
    }
}

TEST_F(SqliteMgrTest, PerUserTypesBeforeLoginFailWithoutAFile)
{
    // The listing is taken before the refused calls and compared after them, so a folder or file
    // created on the way to the failure would show.
    std::string tree = listTree(m_dir.path());
    std::vector<std::string> names;
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_FALSE(mgr->sql_exec(LDBT_UserData, "SELECT 1;", NULL, NULL, NULL));
    EXPECT_FALSE(mgr->sql_exec(LDBT_MailData, "SELECT 1;", NULL, NULL, NULL));
    EXPECT_FALSE(mgr->getAllTblNameFromDB(&names, LDBT_UserData));
    // The account database is usable without a login, so what is refused here is the missing list.
    EXPECT_FALSE(mgr->getAllTblNameFromDB(NULL, LDBT_LocalAccount));
    EXPECT_EQ(tree, listTree(m_dir.path()));
}

TEST_F(SqliteMgrTest, DeclarationsRunCreateOnceAndRefuseChangedColumns)
{
    login();
    CKVSqliteMgr::traceForTest(&trace);
    EXPECT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    // The same declaration again succeeds from the manager's own record. The count below shows
    // that no second CREATE was sent.
    EXPECT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_EQ(1, countStatements("CREATE"));

    std::vector<SC_FieldNT> changed = cardTeamColumns();
    // The number of columns stays seven, so a comparison by length alone would miss this change.
    changed[6].eType = FieldType_Text;
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, changed));
    // This removes the altered column as well, leaving six that agree with the declaration. The
    // refusal is now due to the missing seventh.
    changed.pop_back();
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, changed));
    EXPECT_EQ(1, countStatements("CREATE"));

    // Field lists the table record refuses never reach the database.
    std::vector<SC_FieldNT> twoKeys = {SC_FieldNT(true, "a", FieldType_Text), SC_FieldNT(true, "b", FieldType_Text)};
    // A table may have one key column at most and must have some column; the third call fails on
    // its table number, 25, with a good field list.
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, TblUserData_TNStorage, twoKeys));
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, TblUserData_TNStorage, {}));
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, 25, cardTeamColumns()));
    EXPECT_EQ(1, countStatements("CREATE"));

    std::vector<std::string> names;
    ASSERT_TRUE(mgr->getAllTblNameFromDB(&names, LDBT_UserData));
    // Asking the file itself confirms that the refused declarations left no table behind.
    EXPECT_EQ(std::vector<std::string>{"TBL_TNCardTeam"}, names);
}

TEST_F(SqliteMgrTest, TablesOfAnEarlierRunAreFoundAndReopenedAfterClosing)
{
    login();
    ASSERT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "INSERT INTO TBL_TNCardTeam VALUES('1','1','1','1','1','e','0');", NULL,
                              NULL, NULL));

    // A new run: a fresh manager over the same file.
    CKVSqliteMgr::purgeShared();
    mgr = CKVSqliteMgr::shared();
    // The table is in the file, but this manager has not been told its columns and can't pair the
    // values with names.
    EXPECT_EQ("", mgr->getUpdateSql(LDBT_UserData, TblUserData_TNCardTeam, "'1','2','2','2','2','f','0'"));
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNStorage, cardTeamColumns()));
    // Finding the table registers the given columns too, which is why the same update can be built
    // on the next line.
    EXPECT_TRUE(mgr->isTblExist(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    std::string update = mgr->getUpdateSql(LDBT_UserData, TblUserData_TNCardTeam, "'1','2','2','2','2','f','0'");
    ASSERT_NE("", update);
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, update.c_str(), NULL, NULL, NULL));

    ASSERT_TRUE(mgr->closeAllDB());
    // Closing forgets the declarations along with the connections, so the update is refused again
    // although the manager is the same object.
    EXPECT_EQ("", mgr->getUpdateSql(LDBT_UserData, TblUserData_TNCardTeam, "'1','3','3','3','3','g','0'"));
    // Running a statement needs no declaration: the file is opened again on demand, and the update
    // made before closing is there.
    EXPECT_EQ("[{\"TNCardTeamID\":\"1\",\"TeamNum\":\"2\",\"Usage\":\"2\",\"TeamSkillID\":\"2\",\"TeamPower\":\"2\","
              "\"TeamEquipmentID\":\"f\",\"CardTeamFlag\":\"0\"}]",
              query(LDBT_UserData, "SELECT * FROM TBL_TNCardTeam;"));
    // Declaring again is enough to get updates back; an owner has to do so after closing and can't
    // rely on its earlier declaration.
    EXPECT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_NE("", mgr->getUpdateSql(LDBT_UserData, TblUserData_TNCardTeam, "'1','3','3','3','3','g','0'"));
}

TEST_F(SqliteMgrTest, ATableWithOtherColumnsIsKeptAndRegisteredAsDeclared)
{
    login();
    // Creates the table behind the manager's back, with two columns that have nothing to do with
    // the declaration below.
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "CREATE TABLE TBL_TNStorage (a TEXT PRIMARY KEY, b TEXT);", NULL, NULL,
                              NULL));
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "INSERT INTO TBL_TNStorage VALUES('k','v');", NULL, NULL, NULL));
    // CREATE TABLE IF NOT EXISTS leaves an existing table alone and succeeds, so the declared
    // columns are recorded without being compared with those in the file.
    EXPECT_TRUE(mgr->createTbl(LDBT_UserData, TblUserData_TNStorage, cardTeamColumns()));
    EXPECT_EQ("[{\"a\":\"k\",\"b\":\"v\"}]", query(LDBT_UserData, "SELECT * FROM TBL_TNStorage;"));
    // The text is built from the declared columns and is not run here; the table in the file has
    // no such columns.
    EXPECT_NE("", mgr->getUpdateSql(LDBT_UserData, TblUserData_TNStorage, "'1','3','3','3','3','g','0'"));
}

TEST_F(SqliteMgrTest, LogoutClosesPlayerAAndTheNextOperationOpensPlayerB)
{
    login("A");
    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "INSERT INTO TBL_TNCardTeam VALUES('a1','1','1','1','1','','0');", NULL,
                              NULL, NULL));
    // A second per-user database and the shared one are opened as well, so that closing has
    // several connections to deal with.
    ASSERT_TRUE(declare(LDBT_MailData, TblMailData_TNUserEmail, accountColumns()));
    ASSERT_TRUE(declare(LDBT_LocalAccount, 0, accountColumns()));

    // The logout reset, in the order the logo state runs it.
    ASSERT_TRUE(mgr->closeAllDB());
    // Closing comes before the paths are cleared, and the manager is fetched again only after
    // player B has logged in. No connection to A's files is carried over.
    CKVSqliteMgr::purgeShared();
    CKVDBConfig::clearUserRelated();
    // Read after closing, when SQLite has written its log back into the main file. Before that,
    // the bytes could still change without any new write.
    std::string fileA = readBytes(userFolder("A") + "DIR_UserData/DB_UserData");
    ASSERT_FALSE(fileA.empty());
    login("B");
    mgr = CKVSqliteMgr::shared();

    // B's database is a new file, so A's table must not be found in it.
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "INSERT INTO TBL_TNCardTeam VALUES('b1','1','1','1','1','','0');", NULL,
                              NULL, NULL));
    EXPECT_TRUE(exists(userFolder("B") + "DIR_UserData/DB_UserData"));
    // The prefix [{"TNCardTeamID":" is 18 characters long, so the key starts at 18, and its two
    // characters must be B's and not a1.
    EXPECT_EQ("b1", query(LDBT_UserData, "SELECT * FROM TBL_TNCardTeam;").substr(18, 2));
    // Settings and accounts stay shared below the root.
    EXPECT_TRUE(mgr->isTblExist(LDBT_LocalAccount, 0, accountColumns()));
    ASSERT_TRUE(mgr->closeAllDB());
    // Byte for byte the same as at A's logout, so nothing B did has reached A's database.
    EXPECT_EQ(fileA, readBytes(userFolder("A") + "DIR_UserData/DB_UserData"));

    // Records B's folder and the shared account folder, to show below that removing A's folder
    // takes nothing else with it.
    std::string others = listTree(userFolder("B")) + "|" + listTree(root() + "DIR_LocalAccount/");
    EXPECT_TRUE(CKVDBConfig::clrAccountPath("A"));
    EXPECT_FALSE(exists(userFolder("A")));
    EXPECT_EQ(others, listTree(userFolder("B")) + "|" + listTree(root() + "DIR_LocalAccount/"));
}

TEST_F(SqliteMgrTest, AFolderReplacedByAFileFailsToOpenAndLeaksNothing)
{
    login();
    std::string folder = userFolder("100234") + "DIR_UserData";
    // After this call the folder has to exist and be empty, because rmdir() below removes nothing
    // else.
    ASSERT_NE("", CKVDBConfig::getDBPath(LDBT_UserData));
    ASSERT_EQ(0, rmdir(folder.c_str()));
    // A plain file now stands where the folder was. The database path leads through it, so SQLite
    // can't open or create anything there.
    ASSERT_TRUE(m_dir.write("TarnelsRoot/100234/DIR_UserData", "not a folder"));
    cocos2d::CCConsoleCapture::clear();
    EXPECT_FALSE(mgr->createTbl(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_FALSE(mgr->sql_exec(LDBT_UserData, "SELECT 1;", NULL, NULL, NULL));
    EXPECT_TRUE(logged("open sqlite DB \"" + folder + "/DB_UserData\" failed: "));
    std::vector<std::string> names;
    EXPECT_FALSE(mgr->getAllTblNameFromDB(&names, LDBT_UserData));
    EXPECT_TRUE(logged("FAILED : "));
    // Cleared again so that the next line has to come from isTblExist(), which answers false both
    // for a missing table and for a database it can't read; the log tells the two apart.
    cocos2d::CCConsoleCapture::clear();
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_TRUE(logged("FAILED sql_exc getAllTblNameFromDB !!!"));
}

}  // namespace

// Prepared writes bind their texts as they are (no quoting to get wrong), reuse the statement
// row after row, refuse a wrong number of values and survive the connection being closed.
TEST_F(SqliteMgrTest, PreparedWritesBindTextsAndOutliveTheirConnection)
{
    login();
    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    // Also used as the prefix for counting. The trace therefore has to hold the text with its
    // placeholders, not with the bound values filled in.
    const std::string insert = "INSERT INTO TBL_TNCardTeam VALUES(?,?,?,?,?,?,?)";
    CKVSqliteMgr::traceForTest(&trace);
    // The quote, the comma and the double quotes go in as they are; the backslashes in the
    // expected result below are JSON escaping.
    EXPECT_TRUE(mgr->exec_prepared(LDBT_UserData, insert, {"12", "3", "1", "0", "1500", "it's, \"x\"", "0"}));
    EXPECT_TRUE(mgr->exec_prepared(LDBT_UserData, insert, {"13", "4", "1", "0", "10", "", "1"}));
    EXPECT_EQ(2, countStatements(insert));
    EXPECT_EQ("[{\"TNCardTeamID\":\"12\",\"TeamNum\":\"3\",\"Usage\":\"1\",\"TeamSkillID\":\"0\",\"TeamPower\":\"1500\","
              "\"TeamEquipmentID\":\"it's, \\\"x\\\"\",\"CardTeamFlag\":\"0\"}]",
              query(LDBT_UserData, "SELECT * FROM TBL_TNCardTeam WHERE TeamPower = 1500"));

    // The refusals come at different stages: a wrong number of values, a constraint at execution,
    // a statement that can't be prepared and an empty text.
    const struct
    {
        std::string sql;
        std::vector<std::string> texts;
    } refused[] = {
        {insert, {"14", "1"}},                                         // too few values
        {insert, {"12", "3", "1", "0", "1500", "", "0"}},              // the key is taken
        {"INSERT INTO TBL_Missing VALUES(?)", {"1"}},                  // no such table
        {"", {}},                                                      // nothing to run
    };
    for (const auto& c : refused) EXPECT_FALSE(mgr->exec_prepared(LDBT_UserData, c.sql, c.texts)) << c.sql;
    // The key 12 is taken, as the refusal above showed, but OR REPLACE removes the old row first.
    // TeamNum goes from 3 to 9.
    EXPECT_TRUE(mgr->exec_prepared(LDBT_UserData, "INSERT OR REPLACE INTO TBL_TNCardTeam VALUES(?,?,?,?,?,?,?)",
                                   {"12", "9", "1", "0", "1500", "", "0"}));
    EXPECT_EQ("[{\"TeamNum\":\"9\"}]", query(LDBT_UserData, "SELECT TeamNum FROM TBL_TNCardTeam WHERE TNCardTeamID = '12'"));

    // The kept statements go with their connection; the next write prepares on the new one.
    ASSERT_TRUE(mgr->closeAllDB());
    // The same text as before closing. The manager has to prepare it anew, since a statement
    // belongs to the connection it was prepared on.
    EXPECT_TRUE(mgr->exec_prepared(LDBT_UserData, insert, {"15", "1", "1", "0", "1", "", "0"}));
    // Rows 12 and 13 were written before closing and 15 after it, which makes three; the refused
    // and replacing writes added none.
    EXPECT_EQ("[{\"n\":\"3\"}]", query(LDBT_UserData, "SELECT COUNT(*) AS n FROM TBL_TNCardTeam"));

    // The kept query: rows with their cells as text (NULL as ""), integers told apart; a row
    // callback answering false, a bad statement or a wrong number of values fail it, and the
    // failure log names the verb and table only.
    ASSERT_TRUE(mgr->exec_prepared(LDBT_UserData, insert, {"16", "2", "1", "0", "77", "", "0"}));
    // Bound values are texts, so a NULL cell has to be made with a statement of its own.
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "UPDATE TBL_TNCardTeam SET TeamEquipmentID = NULL WHERE TNCardTeamID = '16'",
                              NULL, NULL, NULL));
    const std::string select = "SELECT TNCardTeamID, TeamPower, TeamEquipmentID FROM TBL_TNCardTeam WHERE TeamNum = ?";
    std::string seen;
    // Writes a row down as one line: the first column's name and text, then TeamPower as text, i
    // or t for integer or not, and its number. The last cell follows in brackets with its own
    // mark.
    auto collect = [&](const KelvoDB::CKVSqliteRow& row) {
        long long power = 0, none = 0;
        // integer() answers whether the cell holds an integer. TeamPower was bound as the text
        // "77" but stored as an integer by its column, giving 77i77; the NULL cell reads as "" and
        // is marked t.
        const bool bPowerInteger = row.integer(1, power), bNoneInteger = row.integer(2, none);
        seen += std::string(row.name(0)) + "=" + row.text(0) + " " + row.text(1) + (bPowerInteger ? "i" : "t") +
                std::to_string(power) + " [" + row.text(2) + "] " + (bNoneInteger ? "i" : "t") + ";";
        return true;
    };
    EXPECT_TRUE(mgr->query_prepared(LDBT_UserData, select, {"2"}, collect));
    EXPECT_EQ("TNCardTeamID=16 77i77 [] t;", seen);
    seen.clear();
    // A query that matches nothing still succeeds; the callback is just not called.
    EXPECT_TRUE(mgr->query_prepared(LDBT_UserData, select, {"42"}, collect));
    EXPECT_EQ("", seen);
    int rows = 0;
    // The table has four rows by now. The callback answers true for the first and false for the
    // second, so reading stops at two and the call reports failure.
    EXPECT_FALSE(mgr->query_prepared(LDBT_UserData, "SELECT * FROM TBL_TNCardTeam", {}, [&](const KelvoDB::CKVSqliteRow&) {
        return ++rows < 2;
    }));
    EXPECT_EQ(2, rows);
    cocos2d::CCConsoleCapture::clear();
    // The select has one placeholder and gets no value. This must fail, because SQLite would treat
    // an unbound parameter as NULL and quietly find nothing.
    EXPECT_FALSE(mgr->query_prepared(LDBT_UserData, select, {}, collect));
    EXPECT_FALSE(mgr->query_prepared(LDBT_UserData, "SELECT * FROM TBL_Missing WHERE x = 'secret'", {}, collect));
    EXPECT_FALSE(mgr->query_prepared(LDBT_UserData, "", {}, collect));
    // Hides the fixture's logged() in this scope: here the number of matching lines is wanted, to
    // show that a failure is logged once and the literal in it not at all.
    auto logged = [](const std::string& text) {
        int n = 0;
        for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) n += line.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(1, logged("[FAILED SQL]:(SELECT TBL_Missing)"));
    EXPECT_EQ(0, logged("secret"));
}

// Statements kept under a slot bind by index: texts as they are, integers stored as integers
// (the same as the text an INTEGER column turns into one); a slot without a statement, a wrong
// number of values or a taken key fail, and the slots go with their connection.
TEST_F(SqliteMgrTest, KeptStatementsBindByIndexAndGoWithTheirConnection)
{
    login();
    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    const std::string insert = "INSERT INTO TBL_TNCardTeam VALUES(?,?,?,?,?,?,?)";
    // The value keeps the pointer and the length in bytes, so the text must live as long as the
    // value is used; the string literals here do.
    auto text = [](const char* sz) { return KelvoDB::SC_BoundValue{sz, (int)strlen(sz), 0}; };
    // A null text pointer is what marks a number. The third member is then bound as an integer.
    auto number = [](long long n) { return KelvoDB::SC_BoundValue{nullptr, 0, n}; };
    const KelvoDB::SC_BoundValue row[] = {text("12"), number(3), number(1), number(0), number(1500), text("it's, \"x\""),
                                          number(0)};
    // The slot number is chosen by the caller. Nothing is kept under 4 yet, so running it fails
    // instead of doing nothing with success.
    EXPECT_FALSE(mgr->hasKeptStatement(LDBT_UserData, 4));
    EXPECT_FALSE(mgr->exec_kept(LDBT_UserData, 4, row, 7));
    // The statement is prepared at this point and not at its first run: keeping one for a missing
    // table fails further down.
    ASSERT_TRUE(mgr->keepStatement(LDBT_UserData, 4, insert));
    EXPECT_TRUE(mgr->hasKeptStatement(LDBT_UserData, 4));
    CKVSqliteMgr::traceForTest(&trace);
    EXPECT_TRUE(mgr->exec_kept(LDBT_UserData, 4, row, 7));
    EXPECT_EQ(1, countStatements(insert));
    // Stored as the text-bound write stores them: an integer key text stays text, numbers are integers.
    EXPECT_EQ("[{\"k\":\"text\",\"p\":\"integer\",\"e\":\"text\"}]",
              query(LDBT_UserData, "SELECT typeof(TNCardTeamID) AS k, typeof(TeamPower) AS p, typeof(TeamEquipmentID) AS e "
                                   "FROM TBL_TNCardTeam"));
    EXPECT_EQ("[{\"TeamEquipmentID\":\"it's, \\\"x\\\"\"}]", query(LDBT_UserData, "SELECT TeamEquipmentID FROM TBL_TNCardTeam"));
    EXPECT_FALSE(mgr->exec_kept(LDBT_UserData, 4, row, 7));  // the key is taken
    // The count is compared with the placeholders, so a short row is refused rather than stored
    // with NULLs.
    EXPECT_FALSE(mgr->exec_kept(LDBT_UserData, 4, row, 2));  // too few values
    EXPECT_FALSE(mgr->keepStatement(LDBT_UserData, 5, "INSERT INTO TBL_Missing VALUES(?)"));
    // The statement is good in both calls; the slots -1 and 100000 are out of range and are
    // refused.
    EXPECT_FALSE(mgr->keepStatement(LDBT_UserData, -1, insert));
    EXPECT_FALSE(mgr->keepStatement(LDBT_UserData, 100000, insert));

    ASSERT_TRUE(mgr->closeAllDB());
    // Unlike a prepared write, a slot is not filled again after closing, since the caller passes
    // just a number and no text. Callers ask hasKeptStatement() and keep the statement again.
    EXPECT_FALSE(mgr->hasKeptStatement(LDBT_UserData, 4));
    EXPECT_FALSE(mgr->exec_kept(LDBT_UserData, 4, row, 7));
}

namespace {

// Counts lines, not occurrences: a line that contains the text twice adds one. Tests use it where
// a message must appear exactly once.
int countLogged(const std::string& text)
{
    int n = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines()) n += line.find(text) != std::string::npos;
    return n;
}

// The file with the bytes from the offset on replaced by a pattern (a page of 4096 bytes or to
// the end, whichever is shorter).
bool overwrite(const std::string& path, size_t offset, size_t count)
{
    // Works on a copy in memory and writes the whole file back, so the size stays the same and the
    // bytes outside the range are unchanged.
    std::string bytes = readBytes(path);
    // A file that ends before the offset can't be damaged there. Answering false stops the test,
    // which would otherwise check an intact file.
    if (bytes.size() <= offset) return false;
    for (size_t i = offset; i < bytes.size() && i < offset + count; ++i) bytes[i] = (char)(0xA5 ^ (i & 0xFF));
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose() stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only then.
    return fclose(f) == 0 && ok;
}

}  // namespace

// A store whose header or a table page was overwritten fails SQLite's quick check: it is kept
// beside as "<file>.damaged" with its bytes as they were, and the store starts empty, its tables
// declared again; the log says so once. The user store and the shared account store alike.
TEST_F(SqliteMgrTest, ADamagedStoreIsKeptAsideAndStartedAfresh)
{
    struct Case
    {
        const char* name;
        E_LocalDBType type;
        size_t offset;  // where the damage starts
    };
    // Offset 0 destroys the header that identifies the file. With pages of 4096 bytes, offset 4096
    // starts the second page, so the header stays whole and the damage sits further in.
    const Case cases[] = {
        {"user store header", LDBT_UserData, 0},
        {"user store table page", LDBT_UserData, 4096},
        {"account store header", LDBT_LocalAccount, 0},
        {"account store table page", LDBT_LocalAccount, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because the end of the loop clears the user's paths.
        login();
        const bool user = c.type == LDBT_UserData;
        const int table = user ? (int)TblUserData_TNCardTeam : 0;
        const std::vector<SC_FieldNT> fields = user ? cardTeamColumns() : accountColumns();
        const std::string insert = user ? "INSERT INTO TBL_TNCardTeam VALUES('1','1','1','1','1','e','0');"
                                        : "INSERT INTO " + CKVDBConfig::getTblName(LDBT_LocalAccount, 0) +
                                              " VALUES('1','k','ann','D1','1','t');";
        ASSERT_TRUE(declare(c.type, table, fields));
        ASSERT_TRUE(mgr->sql_exec(c.type, insert.c_str(), NULL, NULL, NULL));
        ASSERT_TRUE(mgr->closeAllDB());
        // Closed and purged before the damage, so no open connection holds the old pages and no
        // log is left to restore them.
        CKVSqliteMgr::purgeShared();
        const std::string file = CKVDBConfig::getDBFile(c.type);
        ASSERT_TRUE(overwrite(file, c.offset, 4096));
        // Taken before the new manager opens the file, as the reference for the copy that is kept
        // aside.
        const std::string damaged = readBytes(file);

        cocos2d::CCConsoleCapture::clear();
        mgr = CKVSqliteMgr::shared();
        // The first use opens the file and so triggers the check. The answer is false because the
        // table is looked up in the new, empty database.
        EXPECT_FALSE(mgr->isTblExist(c.type, table, fields));
        EXPECT_TRUE(declare(c.type, table, fields));
        // The same key goes in again. Had the old row still been there, the insert would fail on
        // the primary key.
        EXPECT_TRUE(mgr->sql_exec(c.type, insert.c_str(), NULL, NULL, NULL)) << "the fresh store takes the row again";
        EXPECT_EQ(damaged, readBytes(file + ".damaged"));
        // One line in total, although a lookup, a declaration and an insert have run since the
        // damage.
        EXPECT_EQ(1, countLogged("was damaged")) << "kept as \"" << file << ".damaged\"";
        EXPECT_EQ(1, countLogged(file + ".damaged"));

        // Tidy for the next case: the store and the kept copy go.
        ASSERT_TRUE(mgr->closeAllDB());
        CKVSqliteMgr::purgeShared();
        mgr = CKVSqliteMgr::shared();
        std::remove(file.c_str());
        std::remove((file + ".damaged").c_str());
        CKVDBConfig::clearUserRelated();
    }
}

// A healthy store is opened as it is, with no line about damage.
TEST_F(SqliteMgrTest, AHealthyStorePassesItsCheckUntouched)
{
    login();
    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "INSERT INTO TBL_TNCardTeam VALUES('1','1','1','1','1','e','0');", NULL,
                              NULL, NULL));
    // The check belongs to opening, so the database is closed to make the query below open it
    // again.
    ASSERT_TRUE(mgr->closeAllDB());
    cocos2d::CCConsoleCapture::clear();
    // As with the player keys above, 18 is the length of the JSON in front of the value.
    EXPECT_EQ("1", query(LDBT_UserData, "SELECT TNCardTeamID FROM TBL_TNCardTeam;").substr(18, 1));
    EXPECT_FALSE(logged("damaged"));
    EXPECT_FALSE(exists(CKVDBConfig::getDBFile(LDBT_UserData) + ".damaged"));
}

namespace {

// The first answer of an integrity pragma on the file, through SQLite alone.
std::string pragmaAnswer(const std::string& file, const char* pragma)
{
    sqlite3* db = NULL;
    std::string answer = "<no open>";
    // Opened read-only, so the probe can't repair or change the file that the manager is to judge
    // afterwards.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, NULL) == SQLITE_OK) {
        sqlite3_stmt* statement = NULL;
        answer = "<no answer>";
        // The first row is "ok" for a sound file or else the first problem found. It is copied
        // into the string before the statement is finalized, because SQLite's text pointer is not
        // valid after that.
        if (sqlite3_prepare_v2(db, pragma, -1, &statement, NULL) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Also reached when preparing failed; finalizing a NULL statement does nothing. The
        // connection is closed even after a failed open, since SQLite usually hands out a handle
        // in that case too.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

// Keeps the permission bits and drops the file type. A missing file gives -1, which can't equal a
// mode, so the check fails instead of passing by chance.
int storeFileMode(const std::string& file)
{
    struct stat st;
    return stat(file.c_str(), &st) == 0 ? (int)(st.st_mode & 0777) : -1;
}

}  // namespace

// A few bits flipped inside a row leave the pages sound, so SQLite's quick check passes, but the
// row no longer matches its index: the full check at open finds it, and the store is handled as
// any damaged one, kept aside and started afresh.
TEST_F(SqliteMgrTest, ARowThatDisagreesWithItsIndexIsFoundAtOpen)
{
    login();
    ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    // A TEXT primary key is stored twice, in the table's row and in the index SQLite makes for it.
    // The unusual key makes the copies easy to find in the raw bytes.
    ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, "INSERT INTO TBL_TNCardTeam VALUES('TEAMKEY1','1','1','1','1','e','0');",
                              NULL, NULL, NULL));
    ASSERT_TRUE(mgr->closeAllDB());
    CKVSqliteMgr::purgeShared();
    const std::string file = CKVDBConfig::getDBFile(LDBT_UserData);
    std::string bytes = readBytes(file);
    const size_t at = bytes.find("TEAMKEY1");
    ASSERT_NE(at, std::string::npos);
    // The last character is '1', 0x31, and flipping two bits gives 0x32, '2'. The length doesn't
    // change, so the page layout stays valid and just the two copies differ.
    bytes[at + 7] ^= 0x03;  // "TEAMKEY2" in one of the two copies
    {
        FILE* f = fopen(file.c_str(), "wb");
        ASSERT_TRUE(f != NULL);
        ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), f));
        ASSERT_EQ(0, fclose(f));
    }
    // Both answers are checked first, to be sure the damage is of the kind meant here. Were the
    // quick check to notice it, the test would prove nothing about the full one.
    ASSERT_EQ("ok", pragmaAnswer(file, "PRAGMA quick_check")) << "the damage the quick check misses";
    ASSERT_NE("ok", pragmaAnswer(file, "PRAGMA integrity_check"));

    cocos2d::CCConsoleCapture::clear();
    mgr = CKVSqliteMgr::shared();
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    EXPECT_EQ(bytes, readBytes(file + ".damaged"));
    EXPECT_EQ(1, countLogged("was damaged"));
    EXPECT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    // Empty and not "<fail>": the table exists again but the row went with the file kept aside.
    EXPECT_EQ("", query(LDBT_UserData, "SELECT TNCardTeamID FROM TBL_TNCardTeam;"));
    ASSERT_TRUE(mgr->closeAllDB());
    std::remove((file + ".damaged").c_str());
}

// The stores hold the signing key and the player's records: owner-only files, the log beside
// them too, also for a store an earlier run left readable by others.
TEST_F(SqliteMgrTest, StoreFilesAreTheOwnersAlone)
{
    login();
    for (E_LocalDBType type : {LDBT_LocalAccount, LDBT_UserData}) {
        SCOPED_TRACE(type);
        const std::string file = CKVDBConfig::getDBFile(type);
        const bool user = type == LDBT_UserData;
        const int table = user ? (int)TblUserData_TNCardTeam : 0;
        ASSERT_TRUE(declare(type, table, user ? cardTeamColumns() : accountColumns()));
        EXPECT_EQ(0600, storeFileMode(file));
        // The log holds rows as well, so it needs the same mode. It is looked at while the
        // connection is open, because closing removes it.
        EXPECT_EQ(0600, storeFileMode(file + "-wal"));
        ASSERT_TRUE(mgr->closeAllDB());
        // Opens the file to other users while it is closed. The next use must set the mode back to
        // 0600 without being asked.
        ASSERT_EQ(0, chmod(file.c_str(), 0644));
        EXPECT_TRUE(mgr->isTblExist(type, table, user ? cardTeamColumns() : accountColumns()));
        EXPECT_EQ(0600, storeFileMode(file));
        ASSERT_TRUE(mgr->closeAllDB());
    }
}

// A store opened ahead is ready at its first use with its log already started, so the first
// commit of the run does not wait for the disk; what opening found is logged at that first use,
// on the thread that uses it. A store whose path changed in between is not the one used, and
// one dropped while it opens leaves nothing behind.
TEST_F(SqliteMgrTest, AStoreOpenedAheadIsReadyLogsAtItsFirstUseAndFollowsItsPath)
{
    const std::string insert = "INSERT INTO TBL_TNCardTeam VALUES('1','1','1','1','1','e','0');";
    // Leaves behind a closed database with one row for the given user and a fresh manager that has
    // not opened anything, which is the state at the start of a run.
    auto prepare = [&](const char* user) {
        login(user);
        ASSERT_TRUE(declare(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
        ASSERT_TRUE(mgr->sql_exec(LDBT_UserData, insert.c_str(), NULL, NULL, NULL));
        ASSERT_TRUE(mgr->closeAllDB());
        CKVSqliteMgr::purgeShared();
        mgr = CKVSqliteMgr::shared();
    };
    const std::string rows = "SELECT TNCardTeamID FROM TBL_TNCardTeam;";

    // Healthy: a read is its first use, and the log already holds the start made ahead.
    prepare("100234");
    const std::string file = CKVDBConfig::getDBFile(LDBT_UserData);
    // With a write-ahead log, the last connection to close copies the log into the database and
    // deletes it. A log file seen later must therefore come from a new opening.
    ASSERT_FALSE(exists(file + "-wal")) << "closing folds the log back in";
    cocos2d::CCConsoleCapture::clear();
    // The later checks compare with this baseline rather than with zero, so other background work
    // already in flight doesn't disturb them.
    const int nWorkBefore = cocos2d::ccBackgroundWork::inFlight();
    mgr->openAhead(LDBT_UserData);
    mgr->openAhead(LDBT_UserData);  // asked twice, opened once
    EXPECT_GE(nWorkBefore + 1, cocos2d::ccBackgroundWork::inFlight()) << "one opening in flight at most";
    // The query may come before the worker is done; it must still get the finished connection and
    // the stored row.
    EXPECT_EQ("[{\"TNCardTeamID\":\"1\"}]", query(LDBT_UserData, rows));
    EXPECT_EQ(nWorkBefore, cocos2d::ccBackgroundWork::inFlight()) << "the opening's work ends by the store's first use";
    // The query only read, so the bytes in the log must have been written by the opening itself.
    EXPECT_FALSE(readBytes(file + "-wal").empty()) << "a read alone writes nothing to the log";
    EXPECT_FALSE(logged("CKVSqliteMgr"));
    EXPECT_TRUE(mgr->sql_exec(LDBT_UserData, "DELETE FROM TBL_TNCardTeam;", NULL, NULL, NULL));
    ASSERT_TRUE(mgr->closeAllDB());

    // Damaged: moved aside on the worker, said once, at the first use.
    CKVSqliteMgr::purgeShared();
    // A manager that has not opened the file, so the damage made next is met by the opening in the
    // background.
    mgr = CKVSqliteMgr::shared();
    ASSERT_TRUE(overwrite(file, 0, 4096));
    cocos2d::CCConsoleCapture::clear();
    mgr->openAhead(LDBT_UserData);
    EXPECT_FALSE(mgr->isTblExist(LDBT_UserData, TblUserData_TNCardTeam, cardTeamColumns()));
    // The worker finds the damage, but the line is written at the first use; it must be there by
    // now, and once.
    EXPECT_EQ(1, countLogged("was damaged"));
    EXPECT_TRUE(exists(file + ".damaged"));
    ASSERT_TRUE(mgr->closeAllDB());
    std::remove((file + ".damaged").c_str());

    // Opened ahead for player A, first used after player B logged in: B's store is the one used.
    CKVSqliteMgr::purgeShared();
    mgr = CKVSqliteMgr::shared();
    CKVDBConfig::clearUserRelated();
    // B's database gets the table and its row, while A's never gets either. This is what lets the
    // query below tell which file it reached.
    prepare("B");
    const std::string fileB = CKVDBConfig::getDBFile(LDBT_UserData);
    CKVDBConfig::clearUserRelated();
    login("A");
    const std::string fileA = CKVDBConfig::getDBFile(LDBT_UserData);
    // Starts opening A's database; the user changes before anything has used it.
    mgr->openAhead(LDBT_UserData);
    CKVDBConfig::clearUserRelated();
    login("B");
    // The path is B's by now, so the connection opened for A must not be used. In A's database the
    // table doesn't exist and the answer would be "<fail>".
    EXPECT_EQ("[{\"TNCardTeamID\":\"1\"}]", query(LDBT_UserData, rows)) << fileB;
    ASSERT_TRUE(mgr->closeAllDB());
    EXPECT_NE(fileA, fileB);

    // Dropped while it opens, by closing and by the manager going: nothing stays open.
    for (int i = 0; i < 2; ++i) {
        mgr->openAhead(LDBT_UserData);
        mgr->openAhead(LDBT_LocalAccount);
        if (i == 0) {
            ASSERT_TRUE(mgr->closeAllDB());
        } else {
            CKVSqliteMgr::purgeShared();
            mgr = CKVSqliteMgr::shared();
        }
        // A connection that stayed open would keep its log file on disk. Its absence shows that
        // the opening was finished or given up, and closed either way.
        EXPECT_FALSE(exists(fileB + "-wal")) << "closed: the log folded back in";
        EXPECT_EQ(nWorkBefore, cocos2d::ccBackgroundWork::inFlight()) << "a dropped opening is no work left in flight";
    }
}
