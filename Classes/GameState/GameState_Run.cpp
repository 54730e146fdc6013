#include "GameState/GameState_Run.h"

namespace {
CGameState_Run* s_pRun = nullptr;
}

// The game-state manager takes over the one reference.
CGameState_Run* CGameState_Run::shared()
{
    if (!s_pRun) s_pRun = new CGameState_Run();
    return s_pRun;
}

CGameState_Run::~CGameState_Run()
{
    if (s_pRun == this) s_pRun = nullptr;
}
