#ifndef __GUI_GAME_PZ_H__
#define __GUI_GAME_PZ_H__

#include "UIWindow/UIWindow.h"

// Window 39: the zombie defence's screen shell. It only has the framework load its layout; the
// zombie-defence state binds the widgets and drives them itself.
class CGuiGamePZ : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_PlantZombie_2; }
    int onRegister() override { return 1; }
    void onInit(cc_params*) override {}
};

#endif
