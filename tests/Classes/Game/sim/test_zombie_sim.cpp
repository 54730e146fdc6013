// Whole zombie-defence battles of the sample monster-wave stage, headless: seeded, at exactly
// 1/60 s a frame, drags as touches on the drag area (scripted, then the first swap that makes a
// line). Traces and end states are golden files in golden/; they change only for a stated reason
// (TARNELS_UPDATE_GOLDEN=1 rewrites them).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightSim.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZMissileManager.h"
#include "GameState/GameStateManager.h"
#include "WindowDriver.h"
#include "ZombieSim.h"
#include "director/CCDirector.h"

using zombiesim::ZombieOptions;
using zombiesim::ZombieResult;
using fightsim::joined;

namespace {

// Each run on its own driver, with every singleton it used purged afterwards.
ZombieResult runOnce(const ZombieOptions& options)
{
    ZombieResult result;
    {
        windowkit::WindowDriver d;
        result = zombiesim::runZombies(d, options);
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_PlantZombie_Ver2::purgeShared();
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        cocos2d::CCDirector::sharedDirector()->resume();
    }
    return result;
}

}  // namespace

// A drag for a hand-built board: the first swap that makes a line, else 0 to 1.
TEST(ZombieSim, FirstSwap)
{
    std::vector<int> c;
    for (char ch : std::string("12121213434343121212134343431212121")) c.push_back(ch - '0');
    c[0] = 0;
    EXPECT_EQ((std::vector<int>{1, 2}), zombiesim::firstSwap(c)) << "no swap makes a line: the first movable pair";
    c[0] = 1;
    EXPECT_EQ((std::vector<int>{0, 1}), zombiesim::firstSwap(std::vector<int>(35, 0)));
    c[30] = 3;
    EXPECT_EQ((std::vector<int>{9, 16}), zombiesim::firstSwap(c)) << "column 2 gets 3, 3, 3 at the bottom";
}

// The sample stage with scripted drags: it ends in window 40 or 41, identically on two runs, and
// matches its golden trace and end state; the appearance bar grows by at most 0.003 a frame
// towards appeared / total.
TEST(ZombieSim, TheSampleStagePlaysToItsEnd)
{
    ZombieOptions options;
    options.nSeed = 7;
    options.nTeamLevel = 40;
    options.vecDrags = {{8, 9, 16}, {15, 16, 17, 24}, {22, 23, 30, 31, 32}};
    const ZombieResult a = runOnce(options);
    ASSERT_TRUE(a.nResultWindow == 40 || a.nResultWindow == 41) << a.endState;
    EXPECT_TRUE(a.bAppearBarSteady);
    const ZombieResult b = runOnce(options);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.endState, b.endState);
    std::string diff;
    EXPECT_TRUE(fightsim::matchesGolden("zombie_seed7.trace.txt", joined(a.trace), &diff)) << diff;
    EXPECT_TRUE(fightsim::matchesGolden("zombie_seed7.end.txt", a.endState, &diff)) << diff;
}
