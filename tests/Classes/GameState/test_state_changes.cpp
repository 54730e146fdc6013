// Changing states: what is ignored, and the engine caches purged on the way.
#include <gtest/gtest.h>

#include "GameState/GameStateManager.h"
#include "GameState/StandIn/GameState_Battle.h"
#include "cocos2d.h"
#include "launch_env.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;
using launchtest::LaunchEnv;

namespace {
// The three shared caches as they stand; a purge makes new ones.
struct Caches
{
    CCAnimationCache* pAnimations = CCAnimationCache::sharedAnimationCache();
    CCSpriteFrameCache* pFrames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCTextureCache* pTextures = CCTextureCache::sharedTextureCache();
    unsigned int nTextures = CCTextureCache::sharedTextureCache()->count();
};

bool same(const Caches& a, const Caches& b)
{
    return a.pAnimations == b.pAnimations && a.pFrames == b.pFrames && a.pTextures == b.pTextures &&
           a.nTextures == b.nTextures;
}
}  // namespace

TEST(GameStateChanges, IgnoredChangesPurgeNoCache)
{
    LaunchEnv env;
    env.step(2);
    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Run);
    ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("title_banner.png"), nullptr);
    Caches before;
    ASSERT_GT(before.nTextures, 0u);

    pManager->changeToGameState((E_GameStateType)6);
    pManager->changeToGameState((E_GameStateType)100);
    pManager->changeToGameState(eGameState_Run);
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Run);
    EXPECT_TRUE(same(before, Caches())) << "an ignored change purged the engine caches";
    EXPECT_EQ(pManager->getGameState((E_GameStateType)6), nullptr);
}

TEST(GameStateChanges, TheFirstChangeLeavesNothingAndOthersPurgeTheCaches)
{
    LaunchEnv env(false);
    // A manager of its own: its first change is this one.
    ns_GameStateStandIn::resetRecords();
    CGameStateManager* pManager = CGameStateManager::shared();
    ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(TARNELS_RESOURCE_DIR "images/title_banner.png"), nullptr);
    Caches first;
    pManager->changeToGameState(eGameState_Fight);
    EXPECT_TRUE(same(first, Caches())) << "the first change purged the engine caches";
    EXPECT_EQ(ns_GameStateStandIn::record(eGameState_Fight).nEnter, 1);
    EXPECT_EQ(ns_GameStateStandIn::record(eGameState_Fight).nExit, 0);

    env.step(3);
    EXPECT_EQ(ns_GameStateStandIn::record(eGameState_Fight).nUpdates, 0) << "no updater was registered";
    pManager->update(1.0f / 60);
    EXPECT_EQ(ns_GameStateStandIn::record(eGameState_Fight).nUpdates, 1);

    Caches second;
    pManager->changeToGameState(eGameState_Egg);
    Caches after;
    EXPECT_EQ(ns_GameStateStandIn::events(), (std::vector<std::string>{"3 onEnter", "3 onExit", "4 onEnter"}));
    EXPECT_NE(after.pAnimations, second.pAnimations);
    EXPECT_NE(after.pFrames, second.pFrames);
    EXPECT_NE(after.pTextures, second.pTextures);
    EXPECT_EQ(after.nTextures, 0u);
}
