/*
 * Turns tab-separated text into rows of cells and reads them back by row, column and type. The
 * reader cuts the text into lines, lets the second non-blank one fix the column types and turns
 * later ones into rows as wide as that type list. Cells carry no type tag, so the types have to be
 * known before a data line is parsed, and the typed getters check them again on reading. String
 * cells point into the table's own pool and therefore live as long as the table.
 */
#include "Table/Table.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace ns_Table {
const char* const cstr_int = "int";
const char* const cstr_INT = "INT";
const char* const cstr_float = "float";
const char* const cstr_FLOAT = "FLOAT";
const char* const cstr_string = "string";
const char* const cstr_STRING = "STRING";
const char* const defaultString = "";
}  // namespace ns_Table

namespace {

// Calls f(field, index) for each TAB-separated field; a TAB ending the line adds no field.
template <typename F>
void forEachField(std::string_view line, F f)
{
    // With TABs between them, "a", nothing and "b" arrive as fields 0, 1 and 2, so an empty field
    // still holds its column's place.
    std::size_t start = 0;
    unsigned int index = 0;
    while (start < line.size()) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) tab = line.size();
        f(line.substr(start, tab - start), index++);
        start = tab + 1;
    }
}

// atoi's reading (leading blanks, a sign, the leading digits), held to 32 bits.
int32_t toInt(std::string_view field)
{
    // The view has no terminator of its own; strtoll on the raw bytes could run past the field, so
    // a terminated copy is parsed. 3000000000 comes out as 2147483647.
    std::string text(field);
    long long v = strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int32_t)v;
}

// atof's reading narrowed to single precision; values beyond the float range become infinite
// instead of an undefined conversion.
float toFloat(std::string_view field)
{
    std::string text(field);
    double v = strtod(text.c_str(), nullptr);
    if (v > FLT_MAX) return __builtin_inff();
    if (v < -FLT_MAX) return -__builtin_inff();
    return (float)v;
}

}  // namespace

// Types and rows are only appended, so a table is meant for one read; CTableManager makes a new
// one each time.
bool CTable::readFileFromBuffer(const char* pText, unsigned long nLength)
{
    if (!pText || nLength == 0 || pText[0] == 0) return false;
    // A 0 byte ends the text, as it would for a C string; nothing past nLength is read.
    const void* nul = std::memchr(pText, 0, nLength);
    std::string_view text(pText, nul ? (std::size_t)((const char*)nul - pText) : (std::size_t)nLength);

    unsigned int lineNo = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        // Blank lines are skipped uncounted. That also makes CR LF work: CR ends the line, and the
        // empty piece before LF is dropped.
        if (end > start) {
            std::string_view line = text.substr(start, end - start);
            if (lineNo == 1) {
                parseAttrLine(line);
            } else if (lineNo > 1) {
                parseDataLine(line);
            }
            ++lineNo;
        }
        start = end + 1;
    }
    return true;
}

void CTable::parseAttrLine(std::string_view line)
{
    forEachField(line, [this](std::string_view word, unsigned int) {
        if (word == ns_Table::cstr_int || word == ns_Table::cstr_INT) {
            m_columnTypes.push_back(E_CELL_INT);
        } else if (word == ns_Table::cstr_float || word == ns_Table::cstr_FLOAT) {
            m_columnTypes.push_back(E_CELL_FLOAT);
        } else if (word == ns_Table::cstr_string || word == ns_Table::cstr_STRING) {
            m_columnTypes.push_back(E_CELL_STRING);
        }
    });
}

void CTable::parseDataLine(std::string_view line)
{
    const std::size_t columns = m_columnTypes.size();
    if (columns == 0) return;
    std::unique_ptr<U_CellData[]> row(new U_CellData[columns]);
    for (std::size_t i = 0; i < columns; ++i) {
        // Clears the full pointer width, then gives string cells a text, so a line with fewer
        // fields than columns leaves readable defaults.
        std::memset(&row[i], 0, sizeof(U_CellData));
        if (m_columnTypes[i] == E_CELL_STRING) row[i].szValue = ns_Table::defaultString;
    }
    forEachField(line, [&](std::string_view field, unsigned int index) {
        if (index >= columns || field.empty()) return;
        U_CellData& c = row[index];
        switch (m_columnTypes[index]) {
        case E_CELL_INT: c.nValue = toInt(field); break;
        case E_CELL_FLOAT: c.fValue = toFloat(field); break;
        case E_CELL_STRING: {
            // lower_bound compares the view without building a string and doubles as the insertion
            // hint. Set nodes do not move, so pointers handed to earlier cells survive later
            // insertions.
            auto it = m_stringPool.lower_bound(field);
            if (it == m_stringPool.end() || *it != field) it = m_stringPool.emplace_hint(it, field);
            c.szValue = it->c_str();
            break;
        }
        }
    });
    m_rows.push_back(std::move(row));
}

const CTable::U_CellData* CTable::getFieldsDataByLine(unsigned int nRow) const
{
    return nRow < m_rows.size() ? m_rows[nRow].get() : nullptr;
}

const CTable::U_CellData* CTable::cell(unsigned int nRow, unsigned int nColumn, E_CellType eType) const
{
    // The type test keeps a number's bits from being read as a text pointer.
    if (nRow >= m_rows.size() || nColumn >= m_columnTypes.size() || m_columnTypes[nColumn] != eType) return nullptr;
    return &m_rows[nRow][nColumn];
}

int CTable::getInt(unsigned int nRow, unsigned int nColumn) const
{
    const U_CellData* c = cell(nRow, nColumn, E_CELL_INT);
    return c ? c->nValue : 0;
}

float CTable::getFloat(unsigned int nRow, unsigned int nColumn) const
{
    const U_CellData* c = cell(nRow, nColumn, E_CELL_FLOAT);
    return c ? c->fValue : 0.0f;
}

const char* CTable::getString(unsigned int nRow, unsigned int nColumn) const
{
    const U_CellData* c = cell(nRow, nColumn, E_CELL_STRING);
    return c ? c->szValue : ns_Table::defaultString;
}
