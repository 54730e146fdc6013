#ifndef __GUI_LOGIN_H__
#define __GUI_LOGIN_H__

#include "UIWindow/UIWindow.h"

// Window 14, the login state's backdrop: shows the client version and, on event 0, logs in by
// the player record's login method, stores the account, opens the per-user storage and runs
// the staged loader; its completion opens the town and enters the run state.
class CGuiLogin : public CUIWindow
{
public:
    CGuiLogin() = default;

    E_UIWindowId getUIWndId() override { return E_UIWND_Login; }
    int onRegister() override { return 1; }
    void onInit(cc_params* pParams) override;
    void onEvent(int nEvent, cc_params* pParams) override;

    void handleEnterGame();
    void requestInitUser();
    // The HTTP engine's callback with the init-user reply.
    void responseInitUser(void* pReply);
    void handleInitUser();
    // The loader's completion.
    void completeLoaded();
    void statistic_account();
    void statistic_level();
};

#endif
