#ifndef __GAME_STATE_PLANT_ZOMBIE_VER2_H__
#define __GAME_STATE_PLANT_ZOMBIE_VER2_H__

#include <set>
#include <string>
#include <vector>

#include "base/CCTime.h"
#include "Game/GameState_GameBase.h"
#include "Game/PZLevel_Data.h"
#include "Game/PZPearl.h"

namespace cocos2d {
class CCNode;
}
namespace KelvoUI {
class CUIInterface;
class CUINode;
}
namespace spine {
class SkeletonAnimation;
}
class CZombie;
class CCheckPearlPanel;
class PZLevelPearlPanel;
struct PearlComboInfo;
struct SC_Guide_Monsters;
class PZLevelPearlPanelGrid;
class PZPearl;

// The zombie defence's sub-states, by the numbers the round table uses.
enum E_PZSubState
{
    PZS_None = 0,          // before the first level
    PZS_Pause = 1,
    PZS_CreateZombie = 2,  // a wave is placed
    PZS_RoleRound = 3,     // the player's turn
    PZS_ZombieRound = 4,   // the zombies act
    PZS_DragPearl = 5,
    PZS_PearlDrop = 6,
    PZS_PearlSwitch = 7,
    PZS_PearlEliminate = 8,
    PZS_RoleAttack = 9,
    PZS_Lose = 10,         // 3 s until the result
    PZS_Win = 11,          // 3 s until the result
    PZS_LoseResult = 12,
    PZS_WinResult = 13,
};

// The zombie defence (game state 5): the player's five heroes behind a 7 x 5 board of pearls,
// waves of zombies walking in from the right along the five lines. A wave is created in the
// zombie round whose round count equals its batch index; the battle is won when every wave has
// come and no zombie is left, and lost when a zombie walks past the board's left edge.
//
// The round flow (sub-states, frame, level start, ending) is in GameState_PlantZombie_Ver2.cpp,
// the waves and the zombie pool in GameState_PZWaves.cpp, the board turn in GameState_PZBoard.cpp,
// the targeting, drops and events in GameState_PZTargets.cpp, the screen and the tutorial's hooks
// in GameState_PZScreen.cpp. Some hooks are virtual so tests can record them.
class CGameState_PlantZombie_Ver2 : public CGameState_GameBase
{
public:
    static CGameState_PlantZombie_Ver2* shared();
    static void purgeShared();
    ~CGameState_PlantZombie_Ver2() override;

    void update(float dt) override;
    E_GameStateType getType() override { return eGameState_PlantZombie; }
    void onEnter() override;
    void onExit() override;
    virtual void AppEnterForeground();
    virtual void AppEnterBackground();

    // A dungeon stage's zombie level; false, and nothing changed, for an unknown one.
    bool loadLevel(int nSceneID, int nInstanceNum);
    // An activity's zombie level; like the fight's, it reports no dungeon mission at its end.
    bool loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek);
    // Heroes, board and counters, then sub-state 2; false when the heroes cannot be loaded.
    bool initLevel();
    // The one rule of sub-state changes: leaving 4 clears the exposure flag, leaving 2 sets
    // the just-created flag; the current sub-state again does nothing.
    void changeSubState(int nSubState);
    void changeSubState_ToZombieRound() { changeSubState(PZS_ZombieRound); }
    // The entry action of a sub-state (one switch, in the .cpp).
    void onEnterSubState(int nSubState);
    // Board detached, missiles, events, heroes and zombies gone.
    void clear();
    // The same without the heroes' clear (the program is ending).
    void clearWhenKillGame();

    // The first steps of the screen's binding: the interface of window 39, its effect layer
    // and its board node, which the board takes. Null unbinds.
    void bindBattleScreen(KelvoUI::CUIInterface* pUI);
    KelvoUI::CUIInterface* getUI() const { return m_pUI; }

    // Waves and the zombie pool (GameState_PZWaves.cpp).
    // Fills the pending creations from the batch; 0 for an index past the last batch.
    int createZombieBatch(float fTime, int nIndex);
    // Replaces the list with count column offsets for the batch's spread; 1.
    int getOffsetGridOfMonster(int nCount, int nSpread, std::vector<int>& vecOut);
    // Places every pending creation; true when there was none left to place.
    bool placePendingZombies();
    // A zombie from the pool (reused or new) at (x, y); null without the screen or the
    // definition.
    CZombie* createZombie(int nMonsterID, int nLevel, int nBites, int x, int y);
    CZombie* createSummonZombie(int nMonsterID, int nLevel, int nActions, int nPercent, int nLookID, int x, int y);
    // Zombies sharing a line are drawn apart.
    void trySeparateZombieInSameLine();
    const std::vector<CZombie*>& getZombies() const { return m_vecZombies; }
    PZLevel_Data& getLevelData() { return m_levelData; }

    // Living: in use, not dying, not dead.
    static bool isLivingZombie(CZombie* pZombie);
    // Whether some zombie could reach the pearl of the cell (the first living pearl of its
    // line that a zombie meets).
    bool gridCanbeAttack(int nCell);

    // The board turn (GameState_PZBoard.cpp). The drag area's handlers read its touch point;
    // the ...At forms take a point of the board's node space.
    void onBtnDragBegan();
    void onBtnDragMoved();
    void onBtnDragEnded();
    void dragBeganAt(float x, float y);
    void dragMovedTo(float x, float y);
    // Both cells on the board, the target unblocked, both pearls switchable, neighbours
    // (diagonals too).
    bool isMoveValid(int nFrom, int nTo);
    virtual void endDragPearl();
    // Undoes the whole drag: every pearl of the route goes back (the tutorial's wrong step).
    void resumeRoute();
    virtual void testEliminate();
    void dealWithAbsorbEnergy(const PearlComboInfo* pCombo);
    // Heals every damaged pearl by the pass's heart energy; the number healed.
    virtual int recoverPearlHP_AllPearl_Ver2();
    // 1 when cells were empty and the refill began, else 0.
    virtual int beginPearlDrop();
    PZPearlData generatePearlData(int nColumn);
    const std::vector<int>& getDragRoute() const { return m_vecDragRoute; }
    int getDragCell() const { return m_nDragCell; }
    int getDragCombos() const { return m_nDragCombos; }
    int getEnergy(int nColor) const { return nColor >= 1 && nColor <= 6 ? m_nEnergy[nColor - 1] : 0; }
    bool isRouteComplete() const { return m_bRouteComplete; }
    const std::vector<int>& getGuideMoveSeq() const { return m_vecGuideMoveSeq; }
    // Whether some line of the board still yields a run (the surrender offer asks).
    bool canDragEfficiently();

    // The screen (GameState_PZScreen.cpp).
    // Binds window 39's widgets; false without the window or its layout.
    bool initUI();
    void initSound();
    void onBtn_Pause();
    void onBtn_Resume();
    void onBtn_Exit();
    void onBtn_Sound();
    void onBtn_RoleTouch(void* pSlot);
    void onBtn_RoleUnTouch(void* pSlot);
    virtual void showPopInfo(bool bShow, int nSlot);
    void updatePopInfo(GameRole* pHero);
    void setStarPictures(int nStars);
    void updatePopInfoOfZombie(CZombie* pZombie);
    void setStarPicturesOfZombie(int nStars);
    static std::string getRestrainPropertyName(int nElement);
    static std::string getBeRestrainedPropertyName(int nElement);
    void popComboText(int nCombos);
    static std::string getNumTextName(int nDigit, int nKind);
    virtual void popZombieComingText(int nWave, int nCount, int nWaves);
    virtual void popDoorInfo(float fUnused);
    // The gunsight goes to the leftmost taunting zombie on the board unless one holds it.
    virtual void updateGunsight();
    // Drops the awards as flying goods icons from (x, y); only the last one when bLastOnly.
    virtual void dropItem(float x, float y, int bLastOnly);
    void onFetchItem();

    // The tutorial's hooks, driven by the guide's step machine.
    bool loadGuideLevel();
    bool loadGuideZombie(int nWave);
    // Places one tutorial wave; 1.
    int createZombie(const std::vector<SC_Guide_Monsters>& vecMonsters);
    void setGuideMoveSeq(std::vector<int> vecCells);
    void clearGuideMoveSeq() { m_vecGuideMoveSeq.clear(); }
    void setAllMonstersDeath();
    void setAllGameRoleSkillValid(bool bValid);
    void playAllGameRoleCastSkillAnim();
    bool isAllZombieActionDone();
    bool isAllGameRoleReady();

    // The battle events of this mode.
    void handleGameEvent(stGameEvent* pEvent) override;
    // The zombie's pool entry, or null for an index outside the pool.
    CZombie* zombieAt(int nIndex) const;

    int getCurRound() const { return m_curRound; }
    int getRoundOfAllZombieDied() const { return m_RoundOfAllZombieDied; }
    int getZombieReachGridX() const { return m_zombieReachGridX; }
    int getGunsightTargetID() const { return m_gunsightTargetID; }
    float getBattleTime() const { return m_fBattleTime; }
    float getDragTime() const { return m_fDragTime; }
    float getDragTimeLimit() const { return m_fDragTimeLimit; }
    bool isDragging() const { return m_bDragging; }
    bool isJustCreated() const { return m_bJustCreated; }
    bool isExposure() const { return m_bExposure; }
    bool isHeroesAttacking() const { return m_bHeroesAttacking; }
    int getPearlDefence() const { return m_nPearlDefence; }
    int getPearlEnergy() const { return m_nPearlEnergy; }
    PZPearl* getDragPearl() const { return m_pDragPearl; }
    cocos2d::CCNode* getEffectLayer() const { return m_pEffectLayer; }
    KelvoUI::CUINode* getBoardNode() const { return m_pBoardNode; }
    // The stars of a win: 3 when no zombie came past column 3, 2 for column 2, else 1.
    int getStarsEarned() const;
    // The sub-states entered, in order, since the level start (entry actions only).
    const std::vector<int>& getSubStateTrace() const { return m_vecSubStateTrace; }
#ifdef TARNELS_TEST_HOOKS
    void setCurRoundForTest(int nRound) { m_curRound = nRound; }
    void setZombieReachGridXForTest(int nGridX) { m_zombieReachGridX = nGridX; }
    void setSubStateForTest(int nSubState) { m_nSubState = nSubState; }
    void setDraggingForTest(bool bDragging) { m_bDragging = bDragging; }
#endif

    // Hits of zombies on pearls of the element (1 to 5) are halved for the time.
    void setTimeZombieReduceDamage(int nElement, float fTime);
    float getTimeZombieReduceDamage(int nElement) const;
    void setTimePearlDodge(float fTime);
    void setTimeAddPearlRecover(float fTime, int nPercent);
    void setTimePearlDefenceUp(float fTime, int nValue);
    // Each value is raised to the given one when that is larger: several heroes' skills keep
    // the strongest.
    void setPearDamageReduceInfo(int nChance, int nMin, int nMax);
    void setPearlRelifeInfo(int nChance, int nMin, int nMax);
    void setPearlDodgePercent(int nPercent);
    int getPearlDamageReduceChance() const { return m_nPearlDamageReduceChance; }
    int getPearlDamageReduceMin() const { return m_nPearlDamageReduceMin; }
    int getPearlDamageReduceMax() const { return m_nPearlDamageReduceMax; }
    int getPearlRelifeChance() const { return m_nPearlRelifeChance; }
    int getPearlRelifeMin() const { return m_nPearlRelifeMin; }
    int getPearlRelifeMax() const { return m_nPearlRelifeMax; }
    int getPearlDodgePercent() const { return m_nPearlDodgePercent; }

    // The 35-cell board, owned for the state's whole life.
    PZLevelPearlPanel* getPearlPanel() const { return m_pPearlPanel; }

    // Reports of the board and the zombies.
    // A pearl's hit points reached 0.
    virtual void onPearlDied(PZPearl* pPearl);
    // A zombie walked into the cell's column (the row is not used).
    virtual void onOneZombieMove(int nGridX, int nGridY);
    // A zombie reached the column just right of the board.
    virtual void oneZombieAppear();
    // A zombie died at the point of its figure.
    virtual void onOneZombieDied(CZombie* pZombie, float x, float y);
    // The long press on a zombie shows (or hides) its information card.
    virtual void showPopInfoOfZombie(bool bShow, CZombie* pZombie);
    // The heroes' focus on one zombie; true when it moved.
    virtual bool addGunsightToZombie(CZombie* pZombie);
    virtual bool removeGunsightFromZombie(CZombie* pZombie);
    // A taunting zombie holds the focus; taps cannot move it then.
    virtual bool isGunsightInTauntZombie();

    // Services of the zombies' skills.
    void fireBurnPearlLine(int nLine, int nDamage, int nDecayPercent);
    void blowPearlLine(int nPower, int nLine);
    int findPearsListCanBlow(std::vector<PZLevelPearlPanelGrid*>& vecOut);
    void blowRandomPearls(int nCount, int nPower);
    // Appends count lines, each group of five spread over different lines.
    int getRandomLine(int nCount, std::vector<int>& vecOut);
    // Skill 105's zombie with the look of monster 43 at the right edge of the line; 1.
    int summonZombie(int nMonsterID, int nLevel, int nActions, int nPercent, int nLine);
    // Skill 114's zombie at the point, on the line of its y; 1.
    int recombinationZombie(int nMonsterID, int nLevel, int nActions, int nPercent, int nLookID, int x, int y);

    // The living zombies of the pool in column 6 or less, in pool order; 1.
    int findZombieOnPanel(std::vector<CZombie*>& vecOut);
    // Appends the living zombies whose line id is the line, in pool order.
    void findZombieOnLine(int nLine, std::vector<CZombie*>& vecOut);

    // The queries of a hero's attack. The gunsight zombie on the board wins; otherwise the
    // nearest (the last in the pool among equals). -1 for a missing hero or zombie.
    float calRoleDistance(int nSlot, int nZombieID);
    int findSingleTargetZombie(GameRole* pHero, std::vector<CZombie*>& vecOut);
    CZombie* findSingleTargetZombie_Ver2(GameRole* pHero);
    CZombie* findSingleTargetZombie_Ver3(GameRole* pHero, std::vector<CZombie*>& vecCandidates);
    int findAOETargetZombie(GameRole* pHero, std::vector<CZombie*>& vecOut);
    int findAOETargetZombie_Ver2(std::vector<CZombie*>& vecOut);
    void findSpurtingZombieTarget(CZombie* pZombie, std::vector<CZombie*>& vecOut);
    // The roadblock's grid: the hero's line at its nearest zombie's column, else another
    // line drawn at random; null when no line can take one.
    PZLevelPearlPanelGrid* findGenerateRoadblock(GameRole* pHero);
    // -1 when the line has a block already, else the column of its nearest zombie on the board
    // (6 without one).
    int findRoadBlockGenerateIdxInLine(int nLine);
    // The hit points of a full pearl in the loaded level.
    int getPearlMaxHP() const { return m_nPearlMaxHP; }

    float getTimePearlDodge() const { return m_fTimePearlDodge; }
    float getTimeAddPearlRecover() const { return m_fTimeAddPearlRecover; }
    int getAddPearlRecoverPercent() const { return m_nAddPearlRecoverPercent; }
    float getTimePearlDefenceUp() const { return m_fTimePearlDefenceUp; }
    int getPearlDefenceUpValue() const { return m_nPearlDefenceUpValue; }
    int getLoadedSceneID() const { return m_nLoadedSceneID; }
    int getLoadedInstanceNum() const { return m_nLoadedInstanceNum; }
    int getLoadedActDiffID() const { return m_nLoadedActDiffID; }
    int getLoadedWhichWeek() const { return m_nLoadedWhichWeek; }

protected:
    // Through shared(); tests derive recording states.
    CGameState_PlantZombie_Ver2();

private:
    bool loadStarted();
    bool anyPearlInState(int nState) const;
    // The round banner of the heroes' or the zombies' round.
    void playRoundChange(bool bHeroes);
    // A widget of window 39 by name; null without the screen or the widget.
    cocos2d::CCNode* findWidget(const char* szName);
    void setWidgetText(const char* szName, const char* szText);
    void setWidgetTexture(const char* szName, const char* szTexture);
    std::string missionID() const;
    // A widget every layout of window 39 has: a missing one is logged once per name.
    cocos2d::CCNode* requireWidget(const char* szName);
    void showWidget(const char* szName, bool bShow);
    void hideDragTime();
    void offerSurrender();
    void onBattleLost();
    void onBattleWon();
    void updateAppearBar();

    KelvoUI::CUIInterface* m_pUI;  // retained while bound
    cocos2d::CCNode* m_pEffectLayer;
    KelvoUI::CUINode* m_pBoardNode;
    PZPearl* m_pDragPearl;  // owned
    PZLevel_Data m_levelData;
    std::vector<CZombie*> m_vecZombies;  // owned, by pool index
    int m_curRound;
    int m_RoundOfAllZombieDied;
    int m_zombieReachGridX;
    int m_gunsightTargetID;
    float m_fBattleTime;
    float m_fDragTime;
    float m_fDragTimeLimit;
    bool m_bDragging;
    int m_nDragCell;
    bool m_bJustCreated;
    bool m_bExposure;
    bool m_bHeroesAttacking;
    bool m_bSurrenderOffered;
    bool m_bScreenMissing;
    int m_nLastDeadX;
    int m_nLastDeadY;
    int m_nPearlDefence;
    int m_nPearlEnergy;
    float m_fPopInfoDelay;  // ms
    int m_nTouchedSlot;
    spine::SkeletonAnimation* m_pRoundAnim;  // retained: the round change on its texture
    std::vector<int> m_vecSubStateTrace;
    float m_fTimeZombieReduceDamage[5];
    float m_fTimePearlDodge;
    float m_fTimeAddPearlRecover;
    int m_nAddPearlRecoverPercent;
    float m_fTimePearlDefenceUp;
    int m_nPearlDefenceUpValue;
    int m_nLoadedSceneID;
    int m_nLoadedInstanceNum;
    int m_nLoadedActDiffID;
    int m_nLoadedWhichWeek;
    int m_nPearlMaxHP;
    PZLevelPearlPanel* m_pPearlPanel;  // owned
    int m_nPearlDamageReduceChance;
    int m_nPearlDamageReduceMin;
    int m_nPearlDamageReduceMax;
    int m_nPearlRelifeChance;
    int m_nPearlRelifeMin;
    int m_nPearlRelifeMax;
    int m_nPearlDodgePercent;
    CCheckPearlPanel* m_pCheckPearlPanel;  // owned
    std::vector<int> m_vecDragRoute;
    std::vector<int> m_vecGuideMoveSeq;
    bool m_bRouteComplete;
    int m_nDragCombos;
    int m_nEnergy[6];
    cocos2d::cc_timeval m_touchTime;
    std::set<std::string> m_setMissingWidgets;  // logged once each
};

// The zombies of a batch: its counts added up, never below 0.
int batchTotal(const PZLevelMonsterBatchData& batch);

#endif
