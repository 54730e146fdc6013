// Whole zombie-defence battles of the sample monster-wave stage, headless: seeded, at exactly
// 1/60 s a frame, drags as touches on the drag area (scripted, then the first swap that makes a
// line). Traces and end states are golden files in golden/; they change only for a stated reason
// (TARNELS_UPDATE_GOLDEN=1 rewrites them).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FightSim.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/FightAutoPlay.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/PZPearl.h"
#include "Game/Zombie.h"
#include "UIWindow/UIWindowManager.h"
#include "Game/PZMissileManager.h"
#include "GameState/GameStateManager.h"
#include "WindowDriver.h"
#include "ZombieSim.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UINode.h"

using zombiesim::ZombieOptions;
using zombiesim::ZombieResult;
using fightsim::joined;

namespace {

// The singletons a zombie battle uses, purged before its driver goes.
void purgeZombieBattle()
{
    if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
    CGameState_PlantZombie_Ver2::purgeShared();
    CInstanceSyncData::purgeShared();
    PZMissileManager::purgeSharedManager();
    cocos2d::CCDirector::sharedDirector()->resume();
}

// Each run on its own driver, with every singleton it used purged afterwards.
ZombieResult runOnce(const ZombieOptions& options)
{
    ZombieResult result;
    {
        windowkit::WindowDriver d;
        result = zombiesim::runZombies(d, options);
        purgeZombieBattle();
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
    options.nSeed = 1;
    options.nTeamLevel = 40;
    options.vecDrags = {{8, 9, 16}, {15, 16, 17, 24}, {22, 23, 30, 31, 32}};
    const ZombieResult a = runOnce(options);
    ASSERT_TRUE(a.nResultWindow == 40 || a.nResultWindow == 41) << a.endState;
    EXPECT_TRUE(a.bAppearBarSteady);
    const ZombieResult b = runOnce(options);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.endState, b.endState);
    std::string diff;
    EXPECT_TRUE(fightsim::matchesGolden("zombie_seed1.trace.txt", joined(a.trace), &diff)) << diff;
    EXPECT_TRUE(fightsim::matchesGolden("zombie_seed1.end.txt", a.endState, &diff)) << diff;
}

// The autoplay's chosen drag starts on a pearl a zombie stands over: the zombie takes the finger
// (a tap aims the gunsight) and no drag begins. The autoplay chooses again without that cell,
// where it once tried the same touch every frame for ever, and the round is played.
TEST(ZombieSim, TheAutoplayDragsAroundAZombieThatTakesTheFinger)
{
    windowkit::WindowDriver d;
    ZombieOptions options;
    options.nSeed = 7;
    // The checks return from here; the battle is purged after them either way.
    auto play = [&]() {
        ASSERT_TRUE(zombiesim::startZombies(d, options));
        CGameState_PlantZombie_Ver2* pState = CGameState_PlantZombie_Ver2::shared();
        const float kFrame = 1.0f / 60;
        auto frame = [&]() {
            d.step(1);
            CGameStateManager::shared()->update(kFrame);
            CUIWindowManager::shared()->update(kFrame);
        };
        for (int i = 0; i < 600 && pState->getSubState() != PZS_RoleRound; ++i) frame();
        ASSERT_EQ(PZS_RoleRound, pState->getSubState());
        const int nRound = pState->getCurRound();
        // Swapping cells 0 and 1 makes 2, 2, 2 in the top line: the autoplay's first choice.
        const std::string cells = "2122343" "3434343" "1212121" "3414343" "1232121";
        std::vector<int> colours;
        for (int i = 0; i < 35; ++i) {
            pState->getPearlPanel()->getPearl(i)->setColor(cells[i] - '0');
            colours.push_back(cells[i] - '0');
        }
        ASSERT_EQ((std::vector<int>{0, 1}), CFightAutoPlay::chooseZombiePath(colours));
        int nMonster = 0;
        for (CZombie* z : pState->getZombies()) {
            if (!z->isUnused()) nMonster = z->getMonsterID();
        }
        ASSERT_NE(0, nMonster) << "a wave is on the way";
        ASSERT_TRUE(pState->createZombie(nMonster, 1, 1, 10, 4 * 108)) << "one more, its button over cell 0";
        const cocos2d::CCPoint at = pState->getBoardNode()->convertToWorldSpace(cocos2d::CCPoint(54, 4 * 108 + 54));
        d.harness().touchBegan(at.x, at.y);
        frame();
        EXPECT_EQ(PZS_RoleRound, pState->getSubState()) << "the zombie over cell 0 takes the finger";
        d.harness().touchEnded(at.x, at.y);
        frame();

        CFightAutoPlay* pPlay = new CFightAutoPlay();
        for (int i = 0; i < 120 && pState->getCurRound() == nRound; ++i) {
            pPlay->update(kFrame);
            frame();
        }
        pPlay->release();
        EXPECT_EQ(nRound + 1, pState->getCurRound()) << "a drag began on another pearl and moved it";
    };
    play();
    purgeZombieBattle();
}

// Stage 2-1 (the guards' stage) with the sample player 10020's team, played by the autoplay, is
// won. Every gain of a zombie's hit points on the way is the guards' horde heal as its rule gives
// it: the skill's percent of that zombie's own maximum for each cast (guards casting in one frame
// add up), held to the maximum.
TEST(ZombieSim, StageTwoOneIsWonByTheAutoplayWithTheSamplePlayersTeam)
{
    windowkit::WindowDriver d;
    ZombieOptions options;
    options.nSeed = 9;
    options.nScene = 201;
    options.nStage = 1;
    options.strSampleUser = "10020";
    int nCasts = 0;
    auto play = [&]() {
        ASSERT_TRUE(zombiesim::startZombies(d, options));
        CGameState_PlantZombie_Ver2* pState = CGameState_PlantZombie_Ver2::shared();
        const float kFrame = 1.0f / 60;
        std::map<const CZombie*, int> last;
        CFightAutoPlay* pPlay = new CFightAutoPlay();
        for (int i = 0; i < options.nMaxFrames && !d.isOpen(E_UIWND_SettleAccounts) &&
                        !d.isOpen(E_UIWND_SettleAccountsFail);
             ++i) {
            pPlay->update(kFrame);
            d.step(1);
            CGameStateManager::shared()->update(kFrame);
            CUIWindowManager::shared()->update(kFrame);
            int nPercent = 0;
            for (const CZombie* z : pState->getZombies()) {
                for (const GameSkillAttr* pSkill : z->getSkills()) {
                    if (!z->isUnused() && pSkill->getSkillID() == 101) nPercent = pSkill->getEffectData1();
                }
            }
            for (CZombie* z : pState->getZombies()) {
                if (z->isUnused()) {
                    last.erase(z);
                    continue;
                }
                auto it = last.find(z);
                if (it != last.end() && z->getRealHP() > it->second) {
                    const int nGain = z->getRealHP() - it->second;
                    const int nHeal = (int)(nPercent / 100.0 * z->getMaxHP());
                    const bool bHeld = z->getRealHP() == z->getMaxHP();
                    EXPECT_TRUE(nHeal > 0 && (nGain % nHeal == 0 || bHeld))
                        << "frame " << i << ": monster " << z->getMonsterID() << " of " << z->getMaxHP()
                        << " hit points gained " << nGain << ", its heal is " << nHeal;
                    nCasts += nHeal > 0 ? std::max(1, nGain / nHeal) : 0;
                }
                last[z] = z->getRealHP();
            }
        }
        pPlay->release();
        EXPECT_TRUE(d.isOpen(E_UIWND_SettleAccounts)) << "round " << pState->getCurRound();
    };
    play();
    purgeZombieBattle();
    EXPECT_GT(nCasts, 0) << "the guards healed the horde on the way";
}
