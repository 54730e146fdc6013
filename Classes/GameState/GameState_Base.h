#ifndef __GAME_STATE_BASE_H__
#define __GAME_STATE_BASE_H__

#include "GameState/GameStateDefine.h"
#include "base/CCObject.h"

// One game state, driven by the game-state manager: entered, updated every frame while current,
// and left when another state takes over.
class CGameState_Base : public cocos2d::CCObject
{
public:
    void update(float dt) override = 0;
    virtual E_GameStateType getType() = 0;
    virtual void onEnter() = 0;
    virtual void onExit() = 0;
};

#endif
