#ifndef __GUI_MAIL_TEXT_H__
#define __GUI_MAIL_TEXT_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 70: one mail with its attachments; its button deletes a mail without attachments or
// claims the attachments of one that has some. Opened with the mail id (text).
class CGuiMailText : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_MailText; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_ButtonDelete();
    void onBtnClick_ButtonBack();
    // The claim reply: on success the hub shows the new figures and window 69 drops the mail.
    void getAttachCallback(void* pReply);

    const std::string& getMailId() const { return m_strMailId; }

private:
    std::string m_strMailId;
};

#endif
