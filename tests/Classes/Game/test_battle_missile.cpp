#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CDRecordingAudioBackend.h"
#include "Game/GameMissile.h"
#include "Game/GameRole.h"
#include "Game/PZMissileManager.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "battle_test_kit.h"
#include "cocos2d.h"
#include "spine/SkeletonAnimation.h"

USING_NS_CC;
using namespace battletest;

namespace {

class MissileTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        m_pLayer = addSlotNode(0, 0);
    }
    // One frame of the battle: the pool moves every missile.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            step(1);
            PZMissileManager::sharedManager()->update(cocos2d::testkit::Harness::kFrame);
        }
    }
    GameMissile* launch(int nBulletID = 2) { return PZMissileManager::sharedManager()->createMissile(m_pLayer, nBulletID); }

    CCNode* m_pLayer = nullptr;
};

}  // namespace

// Orientation from the flight's line: the engine's clockwise rotation, mirrored when flying
// left; a flight without length has no direction and stays upright.
TEST_F(MissileTest, FlightOrientation)
{
    const struct
    {
        float x0, y0, x1, y1;
        float rotation;
        float scaleX;
        float dirX, dirY;
    } rows[] = {
        {100, 200, 500, 200, 0, 1, 1, 0},
        {500, 200, 100, 200, 0, -1, -1, 0},
        {0, 0, 100, 100, -45, 1, 0.7071068f, 0.7071068f},
        {0, 0, -100, 100, 45, -1, -0.7071068f, 0.7071068f},
        {0, 0, 100, -100, 45, 1, 0.7071068f, -0.7071068f},
        {10, 10, 10, 110, -90, 1, 0, 1},
        {10, 10, 10, -90, 90, 1, 0, -1},
        {300, 300, 300, 300, 0, 1, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "(" << r.x0 << "," << r.y0 << ")->(" << r.x1 << "," << r.y1 << ")");
        GameMissile* pMissile = launch();
        pMissile->fly(r.x0, r.y0, r.x1, r.y1, 0.25f);
        CCNode* pNode = pMissile->getMissileNode();
        EXPECT_NEAR(r.rotation, pNode->getRotation(), 1e-4);
        EXPECT_EQ(r.scaleX, pNode->getScaleX());
        EXPECT_NEAR(r.dirX, pMissile->getDirection().x, 1e-6);
        EXPECT_NEAR(r.dirY, pMissile->getDirection().y, 1e-6);
        EXPECT_EQ(r.x0, pNode->getPositionX());
        EXPECT_EQ(GameMissile::FS_Flying, pMissile->getFlyState());
        pMissile->finish();
    }
}

// Whole-pixel steps at 1600 pixels per second: 126, then 152; the arrival frame takes the fly
// animation away without moving; the missile is finished on the first frame more than 2.0 s
// after arrival.
TEST_F(MissileTest, FlightStepsArrivalAndFinish)
{
    GameMissile* pMissile = launch();
    ASSERT_TRUE(pMissile->getFlyAnim());
    EXPECT_EQ(m_pLayer, pMissile->getMissileNode()->getParent());
    EXPECT_EQ(m_pLayer, pMissile->getSceneNode());
    EXPECT_EQ(pMissile->getMissileNode(), pMissile->getEntityNode());
    pMissile->fly(100, 200, 500, 200, 0.04f);
    frames(1);
    EXPECT_EQ(126, pMissile->getPosX());
    EXPECT_FLOAT_EQ(126.666672f, pMissile->getMissileNode()->getPositionX());
    frames(1);
    EXPECT_EQ(152, pMissile->getPosX());
    EXPECT_EQ(200, pMissile->getPosY());
    EXPECT_TRUE(pMissile->getFlyAnim());
    frames(1);
    EXPECT_EQ(GameMissile::FS_Arrived, pMissile->getFlyState());
    EXPECT_EQ(152, pMissile->getPosX());
    EXPECT_FLOAT_EQ(152.666672f, pMissile->getMissileNode()->getPositionX());
    EXPECT_EQ(nullptr, pMissile->getFlyAnim());
    EXPECT_EQ(0u, pMissile->getMissileNode()->getChildrenCount());
    frames(119);
    EXPECT_FALSE(pMissile->isFinished());
    frames(2);
    EXPECT_TRUE(pMissile->isFinished());
    frames(10);
    EXPECT_EQ(GameMissile::FS_Arrived, pMissile->getFlyState()) << "a finished missile does nothing";
}

// A flight whose start is its end must not divide by zero: the missile waits upright at the
// point and arrives when its time runs out, and no NaN reaches its node.
TEST_F(MissileTest, AFlightWithoutLengthArrivesOnTime)
{
    GameMissile* pMissile = launch();
    pMissile->fly(250, 80, 250, 80, 0.1f);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_FALSE(std::isnan(pMissile->getMissileNode()->getPositionX()));
        EXPECT_FALSE(std::isnan(pMissile->getMissileNode()->getPositionY()));
        EXPECT_EQ(250, pMissile->getPosX());
        EXPECT_EQ(80, pMissile->getPosY());
    }
    EXPECT_EQ(GameMissile::FS_Flying, pMissile->getFlyState());
    frames(2);
    EXPECT_EQ(GameMissile::FS_Arrived, pMissile->getFlyState());
    EXPECT_FALSE(std::isnan(pMissile->getMissileNode()->getRotation()));
}

// The pool reuses only its last missile, and only once it is finished; nothing is freed.
TEST_F(MissileTest, ThePoolReusesOnlyItsLastFinishedMissile)
{
    PZMissileManager* pPool = PZMissileManager::sharedManager();
    GameMissile* pA = launch();
    pA->fly(0, 0, 100, 0, 0.02f);
    frames(2);
    ASSERT_EQ(GameMissile::FS_Arrived, pA->getFlyState());
    // Arrived but not yet finished: a new one is made.
    GameMissile* pB = launch();
    EXPECT_NE(pA, pB);
    frames(121);
    ASSERT_TRUE(pA->isFinished());
    pB->fly(0, 0, 1000, 0, 0.5f);
    // A is finished but B, the last, is flying: C is appended.
    GameMissile* pC = launch();
    EXPECT_NE(pA, pC);
    EXPECT_NE(pB, pC);
    EXPECT_EQ((std::vector<GameMissile*>{pA, pB, pC}), pPool->getMissiles());

    pPool->removeAllMissile();
    for (GameMissile* p : pPool->getMissiles()) {
        EXPECT_TRUE(p->isFinished());
        EXPECT_EQ(nullptr, p->getFlyAnim());
        EXPECT_EQ(m_pLayer, p->getMissileNode()->getParent()) << "the empty nodes stay on their layer";
    }
    CCNode* pOtherLayer = addSlotNode(5, 5);
    GameMissile* pD = pPool->createMissile(pOtherLayer, 0);
    EXPECT_EQ(pC, pD);
    EXPECT_FALSE(pD->isFinished());
    EXPECT_EQ(GameMissile::FS_Waiting, pD->getFlyState());
    EXPECT_EQ(pOtherLayer, pD->getMissileNode()->getParent());
    EXPECT_EQ(nullptr, pD->getGameState());
    EXPECT_EQ("darkballgongji", pD->getFlyAnimName());
    EXPECT_EQ(3u, pPool->getMissiles().size());
}

// Names come from the bullet definition, with its launch sound; without a definition the
// missile flies "darkballgongji" silently; a fly animation without files leaves the missile
// invisible but on time, reported once.
TEST_F(MissileTest, BulletDefinitionsNameTheMissile)
{
    GameMissile* pDefined = launch(2);
    EXPECT_EQ("sfxMonsterAttack.wav", pDefined->getFlyingSound());
    EXPECT_EQ("sfxMonsterBoom.wav", pDefined->getHitSound());
    EXPECT_EQ("darkballgongji", pDefined->getFlyAnimName());
    EXPECT_EQ("darkballbeiji", pDefined->getHitAnimName());
    pDefined->fly(0, 0, 100, 0, 0.1f);
    EXPECT_EQ((std::vector<std::string>{"sfxMonsterAttack.wav"}), soundEffects());
    ASSERT_TRUE(pDefined->getFlyAnim());
    ASSERT_TRUE(pDefined->getFlyAnim()->getCurrent(0));
    EXPECT_TRUE(pDefined->getFlyAnim()->getCurrent(0)->loop);

    m_pAudio->clearEvents();
    GameMissile* pPlain = launch(0);
    EXPECT_EQ("", pPlain->getFlyingSound());
    EXPECT_EQ("darkballgongji", pPlain->getFlyAnimName());
    EXPECT_EQ("darkballbeiji", pPlain->getHitAnimName());
    EXPECT_TRUE(pPlain->getFlyAnim());
    pPlain->fly(0, 0, 100, 0, 0.1f);
    EXPECT_TRUE(soundEffects().empty());

    GameMissile* pEmber = launch(1);
    EXPECT_EQ("bullet_ember", pEmber->getFlyAnimName());
    EXPECT_TRUE(pEmber->getFlyAnim());

    // A bullet naming a fly animation that has no files flies blind, and says so once.
    ASSERT_TRUE(m_pDefinitions->parseJson_BulletDefinition(
        "{\"BulletDefinition\": [{\"BulletDefinitionID\": 3, \"BulletFlyingSound\": \"\", "
        "\"BulletHitTargetSound\": \"\", \"BulletFlyAnimation\": \"no_such_missile\", "
        "\"BulletHitTargetAnimation\": \"hit_ember\"}]}"));
    for (int i = 0; i < 3; ++i) {
        GameMissile* pBlind = launch(3);
        EXPECT_EQ(nullptr, pBlind->getFlyAnim());
        pBlind->fly(0, 0, 1000, 0, 0.05f);
        frames(4);
        EXPECT_EQ(GameMissile::FS_Arrived, pBlind->getFlyState());
    }
    EXPECT_EQ(1, logCount("no_such_missile.atlas is missing"));
}

// Purging the pool while missiles fly and effects play is safe: the layer keeps the empty
// nodes and the effects leave by themselves.
TEST_F(MissileTest, PurgingWhileFlyingIsSafe)
{
    GameMissile* pMissile = launch();
    pMissile->fly(0, 0, 400, 0, 0.25f);
    pMissile->playEffect(EEI_Critical);
    frames(3);
    PZMissileManager::purgeSharedManager();
    EXPECT_EQ(1u, m_pLayer->getChildrenCount());
    m_harness.advance(2.1);
    CCNode* pLeft = static_cast<CCNode*>(m_pLayer->getChildren()->objectAtIndex(0));
    EXPECT_EQ(0u, pLeft->getChildrenCount());
    // A new pool starts empty.
    EXPECT_TRUE(PZMissileManager::sharedManager()->getMissiles().empty());
}
