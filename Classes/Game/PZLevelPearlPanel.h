#ifndef __PZ_LEVEL_PEARL_PANEL_H__
#define __PZ_LEVEL_PEARL_PANEL_H__

#include <vector>
#include "Game/GamePearlPanel.h"

// One pearl of the zombie-defence board, with hit points.
//
// Stand-in: the operations the skills call, neutral; the zombie-defence board's issue builds
// the pearl.
class PZPearl
{
public:
    virtual ~PZPearl();
    virtual int getHP() const;
    virtual int getMAXHP() const;
    virtual void addHP(int nDelta, int nFlags);
    virtual void addHPToMax();
    virtual void relife(int nPercent);
};

// One cell of the zombie-defence board, which can carry a block.
//
// Stand-in: the block operations a hero's roadblock throw calls, keeping their values; the
// zombie-defence board's issue builds the cell with its animation.
class PZLevelPearlPanelGrid
{
public:
    virtual ~PZLevelPearlPanelGrid();
    // With true, a block of the hit points, placed but not yet active; false removes it.
    virtual void setBlock(bool bBlock, int nHP);
    virtual void enableBlock(bool bEnable);
    // The block's animation node, null without one.
    virtual cocos2d::CCNode* getBlockAnim();
    int getBlockFlags() const { return m_nBlockFlags; }
    int getBlockHP() const { return m_nBlockHP; }
    // The cell's position on the board node.
    float getPixelX() const { return m_fPixelX; }
    float getPixelY() const { return m_fPixelY; }

protected:
    int m_nBlockFlags = 0;  // 1 placed, 2 active
    int m_nBlockHP = 0;
    float m_fPixelX = 0;
    float m_fPixelY = 0;
};

// The zombie-defence board (7 x 5 = 35 pearls).
//
// Stand-in: the board kind and the pearl queries the skills call, answering an empty board.
class PZLevelPearlPanel : public GamePearlPanel
{
public:
    PZLevelPearlPanel();
    ~PZLevelPearlPanel() override;

    // The pearl of a cell 0 to 34, else null.
    virtual PZPearl* getPearl(int nIndex);
    // Appends every pearl under attack, in cell order.
    virtual void getPearlOnAttack(std::vector<PZPearl*>& vecOut);
    // Appends every dead pearl, in cell order.
    virtual void getPearlDied(std::vector<PZPearl*>& vecOut);
};

#endif
