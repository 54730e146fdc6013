#ifndef __GUI_GAME_FIGHT_H__
#define __GUI_GAME_FIGHT_H__

#include "UIWindow/UIWindow.h"

// Window 38: the fight screen's shell. It only has the framework load its layout; the fight
// state finds the widgets and drives them itself.
class CGuiGameFight : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_GameFight; }
    int onRegister() override { return 1; }
    void onInit(cc_params*) override {}
};

#endif
