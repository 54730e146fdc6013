#ifndef __BR_KEY_TABLE_WRITER_H__
#define __BR_KEY_TABLE_WRITER_H__

#include <cstdio>
#include <string>

// Writes a generated key table as initialiser lines to standard output and to a file in a
// folder, framed by a begin and an end line naming the key kind (used by generateKey).
class BRKeyTableWriter
{
public:
    BRKeyTableWriter(const char* folder, const char* fileName, const char* kind);
    ~BRKeyTableWriter();
    BRKeyTableWriter(const BRKeyTableWriter&) = delete;
    BRKeyTableWriter& operator=(const BRKeyTableWriter&) = delete;

    bool isOpen() const { return m_file != NULL; }
    // "{ 0x.., 0x.., 0x.. }," after an optional prefix such as "RSA_N[] = ".
    void line(const char* prefix, const unsigned char* bytes, size_t count);
    void text(const std::string& text);
    // Ends the table; false when writing the file failed.
    bool finish();

private:
    std::string m_kind;
    FILE* m_file;
};

#endif
