#ifndef __GUI_STORAGE_CHOOSE_HERO_H__
#define __GUI_STORAGE_CHOOSE_HERO_H__

#include <memory>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 48: the player's hero cards, heroes in use first, to choose the one whose skill the
// remould item replaces; a row opens the confirm window (49) over this one.
class CGuiStorageChooseHero : public CUIWindow
{
public:
    CGuiStorageChooseHero();
    ~CGuiStorageChooseHero() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_StorageChooseHero; }
    int onRegister() override;
    // (list index in the storage window, storage key of the remould item)
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Close();
    void onBtnClick_Button_Hero_Card(int nRow);
    // The queued row's filler; pData is its row record.
    void initHeroItem(void* pData);

private:
    struct SC_HeroRow
    {
        int nRow = 0;
        std::string strKey;
    };

    void initHeroList();

    int m_nIndex = -1;
    std::string m_strKey;
    std::vector<std::unique_ptr<SC_HeroRow>> m_vecRows;
};

#endif
