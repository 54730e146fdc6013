#ifndef __GUI_REGISTER_H__
#define __GUI_REGISTER_H__

#include "UIWindow/UIWindow.h"

struct SC_LoginBonusDefinition;

// Window 91: the month's sign-in rewards, one row each; rows taken are ticked, the row due today
// carries the red point and signs in when tapped, any other row opens its reward's tip.
class CGuiRegister : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_Register; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onInitRegister();
    void onBtnClick_Button_Item_Select(int nIndex);
    // The tip of the row's reward (nothing for goods without one).
    void onBtnRegisterSelected(int nIndex);
    // The tip window that tells a row's reward and its arguments; false for goods without one.
    static bool tipOf(const SC_LoginBonusDefinition& row, E_UIWindowId* pTip, cc_params* pParams);
    // The sign-in reply.
    void PostRegisterDataResponse(void* pReply);

    int getMonth() const { return m_nMonth; }

private:
    void onBtnClick_ButtonClose();

    int m_nMonth = 0;
    int m_nSelectedDay = 0;
};

#endif
