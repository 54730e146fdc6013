/*
 * Owns the single planning engine, its board copy, the marking of finished lines and the loading
 * of the pattern file. A caller fills the board, sets level and colour priority, then asks for the
 * drag, which runs recognition, path lookup and planning in turn over the shared pearls and pcombo
 * list. Filling the board resets the priority, so the priority has to be set after it.
 */
#include "modules/AIEngine/KelvoAIEngine.h"

#include <cstdlib>

#include "base/CCConsole.h"
#include "modules/AIEngine/AIResourceFile.h"
#include "modules/AIEngine/ComboModeFile.h"
#include "modules/random/KVRandomSeed.h"

namespace KelvoAI {

using namespace ns_AIEngine;

const char* const ns_AIEngine::cs_ComboMode = "ComboMode.xml";

// Each row pairs a level with the number of combos after which planning stops: level 3 stops after
// 4. The last row also serves as the fallback in comboTarget.
const int ArrAILevel_ComboNum[5][2] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}};

namespace {

std::unique_ptr<KelvoAIEngine> s_engine;

// Engine colours of board colours 1..6.
const int kEngineColourOfBoard[6] = {color_Water, color_Fire, color_Wood, color_Light, color_Dark, color_Heart};

// The placeholder board gives up on redrawing after this many passes; it is never planned on.
const int kMaxRedrawPasses = 1000;

int randomEngineColour()
{
    return kEngineColourOfBoard[rand() % 6];
}

}  // namespace

KelvoAIEngine* KelvoAIEngine::sharedAPearArray()
{
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    if (!s_engine) s_engine.reset(new KelvoAIEngine());
    return s_engine.get();
}

// Pointers obtained earlier from sharedAPearArray dangle after this.
void KelvoAIEngine::purgeKelvoAIShared()
{
    s_engine.reset();
}

KelvoAIEngine::KelvoAIEngine()
{
    for (int& w : m_arrWalkable) w = 0;
    // The engine clock (or the run's fixed seed), not the wall clock, so a run on the virtual
    // clock repeats itself.
    srand(KelvoHelper::CKVRandomSeed::firstSeed());
    for (Pearlelement& p : m_arrPearls) p.colour = randomEngineColour();
    // Redraws just the cells that stand in lines, then marks again, since new colours can form new
    // lines. The loop ends at the first pass without a line or at the limit.
    for (int pass = 0; pass < kMaxRedrawPasses && markLines(0); ++pass) {
        for (Pearlelement& p : m_arrPearls) {
            if (!p.inLine) continue;
            p.colour = randomEngineColour();
            p.inLine = false;
        }
    }
    for (int i = 0; i < ci_Cells; ++i) {
        // Cells are stored row by row: with 6 columns, index 8 is row 1, column 2.
        m_arrPearls[i].position = Position(i / ci_Columns, i % ci_Columns);
        m_arrPearls[i].inLine = false;
        m_arrPearls[i].used = false;
    }
}

// Defined here because destroying m_pComboMode needs the complete CComboModeFile, which the header
// only declares.
KelvoAIEngine::~KelvoAIEngine() = default;

const Pearlelement& KelvoAIEngine::getPearl(int row, int column) const
{
    return const_cast<KelvoAIEngine*>(this)->getPearlForModify(row, column);
}

Pearlelement& KelvoAIEngine::getPearlForModify(int row, int column)
{
    Position p(row, column);
    if (!p.isOnBoard()) {
        cocos2d::CCLog("KelvoAIEngine::getPearl: (%d, %d) is off the board", row, column);
        // The caller gets a reference and so needs some pearl; an off-board request is answered
        // with the first cell.
        return m_arrPearls[0];
    }
    return m_arrPearls[p.index()];
}

void KelvoAIEngine::KelvoFillPearlePlate(const int* board)
{
    if (!board) {
        cocos2d::CCLog("KelvoAIEngine::KelvoFillPearlePlate: no board");
        return;
    }
    // Only colours change here; line and used flags stay from the earlier board until the next
    // plan renews them.
    for (int i = 0; i < ci_Cells; ++i) {
        if (board[i] >= 1 && board[i] <= 6) m_arrPearls[i].colour = kEngineColourOfBoard[board[i] - 1];
    }
    m_nColorPriority = 0;
}

void KelvoAIEngine::KelvoSetAILevelAndColorPriority(int level, int colour)
{
    // A level out of range becomes the highest, whereas a colour out of range keeps the previous
    // priority.
    m_nAILevel = (level >= AILevel_1 && level <= AILevel_5) ? level : AILevel_5;
    if (colour >= 1 && colour <= 6) m_nColorPriority = colour;
}

int KelvoAIEngine::KelvoOutPutAllMovePathToFormCombo(std::vector<int>& out)
{
    // Lines must be marked before the traversal, because recognition passes over cells in a line.
    // The special patterns are tried only when the normal ones found nothing, and the drags are
    // looked up last, once the list of pcombos is settled.
    KelvoSetInComboSymbolPearleArrays(0);
    InitializePearlArraysForGetPCombo();
    TraversalAllArrayToGetAllPcombo();
    if (m_vecPcombos.empty()) TraversalAllArrayToGetAllPcomboNotNormal();
    SetMovePathForAllPcomboToMove();
    KelvoMoveToFormAllComboAndOutPutPath(0, 0, false);
    for (const Position& p : m_vecOutputPath) out.push_back(p.index());
    return (int)m_vecOutputPath.size();
}

void KelvoAIEngine::KelvoSetInComboSymbolPearleArrays(int colour)
{
    markLines(colour);
}

// Sets the in-line flag on every cell of a horizontal or vertical line of three or more of
// one colour (only that colour unless it is 0); true when any cell was marked.
bool KelvoAIEngine::markLines(int colour)
{
    // Old flags go first; the two passes below then only add marks, so a cell where a row and a
    // column line cross is kept by both.
    for (Pearlelement& p : m_arrPearls) p.inLine = false;
    bool marked = false;
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        const int lines = horizontal ? ci_Rows : ci_Columns;
        const int length = horizontal ? ci_Columns : ci_Rows;
        for (int line = 0; line < lines; ++line) {
            auto cellAt = [&](int k) -> Pearlelement& {
                return horizontal ? m_arrPearls[line * ci_Columns + k] : m_arrPearls[k * ci_Columns + line];
            };
            int runStart = 0;
            // k runs one past the last cell so that a run touching the edge is closed too. In a
            // row 2 2 2 5 4 4, k = 3 closes a run of three and marks it, k = 4 closes the single
            // 5, and k = 6 closes the pair, which is too short.
            for (int k = 1; k <= length; ++k) {
                if (k < length && cellAt(k).colour == cellAt(runStart).colour) continue;
                const int c = cellAt(runStart).colour;
                if (k - runStart >= 3 && c != 0 && (colour == 0 || c == colour)) {
                    for (int j = runStart; j < k; ++j) cellAt(j).inLine = true;
                    marked = true;
                }
                runStart = k;
            }
        }
    }
    return marked;
}

bool KelvoAIEngine::loadPatternDocument()
{
    // A parsed document is kept for the engine's lifetime, so the file is read again only after
    // failures.
    if (m_pComboMode) return true;
    std::vector<char> bytes;
    auto doc = std::make_unique<CComboModeFile>();
    if (readAIResourceFile(cs_ComboMode, bytes) && doc->parse(bytes.data(), bytes.size())) {
        m_pComboMode = std::move(doc);
        m_bComboModeFailureLogged = false;
        return true;
    }
    // Every lookup tries again; one line is enough to tell why no drag comes from the file.
    if (!m_bComboModeFailureLogged) {
        cocos2d::CCLog("KelvoAIEngine::loadPatternDocument: no pattern document from %s", cs_ComboMode);
        m_bComboModeFailureLogged = true;
    }
    return false;
}

}  // namespace KelvoAI
