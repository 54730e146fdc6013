#ifndef __GUI_STORAGE_RESET_HERO_SKILL_H__
#define __GUI_STORAGE_RESET_HERO_SKILL_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 46: a remould item and the skill it gives a hero; "Button_Use" goes on to choosing the
// hero (window 48).
class GuiStorageResetHeroSkill : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_StorageResetHeroSkill; }
    int onRegister() override;
    // (list index in the storage window, storage key of the remould item)
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Use();
    void onBtnClick_Button_Close();

private:
    int m_nIndex = -1;
    std::string m_strKey;
};

#endif
