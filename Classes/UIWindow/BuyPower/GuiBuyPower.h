#ifndef __GUI_BUY_POWER_H__
#define __GUI_BUY_POWER_H__

#include "UIWindow/UIWindow.h"

// Stamina for diamonds (window 83): a small box stating the day's next offer, one purchase per
// confirmation; without diamonds it offers the diamond window, used up it hands over to the VIP
// prompt.
class CGuiBuyPower : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_BuyPower; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // The offer text for today's next purchase, or the used-up text.
    void showNotePad();
    void onClickButton_Confirm();
    void onUIClose();
    void diamondEmpty();
    void buyPowerCallback(void* pData);

    int getPrice() const { return m_nPrice; }
    int getStamina() const { return m_nStamina; }
    bool isUsedUp() const { return m_bUsedUp; }

protected:
    // Today's count and the next offer as the server's records now have them.
    void onPaidHoldEnded() override { showNotePad(); }

private:
    float m_fHorizontalPlace = 0.5f;
    float m_fVerticalPlace = 0.55f;
    bool m_bUsedUp = false;
    int m_nPrice = 0;
    int m_nStamina = 0;
};

#endif
