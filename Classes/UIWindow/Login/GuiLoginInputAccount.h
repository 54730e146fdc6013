#ifndef __GUI_LOGIN_INPUT_ACCOUNT_H__
#define __GUI_LOGIN_INPUT_ACCOUNT_H__

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_Text;
}  // namespace KelvoUI

// Window 15: the player types an account and a password, or plays as a guest, or wipes all
// local data; Confirm and Guest hand the own-account login to the login window.
class CGuiLoginInputAccount : public CUIWindow
{
public:
    CGuiLoginInputAccount() = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_LoginInputAccount; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onClickBtn_AccList();
    void onClickBtn_Confirm();
    void onClickBtn_Guest();
    void onClickBtn_ClearData();

private:
    // Nothing else sets the own-account method: both roads into the login set it here.
    void postLogin();

    KelvoUI::CUINode_Text* m_pAccount = nullptr;
    KelvoUI::CUINode_Text* m_pPassword = nullptr;
    KelvoUI::CUINode* m_pDialogPanel = nullptr;
};

#endif
