/*
 * Keeps the text tables by identifier and fills them at start. init walks the list of tables,
 * picks the source by encryption settings and resource mode, and hands the bytes to readTable,
 * which parses them and records success or failure. Only after the loop is the keyword pool built,
 * since it looks up its table through the shared manager. clear drops tables and pool together, so
 * pointers from getResTabData end there.
 */
#include "Table/TableManager.h"

#include <string>
#include "Table/Table.h"
#include "Table/TablePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "platform/KVFileData.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"

USING_NS_CC;

const SC_TabFile sTabFile[4] = {
    {E_TAB_AUDIO, "audio"},
    {E_TAB_STR, "str"},
    {E_TAB_UI, "ui"},
    {E_TAB_FILTERWORD, "filterWord"},
};

namespace {
std::unique_ptr<CTableManager> s_CTableManager;
}

CTableManager* CTableManager::shared()
{
    if (!s_CTableManager) {
        s_CTableManager.reset(new CTableManager());
        s_CTableManager->clear();
    }
    return s_CTableManager.get();
}

void CTableManager::purgeShared()
{
    if (!s_CTableManager) return;
    // The destructor leaves the keyword pool alone, so without this call the pool would outlive
    // the tables it was built from.
    s_CTableManager->clear();
    s_CTableManager.reset();
}

// Defined here because the header only declares CTable, and destroying the map's unique_ptrs needs
// the complete type.
CTableManager::~CTableManager() {}

void CTableManager::clear()
{
    m_mapTables.clear();
    CTablePool::purgeShared();
}

bool CTableManager::init()
{
    m_strFailure.clear();
    CKVResManager* pResManager = CKVResManager::shared();
    const S_EncryptConfig* pConfig = pResManager->getEncryptConfig(eEncryptFileT_Table);
    const bool bPackage = pResManager->getResMode() == eResMode_Package;
    CCFileUtils* pFiles = CCFileUtils::sharedFileUtils();
    for (const SC_TabFile& tab : sTabFile) {
        bool bRead = false;
        std::string strFile = std::string(tab.szName);
        if (!pConfig) {
            // Null data makes the read fail, so missing settings follow the same error path as a
            // bad file.
            bRead = readTable(tab.eTabFile, nullptr, 0);
        } else if (bPackage) {
            // The entity is named by the digest of "<name>.ent" and enciphered.
            std::string name = std::string(tab.szName) + pConfig->encryptedExtension;
            std::string entity =
                KelvoHelper::CKVMethod::getBufferMD5((const unsigned char*)name.data(), (unsigned long)name.size());
            strFile = name + " in the resource package " +
                      pFiles->fullPathForFilename(pResManager->getPackageFileName().c_str());
            CKVPackageFileData data(entity.c_str(), pResManager->getPackageFileName().c_str());
            if (!data.getBuffer() || data.getBufSize() == 0) {
                bRead = readTable(tab.eTabFile, nullptr, 0);
            } else {
                // The decrypted bytes need to last only through readTable: the table copies the
                // texts it keeps.
                CKVFileTempData plain = pResManager->getDecryptedFileData(
                    data.getBuffer(), (unsigned int)data.getBufSize(), eEncryptFileT_Table);
                bRead = readTable(tab.eTabFile, (const char*)plain.getBuffer(), plain.getBufSize());
            }
        } else {
            std::string name = std::string(tab.szName) + pConfig->plainExtension;
            // strFile serves only the failure messages; the file is opened by its name.
            strFile = pFiles->fullPathForFilename(name.c_str());
            // A file the loose tree lacks resolves to its bare name.
            if (strFile.empty() || strFile[0] != '/') strFile = name + " missing from the resource folder";
            CKVFileData data(name.c_str(), "rt");
            bRead = readTable(tab.eTabFile, (const char*)data.getBuffer(), data.getBufSize());
        }
        if (bRead) continue;
        CCLog("CTableManager::init: the table %s (%s) cannot be read", tab.szName, strFile.c_str());
        showOpenError(tab.eTabFile);
        // Without the window table no window can be made, not even the login's: the start cannot
        // go on. The others only leave their readers without rows.
        if (tab.eTabFile == E_TAB_UI) m_strFailure = "the table " + std::string(tab.szName) + " (" + strFile + ") cannot be read";
    }
    // Runs even after failures. Without the "str" table the pool stays empty and keywords are
    // shown in place of texts.
    CTablePool::shared()->init();
    return m_strFailure.empty();
}

const char* CTableManager::getTableName(E_TabFile eTabFile)
{
    for (const SC_TabFile& tab : sTabFile) {
        if (tab.eTabFile == eTabFile) return tab.szName;
    }
    return "";
}

bool CTableManager::loadTable(E_TabFile eTabFile, const char* pData, unsigned long nLength)
{
    // Reloading "str" this way does not refresh the keyword pool, which keeps its own copies until
    // loadTblStr runs again.
    if (readTable(eTabFile, pData, nLength)) return true;
    showOpenError(eTabFile);
    return false;
}

void CTableManager::showOpenError(E_TabFile eTabFile)
{
    std::string message = std::string("Open table ") + getTableName(eTabFile) + " error!";
    CCMessageBox(message.c_str(), "Failed");
}

bool CTableManager::readTable(E_TabFile eTabFile, const char* pData, unsigned long nLength)
{
    // emplace would keep an existing entry, so the old one goes first; pointers to the old table
    // are invalid from here on, even if the new data fails to parse.
    m_mapTables.erase(eTabFile);
    std::unique_ptr<CTable> table = std::make_unique<CTable>();
    if (!table->readFileFromBuffer(pData, nLength)) table.reset();
    bool loaded = table != nullptr;
    m_mapTables.emplace(eTabFile, std::move(table));
    return loaded;
}

const CTable* CTableManager::getResTabData(E_TabFile eTabFile) const
{
    auto it = m_mapTables.find(eTabFile);
    return it == m_mapTables.end() ? nullptr : it->second.get();
}
