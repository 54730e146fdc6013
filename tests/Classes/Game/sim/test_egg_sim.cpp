// Whole egg rounds of the sample gold-coin levels, headless: seeded, at exactly 1/60 s a frame,
// drags as touches on the drag area (scripted, then the first swap that makes a line). Traces and
// end states are golden files in golden/; they change only for a stated reason
// (TARNELS_UPDATE_GOLDEN=1 rewrites them).

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "EggSim.h"
#include "FightSim.h"
#include "Game/GameState_Egg.h"
#include "GameState/GameStateManager.h"
#include "WindowDriver.h"
#include "director/CCDirector.h"

using eggsim::EggOptions;
using eggsim::EggResult;
using fightsim::joined;

namespace {

EggResult simulate(const EggOptions& options)
{
    EggResult result;
    {
        windowkit::WindowDriver d;
        result = eggsim::runEgg(d, options);
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_Egg::purgeShared();
        CInstanceSyncData::purgeShared();
        cocos2d::CCDirector::sharedDirector()->resume();
    }
    return result;
}

}  // namespace

// One round of each limit type of the sample data ends in window 42, as its golden trace and
// end state say; the same seed gives the same round twice.
TEST(EggSim, SeededRoundsOfEachLimitEndInTheResultWindow)
{
    const struct {
        int nWeek;
        const char* szName;
    } cases[] = {{1, "egg_steps"}, {2, "egg_time"}, {3, "egg_beads"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        EggOptions options;
        options.nSeed = 5;
        options.nWhichWeek = c.nWeek;
        // A drag as a player makes one, off the straight line and back, then chosen ones.
        options.vecDrags = {{9, 10, 18, 17}};
        const EggResult a = simulate(options);
        ASSERT_TRUE(a.bEnded) << a.endState;
        const EggResult b = simulate(options);
        EXPECT_EQ(a.endState, b.endState);
        EXPECT_EQ(a.trace, b.trace);
        std::string diff;
        EXPECT_TRUE(fightsim::matchesGolden(std::string(c.szName) + ".end.txt", a.endState, &diff)) << diff << "\n"
                                                                                                      << a.endState;
        EXPECT_TRUE(fightsim::matchesGolden(std::string(c.szName) + ".trace.txt", joined(a.trace), &diff)) << diff;
        EXPECT_NE(std::string::npos, a.endState.find("blast frames 8 of 0.06 s")) << a.endState;
    }
}

// Every move runs the board turn's order: a drag, the switches settling, then rounds of
// eliminating, bombs forming, blasts and the refill, until the board shows no line (the bonus
// mode's blasts the same way); the round ends from the waiting sub-state.
TEST(EggSim, MovesFollowTheBoardTurnsOrder)
{
    EggOptions options;
    options.nSeed = 9;
    const EggResult r = simulate(options);
    ASSERT_TRUE(r.bEnded) << r.endState;
    std::string seq;
    for (const std::string& line : r.trace) {
        const size_t at = line.find(" sub ");
        seq += line.substr(at + 5, line.find(' ', at + 5) - at - 5) + " ";
    }
    EXPECT_TRUE(std::regex_match(seq, std::regex("^3 (4 (3 |6 (7 8 9 5 )*3 )|(7 8 9 5 )+3 )*12 $"))) << seq;
}
