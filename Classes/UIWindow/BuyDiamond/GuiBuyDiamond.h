#ifndef __GUI_BUY_DIAMOND_H__
#define __GUI_BUY_DIAMOND_H__

#include "UIWindow/UIWindow.h"

namespace ns_BuyDiamond {
extern const char* const szRecommendIcon;
}

// Diamonds for money (window 79): the deposit products of the client's payment channel, the
// player's VIP level with the progress towards the next one, and the hand-over of a chosen
// product to the payment manager.
class CGuiBuyDiamond : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_BuyDiamond; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // Event 1 (a deposit was confirmed) refreshes the VIP header.
    void onEvent(int nEvent, cc_params* pParams) override;

    // The VIP header; nothing without a player record.
    void onInitUI();
    // The product list of the channel.
    void onInitListItem();

    void onBtnClick_Button_Close();
    void onBtnClick_Button_SpecialPower();
    // The buy button of the product at that index of the list.
    void onBtnClick_Button_BuyDiamond(int nIndex);

};

#endif
