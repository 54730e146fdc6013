/*
 * Checks how a pattern file is read and how the engine turns its entries into drags. The text
 * helpers nest: at writes the attributes of a cell, option and entry wrap them, and file adds the
 * root. The first tests hand such text straight to the parser. The engine tests set a pattern file
 * and a board, then run lookUp, which collects the pcombos and gives them paths. A document that
 * loaded successfully stays in use, so a test that needs another one must purge the shared engine
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AITestSupport.h"
#include "base/CCConsole.h"
#include "modules/AIEngine/ComboModeFile.h"

using aitest::AIEngineTest;
using aitest::Cells;
using aitest::cellsOf;
using aitest::kOneL;
using KelvoAI::CComboModeFile;
using KelvoAI::NodeComboType;
using KelvoAI::SC_ComboModeOption;

namespace {

// Attribute texts of one option's cells; "" writes the element without attributes.
std::string option(const std::string& start, const std::string& end, const std::vector<std::string>& path)
{
    // The order of the three elements matters: the parser expects the start first, the end second
    // and the path third, and ignores one that stands elsewhere.
    std::string x = "<Option>\n<PosStart " + start + "/>\n<PosEnd " + end + "/>\n<MovePathPos>\n";
    for (const std::string& p : path) x += "<Pos " + p + "/>\n";
    return x + "</MovePathPos>\n</Option>\n";
}

// Hp carries the row and Vp the column, both relative to the pattern's anchor: at(-2, 0) means two
// rows up in the same column.
std::string at(int row, int column)
{
    return "Hp=\"" + std::to_string(row) + "\" Vp=\"" + std::to_string(column) + "\"";
}

std::string entry(int code, const std::vector<std::string>& options)
{
    // ComboCount is more than decoration. The element right after the number is not searched for
    // options, so without it Options would take that place and go unread.
    std::string x = "<PComboType>\n<PComboTypeNum>" + std::to_string(code) + "</PComboTypeNum>\n<ComboCount>1</ComboCount>\n<Options>\n";
    for (const std::string& o : options) x += o;
    return x + "</Options>\n</PComboType>\n";
}

std::string file(const std::vector<std::string>& entries)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PComboTypes>\n";
    for (const std::string& e : entries) x += e;
    return x + "</PComboTypes>\n";
}

// The single pcombo of the board after collection and lookup.
NodeComboType lookUp(KelvoAI::KelvoAIEngine* engine)
{
    // The order is fixed: the pcombos have to be collected before the last call can give them
    // paths.
    engine->KelvoSetInComboSymbolPearleArrays(0);
    engine->InitializePearlArraysForGetPCombo();
    engine->TraversalAllArrayToGetAllPcombo();
    engine->SetMovePathForAllPcomboToMove();
    // An ASSERT can't be used in a function that returns a value, so the test goes on after a
    // failure and the next line must cope with an empty list.
    EXPECT_EQ(1u, engine->getPcombos().size());
    return engine->getPcombos().empty() ? NodeComboType() : engine->getPcombos()[0];
}

}  // namespace

TEST(ComboModeFile, ReadsOffsetsAndStepsFromElementToElement)
{
    // The first option mixes readable and unreadable values and has a cell without attributes
    // before its last one. The second holds only an end, in the place of the start. The third has
    // a start without attributes, an end with a column only, and an empty path element.
    const std::string xml = file({
        entry(100, {option(at(-2, 0), "Hp=\"12\" Vp=\"-1x\"", {at(-2, 0), "Hp=\"-\" Vp=\"a\"", "", at(1, 1)}),
                    "<Option><PosEnd Hp=\"1\" Vp=\"1\"/></Option>",
                    option("", "Vp=\"3\"", {})}),
        // A second entry of the same code is never reached.
        entry(100, {option(at(0, 0), at(0, 0), {at(0, 0)})}),
        "<PComboType><PComboTypeNum>110</PComboTypeNum><Skipped/><Options><Option><PosStart Hp=\"1\" Vp=\"0\"/>"
        "<MovePathPos><Pos Hp=\"1\" Vp=\"0\"/></MovePathPos></Option></Options></PComboType>",
        // The element right after the number is not read: here it holds the only options.
        "<PComboType><PComboTypeNum>120</PComboTypeNum><Options><Option><PosStart Hp=\"0\" Vp=\"0\"/>"
        "</Option></Options></PComboType>",
    });
    // Positions count elements and not the white space between them, so the stripped text must
    // give the same answers.
    for (const std::string& text : {xml, aitest::stripWhitespaceBetweenTags(xml)}) {
        CComboModeFile f;
        ASSERT_TRUE(f.parse(text.data(), text.size()));
        // Repeated codes are listed as often as they occur, although findOptions answers with the
        // first entry only. That is why three options are expected below and not one.
        EXPECT_EQ((std::vector<std::string>{"100", "100", "110", "120"}), f.getCodes());
        const std::vector<SC_ComboModeOption>* o = f.findOptions("100");
        ASSERT_TRUE(o);
        ASSERT_EQ(3u, o->size());
        const SC_ComboModeOption& a = (*o)[0];
        EXPECT_TRUE(a.hasStart && a.hasEnd && a.hasPath);
        EXPECT_EQ(-2, a.start.row);
        EXPECT_EQ(0, a.start.column);
        EXPECT_EQ(1, a.end.row);  // "12" reads as 1
        // From "-1x" the sign and the first digit are used and the rest is dropped.
        EXPECT_EQ(-1, a.end.column);
        // The path ends at the first cell without attributes; unreadable values read as 9.
        ASSERT_EQ(2u, a.path.size());
        EXPECT_EQ(-2, a.path[0].row);
        EXPECT_EQ(9, a.path[1].row);
        EXPECT_EQ(9, a.path[1].column);
        EXPECT_FALSE((*o)[1].hasStart);
        EXPECT_FALSE((*o)[1].hasEnd);  // "PosEnd" is not the second element there
        const SC_ComboModeOption& c = (*o)[2];
        EXPECT_TRUE(c.hasStart);
        // A missing attribute reads as 9 as well. Added to an anchor on a board of 5 rows and 6
        // columns it always lands outside, which the engine tests below rely on.
        EXPECT_EQ(9, c.start.row);
        EXPECT_EQ(9, c.start.column);
        EXPECT_EQ(9, c.end.row);
        EXPECT_EQ(3, c.end.column);
        // The flag tells that the element was there, not that it holds cells.
        EXPECT_TRUE(c.hasPath);
        EXPECT_TRUE(c.path.empty());

        const std::vector<SC_ComboModeOption>* b = f.findOptions("110");
        ASSERT_TRUE(b);
        ASSERT_EQ(1u, b->size());
        EXPECT_TRUE((*b)[0].hasStart);
        EXPECT_FALSE((*b)[0].hasEnd);
        EXPECT_FALSE((*b)[0].hasPath);  // "MovePathPos" is not the third element
        ASSERT_TRUE(f.findOptions("120"));
        // An entry without readable options gives an empty list, while an unknown code gives null.
        // Callers can tell the two apart.
        EXPECT_TRUE(f.findOptions("120")->empty());
        EXPECT_FALSE(f.findOptions("130"));
        // Codes have to match as a whole; "10" is only the beginning of "100".
        EXPECT_FALSE(f.findOptions("10"));
    }
}

TEST(ComboModeFile, DamagedBytesNeverCrash)
{
    const std::vector<std::string> noDocument = {
        "", "not xml at all", "<?xml version=\"1.0\"?>", "<!-- only a comment -->", "\xff\xfe\x00<",
    };
    for (const std::string& text : noDocument) {
        CComboModeFile f;
        EXPECT_FALSE(f.parse(text.data(), text.size())) << text;
        EXPECT_TRUE(f.getCodes().empty());
    }
    CComboModeFile f;
    // A null buffer is refused even when the size claims ten bytes.
    EXPECT_FALSE(f.parse(nullptr, 10));

    // Every cut of the shipped file parses or fails cleanly; what it keeps stays readable.
    const std::string shipped = aitest::readFile(aitest::shippedPatternPath());
    // Without this a missing or tiny file would leave the loop below with next to nothing to cut.
    ASSERT_GT(shipped.size(), 1000u);
    // Only the length passed in shrinks, starting at 0. The step of 101 bytes lets the cuts fall
    // at many different points inside tags, values and text.
    for (size_t cut = 0; cut < shipped.size(); cut += 101) {
        CComboModeFile part;
        if (!part.parse(shipped.data(), cut)) continue;
        for (const std::string& code : part.getCodes()) ASSERT_TRUE(part.findOptions(code));
    }
}

TEST_F(AIEngineTest, PatternFileLookups)
{
    struct Case
    {
        const char* name;
        std::string xml;
        Cells path;
        int startRow, startColumn;  // 9, 9: not set
    };
    // On this board the offsets count from (2, 2), so at(0, -1) is the cell (2, 1) and at(1, -1)
    // is (3, 1).
    const std::string l = at(0, -1);
    // From that anchor at(-3, 0) falls on row -1, at(3, 0) on row 5 and at(0, 4) on column 6, all
    // off the board. One such cell in the start, end or path rejects the whole option, and the
    // next is tried. A free start wins even when its option is listed after one with a used start.
    const Case cases[] = {
        {"an off-board start passes to the next option",
         file({entry(100, {option(at(-3, 0), at(-2, 0), {at(-3, 0), at(-2, 0)}), option(l, at(1, -1), {l, at(1, -1)})})}),
         {{2, 1}, {3, 1}}, 2, 1},
        {"only off-board starts leave the path empty",
         file({entry(100, {option(at(-3, 0), at(-3, 0), {at(-3, 0)}), option(at(0, 4), at(0, 4), {at(0, 4)})})}), {}, 9, 9},
        {"Hp -2 is two rows up",
         file({entry(100, {option(at(-2, 0), at(-1, -1), {at(-2, 0), at(-1, -1)})})}), {{0, 2}, {1, 1}}, 0, 2},
        {"Hp 12 is read as 1",
         file({entry(100, {option("Hp=\"12\" Vp=\"-1x\"", "Hp=\"12\" Vp=\"-1x\"", {"Hp=\"12\" Vp=\"-1x\""})})}),
         {{3, 1}}, 3, 1},
        {"an off-board end passes to the next option",
         file({entry(100, {option(l, at(0, 4), {l}), option(at(1, -1), at(1, -1), {at(1, -1)})})}), {{3, 1}}, 3, 1},
        {"an off-board path cell passes to the next option",
         file({entry(100, {option(l, l, {l, at(3, 0), l}), option(at(1, -1), at(1, -1), {at(1, -1)})})}), {{3, 1}}, 3, 1},
        {"a start without attributes is off the board",
         file({entry(100, {option("", l, {l}), option(at(1, -1), at(1, -1), {at(1, -1)})})}), {{3, 1}}, 3, 1},
        {"an end without attributes is off the board",
         file({entry(100, {option(l, "", {l}), option(at(1, -1), at(1, -1), {at(1, -1)})})}), {{3, 1}}, 3, 1},
        {"a used start is taken only by the loose lookup",
         file({entry(100, {option(at(0, 1), at(-1, 1), {at(0, 1), at(-1, 1)})})}), {{2, 3}, {1, 3}}, 2, 3},
        {"a free start is preferred to a used one",
         file({entry(100, {option(at(0, 1), at(0, 1), {at(0, 1)}), option(l, l, {l})})}), {{2, 1}}, 2, 1},
        {"a start standing in a line is never taken",
         file({entry(100, {option(at(-1, 0), at(-1, 0), {at(-1, 0)})})}), {}, 9, 9},
        {"a code without an entry has no path",
         file({entry(101, {option(l, l, {l})})}), {}, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the purge the document loaded for the previous case would stay in use and this
        // case's text would never be read.
        KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
        usePatterns(c.xml);
        fill(kOneL);
        NodeComboType pc = lookUp(engine());
        EXPECT_EQ(100, pc.type);
        EXPECT_EQ(c.path, cellsOf(pc.movePath));
        EXPECT_EQ(c.startRow, pc.start.row);
        EXPECT_EQ(c.startColumn, pc.start.column);
        // An empty path has no last cell to compare with.
        if (!c.path.empty()) {
            EXPECT_EQ(c.path.back().first, pc.end.row);
            EXPECT_EQ(c.path.back().second, pc.end.column);
        }
    }
}

TEST_F(AIEngineTest, MissingOrRootlessFileGivesNoPathAndIsRetried)
{
    // No pattern file has been set at this point, so both lookups below meet a missing one.
    fill(kOneL);
    cocos2d::CCConsoleCapture::clear();
    EXPECT_TRUE(lookUp(engine()).movePath.empty());
    EXPECT_TRUE(lookUp(engine()).movePath.empty());
    // One line tells why no drag comes from the file, not one per lookup.
    int lines = 0;
    for (const std::string& line : cocos2d::CCConsoleCapture::logLines())
        lines += line.find("KelvoAIEngine::loadPatternDocument") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, lines);

    // A failed load is not remembered. Each new text is tried again, which is why the good file
    // further down works without a purge.
    usePatterns("<?xml version=\"1.0\"?>\n<!-- no root -->\n");
    EXPECT_TRUE(lookUp(engine()).movePath.empty());
    usePatterns("this is not a pattern file");
    EXPECT_TRUE(lookUp(engine()).movePath.empty());

    const std::string good = file({entry(100, {option(at(0, -1), at(0, -1), {at(0, -1)})})});
    usePatterns(good);
    EXPECT_EQ((Cells{{2, 1}}), cellsOf(lookUp(engine()).movePath));

    // Once loaded, the document stays for the engine's life.
    usePatterns("gone");
    EXPECT_EQ((Cells{{2, 1}}), cellsOf(lookUp(engine()).movePath));
}

// The shipped file and the same file without any whitespace between its elements give the
// same pcombos on the same boards.
TEST_F(AIEngineTest, ShippedFileReadsTheSameWithoutWhitespace)
{
    const std::vector<std::vector<int>> boards = aitest::randomBoards(7, 200);

    auto collect = [&]() {
        std::vector<NodeComboType> all;
        for (const auto& b : boards) {
            engine()->KelvoFillPearlePlate(b.data());
            engine()->KelvoSetInComboSymbolPearleArrays(0);
            engine()->InitializePearlArraysForGetPCombo();
            engine()->TraversalAllArrayToGetAllPcombo();
            // The second traversal runs only for boards on which the first finds nothing.
            if (engine()->getPcombos().empty()) engine()->TraversalAllArrayToGetAllPcomboNotNormal();
            engine()->SetMovePathForAllPcomboToMove();
            // The pcombos are copied out because the engine's list changes with the next board,
            // and the copies must also outlive the purge between the two runs.
            all.insert(all.end(), engine()->getPcombos().begin(), engine()->getPcombos().end());
        }
        return all;
    };
    useShippedPatterns();
    std::vector<NodeComboType> shipped = collect();
    // Drops the loaded document; otherwise the second run would read the shipped text again and
    // prove nothing.
    KelvoAI::KelvoAIEngine::purgeKelvoAIShared();
    const std::string stripped = aitest::stripWhitespaceBetweenTags(aitest::readFile(aitest::shippedPatternPath()));
    // Makes sure the stripping took effect, so that two different texts are compared.
    ASSERT_EQ(std::string::npos, stripped.find(">\n<"));
    usePatterns(stripped);
    std::vector<NodeComboType> again = collect();

    // Fatal, because the loop indexes both lists with the length of the first.
    ASSERT_EQ(shipped.size(), again.size());
    int withPath = 0;
    for (size_t i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(shipped[i].type, again[i].type);
        EXPECT_EQ(cellsOf(shipped[i].pearls), cellsOf(again[i].pearls));
        EXPECT_EQ(cellsOf({shipped[i].start, shipped[i].end}), cellsOf({again[i].start, again[i].end}));
        EXPECT_EQ(cellsOf(shipped[i].movePath), cellsOf(again[i].movePath));
        withPath += shipped[i].movePath.empty() ? 0 : 1;
    }
    // Two empty paths are equal too, so the comparison only means something when enough pcombos
    // really received one.
    EXPECT_GT(withPath, 100);
}
