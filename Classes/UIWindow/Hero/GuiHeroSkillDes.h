#ifndef __GUI_HERO_SKILL_DES_H__
#define __GUI_HERO_SKILL_DES_H__

#include "UIWindow/UIWindow.h"

// Window 23: a pop-up describing one skill at one skill level (icon, name, that level's effect).
class CGuiHeroSkillDes : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_HeroSkillDes; }
    int onRegister() override;
    // (skill definition id, skill level)
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    void onBtnClick_Button_Mask();
};

#endif
