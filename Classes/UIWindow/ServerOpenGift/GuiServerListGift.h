#ifndef __GUI_SERVER_LIST_GIFT_H__
#define __GUI_SERVER_LIST_GIFT_H__

#include "UIWindow/UIWindow.h"

// Window 107: the seven days of the new account's gifts with their awards and state (picked up,
// missed, today, to come); today's row picks up whatever gift the server considers due.
class CGuiServerListGift : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ServerOpenGiftList; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    int getDayNumber() const { return m_nDay; }

private:
    void GetServerOpenGiftAndInit();
    void onClickButton_Close();
    void onClickButton_Get(int nRow);
    void response(void* pData);

    int m_nDay = 0;
};

#endif
