#ifndef __UI_WINDOW_FACTORY_H__
#define __UI_WINDOW_FACTORY_H__

#include <set>

#include "UIWindow/UIWindowDefine.h"

class CUIWindow;

// Turns a window id into a new window of its class (UIWindowList.def) with its page bound.
class CUIWindowFactory
{
public:
    // The new window (one reference, the caller's), or null for an id outside the window list or
    // when its page cannot be bound.
    static CUIWindow* createUIWnd(E_UIWindowId eId);

#ifdef TARNELS_TEST_HOOKS
    // Tests of the window machinery itself make these ids recording stand-ins whatever their
    // class, so they do not depend on which windows are still unbuilt; empty restores the table.
    static void setStandInIdsForTests(const std::set<E_UIWindowId>& ids);
    static bool isStandInForTests(E_UIWindowId eId);
#endif
};

#endif
