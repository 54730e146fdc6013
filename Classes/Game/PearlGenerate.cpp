/*
 * Fills a grid with weighted random colours and finds the lines in it. Size, colour count and
 * weights have to be set before generating, with the count ahead of the weights because setting it
 * clears them. Generation draws every cell first and then recolours those that end a line of
 * three. comboTest empties the cells of each combo and records them, and the combo getters read
 * these records until the next test.
 */
#include "Game/PearlGenerate.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "Game/TNMathMethod.h"
#include "base/CCConsole.h"

USING_NS_CC;

namespace {

// No board of the game comes near this; it keeps a damaged size from asking for gigabytes.
const int64_t kMaxCells = 65536;
// Redraws of the start-triple fix before it settles for a fixed choice.
const int kMaxRedraws = 1000;
// Weights are stored x 10; this bound keeps the sum of 16 of them inside an int.
const int64_t kMaxStoredWeight = INT_MAX / 16;

const int kVisitHorizontal = 1;
const int kVisitVertical = 2;

} // namespace

void CPearlGenerate::setSize(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    // Multiplied in 64 bits, so a huge size cannot overflow before it is compared.
    if ((int64_t)width * height > kMaxCells) {
        CCLog("CPearlGenerate::setSize: %d x %d is too large a board", width, height);
        return;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nPearlCount = width * height;
    // Values stay at their flat index, so a new width moves them: index 7 is column 1 of row 1 at
    // width 6, but column 0 of row 1 at width 7.
    m_vecPearlData.resize(m_nPearlCount, 0);
    m_vecComboMark.resize(m_nPearlCount, 0);
    m_vecVisitMark.resize(m_nPearlCount, 0);
}

void CPearlGenerate::setMaxColorCount(int count)
{
    if (count < 4 || count > 16) return;
    m_nMaxColorCount = count;
    m_vecColorProbability.assign(count, 0);
    m_nTotalProbability = 0;
}

void CPearlGenerate::setColorProbability(int color, int weight)
{
    if (color < 1 || color > m_nMaxColorCount) return;
    int64_t stored = std::clamp<int64_t>((int64_t)weight * 10, -kMaxStoredWeight, kMaxStoredWeight);
    m_vecColorProbability[color - 1] = (int)stored;
    // Summed afresh, so setting a colour twice does not count it twice.
    m_nTotalProbability = 0;
    for (int w : m_vecColorProbability) m_nTotalProbability += w;
}

bool CPearlGenerate::generatePearlData()
{
    if (m_nMaxColorCount < 4 || m_nPearlCount <= 0) return false;
    if (m_nTotalProbability <= 0) {
        CCLog("CPearlGenerate::generatePearlData: no colour has a weight");
    }
    m_vecPearlData.assign(m_nPearlCount, 0);
    for (int& cell : m_vecPearlData) cell = generateColor();
    // Row-major, storing each fix before the next cell looks back at it.
    for (int row = 0; row < m_nHeight; ++row) {
        for (int column = 0; column < m_nWidth; ++column) {
            m_vecPearlData[column + row * m_nWidth] = fixPearlData(column, row);
        }
    }
    return true;
}

int CPearlGenerate::generateColor()
{
    if (m_nMaxColorCount <= 0 || m_nTotalProbability <= 0) return 0;
    // Picks a point on the line of summed weights. Stored weights 10 and 30 with the rest 0 give r
    // from 0 to 39: 0..9 is colour 1 and 10..39 is colour 2. A colour of weight 0 adds nothing to
    // the sum and is passed over.
    int r = CTNMathMethod::randomInt(0, m_nTotalProbability - 1);
    int sum = 0;
    for (int color = 1; color <= m_nMaxColorCount; ++color) {
        sum += m_vecColorProbability[color - 1];
        if (sum > r) return color;
    }
    return m_nMaxColorCount;
}

int CPearlGenerate::fixPearlData(int column, int row)
{
    int color = colorAt(column, row);
    int left = colorAt(column - 1, row);
    int up = colorAt(column, row - 1);
    // A new colour could only end a line by matching the left or the upper neighbour, so both are
    // excluded, not just the one that formed the line. With 2, 2 above and 4 to the left, neither
    // 2 nor 4 may come back.
    if (color == up && color == colorAt(column, row - 2)) return drawColorExcluding(left, color);
    if (color == left && color == colorAt(column - 2, row)) return drawColorExcluding(color, up);
    return color;
}

int CPearlGenerate::drawColorExcluding(int first, int second)
{
    for (int i = 0; i < kMaxRedraws; ++i) {
        int color = generateColor();
        if (color != first && color != second) return color;
    }
    // Fewer than three weighted colours: settle rather than draw for ever.
    for (int color = 1; color <= m_nMaxColorCount; ++color) {
        if (m_vecColorProbability[color - 1] > 0 && color != first && color != second) return color;
    }
    // Ignores the weights and stops at 3 at the latest, as only two values are barred.
    int color = 1;
    while (color == first || color == second) ++color;
    return color;
}

bool CPearlGenerate::setScreenPearlData(const std::vector<int>& cells)
{
    m_vecPearlData = cells;
    // Cells the list does not reach read as no pearl, and the board stays fully addressable.
    if ((int)m_vecPearlData.size() < m_nPearlCount) m_vecPearlData.resize(m_nPearlCount, 0);
    return true;
}

const int* CPearlGenerate::getPearlData() const
{
    return m_vecPearlData.empty() ? nullptr : m_vecPearlData.data();
}

void CPearlGenerate::setPearlData(int index, int color)
{
    if (index < 0 || index >= m_nPearlCount || index >= (int)m_vecPearlData.size()) {
        CCLog("CPearlGenerate::setPearlData: cell %d is outside the %d cells of the board", index, m_nPearlCount);
        return;
    }
    m_vecPearlData[index] = color;
}

int CPearlGenerate::colorAt(int column, int row) const
{
    // Outside the board reads as 0, which also stops the run scans of exploreCombo at the edges,
    // since they start from a colour other than 0.
    if (column < 0 || column >= m_nWidth || row < 0 || row >= m_nHeight) return 0;
    size_t index = (size_t)(column + row * m_nWidth);
    return index < m_vecPearlData.size() ? m_vecPearlData[index] : 0;
}

void CPearlGenerate::comboTest()
{
    if (m_vecPearlData.empty()) return;
    std::fill(m_vecComboMark.begin(), m_vecComboMark.end(), 0);
    m_nComboCount = 0;
    m_vecComboInfo.clear();
    std::vector<int> cells;
    for (int index = 0; index < m_nPearlCount; ++index) {
        int color = m_vecPearlData[index];
        if (color == 0 || m_vecComboMark[index] != 0) continue;
        // Visit bits belong to a single walk, while combo marks last for the whole test.
        std::fill(m_vecVisitMark.begin(), m_vecVisitMark.end(), 0);
        cells.clear();
        exploreCombo(index, cells);
        if (cells.empty()) continue;
        std::sort(cells.begin(), cells.end());
        // Only cells that are part of a line are emptied; short runs that linked two lines keep
        // their colour.
        for (int cell : cells) m_vecPearlData[cell] = 0;
        ComboInfo info;
        info.m_nColor = color;
        info.m_vecPearlIdx = cells;
        m_vecComboInfo.push_back(std::move(info));
        // Also gives the next combo its own mark, as exploreCombo uses the count plus 1.
        ++m_nComboCount;
    }
}

// Walks the area of one colour around the start cell run by run, horizontal runs first.
// Every run of three or more joins the combo; shorter runs only carry the walk on.
void CPearlGenerate::exploreCombo(int start, std::vector<int>& cells)
{
    const int mark = m_nComboCount + 1;
    const int color = m_vecPearlData[start];
    std::vector<std::pair<int, int>> pending{{start, kVisitHorizontal}};
    while (!pending.empty()) {
        auto [index, direction] = pending.back();
        pending.pop_back();
        // Each cell is scanned at most once per direction, which is what ends the walk.
        if (m_vecVisitMark[index] & direction) continue;
        const int column = index % m_nWidth;
        const int row = index / m_nWidth;
        const bool horizontal = direction == kVisitHorizontal;
        const int dc = horizontal ? 1 : 0;
        const int dr = horizontal ? 0 : 1;
        int first = 0;
        while (colorAt(column + (first - 1) * dc, row + (first - 1) * dr) == color) --first;
        int last = 0;
        while (colorAt(column + (last + 1) * dc, row + (last + 1) * dr) == color) ++last;
        // first is 0 or less and last is 0 or more, both counted from this cell: in the middle of
        // a three they are -1 and 1, giving 3.
        const bool isLine = last - first + 1 >= 3;
        const int step = horizontal ? 1 : m_nWidth;
        for (int k = first; k <= last; ++k) {
            int cell = index + k * step;
            // A cell where two lines cross is met twice; the mark lets it into the list once.
            if (isLine && m_vecComboMark[cell] != mark) {
                m_vecComboMark[cell] = mark;
                cells.push_back(cell);
            }
            m_vecVisitMark[cell] |= direction;
            // Every cell of the run, short or long, is queued for the crossing direction.
            pending.emplace_back(cell, horizontal ? kVisitVertical : kVisitHorizontal);
        }
    }
}

int CPearlGenerate::getPearlCountInCombo(int i) const
{
    if (i < 0 || i >= (int)m_vecComboInfo.size()) return 0;
    return (int)m_vecComboInfo[i].m_vecPearlIdx.size();
}

int CPearlGenerate::getComboColor(int i) const
{
    if (i < 0 || i >= (int)m_vecComboInfo.size()) return 0;
    return m_vecComboInfo[i].m_nColor;
}

// Points into the stored record, which the next comboTest discards.
const int* CPearlGenerate::getPearlIdxDataInCombo(int i) const
{
    if (i < 0 || i >= (int)m_vecComboInfo.size() || m_vecComboInfo[i].m_vecPearlIdx.empty()) return nullptr;
    return m_vecComboInfo[i].m_vecPearlIdx.data();
}
