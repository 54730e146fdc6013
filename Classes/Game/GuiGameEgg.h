#ifndef __GUI_GAME_EGG_H__
#define __GUI_GAME_EGG_H__

#include "UIWindow/UIWindow.h"

// Window 37: the egg puzzle's screen. A shell: the egg state finds its widgets and drives them.
class CGuiGameEgg : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_GameEgg; }
    int onRegister() override { return getUIInterface() ? 1 : 0; }
    void onInit(cc_params*) override {}
};

#endif
