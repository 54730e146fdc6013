#ifndef __GUI_USER_LEVEL_UP_H__
#define __GUI_USER_LEVEL_UP_H__

#include "UIWindow/UIWindow.h"

namespace spine {
class SkeletonAnimation;
}

// The player's level-up, under a turning light: seven values of the level table before and after
// the new level. Closing it is when a guide bound to the new level may start. No arguments.
class CGuiUserLevelUp : public CUIWindow
{
public:
    CGuiUserLevelUp();
    ~CGuiUserLevelUp() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_UserLevelUp; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    spine::SkeletonAnimation* getLightAnimation() const { return m_pLightAnimation; }

private:
    void showLight();
    void showRows();

    spine::SkeletonAnimation* m_pLightAnimation = nullptr;  // retained; a child of the light texture
};

#endif
