#ifndef __KELVO_AI_PATTERN_TABLE_H__
#define __KELVO_AI_PATTERN_TABLE_H__

namespace KelvoAI {

// One cell of a pattern, as offsets from its base: rows down, columns right.
struct SC_AIPatternCell
{
    int row;
    int column;
};

// One way a pattern can stand on the board: the cells of the base colour besides the base
// (free, of the base's colour) and the second group (one colour among themselves, flags not
// tested). These are the cells recorded as its pearls, unless recordedShape names another
// shape of the same pattern whose cells are recorded instead.
struct SC_AIPatternShape
{
    int baseCount;
    SC_AIPatternCell baseCells[5];
    int secondCount;
    SC_AIPatternCell second[3];
    int recordedShape = -1;
};

// A pattern code. A code with two shapes is recognised from either, the first tried first.
struct SC_AIPattern
{
    int code;
    int comboCount;
    int shapeCount;
    SC_AIPatternShape shapes[2];
};

// The normal set in the order it is tried (families 10 to 37; within a family the plain code
// first, then its richer variants), and the special set in increasing code order.
const SC_AIPattern* getNormalAIPatterns(int& count);
const SC_AIPattern* getSpecialAIPatterns(int& count);
// The pattern of a code of either set, or null.
const SC_AIPattern* findAIPattern(int code);
// True for the codes whose drags come from the pattern file.
bool isLookedUpAIPatternCode(int code);

}  // namespace KelvoAI

#endif
