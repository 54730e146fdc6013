#ifndef __GUI_HERO_RESOLVE_SUC_H__
#define __GUI_HERO_RESOLVE_SUC_H__

#include "UIWindow/UIWindow.h"

// Window 89: what the last resolve returned: hero pieces, then skill cards, then experience
// cards. Closing it also closes the hero detail window and refreshes the hero college.
class CGuiHeroResolveSuc : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_HeroResolveSuc; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
};

#endif
