#ifndef __GUI_LOGIN_H__
#define __GUI_LOGIN_H__

#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/UIWindow.h"

// Window 14, the login state's backdrop: shows the client version and, on event 0, logs in by
// the player record's login method, stores the account, opens the per-user storage and runs
// the staged loader; its completion opens the town and enters the run state.
//
// A failed login is tried again by itself, after a wait that doubles from 1 s to 30 s, so the
// road goes on once the server answers; confirming the network box resends at once.
class CGuiLogin : public CUIWindow, public CParkedReplyListener
{
public:
    CGuiLogin() = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_Login; }
    int onRegister() override { return 1; }
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;
    void update(float dt) override;
    // The network box was closed: the login failed, the window shows so and tries again later.
    void onParkedReplyDropped(const std::string& strReply) override;
    float getRetryWait() const { return m_bRetryPending ? m_fRetryWait : -1.0f; }
    // The login failed after its reply (the loader stopped): the message, and a spaced retry.
    void onLoginFailed() { failAndRetryLater(); }

    void handleEnterGame();
    void requestInitUser();
    // The HTTP engine's callback with the init-user reply.
    void responseInitUser(void* pReply);
    void handleInitUser();
    // The loader's completion.
    void completeLoaded();
    void statistic_account();
    void statistic_level();

private:
    void failAndRetryLater();

    bool m_bRetryPending = false;
    float m_fRetryWait = 0.0f;
    float m_fRetryDelay = 0.0f;
    // Seconds since the last request went out; a confirmed network box resends only after 1 s.
    float m_fSinceRequest = 0.0f;
};

#endif
