/*
 * Plays one round on the shared game objects and returns what it observed. Helpers load the sample
 * tables and activities, and a board search supplies a drag when no scripted one is left. The
 * round needs its seeds, definitions, activities and player in place before the level starts,
 * since the board is looked up right after. Each frame then sends at most one touch, steps the
 * driver, updates the state and window managers, and copies newly entered sub-states into the
 * trace.
 */
#include "EggSim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "DataPool/InstanceData/InstanceData.h"
#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/FightAutoPlay.h"
#include "Game/GameState_Egg.h"
#include "Game/TNMathMethod.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/UIWindowManager.h"
#include "WindowDriver.h"
#include "modules/json/KVJsonEngine.h"
#include "rapidjson/document.h"
#include "scene/CCNode.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"

namespace eggsim {

namespace {

const float kFrame = 1.0f / 60;
// Frames the finger rests on each cell of a path; the state polls it every frame.
const int kFramesPerCell = 3;

// A file that cannot be opened gives an empty string; the callers decide what that means.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sampleRows(const char* szTable)
{
    const std::string text = readFile(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json");
    const size_t first = text.find('[');
    const size_t last = text.rfind(']');
    // Without a bracket pair the table counts as empty, so substr is never called with a position
    // past the end.
    if (first == std::string::npos || last == std::string::npos || last < first) return "[]";
    return text.substr(first, last - first + 1);
}

bool loadSampleActivities()
{
    const std::string text = readFile(std::string(TARNELS_SERVER_DATA) + "getActInstanceDefinitionDataInfo.json");
    KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(text.c_str());
    // The order of the tests matters: the engine may be null, and rapidjson's operator[] expects
    // the member to exist, so "info" is checked before it is read.
    return pEngine && pEngine->getRootJson().HasMember("info") &&
           CInstanceData::shared()->parseActInsToMap(pEngine, pEngine->getRootJson()["info"]);
}

// Measures the run of equal colours through one cell, across and down, starting at 1 for the cell
// itself. In a row 2 2 2 1 the third cell finds two equal cells to its left, so across is 3 and
// the answer is true. Colour 0 stands for a cell that cannot match.
bool makesLine(const std::vector<int>& c, int nCell)
{
    using namespace EggLevelConfig;
    const int col = nCell % Columns, row = nCell / Columns, colour = c[nCell];
    if (colour == 0) return false;
    // The column is checked before the index is built; otherwise a run at the right edge would
    // carry on into the next row.
    auto same = [&](int cc, int rr) { return cc >= 0 && cc < Columns && rr >= 0 && rr < Rows && c[rr * Columns + cc] == colour; };
    int across = 1, down = 1;
    for (int k = 1; same(col - k, row); ++k) ++across;
    for (int k = 1; same(col + k, row); ++k) ++across;
    for (int k = 1; same(col, row - k); ++k) ++down;
    for (int k = 1; same(col, row + k); ++k) ++down;
    return across >= 3 || down >= 3;
}

}  // namespace

std::vector<int> firstSwap(const std::vector<int>& colours)
{
    using namespace EggLevelConfig;
    for (int i = 0; i < CellCount; ++i) {
        // Looking only right and down tries each neighbouring pair once; -1 marks a neighbour
        // beyond the edge.
        for (int j : {i % Columns + 1 < Columns ? i + 1 : -1, i + Columns < CellCount ? i + Columns : -1}) {
            if (j < 0 || colours[i] == 0 || colours[j] == 0 || colours[i] == colours[j]) continue;
            std::vector<int> c = colours;
            std::swap(c[i], c[j]);
            // Either swapped colour can complete the line, so both cells are checked. In a top row
            // 1 1 2 1, swapping cells 2 and 3 gives 1 1 1 2, and {2, 3} is returned if no earlier
            // swap made a line.
            if (makesLine(c, i) || makesLine(c, j)) return {i, j};
        }
    }
    // Even without a line the path has two cells, so the caller can start its drag at path[0].
    return {0, 1};
}

// Setup failures are reported to gtest and return the result as filled so far, so a caller should
// not take an empty trace for a quiet round.
EggResult runEgg(windowkit::WindowDriver& d, const EggOptions& options)
{
    using namespace EggLevelConfig;
    EggResult result;
    // The driver and the game's math helper are seeded separately; the same seed goes to both so
    // that a run can be repeated.
    d.seed(options.nSeed);
    CTNMathMethod::setRandomState((int)options.nSeed);
    for (const char* szTable : {"BeadAwardDefinition", "BombAwardDefinition", "CombAwardDefinition"}) {
        d.definitions(szTable, sampleRows(szTable));
    }
    EXPECT_TRUE(loadSampleActivities()) << "the sample activities";
    d.player();
    if (!CFightAutoPlay::startCoinLevel(options.nActDiffDefinitionID, options.nWhichWeek)) {
        ADD_FAILURE() << "the sample gold-coin level did not start";
        return result;
    }
    CGameState_Egg* pEgg = CGameState_Egg::shared();
    CGameStateManager* pManager = CGameStateManager::shared();
    CUIWindowManager* pWindows = CUIWindowManager::shared();
    cocos2d::CCNode* pBoard = pEgg->getPanel()->getPanelNode();
    if (!pBoard) {
        ADD_FAILURE() << "the round has no board on the screen";
        return result;
    }
    // Rows count from the top while cocos2d's y grows upwards, hence Rows - 1 - row. Cell 0 lies
    // at x = HalfPearlWidth, y = (Rows - 1) * CellSize + HalfPearlHeight before the conversion to
    // world space.
    auto centre = [pBoard](int nCell) {
        return pBoard->convertToWorldSpace(
            cocos2d::CCPoint((nCell % Columns) * CellSize + HalfPearlWidth, (Rows - 1 - nCell / Columns) * CellSize + HalfPearlHeight));
    };

    // Position in the state's trace, which is left uncleared: each call copies only the entries
    // added since the last one.
    size_t nTraced = 0;
    int nFrame = 0;
    auto recordSubStates = [&]() {
        const std::vector<int>& entered = pEgg->getSubStateTrace();
        for (; nTraced < entered.size(); ++nTraced) {
            result.trace.push_back(std::to_string(nFrame) + " sub " + std::to_string(entered[nTraced]) + " gold " +
                                   std::to_string(pEgg->getLevelData().m_nGold));
        }
    };
    // Entries made while the level started are recorded as frame 0.
    recordSubStates();

    std::vector<int> path;
    size_t nStep = 0;
    int nRest = 0;
    for (nFrame = 1; nFrame <= options.nMaxFrames && pEgg->getSubState() != 12; ++nFrame) {
        // The finger: a new drag when the round waits, then one cell every few frames.
        if (path.empty() && pEgg->getSubState() == 3) {
            // nDrags doubles as the index into the scripted paths, each of which needs at least
            // one cell.
            if ((size_t)result.nDrags < options.vecDrags.size()) {
                path = options.vecDrags[result.nDrags];
            } else {
                std::vector<int> colours(CellCount);
                for (int i = 0; i < CellCount; ++i) {
                    EggPearl* p = pEgg->getPanel()->getPearl(i);
                    // A pearl in a state other than 0 is passed on as colour 0, which keeps
                    // firstSwap from moving it or counting it in a line.
                    colours[i] = p->getState() == 0 ? p->getColor() : 0;
                }
                path = firstSwap(colours);
            }
            ++result.nDrags;
            nStep = 0;
            nRest = 0;
            const cocos2d::CCPoint at = centre(path[0]);
            d.harness().touchBegan(at.x, at.y);
        } else if (!path.empty() && ++nRest >= kFramesPerCell) {
            nRest = 0;
            if (++nStep < path.size()) {
                const cocos2d::CCPoint at = centre(path[nStep]);
                d.harness().touchMoved(at.x, at.y);
            } else {
                const cocos2d::CCPoint at = centre(path.back());
                d.harness().touchEnded(at.x, at.y);
                path.clear();
            }
        }
        // Recording before and after the updates reads the gold closer to the moment a sub-state
        // was entered, including one entered by the touch itself.
        recordSubStates();
        d.step(1);
        pManager->update(kFrame);
        pWindows->update(kFrame);
        recordSubStates();
    }
    result.nFrames = nFrame;
    // Reaching sub-state 12 is not enough; the result window must be open as well.
    result.bEnded = pEgg->getSubState() == 12 && d.isOpen(E_UIWND_EggResult);

    const EggLevel_Data& data = pEgg->getLevelData();
    std::ostringstream end;
    end << "gold " << data.m_nGold << "\n";
    end << "steps left " << data.m_nStepLeft << ", seconds left " << (int)data.m_fTimeLeft << ", beads left "
        << data.m_nBeadLeft << "\n";
    end << "pearls";
    for (int n : data.m_nPearlEliminated) end << " " << n;
    end << "\nbombs";
    for (int n : data.m_nBombEliminated) end << " " << n;
    end << "\nresult";
    for (int n : pEgg->getResultParams()) end << " " << n;
    end << "\ndrags " << result.nDrags << "\n";
    // The line is written only if the animation is in the cache, so its absence shows up in the
    // end text too.
    if (cocos2d::CCAnimation* pBlast = cocos2d::CCAnimationCache::sharedAnimationCache()->animationByName("bombexp")) {
        char sz[64];
        snprintf(sz, sizeof(sz), "blast frames %u of %.2f s\n", pBlast->getFrames()->count(), pBlast->getDelayPerUnit());
        end << sz;
    }
    result.endState = end.str();
    return result;
}

}  // namespace eggsim
