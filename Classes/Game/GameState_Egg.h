#ifndef __GAME_STATE_EGG_H__
#define __GAME_STATE_EGG_H__

#include "Game/GameState_GameBase.h"

// The egg puzzle (game state 4).
//
// Declared ahead of its mode: shared() and a neutral loader. The egg puzzle's issue fills it;
// until then the game-state manager keeps its own stand-in for state 4.
class CGameState_Egg : public CGameState_GameBase
{
public:
    static CGameState_Egg* shared();
    static void purgeShared();
    ~CGameState_Egg() override;

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_Egg; }
    void onEnter() override;
    void onExit() override;
    virtual void AppEnterForeground();
    virtual void AppEnterBackground();

    // Neutral: keeps the arguments, loads nothing, logs and answers false.
    bool loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek);

    int getLoadedActDiffID() const { return m_nLoadedActDiffID; }
    int getLoadedWhichWeek() const { return m_nLoadedWhichWeek; }

private:
    CGameState_Egg();

    int m_nLoadedActDiffID;
    int m_nLoadedWhichWeek;
};

#endif
