#ifndef __KELVO_AI_ENGINE_TYPES_H__
#define __KELVO_AI_ENGINE_TYPES_H__

#include <vector>

namespace KelvoAI {

namespace ns_AIEngine {
// The pattern file: per pattern code, where the drag starts and ends and the cells it passes.
extern const char* const cs_ComboMode;
// The AI's board.
const int ci_Rows = 5;
const int ci_Columns = 6;
const int ci_Cells = ci_Rows * ci_Columns;
// Row and column of a cell that is not set.
const int ci_NotSet = 9;
// A pcombo index that names none.
const int ci_NoPcombo = 100;
}  // namespace ns_AIEngine

enum AILevel
{
    AILevel_1 = 1,
    AILevel_2,
    AILevel_3,
    AILevel_4,
    AILevel_5,
};

// The engine numbers the pearl colours its own way; 0 is no colour.
enum color
{
    color_Dark = 1,
    color_Fire = 2,
    color_Heart = 3,
    color_Light = 4,
    color_Water = 5,
    color_Wood = 6,
};

// (AI level, combos aimed for); planning stops once that many pcombos were executed.
extern const int ArrAILevel_ComboNum[5][2];

struct Position
{
    int row = ns_AIEngine::ci_NotSet;
    int column = ns_AIEngine::ci_NotSet;
    int colour = 0;  // the cell's engine colour where a pattern records it

    Position() = default;
    Position(int r, int c, int col = 0) : row(r), column(c), colour(col) {}
    bool isOnBoard() const
    {
        return row >= 0 && row < ns_AIEngine::ci_Rows && column >= 0 && column < ns_AIEngine::ci_Columns;
    }
    int index() const { return row * ns_AIEngine::ci_Columns + column; }
    // Both on the board and the same cell; cells that are not set never match.
    bool isSameCell(const Position& other) const
    {
        return isOnBoard() && row == other.row && column == other.column;
    }
};

// One possible combo (pcombo): a pattern found at its base cell and the drag that forms it.
struct NodeComboType
{
    int type = 0;        // pattern code
    int comboCount = 0;  // combos its move makes
    Position base;
    std::vector<Position> pearls;  // base, cells of the base colour, second group
    Position start;
    Position end;
    std::vector<Position> movePath;  // start first
};

struct Pearlelement
{
    Position position;
    int colour = 0;
    bool inLine = false;  // part of a line of three already on the board
    bool used = false;    // belongs to a recognised pcombo
    std::vector<NodeComboType> pcombos;
};

}  // namespace KelvoAI

#endif
