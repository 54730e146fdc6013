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
