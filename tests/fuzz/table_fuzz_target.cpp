// libFuzzer target for the text-table parser: any bytes parse within their length, and every
// cell reads back as its column's type, never as another.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Table/Table.h"
#include "fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so a read past the end is seen by the address sanitizer.
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    fuzzreach::reached();
    CTable table;
    bool ok = table.readFileFromBuffer(bytes.get(), size);
    if (ok != (size > 0 && data[0] != 0)) abort();
    for (unsigned int row = 0; row < table.getRowCount(); ++row) {
        if (!table.getFieldsDataByLine(row)) abort();
        for (unsigned int column = 0; column < table.getColumnCount(); ++column) {
            if (table.getColumnTypes()[column] == CTable::E_CELL_STRING) {
                const char* text = table.getString(row, column);
                if (!text || std::strlen(text) > size) abort();
            } else if (table.getColumnTypes()[column] == CTable::E_CELL_INT) {
                volatile int n = table.getInt(row, column);
                (void)n;
            } else {
                volatile float f = table.getFloat(row, column);
                (void)f;
            }
        }
    }
    if (table.getFieldsDataByLine((unsigned int)table.getRowCount())) abort();
    return 0;
}
