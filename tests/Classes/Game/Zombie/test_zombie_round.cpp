// The zombie defence's round flow on its screen (window 39's layout) under the window-test kit:
// the level start, waves by round, the statuses lifted by the rounds, the loss and the win with
// their windows, and the guide mode.

#include "zombie_round_kit.h"

using namespace zombietest;

namespace {

// The zombie defence with the end of a drag recorded; the drag ends as one that moved nothing.
class ZombieRoundState : public CGameState_PlantZombie_Ver2
{
public:
    void endDragPearl() override
    {
        ++nEndDrags;
        changeSubState(PZS_RoleRound);
    }
    int nEndDrags = 0;
};

using ZombieRoundTest = ZombieStateTest<ZombieRoundState>;

}  // namespace

// The level start: pearls get the heroes' sums divided by 5 (empty slots count 0), the colour
// weights reach the generator as colours 2, 1, 3, 4, 5, 6, leading empty waves are never created,
// and the first wave's zombies are placed in the first frame.
TEST_F(ZombieRoundTest, LevelStart)
{
    setLeftTeam({1000, 0, 1000, 600, 0});
    addStage(zombieStage(1, {{}, {{1, 3}}, {}}));
    start(1);
    EXPECT_EQ(520, m_pState->getPearlMaxHP());
    EXPECT_EQ((20 + 40 + 50) / 5, m_pState->getPearlDefence());
    int nRecover = 0;
    for (int i = 0; i < 5; ++i) {
        GameRole* pHero = m_pState->getTeamLeft()->getGameRole(i);
        if (pHero->isValid()) nRecover += pHero->getRecoverVal();
    }
    EXPECT_EQ(nRecover / 5, m_pState->getPearlEnergy());
    for (int i = 0; i < 35; ++i) {
        ASSERT_EQ(520, pearl(i)->getMAXHP());
        ASSERT_EQ(520, pearl(i)->getHP());
        ASSERT_EQ(10 + 12, pearl(i)->getDefance());
    }
    EXPECT_EQ((std::vector<int>{PZS_CreateZombie}), m_pState->getSubStateTrace());
    EXPECT_EQ(3, m_pState->getLevelData().m_curWave) << "past the trailing empty wave";
    EXPECT_EQ(7, m_pState->getZombieReachGridX());
    EXPECT_EQ(0, m_pState->getCurRound());
    frame();
    EXPECT_EQ(3u, inUse().size());
    frame();
    EXPECT_EQ((std::vector<int>{PZS_CreateZombie, PZS_ZombieRound}), m_pState->getSubStateTrace());
    for (CZombie* z : inUse()) EXPECT_EQ(EZS_Walk, z->getState());

    // Colour weights: the colour weighted far above the others fills most of the board (the
    // generator still breaks up lines of three).
    struct Case
    {
        std::vector<int> weights;  // fire, water, wood, light, dark, heart
        int nColour;
    };
    const Case cases[] = {{{1000, 1, 1, 1, 1, 1}, 2}, {{1, 1000, 1, 1, 1, 1}, 1}, {{1, 1, 1000, 1, 1, 1}, 3},
                          {{1, 1, 1, 1000, 1, 1}, 4}, {{1, 1, 1, 1, 1000, 1}, 5}, {{1, 1, 1, 1, 1, 1000}, 6}};
    int nStage = 2;
    for (const Case& c : cases) {
        addStage(zombieStage(nStage, {{{1, 1}}}, c.weights));
        ASSERT_TRUE(m_pState->loadLevel(7, nStage++));
        int nCount = 0;
        for (int i = 0; i < 35; ++i) nCount += pearl(i)->getColor() == c.nColour ? 1 : 0;
        EXPECT_GE(nCount, 18) << "colour " << c.nColour;
    }
    // The earlier level's zombies wait unused at x 2048.
    for (CZombie* z : m_pState->getZombies()) {
        if (z->isUnused()) {
            EXPECT_FLOAT_EQ(2048.0f, z->getX());
        }
    }
    EXPECT_EQ(0u, inUse().size());
}

// An unknown level changes nothing; the heroes' MoveDuration counts from 6 s.
TEST_F(ZombieRoundTest, UnknownLevelsAndTheDragLimit)
{
    m_pState->onEnter();
    EXPECT_FALSE(m_pState->loadLevel(7, 9));
    EXPECT_FALSE(m_pState->loadSCActLevel(77, 1));
    EXPECT_EQ(PZS_None, m_pState->getSubState());
    EXPECT_EQ(0, m_pState->getLoadedSceneID());
    EXPECT_EQ(1, d.logLines("CGameState_PlantZombie_Ver2::loadLevel: no zombie level for scene 7, instance 9"));

    addStage(zombieStage(1, {{{1, 1}}}));
    const std::pair<int, float> limits[] = {{5, 5.0f}, {8, 8.0f}, {0, 5.0f}};
    for (const auto& l : limits) {
        d.player("\"MoveDuration\":" + std::to_string(l.first));
        ASSERT_TRUE(m_pState->loadLevel(7, 1));
        EXPECT_FLOAT_EQ(l.second, m_pState->getDragTimeLimit()) << "MoveDuration " << l.first;
    }
    // The drag times out at the limit, except in guide mode 1.
    d.player("\"MoveDuration\":5");
    for (int nGuide : {0, 1, 2}) {
        ASSERT_TRUE(m_pState->loadLevel(7, 1));
        until(PZS_RoleRound);
        m_pState->setGuideMode(nGuide);
        m_pState->nEndDrags = 0;
        m_pState->changeSubState(PZS_DragPearl);
        frames(4.9f);
        EXPECT_EQ(0, m_pState->nEndDrags);
        frames(0.2f);
        EXPECT_EQ(nGuide == 1 ? 0 : 1, m_pState->nEndDrags) << "guide mode " << nGuide;
    }
}

// Waves by round: a wave is created in the zombie round whose round count equals its index;
// the zombies of a new wave skip the round they came in; the heroes' round lifts the statuses
// and the timed pearl buffs, the zombie round counts the smog down.
TEST_F(ZombieRoundTest, WavesAndRounds)
{
    addStage(zombieStage(1, {{{1, 1}}, {{1, 1}}, {{1, 1}}}));
    start(1);
    until(PZS_RoleRound);
    ASSERT_EQ(1u, inUse().size());
    CZombie* first = inUse()[0];
    EXPECT_EQ(EZS_Idle, first->getState());
    EXPECT_EQ(0, first->getActionsLeft());
    EXPECT_EQ(1, m_pState->getLevelData().m_curWave);

    // A zombie round with no drag made: no wave, the standing zombie acts.
    m_pState->changeSubState(PZS_ZombieRound);
    EXPECT_EQ(EZS_Walk, first->getState());
    frame();
    EXPECT_EQ(PZS_ZombieRound, m_pState->getSubState());
    until(PZS_RoleRound);

    // One drag made: the next zombie round creates wave 1; the new zombie does not act in it,
    // and nor does the old one a second time.
    m_pState->setCurRoundForTest(1);
    m_pState->changeSubState(PZS_ZombieRound);
    frame();
    EXPECT_EQ(PZS_CreateZombie, m_pState->getSubState());
    until(PZS_ZombieRound);
    EXPECT_FALSE(m_pState->isJustCreated());
    EXPECT_EQ(2u, inUse().size());

    // Sub-state 2 entered by hand while the first stands without actions: after the placing the
    // round skips every zombie's action.
    until(PZS_RoleRound);
    ASSERT_EQ(EZS_Idle, first->getState());
    m_pState->changeSubState(PZS_CreateZombie);
    frame();
    frame();
    EXPECT_EQ(PZS_ZombieRound, m_pState->getSubState());
    EXPECT_EQ(EZS_Idle, first->getState()) << "the just-created round gives no action";
    EXPECT_EQ(3u, inUse().size());

    // The heroes' round lifts frozen, bewitched, team delay and imprisonment of living zombies.
    until(PZS_RoleRound);
    for (CZombie* z : inUse()) {
        z->frozen(9);
        z->teamDelay(5);
        z->setImprison(true);
        z->setBewitching(true);
    }
    m_pState->changeSubState(PZS_PearlSwitch);  // a drag ended: the round count goes up
    EXPECT_EQ(2, m_pState->getCurRound());
    // ... and so do the eight timed pearl buffs.
    for (int nElement = 1; nElement <= 5; ++nElement) m_pState->setTimeZombieReduceDamage(nElement, 2.0f);
    m_pState->setTimePearlDodge(2.0f);
    m_pState->setTimeAddPearlRecover(2.0f, 10);
    m_pState->setTimePearlDefenceUp(2.0f, 10);
    m_pState->changeSubState(PZS_RoleRound);
    for (int nElement = 1; nElement <= 5; ++nElement) EXPECT_EQ(0.0f, m_pState->getTimeZombieReduceDamage(nElement));
    EXPECT_EQ(0.0f, m_pState->getTimePearlDodge());
    EXPECT_EQ(0.0f, m_pState->getTimeAddPearlRecover());
    EXPECT_EQ(0.0f, m_pState->getTimePearlDefenceUp());
    for (CZombie* z : inUse()) {
        EXPECT_FLOAT_EQ(0.0f, z->getFrozenValue());
        EXPECT_FLOAT_EQ(0.0f, z->getTeamDelayValue());
        EXPECT_FLOAT_EQ(0.0f, z->getImprisonValue());
        EXPECT_FALSE(z->isBewitched());
    }
    // A zombie round counts every zombie's smog down.
    first->tryCastSkill(125, 3, 2, false);
    frames(1.0f);
    ASSERT_EQ(2, first->getShadowRounds());
    m_pState->changeSubState(PZS_ZombieRound);
    EXPECT_EQ(1, first->getShadowRounds());
    m_pState->changeSubState(PZS_RoleRound);
    m_pState->changeSubState(PZS_ZombieRound);
    EXPECT_EQ(0, first->getShadowRounds());
    EXPECT_EQ(nullptr, first->getShadowAnimation());
}

// Two zombies past the left edge in one frame: the loss is entered once and the later zombie is
// not updated in that frame; 3 s later window 41 gets stage kind 3 and the failure is reported
// with an empty cause.
TEST_F(ZombieRoundTest, TheLoss)
{
    addStage(zombieStage(1, {{{1, 2}}}));
    start(1);
    until(PZS_RoleRound);
    std::vector<CZombie*> zombies = inUse();
    ASSERT_EQ(2u, zombies.size());
    for (int i = 0; i < 35; ++i) pearl(i)->setHP(0);
    for (CZombie* z : zombies) {
        z->setPosition(0.5f, z->getY());
        z->tryCastSkill(137, 3, 0, false);
        ASSERT_EQ(EZS_Walk, z->getState());
    }
    frame();
    EXPECT_EQ(PZS_Lose, m_pState->getSubState());
    EXPECT_FLOAT_EQ(0.0f, zombies[0]->getX());
    EXPECT_FLOAT_EQ(0.5f, zombies[1]->getX()) << "not updated after the first broke through";
    frame();
    std::vector<int> trace = m_pState->getSubStateTrace();
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), (int)PZS_Lose));
    for (CZombie* z : zombies) EXPECT_EQ(EZS_Win, z->getState());
    frames(2.9f);
    EXPECT_EQ(PZS_Lose, m_pState->getSubState());
    frames(0.15f);
    EXPECT_EQ(PZS_LoseResult, m_pState->getSubState());
    auto* pLost = dynamic_cast<CGuiSettleAccountFailed*>(d.held(E_UIWND_SettleAccountsFail));
    ASSERT_TRUE(pLost);
    EXPECT_EQ(1, pLost->getInstanceType());
    EXPECT_EQ(3, pLost->getStageKind());
    EXPECT_EQ(std::vector<std::string>{"Mission::onFailed 7-1 "}, CAnalyticsService::shared()->calls());
    frames(1.0f);
    EXPECT_EQ(PZS_LoseResult, m_pState->getSubState());
}

// With trailing empty waves the level is won at the last death; 3 s later window 40 gets stage
// kind 3 and the completion is reported. Stars: 3 for reach column 3 or more, 2 for 2, else 1.
TEST_F(ZombieRoundTest, TheWinAndItsStars)
{
    struct Stars
    {
        int nReach, nStars;
    };
    for (const Stars& s : {Stars{7, 3}, Stars{3, 3}, Stars{2, 2}, Stars{1, 1}, Stars{0, 1}}) {
        m_pState->setZombieReachGridXForTest(s.nReach);
        EXPECT_EQ(s.nStars, m_pState->getStarsEarned()) << "reach " << s.nReach;
    }

    addStage(zombieStage(1, {{{1, 2}}, {}, {}}));
    start(1);
    until(PZS_RoleRound);
    EXPECT_EQ(3, m_pState->getLevelData().m_curWave);
    std::vector<CZombie*> zombies = inUse();
    ASSERT_EQ(2u, zombies.size());
    zombies[0]->kill();
    frames(1.5f);
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState()) << "one zombie left";
    zombies[1]->kill();
    until(PZS_Win, 2.0f);
    frames(2.9f);
    EXPECT_EQ(PZS_Win, m_pState->getSubState());
    frames(0.15f);
    EXPECT_EQ(PZS_WinResult, m_pState->getSubState());
    auto* pWon = dynamic_cast<CGuiSettleAccount*>(d.held(E_UIWND_SettleAccounts));
    ASSERT_TRUE(pWon);
    EXPECT_EQ(1, pWon->getInstanceType());
    EXPECT_EQ(3, pWon->getStageKind());
    EXPECT_EQ(std::vector<std::string>{"Mission::onCompleted 7-1"}, CAnalyticsService::shared()->calls());
}

// Guide mode 1 never wins by itself; guide mode 2 behaves like 0.
TEST_F(ZombieRoundTest, GuideModes)
{
    addStage(zombieStage(1, {{{1, 1}}}));
    start(1);
    for (int nGuide : {1, 2}) {
        ASSERT_TRUE(m_pState->loadLevel(7, 1));
        m_pState->setGuideMode(nGuide);
        until(PZS_RoleRound);
        inUse()[0]->kill();
        frames(1.5f);
        EXPECT_EQ(nGuide == 1 ? PZS_RoleRound : PZS_Win, m_pState->getSubState()) << "guide mode " << nGuide;
    }

    // Guide mode 1 with screens: the board is screen 0.
    std::vector<int> screen;
    for (int i = 0; i < 35; ++i) screen.push_back(1 + i % 6);
    ASSERT_TRUE(m_pState->setPearlScreenData(0, screen));
    m_pState->setGuideMode(1);
    ASSERT_TRUE(m_pState->initLevel());
    for (int i = 0; i < 35; ++i) ASSERT_EQ(screen[i], pearl(i)->getColor()) << "cell " << i;
}

// An activity level names no stage: the scene and stage become -1 and its win reports nothing.
TEST_F(ZombieRoundTest, AnActivityLevelReportsNoStage)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + "../getActInstanceDefinitionDataInfo.json");
    std::stringstream text;
    text << in.rdbuf();
    KelvoHelper::KVJsonEngine* pActs = KelvoHelper::KVJsonEngine::create(text.str().c_str());
    ASSERT_TRUE(pActs);
    ASSERT_TRUE(CInstanceData::shared()->parseActInsToMap(pActs, pActs->getRootJson()["info"]));
    addStage(zombieStage(1, {{{1, 1}}}));
    start(1);
    ASSERT_EQ(7, m_pState->getLoadedSceneID());
    ASSERT_TRUE(m_pState->loadSCActLevel(31, 2));
    EXPECT_EQ(-1, m_pState->getLoadedSceneID());
    EXPECT_EQ(-1, m_pState->getLoadedInstanceNum());
    EXPECT_EQ(31, m_pState->getLoadedActDiffID());
    m_pState->setInstanceType(3);
    until(PZS_ZombieRound);
    // Every zombie dies at once; each heroes' round ends in a drag, so the second wave comes.
    for (int i = 0; i < 900 && m_pState->getSubState() != PZS_WinResult; ++i) {
        for (CZombie* z : inUse()) z->kill();
        if (m_pState->getSubState() == PZS_RoleRound) {
            m_pState->changeSubState(PZS_PearlSwitch);
            m_pState->changeSubState(PZS_ZombieRound);
        }
        frame();
    }
    ASSERT_EQ(PZS_WinResult, m_pState->getSubState());
    EXPECT_TRUE(CAnalyticsService::shared()->calls().empty());
    auto* pWon = dynamic_cast<CGuiSettleAccount*>(d.held(E_UIWND_SettleAccounts));
    ASSERT_TRUE(pWon);
    EXPECT_EQ(3, pWon->getInstanceType());
    EXPECT_EQ(3, pWon->getStageKind());
}
