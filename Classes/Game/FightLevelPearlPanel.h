#ifndef __FIGHT_LEVEL_PEARL_PANEL_H__
#define __FIGHT_LEVEL_PEARL_PANEL_H__

#include "Game/GamePearlPanel.h"

// The fight's board.
//
// Stand-in: the board kind and the operation the skills call, with a neutral answer; the fight
// board's issue builds the pearls, the cells and the colour operations.
class FightLevelPearlPanel : public GamePearlPanel
{
public:
    FightLevelPearlPanel();
    ~FightLevelPearlPanel() override;

    // Every heart pearl turns into another colour; true when one changed. Stand-in: false.
    bool changeHeartPearlToRandomOtherPearl();
};

#endif
