// The egg puzzle's board turn: the drag, the board check with the bombs that combo shapes make,
// the counting of eliminations, the blasts and the refill.
#include <algorithm>
#include <cstdlib>

#include "Audio/AudioManager.h"
#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/GameState_Egg.h"
#include "Game/PearlGenerate.h"
#include "Game/PearlShapeTest.h"

using namespace EggLevelConfig;

namespace {
// The squared distance from a neighbour's centre within which the finger takes it (about 55 px).
const float kSwitchRadiusSq = 3069.4736f;
// The floating pearl sits this far above the finger, and a drag's start this far above its cell.
const int kFloatAboveFinger = 27;
const int kDragEventRise = 36;

// The pearl type a shape of the shape tester makes; 0 for none.
int bombTypeOfShape(int nShape)
{
    // Shape and type numbers are two different scales: shapes 2 and 3 trade places, so a shape
    // number must not be passed on as a type. bombExplode reads the result: 3 clears row and
    // column, 2 the surrounding 3x3 block, 6 the row and 7 the column.
    switch (nShape) {
    case 2: return 3;
    case 3: return 2;
    case 6: return 6;
    case 7: return 7;
    default: return 0;
    }
}

int clampCell(int n, int nMax) { return n < 0 ? 0 : (n > nMax ? nMax : n); }
}  // namespace

// Point y grows upward from the board's bottom edge while rows count down from the top, so the
// height in cells is turned round. A y inside the lowest cell gives height 0 and row Rows - 1.
// Points off the board land on the nearest edge cell, so the result is a valid index.
int CGameState_Egg::pointToCell(float x, float y)
{
    const int nColumn = clampCell((int)(x / CellSize), Columns - 1);
    const int nHeight = std::max(0, (int)(y / CellSize));
    if (nHeight > Rows - 1) return nColumn;
    return nColumn + (Rows - 1 - nHeight) * Columns;
}

void CGameState_Egg::setTouchPoint(float x, float y)
{
    m_fTouchX = x;
    m_fTouchY = y;
}

void CGameState_Egg::onBtnDragBegan()
{
    pollFinger();
    dragBeganAt(m_fTouchX, m_fTouchY);
}

void CGameState_Egg::onBtnDragMoved()
{
    pollFinger();
    dragMovedTo(m_fTouchX, m_fTouchY);
}
void CGameState_Egg::onBtnDragEnded() { endDragPearl(true); }

bool CGameState_Egg::dragBeganAt(float x, float y)
{
    if (m_nSubState != 3 || !limitLeft()) return false;
    const int nCell = pointToCell(x, y);
    EggPearl* pPearl = m_pPanel->getPearl(nCell);
    if (!pPearl || !pPearl->isCanSwitch() || m_pPanel->getBlockType(nCell) != 0) return false;
    EggLevelGrid* pGrid = m_pPanel->getGrid(nCell);
    stGameEvent event{};
    event.nType = 2;
    event.nParam1 = pGrid->x;
    event.nParam2 = pGrid->y + kDragEventRise;
    event.nParam3 = nCell;
    return onEvent_BeginPearlDrag(&event);
}

// The board's pearl stays in its cell, marked as dragged, and m_pDragPearl floats as its copy.
// dragMovedTo shifts the marked pearl from cell to cell, and endDragPearl writes the copy back
// into the cell where it ended.
bool CGameState_Egg::onEvent_BeginPearlDrag(stGameEvent* pEvent)
{
    if (!pEvent) return false;
    EggPearl* pPearl = m_pPanel->getPearl(pEvent->nParam3);
    if (!pPearl) return false;
    EggPearlData data;
    pPearl->getPearlData(&data);
    m_pDragPearl->setPearlData(&data);
    m_pDragPearl->setVisible(true);
    m_pDragPearl->setOpacity(200);
    pPearl->setOnDrag(true);
    m_pDragPearl->setPos((float)pEvent->nParam1, (float)(pEvent->nParam2 + kFloatAboveFinger));
    m_nDragCell = pEvent->nParam3;
    m_nSwitchCount = 0;
    // Gold is worked out as m_nGoldBase plus calGold_ver2 over the gathered combos; clearing them
    // at the start of a turn keeps the last turn's combos from being paid again.
    m_levelData.clearComboInfo();
    if (m_nSubState != 4) setSubState(4, true);
    return true;
}

void CGameState_Egg::dragMovedTo(float x, float y)
{
    const int w = pointToCell(x, y);
    m_pDragPearl->setPos((float)(int)(x - HalfPearlWidth), (float)(int)(y - kFloatAboveFinger));
    if (m_nDragCell < 0 || m_nDragCell >= CellCount || w == m_nDragCell || m_pPanel->getBlockType(w) != 0) return;
    const int nColumn = w % Columns, nRow = w / Columns;
    if (std::abs(nColumn - m_nDragCell % Columns) > 1 || std::abs(nRow - m_nDragCell / Columns) > 1) return;
    // The point is pulled onto the board before measuring, so a finger slightly past the edge, say
    // at x = -20, counts as x = 0 and can still take an edge cell.
    const float px = std::min((float)(int)std::max(x, 0.0f), (float)(Columns * CellSize));
    const float py = std::min((float)(int)std::max(y, 0.0f), (float)(Rows * CellSize));
    const float dx = px - (nColumn * CellSize + HalfPearlWidth);
    const float dy = py - ((Rows - 1 - nRow) * CellSize + HalfPearlHeight);
    // Offsets of 40 and 38 give 1600 + 1444 = 3044 and swap; 40 and 40 give 3200 and do not.
    if (dx * dx + dy * dy > kSwitchRadiusSq) return;
    m_pPanel->switchPearl(w, m_nDragCell);
    m_nDragCell = w;
    ++m_nSwitchCount;
    m_nDragTimerRunning = 1;
}

void CGameState_Egg::endDragPearl(bool bFinished)
{
    if (m_nSubState != 4) return;
    m_pDragPearl->setVisible(false);
    if (m_pUI) showWidget("Textrue_Progress", false);
    if (m_nDragCell >= 0) {
        EggPearl* pPearl = m_pPanel->getPearl(m_nDragCell);
        EggPearlData data;
        m_pDragPearl->getPearlData(&data);
        data.nOnDrag = 0;
        pPearl->setPearlData(&data);
        pPearl->setOpacity(255);
        m_pPanel->setGridEmpty(m_nDragCell, 0);
        // A touch without a swap is free and returns to sub-state 3. After a swap with bFinished
        // false the step is still charged, but the sub-state is not advanced to 6 here.
        if (m_nSwitchCount >= 1) {
            // Every finished drag costs a step, whatever the level limits.
            m_levelData.m_nStepLeft -= 1;
            if (m_levelData.m_nLimitType == 1) updateLimitInfoUI();
            if (bFinished) setSubState(6, false);
        } else {
            setSubState(3, true);
        }
        m_nDragCell = -1;
        m_nDragTimerRunning = 0;
    }
}

// Runs one round of the chain: every combo found is recorded first, then its cells are eliminated,
// and true tells the caller that sub-state 7 has begun. Without a combo the turn is over and false
// comes back.
bool CGameState_Egg::testEliminate()
{
    std::vector<PearlComboInfo> vecCombo;
    calEliminateInfo(vecCombo);
    if (!vecCombo.empty()) {
        for (const PearlComboInfo& combo : vecCombo) m_levelData.addPearlComboInfo(&combo);
        CAudioManager::shared()->playSoundEffect(SEI_PearlEliminate, false);
        for (const PearlComboInfo& combo : vecCombo) {
            for (int nCell : combo.vecPearlIdx) eliminatePearl(nCell);
        }
        setSubState(7, false);
        // Set from the base, not added to the current gold, because the combos pile up over a
        // chain. With a base of 100 and calGold_ver2 giving 30 and later 50, the gold goes to 130
        // and then 150, not 180.
        m_levelData.m_nGold = m_nGoldBase + m_levelData.calGold_ver2();
        updateObjectInfoUI();
        return true;
    }
    m_nGoldBase = m_levelData.m_nGold;
    afterCheckWithoutCombo();
    return false;
}

void CGameState_Egg::afterCheckWithoutCombo()
{
    // A limit type outside 1 to 3 never runs out (limitLeft), so such a round goes back to the
    // player's turn instead of sticking after its first move.
    if (!limitLeft()) setBonusMode(true);
    else if (m_nSubState != 3) setSubState(3, true);
}

// Appends to vecCombo without clearing it. The board's colours are copied into the generator, its
// combo test runs, and the cells of each combo are copied out; then bombs are placed while the
// pearls are still at rest, before testEliminate eliminates those cells.
void CGameState_Egg::calEliminateInfo(std::vector<PearlComboInfo>& vecCombo)
{
    for (int i = 0; i < CellCount; ++i) {
        EggPearl* pPearl = m_pPanel->getPearl(i);
        // A blocked cell, or a pearl in motion or already eliminated, goes in as colour 0 and so
        // takes no part in a combo.
        const bool bFree = m_pPanel->getBlockType(i) == 0 && pPearl->getState() == 0;
        m_pPearlGenerate->setPearlData(i, bFree ? pPearl->getColor() : 0);
    }
    m_pPearlGenerate->comboTest();
    for (int i = 0; i < m_pPearlGenerate->m_nComboCount; ++i) {
        const int* pCells = m_pPearlGenerate->getPearlIdxDataInCombo(i);
        if (!pCells) continue;
        PearlComboInfo info;
        info.nColor = m_pPearlGenerate->getComboColor(i);
        info.vecPearlIdx.assign(pCells, pCells + m_pPearlGenerate->getPearlCountInCombo(i));
        vecCombo.push_back(info);
    }
    if (!m_levelData.m_nBombFlag || vecCombo.empty()) return;
    for (const PearlComboInfo& combo : vecCombo) {
        const int nShapes = m_pPearlShapeTest->shapeTest(combo.vecPearlIdx.data(), (int)combo.vecPearlIdx.size());
        for (int j = 0; j < nShapes; ++j) {
            const int nType = bombTypeOfShape(m_pPearlShapeTest->getBombType(j));
            EggPearl* pPearl = m_pPanel->getPearl(m_pPearlShapeTest->getBombPos(j));
            // bombGenerate acts only on a normal pearl at rest, so a cell is made a bomb once.
            if (nType != 0 && pPearl) pPearl->bombGenerate(nType);
        }
    }
}

void CGameState_Egg::eliminatePearl(int nCell)
{
    EggPearl* pPearl = m_pPanel->getPearl(nCell);
    if (!pPearl) return;
    // Read before eliminate(), which may change the state, so that a bomb already going off is not
    // counted as a live one.
    const bool bLiveBomb = pPearl->isBomb() && pPearl->getState() == 0;
    pPearl->eliminate();
    const int nColor = pPearl->getColor();
    if (nColor < 1 || nColor > 6) return;
    m_levelData.m_nPearlEliminated[nColor - 1] += 1;
    if (bLiveBomb) m_levelData.m_nBombEliminated[nColor - 1] += 1;
}

void CGameState_Egg::bombExplode(int nCell)
{
    EggPearl* pPearl = m_pPanel->getPearl(nCell);
    if (!pPearl) return;
    const int nType = pPearl->getPearlType();
    if (!pPearl->bombExplode()) return;
    const int c = nCell % Columns, r = nCell / Columns;
    const bool bColumnBeam = nType == 3 || nType == 5 || nType == 7;
    const bool bRowBeam = nType == 3 || nType == 4 || nType == 6;
    if (bColumnBeam) addBlastSprite(c * CellSize + HalfPearlWidth, (float)((Rows - 1 - r) * CellSize), false);
    if (bRowBeam) addBlastSprite((float)(c * CellSize), (Rows - 1 - r) * CellSize + HalfPearlHeight, true);
    std::vector<int> vecCells;
    if (nType == 2) {
        // Clipped at the board's edges: a bomb in a corner reaches 4 cells, one on an edge 6.
        for (int row = r - 1; row <= r + 1; ++row) {
            for (int col = c - 1; col <= c + 1; ++col) {
                if (row >= 0 && row < Rows && col >= 0 && col < Columns) vecCells.push_back(row * Columns + col);
            }
        }
    }
    if (nType == 3 || nType == 4 || nType == 6) {
        for (int col = 0; col < Columns; ++col) vecCells.push_back(r * Columns + col);
    }
    if (nType == 3 || nType == 5 || nType == 7) {
        for (int row = 0; row < Rows; ++row) vecCells.push_back(row * Columns + c);
    }
    PearlEliminateByBomb blast;
    for (int nIdx : vecCells) {
        EggPearl* pHit = m_pPanel->getPearl(nIdx);
        // Only plain pearls at rest enter the gold record, with the colour read before the
        // elimination. Bombs and pearls already going are still passed to eliminatePearl.
        if (pHit->getPearlType() == 0 && pHit->getState() == 0) {
            blast.vecPearlIdx.push_back(nIdx);
            blast.vecColor.push_back(pHit->getColor());
        }
        eliminatePearl(nIdx);
    }
    if (!blast.vecPearlIdx.empty()) {
        m_levelData.addPearlEliminateByBombInfo(&blast);
        m_levelData.m_nGold = m_nGoldBase + m_levelData.calGold_ver2();
    }
}

// Refills column by column from the bottom up. A hole takes the nearest unblocked pearl above it,
// which leaves a new hole further up; when none is left, an eliminated pearl object is reused as a
// new one. Returns false if there was nothing to fill.
bool CGameState_Egg::beginPearlDrop()
{
    bool bEliminated[CellCount];
    std::vector<EggPearl*> vecSpare;
    for (int i = 0; i < CellCount; ++i) {
        // A snapshot, since pearls change grids during the loop: bEliminated is kept up to date by
        // hand and tells which cells are still holes.
        bEliminated[i] = m_pPanel->getPearl(i)->getState() == 9;
        if (bEliminated[i]) vecSpare.push_back(m_pPanel->getPearl(i));
    }
    bool bMoved = false;
    for (int col = 0; col < Columns; ++col) {
        // Start height of the column's new pearls in cells. The first begins at Rows * CellSize,
        // just above the board, the second one cell higher, so they fall without overlapping.
        int h = Rows;
        for (int row = Rows - 1; row >= 0; --row) {
            const int t = row * Columns + col;
            if (!bEliminated[t] || m_pPanel->getBlockType(t) != 0) continue;
            bMoved = true;
            EggLevelGrid* pTarget = m_pPanel->getGrid(t);
            int nFrom = -1;
            for (int above = row - 1; above >= 0 && nFrom < 0; --above) {
                const int s = above * Columns + col;
                if (!bEliminated[s] && m_pPanel->getBlockType(s) == 0) nFrom = s;
            }
            if (nFrom >= 0) {
                EggLevelGrid* pSource = m_pPanel->getGrid(nFrom);
                EggPearl* pPearl = m_pPanel->getPearl(nFrom);
                pPearl->setPearlGrid(pTarget);
                pPearl->drop((float)pSource->x, (float)pSource->y);
                bEliminated[nFrom] = true;
                bEliminated[t] = false;
                continue;
            }
            if (vecSpare.empty()) continue;
            EggPearl* pPearl = vecSpare.back();
            vecSpare.pop_back();
            pPearl->setPearlGrid(pTarget);
            if (m_levelData.m_nLimitType != 3 || m_levelData.m_nBeadLeft >= 1) {
                pPearl->resetNormal();
                pPearl->setColor(m_pPearlGenerate->generateColor());
                pPearl->setPearlType(0);
                pPearl->setOnDrag(false);
                pPearl->drop((float)pTarget->x, (float)(h * CellSize));
                ++h;
                if (m_levelData.m_nLimitType == 3) m_levelData.m_nBeadLeft -= 1;
            } else {
                // Out of beads: the cell stays empty, an eliminated pearl no combo can use.
                pPearl->setPos((float)pTarget->x, (float)pTarget->y);
            }
        }
    }
    if (!bMoved) return false;
    if (m_levelData.m_nLimitType == 3) updateLimitInfoUI();
    if (m_nSubState != 5) setSubState(5, false);
    return true;
}
