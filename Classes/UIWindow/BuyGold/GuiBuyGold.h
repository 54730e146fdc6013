#ifndef __GUI_BUY_GOLD_H__
#define __GUI_BUY_GOLD_H__

#include "UIWindow/UIWindow.h"

// Gold for diamonds (window 82): the day's purchases left, the next rung's price and gold, one
// purchase per tap, and a line per purchase made while the window is open.
class CGuiBuyGold : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_BuyGold; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // The day's count, price and used-up state from the player's records.
    void onInitUI();
    // One line of the purchase list with the kept price and gold (the purchase just made, as the
    // reply handler adds it before moving to the next rung); the new count, 0 when the line could
    // not be added.
    int addListItem();

    void onBtnClick_ButtonUse();
    void onBtnClick_Button_Close();
    void diamondEmpty();
    void handleBuyGoldResponseData(void* pData);

    int getPrice() const { return m_nPrice; }
    int getGold() const { return m_nGold; }
    bool isUsedUp() const { return m_bUsedUp; }

protected:
    // Today's count and the next price as the server's records now have them.
    void onPaidHoldEnded() override { onInitUI(); }

private:
    int m_nListCount = 0;
    int m_nPrice = 0;
    int m_nGold = 0;
    bool m_bUsedUp = false;
};

#endif
