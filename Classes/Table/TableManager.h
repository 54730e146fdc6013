#ifndef __TABLE_MANAGER_H__
#define __TABLE_MANAGER_H__

#include <map>
#include <memory>
#include <string>

class CTable;

// The four text tables of the client, in loading order (fixed to int: callers may pass any number).
enum E_TabFile : int
{
    E_TAB_AUDIO = 0,
    E_TAB_STR = 1,
    E_TAB_UI = 2,
    E_TAB_FILTERWORD = 3,
};

struct SC_TabFile
{
    E_TabFile eTabFile;
    const char* szName;
};

extern const SC_TabFile sTabFile[4];

// Loads the text tables once at start, from the package or the loose files of the resource
// mode, and keeps them until purged. A table that cannot be read shows "Open table <name>
// error!" and stays absent; the others still load.
class CTableManager
{
public:
    static CTableManager* shared();
    static void purgeShared();

    // Deletes every table and the keyword pool built from "str".
    void clear();
    // Loads the four tables, then builds the keyword pool. A table that cannot be read logs a
    // line naming its file, shows the open error and loading goes on with the next. False only
    // when the window table ("ui") cannot be read: no window can be made without it, so the
    // caller ends the start with getFailure(), which names that file.
    bool init();
    // Empty after an init() that read the window table.
    const std::string& getFailure() const { return m_strFailure; }
    // Parses one table's bytes and keeps it under its identifier, replacing an older one; on
    // failure shows the open error and keeps the identifier with no table.
    bool loadTable(E_TabFile eTabFile, const char* pData, unsigned long nLength);

    // Null for an identifier above 3, one never loaded and one that failed.
    const CTable* getResTabData(E_TabFile eTabFile) const;

    static const char* getTableName(E_TabFile eTabFile);

    ~CTableManager();

private:
    CTableManager() = default;
    // loadTable without the message box.
    bool readTable(E_TabFile eTabFile, const char* pData, unsigned long nLength);
    // "Open table <name> error!" in the engine's message box titled "Failed".
    static void showOpenError(E_TabFile eTabFile);

    std::map<E_TabFile, std::unique_ptr<CTable>> m_mapTables;
    std::string m_strFailure;
};

#endif
