// The board AI's move planning: picks pcombos, plays their drags on the engine's own board and
// joins them with A* paths into one drag.

#include <algorithm>

#include "base/CCConsole.h"
#include "modules/AIEngine/KelvoAIEngine.h"

namespace KelvoAI {

using namespace ns_AIEngine;

namespace {

// An output path that grows past this ends the planning, cut to its first kCutLength cells.
const size_t kMaxOutput = 50;
const size_t kCutLength = 20;
// Drags can form a ring, one ending where the other starts and the reverse; without a limit
// chainBack would circle in it forever.
const int kMaxChainBack = 50;
// The join search is tried with modes 0, 1 and 2, each less strict about the cells it may cross
// than mode 0.
const int kJoinModes = 3;

bool isBorder(const Position& p)
{
    return p.isOnBoard() && (p.row == 0 || p.row == ci_Rows - 1 || p.column == 0 || p.column == ci_Columns - 1);
}

}  // namespace

// Translates the level into the number of combos to play, with the last row's number for a level
// not in the table.
int KelvoAIEngine::comboTarget() const
{
    for (const auto& pair : ArrAILevel_ComboNum) {
        if (pair[0] == m_nAILevel) return pair[1];
    }
    return ArrAILevel_ComboNum[4][1];
}

// Replays a drag on the board: each pearl on the way slides back one cell and the held one lands
// at the end. For cells A, B, C coloured 1, 2, 3 and held colour 1, the result is 2, 3, 1. Only
// colours move; line and used flags are stale until a rescan.
void KelvoAIEngine::playDrag(const std::vector<Position>& path, int heldColour)
{
    // Written as i + 1 < size because size() - 1 would wrap around on an empty path.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        m_arrPearls[path[i].index()].colour = m_arrPearls[path[i + 1].index()].colour;
    if (!path.empty()) m_arrPearls[path.back().index()].colour = heldColour;
}

void KelvoAIEngine::KelvoMoveToGetACombo(const NodeComboType& pcombo)
{
    if (pcombo.movePath.empty()) return;
    if (!pcombo.start.isOnBoard()) {
        cocos2d::CCLog("KelvoAIEngine::KelvoMoveToGetACombo: pcombo %d has no start", pcombo.type);
        return;
    }
    // Read before playDrag, which overwrites the colours along the path.
    const int held = m_arrPearls[pcombo.start.index()].colour;
    // Releases the pcombo's cells. When no rescan follows, no fresh recognition would reset them,
    // and mode 0 of the join search would go on avoiding them.
    for (const Position& p : pcombo.pearls) {
        if (!p.isOnBoard()) continue;
        m_arrPearls[p.index()].used = false;
        m_arrPearls[p.index()].pcombos.clear();
    }
    m_vecOutputPath.insert(m_vecOutputPath.end(), pcombo.movePath.begin(), pcombo.movePath.end());
    playDrag(pcombo.movePath, held);
}

// Prefers, up to kMaxChainBack times, a pcombo whose drag ends where the choice starts.
int KelvoAIEngine::chainBack(int choice) const
{
    for (int n = 0; n < kMaxChainBack; ++n) {
        int previous = ci_NoPcombo;
        for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
            // The first match in list order wins. If the choice starts at (2, 3) and another
            // pcombo ends there, that one is taken and the search repeats from its start.
            if ((int)i != choice && m_vecPcombos[i].end.isSameCell(m_vecPcombos[choice].start)) {
                previous = (int)i;
                break;
            }
        }
        if (previous == ci_NoPcombo) break;
        choice = previous;
    }
    return choice;
}

int KelvoAIEngine::KelvoFoundNearestAndMostSuitedComboStart(const Position& cell)
{
    int best = ci_NoPcombo;
    // Above any squared distance on the board, which is at most 4 x 4 + 5 x 5 = 41, so the first
    // pcombo with a path replaces it.
    int bestDistance = 100;
    for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
        const NodeComboType& pc = m_vecPcombos[i];
        if (pc.movePath.empty()) continue;
        const int dr = pc.start.row - cell.row;
        const int dc = pc.start.column - cell.column;
        const int distance = dr * dr + dc * dc;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = (int)i;
        }
    }
    // The answer may therefore not be the nearest itself but one whose drag leads up to it.
    return best == ci_NoPcombo ? best : chainBack(best);
}

// Removes the first pcombo that contains the cell and releases its pearls. The index is written
// only on success; callers need it because the erase shifts the pcombos behind it and invalidates
// references into the list.
bool KelvoAIEngine::KelvoDestroyAPComboAllPearlsWhichIn(const Position& cell, int& index)
{
    for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
        const std::vector<Position>& pearls = m_vecPcombos[i].pearls;
        bool holds = std::any_of(pearls.begin(), pearls.end(), [&](const Position& p) { return p.isSameCell(cell); });
        if (!holds) continue;
        for (const Position& p : pearls) {
            if (p.isOnBoard()) m_arrPearls[p.index()].used = false;
        }
        index = (int)i;
        m_vecPcombos.erase(m_vecPcombos.begin() + i);
        return true;
    }
    return false;
}

void KelvoAIEngine::KelvoFindSuitablePathFromStartComboEndPosToGoalComboStartPosByAStar(const Position& from,
                                                                                       const Position& to, int& mode)
{
    // An empty join path is how the caller learns that this mode found nothing, so the previous
    // join must not linger.
    m_vecJoinPath.clear();
    // Advanced before the early return as well, so the caller's retry loop ends even when an end
    // is off the board.
    const int m = mode++;
    // The ends are written into the map below; an end off the board has no join.
    if (!from.isOnBoard() || !to.isOnBoard()) return;
    for (int i = 0; i < ci_Cells; ++i) {
        const Pearlelement& p = m_arrPearls[i];
        // Cells in lines are closed in every mode. Mode 0 also closes cells used by a pcombo;
        // later modes open those again.
        m_arrWalkable[i] = !p.inLine && (m != 0 || !p.used) ? 1 : 0;
    }
    // Mode 1 may cross other pcombos but still spares the pearls of the one it heads for; mode 2
    // drops that protection too.
    if (m == 1) {
        for (const NodeComboType& pc : m_vecPcombos) {
            if (!pc.start.isSameCell(to)) continue;
            for (const Position& p : pc.pearls) {
                if (p.isOnBoard()) m_arrWalkable[p.index()] = 0;
            }
            break;
        }
    }
    // Both ends are opened last, since the steps above may have closed them: the held pearl can
    // stand in a finished line, and the goal can belong to its pcombo.
    m_arrWalkable[from.index()] = 1;
    m_arrWalkable[to.index()] = 1;
    m_finder.loadMapFromMemory(m_arrWalkable, ci_Columns, ci_Rows);
    m_finder.SetBegin(from.row, from.column);
    m_finder.setGoal(to.row, to.column);
    if (!m_finder.find()) return;
    const std::vector<Pearl>& found = m_finder.getPath();
    // Reversed so that the join runs from the held pearl to the goal; the caller takes the front
    // cell's colour as the held one.
    for (auto it = found.rbegin(); it != found.rend(); ++it) m_vecJoinPath.emplace_back(it->row, it->column);
    m_vecOutputPath.insert(m_vecOutputPath.end(), m_vecJoinPath.begin(), m_vecJoinPath.end());
}

// A played drag has moved colours, so marks, pcombos and drags are all rebuilt from the changed
// board. Pcombos without a path are dropped at the end, so that the choice by combo count cannot
// land on one with nothing to play.
void KelvoAIEngine::rescan()
{
    KelvoSetInComboSymbolPearleArrays(0);
    InitializePearlArraysForGetPCombo();
    TraversalAllArrayToGetAllPcombo();
    if (m_vecPcombos.empty()) TraversalAllArrayToGetAllPcomboNotNormal();
    SetMovePathForAllPcomboToMove();
    m_vecPcombos.erase(std::remove_if(m_vecPcombos.begin(), m_vecPcombos.end(),
                                      [](const NodeComboType& pc) { return pc.movePath.empty(); }),
                       m_vecPcombos.end());
}

// Expects pcombos with their drags already looked up. It plays a first one, then repeatedly picks
// the next, joins to its start and plays it, until the target is met, no pcombo or join is left,
// or the output grows too long.
void KelvoAIEngine::KelvoMoveToFormAllComboAndOutPutPath(int, int, bool noRescan)
{
    m_vecOutputPath.clear();
    m_nCombosDone = 0;
    if (m_vecPcombos.empty()) return;
    const int target = comboTarget();
    int removed = ci_NoPcombo;

    // The first pcombo: one starting on the border unless that is the first in the list anyway.
    int first = ci_NoPcombo;
    for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
        if (isBorder(m_vecPcombos[i].start)) {
            first = (int)i;
            break;
        }
    }
    // A border start is only a preference: any pcombo with a higher combo count overrides it,
    // while equal counts leave it in place.
    if (first != ci_NoPcombo && first != 0) {
        for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
            if (m_vecPcombos[i].comboCount > m_vecPcombos[first].comboCount) first = (int)i;
        }
    } else {
        first = chainBack(0);
    }
    // When the pcombo removed here is the first itself, the one now at its place is played.
    if (KelvoDestroyAPComboAllPearlsWhichIn(m_vecPcombos[first].start, removed) && removed < first) --first;
    // Removing the chosen pcombo from the end of the list leaves the index one past the last
    // element.
    if (first >= (int)m_vecPcombos.size()) return;
    KelvoMoveToGetACombo(m_vecPcombos[first]);
    if (++m_nCombosDone == target) return;
    // Copied before the erase, which would destroy the element it comes from.
    Position end = m_vecPcombos[first].end;
    m_vecPcombos.erase(m_vecPcombos.begin() + first);
    if (!noRescan) rescan();
    // The held pearl stands on this cell and will leave it, so a pcombo relying on the cell can no
    // longer be counted on.
    KelvoDestroyAPComboAllPearlsWhichIn(end, removed);

    while (true) {
        if (m_vecPcombos.empty()) return;
        int next = KelvoFoundNearestAndMostSuitedComboStart(end);
        if (next == ci_NoPcombo) return;
        // Combo count outranks nearness. If the nearest has count 1 and entries 1 and 2 both have
        // count 2, entry 1 is taken, because only a strictly higher count replaces the choice.
        for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
            if (m_vecPcombos[i].comboCount > m_vecPcombos[next].comboCount) next = (int)i;
        }
        // A copy, because the removal below may erase this very pcombo.
        const Position start = m_vecPcombos[next].start;
        if (!start.isSameCell(end)) {
            KelvoDestroyAPComboAllPearlsWhichIn(start, removed);
            int mode = 0;
            do {
                KelvoFindSuitablePathFromStartComboEndPosToGoalComboStartPosByAStar(end, start, mode);
            } while (m_vecJoinPath.empty() && mode < kJoinModes);
            if (m_vecJoinPath.empty()) return;
            // The held colour is passed by value, so it survives the overwriting of the front
            // cell.
            playDrag(m_vecJoinPath, m_arrPearls[m_vecJoinPath.front().index()].colour);
        }
        // Looked up again by its start cell, since the removal may have shifted the index or taken
        // the pcombo away.
        auto played = std::find_if(m_vecPcombos.begin(), m_vecPcombos.end(),
                                   [&](const NodeComboType& pc) { return pc.start.isSameCell(start); });
        if (played != m_vecPcombos.end()) {
            KelvoMoveToGetACombo(*played);
            if (++m_nCombosDone == target) return;
            // Must be read before the rescan, which rebuilds the list and invalidates the
            // iterator.
            end = played->end;
        } else {
            // The pcombo that was to start here was removed with the cell: the held pearl now
            // stands on the start, so the next join must leave from there.
            end = start;
        }
        if (!noRescan) rescan();
        KelvoDestroyAPComboAllPearlsWhichIn(end, removed);
        if (m_vecOutputPath.size() > kMaxOutput) break;
    }
    // Reached only through the break, with more than kMaxOutput cells, so this shortens the path
    // and never pads it. The returns above leave their path uncut.
    m_vecOutputPath.resize(kCutLength);
}

}  // namespace KelvoAI
