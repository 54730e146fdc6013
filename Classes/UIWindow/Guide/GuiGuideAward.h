#ifndef __GUI_GUIDE_AWARD_H__
#define __GUI_GUIDE_AWARD_H__

#include "UIWindow/UIWindow.h"

// Window 102: what the newbie guide has just given. Kind 1 (gold, diamonds) or kind 2 (gold, an
// experience card id, its count); it only shows the values, the server grants them.
class CGuiGuideAward : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_GuideAward; }
    int onRegister() override { return 1; }
    void onInit(cc_params* pParams) override;
    void onBtnClick_Button_Forward();
};

#endif
