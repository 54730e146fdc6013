#ifndef __PZ_LEVEL_CONFIG_H__
#define __PZ_LEVEL_CONFIG_H__

// The zombie defence's fixed values: a 7 x 5 board of 108 x 108 cells, cell i at column i % 7
// and row i / 7 from the top, drawn at x = column * 108, y = (4 - row) * 108 on the panel node.
// Zombies walk in from the right along the rows ("lines").
class PZLevelConfig
{
public:
    static constexpr float HalfPearlWidth = 54.0f;
    static constexpr float HalfPearlHeight = 54.0f;

    static const int Columns = 7;
    static const int Rows = 5;
    static const int CellCount = Columns * Rows;
    static const int CellSize = 108;

private:
    PZLevelConfig() = delete;
};

#endif
