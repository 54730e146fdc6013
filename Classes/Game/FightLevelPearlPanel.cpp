/*
 * Builds the fight's board of cells and pearls and applies switches and skill effects to it. Cells
 * stay fixed in index order while pearls move between them. Lookups by index therefore go through
 * the pearl a cell currently holds, whereas deletion and the panel node go through the pearl it
 * created. The range checks sit in getPearl and getGrid, and the operations that take an index
 * rely on their null results.
 */
#include "Game/FightLevelPearlPanel.h"

#include "Game/FightLevelConfig.h"
#include "Game/FightLevelPearl.h"

FightLevelPearlPanelGrid::FightLevelPearlPanelGrid(int nColumn, int nRow) : m_pOwnPearl(new FightLevelPearl())
{
    column = nColumn;
    row = nRow;
    x = nColumn * FightLevelConfig::CellSize;
    // Row 0 is the top row, but y grows upwards, so the row is flipped: with 5 rows of 108, row 0
    // lands at y 432 and row 4 at y 0.
    y = (FightLevelConfig::Rows - 1 - nRow) * FightLevelConfig::CellSize;
    displayColumn = nColumn;
    displayRow = FightLevelConfig::Rows - 1 - nRow;
    m_pOwnPearl->setSize(FightLevelConfig::CellSize, FightLevelConfig::CellSize);
    m_pOwnPearl->setPearlGrid(this);
    m_pOwnPearl->setPosByGrid(this);
}

FightLevelPearlPanelGrid::~FightLevelPearlPanelGrid() { delete m_pOwnPearl; }

FightLevelPearlPanel::FightLevelPearlPanel() : GamePearlPanel(EPPT_Fight)
{
    for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
        // Indexes run row by row: with 6 columns, index 8 is column 2 of row 1.
        m_grids[i] = new FightLevelPearlPanelGrid(i % FightLevelConfig::Columns, i / FightLevelConfig::Columns);
    }
}

FightLevelPearlPanel::~FightLevelPearlPanel()
{
    for (FightLevelPearlPanelGrid* pGrid : m_grids) {
        // The pearl node hangs on the battle screen's panel node, which outlives the board.
        pGrid->getOwnPearl()->setPanelNode(nullptr);
        delete pGrid;
    }
}

bool FightLevelPearlPanel::changePearlColor(int nFromColor, int nToColor)
{
    for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
        FightLevelPearl* pPearl = getPearl(i);
        // Matching uses the current colour, so two calls cannot swap colours: 1 to 2 followed by 2
        // to 1 leaves both groups at 1.
        if (!pPearl || pPearl->getColor() != nFromColor) continue;
        pPearl->changeColor(nToColor);
        pPearl->playEffect(7);
    }
    return true;
}

bool FightLevelPearlPanel::enhancePearl(int nColor, float fFactor)
{
    for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
        FightLevelPearl* pPearl = getPearl(i);
        if (!pPearl || pPearl->getColor() != nColor) continue;
        pPearl->setEnhanceFactor(fFactor);
        pPearl->playEffect(8);
    }
    return true;
}

bool FightLevelPearlPanel::changePearlProb(int, int) { return true; }

void FightLevelPearlPanel::setPanelNode(cocos2d::CCNode* pNode)
{
    GamePearlPanel::setPanelNode(pNode);
    // Going through the created pearls reaches each one once, wherever switches have moved it.
    for (FightLevelPearlPanelGrid* pGrid : m_grids) pGrid->getOwnPearl()->setPanelNode(pNode);
}

FightLevelPearl* FightLevelPearlPanel::getPearl(int nIndex) const
{
    if (nIndex < 0 || nIndex >= FightLevelConfig::CellCount) return nullptr;
    return static_cast<FightLevelPearl*>(m_grids[nIndex]->pearl);
}

PearlGrid* FightLevelPearlPanel::getGrid(int nIndex) const
{
    if (nIndex < 0 || nIndex >= FightLevelConfig::CellCount) return nullptr;
    return m_grids[nIndex];
}

bool FightLevelPearlPanel::getPearlData(int nIndex, FightLevelPearlData* pData) const
{
    FightLevelPearl* pPearl = getPearl(nIndex);
    if (!pData || !pPearl) return false;
    pPearl->getPearlData(pData);
    return true;
}

bool FightLevelPearlPanel::switchPearl(int a, int b)
{
    PearlGrid* pGridA = getGrid(a);
    PearlGrid* pGridB = getGrid(b);
    if (!pGridA || !pGridB) return false;
    // Both pearls are fetched before any link changes, because getPearl looks through the cell and
    // the exchange alters what it returns.
    FightLevelPearl* pPearlA = getPearl(a);
    FightLevelPearl* pPearlB = getPearl(b);
    pPearlA->setPearlGrid(pGridB);
    pPearlB->setPearlGrid(pGridA);
    // The pearl's link already points to its destination, so the position passed here is that of
    // the cell it is leaving.
    pPearlA->pearlSwitch((float)pGridA->x, (float)pGridA->y);
    pPearlB->pearlSwitch((float)pGridB->x, (float)pGridB->y);
    return true;
}

bool FightLevelPearlPanel::changeHeartPearlToRandomOtherPearl()
{
    bool bChanged = false;
    for (int i = 0; i < FightLevelConfig::CellCount; ++i) {
        FightLevelPearl* pPearl = getPearl(i);
        if (!pPearl || pPearl->getColor() != 6) continue;
        pPearl->changeColor(getRandomPearlWithoutHeartPearl());
        pPearl->playEffect(7);
        bChanged = true;
    }
    return bChanged;
}
