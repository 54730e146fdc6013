#ifndef __GUI_STORE_REFRESH_SURE_H__
#define __GUI_STORE_REFRESH_SURE_H__

#include "UIWindow/UIWindow.h"

// Confirms a paid refresh of the shop list (window 74, over the store): today's refreshes of the
// day's limit and the diamond price of the next one; "refreshShop" on the confirm button.
class CGuiStoreRefreshSure : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_StoreRefreshSure; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_ButtonCancel();
    void onBtnClick_ButtonBack();
    void onBtnClick_ButtonSure();
    void StoreRefreshCallback(void* pData);

protected:
    // The confirm button: enabled while a refresh is left today and the diamonds cover the next
    // one's price; without a price row for it, as the layout has it.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;
    // Today's count and the next price as the server's records now have them.
    void onPaidHoldEnded() override { showRefreshes(); }

private:
    // The count and the next refresh's price from the player's records (the window closes when
    // none is left).
    void showRefreshes();

    bool m_bSureByLayout = true;
};

#endif
