#ifndef __FIGHT_LEVEL_PEARL_PANEL_H__
#define __FIGHT_LEVEL_PEARL_PANEL_H__

#include "Game/BasePearl.h"
#include "Game/GamePearlPanel.h"

class FightLevelPearl;
struct FightLevelPearlData;

// One cell of the fight board with the pearl it created, 108 x 108 and linked to the cell.
class FightLevelPearlPanelGrid : public PearlGrid
{
public:
    FightLevelPearlPanelGrid(int nColumn, int nRow);
    ~FightLevelPearlPanelGrid();
    FightLevelPearlPanelGrid(const FightLevelPearlPanelGrid&) = delete;
    FightLevelPearlPanelGrid& operator=(const FightLevelPearlPanelGrid&) = delete;

    FightLevelPearl* getOwnPearl() const { return m_pOwnPearl; }

private:
    // Switches move pearls between cells, so the cell frees the pearl it made, not the one it
    // holds.
    FightLevelPearl* m_pOwnPearl;
};

// The fight's 6 x 5 board: 30 cells, each owning its pearl. The skills change colours and
// enhance factors through the panel operations.
class FightLevelPearlPanel : public GamePearlPanel
{
public:
    FightLevelPearlPanel();
    ~FightLevelPearlPanel() override;
    FightLevelPearlPanel(const FightLevelPearlPanel&) = delete;
    FightLevelPearlPanel& operator=(const FightLevelPearlPanel&) = delete;

    // Every pearl of the first colour takes the second (effect 7); true.
    bool changePearlColor(int nFromColor, int nToColor) override;
    // Every pearl of the colour gets the factor (effect 8); true.
    bool enhancePearl(int nColor, float fFactor) override;
    // The fight board has no colour weights to change: true, nothing changes.
    bool changePearlProb(int nColor, int nProb) override;
    void setPanelNode(cocos2d::CCNode* pNode) override;

    // The pearl or the cell of index 0..29, else null.
    FightLevelPearl* getPearl(int nIndex) const;
    PearlGrid* getGrid(int nIndex) const;
    // False for a null record or an index outside 0..29.
    bool getPearlData(int nIndex, FightLevelPearlData* pData) const;
    // The two pearls exchange cells and each switches from its old cell to its new one; false
    // for a cell outside 0..29.
    bool switchPearl(int a, int b);
    // Every heart pearl takes a colour 1..5 (effect 7); true when one changed.
    bool changeHeartPearlToRandomOtherPearl();

private:
    FightLevelPearlPanelGrid* m_grids[30];
};

#endif
