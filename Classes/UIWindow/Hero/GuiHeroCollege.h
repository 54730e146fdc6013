#ifndef __GUI_HERO_COLLEGE_H__
#define __GUI_HERO_COLLEGE_H__

#include <string>
#include <vector>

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
    // The tab's rows in the college order; those past the view are built over later frames.
    void queueRows(int nTab);
    void fillQueuedRow(void* pData);
    void fillAllTabRow(KelvoUI::CUIInterface* pRow, const SC_TNUserHeroCards* pCard, int nPosition);
    void fillElementTabRow(KelvoUI::CUIInterface* pRow, const SC_TNUserHeroCards* pCard);
    void showLableState(int nTab);
    void enableTabs(int nPressed);
    void fillRedDot(KelvoUI::CUIInterface* pRow, const SC_TNUserHeroCards* pCard);

    void onBtnClick_Button_Tab(int nTab);
    void onBtnClick_Button_Close();
    void onBtnClick_Button_Select(int nPosition);

    int m_eHeroType = E_HeroType_All;
    // A row waiting in the list's queue: its card by key (the card may go before the row is
    // built) and its place in the whole college order.
    struct SC_QueuedRow
    {
        std::string strKey;
        int nPosition;
        int nTab;
    };
    // Emptied only with the list's queue (the list holds pointers into it).
    std::vector<SC_QueuedRow> m_queuedRows;
    int m_nRowNumber = 0;
};

#endif
