/*
 * Counts entries, exits and updates per state type and logs entries and exits in order. Both
 * stores sit outside the state objects, so the figures outlive a deleted state until resetRecords
 * clears them.
 */
#include "GameState/StandIn/GameState_Battle.h"

#include <map>

namespace {
std::map<int, ns_GameStateStandIn::SC_StateRecord>& records()
{
    static std::map<int, ns_GameStateStandIn::SC_StateRecord> s_records;
    return s_records;
}
std::vector<std::string>& eventList()
{
    static std::vector<std::string> s_events;
    return s_events;
}
CGameState_PlantZombieStandIn* s_pPlantZombie = nullptr;
}  // namespace

namespace ns_GameStateStandIn {

const SC_StateRecord& record(E_GameStateType eType)
{
    // A type with no record gets this shared zero record, so asking about it adds nothing to the
    // map.
    static const SC_StateRecord s_none;
    auto it = records().find((int)eType);
    return it == records().end() ? s_none : it->second;
}

const std::vector<std::string>& events()
{
    return eventList();
}

void resetRecords()
{
    records().clear();
    eventList().clear();
}

}  // namespace ns_GameStateStandIn

void CGameState_BattleStandIn::update(float)
{
    // The map creates a zeroed record at a type's first call. Updates are counted but not logged,
    // which keeps the event list from growing every frame.
    ++records()[(int)m_eType].nUpdates;
}

void CGameState_BattleStandIn::onEnter()
{
    ++records()[(int)m_eType].nEnter;
    eventList().push_back(std::to_string((int)m_eType) + " onEnter");
}

void CGameState_BattleStandIn::onExit()
{
    ++records()[(int)m_eType].nExit;
    eventList().push_back(std::to_string((int)m_eType) + " onExit");
}

// shared() hands its one reference to the game-state manager.
CGameState_PlantZombieStandIn* CGameState_PlantZombieStandIn::shared()
{
    if (!s_pPlantZombie) s_pPlantZombie = new CGameState_PlantZombieStandIn();
    return s_pPlantZombie;
}

CGameState_PlantZombieStandIn::~CGameState_PlantZombieStandIn()
{
    if (s_pPlantZombie == this) s_pPlantZombie = nullptr;
}
