#ifndef __TABLE_H__
#define __TABLE_H__

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ns_Table {
extern const char* const cstr_int;
extern const char* const cstr_INT;
extern const char* const cstr_float;
extern const char* const cstr_FLOAT;
extern const char* const cstr_string;
extern const char* const cstr_STRING;
// What an empty string field holds; a string cell is never null.
extern const char* const defaultString;
}  // namespace ns_Table

// One tab-separated text table: a header line (ignored), a type line naming the columns' types,
// then one row per data line. Cells are typed by their column; equal texts share one pooled
// copy per table. Parsing never reads beyond the given length, and stops at a 0 byte.
class CTable
{
public:
    enum E_CellType
    {
        E_CELL_INT = 0,
        E_CELL_FLOAT = 1,
        E_CELL_STRING = 2,
    };

    // A cell is as wide as a pointer; read it through the table's typed accessors, which know
    // the column's type.
    union U_CellData
    {
        int32_t nValue;
        float fValue;
        const char* szValue;
    };

    CTable() = default;
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    // False for a null text, a zero length or a text whose first byte is 0; true otherwise,
    // whatever the lines hold.
    bool readFileFromBuffer(const char* pText, unsigned long nLength);
    // Appends the column types named by a type line.
    void parseAttrLine(std::string_view line);
    // Appends one row; ignored while there are no columns.
    void parseDataLine(std::string_view line);

    // The row's cells (one per column), or null when the index is not below the row count.
    const U_CellData* getFieldsDataByLine(unsigned int nRow) const;

    std::size_t getRowCount() const { return m_rows.size(); }
    std::size_t getColumnCount() const { return m_columnTypes.size(); }
    const std::vector<E_CellType>& getColumnTypes() const { return m_columnTypes; }
    std::size_t getPooledStringCount() const { return m_stringPool.size(); }

    // Typed reads of one cell. A row or column that does not exist, or a column of another
    // type, gives the type's default (0, 0.0, or the empty text).
    int getInt(unsigned int nRow, unsigned int nColumn) const;
    float getFloat(unsigned int nRow, unsigned int nColumn) const;
    const char* getString(unsigned int nRow, unsigned int nColumn) const;

private:
    const U_CellData* cell(unsigned int nRow, unsigned int nColumn, E_CellType eType) const;

    std::vector<E_CellType> m_columnTypes;
    std::vector<std::unique_ptr<U_CellData[]>> m_rows;
    std::set<std::string, std::less<>> m_stringPool;
};

#endif
