/*
 * Plays a level by sending the view the touches a finger would make, and starts levels. An update
 * first deals with a result window, then carries on the drag in m_vecPath, and only with neither
 * begins a new drag, from the script or a path chooser. The first cell of a path gets the begin
 * touch, the others a move each, and the last also the end touch; an empty path means no drag is
 * under way. The start methods set up the shared game state in a fixed order and write the
 * pre-battle record last.
 */
#include "Game/FightAutoPlay.h"

#include <cstdlib>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/FightLevelConfig.h"
#include "Game/GameState_Egg.h"
#include "Game/FightLevelPearl.h"
#include "Game/FightLevelPearlPanel.h"
#include "Game/GameState_Fight.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZPearl.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "modules/UIWidget/UINode.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/AIEngine/KelvoAIEngine.h"
#include "modules/time/KVTime.h"
#include "platform/CCEGLView.h"
#include "scene/CCNode.h"

USING_NS_CC;

namespace {

const int kAutoPlayColumns = FightLevelConfig::Columns;
const int kAutoPlayRows = FightLevelConfig::Rows;
const int kAutoPlayCells = FightLevelConfig::CellCount;
enum
{
    kBegin,
    kMove,
    kEnd
};

// Each cell is tried as the left or top end of a line, so looking right and down is enough. The
// col + 2 and r + 2 limits stop a line wrapping over an edge: cells 4, 5 and 6 are adjacent in the
// array, but 6 opens the next row. Colours of 0 or less match nothing.
bool hasLine(const int* c)
{
    for (int r = 0; r < kAutoPlayRows; ++r) {
        for (int col = 0; col < kAutoPlayColumns; ++col) {
            const int i = col + r * kAutoPlayColumns;
            if (c[i] <= 0) continue;
            if (col + 2 < kAutoPlayColumns && c[i] == c[i + 1] && c[i] == c[i + 2]) return true;
            if (r + 2 < kAutoPlayRows && c[i] == c[i + kAutoPlayColumns] && c[i] == c[i + 2 * kAutoPlayColumns]) return true;
        }
    }
    return false;
}

}  // namespace

// Replaces whatever is still queued; a drag already copied into m_vecPath plays on to its end.
void CFightAutoPlay::setScript(const std::vector<std::vector<int>>& vecPaths)
{
    m_script.assign(vecPaths.begin(), vecPaths.end());
}

std::vector<int> CFightAutoPlay::choosePath(const int* pCells, int nAILevel, bool bAskBoardAI)
{
    if (bAskBoardAI) {
        std::vector<int> path;
        KelvoAI::KelvoAIEngine* pEngine = KelvoAI::KelvoAIEngine::sharedAPearArray();
        pEngine->KelvoFillPearlePlate(pCells);
        pEngine->KelvoSetAILevelAndColorPriority(nAILevel, 0);
        pEngine->KelvoOutPutAllMovePathToFormCombo(path);
        // The engine's path is taken only when it has at least two cells and each lies in 0..29;
        // an empty, single-cell or out-of-range answer falls through to the swap search below.
        bool bValid = path.size() >= 2;
        for (int nCell : path) bValid = bValid && nCell >= 0 && nCell < kAutoPlayCells;
        if (bValid) return path;
    }

    // Four of the eight neighbours are enough, because a swap is the same from either side: cell 7
    // with its upper-left neighbour 0 was already tried from 0 as {1, 1}. No step goes up, so row
    // needs only its upper limit checked.
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < kAutoPlayCells; ++i) {
        for (const auto& s : steps) {
            const int col = i % kAutoPlayColumns + s[0];
            const int row = i / kAutoPlayColumns + s[1];
            if (col < 0 || col >= kAutoPlayColumns || row >= kAutoPlayRows) continue;
            const int j = col + row * kAutoPlayColumns;
            int cells[kAutoPlayCells];
            for (int k = 0; k < kAutoPlayCells; ++k) cells[k] = pCells[k];
            std::swap(cells[i], cells[j]);
            if (hasLine(cells)) return {i, j};
        }
    }
    return {0, 1};
}

namespace {

// Counts the run through nCell along its row and its column, the cell included: with two equal
// neighbours on the left and one on the right, across is 1 + 2 + 1 = 4. same answers false off the
// board, which ends each walk at the edge. Colour 0 forms no line.
bool makesZombieLine(const std::vector<int>& c, int nCell)
{
    const int nColumns = PZLevelConfig::Columns, nRows = PZLevelConfig::Rows;
    const int col = nCell % nColumns, row = nCell / nColumns, colour = c[nCell];
    if (colour == 0) return false;
    auto same = [&](int cc, int rr) {
        return cc >= 0 && cc < nColumns && rr >= 0 && rr < nRows && c[rr * nColumns + cc] == colour;
    };
    int across = 1, down = 1;
    for (int k = 1; same(col - k, row); ++k) ++across;
    for (int k = 1; same(col + k, row); ++k) ++across;
    for (int k = 1; same(col, row - k); ++k) ++down;
    for (int k = 1; same(col, row + k); ++k) ++down;
    return across >= 3 || down >= 3;
}

}  // namespace

std::vector<int> CFightAutoPlay::chooseZombiePath(const std::vector<int>& vecColours)
{
    const int nColumns = PZLevelConfig::Columns, nCells = PZLevelConfig::CellCount;
    if ((int)vecColours.size() != nCells) return {0, 1};
    for (int i = 0; i < nCells; ++i) {
        // The right and the lower neighbour, or -1 where there is none: on 7 columns cell 6 has
        // only 13 below it, and cell 30 only 31 beside it. Left and upper pairs were already met
        // from the other cell.
        for (int j : {i % nColumns + 1 < nColumns ? i + 1 : -1, i + nColumns < nCells ? i + nColumns : -1}) {
            if (j < 0 || vecColours[i] == 0 || vecColours[j] == 0 || vecColours[i] == vecColours[j]) continue;
            std::vector<int> c = vecColours;
            std::swap(c[i], c[j]);
            // A new line has to run through one of the two swapped cells, so only these are
            // checked rather than the whole board.
            if (makesZombieLine(c, i) || makesZombieLine(c, j)) return {i, j};
        }
    }
    // No line to make: any move passes the turn, as a player would rather than wait.
    for (int i = 0; i < nCells; ++i) {
        for (int j : {i % nColumns + 1 < nColumns ? i + 1 : -1, i + nColumns < nCells ? i + nColumns : -1}) {
            if (j >= 0 && vecColours[i] != 0 && vecColours[j] != 0) return {i, j};
        }
    }
    return {0, 1};
}

// True tells both update loops to send no drag this frame. m_fResultShown grows only while a
// result window stays on top and returns to zero once it is gone, so the next one gets its full
// pause.
bool CFightAutoPlay::pressResultForward(float dt)
{
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    const int nTop = pWindows->getTopUIWndId();
    if (nTop != E_UIWND_SettleAccounts && nTop != E_UIWND_SettleAccountsFail) {
        m_fResultShown = 0.0f;
        return false;
    }
    // A short look at the result first, as a player takes; then the tap that leaves it.
    m_fResultShown += dt;
    if (m_fResultShown < kResultPause) return true;
    // Reset before the tap: if the window is still on top afterwards, another 1.5 seconds pass and
    // the button is tapped again.
    m_fResultShown = 0.0f;
    CUIWindow* pResult = pWindows->FetchUIWnd(static_cast<E_UIWindowId>(nTop), false);
    KelvoUI::CUINode* pButton = pResult ? pResult->getUINodeByName("Button_Forward") : nullptr;
    if (!pButton) {
        CCLog("CFightAutoPlay::pressResultForward: the result window %d has no forward button", nTop);
        return true;
    }
    const CCSize size = pButton->getContentSize();
    tapAt(pButton->convertToWorldSpace(ccp(size.width * 0.5f, size.height * 0.5f)));
    CCLog("CFightAutoPlay: the result window's forward button pressed");
    return true;
}

void CFightAutoPlay::tapAt(const CCPoint& world)
{
    CCEGLView* pView = CCEGLView::sharedOpenGLView();
    if (!pView) return;
    const float fHeight = CCDirector::sharedDirector()->getWinSize().height;
    int nId = 0;
    float x = world.x * pView->getScaleX() + pView->getViewPortRect().origin.x;
    float y = (fHeight - world.y) * pView->getScaleY() + pView->getViewPortRect().origin.y;
    pView->handleTouchesBegin(1, &nId, &x, &y);
    pView->handleTouchesEnd(1, &nId, &x, &y);
}

// Aims at the middle of the cell in the panel's space, where rows count from the top but y grows
// upwards. Cell 8 is column 2, row 1: x = 2 * 108 + 54 = 270 and y = (5 - 1 - 1) * 108 + 54 = 378.
void CFightAutoPlay::touch(int nPhase, int nCell)
{
    CGameState_Fight* pFight = CGameState_Fight::shared();
    CCNode* pPanel = pFight->getPanel()->getPanelNode();
    if (!pPanel) return;
    const CCPoint centre((float)((nCell % kAutoPlayColumns) * FightLevelConfig::CellSize + FightLevelConfig::CellSize / 2),
                         (float)((kAutoPlayRows - 1 - nCell / kAutoPlayColumns) * FightLevelConfig::CellSize +
                                 FightLevelConfig::CellSize / 2));
    touchView(nPhase, pPanel->convertToWorldSpace(centre));
}

// Works as touch does, but on the 7-column zombie grid, where cell 8 is column 1, row 1.
void CFightAutoPlay::touchZombieBoard(int nPhase, int nCell)
{
    CCNode* pBoard = CGameState_PlantZombie_Ver2::shared()->getBoardNode();
    if (!pBoard) return;
    const CCPoint centre(
        (float)((nCell % PZLevelConfig::Columns) * PZLevelConfig::CellSize + PZLevelConfig::CellSize / 2),
        (float)((PZLevelConfig::Rows - 1 - nCell / PZLevelConfig::Columns) * PZLevelConfig::CellSize +
                PZLevelConfig::CellSize / 2));
    touchView(nPhase, pBoard->convertToWorldSpace(centre));
}

// Each phase uses touch id 0, because the view matches moves and the end to their begin by id; a
// different id would break the drag apart.
void CFightAutoPlay::touchView(int nPhase, const CCPoint& world)
{
    CCEGLView* pView = CCEGLView::sharedOpenGLView();
    if (!pView) return;
    // GL points (y up) to the view's frame pixels (y down), as the platform hands touches in.
    const float fHeight = CCDirector::sharedDirector()->getWinSize().height;
    int nId = 0;
    float x = world.x * pView->getScaleX() + pView->getViewPortRect().origin.x;
    // The flip comes before the scaling because y is still in GL points here. With a window height
    // of 960, a scale of 0.5 and a viewport origin of 20, world y 240 becomes (960 - 240) * 0.5 +
    // 20 = 380.
    float y = (fHeight - world.y) * pView->getScaleY() + pView->getViewPortRect().origin.y;
    if (nPhase == kBegin) pView->handleTouchesBegin(1, &nId, &x, &y);
    if (nPhase == kMove) pView->handleTouchesMove(1, &nId, &x, &y);
    if (nPhase == kEnd) pView->handleTouchesEnd(1, &nId, &x, &y);
}

// A drag under way is carried on before the sub-state is looked at, so it still gets its end touch
// if the role round has passed meanwhile.
void CFightAutoPlay::updateZombies(float dt)
{
    if (pressResultForward(dt)) return;
    if (!m_vecPath.empty()) {
        // Counts frames since the last touch and acts on the third. For path {4, 5} the begin
        // touch goes out on frame 0, the move to 5 on frame 3 and the end on frame 6.
        if (++m_nRest < kZombieFramesPerCell) return;
        m_nRest = 0;
        if (m_nNext < m_vecPath.size()) {
            touchZombieBoard(kMove, m_vecPath[m_nNext++]);
        } else {
            touchZombieBoard(kEnd, m_vecPath.back());
            m_vecPath.clear();
        }
        return;
    }
    CGameState_PlantZombie_Ver2* pState = CGameState_PlantZombie_Ver2::shared();
    PZLevelPearlPanel* pPanel = pState->getPearlPanel();
    if (pState->getSubState() != PZS_RoleRound || !pPanel) return;
    if (!m_script.empty()) {
        // The drag leaves the script here, so one that fails to take its pearl is not tried again.
        m_vecPath = m_script.front();
        m_script.pop_front();
    } else {
        // Failed cells are remembered for one round only, since a zombie that covered a cell may
        // have moved by the next.
        if (pState->getCurRound() != m_nUntouchableRound) {
            m_setUntouchable.clear();
            m_nUntouchableRound = pState->getCurRound();
        }
        std::vector<int> colours(PZLevelConfig::CellCount, 0);
        for (int i = 0; i < PZLevelConfig::CellCount; ++i) {
            PZPearl* p = pPanel->getPearl(i);
            // A blocked cell takes no pearl, and a cell a touch could not start on this turn
            // (a zombie standing over it takes the finger) is left alone.
            PZLevelPearlPanelGrid* pGrid = pPanel->getGrid(i);
            const bool bUsable = p && p->isCanSwitch() && pGrid && !pGrid->hasBlock() && !m_setUntouchable.count(i);
            colours[i] = bUsable ? p->getColor() : 0;
        }
        m_vecPath = chooseZombiePath(colours);
    }
    if (m_vecPath.empty()) return;
    // Counted before the touch is tested, so attempts that take no pearl count too.
    ++m_nDragCount;
    touchZombieBoard(kBegin, m_vecPath[0]);
    m_nNext = 1;
    m_nRest = 0;
    // Read straight after the begin touch, so this relies on the view having passed the touch to
    // the board before the call returned.
    if (!pState->isDragging()) {
        // The finger did not take the pearl: lift it and choose again without that cell, as
        // a player would. When every cell has failed, start over rather than stop playing.
        touchZombieBoard(kEnd, m_vecPath[0]);
        m_setUntouchable.insert(m_vecPath[0]);
        if ((int)m_setUntouchable.size() >= PZLevelConfig::CellCount) m_setUntouchable.clear();
        m_vecPath.clear();
    }
}

// hasShared is asked first so that shared() is not called before a manager exists. The fight moves
// one cell a frame with no rest: path {7, 8} is begun, moved and ended on three frames in a row.
void CFightAutoPlay::update(float dt)
{
    if (CGameStateManager::hasShared() &&
        CGameStateManager::shared()->getCurrentGameStateType() == eGameState_PlantZombie) {
        updateZombies(dt);
        return;
    }
    if (!CGameStateManager::hasShared() ||
        CGameStateManager::shared()->getCurrentGameStateType() != eGameState_Fight) {
        m_fResultShown = 0.0f;
        return;
    }
    if (pressResultForward(dt)) return;
    CGameState_Fight* pFight = CGameState_Fight::shared();
    if (!m_vecPath.empty()) {
        if (m_nNext < m_vecPath.size()) {
            touch(kMove, m_vecPath[m_nNext++]);
        } else {
            touch(kEnd, m_vecPath.back());
            m_vecPath.clear();
        }
        return;
    }
    if (pFight->getSubState() != FSS_PlayerInput) return;
    if (!m_script.empty()) {
        m_vecPath = m_script.front();
        m_script.pop_front();
    } else {
        int cells[kAutoPlayCells];
        for (int i = 0; i < kAutoPlayCells; ++i) cells[i] = pFight->getPanel()->getPearl(i)->getColor();
        m_vecPath = choosePath(cells, 5, m_bUseBoardAI);
    }
    if (m_vecPath.empty()) return;
    ++m_nDragCount;
    touch(kBegin, m_vecPath[0]);
    m_nNext = 1;
}

SC_CombatTeam CFightAutoPlay::makeTeam(const std::vector<int>& vecHeroIds, int nLevel)
{
    SC_CombatTeam team;
    for (size_t i = 0; i < vecHeroIds.size(); ++i) {
        const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionByID(vecHeroIds[i]);
        if (!pHero) {
            CCLog("CFightAutoPlay::makeTeam: no hero definition %d, position %zu left empty", vecHeroIds[i], i + 1);
            continue;
        }
        SC_CombatTeamMember m;
        // The position follows the place in the id list, not the number of heroes found: if the
        // second of three ids has no definition, Members holds two entries, at positions 1 and 3.
        m.Position = (int)i + 1;
        m.SkillDefinitionID = pHero->SkillDefinitionID;
        m.SkillLevel = pHero->SkillLevel;
        m.HP = CTNMathMethod::getHP(pHero->BaseHP, pHero->HPStep, nLevel, pHero->MinLevel);
        m.Attack = CTNMathMethod::getAttackPower(pHero->BaseAttackPower, pHero->AttackPowerStep, nLevel, pHero->MinLevel);
        m.Restore = CTNMathMethod::getRestoreHP(pHero->BaseRestoreHP, pHero->RestoreHPStep, nLevel, pHero->MinLevel);
        m.Defense =
            CTNMathMethod::getDefensePower(pHero->BaseDefensePower, pHero->DefensePowerStep, nLevel, pHero->MinLevel);
        m.Porperty = pHero->Porperty;
        m.HeroName = pHero->HeroName;
        m.Level = nLevel;
        m.Stars = pHero->MinStars;
        m.HeroAnimation = pHero->HeroAnimation;
        m.AnimationDirection = pHero->AnimationDirection;
        m.ReleaseSkillSound = pHero->ReleaseSkillSound;
        m.BulletFlyingTime = pHero->BulletFlyingTime;
        m.BulletDefinitionID = pHero->BulletDefinitionID;
        m.ShootPointX = pHero->ShootPointX;
        m.ShootPointY = pHero->ShootPointY;
        m.MeleeUnit = pHero->MeleeUnit;
        m.ShrinkRatio = pHero->ShrinkRatio;
        m.UpwardOffset = pHero->UpwardOffset;
        team.Members.push_back(m);
    }
    return team;
}

// Wave stages are looked up first, so a stage found there never reaches the boss lookup. Both
// kinds are checked before anything is changed, so an unknown stage leaves the game state and the
// team as they were.
bool CFightAutoPlay::startStage(int nSceneID, int nInstanceNum, const SC_CombatTeam& team)
{
    CInstanceData* pInstances = CInstanceData::shared();
    if (CAttackZQStage* pWaves = pInstances->getCAttackZQStage(nSceneID, nInstanceNum)) {
        return startWaveStage(pWaves, nSceneID, nInstanceNum, team);
    }
    CAttackBossStage* pStage = pInstances->getCAttackBossStage(nSceneID, nInstanceNum);
    const SC_TNInstanceScene* pScene = CDefinitionData::shared()->getSCTNInstanceScene(nSceneID);
    if (!pStage || !pStage->pSCTNInstance) {
        CCLog("CFightAutoPlay::startStage: no boss stage %d of scene %d", nInstanceNum, nSceneID);
        return false;
    }
    CGameState_Fight* pFight = CGameState_Fight::shared();
    pFight->getCombatTeam() = team;
    // The team is in place before this change, which builds the screen, and the awards and
    // instance type before loadLevel; keep that order.
    CGameStateManager::shared()->changeToGameState(eGameState_Fight);
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> vecAwards;
    pInstances->getVecInstanceSyncAwardData(pStage, nGold, vecAwards);
    pFight->setAwardData(vecAwards);
    pFight->setAwardGold(nGold);
    // Scene rows come with the instance map; without one the stage is a normal dungeon stage.
    pFight->setInstanceType(pScene ? pScene->InstanceType : 1);
    pFight->setAwardExp(pStage->pSCTNInstance->ExpEarn);
    // A refused level sends the game on to the run state instead of leaving it in a fight without
    // a level, and returns before the pre-battle record is written.
    if (!pFight->loadLevel(nSceneID, nInstanceNum)) {
        CCLog("CFightAutoPlay::startStage: stage %d of scene %d did not start", nInstanceNum, nSceneID);
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        return false;
    }
    // The record's play time is the local clock when the battle was entered, as the team
    // window gives it.
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    CInstanceSyncData::shared()->saveRecordBeforeBattle_Instance(pStage->pSCTNInstance->TNInstanceID.c_str(), 0,
                                                                 (int)nNow, pStage->pSCTNInstance->StaminaNeeded);
    return true;
}

// startStage has already found pStage, so only its record is tested here. The steps match the boss
// path, with the zombie state in place of the fight.
bool CFightAutoPlay::startWaveStage(CAttackZQStage* pStage, int nSceneID, int nInstanceNum, const SC_CombatTeam& team)
{
    if (!pStage->pSCTNInstance) {
        CCLog("CFightAutoPlay::startStage: monster-wave stage %d of scene %d has no stage record", nInstanceNum, nSceneID);
        return false;
    }
    CInstanceData* pInstances = CInstanceData::shared();
    const SC_TNInstanceScene* pScene = CDefinitionData::shared()->getSCTNInstanceScene(nSceneID);
    CGameState_PlantZombie_Ver2* pZombies = CGameState_PlantZombie_Ver2::shared();
    pZombies->getCombatTeam() = team;
    CGameStateManager::shared()->changeToGameState(eGameState_PlantZombie);
    int nGold = 0;
    std::vector<SC_InstanceSync_AwardData> vecAwards;
    pInstances->getVecInstanceSyncAwardData(pStage, nGold, vecAwards);
    pZombies->setAwardData(vecAwards);
    pZombies->setAwardGold(nGold);
    pZombies->setInstanceType(pScene ? pScene->InstanceType : 1);
    pZombies->setAwardExp(pStage->pSCTNInstance->ExpEarn);
    if (!pZombies->loadLevel(nSceneID, nInstanceNum)) {
        CCLog("CFightAutoPlay::startStage: monster-wave stage %d of scene %d did not start", nInstanceNum, nSceneID);
        CGameStateManager::shared()->changeToGameState(eGameState_Run);
        return false;
    }
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    CInstanceSyncData::shared()->saveRecordBeforeBattle_Instance(pStage->pSCTNInstance->TNInstanceID.c_str(), 0,
                                                                 (int)nNow, pStage->pSCTNInstance->StaminaNeeded);
    return true;
}

bool CFightAutoPlay::startCoinLevel(int nActDiffDefinitionID, int nWhichWeek)
{
    // Looked up before the state change, so an unknown level leaves the current screen alone. The
    // outcome of loadSCActLevel is not read, so the returned value rests on this lookup.
    if (!CInstanceData::shared()->getSCActGlodenCoinDefinition(nActDiffDefinitionID, nWhichWeek)) {
        CCLog("CFightAutoPlay::startCoinLevel: no gold-coin level of difficulty %d, week %d", nActDiffDefinitionID,
              nWhichWeek);
        return false;
    }
    CGameStateManager::shared()->changeToGameState(eGameState_Egg);
    CGameState_Egg* pEgg = CGameState_Egg::shared();
    pEgg->setAwardGold(0);
    pEgg->setInstanceType(3);
    pEgg->setAwardExp(0);
    pEgg->loadSCActLevel(nActDiffDefinitionID, nWhichWeek);
    long nNow = 0;
    KelvoHelper::CKVTime::getLocalTime(&nNow);
    // An activity level is recorded by difficulty and week instead of an instance id, and no
    // stamina cost is passed.
    CInstanceSyncData::shared()->saveRecordBeforeBattle_ActIns(nActDiffDefinitionID, nWhichWeek, 0, (int)nNow);
    return true;
}
