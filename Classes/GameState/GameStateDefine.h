#ifndef __GAME_STATE_DEFINE_H__
#define __GAME_STATE_DEFINE_H__

// The six states the program can be in.
enum E_GameStateType : int
{
    eGameState_None = -1,  // before the first change
    eGameState_Logo = 0,
    eGameState_Login = 1,
    eGameState_Run = 2,    // the town and its windows
    eGameState_Fight = 3,
    eGameState_Egg = 4,
    eGameState_PlantZombie = 5,
};

#endif
