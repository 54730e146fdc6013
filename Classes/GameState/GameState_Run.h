#ifndef __GAME_STATE_RUN_H__
#define __GAME_STATE_RUN_H__

#include "GameState/GameState_Base.h"

// The town: everything happens in its windows, so the state itself does nothing.
class CGameState_Run : public CGameState_Base
{
public:
    static CGameState_Run* shared();

    void update(float) override {}
    E_GameStateType getType() override { return eGameState_Run; }
    void onEnter() override {}
    void onExit() override {}

    ~CGameState_Run() override;

private:
    CGameState_Run() = default;
};

#endif
