#ifndef __FIGHT_LEVEL_CONFIG_H__
#define __FIGHT_LEVEL_CONFIG_H__

// The fight's fixed values: a 6 x 5 board of 108 x 108 cells, cell i at column i % 6 and row
// i / 6 from the top, drawn at x = column * 108, y = 432 - row * 108 on the panel node.
class FightLevelConfig
{
public:
    static const float HalfPearlWidth;   // 54: turns a pearl's position into its cell
    static const float HalfPearlHeight;  // 54
    static const float RoleActionTime;   // seconds of one role's action sub-state

    static const int Columns = 6;
    static const int Rows = 5;
    static const int CellCount = Columns * Rows;
    static const int CellSize = 108;

private:
    FightLevelConfig() = delete;
};

// The icon file of an element (1 water to 5 dark); null for any other value.
const char* getRolePropertyTexture(int nProperty);

#endif
