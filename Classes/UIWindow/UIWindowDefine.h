#ifndef __UI_WINDOW_DEFINE_H__
#define __UI_WINDOW_DEFINE_H__

#include <cstdint>

// The window ids, named after their "ui" keys (UIWindowList.def).
enum E_UIWindowId : int
{
#define UIWND_ENTRY(Id, Class, Key) E_UIWND_##Key = Id,
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
};

// One id a line of UIWindowList.def; the ids run 0, 1, 2 ... in its order (UIWindowDB.cpp checks).
const int kUIWindowIdCount = 0
#define UIWND_ENTRY(Id, Class, Key) +1
#include "UIWindow/UIWindowList.def"
#undef UIWND_ENTRY
    ;

// Every operation that takes an id refuses the ones outside 0 to kUIWindowIdCount - 1.
inline bool isValidUIWndId(int nId)
{
    return nId >= 0 && nId < kUIWindowIdCount;
}

// One row of the "ui" table: the first eight cells, read through the table's typed accessors.
// The texts point into the table, which lives as long as the text tables.
struct S_TableUI
{
    int32_t nId;             // the page's tag and window id
    const char* szKey;       // joins the row to its window id
    const char* szXmlFile;   // layout on screens that are not 16:9 (960 x 640)
    const char* szXmlFile16x9;  // layout on 16:9 screens (1136 x 640)
    const char* szMusic;     // looping music started on opening and rebuilding; "" for none
    int32_t nCover;          // the rebuild walk of a closing stops at it
    int32_t nUnload;         // with nCover: opening it unloads the windows beneath
    int32_t nRelease;        // its page frees its widgets' resources when it leaves the scene
};

namespace ns_UIWindowDB {

struct SC_UIWndDB
{
    E_UIWindowId eId;
    const char* szKey;
};

// Id and key of every window, in id order.
extern const SC_UIWndDB sUIWndDB[kUIWindowIdCount];

}  // namespace ns_UIWindowDB

#endif
