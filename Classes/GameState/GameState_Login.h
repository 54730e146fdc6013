#ifndef __GAME_STATE_LOGIN_H__
#define __GAME_STATE_LOGIN_H__

#include "GameState/GameState_Base.h"

// State 1: applies the device settings, opens the login window and, when asked through the
// check-login flag, the channel store's login in its next update.
class CGameState_Login : public CGameState_Base
{
public:
    static CGameState_Login* shared();

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_Login; }
    void onEnter() override;
    void onExit() override;

    void setCheckLogin(bool bCheck) { m_bCheckLogin = bCheck; }
    bool isCheckLogin() const { return m_bCheckLogin; }
    // A failed store login: the message box once per run of failures, and the next attempt after
    // a wait that doubles from 1 s to 30 s, so an unreachable server is not asked every frame.
    void retryLoginAfterFailure();
    // A good store login ends the run of failures and closes its message box.
    void onLoginSucceeded();
    float getRetryWait() const { return m_fRetryWait; }

    ~CGameState_Login() override;

private:
    CGameState_Login() = default;

    bool m_bCheckLogin = false;
    float m_fRetryWait = 0.0f;
    float m_fRetryDelay = 0.0f;
    bool m_bFailureShown = false;
};

// The channel store's callbacks and the two local-data resets.
namespace ns_GameState_Login {

extern const char* const c_szPlatformChannelId;

void SDK_InitCB(int nCode);
void SDK_LoginCB(int nCode, const char* szUserId, const char* szPlatformId, const char* szSession);
void SDK_LogoutCB();
void SDK_CloseUserCenterCB();

// Closes every database, deletes the whole local storage root and forgets the remembered
// accounts and the login data.
void ClearAllLocalData();
// Closes every database and deletes the folder of the login data's user; an id that cannot name
// one folder below the root deletes nothing.
void ClearUserLocalData();

// The message box's type-4 Confirm: ClearUserLocalData, then the log-out.
void setDialogHooks();

}  // namespace ns_GameState_Login

#endif
