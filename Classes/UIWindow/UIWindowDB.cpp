/*
 * Joins the rows of the "ui" table to the window ids and answers lookups by id. The window list
 * supplies an id and a key for each window; init turns these into a temporary key-to-id map, reads
 * the table row by row and stores each match. Lookups find nothing until init has run, and again
 * after purgeShared, because the next shared starts with an empty map.
 */
#include "UIWindow/UIWindowDB.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include "Config/DeviceConfig.h"
#include "Table/Table.h"
#include "Table/TableManager.h"
#include "base/CCConsole.h"

namespace ns_UIWindowDB {

const SC_UIWndDB sUIWndDB[kUIWindowIdCount] = {
#define UIWND_ENTRY(Id, Class, Key) {E_UIWND_##Key, #Key},
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
};

}  // namespace ns_UIWindowDB

namespace {
// The list's position of a window is its id: the count, the tables and isValidUIWndId rely on it.
constexpr int c_nListedIds[] = {
#define UIWND_ENTRY(Id, Class, Key) Id,
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
};
constexpr bool idsRunInListOrder()
{
    // Ids listed as 0, 1, 3 would stop at i = 2, since 3 is not 2, and fail the build.
    for (int i = 0; i < kUIWindowIdCount; ++i)
        if (c_nListedIds[i] != i) return false;
    return true;
}
static_assert(idsRunInListOrder(), "UIWindowList.def lists the ids 0, 1, 2 ... in order, without gaps");
}  // namespace

namespace {
std::unique_ptr<CUIWindowDB> s_pWindowDB;
}

CUIWindowDB* CUIWindowDB::shared()
{
    if (!s_pWindowDB) s_pWindowDB.reset(new CUIWindowDB());
    return s_pWindowDB.get();
}

void CUIWindowDB::purgeShared()
{
    s_pWindowDB.reset();
}

void CUIWindowDB::init()
{
    m_mapRows.clear();
    std::map<std::string, E_UIWindowId> mapKeys;
    for (const ns_UIWindowDB::SC_UIWndDB& entry : ns_UIWindowDB::sUIWndDB) mapKeys[entry.szKey] = entry.eId;

    const CTable* pTable = CTableManager::shared()->getResTabData(E_TAB_UI);
    if (!pTable || pTable->getRowCount() != static_cast<std::size_t>(kUIWindowIdCount)) return;

    std::set<int> setIds;
    for (unsigned int nRow = 0; nRow < static_cast<unsigned int>(kUIWindowIdCount); ++nRow) {
        if (!pTable->getFieldsDataByLine(nRow)) return;
        S_TableUI row = {pTable->getInt(nRow, 0),    pTable->getString(nRow, 1), pTable->getString(nRow, 2),
                         pTable->getString(nRow, 3), pTable->getString(nRow, 4), pTable->getInt(nRow, 5),
                         pTable->getInt(nRow, 6),    pTable->getInt(nRow, 7)};
        // A repeated id cell is only logged. The row still joins, because the map is keyed by the
        // id found through the key, not by this cell.
        if (!setIds.insert(row.nId).second) cocos2d::CCLog("ID(%d) already exist in ui.tab!", row.nId);
        auto it = mapKeys.find(row.szKey);
        // An unknown key ends the join: the rows after it are left out too.
        if (it == mapKeys.end()) return;
        // emplace keeps the first row when a key comes twice.
        m_mapRows.emplace(it->second, row);
    }
}

const S_TableUI* CUIWindowDB::getUIWndDB(E_UIWindowId eId) const
{
    if (!isValidUIWndId(eId)) return nullptr;
    auto it = m_mapRows.find(eId);
    // The pointer leads into the map, so it holds only until the next init or purgeShared.
    return it == m_mapRows.end() ? nullptr : &it->second;
}

const char* CUIWindowDB::getXmlFile(const S_TableUI* pRow) const
{
    if (!pRow) return nullptr;
    return CDeviceConfig::isRatio16x9() ? pRow->szXmlFile16x9 : pRow->szXmlFile;
}
