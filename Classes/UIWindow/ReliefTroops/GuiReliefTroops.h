#ifndef __GUI_RELIEF_TROOPS_H__
#define __GUI_RELIEF_TROOPS_H__

#include <vector>

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUIInterface;
class CUINode;
}  // namespace KelvoUI

// Window 51: the relief heroes borrowed from friends against the capacity of the player's level.
// Its event 1 (relief heroes changed) rebuilds the list.
class CGuiReliefTroops : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroops; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    void updateHeroList();
    void updateUI_CurCount();
    void updateListItemUI(int nIndex, KelvoUI::CUIInterface* pItem);
    void onBtnClick_ListItem(int nIndex);

private:
    void onBtnClick_Close();
    void onBtnClick_Add();
    void onBtnClick_Hero();
    void onBtnClick_Troops();

    std::vector<KelvoUI::CUINode*> m_vecMarks;  // each item's "Textrue_Select", by row
};

#endif
