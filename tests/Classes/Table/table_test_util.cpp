/*
 * Helpers that turn table data into plain strings so tests can compare whole tables. One path
 * parses bytes into a CTable and flattens it cell by cell; the other reads the shipped text source
 * directly, without CTable. The rest run the packer and convert text encodings.
 */
#include "table_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Table/Table.h"
#include "base_inc/KVMethod.h"

namespace tabletest {

std::vector<Row> dump(const CTable& t)
{
    std::vector<Row> rows;
    for (unsigned r = 0; r < t.getRowCount(); ++r) {
        Row row;
        for (unsigned c = 0; c < t.getColumnCount(); ++c) {
            char buf[64];
            // The getter must match the column's type, as a read under another type gives a
            // default. Strings skip the buffer through continue, so their length is not limited to
            // 64.
            switch (t.getColumnTypes()[c]) {
            case CTable::E_CELL_INT: snprintf(buf, sizeof(buf), "%d", t.getInt(r, c)); break;
            case CTable::E_CELL_FLOAT: snprintf(buf, sizeof(buf), "%g", t.getFloat(r, c)); break;
            case CTable::E_CELL_STRING: row.push_back(t.getString(r, c)); continue;
            }
            row.push_back(buf);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> dumpOf(const std::string& bytes)
{
    CTable t;
    t.readFileFromBuffer(bytes.data(), bytes.size());
    return dump(t);
}

bool respack(const std::string& folder, const std::string& package)
{
    std::string command = std::string("\"") + RESPACK_EXE + "\" --time 1767225600 \"" + folder + "\" \"" + package +
                          "\" >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string gbk(const std::string& utf8)
{
    std::string out;
    KelvoHelper::CKVMethod::utf8_to_mbcs(utf8, out);
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::pair<std::string, std::string>> strSourceRows()
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream in(readFile(std::string(TARNELS_SOURCE_RESOURCE_DIR) + "tables/str.txt"));
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        // The first two lines hold the header and the type words, not data.
        if (n < 2 || line.empty()) continue;
        std::size_t a = line.find('\t');
        std::size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        // For "1\tDup\tfirst", a is 1 and b is 5, giving "Dup" and "first"; later tabs stay in the
        // text.
        rows.emplace_back(line.substr(a + 1, b - a - 1), line.substr(b + 1));
    }
    return rows;
}

std::string strAsRead(const std::string& source)
{
    std::string text = source;
    // The search resumes after the inserted line break, so each pair is replaced once.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

}  // namespace tabletest
