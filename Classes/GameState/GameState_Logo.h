#ifndef __GAME_STATE_LOGO_H__
#define __GAME_STATE_LOGO_H__

#include "GameState/GameState_Base.h"

// State 0. At first start it shows the logo, loads the base resources in its second frame and
// moves to the login once the logo's time has ended. Entered again (a log-out), it tears down
// everything of the user in its next update and returns to the login with the store's login.
class CGameState_Logo : public CGameState_Base
{
public:
    static CGameState_Logo* shared();

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_Logo; }
    void onEnter() override;
    void onExit() override;

    // The log-out teardown: databases closed, accounts and login data forgotten, the user part
    // of the storage registry cleared, then the user's singletons purged in their order.
    void resetUserRelated();
    // The purge list of resetUserRelated, by class name.
    static const char* const* userTeardownNames(unsigned int* pCount);

    bool isFirstRun() const { return m_bFirstRun; }
    bool isReLogin() const { return m_bReLogin; }

#ifdef TARNELS_TEST_HOOKS
    // The first-frame flag lives for the process; each launch in a test starts it again.
    static void resetLogoFrameForTest();
#endif

    ~CGameState_Logo() override;

private:
    CGameState_Logo() = default;

    bool m_bFirstRun = true;
    bool m_bReLogin = false;
};

#endif
