#ifndef __GAME_STATE_GAME_BASE_H__
#define __GAME_STATE_GAME_BASE_H__

#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "Game/CombatTeam.h"
#include "Game/GameEvent.h"
#include "GameState/GameState_Base.h"

class CPearlGenerate;
class CPearlShapeTest;
class GameRole;
class GameRoleTeam;

// The battle kinds of the battle states.
enum E_BattleKind : int
{
    EBK_Fight = 1,
    EBK_PlantZombie = 2,
    EBK_Egg = 3,
};

// The common base of the three battle states. Created once at start-up, it lives for the whole
// run, so its fields carry over from one battle to the next unless a battle start overwrites
// them. It owns the board generator, the shape tester and both role teams, and holds the
// timed event queue that each state's update drains with drainGameEvents.
class CGameState_GameBase : public CGameState_Base
{
public:
    CGameState_GameBase();
    ~CGameState_GameBase() override;

    // Builds m_teamLeft from the combat team; the argument is not used.
    virtual int loadLeftTeam(int nUnused);
    virtual void handleGameEvent(stGameEvent* pEvent);
    virtual void onOneRoleDied(GameRole* pRole);

    void setFetchGold(int n) { m_nFetchGold = n; }
    void setFetchItem(int n) { m_nFetchItem = n; }
    void setAwardGold(int n) { m_nAwardGold = n; }
    void setAwardExp(int n) { m_nAwardExp = n; }
    void setInstanceType(int n) { m_nInstanceType = n; }
    void setAwardData(std::vector<SC_InstanceSync_AwardData>& vecAward) { m_vecAwardData = vecAward; }

    // A copy of the record joins the queue; null is ignored.
    void addGameEvent(stGameEvent* pEvent);
    void clearGameEvent() { m_vecGameEvent.clear(); }
    // Stores a scripted board at 0 to 10, padding the list with empty boards; false and no
    // change for any other index.
    bool setPearlScreenData(int nIndex, std::vector<int> vecCells);
    void clearPearlScreenData() { m_vecPearlScreen.clear(); }

    // One frame of the event queue: every queued event loses dt; a due one is handled and
    // replaced by the last event, which is examined next (three due events A, B, C fire as
    // A, C, B). Events a handler adds take part in the same pass.
    void drainGameEvents(float dt);

    int getGuideMode() const { return m_nGuideMode; }
    void setGuideMode(int n) { m_nGuideMode = n; }
    int getBattleKind() const { return m_nBattleKind; }
    int getFetchGold() const { return m_nFetchGold; }
    int getFetchItem() const { return m_nFetchItem; }
    int getInstanceType() const { return m_nInstanceType; }
    int getAwardGold() const { return m_nAwardGold; }
    int getAwardExp() const { return m_nAwardExp; }
    int getSubState() const { return m_nSubState; }
    int getSavedSubState() const { return m_nSavedSubState; }
    float getSubStateTime() const { return m_fSubStateTime; }
    const std::vector<SC_InstanceSync_AwardData>& getAwardData() const { return m_vecAwardData; }
    const std::vector<std::vector<int>>& getPearlScreenData() const { return m_vecPearlScreen; }
    const std::vector<stGameEvent>& getGameEvents() const { return m_vecGameEvent; }
    SC_CombatTeam& getCombatTeam() { return m_combatTeam; }
    GameRoleTeam* getTeamLeft() const { return m_teamLeft; }
    GameRoleTeam* getTeamRight() const { return m_teamRight; }
    CPearlGenerate* getPearlGenerate() const { return m_pPearlGenerate; }
    CPearlShapeTest* getPearlShapeTest() const { return m_pPearlShapeTest; }

protected:
    int m_nGuideMode;         // 1 while a scripted guide battle runs
    float m_fSubStateTime;
    int m_nBattleKind;        // E_BattleKind, set by each state's constructor
    int m_nFetchGold;
    int m_nFetchItem;
    int m_nInstanceType;      // 1 or 2 an instance stage, 3 an activity instance
    int m_nSubState;
    int m_nSavedSubState;     // the sub-state a pause interrupted
    CPearlGenerate* m_pPearlGenerate;    // owned
    CPearlShapeTest* m_pPearlShapeTest;  // owned
    GameRoleTeam* m_teamLeft;            // owned: the player's roles
    GameRoleTeam* m_teamRight;           // owned: the enemy's roles (fight only)
    SC_CombatTeam m_combatTeam;
    std::vector<std::vector<int>> m_vecPearlScreen;  // scripted boards of a guide battle
    std::vector<stGameEvent> m_vecGameEvent;
    std::vector<SC_InstanceSync_AwardData> m_vecAwardData;
    int m_nAwardGold;
    int m_nAwardExp;
};

#endif
