/*
 * Builds the egg board's cells and their pearls and lets pearls trade places. Each cell creates
 * one pearl and stays its owner, while the pearl it currently holds changes as switchPearl()
 * exchanges them. Work that must reach each pearl once, such as attaching to the panel node or
 * freeing, therefore goes through the owned pearl, and play goes through the held one.
 */
#include "Game/EggLevelPearlPanel.h"

#include "Game/EggLevelConfig.h"
#include "Game/EggPearl.h"

using namespace EggLevelConfig;

EggLevelGrid::EggLevelGrid(int nColumn, int nRow) : m_pOwnPearl(new EggPearl())
{
    column = nColumn;
    row = nRow;
    x = nColumn * CellSize;
    // Rows count from the top but y grows upward, so row 0 gets y 432 and row 4 gets 0.
    y = (Rows - 1 - nRow) * CellSize;
    displayColumn = nColumn;
    displayRow = Rows - 1 - nRow;
    m_pOwnPearl->setSize(CellSize, CellSize);
    m_pOwnPearl->setPearlGrid(this);
    // Comes last because the pearl is placed from the cell, whose position and size must already
    // be set.
    m_pOwnPearl->setPosByGrid(this);
}

EggLevelGrid::~EggLevelGrid() { delete m_pOwnPearl; }

EggLevelPearlPanel::EggLevelPearlPanel() : GamePearlPanel(EPPT_Egg)
{
    // Index 11 becomes column 3, row 1.
    for (int i = 0; i < CellCount; ++i) m_grids[i] = new EggLevelGrid(i % Columns, i / Columns);
}

EggLevelPearlPanel::~EggLevelPearlPanel()
{
    for (EggLevelGrid* pGrid : m_grids) {
        // The pearl node hangs on the screen's panel node, which outlives the board.
        pGrid->getOwnPearl()->setPanelNode(nullptr);
        delete pGrid;
    }
}

void EggLevelPearlPanel::setPanelNode(cocos2d::CCNode* pNode)
{
    GamePearlPanel::setPanelNode(pNode);
    for (EggLevelGrid* pGrid : m_grids) pGrid->getOwnPearl()->setPanelNode(pNode);
}

EggPearl* EggLevelPearlPanel::getPearl(int nIndex) const
{
    if (nIndex < 0 || nIndex >= CellCount) return nullptr;
    // The cast relies on the board's cells holding only the EggPearl objects they created.
    return static_cast<EggPearl*>(m_grids[nIndex]->pearl);
}

EggLevelGrid* EggLevelPearlPanel::getGrid(int nIndex) const
{
    if (nIndex < 0 || nIndex >= CellCount) return nullptr;
    return m_grids[nIndex];
}

EggLevelBlock* EggLevelPearlPanel::getBlock(int nIndex) const
{
    if (nIndex < 0 || nIndex >= CellCount) return nullptr;
    return &m_grids[nIndex]->block;
}

int EggLevelPearlPanel::getBlockType(int nIndex) const
{
    if (nIndex < 0 || nIndex >= CellCount) return 0;
    return m_grids[nIndex]->block.nBlockType;
}

void EggLevelPearlPanel::setBlockType(int, int) {}

void EggLevelPearlPanel::setGridEmpty(int nIndex, int nEmpty)
{
    if (nIndex < 0 || nIndex >= CellCount) return;
    m_grids[nIndex]->nEmpty = nEmpty;
    // The flag is stored even when the cell holds no pearl to hide.
    if (BasePearl* pPearl = m_grids[nIndex]->pearl) pPearl->setVisible(nEmpty == 0);
}

// Both cells must hold a pearl, as neither the indices nor the pearls are checked here. The two
// pearls are read before either is relinked, so relinking one cannot change which pearl the other
// step works on. The answer is always 1.
int EggLevelPearlPanel::switchPearl(int a, int b)
{
    EggLevelGrid* pGridA = m_grids[a];
    EggLevelGrid* pGridB = m_grids[b];
    BasePearl* pPearlA = pGridA->pearl;
    BasePearl* pPearlB = pGridB->pearl;
    pPearlA->setPearlGrid(pGridB);
    pPearlB->setPearlGrid(pGridA);
    // Each pearl moves from its old cell's position to its new one.
    pPearlA->pearlSwitch((float)pGridA->x, (float)pGridA->y);
    pPearlB->pearlSwitch((float)pGridB->x, (float)pGridB->y);
    return 1;
}
