#ifndef __GUI_BUY_TEAM_H__
#define __GUI_BUY_TEAM_H__

#include "UIWindow/UIWindow.h"

// Window 59: buys one more card-team slot for diamonds (the server checks the price). Opened
// without parameters by windows 27 and 58.
class CGuiBuyTeam : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_TeamInstanceBuyTeam; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_Button_Unlock();
    void onBtnClick_Button_Close();
    void getBuyTeamCallback(void* pData);

protected:
    // The new team's number and price as the server's records now have them.
    void onPaidHoldEnded() override { showSlot(); }

private:
    // The number and price of the slot the next purchase buys, from the player's own teams.
    void showSlot();
};

#endif
