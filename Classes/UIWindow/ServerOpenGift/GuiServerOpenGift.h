#ifndef __GUI_SERVER_OPEN_GIFT_H__
#define __GUI_SERVER_OPEN_GIFT_H__

#include "UIWindow/UIWindow.h"

// Window 106: today's seven-day gift, one row per award, with its pickup button. Nothing in the
// game opens it; the factory builds it by id.
class CGuiServerOpenGift : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ServerOpenGift; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

private:
    void GetServerGiftAndInit();
    void onClickButton_Close();
    void onClickButton_Get();
    void response(void* pData);
};

#endif
