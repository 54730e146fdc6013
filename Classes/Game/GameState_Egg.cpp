// The egg puzzle's round: level start, the per-frame update with the three limits, the sub-state
// machine (one switch of entry actions, one of waits), the bonus mode, pause and exit.
#include "Game/GameState_Egg.h"

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include <algorithm>

#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/PearlGenerate.h"
#include "Game/PearlShapeTest.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Battle/GuiEggResult.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

USING_NS_CC;

namespace {
CGameState_Egg* s_pEgg = nullptr;
const float kDefaultMaxDragTime = 5.0f;
// Move durations below this are ignored in favour of the default drag time.
const int kEggMinMoveDuration = 6;
const int kStageKindEgg = 2;
}  // namespace

CGameState_Egg::CGameState_Egg()
    : m_pUI(nullptr), m_pDragPearl(new EggPearl()), m_nDragTimerRunning(0), m_nGoldBase(0), m_nDragCell(-1), m_nSwitchCount(0),
      m_nBonusFlag(0), m_fMaxDragTime(kDefaultMaxDragTime), m_fDisplayGold(0), m_blockMoveCount(0),
      m_pPanel(new EggLevelPearlPanel())
{
    // Set in the body because the field is inherited, and an initializer list can only name the
    // class's own members and direct bases.
    m_nBattleKind = EBK_Egg;
    m_pPearlGenerate->setSize(EggLevelConfig::Columns, EggLevelConfig::Rows);
    m_pPearlGenerate->setMaxColorCount(6);
    m_pPearlShapeTest->setSize(EggLevelConfig::Columns, EggLevelConfig::Rows);
    m_pPanel->setGameState(this);
    m_pDragPearl->setSize(EggLevelConfig::CellSize, EggLevelConfig::CellSize);
}

CGameState_Egg::~CGameState_Egg()
{
    // Reset so that shared() makes a new state after this one is destroyed instead of returning a
    // dangling pointer.
    if (s_pEgg == this) s_pEgg = nullptr;
    releaseScreen();
    m_pDragPearl->setPanelNode(nullptr);
    delete m_pDragPearl;
    delete m_pPanel;
}

CGameState_Egg* CGameState_Egg::shared()
{
    if (!s_pEgg) s_pEgg = new CGameState_Egg();
    return s_pEgg;
}

void CGameState_Egg::purgeShared()
{
    if (s_pEgg) s_pEgg->release();
}

void CGameState_Egg::onEnter()
{
    initUI();
    if (m_pUI) addBlastAnimation();
}

void CGameState_Egg::onExit()
{
    if (!m_pUI) return;
    endDragPearl(false);
    // The board and the effects let go of the screen's nodes before the window goes.
    CUIWindow* pWindow = m_pUI;
    pWindow->retain();
    releaseScreen();
    CUIWindowManager::shared()->popUIWnd(E_UIWND_GameEgg);
    pWindow->release();
}

void CGameState_Egg::AppEnterForeground() {}
void CGameState_Egg::AppEnterBackground() {}

bool CGameState_Egg::loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    m_nLoadedActDiffID = nActDiffDefinitionID;
    m_nLoadedWhichWeek = nWhichWeek;
    m_levelData.loadConfig();
    const bool bRead = m_levelData.loadSCActLevelData(nActDiffDefinitionID, nWhichWeek);
    if (!bRead) {
        CCLog("CGameState_Egg::loadSCActLevel: no gold-coin level for activity %d, week %d", nActDiffDefinitionID,
              nWhichWeek);
    }
    // Must follow the load, because the round takes its bead probabilities and block types from
    // m_levelData.
    initLevel();
    return bRead;
}

void CGameState_Egg::initLevel()
{
    clearGameEvent();
    if (m_pUI) {
        if (CCNode* pEffects = m_pUI->getUINodeByName("Custom_Effect")) pEffects->removeAllChildrenWithCleanup(true);
    }
    m_fDisplayGold = 0;
    m_levelData.m_nGold = 0;
    m_nGoldBase = 0;
    m_nBonusFlag = 0;
    // Cleared before the setSubState call at the end, so the new round's trace does not carry on
    // from the old one.
    m_vecSubStateTrace.clear();
    m_vecResultParams.clear();

    m_pPearlGenerate->setColorProbability(5, m_levelData.m_nDarkBeadProb);
    m_pPearlGenerate->setColorProbability(4, m_levelData.m_nLightBeadProb);
    m_pPearlGenerate->setColorProbability(2, m_levelData.m_nFireBeadProb);
    m_pPearlGenerate->setColorProbability(1, m_levelData.m_nWaterBeadProb);
    m_pPearlGenerate->setColorProbability(3, m_levelData.m_nWoodBeadProb);
    m_pPearlGenerate->setColorProbability(6, m_levelData.m_nHeartBeadProb);
    // If the generator fails, the pearls keep what they had; a null cell array ends the loop at
    // once.
    if (m_pPearlGenerate->generatePearlData()) {
        const int* pCells = m_pPearlGenerate->getPearlData();
        for (int i = 0; pCells && i < EggLevelConfig::CellCount; ++i) {
            EggPearl* pPearl = m_pPanel->getPearl(i);
            pPearl->clear();
            pPearl->resetNormal();
            pPearl->resetPos();
            pPearl->setPearlType(0);
            pPearl->setColor(pCells[i]);
        }
    }
    for (size_t i = 0; i < m_levelData.m_vecBlockType.size(); ++i) m_pPanel->setBlockType((int)i, m_levelData.m_vecBlockType[i]);

    m_fMaxDragTime = kDefaultMaxDragTime;
    CUserInfo* pUser = CUserInfo::shared();
    // A duration of 8 gives 8 seconds of dragging, while 5 or less, or no user data, keeps the
    // default of 5.
    if (pUser && pUser->m_pUserInfo && pUser->m_pUserInfo->m_nMoveDuration >= kEggMinMoveDuration) {
        m_fMaxDragTime = (float)pUser->m_pUserInfo->m_nMoveDuration;
    }
    updateObjectInfoUI();
    updateLimitInfoUI();
    // A round that is already waiting does not enter 3 again, so its trace starts out empty.
    if (m_nSubState != 3) setSubState(3, true);
}

// The state is set and traced before its entry actions run, so an entry action may change state
// itself: entering 3 with the time spent leaves 3, 12 in the trace.
void CGameState_Egg::setSubState(int nSubState, bool bEnter)
{
    m_nSubState = nSubState;
    m_vecSubStateTrace.push_back(nSubState);
    if (bEnter) onEnterSubState(nSubState);
}

// Steps and beads need at least one left, time anything above zero. Any other limit type never
// runs out.
bool CGameState_Egg::limitLeft() const
{
    switch (m_levelData.m_nLimitType) {
    case 1: return m_levelData.m_nStepLeft >= 1;
    case 2: return m_levelData.m_fTimeLeft > 0.0f;
    case 3: return m_levelData.m_nBeadLeft >= 1;
    default: return true;
    }
}

void CGameState_Egg::update(float dt)
{
    if (m_bScreenMissing) {
        // Cleared first, so the change to the run state is asked for once.
        m_bScreenMissing = false;
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        return;
    }
    // Nothing below runs while paused, so neither the time limit nor the drag time moves on.
    if (m_nSubState == 2) return;
    for (int i = 0; i < EggLevelConfig::CellCount; ++i) m_pPanel->getPearl(i)->update(dt);

    // Counted up within a second, never down.
    const float fGold = (float)m_levelData.m_nGold;
    if (m_fDisplayGold < fGold) {
        // The step is a share of the target, not of the gap: with 200 gold and a dt of 0.1 the
        // counter gains 20 a frame, taking ten frames from 0 but five from 100. The clamp stops it
        // at the target.
        m_fDisplayGold += fGold * dt;
        if (m_fDisplayGold > fGold) m_fDisplayGold = fGold;
    }
    if (auto* pGold = dynamic_cast<KelvoUI::CUINode_Text*>(m_pGoldText)) {
        // The text is rewritten only when the whole number changes, not every frame.
        if ((int)m_fDisplayGold != m_nShownGold) {
            m_nShownGold = (int)m_fDisplayGold;
            pGold->setText(std::to_string(m_nShownGold).c_str());
        }
    }

    // The clock also runs while pearls drop or explode, but running out acts only in state 3. The
    // first time there, bonus mode sets off the bombs; with the bonus flag already set the round
    // ends. If there are no bombs, the state stays 3 and the switch below ends the round in this
    // same frame.
    if (m_levelData.m_nLimitType == 2) {
        m_levelData.m_fTimeLeft -= dt;
        if (m_levelData.m_fTimeLeft < 0.0f) {
            m_levelData.m_fTimeLeft = 0.0f;
            if (m_nSubState == 3) {
                if (m_nBonusFlag) setSubState(12, true);
                else setBonusMode(true);
            }
        }
        updateLimitInfoUI();
    }

    switch (m_nSubState) {
    case 3:
        if (!limitLeft()) setSubState(12, true);
        break;
    case 4:
        if (m_nDragTimerRunning) m_levelData.m_fDragTime += dt;
        onBtnDragMoved();
        if (auto* pBar = dynamic_cast<KelvoUI::CUINode_Texture*>(m_pDragBar)) {
            // The bar shows the share of time left: 2 of 5 seconds used gives 0.6. The floor of 0
            // covers the frame that overshoots the limit.
            pBar->setProgress(std::max(0.0f, 1.0f - m_levelData.m_fDragTime / m_fMaxDragTime));
        }
        if (m_levelData.m_fDragTime > m_fMaxDragTime) endDragPearl(true);
        break;
    case 5: {
        bool bSettled = true;
        // One pearl outside states 0 and 9 is enough to wait another frame, so the search stops at
        // the first.
        for (int i = 0; i < EggLevelConfig::CellCount && bSettled; ++i) {
            const int nState = m_pPanel->getPearl(i)->getState();
            bSettled = nState == 0 || nState == 9;
        }
        if (bSettled) testEliminate();
        break;
    }
    case 6:
    case 7:
    case 8: {
        // Each waits until no pearl is left in the state that phase started.
        const int nWaitState = m_nSubState == 6 ? 6 : (m_nSubState == 7 ? 8 : 5);
        bool bBusy = false;
        for (int i = 0; i < EggLevelConfig::CellCount && !bBusy; ++i) bBusy = m_pPanel->getPearl(i)->getState() == nWaitState;
        // This leaves the switch, not the function, so the textures below are still refreshed.
        if (bBusy) break;
        if (m_nSubState == 6) testEliminate();
        else setSubState(m_nSubState + 1, true);
        break;
    }
    case 9: {
        int nSettled = 0;
        for (int i = 0; i < EggLevelConfig::CellCount; ++i) {
            const int nState = m_pPanel->getPearl(i)->getState();
            // A pearl exploded here is not counted as settled, so the drop has to wait for a later
            // frame in which the whole board is in state 0 or 9.
            if (nState == 3) bombExplode(i);
            else if (nState == 0 || nState == 9) ++nSettled;
        }
        if (nSettled == EggLevelConfig::CellCount) beginPearlDrop();
        break;
    }
    default: break;
    }

    // Done last, so the textures follow any pearl state changed earlier in this frame.
    for (int i = 0; i < EggLevelConfig::CellCount; ++i) m_pPanel->getPearl(i)->updateTexture();
    m_pDragPearl->updateTexture();
}

void CGameState_Egg::onEnterSubState(int nSubState)
{
    switch (nSubState) {
    case 3:
        // A round whose time is already spent ends on entry, without waiting for the next update.
        if (m_levelData.m_nLimitType == 2 && m_levelData.m_fTimeLeft <= 0.0f && m_nSubState != 12) setSubState(12, true);
        break;
    case 4:
        m_levelData.m_fDragTime = 0;
        if (m_pUI) showWidget("Textrue_Progress", true);
        break;
    case 12: {
        // Any drag is ended before the result window opens over the board.
        endDragPearl(false);
        CUIWindowManager* pWindows = CUIWindowManager::shared();
        pWindows->pushUIWnd(E_UIWND_EggResult);
        auto* pResult = dynamic_cast<CGuiEggResult*>(pWindows->FetchUIWnd(E_UIWND_EggResult, false));
        // Added before the parameters are gathered, so the gold handed to the window includes the
        // star award. The calAward value is passed separately and not added to it.
        m_levelData.m_nGold += m_levelData.getStarAward(m_levelData.calStar());
        m_vecResultParams = {m_levelData.m_nActDiffDefinitionID, m_levelData.m_nWhichWeek, m_levelData.getCurPoint(),
                             m_levelData.m_nGold, m_levelData.calAward()};
        if (pResult) {
            pResult->setParamNeeded(m_vecResultParams[0], m_vecResultParams[1], m_vecResultParams[2],
                                    m_vecResultParams[3], m_vecResultParams[4]);
        } else {
            CCLog("CGameState_Egg::onEnterSubState: the result window 42 did not open");
        }
        break;
    }
    default: break;
    }
}

void CGameState_Egg::setBonusMode(bool bOn)
{
    m_nBonusFlag = bOn ? 1 : 0;
    if (!bOn) return;
    // Each bonus pass prices only its own blasts: the last move's gold is already in the base.
    m_levelData.clearComboInfo();
    int nBombs = 0;
    for (int i = 0; i < EggLevelConfig::CellCount; ++i) {
        if (!m_pPanel->getPearl(i)->isBomb()) continue;
        // Starts the blast at once, which is why the change to 7 below needs no entry actions.
        eliminatePearl(i);
        ++nBombs;
    }
    if (nBombs >= 1) {
        if (m_nSubState != 7) setSubState(7, false);
    } else if (m_nSubState != 3) {
        // With no bombs and another state running, the round goes back to waiting, and that entry
        // ends it if a time limit is spent.
        setSubState(3, true);
    }
}

void CGameState_Egg::onBtn_Pause()
{
    // A second pause would save 2 as the state to return to, and resuming could then never leave
    // the pause.
    if (m_nSubState == 2) return;
    m_nSavedSubState = m_nSubState;
    m_nSubState = 2;
    if (m_pUI) showWidget("Textrue_layer1", true);
    CCDirector::sharedDirector()->pause();
}

void CGameState_Egg::onBtn_Resume()
{
    if (m_nSubState != 2) return;
    // Assigned directly, not through setSubState, so a drag resumed in state 4 keeps its used time
    // and the trace gains no entry.
    m_nSubState = m_nSavedSubState;
    CCDirector::sharedDirector()->resume();
    if (m_pUI) showWidget("Textrue_layer1", false);
}

void CGameState_Egg::onBtn_Exit()
{
    // The director is paused as well, so without this the next state would start with the game
    // still frozen.
    if (m_nSubState == 2) onBtn_Resume();
    CGameStateManager::shared()->changeToGameState(eGameState_Run);
    CInstanceSyncData::shared()->trySynRecord(m_nInstanceType, kStageKindEgg, eSyncMoment_QuitBattle);
}
