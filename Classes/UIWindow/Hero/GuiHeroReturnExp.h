#ifndef __GUI_HERO_RETURN_EXP_H__
#define __GUI_HERO_RETURN_EXP_H__

#include "UIWindow/UIWindow.h"
#include "base/CCGeometry.h"

// Window 22: the experience cards a level-up gave back at the level cap.
class CGuiHeroReturnExp : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_HeroReturnExp; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

private:
    void onInitUI();
    void onConfirm();

    cocos2d::CCSize m_sizeList;
};

#endif
