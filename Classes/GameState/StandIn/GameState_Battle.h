#ifndef __GAME_STATE_BATTLE_H__
#define __GAME_STATE_BATTLE_H__

#include <string>
#include <vector>
#include "GameState/GameState_Base.h"

// STAND-IN: the three battle states until the battle modes replace this file. Each records its
// entries, exits and updates (beyond its own destruction), so that tests of the hand-off to a
// battle and back see which state ran.
namespace ns_GameStateStandIn {

struct SC_StateRecord
{
    int nEnter = 0;
    int nExit = 0;
    int nUpdates = 0;
};

// Types 3 to 5; other types give an empty record.
const SC_StateRecord& record(E_GameStateType eType);
// "<type> onEnter" / "<type> onExit" in the order they happened.
const std::vector<std::string>& events();
void resetRecords();

}  // namespace ns_GameStateStandIn

class CGameState_BattleStandIn : public CGameState_Base
{
public:
    void update(float dt) override;
    E_GameStateType getType() override { return m_eType; }
    void onEnter() override;
    void onExit() override;

protected:
    explicit CGameState_BattleStandIn(E_GameStateType eType) : m_eType(eType) {}

private:
    E_GameStateType m_eType;
};

class CGameState_Fight : public CGameState_BattleStandIn
{
public:
    static CGameState_Fight* shared();
    ~CGameState_Fight() override;

private:
    CGameState_Fight() : CGameState_BattleStandIn(eGameState_Fight) {}
};

class CGameState_Egg : public CGameState_BattleStandIn
{
public:
    static CGameState_Egg* shared();
    ~CGameState_Egg() override;

private:
    CGameState_Egg() : CGameState_BattleStandIn(eGameState_Egg) {}
};

class CGameState_PlantZombie_Ver2 : public CGameState_BattleStandIn
{
public:
    static CGameState_PlantZombie_Ver2* shared();
    ~CGameState_PlantZombie_Ver2() override;

private:
    CGameState_PlantZombie_Ver2() : CGameState_BattleStandIn(eGameState_PlantZombie) {}
};

#endif
