/*
 * Gives the AI engine tests a scratch folder, pattern files built from C++ values, boards written
 * as digit strings, and a fixture tying them to the shared engine. SetUp fixes the clock before it
 * drops the old engine, so the next one is created under the fixed time, then makes the
 * application that every change of resource root goes through. A test picks its patterns, fills
 * the board and asks for a plan, which comes back as cells.
 */
#include "AITestSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "base/CCTime.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"

namespace aitest {

const std::vector<std::string> kOneL = {"564653", "555666", "441122", "661333", "222555"};

using KelvoAI::KelvoAIEngine;

TempDir::TempDir()
{
    // mkdtemp fills in the X's in place, so the template must be a writable array. If it fails,
    // m_path stays empty and the destructor has nothing to remove.
    char tmpl[] = "/tmp/kelvo_ai_test_XXXXXX";
    if (mkdtemp(tmpl)) m_path = tmpl;
}

TempDir::~TempDir()
{
    if (m_path.empty()) return;
    if (DIR* dir = opendir(m_path.c_str())) {
        // Plain files only: unlink does not remove a subfolder, and rmdir below needs an empty
        // folder, so tests must keep their files flat.
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") unlink((m_path + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(m_path.c_str());
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::string file = m_path + "/" + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return file;
}

std::string patternXml(const std::vector<Entry>& entries)
{
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PComboTypes>\n";
    for (const Entry& e : entries) {
        x << "\t<PComboType>\n\t\t<PComboTypeNum>" << e.code << "</PComboTypeNum>\n\t\t<ComboCount>1</ComboCount>\n"
          << "\t\t<Options>\n";
        for (const Option& o : e.options) {
            // Needs at least one cell: front and back of an empty path are undefined. The path (0,
            // -1), (0, 0), (0, 1) gives PosStart Hp 0, Vp -1 and PosEnd Hp 0, Vp 1.
            const Cell& s = o.path.front();
            const Cell& t = o.path.back();
            x << "\t\t\t<Option>\n\t\t\t\t<PosStart Hp=\"" << s.first << "\" Vp=\"" << s.second << "\"/>\n"
              << "\t\t\t\t<PosEnd Hp=\"" << t.first << "\" Vp=\"" << t.second << "\"/>\n\t\t\t\t<MovePathPos>\n";
            for (const Cell& c : o.path)
                x << "\t\t\t\t\t<Pos Hp=\"" << c.first << "\" Vp=\"" << c.second << "\"/>\n";
            x << "\t\t\t\t</MovePathPos>\n\t\t\t</Option>\n";
        }
        x << "\t\t</Options>\n\t</PComboType>\n";
    }
    x << "</PComboTypes>\n";
    return x.str();
}

std::string stripWhitespaceBetweenTags(const std::string& xml)
{
    std::string out;
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] == '>') {
            out += '>';
            size_t j = i + 1;
            while (j < xml.size() && std::isspace((unsigned char)xml[j])) ++j;
            // The run is skipped only if a tag opens after it. Before text, or at the end of the
            // input, it is copied unchanged, so a final newline stays.
            if (j < xml.size() && xml[j] == '<') {
                i = j;
                continue;
            }
            ++i;
            continue;
        }
        out += xml[i++];
    }
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shippedPatternPath()
{
    return std::string(TARNELS_RESOURCES_DIR) + "/ComboMode.xml";
}

struct AIEngineTest::App : public cocos2d::CCApplication
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Defaulted here, after App is complete, because the unique_ptr member needs the full type to
// destroy it.
AIEngineTest::AIEngineTest() = default;
AIEngineTest::~AIEngineTest() = default;

void AIEngineTest::SetUp()
{
    // The engine seeds the C generator from the engine clock: a fixed time repeats every run.
    cocos2d::CCTime::useVirtualClock(1767225600);
    KelvoAIEngine::purgeKelvoAIShared();
    m_app = std::make_unique<App>();
    useNoPatternFile();
}

void AIEngineTest::TearDown()
{
    KelvoAIEngine::purgeKelvoAIShared();
    m_app.reset();
    cocos2d::CCTime::useSystemClock();
}

// The file utilities remember every name they resolved for the process; a new root must not
// find the last test's pattern file.
void AIEngineTest::useResourceRoot(const std::string& path)
{
    m_app->setResourceRootPath(path.c_str());
    cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void AIEngineTest::useShippedPatterns()
{
    useResourceRoot(TARNELS_RESOURCES_DIR);
}

void AIEngineTest::usePatterns(const std::string& xml)
{
    m_dir.write("ComboMode.xml", xml);
    useResourceRoot(m_dir.path());
}

void AIEngineTest::useNoPatternFile()
{
    useResourceRoot(m_dir.path() + "/absent");
}

void AIEngineTest::fill(const std::vector<std::string>& rows)
{
    // ASSERT leaves only this function, so after a failure the test itself goes on with the old
    // board.
    ASSERT_EQ(5u, rows.size());
    int board[30];
    for (int r = 0; r < 5; ++r) {
        ASSERT_EQ(6u, rows[r].size()) << rows[r];
        for (int c = 0; c < 6; ++c) board[r * 6 + c] = rows[r][c] - '0';
    }
    engine()->KelvoFillPearlePlate(board);
}

void AIEngineTest::prepareRecognition()
{
    engine()->KelvoSetInComboSymbolPearleArrays(0);
    engine()->InitializePearlArraysForGetPCombo();
}

Cells AIEngineTest::plan(int level, std::vector<int>* indices)
{
    // Colour 0 is no valid priority and leaves the current one, which a fill has reset to 0.
    engine()->KelvoSetAILevelAndColorPriority(level, 0);
    std::vector<int> out;
    int n = engine()->KelvoOutPutAllMovePathToFormCombo(out);
    EXPECT_EQ((size_t)n, out.size());
    Cells cells;
    // Index 15 becomes (2, 3), from 15 / 6 and 15 % 6.
    for (int i : out) cells.emplace_back(i / 6, i % 6);
    if (indices) *indices = out;
    return cells;
}

Cells cellsOf(const std::vector<KelvoAI::Position>& positions)
{
    Cells cells;
    for (const auto& p : positions) cells.emplace_back(p.row, p.column);
    return cells;
}

std::vector<std::vector<int>> randomBoards(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    // The generator's numbers are fixed by the standard but the distribution's are not, so a seed
    // is sure to repeat its boards only within one standard library.
    std::uniform_int_distribution<int> colour(1, 6);
    std::vector<std::vector<int>> boards(count, std::vector<int>(30));
    for (auto& b : boards)
        for (int& c : b) c = colour(rng);
    return boards;
}

bool isContinuous(const Cells& cells)
{
    // Starts at the second cell, so an empty or one-cell path counts as continuous. (2, 1) to (3,
    // 2) passes; (2, 1) to (2, 3) fails on the column.
    for (size_t i = 1; i < cells.size(); ++i) {
        if (std::abs(cells[i].first - cells[i - 1].first) > 1 || std::abs(cells[i].second - cells[i - 1].second) > 1)
            return false;
    }
    return true;
}

}  // namespace aitest
