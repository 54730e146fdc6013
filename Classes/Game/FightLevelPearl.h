#ifndef __FIGHT_LEVEL_PEARL_H__
#define __FIGHT_LEVEL_PEARL_H__

#include "Game/BasePearl.h"

// A snapshot of one fight pearl, as the drag's floating pearl copies it.
struct FightLevelPearlData
{
    int nColor = 0;
    float fEnhanceFactor = 1.0f;
    int nOnDrag = 0;
};

// A pearl of the fight board. Its switch lasts 0.4 s, longer than the other boards' 0.15 s, so
// the board settles only after the switch move has visibly ended.
class FightLevelPearl : public BasePearl
{
public:
    // Only when the textures are stale: the colour's base image (none for a colour outside
    // 1..6), the drag opacity, and the overlay scaled to the cell.
    void updateTexture() override;
    // Ends the timed states: switching (6) and eliminating (8) after 0.4 s, dropping (7) after
    // 0.3 s.
    void update(float dt) override;

    // Nothing for a null record.
    void getPearlData(FightLevelPearlData* pData) const;
    void setPearlData(const FightLevelPearlData* pData);
};

#endif
