#ifndef __PEARL_GENERATE_H__
#define __PEARL_GENERATE_H__

#include <vector>

// The abstract pearl board: colour numbers per cell (0 no pearl, 1..colour count), row-major,
// index = column + row x width. Fills boards without lines of three, draws refill colours and
// finds and clears the combos after a drag.
class CPearlGenerate
{
public:
    struct ComboInfo
    {
        int m_nColor = 0;
        std::vector<int> m_vecPearlIdx;  // ascending, no duplicates
    };

    // Both positive, else ignored; cells kept where they still fit, new ones 0.
    void setSize(int width, int height);
    // 4..16, else ignored; every colour weight goes back to 0.
    void setMaxColorCount(int count);
    // Colour 1..colour count, else ignored.
    void setColorProbability(int color, int weight);

    // False for a colour count below 4 or an empty board.
    bool generatePearlData();
    // One weighted draw; 0 without a colour or any weight.
    int generateColor();
    // The colour a cell should take so that no line of three ends at it (looking left and up).
    int fixPearlData(int column, int row);

    // Scripted boards: the list is kept whatever its length; cells it does not reach are 0.
    bool setScreenPearlData(const std::vector<int>& cells);
    // Null when the board has no cells; valid until the next call that changes the cells.
    const int* getPearlData() const;
    void setPearlData(int index, int color);

    // Finds the combos of the current cells, records them and sets their cells to 0.
    void comboTest();
    int getPearlCountInCombo(int i) const;
    int getComboColor(int i) const;
    // Null when combo i has no cells.
    const int* getPearlIdxDataInCombo(int i) const;

    // Number of combos of the last comboTest, read directly by the battle states.
    int m_nComboCount = 0;

private:
    int colorAt(int column, int row) const;
    int drawColorExcluding(int first, int second);
    void exploreCombo(int start, std::vector<int>& cells);

    std::vector<int> m_vecPearlData;
    std::vector<int> m_vecColorProbability;  // weight x 10, entry 0 is colour 1
    std::vector<int> m_vecComboMark;
    std::vector<int> m_vecVisitMark;
    int m_nPearlCount = 0;
    int m_nMaxColorCount = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTotalProbability = 0;
    std::vector<ComboInfo> m_vecComboInfo;
};

#endif
