#ifndef __GAME_STATE_MANAGER_H__
#define __GAME_STATE_MANAGER_H__

#include <map>
#include <string>
#include <vector>
#include "GameState/GameStateDefine.h"
#include "base/CCObject.h"

class CGameState_Base;

// Holds one object per game state, switches between them, hands the frame time to the current
// one (the first of the program's three updaters) and loads the base resources once.
class CGameStateManager : public cocos2d::CCObject
{
public:
    static CGameStateManager* shared();
    // Destroys every state object, then purges the resource manager and the text tables.
    static void purgeShared();
    static bool hasShared();

    // Ignored for a type above 5, an unregistered one or the current one. Leaving a state purges
    // the animation, sprite-frame and texture caches; the very first change purges nothing.
    void changeToGameState(E_GameStateType eType);
    // A sprite frame (by name) that the next change of state leaves cached, with its texture:
    // what the state after it shows first, loaded ahead while this one still shows. The names go
    // with that change.
    void keepSpriteFrameForNextState(const std::string& strName);
    // Null for a type above 5 or one not registered.
    CGameState_Base* getGameState(E_GameStateType eType);
    E_GameStateType getCurrentGameStateType() const { return m_eCurrent; }
    void update(float dt) override;
    // Resource mode (once per process), resource manager, tables, windows, audio and the basic
    // databases; nothing once they are loaded. False when the window table cannot be read: the
    // client cannot open a window, so the start-failure hook hears why (once) and every later
    // call answers false at once. Another table that does not read only shows its open error.
    bool initGameRes();
    bool isResLoaded() const { return m_bResLoaded; }
    // Why the resources could not be loaded; empty while nothing failed.
    const std::string& getResFailure() const { return m_strResFailure; }
    // Told the reason when the start cannot go on; the program ends the run with it.
    typedef void (*StartFailureHook)(const char* szReason);
    static void setStartFailureHook(StartFailureHook pfnHook);

#ifdef TARNELS_TEST_HOOKS
    // The resource mode is chosen once per process; tests that purge the resource manager
    // choose it again.
    static void resetResModeForTest();
#endif

    ~CGameStateManager() override;

private:
    CGameStateManager();
    void registerGameState(CGameState_Base* pState);

    bool m_bResLoaded = false;
    std::string m_strResFailure;
    E_GameStateType m_eCurrent = eGameState_None;
    std::map<E_GameStateType, CGameState_Base*> m_mapStates;  // one reference each
    std::vector<std::string> m_vecFramesForNextState;
};

// The current state as an int, for the session delegate's timer (-1 before the first change).
int getCurrentGameStateForSession();

#endif
