#ifndef TARNELS_BUY_TEST_ENV_H
#define TARNELS_BUY_TEST_ENV_H

#include <string>

#include "WindowDriver.h"

namespace buytest {

// The rows of a user table as "a|b|...\n" lines; "<fail>" when the table cannot be read.
std::string rows(int nTable);
// The text of a widget inside the list's item at that index; "<none>" when there is none.
std::string itemText(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget);
// Whether the widget of that item is visible; false when there is none.
bool itemShown(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget);
// The image last set on the widget of that item; "<none>" when there is none.
std::string itemImage(CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget);
// A finger down and up on the centre of that item's widget, through the real touch dispatcher.
void tapItem(windowkit::WindowDriver& d, CUIWindow* pWindow, const char* szList, int nIndex, const char* szWidget);
// Today's operation record of that type with that count.
void usedToday(windowkit::WindowDriver& d, int nType, int nAmount);
// VIP rows of levels 0 to nTop: level n needs nStep * n.
std::string vipRows(int nTop, int nStep);

}  // namespace buytest

#endif
