#include "Game/PearlShapeTest.h"

#include <algorithm>
#include <cstdint>

#include "base/CCConsole.h"

USING_NS_CC;

namespace {

const int64_t kMaxShapeCells = 65536;

// One shape as offsets from the top-left corner of its bounding box.
struct Shape
{
    int type;
    int width;
    int height;
    int bombColumn;
    int bombRow;
    int cellCount;
    int cells[9][2];  // (column, row)
};

// In search order. The cells of a ring's open side are not required and stay marked.
const Shape kShapes[] = {
    // cross, upright then lying
    {2, 3, 5, 1, 2, 7, {{1, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 3}, {1, 4}}},
    {2, 5, 3, 2, 1, 7, {{2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {2, 2}}},
    // rectangle 3 x 2, then 2 x 3
    {3, 3, 2, 0, 0, 6, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
    {3, 2, 3, 0, 0, 6, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}},
    // four in a row, four in a column
    {7, 4, 1, 2, 0, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {6, 1, 4, 0, 2, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
    // ring open to the right, left, top, bottom
    {8, 3, 3, 0, 1, 7, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
    {8, 3, 3, 2, 1, 7, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
    {8, 3, 3, 1, 2, 7, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
    {8, 3, 3, 1, 0, 7, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}},
};

// Scans the corner row by row, column by column; a complete shape takes its cells at once.
void searchShape(const Shape& shape, int width, int height, std::vector<int>& marks,
                 std::vector<CPearlShapeTest::BombInfo>& results)
{
    for (int row = 0; row + shape.height <= height; ++row) {
        for (int column = 0; column + shape.width <= width; ++column) {
            bool complete = true;
            for (int k = 0; k < shape.cellCount && complete; ++k) {
                complete = marks[column + shape.cells[k][0] + (row + shape.cells[k][1]) * width] != 0;
            }
            if (!complete) continue;
            for (int k = 0; k < shape.cellCount; ++k) {
                marks[column + shape.cells[k][0] + (row + shape.cells[k][1]) * width] = 0;
            }
            CPearlShapeTest::BombInfo info;
            info.m_nType = shape.type;
            info.m_nPos = column + shape.bombColumn + (row + shape.bombRow) * width;
            results.push_back(info);
        }
    }
}

} // namespace

void CPearlShapeTest::setSize(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    if ((int64_t)width * height > kMaxShapeCells) {
        CCLog("CPearlShapeTest::setSize: %d x %d is too large a board", width, height);
        return;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nCount = width * height;
    m_vecMark.assign(m_nCount, 0);
}

int CPearlShapeTest::shapeTest(const int* cells, int count)
{
    if (!cells || count <= 0) return 0;
    std::fill(m_vecMark.begin(), m_vecMark.end(), 0);
    m_vecBombInfo.clear();
    for (int i = 0; i < count; ++i) {
        if (cells[i] >= 0 && cells[i] < m_nCount) m_vecMark[cells[i]] = 1;
    }
    for (const Shape& shape : kShapes) searchShape(shape, m_nWidth, m_nHeight, m_vecMark, m_vecBombInfo);
    return (int)m_vecBombInfo.size();
}

int CPearlShapeTest::getBombType(int i) const
{
    if (i < 0 || i >= (int)m_vecBombInfo.size()) return -1;
    return m_vecBombInfo[i].m_nType;
}

int CPearlShapeTest::getBombPos(int i) const
{
    if (i < 0 || i >= (int)m_vecBombInfo.size()) return -1;
    return m_vecBombInfo[i].m_nPos;
}
