#ifndef __EGG_LEVEL_CONFIG_H__
#define __EGG_LEVEL_CONFIG_H__

// The egg board's geometry: 8 x 5 cells of 108 pixels, cell index = row x 8 + column, rows from
// the top.
namespace EggLevelConfig {
constexpr int Columns = 8;
constexpr int Rows = 5;
constexpr int CellCount = Columns * Rows;
constexpr int CellSize = 108;
constexpr float HalfPearlWidth = 54.0f;
constexpr float HalfPearlHeight = 54.0f;
}  // namespace EggLevelConfig

#endif
