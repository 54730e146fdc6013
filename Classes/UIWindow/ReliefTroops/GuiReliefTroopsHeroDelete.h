#ifndef __GUI_RELIEF_TROOPS_HERO_DELETE_H__
#define __GUI_RELIEF_TROOPS_HERO_DELETE_H__

#include "UIWindow/UIWindow.h"

// Window 56: one relief hero with its base skill and its owner, opened from window 51 with the
// row's index; its delete button asks for confirmation (window 57).
class CGuiReliefTroopsHeroDelete : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroopsHeroDelete; }
    int onRegister() override;
    // (row index of the relief hero list)
    void onInit(cc_params* pParams) override;

private:
    void onBtnClick_Button_Delete_Hero();
    void onBtnClick_Button_Back();
};

#endif
