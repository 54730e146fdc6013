/*
 * Runs an A* search over a small board from the begin cell to the goal. find moves the node with
 * the lowest f from m_openList to m_closedList, then hands each neighbour on the board to
 * checkChild, which adds a new cell or lowers the cost of a known one. The two lists own the
 * nodes, while parent pointers only borrow them. A search uses whatever map, begin and goal were
 * set last.
 */
#include "modules/AIEngine/asFinder.h"

#include <cstdlib>
#include <memory>

#include "base/CCConsole.h"

namespace KelvoAI {

namespace {

// The neighbour test keeps to the AI board whatever map was loaded.
const int kBoardRows = 5;
const int kBoardColumns = 6;

// Up, up-right, right, down-right, down, down-left, left, up-left.
const int kNeighbours[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

} // namespace

asFinder::asFinder() = default;

asFinder::~asFinder() = default;

bool asFinder::loadMapFromMemory(const int* map, int width, int height)
{
    if (!map || width < 0 || height < 0) return false;
    m_pMap = map;
    m_nMapWidth = width;
    m_nMapHeight = height;
    return true;
}

void asFinder::SetBegin(int row, int column)
{
    m_nBeginRow = row;
    m_nBeginColumn = column;
}

void asFinder::setGoal(int row, int column)
{
    m_nGoalRow = row;
    m_nGoalColumn = column;
}

bool asFinder::isWalkable(int row, int column) const
{
    // Cells beyond the loaded map are walls, so a smaller map is never read past its end.
    if (!m_pMap || row < 0 || column < 0 || row >= m_nMapHeight || column >= m_nMapWidth) return false;
    return m_pMap[row * m_nMapWidth + column] != 0;
}

bool asFinder::find()
{
    m_openList.clear();
    m_closedList.clear();
    m_vecPath.clear();

    auto start = std::make_unique<asNode>();
    start->row = m_nBeginRow;
    start->column = m_nBeginColumn;
    m_openList.insert(std::move(start));

    while (!m_openList.empty()) {
        std::unique_ptr<asNode> owned = m_openList.popFront();
        asNode* node = owned.get();
        // The closed list takes ownership before the neighbours are looked at, so the node
        // outlives this pass and its children can keep pointing to it as parent.
        m_closedList.insert(std::move(owned));
        if (node->row == m_nGoalRow && node->column == m_nGoalColumn) {
            for (const asNode* n = node; n; n = n->parent) m_vecPath.push_back(Pearl{n->row, n->column});
            return true;
        }
        for (const auto& d : kNeighbours) {
            int row = node->row + d[0];
            int column = node->column + d[1];
            if (row < 0 || row >= kBoardRows || column < 0 || column >= kBoardColumns) continue;
            checkChild(row, column, node);
        }
    }
    m_openList.clear();
    m_closedList.clear();
    return false;
}

bool asFinder::checkChild(int row, int column, asNode* parent)
{
    if (!isWalkable(row, column)) return false;
    if (!parent) {
        cocos2d::CCLog("asFinder::checkChild: no parent node for (%d, %d)", row, column);
        return true;
    }
    int step = (row == parent->row || column == parent->column) ? 10 : 14;
    int g = parent->g + step;

    asList* holder = &m_openList;
    asNode* node = m_openList.find(row, column);
    if (!node) {
        holder = &m_closedList;
        node = m_closedList.find(row, column);
    }
    if (node) {
        // An equal cost changes nothing. The start has g 0, so it never gets a parent and the walk
        // back along the parents ends there.
        if (g >= node->g) return true;
        node->parent = parent;
        node->g = g;
        node->f = g + node->h;
        // f has changed, so the node is taken out and inserted again at its sorted place; a closed
        // node is thereby reopened.
        m_openList.insert(holder->remove(node));
        return true;
    }
    auto child = std::make_unique<asNode>();
    child->parent = parent;
    child->row = row;
    child->column = column;
    child->g = g;
    // From (1, 1) to a goal at (3, 4) this gives 10 * (2 + 3) = 50, while two diagonal steps and
    // one straight one cost 38.
    child->h = 10 * (std::abs(m_nGoalRow - row) + std::abs(m_nGoalColumn - column));
    child->f = g + child->h;
    m_openList.insert(std::move(child));
    return true;
}

} // namespace KelvoAI
