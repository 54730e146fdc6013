#ifndef __GUI_HERO_COLLEGE_H__
#define __GUI_HERO_COLLEGE_H__

#include "UIWindow/UIWindow.h"

struct SC_TNUserHeroCards;

namespace n_HeroCollege {
extern const char* const szHeroStatePng;
}

// Window 19: every own hero card in the college order, one row each, with five element tabs and
// an "all" tab. A row makes its card the current hero and opens the detail window.
class CGuiHeroCollege : public CUIWindow
{
public:
    // The tab: 1 to 5 are the elements of a hero card's Porperty.
    enum E_HeroType
    {
        E_HeroType_Water = 1,
        E_HeroType_Fire = 2,
        E_HeroType_Wood = 3,
        E_HeroType_Light = 4,
        E_HeroType_Dark = 5,
        E_HeroType_All = 6,
    };

    E_UIWindowId getUIWndId() override { return E_UIWND_HeroCollege; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // Event 1 (a hero changed): the list is built again on the current tab.
    void onEvent(int nEvent, cc_params* pParams) override;

    int getCurTab() const { return m_eHeroType; }

private:
    void onInitUI(int nTab);
    void showAllHero();
    void showHeroByHeroType(int nTab);
    void showLableState(int nTab);
    void enableTabs(int nPressed);
    KelvoUI::CUIInterface* appendRow(int nPosition);
    void fillRedDot(KelvoUI::CUIInterface* pRow, const SC_TNUserHeroCards* pCard);

    void onBtnClick_Button_Tab(int nTab);
    void onBtnClick_Button_Close();
    void onBtnClick_Button_Select(int nPosition);

    int m_eHeroType = E_HeroType_All;
};

#endif
