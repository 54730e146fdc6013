#ifndef __GAME_STATE_EGG_H__
#define __GAME_STATE_EGG_H__

#include <set>
#include <string>
#include <vector>

#include "Game/EggLevel_Data.h"
#include "Game/GameState_GameBase.h"

class CUIWindow;
class EggLevelPearlPanel;
class EggPearl;
namespace cocos2d {
class CCNode;
}

// The egg puzzle (game state 4): an 8 x 5 board without heroes, where every combo and blast of
// a move earns gold until a step, time or bead limit is spent. Sub-states: 2 paused, 3 waiting
// for input, 4 dragging, 5 pearls dropping, 6 switches settling, 7 eliminating, 8 bombs forming,
// 9 bombs exploding, 12 round over. The flow is GameState_Egg.cpp, the board turn
// GameState_EggBoard.cpp.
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

    // Loads the award tables and the gold-coin level, then starts the round; false (logged) when
    // the level is missing, and the round then starts without limit or objective.
    bool loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek);
    void initLevel();
    void onEnterSubState(int nSubState);
    // On: every bomb on the board is set off; without one the round goes back to waiting.
    void setBonusMode(bool bOn);

    // Opens window 37 and binds its widgets; false (logged) without the window or its layout,
    // and the next update then leaves for the run state.
    bool initUI();
    void initSound();
    void updateLimitInfoUI();
    void updateObjectInfoUI();

    void onBtn_Pause();
    void onBtn_Resume();
    void onBtn_Exit();
    void onBtn_Sound();

    // The board turn. The drag callbacks read the finger last reported to the state, polled
    // every frame of a drag; the At/To forms take a point already in the board node's space.
    void setTouchPoint(float x, float y);
    void onBtnDragBegan();
    void onBtnDragMoved();
    void onBtnDragEnded();
    bool dragBeganAt(float x, float y);
    bool onEvent_BeginPearlDrag(stGameEvent* pEvent);
    void dragMovedTo(float x, float y);
    void endDragPearl(bool bFinished);
    bool testEliminate();
    void calEliminateInfo(std::vector<PearlComboInfo>& vecCombo);
    void eliminatePearl(int nCell);
    void bombExplode(int nCell);
    bool beginPearlDrop();
    // The cell 0..39 under a point of the board node; points off the board take the nearest cell.
    static int pointToCell(float x, float y);

    CUIWindow* getUI() const { return m_pUI; }
    EggLevel_Data& getLevelData() { return m_levelData; }
    EggLevelPearlPanel* getPanel() const { return m_pPanel; }
    EggPearl* getDragPearl() const { return m_pDragPearl; }
    int getDragCell() const { return m_nDragCell; }
    int getSwitchCount() const { return m_nSwitchCount; }
    int getGoldBase() const { return m_nGoldBase; }
    int getBonusFlag() const { return m_nBonusFlag; }
    // The level last handed to loadSCActLevel, whatever it found; -1 before any.
    int getLoadedActDiffID() const { return m_nLoadedActDiffID; }
    int getLoadedWhichWeek() const { return m_nLoadedWhichWeek; }
    float getMaxDragTime() const { return m_fMaxDragTime; }
    float getDisplayGold() const { return m_fDisplayGold; }
    bool isDragTimerRunning() const { return m_nDragTimerRunning != 0; }
    // Every sub-state entered since the last level start, in order (pause and resume excluded).
    const std::vector<int>& getSubStateTrace() const { return m_vecSubStateTrace; }
    // What the round's end handed to the result window: difficulty, week, current point, gold
    // and objective award; empty until the round ends.
    const std::vector<int>& getResultParams() const { return m_vecResultParams; }

private:
    CGameState_Egg();
    void setSubState(int nSubState, bool bEnter);
    bool limitLeft() const;
    void afterCheckWithoutCombo();
    void releaseScreen();
    // The finger on the drag area, in the board node's space, when the screen is bound.
    void pollFinger();
    // The "bombexp" animation of eight frames, built once per entry (a state change purges it).
    void addBlastAnimation();
    void addBlastSprite(float x, float y, bool bRow);
    void applySound(int nValue);
    cocos2d::CCNode* findWidget(const std::string& name);
    void showWidget(const std::string& name, bool bShow);
    void setWidgetText(const std::string& name, const std::string& text);

    CUIWindow* m_pUI;        // window 37, held from initUI to onExit
    // Widgets of window 37 used every frame or every blast, found once in initUI and held with it.
    cocos2d::CCNode* m_pGoldText = nullptr;
    cocos2d::CCNode* m_pEffectsNode = nullptr;
    cocos2d::CCNode* m_pDragBar = nullptr;
    cocos2d::CCNode* m_pDragButton = nullptr;
    int m_nShownGold = -1;   // the gold counter's text, -1 before it is first set
    EggPearl* m_pDragPearl;  // owned
    int m_nDragTimerRunning;
    int m_nGoldBase;
    int m_nDragCell;
    int m_nSwitchCount;
    int m_nBonusFlag;
    int m_nLoadedActDiffID = -1;
    int m_nLoadedWhichWeek = -1;
    float m_fMaxDragTime;
    float m_fDisplayGold;
    int m_blockMoveCount;
    EggLevel_Data m_levelData;
    EggLevelPearlPanel* m_pPanel;  // owned
    std::vector<int> m_vecSubStateTrace;
    std::vector<int> m_vecResultParams;
    float m_fTouchX = 0;  // the finger, in the board node's space
    float m_fTouchY = 0;
    bool m_bScreenMissing = false;
    std::set<std::string> m_setMissingWidgets;  // each missing widget is logged once
};

#endif
