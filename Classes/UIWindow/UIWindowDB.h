#ifndef __UI_WINDOW_DB_H__
#define __UI_WINDOW_DB_H__

#include <map>
#include "UIWindow/UIWindowDefine.h"

// The window table: the "ui" row of every window id, joined by key once the text tables are
// loaded. Without a table of exactly one row a window it stays empty and no window can open.
class CUIWindowDB
{
public:
    static CUIWindowDB* shared();
    static void purgeShared();

    // Joins the "ui" rows to the ids in file order (see the .cpp for the rules); forgets any
    // earlier join first.
    void init();
    // The row of the id, or null for an id outside the window list or without a joined row.
    const S_TableUI* getUIWndDB(E_UIWindowId eId) const;
    // The row's layout for this screen (16:9 or not), or null for a null row.
    const char* getXmlFile(const S_TableUI* pRow) const;

    std::size_t getRowCount() const { return m_mapRows.size(); }

private:
    CUIWindowDB() = default;

    std::map<E_UIWindowId, S_TableUI> m_mapRows;
};

#endif
