#ifndef __GUI_HERO_RESOLVE_H__
#define __GUI_HERO_RESOLVE_H__

#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 85: the own hero cards that can be resolved (not in use), fewer stars first; a row
// opens the resolve start window (88). One of two tabs with the skill card replacement (86).
class CGuiHeroResolve : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_HeroResolve; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 1: rebuild the list.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onBtnClick_Button_Close();
    void onBtnClick_Button_SkillLable();
    void onBtnClick_Button_Select(int nRow);

private:
    void initHeroList();

    // The card key of each row.
    std::vector<std::string> m_vecRowKeys;
};

#endif
