#ifndef TARNELS_TABLE_TEST_UTIL_H
#define TARNELS_TABLE_TEST_UTIL_H

#include <string>
#include <vector>

class CTable;

namespace tabletest {

typedef std::vector<std::string> Row;

// Every cell as text: ints as %d, floats as %g, strings as they are.
std::vector<Row> dump(const CTable& table);
// A table parsed from bytes, dumped.
std::vector<Row> dumpOf(const std::string& bytes);

// Packs the folder with the real respack at a fixed time; true when it succeeded.
bool respack(const std::string& folder, const std::string& package);

// The text converted from UTF-8 to the tables' GBK.
std::string gbk(const std::string& utf8);

// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);

// The shipped "str" source: (keyword, UTF-8 text) of every row, in order.
std::vector<std::pair<std::string, std::string>> strSourceRows();
// A source text as the game reads it: a written backslash-n is a line break, every other
// character stays as written.
std::string strAsRead(const std::string& source);

}  // namespace tabletest

#endif
