/*
 * Searches the board for a cluster of touching pearls worth dragging. canDragEfficiently() starts
 * a flood fill at each cell in turn, checkPearl() gathers the region and its colour counts, and
 * isConjointPearlEffective() judges it before the next start clears both. The visited flags last
 * for the whole check, so no cell is gathered twice.
 */
#include "Game/CheckPearlPanel.h"

#include <algorithm>

#include "Game/PZLevelConfig.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZPearl.h"

namespace {

const int kPanelColumns = PZLevelConfig::Columns;
const int kPanelCells = PZLevelConfig::CellCount;

}  // namespace

CCheckPearlPanel::CCheckPearlPanel() : m_pPanel(nullptr), m_vecVisited(kPanelCells, 0), m_vecColorCount(6, 0) {}

bool CCheckPearlPanel::canDragEfficiently()
{
    if (!m_pPanel) return false;
    m_vecVisited.assign(kPanelCells, 0);
    for (int nCell = 0; nCell < kPanelCells; ++nCell) {
        m_vecRegion.clear();
        m_vecColorCount.assign(6, 0);
        checkPearl(nCell);
        if (isConjointPearlEffective()) return true;
    }
    return false;
}

void CCheckPearlPanel::checkPearl(int nCell)
{
    if (nCell < 0 || nCell >= kPanelCells || m_vecVisited[nCell]) return;
    // Marked before the pearl is examined and before recursing, which ends the recursion between
    // neighbours and keeps rejected cells from being examined again.
    m_vecVisited[nCell] = 1;
    PZPearl* pPearl = m_pPanel ? m_pPanel->getPearl(nCell) : nullptr;
    if (!pPearl || pPearl->getState() != 0 || pPearl->getHP() < pPearl->getMAXHP()) return;
    const int nColor = pPearl->getColor();
    // A pearl of another colour still joins the region and can extend a line, but counts towards
    // no colour.
    if (nColor >= 1 && nColor <= 6) ++m_vecColorCount[nColor - 1];
    m_vecRegion.push_back(nCell);
    const int nColumn = nCell % kPanelColumns;
    // The column test stops the fill wrapping round: at column 0, nCell - 1 is the last cell of
    // the row above. Rows need no such test, since indices off the top or bottom fail the range
    // check on entry.
    if (nColumn > 0) {
        checkPearl(nCell - 1);
        checkPearl(nCell - 1 - kPanelColumns);
        checkPearl(nCell - 1 + kPanelColumns);
    }
    if (nColumn < kPanelColumns - 1) {
        checkPearl(nCell + 1);
        checkPearl(nCell + 1 - kPanelColumns);
        checkPearl(nCell + 1 + kPanelColumns);
    }
    checkPearl(nCell - kPanelColumns);
    checkPearl(nCell + kPanelColumns);
}

bool CCheckPearlPanel::isConjointPearlEffective() const
{
    if (m_vecRegion.empty()) return false;
    if (*std::max_element(m_vecColorCount.begin(), m_vecColorCount.end()) < 3) return false;
    auto inRegion = [this](int nCell) {
        return std::find(m_vecRegion.begin(), m_vecRegion.end(), nCell) != m_vecRegion.end();
    };
    for (int nCell : m_vecRegion) {
        const int nColumn = nCell % kPanelColumns;
        // Each cell is tried as the middle of a line; the line itself may mix colours.
        if (nColumn > 0 && nColumn < kPanelColumns - 1 && inRegion(nCell - 1) && inRegion(nCell + 1)) return true;
        if (inRegion(nCell - kPanelColumns) && inRegion(nCell + kPanelColumns)) return true;
    }
    return false;
}
