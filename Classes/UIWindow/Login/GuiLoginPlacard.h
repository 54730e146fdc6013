#ifndef __GUI_LOGIN_PLACARD_H__
#define __GUI_LOGIN_PLACARD_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 16: the notice page of the configuration in the native web view, laid over the
// window's frame; under it the notice's text given as the first parameter, or "no notice".
class CGuiLoginPlacard : public CUIWindow
{
public:
    CGuiLoginPlacard() = default;
    ~CGuiLoginPlacard() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_LoginPlacard; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void showPlacardDetail(const char* szUrl);
    void showNoticeText(const std::string& strText);
    void onClickBtn_Confirm();

private:
    KelvoUI::CUINode* m_pFrame = nullptr;
};

#endif
