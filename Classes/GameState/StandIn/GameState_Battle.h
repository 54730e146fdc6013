#ifndef __GAME_STATE_BATTLE_H__
#define __GAME_STATE_BATTLE_H__

#include <string>
#include <vector>
#include "GameState/GameState_Base.h"

// STAND-IN: the zombie defence's game state until its mode replaces this file (the fight and the
// egg puzzle are the battle modes' own states). Each records its entries, exits and
// updates (beyond its own destruction), so that tests of the hand-off to a battle and back see
// which state ran. Their names differ from the battle modes' declared classes, which the program
// links beside them.
namespace ns_GameStateStandIn {

struct SC_StateRecord
{
    int nEnter = 0;
    int nExit = 0;
    int nUpdates = 0;
};

// Type 5; other types give an empty record.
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

// The zombie defence until its mode registers its own state.
class CGameState_PlantZombieStandIn : public CGameState_BattleStandIn
{
public:
    static CGameState_PlantZombieStandIn* shared();
    ~CGameState_PlantZombieStandIn() override;

private:
    CGameState_PlantZombieStandIn() : CGameState_BattleStandIn(eGameState_PlantZombie) {}
};

#endif
