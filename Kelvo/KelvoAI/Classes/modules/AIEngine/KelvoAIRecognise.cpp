// The board AI's pattern recognition: which shapes one drag can turn into combos, and the
// drags the pattern file gives them.

#include <string>

#include "base/CCConsole.h"
#include "modules/AIEngine/AIPatternTable.h"
#include "modules/AIEngine/ComboModeFile.h"
#include "modules/AIEngine/KelvoAIEngine.h"

namespace KelvoAI {

using namespace ns_AIEngine;

// Forgets the pcombos of the last recognition. Without it their used flags would keep the same
// cells from being recognised again. Line flags are left alone; markLines renews those.
void KelvoAIEngine::InitializePearlArraysForGetPCombo()
{
    for (Pearlelement& p : m_arrPearls) {
        p.used = false;
        p.pcombos.clear();
    }
    m_vecPcombos.clear();
}

bool KelvoAIEngine::KelvoGetAPointComboType(int row, int column)
{
    return recognise(row, column, true);
}

bool KelvoAIEngine::KelvoGetAPointComboTypeNotNormal(int row, int column)
{
    return recognise(row, column, false);
}

// Tests one shape with its base at the given cell, which the caller must have checked to be on the
// board. Base cells need the base's colour and must be free of lines and pcombos. Second cells
// only have to share one colour among themselves, whichever it is, and may be in a line or used.
bool KelvoAIEngine::matchShape(const SC_AIPattern& pattern, int shape, int row, int column) const
{
    const SC_AIPatternShape& s = pattern.shapes[shape];
    const int colour = m_arrPearls[row * ci_Columns + column].colour;
    for (int i = 0; i < s.baseCount; ++i) {
        Position p(row + s.baseCells[i].row, column + s.baseCells[i].column);
        if (!p.isOnBoard()) return false;
        const Pearlelement& cell = m_arrPearls[p.index()];
        if (cell.colour != colour || cell.inLine || cell.used) return false;
    }
    // The first second cell sets the colour for the rest: 4, 4 passes and 4, 2 fails. A shape
    // without second cells passes here unconditionally.
    int secondColour = 0;
    for (int i = 0; i < s.secondCount; ++i) {
        Position p(row + s.second[i].row, column + s.second[i].column);
        if (!p.isOnBoard()) return false;
        const int c = m_arrPearls[p.index()].colour;
        if (i == 0) secondColour = c;
        else if (c != secondColour) return false;
    }
    return true;
}

// Fills the current pcombo and claims its cells. It relies on recognise having set the base and
// emptied the pearls beforehand.
void KelvoAIEngine::recordPcombo(const SC_AIPattern& pattern, int shape)
{
    // A shape can name another shape of its pattern whose cells are recorded in its place; a
    // negative value means it records its own.
    const int recorded = pattern.shapes[shape].recordedShape;
    const SC_AIPatternShape& s = pattern.shapes[recorded >= 0 ? recorded : shape];
    NodeComboType& pc = m_currentPcombo;
    pc.type = pattern.code;
    pc.comboCount = pattern.comboCount;
    pc.pearls.push_back(pc.base);
    // A recorded cell off the board takes part in nothing: no flag, no list, no pearl.
    auto add = [&](const SC_AIPatternCell& offset) {
        Position p(pc.base.row + offset.row, pc.base.column + offset.column);
        if (!p.isOnBoard()) return;
        // The colour is the one at recognition time; drags played later do not update it.
        p.colour = m_arrPearls[p.index()].colour;
        pc.pearls.push_back(p);
    };
    for (int i = 0; i < s.baseCount; ++i) add(s.baseCells[i]);
    for (int i = 0; i < s.secondCount; ++i) add(s.second[i]);
    for (const Position& p : pc.pearls) {
        Pearlelement& cell = m_arrPearls[p.index()];
        // From here on the cell can neither be a base nor serve as a base cell of another shape,
        // so pcombos recognised earlier take precedence over later ones.
        cell.used = true;
        cell.pcombos.push_back(pc);
    }
}

// Tries the patterns of one set at a cell. The current pcombo is partly overwritten even when
// nothing matches, so its contents are meaningful only after true.
bool KelvoAIEngine::recognise(int row, int column, bool normal)
{
    Position base(row, column);
    if (!base.isOnBoard()) {
        cocos2d::CCLog("KelvoAIEngine::recognise: (%d, %d) is off the board", row, column);
        return false;
    }
    const Pearlelement& cell = m_arrPearls[base.index()];
    m_currentPcombo.base = Position(row, column, cell.colour);
    m_currentPcombo.pearls.clear();
    m_currentPcombo.movePath.clear();
    // A finished line needs no drag, and a used cell already belongs to a recognised pcombo.
    if (cell.inLine || cell.used) return false;

    int count = 0;
    const SC_AIPattern* table = normal ? getNormalAIPatterns(count) : getSpecialAIPatterns(count);
    // Special patterns may have several shapes; the first match in table order, then in shape
    // order, wins.
    if (!normal) {
        for (int i = 0; i < count; ++i) {
            for (int s = 0; s < table[i].shapeCount; ++s) {
                if (!matchShape(table[i], s, row, column)) continue;
                recordPcombo(table[i], s);
                return true;
            }
        }
        return false;
    }
    // A family's variants only add cells to its plain shape; the richest one that matches wins.
    for (int i = 0; i < count;) {
        // Rows whose codes differ only in the last digit form a family: 31 and 34 would both give
        // 3. The rows of a family must stand next to each other in the table, plain shape first.
        int next = i + 1;
        while (next < count && table[next].code / 10 == table[i].code / 10) ++next;
        if (matchShape(table[i], 0, row, column)) {
            int chosen = i;
            for (int v = i + 1; v < next; ++v) {
                // A later match replaces an earlier one, so variants have to be ordered from
                // poorer to richer.
                if (matchShape(table[v], 0, row, column)) chosen = v;
            }
            recordPcombo(table[chosen], 0);
            return true;
        }
        // When the plain shape fails its variants are skipped untested, as they would need the
        // same cells.
        i = next;
    }
    return false;
}

// Visits the cells of the priority colour first, letting them claim pearls before other colours
// can, and then the whole board. Cells claimed in the first pass are turned away by recognise in
// the second.
void KelvoAIEngine::collectPcombos(bool normal)
{
    auto visit = [&](int index) {
        if (!recognise(index / ci_Columns, index % ci_Columns, normal)) return;
        const Position& b = m_currentPcombo.base;
        // The list holds one pcombo per type, base cell and colour; a repeat is left out.
        for (const NodeComboType& pc : m_vecPcombos) {
            if (pc.type == m_currentPcombo.type && pc.base.row == b.row && pc.base.column == b.column &&
                pc.base.colour == b.colour)
                return;
        }
        m_vecPcombos.push_back(m_currentPcombo);
    };
    if (m_nColorPriority >= 1 && m_nColorPriority <= 6) {
        for (int i = 0; i < ci_Cells; ++i) {
            if (m_arrPearls[i].colour == m_nColorPriority) visit(i);
        }
    }
    for (int i = 0; i < ci_Cells; ++i) visit(i);
}

void KelvoAIEngine::TraversalAllArrayToGetAllPcombo()
{
    collectPcombos(true);
}

void KelvoAIEngine::TraversalAllArrayToGetAllPcomboNotNormal()
{
    collectPcombos(false);
}

// Looks for a drag whose start lies outside all recognised pcombos, and accepts a start on a used
// cell only if that gives no path. Pcombos whose code is not looked up get no drag here.
void KelvoAIEngine::SetMovePathForAllPcomboToMove()
{
    for (size_t i = 0; i < m_vecPcombos.size(); ++i) {
        const NodeComboType& pc = m_vecPcombos[i];
        if (!isLookedUpAIPatternCode(pc.type)) continue;
        const std::string code = std::to_string(pc.type);
        const int row = pc.base.row;
        const int column = pc.base.column;
        KelvoSetStartAndMovePathByJudgeAndGetFromPcomboFile(code, true, (int)i, row, column);
        if (m_vecPcombos[i].movePath.empty())
            KelvoSetStartAndMovePathByJudgeAndGetFromPcomboFile(code, false, (int)i, row, column);
    }
}

void KelvoAIEngine::KelvoSetStartAndMovePathByJudgeAndGetFromPcomboFile(const std::string& code, bool strict,
                                                                       int pcombo, int baseRow, int baseColumn)
{
    if (pcombo < 0 || pcombo >= (int)m_vecPcombos.size()) return;
    if (!loadPatternDocument()) return;
    // The number is matched as text, so the file must spell the code exactly as std::to_string
    // does.
    const std::vector<SC_ComboModeOption>* options = m_pComboMode->findOptions(code);
    if (options) KelvoSetStartAndMovePathByStartPosIncomboOrcomboType(*options, strict, pcombo, baseRow, baseColumn);
}

// Every cell an option names is checked before anything is taken from it: the planner writes
// colours along the path and walkability at its ends, so an off-board cell from the file
// must never get that far. Such an option is passed over like one whose start is taken.
void KelvoAIEngine::KelvoSetStartAndMovePathByStartPosIncomboOrcomboType(
    const std::vector<SC_ComboModeOption>& options, bool strict, int pcombo, int baseRow, int baseColumn)
{
    if (pcombo < 0 || pcombo >= (int)m_vecPcombos.size()) return;
    for (const SC_ComboModeOption& o : options) {
        if (!o.hasStart) continue;
        // Offsets are relative to the base: base (2, 3) with offset (-1, 1) starts at (1, 4).
        Position start(baseRow + o.start.row, baseColumn + o.start.column);
        if (!start.isOnBoard()) continue;
        const Pearlelement& cell = m_arrPearls[start.index()];
        // A start in a finished line is refused in both modes, since dragging its pearl away would
        // break the line.
        if (cell.inLine || (strict && cell.used)) continue;
        Position end(baseRow + o.end.row, baseColumn + o.end.column);
        // Without "PosEnd" the offset is still the off-board default, so it is checked only when
        // the element was there.
        if (o.hasEnd && !end.isOnBoard()) continue;
        std::vector<Position> path;
        bool onBoard = true;
        // One off-board cell rejects the whole option; an unreadable offset of 9 does so from any
        // base.
        for (const SC_ComboModeOffset& offset : o.path) {
            path.emplace_back(baseRow + offset.row, baseColumn + offset.column);
            onBoard = onBoard && path.back().isOnBoard();
        }
        if (!onBoard) continue;
        // The pcombo is changed only after all checks have passed, so a refused option leaves no
        // trace in it.
        NodeComboType& pc = m_vecPcombos[pcombo];
        pc.start = start;
        if (o.hasEnd) pc.end = end;
        pc.movePath = std::move(path);
        return;
    }
}

}  // namespace KelvoAI
