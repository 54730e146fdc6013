#ifndef __GAME_STATE_FIGHT_H__
#define __GAME_STATE_FIGHT_H__

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Game/FightLevelPearl.h"
#include "Game/FightLevel_Data.h"
#include "Game/GameState_GameBase.h"

namespace cocos2d {
class CCNode;
class CCSprite;
}
class CUIWindow;
class CFightAIDragEndCall;
class FightLevelPearlPanel;

// The fight's sub-states, by the numbers the round table and the traces use. One round runs
// PlayerBanner, RoundBegin, PlayerTurnBegin, PlayerInput, PlayerDrag, PlayerSettle, the
// Eliminate/Drop cascade, PlayerHeal, PlayerSkills, PlayerActionsBegin, the five actions and
// PlayerActionsEnd; then the enemy's the same way from EnemyBanner, and RoundEnd.
enum E_FightSubState
{
    FSS_None = 0,  // before a level start
    FSS_Paused = 1,
    FSS_PlayerInput = 2,
    FSS_PlayerTurnBegin = 3,
    FSS_EnemyTurnBegin = 4,
    FSS_PlayerHeal = 5,
    FSS_EnemyHeal = 6,
    FSS_PlayerBanner = 7,
    FSS_EnemyBanner = 8,
    FSS_PlayerDrag = 9,
    FSS_PlayerSettle = 10,
    FSS_EnemyDrag = 11,
    FSS_EnemySettle = 12,
    FSS_PlayerEliminate = 13,
    FSS_EnemyEliminate = 14,
    FSS_PlayerDrop = 15,
    FSS_EnemyDrop = 16,
    FSS_PlayerSkills = 17,
    FSS_EnemySkills = 18,
    FSS_PlayerActionsBegin = 19,
    FSS_EnemyActionsBegin = 20,
    FSS_RoundBegin = 21,
    FSS_RoundEnd = 22,
    FSS_LostShowing = 23,
    FSS_Lost = 24,
    FSS_WonShowing = 25,
    FSS_Won = 26,
    FSS_PlayerAction1 = 27,  // one action per slot, in slot order
    FSS_PlayerAction2 = 28,
    FSS_PlayerAction3 = 29,
    FSS_PlayerAction4 = 30,
    FSS_PlayerAction5 = 31,
    FSS_PlayerActionsEnd = 32,
    FSS_EnemyAction1 = 33,
    FSS_EnemyAction2 = 34,
    FSS_EnemyAction3 = 35,
    FSS_EnemyAction4 = 36,
    FSS_EnemyAction5 = 37,
    FSS_EnemyActionsEnd = 38,
};

// The two-team fight (game state 3): the player's five roles (m_teamLeft) against five enemies
// (m_teamRight) on the 6 x 5 board. A round runs through a table of sub-states (see the .cpp):
// banner, round begin, the player's drag and combos, heart heal, skills, the five actions, then
// the same for the enemy; the fight ends when one side has no living role, in window 40 or 41.
//
// The board turn is in GameState_FightBoard.cpp and the screen (window 38) in
// GameState_FightScreen.cpp; a widget the layout lacks is skipped with one log line per name.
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
    // Stores the sub-state without its entry action: the hand-overs the round table makes that
    // way (into the player's input, settling and drops), pause, resume and the level restart.
    void setSubStateWithoutEntry(int nSubState);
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

    // The fight screen (GameState_FightScreen.cpp). initUI opens window 38 and binds its
    // widgets; without the window or its layout it logs, and the next frame returns to the run
    // state (false).
    bool initUI();
    void initSound();
    void onBtn_Sound();
    // The role buttons' touch begin and end; the parameter is the button's number 0..9.
    void onBtn_RoleTouch(void* pParam);
    void onBtn_RoleUnTouch(void* pParam);
    void showPopInfo(bool bShow, int nSide, int nSlot);
    void updatePopInfo(GameRole* pRole);
    void setStarPictures(int nStars);
    // An enemy's death: the gold drop effect, its gold share and, after the last one, the award
    // drop (once per battle).
    void onOneRoleDied(GameRole* pRole) override;
    void onFetchItem();
    // A skill's effect animation on "Custom_SkillEffect"; nothing without the holder or the
    // skeleton.
    void playSkillEffect(const std::string& name);
    CUIWindow* getUI() const { return m_pUI; }

    // The board turn (GameState_FightBoard.cpp). The drag callbacks read the drag button's touch
    // and act only in sub-state 2 (begin) or 9 (move, end); the ...At forms take a point in the
    // board panel's space and are what the callbacks call.
    void onBtnDragBegan();
    void onBtnDragMoved();
    void onBtnDragEnded();
    void dragBeganAt(float x, float y);
    void dragMovedTo(float x, float y);
    void endDragPearl();
    // Fills the AI path from the board AI engine for the current board.
    void getAIMoveSequence();
    // Drags the drag pearl along the path of cells (the AI's, from the entry of sub-state 11).
    void runAIDrag(const std::vector<int>& vecPath);
    void onAIDragEnded();
    void testEliminate();
    bool calEliminateInfo(std::vector<PearlComboInfo>& vecOut);
    void doEliminate(const std::vector<PearlComboInfo>& vecCombos);
    void dealWithAbsorbEnergy(const PearlComboInfo* pCombo);
    void beginPearlDrop();
    void popComboText(int nTotal);
    // "combonum%d.png" for kind 1, "combo%d.png" for kind 2, "" otherwise.
    static std::string getNumTextName(int nValue, int nKind);
    // The cell of a point in the panel's space; points off the board count as its nearest edge
    // column or row.
    static int cellAtPoint(int x, int y);
    static bool areNeighbours(int a, int b);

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
    int getDragCell() const { return m_nDragCell; }
    int getMoveCount() const { return m_nMoveCount; }
    int getCombosThisTurn() const { return m_nCombosThisTurn; }
    const std::vector<int>& getDragPath() const { return m_vecDragPath; }
    const std::vector<int>& getAIPath() const { return m_vecAIPath; }
    cocos2d::CCSprite* getHandSprite() const { return m_pHandSprite; }
    void clearSubStateTrace() { m_vecSubStateTrace.clear(); }
    // The won window's files still to be loaded ahead during the win showing.
    size_t getWonWarmUpsPending() const { return m_vecWonWarmUps.size() - m_nWonWarmUp; }
    // The town's images and texts still to be made ahead while the result window shows.
    size_t getTownWarmUpsPending() const { return m_vecTownWarmUps.size() - m_nTownWarmUp; }
    // Test tooling (the client's fight trace): sees each sub-state as it is entered, before its
    // entry action; an empty function removes it.
    void setSubStateObserver(std::function<void(int)> observer) { m_subStateObserver = std::move(observer); }
    // The stars a win gives: 3 with no hero dead, 2 with one, else 1.
    int getStarsEarned() const;

#ifdef TARNELS_TEST_HOOKS
    void setCurRoundForTest(int nRound) { m_curRound = nRound; }
    // The sub-state without its entry action.
    void setSubStateForTest(int nSubState) { setSubStateWithoutEntry(nSubState); }
    void setEnemyTurnForTest(int nEnemyTurn) { m_nEnemyTurn = nEnemyTurn; }
    // Sees every battle event the fight handles, before it acts.
    void setEventObserver(std::function<void(const stGameEvent&)> observer) { m_eventObserver = std::move(observer); }
#endif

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
    // The drag button's finger in the panel's space; false without the button.
    bool dragTouchPoint(float& x, float& y, bool bMoving);
    // The panel node's position, (0, 0) without one.
    void panelOrigin(float& x, float& y) const;
    // Hides the drag pearl and the hand and lets go of the dragged board pearl.
    void releaseDrag();
    // The AI drag's per-frame tracking of the drag pearl.
    void followAIDrag();
    // The enemy's drag at the entry of sub-state 11.
    void beginAIDrag();
    // A refill colour; from round 11 never a heart while another colour can be drawn.
    int drawRefillColor();
    void releaseAIDragEndCall();
    void applySound(int nValue);
    void playAwardDrop(float x0, float y0);
    // Missiles, pop numbers and queued events go; shared by onExit and the destructor.
    void clearBattleDisplay();
    // The won window's images and skeletons, loaded one a frame while the win shows, into the
    // caches its opening reads; the list goes when the showing ends or the fight is left.
    void startWonWarmUp();
    void warmWonWindow();
    void stopWonWarmUp();
    // The town's images and its texts' pictures, made one a frame while the result window
    // shows, the images kept through the change back to the run state: the town's rebuild then
    // decodes and renders none of them.
    void startTownWarmUp();
    void warmTown();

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

    bool m_bScreenMissing = false;
    CFightAIDragEndCall* m_pAIDragEndCall = nullptr;  // owned; see GameState_FightBoard.cpp
    std::set<std::string> m_setMissingWidgets;
    std::vector<int> m_vecSubStateTrace;
    std::function<void(int)> m_subStateObserver;
    // Each loads or makes one piece of the won window: an image, a skeleton, a text's picture.
    std::vector<std::function<void()>> m_vecWonWarmUps;
    size_t m_nWonWarmUp = 0;
    std::vector<std::function<void()>> m_vecTownWarmUps;
    size_t m_nTownWarmUp = 0;
#ifdef TARNELS_TEST_HOOKS
    std::function<void(const stGameEvent&)> m_eventObserver;
#endif
};

#endif
