#ifndef __GUI_PRIVILEGE_USE_UP_H__
#define __GUI_PRIVILEGE_USE_UP_H__

#include <string>

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode_NotePad;
}

// A VIP privilege is used up for today: the caller's message, and the ways to more (buying
// diamonds, reading the VIP privileges). Opened with one text, the message.
class CGuiPrivilegeUseUp : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_PrivilegeUseUp; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_ButtonRecharge();
    void onBtnClick_ButtonSeePrivilege();
    void onBtnClick_ButtonBack();
    const std::string& getMessage() const { return m_strMessage; }

private:
    KelvoUI::CUINode* m_pCustom = nullptr;
    KelvoUI::CUINode* m_pBackground = nullptr;
    KelvoUI::CUINode_NotePad* m_pNotePad = nullptr;
    KelvoUI::CUINode* m_pButtonRecharge = nullptr;
    KelvoUI::CUINode* m_pButtonSeePrivilege = nullptr;
    KelvoUI::CUINode* m_pButtonBack = nullptr;
    std::string m_strMessage;
};

#endif
