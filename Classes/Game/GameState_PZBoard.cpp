// The zombie defence's board turn: the timed drag (with the tutorial's forced route), the runs
// and their energy, heart healing, the refill in which only undamaged pearls fall, and the board
// services of the heroes' and the zombies' skills.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Audio/AudioManager.h"
#include "Game/BattleRandom.h"
#include "Game/BattleResource.h"
#include "Game/CheckPearlPanel.h"
#include "Game/GameComboInfo.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZPearl.h"
#include "Game/PearlGenerate.h"
#include "Game/Zombie.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

namespace {

const int kPZCell = PZLevelConfig::CellSize;
const int kPZColumns = PZLevelConfig::Columns;
const int kPZRows = PZLevelConfig::Rows;
const int kPZCells = PZLevelConfig::CellCount;
// About 55.4 points around a cell's centre: a drag enters a neighbouring cell only this close.
const float kPZReachSquared = 3069.4736f;
// Points this far off the board's left or bottom edge still count as the edge cell.
const int kPZOffBoard = -107;
const int kPZDragBeginRaise = 36;
const int kDragMoveRaise = 27;
const int kPZDragOpacity = 200;
// Colours 1 to 5 are matched against the heroes' elements; this sixth one feeds
// recoverPearlHP_AllPearl_Ver2 instead, from the last slot of m_nEnergy.
const int kPZHeartColor = 6;
// In points per second, so the flight time of an energy sprite grows with its distance.
const float kPZEnergySpeed = 800.0f;
const float kPZEnergyScale = 0.2f;
const int kFireDamageFlags = 512;
const int kZombieStageKind = 3;

int pzCellColumn(int nCell) { return nCell % kPZColumns; }
int cellLine(int nCell) { return nCell / kPZColumns; }
bool isPZCell(int nCell) { return nCell >= 0 && nCell < kPZCells; }

// Turns a board point into a cell and clamps it on all four sides, so the result is a cell even
// for a finger outside the board. Points count y upwards from the bottom while lines count
// downwards from the top, hence the flip in the last line: the bottom row becomes line kPZRows -
// 1. Anything above the board gives the top line.
int cellAtPoint(int x, int y)
{
    const int nColumn = std::min(kPZColumns - 1, x / kPZCell < 0 || x < kPZOffBoard ? 0 : x / kPZCell);
    const int nRowFromBottom = y / kPZCell < 0 || y < kPZOffBoard ? 0 : y / kPZCell;
    if (nRowFromBottom > kPZRows - 1) return nColumn;
    return nColumn + kPZColumns * (kPZRows - 1 - nRowFromBottom);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The drag

void CGameState_PlantZombie_Ver2::onBtnDragBegan()
{
    // The touch is converted to the board node's own space, because cellAtPoint and the grid
    // positions count from the board's corner.
    auto* pArea = dynamic_cast<KelvoUI::CUINode_ActionBtn*>(findWidget("ActionBtn_Drag"));
    if (!pArea || !m_pBoardNode) return;
    const CCPoint pt = m_pBoardNode->convertToNodeSpace(pArea->getLastTouchPoint());
    dragBeganAt(pt.x, pt.y);
}

void CGameState_PlantZombie_Ver2::onBtnDragMoved()
{
    auto* pArea = dynamic_cast<KelvoUI::CUINode_ActionBtn*>(findWidget("ActionBtn_Drag"));
    if (!pArea || !m_pBoardNode) return;
    // While a move is reported the area holds the finger of the event before; it has already
    // followed the finger, so its shift since then is the finger's.
    CCPoint pt = pArea->getLastTouchPoint();
    const CCRect& rect = pArea->getAbsoluteRect();
    const CCPoint centre = pArea->convertToWorldSpace(ccp(rect.size.width / 2, rect.size.height / 2));
    // If the area's centre has gone from 100 to 112 since the last event, a finger stored at 90 is
    // taken to be at 102.
    pt = ccpAdd(pt, ccpSub(centre, pArea->getCenterPoint()));
    pt = m_pBoardNode->convertToNodeSpace(pt);
    dragMovedTo(pt.x, pt.y);
}

// A free drag ends wherever the finger lifts. A guided drag let go too early is rewound so the
// player can start the route again; a completed one was already ended by dragMovedTo.
void CGameState_PlantZombie_Ver2::onBtnDragEnded()
{
    if (m_nSubState == PZS_Pause) return;
    if (m_nGuideMode != 1) {
        endDragPearl();
    } else if (!m_bRouteComplete) {
        resumeRoute();
    }
}

void CGameState_PlantZombie_Ver2::dragBeganAt(float x, float y)
{
    if (m_nSubState != PZS_RoleRound || m_bDragging) return;
    // Written as a negated comparison so that NaN is refused too. A float outside the int range
    // must not reach the casts below.
    if (!(std::fabs(x) < 1.0e6f && std::fabs(y) < 1.0e6f)) return;
    // The combo count starts afresh with each touch and then adds up over all the tests that
    // follow this drag.
    m_nDragCombos = 0;
    const int nCell = cellAtPoint((int)x, (int)y);
    PZPearl* pPearl = m_pPearlPanel->getPearl(nCell);
    if (!pPearl || !pPearl->isCanSwitch()) return;
    // In a guided battle the route so far gives the position of the next expected cell, so with an
    // empty route the touch must land on the first cell of the sequence.
    if (m_nGuideMode == 1) {
        const size_t n = m_vecDragRoute.size();
        if (n >= m_vecGuideMoveSeq.size() || m_vecGuideMoveSeq[n] != nCell) return;
        if (n + 1 == m_vecGuideMoveSeq.size()) m_bRouteComplete = true;
    }
    // A separate floating pearl shows a copy under the finger, while the real one stays in its
    // grid, marked as dragged, and takes part in the swaps.
    PZPearlData data;
    pPearl->getPearlData(&data);
    m_pDragPearl->setPearlData(&data);
    m_pDragPearl->updateTexture(false);
    m_pDragPearl->setOpacity(kPZDragOpacity);
    m_pDragPearl->setVisible(true);
    pPearl->setOnDrag(true);
    if (PearlGrid* pGrid = m_pPearlPanel->getGrid(nCell)) {
        m_pDragPearl->setPos((float)pGrid->x, (float)(pGrid->y + kPZDragBeginRaise));
    }
    m_nDragCell = nCell;
    // The route includes the starting cell, so a size of 1 means nothing has moved yet;
    // endDragPearl and resumeRoute both rely on this.
    m_vecDragRoute.assign(1, nCell);
    m_fDragTime = 0;
    m_bDragging = true;
    changeSubState(PZS_DragPearl);
}

void CGameState_PlantZombie_Ver2::dragMovedTo(float x, float y)
{
    if (m_nSubState == PZS_Pause || !m_bDragging) return;
    if (!(std::fabs(x) < 1.0e6f && std::fabs(y) < 1.0e6f)) return;
    const int nCell = cellAtPoint((int)x, (int)y);
    // The floating pearl follows the finger on each accepted event, even when the checks below
    // refuse to enter a new cell.
    m_pDragPearl->setPos((float)(int)(x - kPZCell / 2), (float)(int)(y - kDragMoveRaise));
    if (m_nDragCell == -1 || m_nDragCell == nCell || !isMoveValid(m_nDragCell, nCell)) return;
    // The finger is clamped to the board before its distance is measured, so sliding along just
    // outside an edge can still enter the edge cells.
    const int nX = std::min(kPZColumns * kPZCell, std::max(0, (int)x));
    const int nY = std::min(kPZRows * kPZCell, std::max(0, (int)y));
    const float dx = (float)(nX - (pzCellColumn(nCell) * kPZCell + kPZCell / 2));
    const float dy = (float)(nY - ((kPZRows - 1 - cellLine(nCell)) * kPZCell + kPZCell / 2));
    // Squared lengths are compared, which saves the root. Offsets of 39 and 39 give 3042 and enter
    // the cell; 40 and 40 give 3200 and do not. This keeps a diagonal drag from catching the
    // corner of a cell beside its path.
    if (dx * dx + dy * dy > kPZReachSquared) return;
    if (m_nGuideMode == 1) {
        const size_t n = m_vecDragRoute.size();
        // One wrong cell in a guided drag undoes the whole route, not just the last step.
        if (n >= m_vecGuideMoveSeq.size() || m_vecGuideMoveSeq[n] != nCell) {
            resumeRoute();
            return;
        }
        if (n + 1 == m_vecGuideMoveSeq.size()) m_bRouteComplete = true;
    }
    // The dragged pearl trades places with its neighbour, so m_nDragCell must move along with it
    // to keep naming the cell that holds the dragged pearl.
    m_pPearlPanel->switchPearl(m_nDragCell, nCell);
    m_nDragCell = nCell;
    m_vecDragRoute.push_back(nCell);
    // Reaching the last guided cell ends the drag without waiting for the finger to lift. The
    // route is cleared after endDragPearl, which reads its length to tell a real move from an idle
    // touch.
    if (m_nGuideMode == 1 && m_bRouteComplete) {
        endDragPearl();
        m_vecDragRoute.clear();
    }
}

// A step may go to any of the eight neighbours. A finger that jumps two cells between events is
// refused, and the pearl stays where it is until the finger is over a neighbouring cell again.
bool CGameState_PlantZombie_Ver2::isMoveValid(int nFrom, int nTo)
{
    if (!isPZCell(nFrom) || !isPZCell(nTo)) return false;
    PZLevelPearlPanelGrid* pGrid = m_pPearlPanel->getGrid(nTo);
    if (!pGrid || pGrid->hasBlock()) return false;
    PZPearl* pFrom = m_pPearlPanel->getPearl(nFrom);
    PZPearl* pTo = m_pPearlPanel->getPearl(nTo);
    if (!pFrom || !pTo || !pFrom->isCanSwitch() || !pTo->isCanSwitch()) return false;
    return std::abs(pzCellColumn(nFrom) - pzCellColumn(nTo)) <= 1 && std::abs(cellLine(nFrom) - cellLine(nTo)) <= 1;
}

// Refills the time bar and hides its frame, so the next drag starts with a full bar.
void CGameState_PlantZombie_Ver2::hideDragTime()
{
    if (auto* pBar = dynamic_cast<KelvoUI::CUINode_Texture*>(findWidget("Textrue_Progress2"))) {
        pBar->setProgress(1.0f);
        if (CCNode* pFrame = findWidget("Textrue_Progress")) pFrame->setVisible(false);
    }
}

// Calling this twice is harmless: the first call clears m_bDragging, so a finger lifted after the
// drag has already ended changes nothing. The route is kept, since its length decides the next
// sub-state.
void CGameState_PlantZombie_Ver2::endDragPearl()
{
    if (!m_bDragging) return;
    m_bDragging = false;
    m_pDragPearl->setVisible(false);
    if (m_nDragCell != -1) {
        if (PZPearl* pPearl = m_pPearlPanel->getPearl(m_nDragCell)) pPearl->setOnDrag(false);
        m_nDragCell = -1;
        // A drag that moved nothing is no turn.
        changeSubState(m_vecDragRoute.size() < 2 ? PZS_RoleRound : PZS_PearlSwitch);
    }
    hideDragTime();
}

// Cancels a guided drag: returns to the heroes' round and undoes the swaps from last to first. For
// the route 7, 8, 9 it trades 9 with 8, then 8 with 7, which brings the dragged pearl back to 7
// and the others to their old cells.
void CGameState_PlantZombie_Ver2::resumeRoute()
{
    // Besides having nothing to undo, an empty route would make size() - 1 below wrap around to a
    // huge index.
    if (m_vecDragRoute.empty()) return;
    m_bDragging = false;
    m_pDragPearl->setVisible(false);
    if (m_nDragCell != -1) {
        if (PZPearl* pPearl = m_pPearlPanel->getPearl(m_nDragCell)) pPearl->setOnDrag(false);
        m_nDragCell = -1;
        changeSubState(PZS_RoleRound);
    }
    hideDragTime();
    for (size_t i = m_vecDragRoute.size() - 1; i >= 1; --i) {
        PZLevelPearlPanelGrid* pA = m_pPearlPanel->getGrid(m_vecDragRoute[i]);
        PZLevelPearlPanelGrid* pB = m_pPearlPanel->getGrid(m_vecDragRoute[i - 1]);
        if (!pA || !pB) continue;
        // Both pearls are fetched before either changes grid, so the first reassignment cannot
        // affect which pearl the second one moves.
        PZPearl* pPearlA = pA->getPearl();
        PZPearl* pPearlB = pB->getPearl();
        pPearlA->setPearlGrid(pB);
        pPearlB->setPearlGrid(pA);
        pPearlA->setPosByGrid(pB);
        pPearlB->setPosByGrid(pA);
    }
    m_vecDragRoute.clear();
}

// ---------------------------------------------------------------------------------------------
// Runs, energy, healing

void CGameState_PlantZombie_Ver2::testEliminate()
{
    // Energy covers a single test, so it has to be used before the next test wipes it, whereas
    // m_nDragCombos keeps growing across tests.
    std::fill(m_nEnergy, m_nEnergy + 6, 0);
    for (int i = 0; i < kPZCells; ++i) {
        PZPearl* pPearl = m_pPearlPanel->getPearl(i);
        // Cells that are empty or hold a pearl that cannot be eliminated go in as colour 0.
        m_pPearlGenerate->setPearlData(i, pPearl && pPearl->isCanEliminate() ? pPearl->getColor() : 0);
    }
    m_pPearlGenerate->comboTest();
    int nEnergy = m_nPearlEnergy;
    if (m_fTimeAddPearlRecover > 0 && m_nAddPearlRecoverPercent >= 1) {
        // The bonus is rounded down: 10 energy with 25 percent extra gives 12.
        nEnergy = (int)(nEnergy * (m_nAddPearlRecoverPercent + 100) / 100.0);
    }
    std::vector<PearlComboInfo> runs;
    const int n = m_pPearlGenerate->m_nComboCount;
    for (int k = 0; k < n; ++k) {
        const int* pCells = m_pPearlGenerate->getPearlIdxDataInCombo(k);
        const int nCount = pCells ? m_pPearlGenerate->getPearlCountInCombo(k) : 0;
        if (nCount <= 0) continue;
        PearlComboInfo run;
        run.nColor = m_pPearlGenerate->getComboColor(k);
        for (int j = 0; j < nCount; ++j) {
            PZPearl* pPearl = m_pPearlPanel->getPearl(pCells[j]);
            run.vecPearlIdx.push_back(pCells[j]);
            run.vecFactor.push_back(pPearl ? pPearl->getEnhanceFactor() : 1.0f);
            // Each pearl of a run pays the full amount, so four pearls at 12 add 48 to their
            // colour. The range check guards the six slots of m_nEnergy.
            if (run.nColor >= 1 && run.nColor <= 6) m_nEnergy[run.nColor - 1] += nEnergy;
        }
        runs.push_back(run);
    }
    // Added before the check for an empty result, so a test that finds nothing still knows whether
    // an earlier one in this drag matched.
    m_nDragCombos += (int)runs.size();
    if (!runs.empty()) popComboText(m_nDragCombos);
    if (runs.empty()) {
        // A drag that matched nothing: the heroes do not attack, the zombies come at once.
        changeSubState(m_nDragCombos < 1 ? PZS_ZombieRound : PZS_RoleAttack);
        return;
    }
    for (const PearlComboInfo& run : runs) m_levelData.m_comboInfo.m_vecPearlComboInfo.push_back(run);
    CAudioManager::shared()->playSoundEffect(SEI_PearlEliminate, false);
    for (const PearlComboInfo& run : runs) {
        // The sprites take their start points from the grids and are launched before the run's
        // pearls are eliminated.
        dealWithAbsorbEnergy(&run);
        for (int nCell : run.vecPearlIdx) {
            if (PZPearl* pPearl = m_pPearlPanel->getPearl(nCell)) pPearl->eliminate();
        }
    }
    changeSubState(PZS_PearlEliminate);
}

// Sends one sprite from each pearl of the run to each valid hero of the same element, so a run of
// 3 with two such heroes launches 6. This is display only; the energy itself was counted in
// testEliminate.
void CGameState_PlantZombie_Ver2::dealWithAbsorbEnergy(const PearlComboInfo* pCombo)
{
    if (!pCombo || !m_pEffectLayer || pCombo->nColor == kPZHeartColor) return;
    char szEnergy[32];
    snprintf(szEnergy, sizeof(szEnergy), "energy_%d.png", pCombo->nColor);
    for (int nCell : pCombo->vecPearlIdx) {
        PZLevelPearlPanelGrid* pGrid = m_pPearlPanel->getGrid(nCell);
        if (!pGrid) continue;
        CCPoint centre((float)(pGrid->x + kPZCell / 2), (float)(pGrid->y + kPZCell / 2));
        // The board and the effect layer are different nodes, so the point goes through world
        // space. The hero's position is used as it is, in the effect layer's coordinates.
        if (m_pBoardNode) centre = m_pEffectLayer->convertToNodeSpace(m_pBoardNode->convertToWorldSpace(centre));
        for (int i = 0; i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pHero = m_teamLeft->getGameRole(i);
            if (!pHero->isValid() || pHero->getRoleData().Porperty != pCombo->nColor) continue;
            CCSprite* pSprite = CBattleResource::createSprite(szEnergy);
            if (!pSprite) continue;
            m_pEffectLayer->addChild(pSprite);
            pSprite->setPosition(centre);
            pSprite->setAnchorPoint(ccp(0.5f, 0.5f));
            pSprite->setScale(kPZEnergyScale);
            const CCPoint target((float)pHero->getPosX(), (float)pHero->getPosY());
            // A hero 400 points away is reached in half a second. The target is fixed at launch,
            // and the sprite removes itself on arrival.
            const float fTime = ccpDistance(centre, target) / kPZEnergySpeed;
            pSprite->runAction(CCSequence::create(CCMoveTo::create(fTime, target), CCRemoveSelf::create(true), NULL));
        }
    }
}

// Every damaged pearl gets the full heart energy; it is not shared out among them. The result is
// the number of pearls healed, and the sound plays only if there was at least one.
int CGameState_PlantZombie_Ver2::recoverPearlHP_AllPearl_Ver2()
{
    const int nHeal = m_nEnergy[kPZHeartColor - 1];
    if (nHeal < 1) return 0;
    int nHealed = 0;
    for (int i = 0; i < kPZCells; ++i) {
        PZPearl* pPearl = m_pPearlPanel->getPearl(i);
        if (pPearl && pPearl->getHP() < pPearl->getMAXHP()) {
            pPearl->addHP(nHeal, 0);
            ++nHealed;
        }
    }
    if (nHealed > 0) CAudioManager::shared()->playSoundEffect(SEI_PearlHeal, false);
    return nHealed;
}

// ---------------------------------------------------------------------------------------------
// The refill

int CGameState_PlantZombie_Ver2::beginPearlDrop()
{
    // Pearls in state 9 are the free ones, and they are reused for the refill instead of being
    // created anew. With none free the method returns 0 and leaves the sub-state alone, so the
    // caller has to choose what comes next.
    std::vector<PZPearl*> spare;
    for (int i = 0; i < kPZCells; ++i) {
        PZPearl* pPearl = m_pPearlPanel->getPearl(i);
        if (pPearl && pPearl->getState() == 9) spare.push_back(pPearl);
    }
    if (spare.empty()) return 0;
    auto isEmpty = [this](int nColumn, int nLine) {
        PZPearl* pPearl = m_pPearlPanel->getPearlByGrid(nColumn, nLine);
        return !pPearl || pPearl->getState() == 9;
    };
    for (int nColumn = 0; nColumn < kPZColumns; ++nColumn) {
        // Height in cells at which the next new pearl of this column starts. It begins just above
        // the top line and rises by one per new pearl, so they fall stacked and not on top of each
        // other.
        int h = kPZRows;
        for (int nLine = kPZRows - 1; nLine >= 0; --nLine) {
            if (!isEmpty(nColumn, nLine)) continue;
            PZLevelPearlPanelGrid* pTarget = m_pPearlPanel->getGrid(nColumn, nLine);
            PZLevelPearlPanelGrid* pFound = nullptr;
            for (int r = nLine - 1; r >= 0 && !pFound; --r) {
                PZLevelPearlPanelGrid* pGrid = m_pPearlPanel->getGrid(nColumn, r);
                PZPearl* pPearl = pGrid->getPearl();
                if (isEmpty(nColumn, r) || pGrid->hasBlock()) continue;
                // Pearls below full health or in a state other than 0 stay where they are, and
                // whole ones higher up pass them.
                if (pPearl->getHP() >= pPearl->getMAXHP() && pPearl->getState() == 0) pFound = pGrid;
            }
            if (pFound) {
                // The pearl falls; its old cell is taken by the empty pearl, refilled later in the scan.
                PZPearl* pPearl = pFound->getPearl();
                PZPearl* pEmpty = pTarget->getPearl();
                pPearl->setPearlGrid(pTarget);
                if (pEmpty) pEmpty->setPearlGrid(pFound);
                pPearl->drop((float)pFound->x, (float)pFound->y);
                continue;
            }
            PZPearl* pNew = spare.back();
            spare.pop_back();
            // The spare pearl may stand on another cell of the column: they trade grids.
            PZLevelPearlPanelGrid* pOld = static_cast<PZLevelPearlPanelGrid*>(pNew->getPearlGrid());
            // The free list spans the whole board, so the pearl taken may also come from another
            // column. The trade leaves the empty pearl of this cell in the other's place, where it
            // remains available for a later refill.
            PZPearl* pHere = pTarget->getPearl();
            if (pOld && pOld != pTarget && pHere) pHere->setPearlGrid(pOld);
            pNew->resetNormal();
            const PZPearlData data = generatePearlData(nColumn);
            pNew->setPearlData(&data);
            pNew->setPearlGrid(pTarget);
            pNew->drop((float)pTarget->x, (float)(h * kPZCell));
            ++h;
        }
    }
    changeSubState(PZS_PearlDrop);
    return 1;
}

// Makes a new pearl at full health for the given column. Scripted boards from index 1 on are used
// up first, from the bottom cell upwards, in the order in which the refill needs them. A column
// reading 3, 0, 5 from the top yields 5, then a random colour, then 3, and after that the next
// board is tried.
PZPearlData CGameState_PlantZombie_Ver2::generatePearlData(int nColumn)
{
    PZPearlData data;
    data.nHP = data.nMaxHP = m_nPearlMaxHP;
    data.nDefance = m_nPearlDefence;
    data.nDefanceDownFactor = 0;
    data.fEnhanceFactor = 1.0f;
    data.nColor = -1;
    if (m_vecPearlScreen.size() > 1) {
        for (size_t s = 1; s < m_vecPearlScreen.size() && data.nColor == -1; ++s) {
            std::vector<int>& screen = m_vecPearlScreen[s];
            for (int nLine = kPZRows - 1; nLine >= 0; --nLine) {
                const size_t nCell = (size_t)(nColumn + kPZColumns * nLine);
                // A board shorter than the grid is allowed; its absent cells are passed over like
                // used ones.
                if (nCell >= screen.size() || screen[nCell] == -1) continue;
                data.nColor = screen[nCell];
                // Marking the cell as used makes each scripted colour come up once.
                screen[nCell] = -1;
                break;
            }
        }
        if (data.nColor == 0) data.nColor = m_pPearlGenerate->generateColor();
    }
    if (data.nColor == -1) data.nColor = m_pPearlGenerate->generateColor();
    return data;
}

// The checker is given the current panel before each query, so its answer is about the board as it
// stands now.
bool CGameState_PlantZombie_Ver2::canDragEfficiently()
{
    m_pCheckPearlPanel->setPearlPanel(m_pPearlPanel);
    return m_pCheckPearlPanel->canDragEfficiently();
}

void CGameState_PlantZombie_Ver2::offerSurrender()
{
    cc_params params;
    // The window gets these values by position, so their order must match what it reads.
    params.push_back(m_nInstanceType);
    params.push_back(kZombieStageKind);
    params.push_back(m_nLoadedSceneID);
    params.push_back(m_nLoadedInstanceNum);
    CUIWindowManager::shared()->pushUIWnd(E_UIWND_GameSurrender, &params);
}

// ---------------------------------------------------------------------------------------------
// The heroes' pearl protections

void CGameState_PlantZombie_Ver2::setTimeZombieReduceDamage(int nElement, float fTime)
{
    // Elements 1 to 5 map to slots 0 to 4, and hearts have no slot. A time of zero or less
    // switches the effect off.
    if (nElement < 1 || nElement > 5) return;
    m_fTimeZombieReduceDamage[nElement - 1] = fTime;
    m_pPearlPanel->showPropertyDefenceUpEffect(nElement, fTime > 0);
}

float CGameState_PlantZombie_Ver2::getTimeZombieReduceDamage(int nElement) const
{
    return nElement >= 1 && nElement <= 5 ? m_fTimeZombieReduceDamage[nElement - 1] : 0;
}

// A time of zero or less is stored too, which ends the protection without playing the effect.
void CGameState_PlantZombie_Ver2::setTimePearlDodge(float fTime)
{
    m_fTimePearlDodge = fTime;
    if (fTime > 0) m_pPearlPanel->playEffect(14);
}

void CGameState_PlantZombie_Ver2::setTimeAddPearlRecover(float fTime, int nPercent)
{
    m_fTimeAddPearlRecover = fTime;
    m_nAddPearlRecoverPercent = nPercent;
    if (fTime > 0) m_pPearlPanel->playEffect(15);
}

void CGameState_PlantZombie_Ver2::setTimePearlDefenceUp(float fTime, int nValue)
{
    m_fTimePearlDefenceUp = fTime;
    m_nPearlDefenceUpValue = nValue;
    m_pPearlPanel->showDefenceUpEffect(fTime > 0);
}

// Heroes' values are merged field by field, taking the highest of each. 20 percent with 5 to 10
// and 10 percent with 8 to 12 become 20 percent with 8 to 12. A call can therefore never lower a
// value, so a reset must write the fields directly.
void CGameState_PlantZombie_Ver2::setPearDamageReduceInfo(int nChance, int nMin, int nMax)
{
    m_nPearlDamageReduceChance = std::max(m_nPearlDamageReduceChance, nChance);
    m_nPearlDamageReduceMin = std::max(m_nPearlDamageReduceMin, nMin);
    m_nPearlDamageReduceMax = std::max(m_nPearlDamageReduceMax, nMax);
}

// Revival is the last hero's: its values are not merged.
void CGameState_PlantZombie_Ver2::setPearlRelifeInfo(int nChance, int nMin, int nMax)
{
    m_nPearlRelifeChance = nChance;
    m_nPearlRelifeMin = nMin;
    m_nPearlRelifeMax = nMax;
}

// The best hero counts and the percentages do not add up: 15 and 10 give 15.
void CGameState_PlantZombie_Ver2::setPearlDodgePercent(int nPercent)
{
    m_nPearlDodgePercent = std::max(m_nPearlDodgePercent, nPercent);
}

void CGameState_PlantZombie_Ver2::onPearlDied(PZPearl* pPearl)
{
    // Leaving before the draw means that battles without revival take no number from the shared
    // random sequence here.
    if (!pPearl || m_nPearlRelifeChance <= 0) return;
    // A chance of 30 succeeds for remainders 0 to 29.
    if (CBattleRandom::draw() % 100 < m_nPearlRelifeChance) {
        pPearl->relife(CBattleRandom::range(m_nPearlRelifeMin, m_nPearlRelifeMax));
    }
}

// ---------------------------------------------------------------------------------------------
// The zombies' skills on the board

void CGameState_PlantZombie_Ver2::fireBurnPearlLine(int nLine, int nDamage, int nDecayPercent)
{
    if (nLine < 0 || nLine >= kPZRows) return;
    // The fire enters from the right and weakens with each column, whether or not the cell holds a
    // pearl. 100 damage with 20 percent decay deals 100, 80, 64, 51. The factor stays a double and
    // only the dealt damage is cut to a whole number, so rounding does not build up.
    double m = 1.0;
    for (int nColumn = kPZColumns - 1; nColumn >= 0; --nColumn) {
        PZLevelPearlPanelGrid* pGrid = m_pPearlPanel->getGrid(nColumn, nLine);
        pGrid->burnPearl();
        if (PZPearl* pPearl = pGrid->getPearl()) pPearl->receiveDamage(-(int)(nDamage * m), kFireDamageFlags);
        m *= (100 - nDecayPercent) / 100.0;
    }
}

// Mind the argument order: power comes first here, while fireBurnPearlLine takes the line first.
void CGameState_PlantZombie_Ver2::blowPearlLine(int nPower, int nLine)
{
    if (nLine < 0 || nLine >= kPZRows) return;
    for (int nColumn = kPZColumns - 1; nColumn >= 0; --nColumn) m_pPearlPanel->getGrid(nColumn, nLine)->blowPearl(nPower);
}

// Lists the grids column by column, top to bottom within each, and blowRandomPearls depends on
// that order. The result is 1 even when the list is empty, so callers must check the list itself.
int CGameState_PlantZombie_Ver2::findPearsListCanBlow(std::vector<PZLevelPearlPanelGrid*>& vecOut)
{
    vecOut.clear();
    for (int nColumn = 0; nColumn < kPZColumns; ++nColumn) {
        for (int nLine = 0; nLine < kPZRows; ++nLine) {
            PZLevelPearlPanelGrid* pGrid = m_pPearlPanel->getGrid(nColumn, nLine);
            PZPearl* pPearl = pGrid->getPearl();
            if (pPearl && !pPearl->isBlowUp() && pPearl->getHP() > 0) vecOut.push_back(pGrid);
        }
    }
    return 1;
}

void CGameState_PlantZombie_Ver2::blowRandomPearls(int nCount, int nPower)
{
    std::vector<PZLevelPearlPanelGrid*> grids;
    findPearsListCanBlow(grids);
    // An empty list would otherwise make the remainder below divide by zero.
    if (grids.empty() || nCount <= 0) return;
    const int nSize = (int)grids.size();
    const int n = std::min(nCount, nSize);
    const int nStart = CBattleRandom::draw() % nSize;
    // One draw sets the start and the rest follow in list order, wrapping at the end: 10
    // candidates, start 8 and count 4 give 8, 9, 0, 1. Targets are therefore distinct and tend to
    // be neighbours in a column.
    for (int d = 0; d < n; ++d) grids[(nStart + d) % nSize]->blowPearl(nPower);
}

// ---------------------------------------------------------------------------------------------
// Roadblocks

int CGameState_PlantZombie_Ver2::findRoadBlockGenerateIdxInLine(int nLine)
{
    // Gives the column for a new roadblock, or -1 if the line is invalid or already has one, which
    // keeps this search to one block per line. The column is that of the leftmost living zombie:
    // zombies at 4 and 2 give 2. A line without zombies gets the last column.
    if (nLine < 0 || nLine >= kPZRows) return -1;
    for (int nColumn = 0; nColumn < kPZColumns; ++nColumn) {
        if (m_pPearlPanel->getGrid(nColumn, nLine)->hasBlock()) return -1;
    }
    int nBest = kPZColumns - 1;
    for (CZombie* pZombie : m_vecZombies) {
        if (isLivingZombie(pZombie) && pZombie->getGridLine() == nLine && pZombie->getGridX() < nBest) {
            nBest = pZombie->getGridX();
        }
    }
    // A zombie already past the left edge has a negative column, which is raised to 0.
    return std::max(0, nBest);
}

// Tries the line matching the hero's slot first and then the others in random order. The result is
// null if there is no hero or if no line can take a block.
PZLevelPearlPanelGrid* CGameState_PlantZombie_Ver2::findGenerateRoadblock(GameRole* pHero)
{
    if (!pHero) return nullptr;
    const int nOwnLine = pHero->getSlot();
    const int nOwn = findRoadBlockGenerateIdxInLine(nOwnLine);
    if (nOwn != -1) return m_pPearlPanel->getGrid(nOwnLine * kPZColumns + nOwn);
    int lines[kPZRows] = {0, 1, 2, 3, 4};
    for (int i = kPZRows - 1; i >= 0; --i) {
        const int k = CBattleRandom::draw() % (i + 1);
        const int nLine = lines[k];
        lines[k] = lines[i];
        if (nLine == nOwnLine) continue;
        const int nColumn = findRoadBlockGenerateIdxInLine(nLine);
        if (nColumn != -1) return m_pPearlPanel->getGrid(nLine * kPZColumns + nColumn);
    }
    return nullptr;
}
