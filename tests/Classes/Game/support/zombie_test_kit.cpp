#include "zombie_test_kit.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/PZLevelPearlPanel.h"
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
    board()->setPanelNode(nullptr);
    m_pZombieState->release();
    m_pZombieState = nullptr;
    BattleTest::TearDown();
}

PZLevelPearlPanel* ZombieBattleTest::board() const { return m_pZombieState->getPearlPanel(); }

void ZombieBattleTest::fillBoard(int nColor, int nMaxHP)
{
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
        for (int i = 0; i < 35; ++i) board()->getPearl(i)->update(cocos2d::testkit::Harness::kFrame);
        step(1);
    }
}

}  // namespace battletest
