/*
 * Checks CPearlGenerate, which holds a board of coloured pearls, finds and clears combos on it and
 * fills it without lines of three. Boards are written as rows of digits, loaded into the flat cell
 * array, and read back as rows or as combos after comboTest. A cell's number is column + row x
 * width, and 0 means no pearl. The fill tests go through many fixed random states and search each
 * result for a line with a separate scan. Colours come from CTNMathMethod's shared random chain,
 * so feeding draws or setting its state makes them repeatable.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/PearlGenerate.h"
#include "Game/TNMathMethod.h"
#include "base/CCConsole.h"

USING_NS_CC;

namespace {

// A board from rows of digits ('0' no pearl); all rows have the board's width.
void loadBoard(CPearlGenerate& gen, const std::vector<std::string>& rows)
{
    // Reads the first row for the width, so the board needs at least one row. The size is set
    // before the cells because list entries beyond the board's size are ignored.
    int width = (int)rows[0].size();
    gen.setSize(width, (int)rows.size());
    std::vector<int> cells;
    for (const std::string& row : rows) {
        for (char c : row) cells.push_back(c - '0');
    }
    gen.setScreenPearlData(cells);
}

std::vector<std::string> boardRows(const CPearlGenerate& gen, int width, int height)
{
    // Reads width x height cells without a check, so the sizes must match the board, and a board
    // without a size would give a null pointer here. One character per cell limits values to 0 to
    // 9.
    const int* cells = gen.getPearlData();
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c) row += (char)('0' + cells[c + r * width]);
        rows.push_back(row);
    }
    return rows;
}

typedef std::pair<int, std::vector<int>> Combo;  // colour, ascending cells

std::vector<Combo> combosOf(const CPearlGenerate& gen)
{
    std::vector<Combo> combos;
    for (int i = 0; i < gen.m_nComboCount; ++i) {
        const int* idx = gen.getPearlIdxDataInCombo(i);
        int n = gen.getPearlCountInCombo(i);
        // Copies the cells out of the generator's own array, so the result stays valid when a
        // later comboTest replaces the combos.
        combos.emplace_back(gen.getComboColor(i), std::vector<int>(idx, idx + n));
    }
    return combos;
}

// The first line of three of one colour, or an empty text.
std::string findLineOfThree(const int* cells, int width, int height)
{
    // Looks right and down from each cell; a longer line is found through its first three cells.
    // The width and height checks come first so that no read leaves the row or board. Three zeros
    // count as a line too, so an unfilled board does not pass.
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            int v = cells[c + r * width];
            if (c + 2 < width && v == cells[c + 1 + r * width] && v == cells[c + 2 + r * width])
                return "row at (" + std::to_string(c) + ", " + std::to_string(r) + ")";
            if (r + 2 < height && v == cells[c + (r + 1) * width] && v == cells[c + (r + 2) * width])
                return "column at (" + std::to_string(c) + ", " + std::to_string(r) + ")";
        }
    }
    return std::string();
}

class PearlGenerateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CCConsoleCapture::clear();
        CCConsoleCapture::setQuiet(true);
        CTNMathMethod::clearRandomDraws();
        // Any state other than 0 would do: it keeps the clock out, so draws repeat from run to
        // run.
        CTNMathMethod::setRandomState(4242);
    }
    void TearDown() override { CCConsoleCapture::setQuiet(false); }

    // The game's setup: six colours, the given weights.
    static void setColours(CPearlGenerate& gen, const std::vector<int>& weights)
    {
        // The count must come before the weights, since an accepted count sets all weights back to
        // 0. Colours are numbered from 1, hence the i + 1 below.
        gen.setMaxColorCount(6);
        for (size_t i = 0; i < weights.size(); ++i) gen.setColorProbability((int)i + 1, weights[i]);
    }
};

} // namespace

TEST_F(PearlGenerateTest, ComboDetection)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> board;
        std::vector<Combo> combos;
        std::vector<std::string> after;
    };
    // Cells that lie in a run of three or more are taken, and runs of one colour within a
    // connected area form one combo. In the joined case, cell 7 links the row 0, 1, 2 to the
    // column 8, 13, 18 but lies in no run itself, so it stays. In the ordering case, colour 5
    // comes first because its area begins at cell 1, although the cells it gives up start at 14,
    // after the 9 of colour 3.
    const Case cases[] = {
        {"no line of three",
         {"1212", "2121", "1212"},
         {},
         {"1212", "2121", "1212"}},
        {"five in a row",
         {"11111", "23232"},
         {{1, {0, 1, 2, 3, 4}}},
         {"00000", "23232"}},
        {"L",
         {"1232", "1323", "1112"},
         {{1, {0, 4, 8, 9, 10}}},
         {"0232", "0323", "0002"}},
        {"T",
         {"4442", "2423", "3433"},
         {{4, {0, 1, 2, 5, 9}}},
         {"0002", "2023", "3033"}},
        {"cross",
         {"2524", "5553", "3523"},
         {{5, {1, 4, 5, 6, 9}}},
         {"2024", "0003", "3023"}},
        {"two runs of three side by side are one combo",
         {"111", "111", "232"},
         {{1, {0, 1, 2, 3, 4, 5}}},
         {"000", "000", "232"}},
        {"joined through a cell in no line, which keeps its colour",
         {"11123", "23112", "32312", "23213"},
         {{1, {0, 1, 2, 8, 13, 18}}},
         {"00023", "23102", "32302", "23203"}},
        {"short runs of the area are carried but not taken",
         {"1112", "1232", "2323"},
         {{1, {0, 1, 2}}},
         {"0002", "1232", "2323"}},
        {"combos listed by the first cell of their area",
         {"251212", "155333", "215551"},
         {{5, {14, 15, 16}}, {3, {9, 10, 11}}},
         {"251212", "155000", "210001"}},
        {"two lines of one colour that do not touch",
         {"222131", "313131", "222313"},
         {{2, {0, 1, 2}}, {2, {12, 13, 14}}},
         {"000131", "313131", "000313"}},
        {"a cell written as 0 splits a line",
         {"11011", "22322"},
         {},
         {"11011", "22322"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPearlGenerate gen;
        loadBoard(gen, c.board);
        gen.comboTest();
        EXPECT_EQ(gen.m_nComboCount, (int)c.combos.size());
        EXPECT_EQ(combosOf(gen), c.combos);
        const int width = (int)c.board[0].size(), height = (int)c.board.size();
        EXPECT_EQ(boardRows(gen, width, height), c.after);
        // Indexes just outside the list must give 0 or a null pointer; with no combos found, index
        // 0 is already outside.
        EXPECT_EQ(gen.getComboColor(-1), 0);
        EXPECT_EQ(gen.getComboColor(gen.m_nComboCount), 0);
        EXPECT_EQ(gen.getPearlCountInCombo(gen.m_nComboCount), 0);
        EXPECT_EQ(gen.getPearlIdxDataInCombo(gen.m_nComboCount), nullptr);
        EXPECT_EQ(gen.getPearlIdxDataInCombo(-1), nullptr);

        // The cleared cells are 0 now, so nothing is left to find.
        gen.comboTest();
        EXPECT_EQ(gen.m_nComboCount, 0);
        EXPECT_EQ(boardRows(gen, width, height), c.after);
    }
}

TEST_F(PearlGenerateTest, ComboAfterWritingCellsOneByOne)
{
    // The battle states write every cell before the test; a stale combo must not survive.
    CPearlGenerate gen;
    loadBoard(gen, {"111", "222", "121"});
    gen.comboTest();
    // Makes sure there are two old combos to get rid of; the second test below must leave only its
    // own.
    ASSERT_EQ(gen.m_nComboCount, 2);
    // Reads as the rows 311, 321, 332. Colour 3 fills the left column, cells 0, 3 and 6; the 3 in
    // cell 7 touches it but lies in no run, and the three 1s form a corner, not a line.
    const int next[] = {3, 1, 1, 3, 2, 1, 3, 3, 2};
    for (int i = 0; i < 9; ++i) gen.setPearlData(i, next[i]);
    gen.comboTest();
    EXPECT_EQ(combosOf(gen), (std::vector<Combo>{{3, {0, 3, 6}}}));
}

TEST_F(PearlGenerateTest, FillLeavesNoLineOfThree)
{
    struct Size
    {
        int width, height;
    };
    for (Size size : {Size{6, 5}, Size{8, 5}, Size{7, 5}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        CPearlGenerate gen;
        gen.setSize(size.width, size.height);
        setColours(gen, {10, 10, 10, 10, 10, 10});
        // Indexed by colour, so slot 0 stays unused and 1 to 6 count how often each colour came
        // up.
        std::vector<int> seen(7, 0);
        // Starts at 1 because a state of 0 would take the clock as seed, and a failing seed could
        // not be run again.
        for (int seed = 1; seed <= 10000; ++seed) {
            CTNMathMethod::setRandomState(seed);
            ASSERT_TRUE(gen.generatePearlData());
            const int* cells = gen.getPearlData();
            ASSERT_EQ(findLineOfThree(cells, size.width, size.height), "") << "seed " << seed;
            for (int i = 0; i < size.width * size.height; ++i) {
                ASSERT_GE(cells[i], 1);
                ASSERT_LE(cells[i], 6);
                ++seen[cells[i]];
            }
        }
        for (int color = 1; color <= 6; ++color) EXPECT_GT(seen[color], 0) << color;
    }
}

TEST_F(PearlGenerateTest, ColourWithoutWeightNeverAppears)
{
    CPearlGenerate gen;
    gen.setSize(6, 5);
    setColours(gen, {10, 10, 10, 10, 10, 0});
    for (int seed = 1; seed <= 2000; ++seed) {
        CTNMathMethod::setRandomState(seed);
        ASSERT_TRUE(gen.generatePearlData());
        const int* cells = gen.getPearlData();
        for (int i = 0; i < 30; ++i) ASSERT_NE(cells[i], 6) << "seed " << seed << " cell " << i;
    }
    // Draws colours directly as well, without the fill's own rules against lines having any say in
    // the result.
    for (int i = 0; i < 10000; ++i) ASSERT_NE(gen.generateColor(), 6);
}

TEST_F(PearlGenerateTest, BadColourSettingsChangeNothing)
{
    // Only colour 6 has a weight: every draw is 6 while count and weights stand.
    CPearlGenerate gen;
    setColours(gen, {0, 0, 0, 0, 0, 10});
    // Both counts must be refused: accepting either would clear the weights, and colour 6 could no
    // longer be drawn.
    gen.setMaxColorCount(3);
    gen.setMaxColorCount(17);
    // With the count at 6, only colours 1 to 6 can be given a weight; 0, 7 and -1 fall outside.
    gen.setColorProbability(0, 50);
    gen.setColorProbability(7, 50);
    gen.setColorProbability(-1, 50);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(gen.generateColor(), 6);

    gen.setMaxColorCount(6);  // accepted: weights back to 0
    int state = CTNMathMethod::getRandomState();
    // With a weight total of 0 there is nothing to choose from, so the result is 0, the value for
    // no pearl.
    EXPECT_EQ(gen.generateColor(), 0);
    EXPECT_EQ(CTNMathMethod::getRandomState(), state) << "no draw without a weight";

    CPearlGenerate empty;
    EXPECT_EQ(empty.generateColor(), 0);
    EXPECT_EQ(empty.getPearlData(), nullptr);
    EXPECT_FALSE(empty.generatePearlData()) << "no colours, no size";
    empty.setSize(6, 5);
    EXPECT_FALSE(empty.generatePearlData()) << "no colours";
    CPearlGenerate noSize;
    setColours(noSize, {10, 10, 10, 10, 10, 10});
    EXPECT_FALSE(noSize.generatePearlData());
    // Neither call may give the board a usable size, so the fill still fails although the colours
    // are set.
    noSize.setSize(0, 5);
    noSize.setSize(6, -1);
    EXPECT_FALSE(noSize.generatePearlData());
}

TEST_F(PearlGenerateTest, FillEndsWithFewWeightedColours)
{
    struct Case
    {
        const char* name;
        std::vector<int> weights;
    };
    // Weights alone cannot always fill the board: with only colour 4 weighted, 40 cells without a
    // line need other colours, so the fill must fall back on colours of weight 0. Having no
    // weights is not a failure either, as long as the colour count is set.
    const Case cases[] = {
        {"two colours", {10, 10, 0, 0, 0, 0}},
        {"one colour", {0, 0, 0, 10, 0, 0}},
        {"no weight at all", {0, 0, 0, 0, 0, 0}},
        {"a negative weight", {10, -5, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPearlGenerate gen;
        gen.setSize(8, 5);
        setColours(gen, c.weights);
        for (int seed = 1; seed <= 20; ++seed) {
            CTNMathMethod::setRandomState(seed);
            ASSERT_TRUE(gen.generatePearlData());
            ASSERT_EQ(findLineOfThree(gen.getPearlData(), 8, 5), "") << "seed " << seed;
        }
    }
}

TEST_F(PearlGenerateTest, StartTripleFixSettlesAfterTheRedraws)
{
    // Colour 4 is so rare that 1,000 draws all give colour 1: the fix then takes the
    // lowest weighted colour other than the excluded ones.
    CPearlGenerate gen;
    setColours(gen, {100000, 0, 0, 1, 0, 0});
    loadBoard(gen, {"111", "000"});
    // A draw of 0 falls in colour 1's share. Left to chance, colour 4 would turn up about once in
    // 100,001 draws, so the feed makes sure the redraws run out.
    CTNMathMethod::feedRandomDraws(std::vector<int>(1000, 0));
    // The arguments are column and row, and the result is the colour for that cell. Here the row
    // of 1s ends at column 2, so 1 is excluded and 4 is the only other weighted colour.
    EXPECT_EQ(gen.fixPearlData(2, 0), 4);
    // Only excluded colours have weight: the lowest colour that differs from both.
    setColours(gen, {10, 0, 10, 0, 0, 0});
    loadBoard(gen, {"01", "01", "31"});
    // Colour 1 is excluded by the column above and 3 by the left neighbour, which uses up both
    // weighted colours; 2 is the lowest one left, although its weight is 0.
    EXPECT_EQ(gen.fixPearlData(1, 2), 2) << "vertical line of 1 beside a 3";
    loadBoard(gen, {"103", "111"});
    EXPECT_EQ(gen.fixPearlData(2, 1), 2) << "horizontal line under colour 3";
    loadBoard(gen, {"12", "12", "12"});
    // The left column is all 1s, but only two of them lie at or above row 1, so the cell keeps its
    // colour. Lines are looked for to the left and above, not ahead.
    EXPECT_EQ(gen.fixPearlData(0, 1), 1) << "no line ends here";
}

TEST_F(PearlGenerateTest, ScriptedBoardsOfAnyLength)
{
    CPearlGenerate gen;
    gen.setSize(4, 3);
    // Short list: cells past its end read as no pearl.
    EXPECT_TRUE(gen.setScreenPearlData({2, 2, 2, 1, 1}));
    gen.comboTest();
    EXPECT_EQ(combosOf(gen), (std::vector<Combo>{{2, {0, 1, 2}}}));
    const int* cells = gen.getPearlData();
    // The list had five entries for twelve cells, so 5 to 11 must read 0 instead of keeping old
    // values.
    for (int i = 5; i < 12; ++i) EXPECT_EQ(cells[i], 0) << i;
    gen.setPearlData(11, 3);
    EXPECT_EQ(gen.getPearlData()[11], 3);

    // Long list: the extra entries are ignored by the board.
    std::vector<int> longList(20, 5);
    // Gives the rows 5555, 1555, 5555 from the first 12 of 20 entries. Every 5 on the board lies
    // in a run, so the combo below holds each cell but 4.
    longList[4] = 1;
    gen.setScreenPearlData(longList);
    gen.comboTest();
    EXPECT_EQ(combosOf(gen), (std::vector<Combo>{{5, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}}}));

    // Writes outside the board are refused with a log line.
    CCConsoleCapture::clear();
    gen.setPearlData(12, 1);
    gen.setPearlData(-1, 1);
    // One line for each refused write: 12 is the first index past a 4 x 3 board, and -1 lies
    // before it.
    EXPECT_EQ(CCConsoleCapture::logLines().size(), 2u);

    // Resizing keeps what still fits.
    gen.setScreenPearlData({1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6});
    gen.setSize(4, 4);
    // The width stays 4, so the old rows keep their places and the added fourth row starts without
    // pearls.
    EXPECT_EQ(boardRows(gen, 4, 4), (std::vector<std::string>{"1234", "5612", "3456", "0000"}));
}
