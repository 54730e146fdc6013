#ifndef __GUI_LOGIN_PLACARD_H__
#define __GUI_LOGIN_PLACARD_H__

#include "UIWindow/UIWindow.h"

// Window 16: the notice page of the configuration in the native web view, laid over the
// window's frame.
class CGuiLoginPlacard : public CUIWindow
{
public:
    CGuiLoginPlacard() = default;
    ~CGuiLoginPlacard() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_LoginPlacard; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void showPlacardDetail(const char* szUrl);
    void onClickBtn_Confirm();

private:
    KelvoUI::CUINode* m_pFrame = nullptr;
};

#endif
