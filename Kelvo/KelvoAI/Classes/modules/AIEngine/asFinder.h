#ifndef __KELVO_AI_AS_FINDER_H__
#define __KELVO_AI_AS_FINDER_H__

#include <vector>

#include "modules/AIEngine/asList.h"

namespace KelvoAI {

// One cell of a found path.
struct Pearl
{
    int row = 0;
    int column = 0;
};

// A* over the AI's 5-row by 6-column board in eight directions. The estimate counts ten per
// row or column and ignores diagonals, so paths are good but not always the cheapest; the
// board AI's moves are tuned to exactly these paths.
class asFinder
{
public:
    asFinder();
    virtual ~asFinder();
    asFinder(const asFinder&) = delete;
    asFinder& operator=(const asFinder&) = delete;

    // The map is row-major, non-zero = walkable, and is not copied: it must outlive the
    // searches. False, keeping the previous map, for a null map or a negative size.
    bool loadMapFromMemory(const int* map, int width, int height);
    void SetBegin(int row, int column);
    void setGoal(int row, int column);
    // True with the path filled from the goal back to the begin cell; false with it empty.
    bool find();
    // Examines one neighbour of the parent; false only when the cell is not walkable.
    bool checkChild(int row, int column, asNode* parent);

    const std::vector<Pearl>& getPath() const { return m_vecPath; }

private:
    bool isWalkable(int row, int column) const;

    std::vector<Pearl> m_vecPath;
    const int* m_pMap = nullptr;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    int m_nBeginRow = 0;
    int m_nBeginColumn = 0;
    int m_nGoalRow = 0;
    int m_nGoalColumn = 0;
    asList m_openList;
    asList m_closedList;
};

} // namespace KelvoAI

#endif
