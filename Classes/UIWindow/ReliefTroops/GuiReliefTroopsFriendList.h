#ifndef __GUI_RELIEF_TROOPS_FRIEND_LIST_H__
#define __GUI_RELIEF_TROOPS_FRIEND_LIST_H__

#include <vector>

#include "UIWindow/ReliefTroops/ReliefTroopData.h"
#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUIInterface;
}

// Window 53: the player's friends, to pick whose heroes (mode 1) or teams (mode 2) to borrow.
// The opener sets the mode right after opening it; a picker closes it after a borrow.
class CGuiReliefTroopsFriendList : public CUIWindow
{
public:
    enum E_Mode
    {
        E_Mode_None = 0,
        E_Mode_Hero = 1,
        E_Mode_Troop = 2,
    };

    E_UIWindowId getUIWndId() override { return E_UIWND_ReliefTroopsFriendList; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void setMode(int nMode) { m_nMode = nMode; }
    int getMode() const { return m_nMode; }
    void updateFriendList();
    void getFriendData();
    void updateFriendUI(int nIndex, KelvoUI::CUIInterface* pItem);
    void onBtnClick_ListItem(int nIndex);

private:
    void onBtnClick_Close();
    void callback_onReceiveMessageReliefTroopsFriendHero(void* pData);
    void callback_onReceiveMessageReliefTroopsFriendTroops(void* pData);

    std::vector<ReliefTroopFriendData> m_vecFriends;
    int m_nMode = E_Mode_None;
};

#endif
