#ifndef __GUI_VIP_DES_SHWO_H__
#define __GUI_VIP_DES_SHWO_H__

#include "UIWindow/UIWindow.h"

// The day's gold (kind 1) or stamina (kind 2) purchases are used up (window 81); its confirm
// leads to the VIP benefits.
class CGuiVipDesShwo : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_VipDesShow; }
    int onRegister() override;
    // (prompt kind), read only when the list holds exactly that one value.
    void onInit(cc_params* pParams) override;

    void showNotePad();
    void onClickButton_Confirm();
    void onUIClose();

    int getPromptKind() const { return m_nKind; }

private:
    int m_nKind = 0;
};

#endif
