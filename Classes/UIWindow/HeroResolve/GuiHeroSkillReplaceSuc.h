#ifndef __GUI_HERO_SKILL_REPLACE_SUC_H__
#define __GUI_HERO_SKILL_REPLACE_SUC_H__

#include "UIWindow/UIWindow.h"

// The skill card a successful replacement gave, over a looping light; confirming refreshes the
// replacement window beneath.
class CGuiHeroSkillReplaceSuc : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_HeroSkillReplaceSuc; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Confirm();
};

#endif
