#ifndef __PZ_LEVEL_PEARL_PANEL_H__
#define __PZ_LEVEL_PEARL_PANEL_H__

#include <vector>
#include "Game/GamePearlPanel.h"
#include "Game/PZPearl.h"

namespace cocos2d {
class CCNode;
}
namespace spine {
class SkeletonAnimation;
}
class CGameState_PlantZombie_Ver2;
class PZLevelPearlPanel;

// One cell of the zombie-defence board with the pearl it made (108 x 108). A cell can also
// carry a block with its own hit points, which zombies hit before the pearl; a wind that keeps
// the pearl off the board for some zombie rounds; and a flame. Its animations hang on the
// board's panel node.
class PZLevelPearlPanelGrid : public PearlGrid
{
public:
    PZLevelPearlPanelGrid(PZLevelPearlPanel* pBoard, int nColumn, int nRow, CGameState_PlantZombie_Ver2* pState);
    virtual ~PZLevelPearlPanelGrid();
    PZLevelPearlPanelGrid(const PZLevelPearlPanelGrid&) = delete;
    PZLevelPearlPanelGrid& operator=(const PZLevelPearlPanelGrid&) = delete;

    // column + 7 x row.
    int getGridID() const { return column + 7 * row; }
    // The pearl now on the cell.
    PZPearl* getPearl() const { return static_cast<PZPearl*>(pearl); }
    // The pearl the cell made and frees; switches move pearls between cells.
    PZPearl* getOwnPearl() const { return m_pOwnPearl; }

    // With true, a block of the hit points, placed (flags 1) but not yet shown; false removes
    // it. Either way the block animation is hidden.
    virtual void setBlock(bool bBlock, int nHP);
    // Sets or clears the enabled flag (2), showing or hiding the block animation.
    virtual void enableBlock(bool bEnable);
    bool hasBlock() const { return m_nBlockFlags > 0; }
    // Placed and enabled: zombies hit it instead of the pearl.
    bool isBlockEnable() const { return m_nBlockFlags == 3; }
    // Hit points += delta with the floating number on the animation; at 0 or less the block is
    // gone.
    void addBlockHP(int nDelta);
    // Shows the block animation, creating it on the panel node when there is one.
    void createBlockAnim();
    // The block animation, created when missing; null without a panel node or the file.
    virtual cocos2d::CCNode* getBlockAnim();
    int getBlockFlags() const { return m_nBlockFlags; }
    int getBlockHP() const { return m_nBlockHP; }
    int getBlockMaxHP() const { return m_nBlockMaxHP; }
    float getPixelX() const { return (float)x; }
    float getPixelY() const { return (float)y; }

    // The wind keeps the pearl off the board for the larger of its rounds and these; a living
    // pearl rises (state 10). Rounds of 0 or less on a calm cell bring a blown-away pearl back.
    void blowPearl(int nRounds);
    // One zombie round of wind is over; at the last the pearl falls back onto its cell.
    void finishBlowPearl();
    // Needs a panel node.
    void showWindAnim(bool bShow);
    // A flame over the cell that removes itself when it has played; only the picture.
    void burnPearl();
    int getBlowRounds() const { return m_nBlowRounds; }
    cocos2d::CCNode* getWindAnim() const;
    cocos2d::CCNode* getFireAnim() const;
    // Removes the block, fire and wind animations from the panel node and forgets them.
    void removeAnims();

private:
    cocos2d::CCNode* panelNode() const;
    void bringPearlBack();

    PZPearl* m_pOwnPearl;
    // Each retained: the flame removes itself from the scene when it has played.
    spine::SkeletonAnimation* m_pBlockAnim;
    spine::SkeletonAnimation* m_pFireAnim;
    spine::SkeletonAnimation* m_pWindAnim;
    PZLevelPearlPanel* m_pBoard;
    int m_nBlockHP;
    int m_nBlockMaxHP;
    int m_nBlockFlags;  // 1 placed, 2 enabled
    int m_nBlowRounds;
};

// The zombie-defence board: 7 x 5 cells, each with its pearl, in index order (column i % 7,
// row i / 7 from the top). Zombies and skills damage, heal, revive, blow and burn pearls
// through it; out-of-range cells, columns, rows and points give none.
class PZLevelPearlPanel : public GamePearlPanel
{
public:
    explicit PZLevelPearlPanel(CGameState_PlantZombie_Ver2* pState = nullptr);
    ~PZLevelPearlPanel() override;
    PZLevelPearlPanel(const PZLevelPearlPanel&) = delete;
    PZLevelPearlPanel& operator=(const PZLevelPearlPanel&) = delete;

    // Every pearl of the first colour takes the second (effect 7); true.
    bool changePearlColor(int nFromColor, int nToColor) override;
    // Every full-health pearl of the colour gets the factor (effect 8); true.
    bool enhancePearl(int nColor, float fFactor) override;
    // The board's colour weights belong to the level: true, nothing changes.
    bool changePearlProb(int nColor, int nProb) override;
    // The pearls move onto the node; the cells' animations are removed.
    void setPanelNode(cocos2d::CCNode* pNode) override;

    // The pearl of a cell 0 to 34, else null.
    virtual PZPearl* getPearl(int nIndex);
    PZPearl* getPearlByGrid(int nColumn, int nRow);
    PZLevelPearlPanelGrid* getGrid(int nIndex) const;
    PZLevelPearlPanelGrid* getGrid(int nColumn, int nRow) const;
    // The cell under a point of the panel node (coordinates truncated toward zero), or null.
    PZLevelPearlPanelGrid* getGridByPos(float x, float y) const;
    // The two pearls exchange cells and each switches (0.15 s) from its old cell to its new
    // one; false for a cell off the board.
    bool switchPearl(int a, int b);
    // The pearl of the cell takes the colour (effect 7); other indexes do nothing; true.
    bool changeDestPearlColor(int nIndex, int nColor);
    // The state drives the pearls; the board has nothing of its own to update.
    void update(float) {}
    // Appends every pearl under attack, in cell order.
    virtual void getPearlOnAttack(std::vector<PZPearl*>& vecOut);
    // Appends every dead pearl, in cell order.
    virtual void getPearlDied(std::vector<PZPearl*>& vecOut);
    // One draw among the living pearls of the row; null for an empty row or a row off the board.
    PZPearl* getRandomPearlOnLine(int nRow);
    // Every living pearl shows or hides its shield of the element (1 water .. 5 dark).
    void showPropertyDefenceUpEffect(int nElement, bool bShow);
    void showDefenceUpEffect(bool bShow);
    // Every living pearl plays the pearl effect.
    void playEffect(int nEffectId);

    CGameState_PlantZombie_Ver2* getPZGameState() const { return m_pPZState; }

private:
    PZLevelPearlPanelGrid* m_grids[35];
    CGameState_PlantZombie_Ver2* m_pPZState;
};

#endif
