#include "Table/TableManager.h"

#include <string>
#include "Table/Table.h"
#include "Table/TablePool.h"
#include "base/CCConsole.h"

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
    s_CTableManager->clear();
    s_CTableManager.reset();
}

CTableManager::~CTableManager() {}

void CTableManager::clear()
{
    m_mapTables.clear();
    CTablePool::purgeShared();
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
    m_mapTables.erase(eTabFile);
    std::unique_ptr<CTable> table = std::make_unique<CTable>();
    if (!table->readFileFromBuffer(pData, nLength)) {
        std::string message = std::string("Open table ") + getTableName(eTabFile) + " error!";
        CCMessageBox(message.c_str(), "Failed");
        table.reset();
    }
    bool loaded = table != nullptr;
    m_mapTables.emplace(eTabFile, std::move(table));
    return loaded;
}

const CTable* CTableManager::getResTabData(E_TabFile eTabFile) const
{
    auto it = m_mapTables.find(eTabFile);
    return it == m_mapTables.end() ? nullptr : it->second.get();
}
