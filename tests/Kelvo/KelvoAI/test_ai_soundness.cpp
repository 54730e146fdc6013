// The shipped pattern file, judged by the board's own combo test: every option of every entry,
// played on every placement where it fits, really forms its code's combos.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AITestSupport.h"
#include "Game/PearlGenerate.h"
#include "modules/AIEngine/AIPatternTable.h"
#include "modules/AIEngine/ComboModeFile.h"

using KelvoAI::CComboModeFile;
using KelvoAI::SC_AIPattern;
using KelvoAI::SC_AIPatternShape;
using KelvoAI::SC_ComboModeOffset;
using KelvoAI::SC_ComboModeOption;

namespace {

// Colours 1 and 2 belong to the pattern alone: the filler in judge uses 3 to 6, so a line of
// either colour can only come from pattern cells.
const int kBase = 1;
const int kSecond = 2;

// Cells as offsets from one anchor cell, so the same Placed can be tried at each board position by
// adding a row and a column.
struct Placed
{
    std::vector<SC_ComboModeOffset> base, second, option;
};

Placed cellsOf(const SC_AIPatternShape& s, const SC_ComboModeOption& o)
{
    Placed p;
    // The anchor is itself a base pearl. It is added here because baseCells lists the others
    // relative to it.
    p.base.push_back({0, 0});
    for (int i = 0; i < s.baseCount; ++i) p.base.push_back({s.baseCells[i].row, s.baseCells[i].column});
    for (int i = 0; i < s.secondCount; ++i) p.second.push_back({s.second[i].row, s.second[i].column});
    p.option = o.path;
    // Start and end go in beside the path, so fits also rejects a placement where only one of them
    // leaves the board.
    p.option.push_back(o.start);
    p.option.push_back(o.end);
    return p;
}

// The board is 5 rows by 6 columns. An empty list fits anywhere, which suits a shape without
// second-colour cells.
bool fits(const std::vector<SC_ComboModeOffset>& cells, int row, int column)
{
    for (const auto& c : cells) {
        if (row + c.row < 0 || row + c.row >= 5 || column + c.column < 0 || column + c.column >= 6) return false;
    }
    return true;
}

// Combos of the pattern's two colours after the drag; -1 when the board formed one before it.
int judge(const Placed& p, const std::vector<SC_ComboModeOffset>& path, int row, int column)
{
    std::vector<int> cells(30);
    // Four other colours in a layout without any line of three.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) cells[r * 6 + c] = 3 + (r + 2 * c) % 4;
    for (const auto& c : p.base) cells[(row + c.row) * 6 + column + c.column] = kBase;
    for (const auto& c : p.second) cells[(row + c.row) * 6 + column + c.column] = kSecond;

    CPearlGenerate before;
    before.setSize(6, 5);
    before.setMaxColorCount(6);
    before.setScreenPearlData(cells);
    before.comboTest();
    // A line that already stands would be counted as the drag's work. The value -1 keeps this case
    // apart from 0, a drag that forms nothing.
    if (before.m_nComboCount != 0) return -1;

    std::vector<int> idx;
    for (const auto& c : path) idx.push_back((row + c.row) * 6 + column + c.column);
    // The held pearl leaves a gap that travels along the path, and each pearl passed moves one
    // step back into it. Colours 1, 4, 5 along a path of three cells become 4, 5, 1. A path that
    // crosses itself also works, since the copies run in path order. The path must not be empty.
    const int held = cells[idx.front()];
    for (size_t i = 0; i + 1 < idx.size(); ++i) cells[idx[i]] = cells[idx[i + 1]];
    cells[idx.back()] = held;

    CPearlGenerate after;
    after.setSize(6, 5);
    after.setMaxColorCount(6);
    after.setScreenPearlData(cells);
    after.comboTest();
    int made = 0;
    for (int i = 0; i < after.m_nComboCount; ++i) {
        const int colour = after.getComboColor(i);
        // The drag also shifts filler pearls, which may line up by chance. Those combos have
        // colours 3 to 6 and don't count.
        if (colour == kBase || colour == kSecond) ++made;
    }
    return made;
}

}  // namespace

TEST(ShippedPatternFile, EveryOptionFormsItsCombos)
{
    const std::string bytes = aitest::readFile(aitest::shippedPatternPath());
    CComboModeFile file;
    ASSERT_TRUE(file.parse(bytes.data(), bytes.size()));
    const std::vector<std::string> codes = file.getCodes();
    ASSERT_FALSE(codes.empty());
    int judged = 0;
    for (const std::string& text : codes) {
        SCOPED_TRACE("code " + text);
        const int code = std::atoi(text.c_str());
        const SC_AIPattern* pattern = KelvoAI::findAIPattern(code);
        ASSERT_TRUE(pattern);
        EXPECT_TRUE(KelvoAI::isLookedUpAIPatternCode(code));
        // The pointer is used unchecked because the text has just come from getCodes, so an entry
        // with that code exists.
        const std::vector<SC_ComboModeOption>& options = *file.findOptions(text);
        ASSERT_FALSE(options.empty());
        for (size_t n = 0; n < options.size(); ++n) {
            SCOPED_TRACE("option " + std::to_string(n));
            const SC_ComboModeOption& o = options[n];
            ASSERT_TRUE(o.hasStart && o.hasEnd && o.hasPath);
            // This has to be fatal: front and back below, and the drag in judge, need a path with
            // cells in it.
            ASSERT_GE(o.path.size(), 2u);
            EXPECT_EQ(o.start.row, o.path.front().row);
            EXPECT_EQ(o.start.column, o.path.front().column);
            EXPECT_EQ(o.end.row, o.path.back().row);
            EXPECT_EQ(o.end.column, o.path.back().column);
            for (size_t i = 1; i < o.path.size(); ++i) {
                const int dr = std::abs(o.path[i].row - o.path[i - 1].row);
                const int dc = std::abs(o.path[i].column - o.path[i - 1].column);
                // One step goes to any of the eight neighbours. From (0, -1) to (1, 0) both
                // differences are 1 and it passes; a repeated cell gives a sum of 0 and fails.
                EXPECT_TRUE(dr <= 1 && dc <= 1 && dr + dc > 0) << "step " << i;
            }
            // Counted over all shapes of the pattern together, so an option may fit only some of
            // them.
            int placements = 0;
            for (int s = 0; s < pattern->shapeCount; ++s) {
                const Placed p = cellsOf(pattern->shapes[s], o);
                for (int row = 0; row < 5; ++row) {
                    for (int column = 0; column < 6; ++column) {
                        if (!fits(p.base, row, column) || !fits(p.second, row, column) || !fits(p.option, row, column))
                            continue;
                        ++placements;
                        const int made = judge(p, o.path, row, column);
                        // Checked before the combo count, because -1 would otherwise show up as a
                        // drag that made too few combos.
                        ASSERT_NE(-1, made) << "the pattern itself holds a line at " << row << "," << column;
                        // More combos than the pattern promises are accepted; fewer are not.
                        EXPECT_GE(made, pattern->comboCount) << "shape " << s << " at " << row << "," << column;
                    }
                }
            }
            EXPECT_GT(placements, 0) << "the option fits nowhere";
            judged += placements;
        }
    }
    // Guards against a pass in which hardly any placement was played.
    EXPECT_GT(judged, 500);
}

// Every recognised looked-up code has an entry with an option for each place its shape can
// stand, except 321: its two pearls of the second colour cannot make a line, so no drag
// forms its two combos and it has no entry.
TEST(ShippedPatternFile, EveryPlacementOfALookedUpCodeHasAnOption)
{
    const std::string bytes = aitest::readFile(aitest::shippedPatternPath());
    CComboModeFile file;
    ASSERT_TRUE(file.parse(bytes.data(), bytes.size()));
    // Both getters return a table and write its length through the reference, so one loop can
    // serve the two.
    typedef const SC_AIPattern* (*Table)(int&);
    for (Table set : {Table(&KelvoAI::getNormalAIPatterns), Table(&KelvoAI::getSpecialAIPatterns)}) {
        int count = 0;
        const SC_AIPattern* table = set(count);
        for (int i = 0; i < count; ++i) {
            const SC_AIPattern& pattern = table[i];
            if (!KelvoAI::isLookedUpAIPatternCode(pattern.code)) continue;
            const auto* options = file.findOptions(std::to_string(pattern.code));
            if (pattern.code == 321) {
                EXPECT_FALSE(options);
                continue;
            }
            ASSERT_TRUE(options) << pattern.code;
            for (int s = 0; s < pattern.shapeCount; ++s) {
                // The default option only fills the option cells, which are not looked at here.
                // The base and second cells decide where the shape can stand.
                const Placed shape = cellsOf(pattern.shapes[s], SC_ComboModeOption());
                for (int row = 0; row < 5; ++row) {
                    for (int column = 0; column < 6; ++column) {
                        if (!fits(shape.base, row, column) || !fits(shape.second, row, column)) continue;
                        bool some = false;
                        // One fitting option is enough. Only its own cells need testing, as the
                        // shape is already known to fit at this position.
                        for (const SC_ComboModeOption& o : *options) some = some || fits(cellsOf(pattern.shapes[s], o).option, row, column);
                        EXPECT_TRUE(some) << pattern.code << " at " << row << "," << column;
                    }
                }
            }
        }
    }
}
