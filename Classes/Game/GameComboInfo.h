#ifndef __GAME_COMBO_INFO_H__
#define __GAME_COMBO_INFO_H__

#include <vector>

// One combo of one colour (1 water .. 5 dark, 6 heart): its cells in the generator's order and,
// in the same order, the enhance factor each cell's pearl had when the combo was found (the egg
// mode leaves the factors empty).
struct PearlComboInfo
{
    int nColor = 0;
    std::vector<int> vecPearlIdx;
    std::vector<float> vecFactor;
};

// The combos of the current team action, which every role of the battle reads to work out its
// damage and healing. The three companion lists belong to the boards that fill them; the fight
// only ever empties them.
class GameComboInfo
{
public:
    // Empties all four lists.
    void clear();

    std::vector<PearlComboInfo> m_vecPearlComboInfo;
    std::vector<PearlComboInfo> m_vecCompanion[3];
};

#endif
