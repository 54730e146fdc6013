/*
 * Sets up two zombie-defence fixtures on top of BattleTest. ZombieBattleTest puts the board of a
 * recording state on a bare node, while ZombiePoolTest binds a plain state to a loaded layout and
 * spawns zombies through it. Both let the base set up first, because it provides the scene and the
 * store that the monster rows go into, and both cut the state loose from its nodes before the base
 * tears down. Time passes only through run() or frames(), which update the pieces by hand and then
 * step the engine.
 */
#include "zombie_test_kit.h"

#include <fstream>
#include <sstream>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "scene/CCScene.h"
#include "testkit/CCTestHarness.h"

namespace battletest {

void ZombieBattleTest::SetUp()
{
    BattleTest::SetUp();
    loadSampleDefinitions(*m_pDefinitions, {"MonsterDefinition"});
    m_pZombieState = new RecordingZombieState();
    m_pBoardNode = KelvoUI::CUINode::createUINode(KelvoUI::E_UINodeType_Custom, true);
    m_pBoardNode->setPosition(cocos2d::ccp(100, 50));
    m_pScene->addChild(m_pBoardNode);
    board()->setPanelNode(m_pBoardNode);
    fillBoard(1, 100);
}

void ZombieBattleTest::TearDown()
{
    // The panel lets go of its node while both still exist; the node itself stays with the scene.
    board()->setPanelNode(nullptr);
    m_pZombieState->release();
    m_pZombieState = nullptr;
    BattleTest::TearDown();
}

PZLevelPearlPanel* ZombieBattleTest::board() const { return m_pZombieState->getPearlPanel(); }

void ZombieBattleTest::fillBoard(int nColor, int nMaxHP)
{
    // The board is 5 rows of 7 pearls, with indices 0 to 34.
    for (int i = 0; i < 35; ++i) {
        PZPearl* pPearl = board()->getPearl(i);
        pPearl->setColor(nColor);
        pPearl->setMAXHP(nMaxHP);
        pPearl->setHP(nMaxHP);
        pPearl->setDefance(0);
    }
}

void ZombieBattleTest::run(int frames)
{
    for (int f = 0; f < frames; ++f) {
        // Only the pearls are updated here, not the state, so nothing that depends on the state's
        // own update happens during run().
        for (int i = 0; i < 35; ++i) board()->getPearl(i)->update(cocos2d::testkit::Harness::kFrame);
        step(1);
    }
}

void ZombiePoolTest::SetUp()
{
    BattleTest::SetUp();
    loadSampleDefinitions(*m_pDefinitions, {"MonsterDefinition"});
    m_pState = new PlainZombieState();
    m_pUI = KelvoUI::CUIInterface::createUIInterface("PlantZombie_2.uii", true);
    ASSERT_TRUE(m_pUI) << "the layout of window 39";
    // A reference of the fixture's own, so the layout survives removeFromParent in TearDown until
    // the matching release.
    m_pUI->retain();
    m_pScene->addChild(m_pUI);
    m_pState->bindBattleScreen(m_pUI);
    ASSERT_TRUE(m_pState->getBoardNode());
    ASSERT_TRUE(m_pState->getEffectLayer());
    fillBoard(1, 100);
}

void ZombiePoolTest::TearDown()
{
    // The state is cleared while its screen is still bound, then unbound, then released; the
    // layout goes last, once the state no longer refers to it.
    m_pState->clearWhenKillGame();
    m_pState->bindBattleScreen(nullptr);
    m_pState->release();
    m_pState = nullptr;
    m_pUI->removeFromParent();
    m_pUI->release();
    m_pUI = nullptr;
    BattleTest::TearDown();
}

PZLevelPearlPanel* ZombiePoolTest::board() const { return m_pState->getPearlPanel(); }

CZombie* ZombiePoolTest::spawn(int nMonster, int x, int nLine, int nLevel)
{
    CZombie* pZombie = m_pState->createZombie(nMonster, nLevel, 1, x, (4 - nLine) * 108);
    EXPECT_TRUE(pZombie) << "monster " << nMonster;
    if (!pZombie) return nullptr;
    pZombie->setLineID(nLine);
    pZombie->resetLastGridX();
    return pZombie;
}

void ZombiePoolTest::addMonster(int nID, int nSkill, int nSpeed, int nHP, int nAttack, int nType, int nReleaseTime)
{
    // Rows pile up over the calls, each with a leading comma. With a sample of [A], adding X and
    // then Y reads [A, X] and then [A, X, Y], so the sample needs at least one row for the comma
    // to follow.
    m_extraMonsters += ", {\"MonsterDefinitionID\": " + std::to_string(nID) +
                       ", \"MonsterStar\": 2, \"MonsterName\": \"Test Monster\", \"MonsterType\": " +
                       std::to_string(nType) + ", \"MonsterIcon\": \"monster_1.png\", \"MonsterBaseHP\": " +
                       std::to_string(nHP) + ", \"HPStep\": 0, \"MonsterBaseAttack\": " + std::to_string(nAttack) +
                       ", \"AttackStep\": 0, \"MonsterBaseDefense\": 0, \"DefenseStep\": 0, \"SkillDefinitionID\": " +
                       std::to_string(nSkill) + ", \"SkillLevel\": 1, \"MonsterSpeed\": " + std::to_string(nSpeed) +
                       ", \"MonsterAnimation\": \"monster0001\", \"AnimationDirection\": 0, \"BulletFlyingTime\": 12,"
                       " \"ShrinkRatio\": 100, \"UpwardOffset\": 0, \"AttackSound\": \"sfxMonsterAttack.wav\","
                       " \"SkillReleaseTime\": " + std::to_string(nReleaseTime) + "}";
    // The store replaces a table on every read: the sample rows are read again with the added ones.
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + "MonsterDefinition.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string table = text.str();
    const size_t end = table.rfind(']');
    // A file that could not be read has no bracket and stops here. The fatal check leaves only
    // this function; the calling test runs on.
    ASSERT_NE(std::string::npos, end);
    table.insert(end, m_extraMonsters);
    ASSERT_TRUE(m_pDefinitions->parseJson_MonsterDefinition(table.c_str()));
}

void ZombiePoolTest::fillBoard(int nColor, int nMaxHP)
{
    for (int i = 0; i < 35; ++i) {
        PZPearl* pPearl = board()->getPearl(i);
        pPearl->setColor(nColor);
        pPearl->setMAXHP(nMaxHP);
        pPearl->setHP(nMaxHP);
        pPearl->setDefance(0);
    }
}

void ZombiePoolTest::frames(int n)
{
    for (int f = 0; f < n; ++f) {
        // Loops over a copy, so an update that changes the state's list cannot upset the
        // iteration; a zombie added meanwhile gets its first update in the next frame. Whether one
        // is unused is asked at its turn, so one retired earlier in the same frame is skipped.
        const std::vector<CZombie*> zombies = m_pState->getZombies();
        for (CZombie* pZombie : zombies) {
            if (!pZombie->isUnused()) pZombie->update(cocos2d::testkit::Harness::kFrame);
        }
        for (int i = 0; i < 35; ++i) board()->getPearl(i)->update(cocos2d::testkit::Harness::kFrame);
        step(1);
    }
}

}  // namespace battletest
