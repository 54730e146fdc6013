/*
 * Tests the building blocks of the SQLite layer: columns, column lists, SQL literals, tables and
 * the database record that holds the tables. They build on each other, since a table needs a valid
 * column list and a database takes valid tables. Bad input shows as a false bValid or a false
 * return, and the object or output list is left blank instead of half filled. The table test opens
 * in-memory SQLite databases, because a record without a handle refuses tables.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "sqlite/KVSqliteModel.h"

using namespace KelvoDB;

namespace {

TEST(SqliteModelTest, ColumnsAreValidOnlyWithANameAndAKnownType)
{
    struct Case {
        bool key;
        const char* name;
        int type;
        bool valid;
    } cases[] = {
        {true, "id", 0, true}, {false, "n", 2, true}, {true, "", 1, false},
        {true, NULL, 1, false}, {false, "x", 3, false}, {true, "x", -1, false},
    };
    for (const Case& c : cases) {
        // The case holds a plain int so that it can carry 3 and -1, which lie outside the known
        // types 0 to 2.
        SC_FieldNT field(c.key, c.name, (E_FieldType)c.type);
        EXPECT_EQ(c.valid, field.bValid) << (c.name ? c.name : "(null)") << c.type;
        if (c.valid) {
            EXPECT_EQ(c.key, field.bPrimaryKey);
            EXPECT_EQ(c.name, field.strName);
            EXPECT_EQ(c.type, (int)field.eType);
        } else {
            // An invalid column keeps nothing of its arguments: {true, "x", -1} ends as no key,
            // with an empty name and type -1.
            EXPECT_FALSE(field.bPrimaryKey);
            EXPECT_EQ("", field.strName);
            EXPECT_EQ(-1, (int)field.eType);
        }
    }
    EXPECT_STREQ("INTEGER", FieldTypeStr(FieldType_Integer));
    EXPECT_STREQ("TEXT", FieldTypeStr(FieldType_Text));
    EXPECT_STREQ("REAL", FieldTypeStr(FieldType_Real));
    EXPECT_EQ(NULL, FieldTypeStr((E_FieldType)3));
}

TEST(SqliteModelTest, FieldListsNeedUniqueNamesAndExactlyOneKey)
{
    const SC_FieldNTConfig good[] = {{true, "id", FieldType_Text}, {false, "n", FieldType_Integer},
                                     {false, "r", FieldType_Real}};
    // Each of the five faulty arrays breaks one rule and is otherwise valid, so a refusal points
    // to that rule.
    const SC_FieldNTConfig twoKeys[] = {{true, "a", FieldType_Text}, {true, "b", FieldType_Text},
                                        {false, "c", FieldType_Text}};
    const SC_FieldNTConfig noKey[] = {{false, "a", FieldType_Text}, {false, "b", FieldType_Text}};
    const SC_FieldNTConfig twins[] = {{true, "a", FieldType_Text}, {false, "a", FieldType_Integer}};
    const SC_FieldNTConfig badType[] = {{true, "a", FieldType_Text}, {false, "b", (E_FieldType)7}};
    const SC_FieldNTConfig noName[] = {{true, "a", FieldType_Text}, {false, NULL, FieldType_Text}};
    struct Case {
        const char* what;
        const SC_FieldNTConfig* config;
        unsigned long count;
        bool ok;
    } cases[] = {
        {"good", good, 3, true},          {"two keys", twoKeys, 3, false}, {"no key", noKey, 2, false},
        {"same name twice", twins, 2, false}, {"bad type", badType, 2, false}, {"null name", noName, 2, false},
        {"no entries", good, 0, false},   {"null array", NULL, 3, false},
    };
    for (const Case& c : cases) {
        // The list starts with two stale columns to show that loading replaces its contents: three
        // are left after the good load, none after a refusal, even for a NULL array.
        std::vector<SC_FieldNT> fields(2, SC_FieldNT(true, "stale", FieldType_Text));
        EXPECT_EQ(c.ok, LoadSCFieldNTConfig(fields, c.config, c.count)) << c.what;
        EXPECT_EQ(c.ok ? c.count : 0u, fields.size()) << c.what;
    }
    std::vector<SC_FieldNT> fields;
    ASSERT_TRUE(LoadSCFieldNTConfig(fields, good, 3));
    EXPECT_EQ("r", fields[2].strName);
    EXPECT_EQ(FieldType_Real, fields[2].eType);
    EXPECT_TRUE(fields[0].bPrimaryKey);
}

TEST(SqliteModelTest, SplittingAndLiterals)
{
    // Empty pieces are dropped, so "a,,b" gives two and ",a," gives one, yet empty text gives a
    // single empty piece. An empty or NULL symbol fails and clears the list.
    struct Split {
        const char* text;
        const char* symbol;
        bool ok;
        std::vector<std::string> pieces;
    } splits[] = {
        {"", ",", true, {""}},          {"a,,b", ",", true, {"a", "b"}}, {",a,", ",", true, {"a"}},
        {"a", "", false, {}},           {"a", NULL, false, {}},          {"`abc`", "`", true, {"abc"}},
        {"a,b,c", ",", true, {"a", "b", "c"}},
    };
    for (const Split& s : splits) {
        std::vector<std::string> pieces = {"stale"};
        EXPECT_EQ(s.ok, SplitBySymbol(pieces, s.text, s.symbol)) << s.text;
        EXPECT_EQ(s.pieces, pieces) << s.text;
    }

    // An enclosing pair of backquotes comes off, but a backquote between characters, as in a`b,
    // makes the whole result empty.
    struct Valid {
        const char* in;
        const char* out;
    } valids[] = {{"`abc`", "abc"}, {"a`b", ""}, {"", ""}, {"abc", "abc"}, {NULL, ""}, {"``", ""}};
    for (const Valid& v : valids) EXPECT_EQ(v.out, FieldValueValidStr(v.in)) << (v.in ? v.in : "(null)");

    EXPECT_EQ("'42'", FieldValueStrWithSingleQuote(42));
    EXPECT_EQ("'-7'", FieldValueStrWithSingleQuote(-7));
    EXPECT_EQ("'0'", FieldValueStrWithSingleQuote(0));
    EXPECT_EQ("'3.14'", FieldValueStrWithSingleQuote(3.14159f));
    EXPECT_EQ("'0.50'", FieldValueStrWithSingleQuote(0.5f));
    // Inner single quotes are doubled, as SQL requires: the two quotes of the last case become
    // four, and the enclosing pair makes six.
    struct Text {
        const char* in;
        const char* out;
    } texts[] = {
        {"abc", "'abc'"},     {"", "''"},           {NULL, "''"},         {"O'Brien", "'O''Brien'"},
        {"a,b", "'a,b'"},     {"`x`", "'`x`'"},     {"a`b", "'a`b'"},      {"''", "''''''"},
    };
    for (const Text& t : texts) EXPECT_EQ(t.out, FieldValueStrWithSingleQuote(t.in)) << (t.in ? t.in : "(null)");
}

TEST(SqliteModelTest, TableRecordsAndTheDatabaseThatOwnsThem)
{
    std::vector<SC_FieldNT> fields = {SC_FieldNT(true, "id", FieldType_Text), SC_FieldNT(false, "n", FieldType_Integer)};
    std::vector<SC_FieldNT> twoKeys = {SC_FieldNT(true, "a", FieldType_Text), SC_FieldNT(true, "b", FieldType_Text)};
    std::vector<SC_FieldNT> twins = {SC_FieldNT(true, "a", FieldType_Text), SC_FieldNT(false, "a", FieldType_Text)};

    SC_SqliteTbl invalid(LDBT_UserData, 3, twoKeys);
    EXPECT_FALSE(invalid.bValid);
    EXPECT_EQ(-1, (int)invalid.eType);
    EXPECT_EQ(-1, invalid.nTable);
    EXPECT_TRUE(invalid.vecFields.empty());
    EXPECT_FALSE(SC_SqliteTbl(LDBT_UserData, 3, twins).bValid);
    EXPECT_FALSE(SC_SqliteTbl(LDBT_UserData, 3, {}).bValid);

    sqlite3* handle = NULL;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &handle));
    SC_SqliteDB db(LDBT_UserData, handle);  // closes the handle
    // The tables sit in unique_ptr because addTbl takes ownership only when it returns true; a
    // refused table is still the caller's to delete.
    std::unique_ptr<SC_SqliteTbl> first(new SC_SqliteTbl(LDBT_UserData, 3, fields));
    std::unique_ptr<SC_SqliteTbl> second(new SC_SqliteTbl(LDBT_UserData, 3, fields));
    std::unique_ptr<SC_SqliteTbl> otherType(new SC_SqliteTbl(LDBT_MailData, 4, fields));
    ASSERT_TRUE(first->bValid);
    EXPECT_TRUE(db.addTbl(first.get()));
    // The database owns the table from here on, so the unique_ptr must let go or the table would
    // be deleted twice.
    SC_SqliteTbl* registered = first.release();
    EXPECT_FALSE(db.addTbl(second.get()));
    EXPECT_FALSE(db.addTbl(otherType.get()));
    EXPECT_FALSE(db.addTbl(NULL));
    EXPECT_EQ(registered, db.getSCSqliteTbl(3));
    EXPECT_EQ(NULL, db.getSCSqliteTbl(4));

    SC_SqliteDB closed(LDBT_UserData, NULL);
    // This table is valid, has the right type and meets no duplicate here, so the NULL handle is
    // what gets it refused.
    EXPECT_FALSE(closed.addTbl(second.get()));
    sqlite3* other = NULL;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &other));
    SC_SqliteDB outOfRange((E_LocalDBType)12, other);
    // Table and database agree on the type and the handle is open, which leaves the range of type
    // 12 as the reason.
    std::unique_ptr<SC_SqliteTbl> typeTwelve(new SC_SqliteTbl((E_LocalDBType)12, 0, fields));
    EXPECT_FALSE(outOfRange.addTbl(typeTwelve.get()));
}

}  // namespace
