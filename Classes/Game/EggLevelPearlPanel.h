#ifndef __EGG_LEVEL_PEARL_PANEL_H__
#define __EGG_LEVEL_PEARL_PANEL_H__

#include "Game/BasePearl.h"
#include "Game/GamePearlPanel.h"

class EggPearl;

// A cell's obstacle slot. No level places a block, so the type stays 0; the checks that read it
// stay in the board turn.
struct EggLevelBlock
{
    int nBlockType = 0;
    cocos2d::CCNode* pSkeletonNode = nullptr;
};

// One cell of the egg board with the pearl it created, 108 x 108, and its block slot.
class EggLevelGrid : public PearlGrid
{
public:
    EggLevelGrid(int nColumn, int nRow);
    ~EggLevelGrid();
    EggLevelGrid(const EggLevelGrid&) = delete;
    EggLevelGrid& operator=(const EggLevelGrid&) = delete;

    EggPearl* getOwnPearl() const { return m_pOwnPearl; }

    EggLevelBlock block;
    int nEmpty = 0;

private:
    // Pearls move between cells, so the cell frees the pearl it made, not the one it holds.
    EggPearl* m_pOwnPearl;
};

// The egg's 8 x 5 board: 40 cells, each holding exactly one of the board's 40 pearls.
class EggLevelPearlPanel : public GamePearlPanel
{
public:
    EggLevelPearlPanel();
    ~EggLevelPearlPanel() override;
    EggLevelPearlPanel(const EggLevelPearlPanel&) = delete;
    EggLevelPearlPanel& operator=(const EggLevelPearlPanel&) = delete;

    void setPanelNode(cocos2d::CCNode* pNode) override;

    // Null (or 0) for a cell outside 0..39.
    EggPearl* getPearl(int nIndex) const;
    EggLevelGrid* getGrid(int nIndex) const;
    EggLevelBlock* getBlock(int nIndex) const;
    int getBlockType(int nIndex) const;
    // No level carries blocks: stores nothing.
    void setBlockType(int nIndex, int nType);
    // A set flag hides the cell's pearl, 0 shows it; ignored outside 0..39.
    void setGridEmpty(int nIndex, int nEmpty);
    // The two pearls exchange cells and each switches to its new cell; callers pass 0..39.
    int switchPearl(int a, int b);

private:
    EggLevelGrid* m_grids[40];
};

#endif
