#ifndef __PEARL_SHAPE_TEST_H__
#define __PEARL_SHAPE_TEST_H__

#include <vector>

// Finds the bomb shapes among the cells one elimination removed: cross (type 2), rectangle
// (3), four in a row (7), four in a column (6) and ring (8), searched in that order; a cell
// serves at most one shape.
class CPearlShapeTest
{
public:
    struct BombInfo
    {
        int m_nType = 0;
        int m_nPos = 0;  // cell index, column + row x width
    };

    // Both positive, else ignored.
    void setSize(int width, int height);
    // Returns the number of shapes found; entries outside the board are ignored.
    int shapeTest(const int* cells, int count);
    // -1 when i is not a result.
    int getBombType(int i) const;
    int getBombPos(int i) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCount = 0;
    std::vector<int> m_vecMark;
    std::vector<BombInfo> m_vecBombInfo;
};

#endif
