// The zombie defence (game state 5): the state, its sub-state machine, the frame, the level
// start and the ending, the board protections of the heroes' skills and the queries of the
// zombies' skills.
#include "Game/GameState_PlantZombie_Ver2.h"

#include <algorithm>
#include <cstdio>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Game/BattleResource.h"
#include "Game/CheckPearlPanel.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZMissileManager.h"
#include "Game/PZPearl.h"
#include "Game/PearlGenerate.h"
#include "Game/PearlShapeTest.h"
#include "Game/Zombie.h"
#include "GameState/GameStateManager.h"
#include "PlatformHelper/PlatformHelper.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Battle/GuiSettleAccounts.h"
#include "UIWindow/Battle/GuiSettleAccountsFailed.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "spine/SkeletonAnimation.h"

// Runs the zombie defence as a frame function over a sub-state machine. loadLevel or
// loadSCActLevel fills m_levelData and ends in initLevel, which resets the board and enters wave
// creation. From there update advances time, pearls, zombies, heroes and missiles and requests the
// next stage through changeSubState, while onEnterSubState does the work that belongs to a stage's
// beginning. Two counters pace the waves: m_curWave is the next batch to create, m_curRound the
// rounds played, and a wave comes when they meet. Widgets are looked up through m_pUI, which
// bindBattleScreen replaces together with the nodes taken from it.
USING_NS_CC;

namespace {

// Filled by shared() on demand and set back to null by the destructor, not by purgeShared.
CGameState_PlantZombie_Ver2* s_pPlantZombie = nullptr;
// In seconds. It applies when the player record is missing or below kPZMinMoveDuration.
const float kPZDefaultDragLimit = 5.0f;
// A player record's drag time counts only from this many seconds.
const int kPZMinMoveDuration = 6;
// Seconds the Lose or Win stage lasts before its result stage begins.
const float kPZEndingTime = 3.0f;
// Seconds the round banner stays: a little longer than its burst.
const float kRoundBannerTime = 1.0f;
// Off the board, where an unused zombie waits.
const float kPZParkX = 2048.0f;
// The stage kind the result windows and the record sync know the zombie defence by.
const int kStageKindZombie = 3;

// Maps property 1 to 5 to a frame picture, so 3 gives the wood frame. Other values give null, and
// the caller then leaves the frame as it is.
const char* pzFrameTexture(int nProperty)
{
    static const char* const kFrames[5] = {"role_frame_water.png", "role_frame_fire.png", "role_frame_wood.png",
                                           "role_frame_light.png", "role_frame_dark.png"};
    return nProperty >= 1 && nProperty <= 5 ? kFrames[nProperty - 1] : nullptr;
}

}  // namespace

// Adds up in 64 bits and clamps to 0 to 1048576, so large amounts cannot overflow the int. A
// negative sum becomes 0, which the wave code treats as an empty batch and skips.
int batchTotal(const PZLevelMonsterBatchData& batch)
{
    long long nTotal = 0;
    for (int n : batch.m_vecMonsterAmount) nTotal += n;
    return (int)std::max<long long>(0, std::min<long long>(nTotal, 1 << 20));
}

// Sets up what lasts across levels: the generator and shape test sizes, the board panel and the
// dragged pearl. The level's own values are set again by initLevel at each start.
CGameState_PlantZombie_Ver2::CGameState_PlantZombie_Ver2()
    : m_pUI(nullptr), m_pEffectLayer(nullptr), m_pBoardNode(nullptr), m_pDragPearl(nullptr), m_curRound(0),
      m_RoundOfAllZombieDied(0), m_zombieReachGridX(100), m_gunsightTargetID(-1), m_fBattleTime(0), m_fDragTime(0),
      m_fDragTimeLimit(kPZDefaultDragLimit), m_bDragging(false), m_nDragCell(-1), m_bJustCreated(false),
      m_bExposure(false), m_bHeroesAttacking(false), m_bSurrenderOffered(false), m_bScreenMissing(false),
      m_nLastDeadX(0), m_nLastDeadY(0), m_nPearlDefence(0), m_nPearlEnergy(0), m_fPopInfoDelay(0),
      m_nTouchedSlot(0), m_pRoundAnim(nullptr), m_fTimeZombieReduceDamage{0, 0, 0, 0, 0}, m_fTimePearlDodge(0),
      m_fTimeAddPearlRecover(0), m_nAddPearlRecoverPercent(0), m_fTimePearlDefenceUp(0), m_nPearlDefenceUpValue(0),
      m_nLoadedSceneID(0), m_nLoadedInstanceNum(0), m_nLoadedActDiffID(0), m_nLoadedWhichWeek(0), m_nPearlMaxHP(0),
      m_pPearlPanel(nullptr), m_nPearlDamageReduceChance(0), m_nPearlDamageReduceMin(0), m_nPearlDamageReduceMax(0),
      m_nPearlRelifeChance(0), m_nPearlRelifeMin(0), m_nPearlRelifeMax(0), m_nPearlDodgePercent(0),
      m_pCheckPearlPanel(new CCheckPearlPanel()), m_bRouteComplete(false), m_nDragCombos(0), m_nEnergy{0, 0, 0, 0, 0, 0},
      m_touchTime()
{
    m_nBattleKind = EBK_PlantZombie;
    m_pPearlGenerate->setSize(PZLevelConfig::Columns, PZLevelConfig::Rows);
    m_pPearlShapeTest->setSize(PZLevelConfig::Columns, PZLevelConfig::Rows);
    m_pPearlGenerate->setMaxColorCount(6);
    m_pPearlPanel = new PZLevelPearlPanel(this);
    m_pDragPearl = new PZPearl(this);
    m_pDragPearl->setSize(PZLevelConfig::CellSize, PZLevelConfig::CellSize);
}

CGameState_PlantZombie_Ver2::~CGameState_PlantZombie_Ver2()
{
    // The zombies go first: nothing may keep pointing at the board while it is freed.
    clearWhenKillGame();
    // Has to run before the deletes below, because it still detaches the board panel and the
    // dragged pearl from their nodes. clearWhenKillGame above also uses the board panel, without a
    // null check.
    bindBattleScreen(nullptr);
    delete m_pPearlPanel;
    m_pPearlPanel = nullptr;
    delete m_pDragPearl;
    m_pDragPearl = nullptr;
    delete m_pCheckPearlPanel;
    m_pCheckPearlPanel = nullptr;
    if (s_pPlantZombie == this) s_pPlantZombie = nullptr;
}

// The one reference belongs to whoever registers the state (the game-state manager).
CGameState_PlantZombie_Ver2* CGameState_PlantZombie_Ver2::shared()
{
    if (!s_pPlantZombie) s_pPlantZombie = new CGameState_PlantZombie_Ver2();
    return s_pPlantZombie;
}

// Gives up one reference. The pointer is cleared by the destructor, so while another holder keeps
// the state alive, shared() goes on returning the same object.
void CGameState_PlantZombie_Ver2::purgeShared()
{
    if (s_pPlantZombie) s_pPlantZombie->release();
}

// ---------------------------------------------------------------------------------------------
// Game-state operations

void CGameState_PlantZombie_Ver2::bindBattleScreen(KelvoUI::CUIInterface* pUI)
{
    // The new screen is retained before the old one is released, so binding the same screen again
    // cannot free it in between.
    if (pUI) pUI->retain();
    // The panel and the dragged pearl let go of their nodes while the old screen is still held.
    if (m_pPearlPanel) m_pPearlPanel->setPanelNode(nullptr);
    if (m_pDragPearl) m_pDragPearl->setPanelNode(nullptr);
    if (m_pRoundAnim) {
        m_pRoundAnim->removeFromParent();
        m_pRoundAnim->release();
        m_pRoundAnim = nullptr;
    }
    if (m_pUI) m_pUI->release();
    m_pUI = pUI;
    // This node and the board node are borrowed without a retain, so they may be used only as long
    // as m_pUI is held.
    m_pEffectLayer = pUI ? pUI->getUINodeByName("Custom_PlantZombieContainer") : nullptr;
    m_pBoardNode = pUI ? pUI->getUINodeByName("PearlPanel") : nullptr;
    if (m_pBoardNode && m_pPearlPanel) m_pPearlPanel->setPanelNode(m_pBoardNode);
    CCNode* pRoundTex = pUI ? pUI->getUINodeByName("Textrue_RoundChange") : nullptr;
    if (pRoundTex && (m_pRoundAnim = CBattleResource::createSkeleton("round", 1.0f))) {
        // Our own reference, besides the parent's; it pairs with the release at the next binding
        // and keeps the pointer valid if the parent goes first.
        m_pRoundAnim->retain();
        pRoundTex->addChild(m_pRoundAnim);
        const CCSize size = pRoundTex->getContentSize();
        m_pRoundAnim->setPosition(ccp(size.width / 2, size.height / 2));
        m_pRoundAnim->setAnimation(0, "play2", false);
    }
}

void CGameState_PlantZombie_Ver2::onEnter()
{
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_PlantZombie_2);
    if (!initUI()) {
        // A broken installation: without its screen the battle cannot run, and the next frame
        // goes back to the run state.
        CCLog("CGameState_PlantZombie_Ver2::onEnter: window 39 \"PlantZombie_2\" or its layout is missing; "
              "back to the run state");
        if (CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PlantZombie_2, false)) {
            CUIWindowManager::shared()->popUIWnd(E_UIWND_PlantZombie_2);
        }
        m_bScreenMissing = true;
    }
}

// The zombies and heroes are cleared while the screen still exists, then the screen is unbound and
// its window popped. With no screen bound, a repeated exit pops nothing.
void CGameState_PlantZombie_Ver2::onExit()
{
    clear();
    if (m_pUI) {
        bindBattleScreen(nullptr);
        CUIWindowManager::shared()->popUIWnd(E_UIWND_PlantZombie_2);
    }
}

void CGameState_PlantZombie_Ver2::AppEnterForeground() {}
void CGameState_PlantZombie_Ver2::AppEnterBackground() {}

// Drops missiles and queued events before the zombies, so neither outlives the pool. The release
// gives back the reference each zombie got from new; a second call finds an empty pool and
// releases nothing.
void CGameState_PlantZombie_Ver2::clearWhenKillGame()
{
    m_pPearlPanel->setPanelNode(nullptr);
    PZMissileManager::purgeSharedManager();
    clearGameEvent();
    for (CZombie* pZombie : m_vecZombies) pZombie->release();
    m_vecZombies.clear();
}

void CGameState_PlantZombie_Ver2::clear()
{
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) m_teamLeft->getGameRole(i)->clear();
    clearWhenKillGame();
}

// ---------------------------------------------------------------------------------------------
// The level start

bool CGameState_PlantZombie_Ver2::loadStarted()
{
    // The first batch that brings a zombie; empty leading batches are never created.
    const int nBatches = (int)m_levelData.m_vecMonsterBatch.size();
    // Totals of {0, 0, 4} move m_curWave to 2. If no batch brings a zombie it stops at nBatches,
    // and no wave remains to be created.
    while (m_levelData.m_curWave < nBatches && batchTotal(m_levelData.m_vecMonsterBatch[m_levelData.m_curWave]) <= 0) {
        ++m_levelData.m_curWave;
    }
    // Has to precede initLevel, which takes the board from m_vecPearlScreen instead of generating
    // one when the mode is 1.
    m_nGuideMode = 0;
    clearPearlScreenData();
    return initLevel();
}

bool CGameState_PlantZombie_Ver2::loadLevel(int nSceneID, int nInstanceNum)
{
    // Loading goes into a local first, so a failed load returns false with the current level and
    // its ids unchanged.
    PZLevel_Data data;
    if (!data.loadLevelData(nSceneID, nInstanceNum)) {
        CCLog("CGameState_PlantZombie_Ver2::loadLevel: no zombie level for scene %d, instance %d", nSceneID,
              nInstanceNum);
        return false;
    }
    m_levelData = data;
    m_nLoadedSceneID = nSceneID;
    m_nLoadedInstanceNum = nInstanceNum;
    return loadStarted();
}

bool CGameState_PlantZombie_Ver2::loadSCActLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    // As in loadLevel, a failed load leaves m_levelData and the stored ids as they were.
    PZLevel_Data data;
    if (!data.loadSCActLevelData(nActDiffDefinitionID, nWhichWeek)) {
        CCLog("CGameState_PlantZombie_Ver2::loadSCActLevel: no zombie level for activity %d, week %d",
              nActDiffDefinitionID, nWhichWeek);
        return false;
    }
    m_levelData = data;
    m_nLoadedActDiffID = nActDiffDefinitionID;
    m_nLoadedWhichWeek = nWhichWeek;
    // An activity is no dungeon stage: without these its end would report the last stage's
    // mission, and the surrender window would show its stamina.
    m_nLoadedSceneID = -1;
    m_nLoadedInstanceNum = -1;
    return loadStarted();
}

// Resets the battle for the level already in m_levelData, and can run over a played one: pooled
// zombies are parked for reuse, not freed. Returns false when the heroes cannot be loaded, by
// which time the timers and pearl values are already reset.
bool CGameState_PlantZombie_Ver2::initLevel()
{
    PZMissileManager::sharedManager()->removeAllMissile();
    clearGameEvent();
    m_fPopInfoDelay = 0;
    m_nPearlMaxHP = m_nPearlDefence = m_nPearlEnergy = 0;
    m_fTimeZombieReduceDamage[0] = m_fTimeZombieReduceDamage[1] = m_fTimeZombieReduceDamage[2] = 0;
    m_fTimeZombieReduceDamage[3] = m_fTimeZombieReduceDamage[4] = 0;
    m_fTimePearlDodge = m_fTimeAddPearlRecover = m_fTimePearlDefenceUp = 0;
    m_nAddPearlRecoverPercent = m_nPearlDefenceUpValue = 0;
    m_nPearlDamageReduceChance = m_nPearlDamageReduceMin = m_nPearlDamageReduceMax = 0;
    m_nPearlRelifeChance = m_nPearlRelifeMin = m_nPearlRelifeMax = 0;
    m_nPearlDodgePercent = 0;
    // Starts one column outside the board, and onOneZombieMove can only lower it. The stars and
    // the surrender offer read it.
    m_zombieReachGridX = PZLevelConfig::Columns;

    if (!loadLeftTeam(0)) {
        CCLog("CGameState_PlantZombie_Ver2::initLevel: the heroes could not be loaded");
        return false;
    }

    // Summed in 64 bits so that the heroes' values together cannot overflow. Three heroes with
    // 1000, 2000 and 3000 HP and two empty slots give each pearl 6000 / 5 = 1200 HP.
    long long nHPSum = 0, nDefenceSum = 0, nRecoverSum = 0;
    // Slots count from 1 because the frame widgets are named that way; the team itself is indexed
    // from 0.
    for (int nSlot = 1; nSlot <= GameRoleTeam::kSlotCount; ++nSlot) {
        GameRole* pHero = m_teamLeft->getGameRole(nSlot - 1);
        if (pHero->isValid()) {
            nHPSum += pHero->getMaxHP();
            nDefenceSum += (int)pHero->getRoleData().DefensePower;
            nRecoverSum += pHero->getRecoverVal();
        }
        char szName[32];
        snprintf(szName, sizeof(szName), "Textrue_Frame%d", nSlot);
        if (const char* szTexture = pzFrameTexture(pHero->getRoleData().Porperty)) setWidgetTexture(szName, szTexture);
    }
    // Always by five: an empty slot weakens the whole board.
    m_nPearlMaxHP = (int)(nHPSum / GameRoleTeam::kSlotCount);
    m_nPearlDefence = (int)(nDefenceSum / GameRoleTeam::kSlotCount);
    m_nPearlEnergy = (int)(nRecoverSum / GameRoleTeam::kSlotCount);
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) m_teamLeft->getGameRole(i)->setGamePearlPanel(m_pPearlPanel);

    // The generator's colours: 1 water, 2 fire, 3 wood, 4 light, 5 dark, 6 heart.
    m_pPearlGenerate->setColorProbability(2, m_levelData.m_fireBeadProb);
    m_pPearlGenerate->setColorProbability(1, m_levelData.m_waterBeadProb);
    m_pPearlGenerate->setColorProbability(3, m_levelData.m_woodBeadProb);
    m_pPearlGenerate->setColorProbability(4, m_levelData.m_lightBeadProb);
    m_pPearlGenerate->setColorProbability(5, m_levelData.m_darkBeadProb);
    m_pPearlGenerate->setColorProbability(6, m_levelData.m_heartBeadProb);
    if (m_nGuideMode == 1 && !m_vecPearlScreen.empty()) {
        const std::vector<int> screen = m_vecPearlScreen[0];
        m_pPearlGenerate->setScreenPearlData(screen);
    } else {
        m_pPearlGenerate->generatePearlData();
    }
    // Cells are reset completely before the new colour and HP go in, since the pearl objects are
    // kept between levels. Without generated data the board keeps its old contents.
    if (const int* pCells = m_pPearlGenerate->getPearlData()) {
        for (int i = 0; i < PZLevelConfig::CellCount; ++i) {
            PZPearl* pPearl = m_pPearlPanel->getPearl(i);
            pPearl->clear();
            pPearl->resetNormal();
            pPearl->resetPos();
            pPearl->setType(0);
            pPearl->setColor(pCells[i]);
            pPearl->setMAXHP(m_nPearlMaxHP);
            pPearl->setHP(m_nPearlMaxHP);
            pPearl->setDefance(m_nPearlDefence);
            pPearl->setDefanceDownFactor(0);
            pPearl->invalidateTex();
            m_pPearlPanel->getGrid(i)->setBlock(false, 0);
        }
    }

    m_fBattleTime = 0;
    m_fDragTimeLimit = kPZDefaultDragLimit;
    CUserInfo* pUser = CUserInfo::shared();
    // A recorded 8 gives 8 seconds; a recorded 4 is ignored and leaves the default of 5.
    if (pUser && pUser->m_pUserInfo && pUser->m_pUserInfo->m_nMoveDuration >= kPZMinMoveDuration) {
        m_fDragTimeLimit = (float)pUser->m_pUserInfo->m_nMoveDuration;
    }
    m_bDragging = false;
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) m_teamLeft->getGameRole(i)->setSide(0);

    // Marking the zombies unused is what lets createZombie hand them out again. They keep their y
    // and wait off the board.
    for (CZombie* pZombie : m_vecZombies) {
        pZombie->setPosition(kPZParkX, pZombie->getY());
        pZombie->setUnused(true);
    }

    m_nFetchItem = 0;
    m_nFetchGold = 0;
    setWidgetText("Text_Gold", "0");
    setWidgetText("Text_Bao", "0");

    m_vecSubStateTrace.clear();
    // A restart must still run the creation's entry action.
    m_nSubState = PZS_None;
    changeSubState(PZS_CreateZombie);

    m_gunsightTargetID = -1;
    CCLog("initLevel m_gunsightTargetID = %d", m_gunsightTargetID);
    // The creation entered above has already moved m_curWave past the first wave, so with the
    // round at 0 a second wave waits until enough rounds are played.
    m_curRound = 0;
    m_bHeroesAttacking = false;
    m_bSurrenderOffered = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The frame

bool CGameState_PlantZombie_Ver2::isLivingZombie(CZombie* pZombie)
{
    // Dying and dead zombies fail this test although they still occupy their pool entry until
    // marked unused. Null is accepted and counts as not living.
    return pZombie && !pZombie->isUnused() && !pZombie->isDying() && !pZombie->isDied();
}

// The order inside a frame matters: sub-state changes made in an early step are seen by the later
// ones, because each step reads m_nSubState afresh. A pause returns before timers, zombies and
// pictures alike, so the whole battle stands still.
void CGameState_PlantZombie_Ver2::update(float dt)
{
    if (m_bScreenMissing) {
        m_bScreenMissing = false;
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        return;
    }
    // 1, 2: pause; the hero card's hold.
    if (m_nSubState == PZS_Pause) return;
    if (m_fPopInfoDelay > 0) {
        // The delay is in milliseconds and dt in seconds: 300 runs out after 0.3 s. The popup
        // opens once, since a delay at or below 0 no longer enters this block.
        m_fPopInfoDelay -= dt * 1000.0f;
        if (m_fPopInfoDelay <= 0) showPopInfo(true, m_nTouchedSlot);
    }

    if (m_nSubState != PZS_None && m_nSubState != PZS_LoseResult && m_nSubState != PZS_WinResult) {
        // 4 to 6: time, events, pearls.
        m_fBattleTime += dt;
        drainGameEvents(dt);
        for (int i = 0; i < PZLevelConfig::CellCount; ++i) m_pPearlPanel->getPearl(i)->update(dt);

        // 7: waves and the win.
        const int nBatches = (int)m_levelData.m_vecMonsterBatch.size();
        if (m_nSubState == PZS_CreateZombie) {
            // True comes a frame after the zombies were placed, so the zombie round's entry
            // already finds them in the pool.
            if (placePendingZombies()) {
                changeSubState(PZS_ZombieRound);
                trySeparateZombieInSameLine();
            }
        } else {
            bool bAnyInUse = false;
            for (CZombie* pZombie : m_vecZombies) bAnyInUse = bAnyInUse || !pZombie->isUnused();
            // The win needs the pool free of used zombies, not merely of living ones, so it waits
            // until the last dying zombie is marked unused. Creation is kept out of this test
            // because the pool may be empty before the first placement.
            if (!bAnyInUse && m_levelData.m_curWave >= nBatches && m_nGuideMode != 1 && m_nSubState != PZS_Win) {
                changeSubState(PZS_Win);
            }
        }
        if (m_nSubState == PZS_ZombieRound) {
            // After the first wave m_curWave is 1, so the next is due once a pearl switch has
            // raised m_curRound to 1. Creating it moves m_curWave on, which keeps the following
            // zombie round from asking again.
            if (m_levelData.m_curWave < nBatches && m_levelData.m_curWave == m_curRound) {
                changeSubState(PZS_CreateZombie);
            } else {
                bool bActing = false;
                for (CZombie* pZombie : m_vecZombies) {
                    // The zombie round lasts as long as a living zombie is doing something; dying
                    // ones do not hold it up.
                    if (isLivingZombie(pZombie) && pZombie->getState() != EZS_Idle) bActing = true;
                }
                if (!bActing) changeSubState(PZS_RoleRound);
            }
        }

        // 8: zombies; the first past the left edge ends the frame's zombie updates.
        for (size_t i = 0; i < m_vecZombies.size(); ++i) {
            // Access by index keeps working if an update adds a summoned zombie to the pool, where
            // push_back may move the vector's storage.
            CZombie* pZombie = m_vecZombies[i];
            if (pZombie->isUnused()) continue;
            pZombie->update(dt);
            if (pZombie->getX() <= 0) {
                if (m_nSubState != PZS_Lose) changeSubState(PZS_Lose);
                break;
            }
        }

        // 9: heroes and missiles.
        m_teamLeft->update(dt);
        PZMissileManager::sharedManager()->update(dt);

        // 10: a zombie at the wall and no useful drag left: the player may give up, once a level.
        if (!CGuideHelper::shared()->isGuideRunning() &&
            (m_nSubState == PZS_RoleRound || m_nSubState == PZS_ZombieRound) && m_zombieReachGridX == 0 &&
            !m_bSurrenderOffered && !canDragEfficiently()) {
            // m_zombieReachGridX holds the farthest advance of the level, so the offer can still
            // come after the zombie that reached column 0 has died.
            CCLog("onEnterSubState SubState_RoleRound : can not drag efficiently!");
            offerSurrender();
            m_bSurrenderOffered = true;
        }

        // 11: the sub-state's own step.
        switch (m_nSubState) {
        case PZS_DragPearl:
            m_fDragTime += dt;
            if (auto* pBar = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget("Textrue_Progress2"))) {
                // The bar empties from 1 to 0: after 2 of 5 seconds it shows 0.6. The clamp
                // matters in guide mode, where the drag has no time limit and can last longer.
                pBar->setProgress(std::max(0.0f, 1.0f - m_fDragTime / m_fDragTimeLimit));
            }
            if (m_nGuideMode != 1 && m_fDragTime >= m_fDragTimeLimit) endDragPearl();
            break;
        case PZS_PearlDrop:
            // The board goes back to testEliminate only when no pearl is left in the state of this
            // step, so matches are not tested on a moving board.
            if (!anyPearlInState(7)) testEliminate();
            break;
        case PZS_PearlSwitch:
            if (!anyPearlInState(6)) testEliminate();
            break;
        case PZS_PearlEliminate:
            if (!anyPearlInState(8)) {
                // The pearls' HP recovery comes before the drop begins, while the board is still
                // in the elimination stage.
                recoverPearlHP_AllPearl_Ver2();
                beginPearlDrop();
            }
            break;
        case PZS_Lose:
        case PZS_Win:
            // onEnterSubState zeroes this time, so both endings count their three seconds from
            // their own start.
            m_fSubStateTime += dt;
            if (m_fSubStateTime >= kPZEndingTime) changeSubState(m_nSubState == PZS_Lose ? PZS_LoseResult : PZS_WinResult);
            break;
        default:
            break;
        }
    }

    // 12: the board's pictures; the pearls no zombie can reach are dimmed while exposed.
    m_pPearlPanel->update(dt);
    // A range test over the enum: a sub-state inserted between these two would count as part of
    // the board turn. Outside it the pictures are invalidated each frame.
    const bool bBoardTurn = m_nSubState >= PZS_DragPearl && m_nSubState <= PZS_PearlEliminate;
    for (int i = 0; i < PZLevelConfig::CellCount; ++i) {
        PZPearl* pPearl = m_pPearlPanel->getPearl(i);
        if (!bBoardTurn) pPearl->invalidateTex();
        pPearl->updateTexture(m_bExposure && !gridCanbeAttack(i));
    }
    m_pDragPearl->updateTexture(false);
    for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
        GameRole* pHero = m_teamLeft->getGameRole(i);
        if (pHero->isValid()) pHero->showSkillColdEffect(pHero->isSkillReady() != 0);
    }

    // 13, 14: the remaining zombies and the appearance bar.
    int nRemaining = 0;
    for (CZombie* pZombie : m_vecZombies) {
        // Counts by remaining HP rather than by isLivingZombie, so the number shown can differ
        // from the zombies that still act.
        if (!pZombie->isUnused() && pZombie->getRealHP() > 0) ++nRemaining;
    }
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", nRemaining);
    setWidgetText("Text_remainNum", szText);
    updateAppearBar();

    // 15: the heroes' attack is over when every valid hero is idle again.
    if ((m_nSubState < PZS_Lose || m_nSubState > PZS_WinResult) && m_bHeroesAttacking) {
        // Empty slots are ignored. The endings are excluded above because a win or loss can begin
        // during the attack, and going to the zombie round here would cut it short.
        bool bAllIdle = true;
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pHero = m_teamLeft->getGameRole(i);
            if (pHero->isValid() && pHero->getState() != GRS_Idle) bAllIdle = false;
        }
        if (bAllIdle) {
            changeSubState(PZS_ZombieRound);
            m_bHeroesAttacking = false;
        }
    }

    // 16.
    updateGunsight();
}

bool CGameState_PlantZombie_Ver2::anyPearlInState(int nState) const
{
    for (int i = 0; i < PZLevelConfig::CellCount; ++i) {
        if (m_pPearlPanel->getPearl(i)->getState() == nState) return true;
    }
    return false;
}

void CGameState_PlantZombie_Ver2::updateAppearBar()
{
    // Full when the total is 0 or the appeared zombies have reached it, which avoids a division by
    // zero and a share above 1.
    const float fTarget = m_levelData.m_totalMonsterCount > 0 && m_levelData.m_appearedMonsterCount <
                                                                     m_levelData.m_totalMonsterCount
                              ? (float)m_levelData.m_appearedMonsterCount / (float)m_levelData.m_totalMonsterCount
                              : 1.0f;
    float& fShown = m_levelData.m_appearProgress;
    // Climbs by at most 0.003 a frame, so a jump of 0.3 takes about 100 frames. The bar does not
    // follow a falling target.
    if (fShown < fTarget) fShown = std::min(fTarget, fShown + 0.003f);
    auto* pBar = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget("Textrue_Appear_Progress"));
    if (pBar) pBar->setProgress(fShown);
    CCNode* pMonster = findWidget("Textrue_Monster");
    // The monster travels from right to left with 10 px of margin: on a bar 220 wide it stands at
    // 210 for 0, 110 for 0.5 and 10 for 1.
    if (pBar && pMonster) pMonster->setPositionX(10 + (pBar->getContentSize().width - 20) * (1 - fShown));
}

// ---------------------------------------------------------------------------------------------
// The sub-state machine

void CGameState_PlantZombie_Ver2::changeSubState(int nSubState)
{
    // Asking for the current sub-state does nothing, so an entry action cannot be repeated this
    // way.
    if (nSubState == m_nSubState) return;
    // What belongs to leaving a sub-state happens before the entry action, which may switch the
    // exposure on again, as the creation does.
    if (m_nSubState == PZS_ZombieRound) m_bExposure = false;
    if (m_nSubState == PZS_CreateZombie) m_bJustCreated = true;
    // Stored before the entry action, so code called from there already sees the new sub-state.
    m_nSubState = nSubState;
    onEnterSubState(nSubState);
}

void CGameState_PlantZombie_Ver2::onEnterSubState(int nSubState)
{
    m_vecSubStateTrace.push_back(nSubState);
    m_fSubStateTime = 0;
    // A copy taken before the entry's work: zombies added to the pool by an action cannot disturb
    // the loops over it, and are not part of it.
    std::vector<CZombie*> living;
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie)) living.push_back(pZombie);
    }
    switch (nSubState) {
    case PZS_CreateZombie: {
        createZombieBatch(m_fBattleTime, m_levelData.m_curWave);
        const int nBatches = (int)m_levelData.m_vecMonsterBatch.size();
        // A reference, so the steps below move the level's own wave index. Totals of {3, 0, 2}
        // take it from 0 to 2, and the last wave then comes in round 2; after the final batch it
        // rests at nBatches.
        int& nNext = m_levelData.m_curWave;
        ++nNext;
        while (nNext < nBatches && batchTotal(m_levelData.m_vecMonsterBatch[nNext]) <= 0) ++nNext;
        if (nNext > nBatches) nNext = nBatches;
        m_bExposure = true;
        break;
    }
    case PZS_RoleRound:
        playRoundChange(true);
        // A timed pearl buff of the heroes' skills lasts until the next heroes' round.
        for (float& fTime : m_fTimeZombieReduceDamage) fTime = 0;
        m_fTimePearlDodge = m_fTimeAddPearlRecover = m_fTimePearlDefenceUp = 0;
        // The heroes' round lifts the statuses of the last zombie round, one status at a time.
        for (CZombie* pZombie : living) pZombie->unFrozen();
        for (CZombie* pZombie : living) pZombie->unBewitching();
        for (CZombie* pZombie : living) pZombie->unTeamDelay();
        for (CZombie* pZombie : living) pZombie->unImprison();
        break;
    case PZS_ZombieRound:
        // A round that brings a wave enters this stage twice: after the heroes' attack, when the
        // living zombies act, and again after the creation. The flag skips the action the second
        // time, so the older zombies do not act twice.
        if (m_bJustCreated) {
            m_bJustCreated = false;
        } else {
            for (CZombie* pZombie : living) pZombie->dealWithAction();
        }
        for (CZombie* pZombie : living) pZombie->resetLastGridX();
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pHero = m_teamLeft->getGameRole(i);
            // A freeze costs a hero the attack in PZS_RoleAttack and ends here.
            if (pHero->isValid()) pHero->unfrozen();
        }
        for (int col = 0; col < PZLevelConfig::Columns; ++col) {
            for (int row = 0; row < PZLevelConfig::Rows; ++row) m_pPearlPanel->getGrid(col, row)->finishBlowPearl();
        }
        // Goes through the whole pool, not just the living, so unused and dying zombies lose their
        // shadow state too.
        for (CZombie* pZombie : m_vecZombies) pZombie->unShadow();
        m_bExposure = true;
        playRoundChange(false);
        break;
    case PZS_DragPearl:
        m_fDragTime = 0;
        if (CCNode* pFrame = findWidget("Textrue_Progress")) pFrame->setVisible(true);
        break;
    case PZS_PearlSwitch: {
        m_teamLeft->onRoundEnd();
        // The one place where the round advances within a level; the wave schedule in update
        // depends on it.
        ++m_curRound;
        for (CZombie* pZombie : m_vecZombies) {
            // Follows the round while a zombie in use still has HP, so it stops at the last round
            // that had one.
            if (!pZombie->isUnused() && pZombie->getRealHP() > 0) m_RoundOfAllZombieDied = m_curRound;
        }
        CCLog("m_curRound = %d, m_RoundOfAllZombieDied = %d", m_curRound, m_RoundOfAllZombieDied);
        break;
    }
    case PZS_PearlEliminate:
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) m_teamLeft->getGameRole(i)->updateDamage();
        break;
    case PZS_RoleAttack:
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pHero = m_teamLeft->getGameRole(i);
            if (!pHero->isValid()) continue;
            // A frozen hero does not attack, but the attack info is cleared just the same, so this
            // round's damage is not carried into the next.
            if (!pHero->isFrozen()) pHero->attack();
            pHero->clearAttackInfo();
        }
        // Cleared after the loop, when the attacks of the whole team have been started.
        m_levelData.m_comboInfo.clear();
        m_bExposure = true;
        // update watches this flag and moves to the zombie round once the valid heroes are idle.
        m_bHeroesAttacking = true;
        break;
    case PZS_Lose:
        // An ending can come in the middle of a drag, so the pearl in hand is let go first.
        if (m_bDragging) endDragPearl();
        for (CZombie* pZombie : living) pZombie->defeatUserHero();
        m_bExposure = true;
        break;
    case PZS_Win:
        if (m_bDragging) endDragPearl();
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pHero = m_teamLeft->getGameRole(i);
            if (pHero->isValid()) pHero->setAnim(GRAT_Win, true);
        }
        m_bExposure = true;
        if (m_nInstanceType != 3) {
            // Tops the shown gold up to the award and never lowers it: 350 collected of 500
            // becomes 500, while 600 stays. Instance type 3 gets neither this nor the final drop.
            if (m_nFetchGold < m_nAwardGold) {
                m_nFetchGold = m_nAwardGold;
                char szText[16];
                snprintf(szText, sizeof(szText), "%d", m_nFetchGold);
                setWidgetText("Text_Gold", szText);
            }
            // The drop appears at the position kept in m_nLastDeadX and m_nLastDeadY.
            dropItem((float)m_nLastDeadX, (float)m_nLastDeadY, 0);
        }
        break;
    case PZS_LoseResult:
        if (m_bDragging) endDragPearl();
        onBattleLost();
        break;
    case PZS_WinResult:
        onBattleWon();
        break;
    default:
        break;
    }
}

void CGameState_PlantZombie_Ver2::playRoundChange(bool bHeroes)
{
    if (m_pRoundAnim) m_pRoundAnim->setAnimation(0, bHeroes ? "play" : "play2", false);
    // The banner names whose round begins and goes once its burst is over: a bar left on screen
    // would hide the board's middle row.
    CCNode* pBanner = findWidget("Textrue_RoundChange");
    if (!pBanner) return;
    setWidgetTexture("Textrue_RoundChange", bHeroes ? "fight_round1.png" : "fight_round2.png");
    showWidget("Text_RoundHeroes", bHeroes);
    showWidget("Text_RoundZombies", !bHeroes);
    // Cancels a hide still pending from the previous banner. If that was shown 0.4 s ago, it would
    // otherwise hide the new one after 0.6 s.
    pBanner->stopAllActions();
    pBanner->setVisible(true);
    pBanner->runAction(CCSequence::create(CCDelayTime::create(kRoundBannerTime), CCHide::create(), NULL));
}

// ---------------------------------------------------------------------------------------------
// The ending

std::string CGameState_PlantZombie_Ver2::missionID() const
{
    // Gives an empty string when the instance data or the stage is not found; both result methods
    // then send no report.
    CInstanceData* pInstances = CInstanceData::shared();
    SC_TNInstance* pInstance = pInstances ? pInstances->getSCTNInstance(m_nLoadedSceneID, m_nLoadedInstanceNum) : nullptr;
    return pInstance ? pInstance->TNInstanceID : std::string();
}

int CGameState_PlantZombie_Ver2::getStarsEarned() const
{
    // Rates by the farthest advance of the level: column 3 or beyond gives 3 stars, column 2 gives
    // 2, columns 1 and 0 give 1. A zombie killed later still counts.
    return m_zombieReachGridX >= 3 ? 3 : m_zombieReachGridX == 2 ? 2 : 1;
}

void CGameState_PlantZombie_Ver2::onBattleLost()
{
    const std::string mission = missionID();
    // The analytics service refuses a missing cause, which would drop the report: no cause is an
    // empty one.
    if (!mission.empty()) CPlatformHelper::onFailed(mission.c_str(), "");
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    pWindows->pushUIWnd(E_UIWND_SettleAccountsFail);
    auto* pWindow = dynamic_cast<CGuiSettleAccountFailed*>(pWindows->FetchUIWnd(E_UIWND_SettleAccountsFail, false));
    if (!pWindow) {
        CCLog("CGameState_PlantZombie_Ver2::onBattleLost: window 41 did not open");
        return;
    }
    // The window is told which kind of battle ended; types 1 and 2 also pass the scene and
    // instance. For other types it opens without parameters.
    if (m_nInstanceType == 3) {
        pWindow->setParamNeeded_ActIns(3, kStageKindZombie);
    } else if (m_nInstanceType == 1 || m_nInstanceType == 2) {
        pWindow->setParamNeeded_Instance(m_nInstanceType, kStageKindZombie, m_nLoadedSceneID, m_nLoadedInstanceNum);
    }
}

void CGameState_PlantZombie_Ver2::onBattleWon()
{
    const std::string mission = missionID();
    // The report goes out before the window is opened, so it does not depend on the window being
    // found.
    if (!mission.empty()) CPlatformHelper::onCompleted(mission.c_str());
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    pWindows->pushUIWnd(E_UIWND_SettleAccounts);
    auto* pWindow = dynamic_cast<CGuiSettleAccount*>(pWindows->FetchUIWnd(E_UIWND_SettleAccounts, false));
    if (!pWindow) {
        CCLog("CGameState_PlantZombie_Ver2::onBattleWon: window 40 did not open");
        return;
    }
    const int nStars = getStarsEarned();
    if (m_nInstanceType == 3) {
        pWindow->setParamNeeded_ActIns(m_nAwardGold, m_nAwardExp, nStars, 3, kStageKindZombie, m_vecAwardData);
    } else if (m_nInstanceType == 1 || m_nInstanceType == 2) {
        pWindow->setParamNeeded_Instance(m_nAwardGold, m_nAwardExp, nStars, m_nInstanceType, kStageKindZombie,
                                         m_nLoadedSceneID, m_nLoadedInstanceNum, m_vecAwardData);
    }
}

// ---------------------------------------------------------------------------------------------
// The screen's widgets

CCNode* CGameState_PlantZombie_Ver2::findWidget(const char* szName)
{
    // Null without a screen or when the name is unknown. The widget helpers pass that through
    // dynamic_cast, which yields null again, so a missing widget or one of another type is skipped
    // silently.
    return m_pUI ? m_pUI->getUINodeByName(szName) : nullptr;
}

void CGameState_PlantZombie_Ver2::setWidgetText(const char* szName, const char* szText)
{
    if (auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(findWidget(szName))) pText->setText(szText);
}

void CGameState_PlantZombie_Ver2::setWidgetTexture(const char* szName, const char* szTexture)
{
    if (auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget(szName))) pTexture->setTexture(szTexture);
}


// ---------------------------------------------------------------------------------------------
// What the board and the zombies report

void CGameState_PlantZombie_Ver2::onOneZombieMove(int nGridX, int)
{
    // Keeps the minimum, so a zombie pushed back to the right does not restore the value.
    if (nGridX >= m_zombieReachGridX) return;
    m_zombieReachGridX = nGridX;
    CCLog("m_zombieReachGridX = %d", m_zombieReachGridX);
}

// Feeds the appearance bar through m_appearedMonsterCount.
void CGameState_PlantZombie_Ver2::oneZombieAppear() { ++m_levelData.m_appearedMonsterCount; }

// Replaces the contents of vecOut with the living zombies that are already inside the board's
// columns; those still waiting to the right are left out.
int CGameState_PlantZombie_Ver2::findZombieOnPanel(std::vector<CZombie*>& vecOut)
{
    vecOut.clear();
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie) && pZombie->getGridX() < PZLevelConfig::Columns) vecOut.push_back(pZombie);
    }
    return 1;
}

// Appends without clearing, unlike findZombieOnPanel, so results of several lines can be gathered
// in one vector.
void CGameState_PlantZombie_Ver2::findZombieOnLine(int nLine, std::vector<CZombie*>& vecOut)
{
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie) && pZombie->getLineID() == nLine) vecOut.push_back(pZombie);
    }
}

// Looks from the cell to the right along its row. With a zombie in column 4, a cell in column 2 is
// reachable if the pearls in columns 3 and 4 are both in state 1; any other state there blocks it.
// The pearl is tested before the zombie of the same column, so a zombie does not hide a blocking
// pearl. A row without living zombies gives false, a cell without a grid true.
bool CGameState_PlantZombie_Ver2::gridCanbeAttack(int nCell)
{
    PZLevelPearlPanelGrid* pGrid = m_pPearlPanel->getGrid(nCell);
    if (!pGrid) return true;
    std::vector<CZombie*> onLine;
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie) && pZombie->getGridLine() == pGrid->row) onLine.push_back(pZombie);
    }
    if (onLine.empty()) return false;
    for (int i = pGrid->column; i <= 9; ++i) {
        if (i > pGrid->column) {
            PZPearl* pPearl = m_pPearlPanel->getPearlByGrid(i, pGrid->row);
            if (pPearl && pPearl->getState() != 1) return false;
        }
        for (CZombie* pZombie : onLine) {
            if (pZombie->getGridX() == i) return true;
        }
    }
    // No zombie stood in the columns searched, though the row has one elsewhere. The cell still
    // counts as reachable unless it lies in the last column.
    return pGrid->column != PZLevelConfig::Columns - 1;
}









