// Changing states: what is ignored, and the engine caches purged on the way.
#include <gtest/gtest.h>

#include "Game/GameState_Egg.h"
#include "GameState/GameStateManager.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "cocos2d.h"
#include "launch_env.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;
using launchtest::LaunchEnv;

namespace {
// One entry in each of the three shared caches, under names of the test's own.
void fillCaches(const char* szImage)
{
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(szImage);
    ASSERT_NE(pTexture, nullptr);
    CCSpriteFrame* pFrame = CCSpriteFrame::createWithTexture(pTexture, CCRect(0, 0, 4, 4));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(pFrame, "test_frame");
    CCAnimation* pAnimation = CCAnimation::create();
    pAnimation->addSpriteFrame(pFrame);
    CCAnimationCache::sharedAnimationCache()->addAnimation(pAnimation, "test_animation");
}

// Which of the three entries are still cached: animation, frame, texture.
std::string cached(const char* szImage)
{
    std::string s;
    s += CCAnimationCache::sharedAnimationCache()->animationByName("test_animation") ? "A" : "-";
    s += CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("test_frame") ? "F" : "-";
    s += CCTextureCache::sharedTextureCache()->textureForKey(
             CCFileUtils::sharedFileUtils()->fullPathForFilename(szImage).c_str())
             ? "T"
             : "-";
    return s;
}
}  // namespace

TEST(GameStateChanges, IgnoredChangesPurgeNoCache)
{
    LaunchEnv env;
    env.step(2);
    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Run);
    fillCaches("title_banner.png");
    ASSERT_EQ(cached("title_banner.png"), "AFT");

    pManager->changeToGameState((E_GameStateType)6);
    pManager->changeToGameState((E_GameStateType)100);
    pManager->changeToGameState(eGameState_Run);
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Run);
    EXPECT_EQ(cached("title_banner.png"), "AFT") << "an ignored change purged the engine caches";
    EXPECT_EQ(pManager->getGameState((E_GameStateType)6), nullptr);
}

TEST(GameStateChanges, TheFirstChangeLeavesNothingAndOthersPurgeTheCaches)
{
    LaunchEnv env(false);
    // A manager of its own: its first change is this one.
    CGameStateManager* pManager = CGameStateManager::shared();
    const char* const szImage = TARNELS_RESOURCE_DIR "images/title_banner.png";
    fillCaches(szImage);
    // Before the launch there is no window table: the egg puzzle finds no screen and leaves for
    // the run state on its first update, a change that purges.
    pManager->changeToGameState(eGameState_Egg);
    EXPECT_EQ(cached(szImage), "AFT") << "the first change purged the engine caches";
    EXPECT_EQ(CGameState_Egg::shared()->getUI(), nullptr);

    env.step(3);
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Egg) << "no updater was registered";
    pManager->update(1.0f / 60);
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Run);
    EXPECT_EQ(cached(szImage), "---");

    // The zombie defence takes over the same way.
    fillCaches(szImage);
    pManager->changeToGameState(eGameState_PlantZombie);
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_PlantZombie);
    EXPECT_EQ(pManager->getGameState(eGameState_PlantZombie), CGameState_PlantZombie_Ver2::shared());
    EXPECT_EQ(cached(szImage), "---");

    // This launch has no window table, so window 39 cannot open: a broken installation, which
    // the next frame leaves for the run state.
    EXPECT_EQ(nullptr, CGameState_PlantZombie_Ver2::shared()->getUI());
    pManager->update(1.0f / 60);
    EXPECT_EQ(pManager->getCurrentGameStateType(), eGameState_Run);
}

// A sprite frame the next state shows first, loaded while this one still shows, stays through
// that one change with its texture under the same key; names not cached are passed over, and the
// change after it purges everything again.
TEST(GameStateChanges, AFrameKeptForTheNextStateSurvivesThatChangeOnly)
{
    LaunchEnv env;
    env.step(2);
    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Run);
    fillCaches("title_banner.png");
    pManager->keepSpriteFrameForNextState("test_frame");
    pManager->keepSpriteFrameForNextState("no_such_frame");
    pManager->changeToGameState(eGameState_PlantZombie);
    EXPECT_EQ(cached("title_banner.png"), "-FT");
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("test_frame")->getTexture(),
              CCTextureCache::sharedTextureCache()->textureForKey(
                  CCFileUtils::sharedFileUtils()->fullPathForFilename("title_banner.png").c_str()));
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("no_such_frame"), nullptr);
    pManager->changeToGameState(eGameState_Run);
    EXPECT_EQ(cached("title_banner.png"), "---");
}
