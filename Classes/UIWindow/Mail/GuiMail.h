#ifndef __GUI_MAIL_H__
#define __GUI_MAIL_H__

#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 69: the mail pool's mails, unread first; opening one marks it read (asking for the
// deposit behind an unread deposit notice) and shows it in window 70. Events 1 (delete with the
// server's deletion) and 2 (remove at once, after a claim) carry the mail id.
class CGuiMail : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_Mail; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    // A list item's button: the mail of that id; nothing for a mail no longer in the pool.
    void onBtnClick_ButtonItemSelect(const std::string& strMailId);
    // The deposit reply, handed to the purchase flow.
    void getDepositPostCallback(void* pReply);

private:
    void onBtnClick_ButtonClose();
    void onItemSelect(int nIndex);

    std::vector<std::string> m_vecMailIds;  // by list row
};

#endif
