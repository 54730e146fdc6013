#ifndef __GUI_VIP_DESCRIBE_H__
#define __GUI_VIP_DESCRIBE_H__

#include "UIWindow/UIWindow.h"

// The VIP benefits (window 80): the player's level and progress towards the next one, and the
// benefit texts of the levels 1 to 15, a page each.
class CGuiVIPDescribe : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_VipDescribe; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // The header and the page of the player's level; nothing without a player record.
    void onInitUI();
    // The page of a level; a level outside 2 to 15 shows page 1.
    void onInitVipView(int nLevel);
    // The benefit texts of a level, in the definition store's order.
    void showVipDescribe(int nLevel);

    void onBtnClick_ButtonClose();
    void onBtnClick_Button_BuyDiamond();
    void onBtnClick_ButtonLeft();
    void onBtnClick_ButtonRight();

    int getPage() const { return m_nPage; }

private:
    int m_nPage = 1;
};

#endif
