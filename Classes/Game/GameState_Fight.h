#ifndef __GAME_STATE_FIGHT_H__
#define __GAME_STATE_FIGHT_H__

#include <set>
#include <string>
#include <vector>
#include "Game/FightLevelPearl.h"
#include "Game/FightLevel_Data.h"
#include "Game/GameState_GameBase.h"

namespace cocos2d {
class CCNode;
class CCSprite;
}
class CUIWindow;
class FightLevelPearlPanel;

// The two-team fight (game state 3): the player's five roles (m_teamLeft) against five enemies
// (m_teamRight) on the 6 x 5 board. A round runs through a table of sub-states (see the .cpp):
// banner, round begin, the player's drag and combos, heart heal, skills, the five actions, then
// the same for the enemy; the fight ends when one side has no living role, in window 40 or 41.
//
// The screen (window 38) and the board turn are their own issues: until the screen lands the
// state skips the widgets it does not have (one log line per name), and the board-turn
// operations are declared but do nothing beyond a log line.
class CGameState_Fight : public CGameState_GameBase
{
public:
    static CGameState_Fight* shared();
    static void purgeShared();
    ~CGameState_Fight() override;

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_Fight; }
    void onEnter() override;
    void onExit() override;
    virtual void AppEnterForeground();
    virtual void AppEnterBackground();
    void handleGameEvent(stGameEvent* pEvent) override;

    // Stores the sub-state and runs its entry action; the current one again does nothing.
    void changeSubState(int nSubState);
    // The entry action of a sub-state (callers store the sub-state first).
    void onEnterSubState(int nSubState);

    void onBtn_Pause();
    void onBtn_Resume();
    void onBtn_Exit();

    // A dungeon stage: true when the battle started. An unknown stage changes nothing.
    bool loadLevel(int nSceneID, int nInstanceNum);
    // An activity's attack-boss level; it reports no dungeon mission at its end.
    bool loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek);
    // The common start: teams, board, counters, then sub-state 7; false when a team fails.
    bool initLevel();
    // The enemy team from the level's boss slots.
    int loadRightTeam();

    // The distance from role A's shoot point to role B (side 0 the player's team, 1 the
    // enemy's); -1 for another side or a missing role.
    float calRoleDistance(int nSideA, int nSlotA, int nSideB, int nSlotB);
    // Appends the valid, living roles beside the role in its own team (slots one apart).
    void findSpurtingTarget(GameRole* pRole, std::vector<GameRole*>& vecOut);
    // The role of a side 0 or 1 and a slot, else null.
    GameRole* getRole(int nSide, int nSlot) const;

    // Shows a skill's effect animation on the fight screen; nothing until the screen exists.
    void playSkillEffect(const std::string& name);

    // The board turn. Declared for the screen and the sub-states; until it is built each only
    // logs, once, that it is missing.
    void onBtnDragBegan();
    void onBtnDragMoved();
    void onBtnDragEnded();
    void endDragPearl();
    void getAIMoveSequence();
    void onAIDragEnded();
    void testEliminate();
    void beginPearlDrop();

    int getCurRound() const { return m_curRound; }
    int getAILevel() const { return m_nAILevel; }
    int getSceneID() const { return m_nSceneID; }
    int getStageID() const { return m_nStageID; }
    float getDragTime() const { return m_fDragTime; }
    float getDragLimit() const { return m_fDragLimit; }
    int getEnemyTurn() const { return m_nEnemyTurn; }
    FightLevelPearlPanel* getPanel() const { return m_pPanel; }
    FightLevel_Data& getLevelData() { return m_levelData; }
    FightLevelPearl* getDragPearl() const { return m_pDragPearl; }
    // The sub-states entered, in order, since the last clear (entry actions only).
    const std::vector<int>& getSubStateTrace() const { return m_vecSubStateTrace; }
    void clearSubStateTrace() { m_vecSubStateTrace.clear(); }

    // Shared by both teams and cleared at every round start: after a failed bewitching or
    // heart-change attempt, no team tries that effect again in the round.
    static bool s_TeamBewitchingDone;
    static bool s_TeamPullWoodFromBoatDone;

private:
    CGameState_Fight();

    // A widget of the fight screen by name; null (logged once per name) until it exists.
    cocos2d::CCNode* findWidget(const std::string& name);
    void showWidget(const std::string& name, bool bShow);
    void setWidgetText(const std::string& name, const std::string& text);
    void setWidgetTexture(const std::string& name, const char* szTexture);
    // Some role of the team is valid, not dead and not dying.
    static bool hasLivingRole(GameRoleTeam* pTeam);
    // Animation 5 (win) on the living roles of the team, under the mask.
    void showWinners(GameRoleTeam* pTeam);
    void onBattleLost();
    void onBattleWon();
    // The mission id of the loaded stage for analytics, or "" for none.
    std::string missionID() const;
    // One log line per board-turn operation called before the board turn is built.
    void boardTurnNotBuilt(const char* szOperation);
    // Missiles, pop numbers and queued events go; shared by onExit and the destructor.
    void clearBattleDisplay();

    FightLevelPearlPanel* m_pPanel;  // owned
    CUIWindow* m_pUI;                // window 38; not owned
    FightLevel_Data m_levelData;
    int m_curRound;
    int m_nMoveCount;
    int m_nEnemyTurn;
    int m_nAILevel;
    int m_nAIColorPriority;
    FightLevelPearlData m_pearlData;
    FightLevelPearl* m_pDragPearl;  // owned
    cocos2d::CCSprite* m_pHandSprite;  // on the drag pearl's node, retained
    float m_fDragTime;
    float m_fDragLimit;
    int m_nCombosThisTurn;
    int m_nDragCell;
    int m_nSceneID;
    int m_nStageID;
    int m_nRolesPlaced;
    int m_nAwardsShown;
    std::vector<int> m_vecDragPath;
    std::vector<int> m_vecAIPath;
    int m_nAIPathLength;

    std::set<std::string> m_setMissingWidgets;
    std::set<std::string> m_setBoardTurnLogged;
    std::vector<int> m_vecSubStateTrace;
};

#endif
