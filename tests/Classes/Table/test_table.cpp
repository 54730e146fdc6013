/*
 * Checks the table parser on in-memory text and then the typed reads on a parsed table. A list of
 * cases feeds each text through a bounds-tight copy and compares the success flag, the column
 * types and the dumped cells. The second test looks at what a dump can't show: shared string
 * pointers, raw row access and the defaults for bad reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Table/Table.h"
#include "table_test_util.h"

namespace {

using tabletest::dump;
using tabletest::Row;

// Parses from a heap copy of exactly the bytes, with no 0 after them, so a read past the end
// is caught by the address sanitizer.
bool parse(CTable& t, const std::string& bytes)
{
    // The copy is freed on return, so a table that kept pointers into its input would also be
    // caught when its strings are read later. Empty input still allocates one byte, but the size
    // passed on stays 0.
    std::unique_ptr<char[]> exact(new char[bytes.size() ? bytes.size() : 1]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    return t.readFileFromBuffer(exact.get(), bytes.size());
}

// Cases are filled by position, so the order of these fields must match the list below.
struct ParseCase
{
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<CTable::E_CellType> columns;
    std::vector<Row> rows;
};

const CTable::E_CellType I = CTable::E_CELL_INT;
const CTable::E_CellType F = CTable::E_CELL_FLOAT;
const CTable::E_CellType S = CTable::E_CELL_STRING;

}  // namespace

TEST(Table, ParserCases)
{
    // Fields pair with the recognised columns, not with the type words: in
    // "Int\tINT\tFloat\tSTRING" only INT and STRING count, so "1\t2" fills them with 1 and 2.
    // Texts holding a 0 byte need an explicit length, or the string would be cut at that byte.
    const ParseCase cases[] = {
        {"LF lines", "head\nint\tstring\n1\ta\n2\tb\n", true, {I, S}, {{"1", "a"}, {"2", "b"}}},
        {"CR LF parses as LF", "head\r\nint\tstring\r\n1\ta\r\n2\tb\r\n", true, {I, S}, {{"1", "a"}, {"2", "b"}}},
        {"blank lines shift nothing", "\n\r\nhead\n\n\nint\tstring\r\n\r\n1\ta\n\n\n2\tb", true, {I, S},
         {{"1", "a"}, {"2", "b"}}},
        {"unknown type words make no column", "h\nint\tFLOAT\tstring\tbool\n7\t2.5\tabc\tx\n", true, {I, F, S},
         {{"7", "2.5", "abc"}}},
        {"type words are exact", "h\nInt\tINT\tFloat\tSTRING\t\n1\t2\n", true, {I, S}, {{"1", "2"}}},
        {"missing fields keep presets", "h\nint\tfloat\tstring\n5\n", true, {I, F, S}, {{"5", "0", ""}}},
        {"adjacent tabs give an empty field", "h\nint\tint\tstring\n1\t\tz\n\t\t\n", true, {I, I, S},
         {{"1", "0", "z"}, {"0", "0", ""}}},
        {"a trailing tab adds no field", "h\nint\tstring\t\n3\t\n", true, {I, S}, {{"3", ""}}},
        {"extra fields are dropped", "h\nint\tint\n1\t2\t3\t4\n", true, {I, I}, {{"1", "2"}}},
        {"numbers as far as their digits go", "h\nint\tint\tint\tfloat\tfloat\n12abc\tabc\t-7\tx\t1.5e1y\n", true,
         {I, I, I, F, F}, {{"12", "0", "-7", "0", "15"}}},
        {"numbers out of range are held", "h\nint\tint\tfloat\n99999999999\t-99999999999\t1e400\n", true, {I, I, F},
         {{"2147483647", "-2147483648", "inf"}}},
        {"one line: no columns, still a success", "only a header", true, {}, {}},
        {"no type line words: data ignored", "h\nbool\tword\n1\t2\n", true, {}, {}},
        {"a 0 byte ends the text", std::string("h\nint\n5\n\0\n6\n", 11), true, {I}, {{"5"}}},
        {"first byte 0 fails", std::string("\0h\nint\n", 7), false, {}, {}},
        {"empty text fails", "", false, {}, {}},
    };
    for (const ParseCase& c : cases) {
        // A fresh table for each case keeps earlier rows out; failed parses must leave no columns
        // or rows.
        CTable t;
        EXPECT_EQ(c.ok, parse(t, c.bytes)) << c.name;
        EXPECT_EQ(c.columns, t.getColumnTypes()) << c.name;
        EXPECT_EQ(c.rows, dump(t)) << c.name;
    }
    CTable t;
    // A null buffer is refused even with a nonzero size.
    EXPECT_FALSE(t.readFileFromBuffer(nullptr, 10));
}

TEST(Table, RowsAndTypedReads)
{
    CTable t;
    ASSERT_TRUE(parse(t, "h\nint\tfloat\tstring\n1\t0.5\tsame\n2\t1.5\tsame\n3\t\tother\n"));
    EXPECT_EQ(3u, t.getRowCount());
    // Equal texts share one pooled copy; an empty field points at the shared empty text.
    EXPECT_EQ(t.getString(0, 2), t.getString(1, 2));
    // These compare addresses, not characters, which is what proves the sharing.
    EXPECT_NE(t.getString(0, 2), t.getString(2, 2));
    // Three string fields hold two distinct texts, "same" and "other".
    EXPECT_EQ(2u, t.getPooledStringCount());
    const CTable::U_CellData* row = t.getFieldsDataByLine(1);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(2, row[0].nValue);
    EXPECT_EQ(1.5f, row[1].fValue);
    // Row indexes start at 0 after the header and type lines, so 3 is the first one past the end.
    EXPECT_EQ(nullptr, t.getFieldsDataByLine(3));
    // Reads outside the table or under another type give the defaults.
    EXPECT_EQ(0, t.getInt(0, 1));
    EXPECT_EQ(0, t.getInt(5, 0));
    EXPECT_EQ(0.0f, t.getFloat(0, 7));
    EXPECT_STREQ("", t.getString(0, 0));
    EXPECT_STREQ("", t.getString(9, 2));
    EXPECT_EQ(ns_Table::defaultString, t.getString(9, 2));
}
