#ifndef __UI_WINDOW_FACTORY_H__
#define __UI_WINDOW_FACTORY_H__

#include "UIWindow/UIWindowDefine.h"

class CUIWindow;

// Turns a window id into a new window of its class (UIWindowList.def) with its page bound.
class CUIWindowFactory
{
public:
    // The new window (one reference, the caller's), or null for an id outside 0 to 108 or when
    // its page cannot be bound.
    static CUIWindow* createUIWnd(E_UIWindowId eId);
};

#endif
