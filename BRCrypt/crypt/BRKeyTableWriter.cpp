/*
 * Prints a key table to standard output and a file at once; finish reports whether the file was
 * written completely.
 */
#include "crypt/BRKeyTableWriter.h"

#include "base/CCConsole.h"

BRKeyTableWriter::BRKeyTableWriter(const char* folder, const char* fileName, const char* kind) : m_kind(kind), m_file(NULL)
{
    std::string path = std::string(folder ? folder : ".") + "/" + fileName;
    m_file = fopen(path.c_str(), "w");
    if (!m_file) {
        cocos2d::CCLog("BRKeyTableWriter: cannot write %s", path.c_str());
        return;
    }
    text("// begin " + m_kind + " keys\n");
}

BRKeyTableWriter::~BRKeyTableWriter()
{
    if (m_file) fclose(m_file);
}

void BRKeyTableWriter::text(const std::string& text)
{
    // Standard output still gets the text when the file could not be opened.
    fputs(text.c_str(), stdout);
    if (m_file) fputs(text.c_str(), m_file);
}

void BRKeyTableWriter::line(const char* prefix, const unsigned char* bytes, size_t count)
{
    // Bytes 01 AB with no prefix become { 0x01, 0xAB }, on one line.
    std::string out = prefix ? prefix : "";
    char item[8];
    for (size_t i = 0; i < count; ++i) {
        snprintf(item, sizeof(item), "0x%02X", bytes[i]);
        out += (i == 0 ? "{ " : " ");
        out += item;
        out += (i + 1 == count ? " }," : ",");
    }
    text(out + "\n");
}

bool BRKeyTableWriter::finish()
{
    if (!m_file) return false;
    text("// end " + m_kind + " keys\n");
    bool ok = fflush(m_file) == 0 && !ferror(m_file);
    // fclose stands left of the && so that it runs even after a failed flush; clearing m_file then
    // keeps the destructor from closing it again.
    ok = fclose(m_file) == 0 && ok;
    m_file = NULL;
    return ok;
}
