#ifndef __EGG_PEARL_H__
#define __EGG_PEARL_H__

#include "Game/BasePearl.h"

// A snapshot of one egg pearl, as the drag's floating pearl copies it.
struct EggPearlData
{
    int nColor = 0;
    int nPearlType = 0;
    int nOnDrag = 0;
};

// A pearl of the egg board: normal, or one of the bombs 2 (square), 3 (cross), 6 (row) and
// 7 (column), each with an image per colour.
class EggPearl : public BasePearl
{
public:
    // Only when the textures are stale: nothing while exploding or gone, else the colour image
    // or the bomb image by type and colour, the drag opacity, and each sprite scaled to the cell.
    void updateTexture() override;
    // Ends the timed states 2 and 4..8 and pulses a lit bomb.
    void update(float dt) override;
    // An armed bomb stops pulsing.
    void onEnterState(int nState) override;

    // Nothing for a null record.
    void getPearlData(EggPearlData* pData) const;
    void setPearlData(const EggPearlData* pData);

    // The bomb image of a type (2, 3, 6, 7) and colour 1..6, else null.
    static const char* getBombTexName(int nType, int nColor);
};

#endif
