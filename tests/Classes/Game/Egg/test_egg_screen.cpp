// The egg puzzle on its real screen (window 37 and its layout) under the window-test kit: the
// displays, drags through the drag area, the blast effects, pause, exit, sound, the result
// window's hand-over and a missing screen.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataPool/InstanceData/InstanceData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "DataPool/Settings/Settings.h"
#include "Game/EggLevelConfig.h"
#include "Game/EggLevelPearlPanel.h"
#include "Game/EggPearl.h"
#include "Game/GameState_Egg.h"
#include "GameState/GameStateManager.h"
#include "WindowDriver.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UINode.h"
#include "modules/json/KVJsonEngine.h"
#include "scene/CCNode.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"

using windowkit::WindowDriver;

namespace {

// Levels of activity 11, one per week: limit type, amount, goal type, colour, amount, award.
const char* kLevels = R"({"attackGlodenCoin":[{"ActGlodenCoinDefinition":[
 {"ActDiffDefinitionID":11,"WhichWeek":1,"LimitType":1,"LimitAmount":12,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":1,"BeadType":0,"GoalAmount":300,"GoalAward":50,"Description":"x"},
 {"ActDiffDefinitionID":11,"WhichWeek":2,"LimitType":2,"LimitAmount":61,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":2,"BeadType":1,"GoalAmount":20,"GoalAward":60,"Description":"x"},
 {"ActDiffDefinitionID":11,"WhichWeek":3,"LimitType":3,"LimitAmount":30,"BombFlag":1,"FireBeadProb":1,
  "WoodBeadProb":1,"WaterBeadProb":1,"LightBeadProb":1,"DarkBeadProb":1,"HeartBeadProb":1,
  "GoalType":3,"BeadType":2,"GoalAmount":4,"GoalAward":70,"Description":"x"}]}]})";

class EggScreenTest : public ::testing::Test
{
protected:
    explicit EggScreenTest(cocos2d::testkit::Harness::Drawing drawing = cocos2d::testkit::Harness::kRecorded)
        : d(drawing)
    {
    }
    void SetUp() override
    {
        d.player();
        d.definitions("BeadAwardDefinition", R"([{"BeadNum":3,"Award":10},{"BeadNum":4,"Award":15},{"BeadNum":5,"Award":25}])");
        d.definitions("BombAwardDefinition", R"([{"BeadNum":3,"Award":30},{"BeadNum":5,"Award":50}])");
        d.definitions("CombAwardDefinition", R"([{"CombNum":1,"Award":1.0}])");
        KelvoHelper::KVJsonEngine* pEngine = KelvoHelper::KVJsonEngine::create(kLevels);
        ASSERT_TRUE(pEngine);
        ASSERT_TRUE(CInstanceData::shared()->parseActInsToMap(pEngine, pEngine->getRootJson()));
        egg = CGameState_Egg::shared();
        egg->setInstanceType(3);
    }
    void TearDown() override
    {
        cocos2d::CCDirector::sharedDirector()->resume();
        if (CGameStateManager::hasShared()) {
            CGameStateManager::purgeShared();
        } else {
            egg->onExit();
            CGameState_Egg::purgeShared();
        }
        CInstanceSyncData::purgeShared();
    }

    // The round of week n on its screen, as window 29 starts it.
    void start(int nWeek)
    {
        CGameStateManager::shared()->changeToGameState(eGameState_Egg);
        ASSERT_TRUE(egg->getUI());
        ASSERT_TRUE(egg->loadSCActLevel(11, nWeek));
    }
    CUIWindow* ui() { return egg->getUI(); }
    EggPearl* pearl(int nCell) { return egg->getPanel()->getPearl(nCell); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            d.step(1);
            CGameStateManager::shared()->update(1.0f / 60);
        }
    }
    // Colours 2..5 without three in a line; 1 and 6 are left to the tests.
    void plainBoard()
    {
        for (int i = 0; i < EggLevelConfig::CellCount; ++i) {
            pearl(i)->resetNormal();
            pearl(i)->setPearlType(0);
            pearl(i)->setColor(2 + ((i % 8) + 2 * (i / 8)) % 4);
        }
    }
    // A cell's centre on the screen.
    cocos2d::CCPoint centre(int nCell)
    {
        return egg->getPanel()->getPanelNode()->convertToWorldSpace(
            cocos2d::CCPoint((nCell % 8) * 108 + 54.0f, (4 - nCell / 8) * 108 + 54.0f));
    }
    float sx(int nCell) { return centre(nCell).x; }
    float sy(int nCell) { return centre(nCell).y; }
    // A finger from one cell's centre along the cells given, a few frames per cell, then lifted.
    void swipe(const std::vector<int>& cells)
    {
        d.harness().touchBegan(sx(cells[0]), sy(cells[0]));
        frames(2);
        for (size_t i = 1; i < cells.size(); ++i) {
            d.harness().touchMoved(sx(cells[i]), sy(cells[i]));
            frames(3);
        }
        d.harness().touchEnded(sx(cells.back()), sy(cells.back()));
        frames(1);
    }
    // Frames until the state waits for input again (at most 10 s).
    void settle()
    {
        for (int i = 0; i < 600 && egg->getSubState() != 3 && egg->getSubState() != 12; ++i) frames(1);
    }

    WindowDriver d;
    CGameState_Egg* egg = nullptr;
};

}  // namespace

// The screen: every widget the state uses is there, the board sits on its node, the hidden
// parts start hidden, the displays show the level's limit and objective.
TEST_F(EggScreenTest, InitUIBindsTheScreenAndShowsTheLevel)
{
    start(1);
    EXPECT_EQ(0, d.logLines("CGameState_Egg::findWidget")) << "the layout has every widget the state uses";
    EXPECT_EQ(ui()->getUINodeByName("PearlPanel"), egg->getPanel()->getPanelNode());
    EXPECT_EQ(ui()->getUINodeByName("PearlPanel"), pearl(0)->getPearlNode()->getParent());
    for (const char* szHidden : {"Textrue_layer1", "Textrue_Progress", "Text_Achieve"}) {
        EXPECT_FALSE(WindowDriver::shown(ui(), szHidden)) << szHidden;
    }
    EXPECT_EQ("Egg_StepLeft", WindowDriver::text(ui(), "Text_CurVal"));
    EXPECT_EQ("12", WindowDriver::text(ui(), "Text_CurValNum"));
    EXPECT_EQ("EggObj_text3", WindowDriver::text(ui(), "Text_Obj"));
    EXPECT_EQ("300", WindowDriver::text(ui(), "Text_ObjVal"));
    EXPECT_EQ("gold.png", WindowDriver::image(ui(), "Tex_ObjTex"));
    cocos2d::CCAnimation* pBlast = cocos2d::CCAnimationCache::sharedAnimationCache()->animationByName("bombexp");
    ASSERT_TRUE(pBlast);
    EXPECT_EQ(8u, pBlast->getFrames()->count());
    EXPECT_FLOAT_EQ(0.06f, pBlast->getDelayPerUnit());
}

// The limit display by limit type, and the objective: its image by goal type, what is left, a
// goal met and a goal exceeded.
TEST_F(EggScreenTest, LimitAndObjectiveDisplays)
{
    const struct {
        int nWeek;
        const char* szLimit;
        const char* szValue;
        const char* szObj;
        const char* szImage;
    } cases[] = {{1, "Egg_StepLeft", "12", "EggObj_text3", "gold.png"},
                 {2, "Egg_TimeLeft", "60", "EggObj_text2", BasePearl::getPearlTextureName(1)},
                 {3, "Egg_PearlLeft", "30", "EggObj_text1", BasePearl::getBombTextureName(2)}};
    start(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nWeek);
        ASSERT_TRUE(egg->loadSCActLevel(11, c.nWeek));
        if (c.nWeek == 2) frames(30);  // 61 s less half a second shows 60 whole seconds
        EXPECT_EQ(c.szLimit, WindowDriver::text(ui(), "Text_CurVal"));
        EXPECT_EQ(c.szValue, WindowDriver::text(ui(), "Text_CurValNum"));
        EXPECT_EQ(c.szObj, WindowDriver::text(ui(), "Text_Obj"));
        EXPECT_EQ(c.szImage, WindowDriver::image(ui(), "Tex_ObjTex"));
    }

    ASSERT_TRUE(egg->loadSCActLevel(11, 1));
    EggLevel_Data& data = egg->getLevelData();
    data.m_nGold = 300;
    egg->updateObjectInfoUI();
    EXPECT_TRUE(WindowDriver::shown(ui(), "Text_Achieve"));
    for (const char* szName : {"Tex_ObjTex", "Text_ObjVal", "Text_Obj"}) EXPECT_FALSE(WindowDriver::shown(ui(), szName));
    data.m_nGold = 307;
    egg->updateObjectInfoUI();
    EXPECT_FALSE(WindowDriver::shown(ui(), "Text_Achieve"));
    EXPECT_EQ("7", WindowDriver::text(ui(), "Text_ObjVal"));
    EXPECT_EQ("EggObj_text4", WindowDriver::text(ui(), "Text_Obj"));
}

// The gold counter counts a rise of 500 up in about a second and never counts down.
TEST_F(EggScreenTest, TheGoldCounterRisesWithinASecondAndNeverFalls)
{
    start(1);
    egg->getLevelData().m_nGold = 500;
    frames(30);
    const int nHalf = std::stoi(WindowDriver::text(ui(), "Text_Gold"));
    EXPECT_GT(nHalf, 200);
    EXPECT_LT(nHalf, 500);
    frames(31);
    EXPECT_EQ("500", WindowDriver::text(ui(), "Text_Gold"));
    egg->getLevelData().m_nGold = 100;
    frames(10);
    EXPECT_EQ("500", WindowDriver::text(ui(), "Text_Gold"));
}

// A real finger on the drag area: the time bar shows during the drag, the switch makes a combo,
// the step is spent and shown, and the gold counter follows.
TEST_F(EggScreenTest, ASwipeOnTheDragAreaPlaysAMove)
{
    start(1);
    plainBoard();
    // Cells 0 and 1 red, 10 red: moving 10 up to 2 makes three in the top row.
    for (int c : {0, 1, 10}) pearl(c)->setColor(1);
    d.harness().touchBegan(sx(10), sy(10));
    frames(2);
    EXPECT_EQ(4, egg->getSubState());
    EXPECT_TRUE(WindowDriver::shown(ui(), "Textrue_Progress"));
    d.harness().touchMoved(sx(2), sy(2));
    frames(3);
    EXPECT_EQ(1, egg->getSwitchCount());
    d.harness().touchEnded(sx(2), sy(2));
    frames(1);
    EXPECT_FALSE(WindowDriver::shown(ui(), "Textrue_Progress"));
    EXPECT_EQ("11", WindowDriver::text(ui(), "Text_CurValNum"));
    settle();
    EXPECT_EQ(3, egg->getSubState());
    EXPECT_GE(egg->getLevelData().m_nGold, 10);
    frames(60);
    EXPECT_EQ(std::to_string(egg->getLevelData().m_nGold), WindowDriver::text(ui(), "Text_Gold"));
}

// A cross bomb's blast draws the column beam, then the row beam turned a quarter, on the effects
// layer; each plays the eight blast frames once and goes.
TEST_F(EggScreenTest, ACrossBlastDrawsTwoBeamsThatGo)
{
    start(1);
    plainBoard();
    cocos2d::CCNode* pEffects = ui()->getUINodeByName("Custom_Effect");
    ASSERT_TRUE(pEffects);
    EggPearl* pBomb = pearl(19);  // column 3, row 2
    pBomb->setPearlType(3);
    pBomb->bombLight();
    pBomb->update(0.5f);
    ASSERT_EQ(3, pBomb->getState());
    egg->bombExplode(19);
    ASSERT_EQ(2u, pEffects->getChildrenCount());
    auto* pColumn = static_cast<cocos2d::CCSprite*>(pEffects->getChildren()->objectAtIndex(0));
    auto* pRow = static_cast<cocos2d::CCSprite*>(pEffects->getChildren()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(3 * 108 + 54.0f, pColumn->getPositionX());
    EXPECT_FLOAT_EQ(2 * 108.0f, pColumn->getPositionY());
    EXPECT_FLOAT_EQ(0.0f, pColumn->getRotation());
    EXPECT_FLOAT_EQ(10.0f, pColumn->getScaleY());
    EXPECT_FLOAT_EQ(3 * 108.0f, pRow->getPositionX());
    EXPECT_FLOAT_EQ(2 * 108 + 54.0f, pRow->getPositionY());
    EXPECT_FLOAT_EQ(90.0f, pRow->getRotation());
    d.step(20);
    EXPECT_EQ(2u, pEffects->getChildrenCount()) << "still playing after a third of a second";
    d.step(12);
    EXPECT_EQ(0u, pEffects->getChildrenCount());
}

// The last step's move resolves, then the result window receives the difficulty, the week, the
// current point, the gold and the objective award.
TEST_F(EggScreenTest, TheRoundsEndHandsTheOutcomeToTheResultWindow)
{
    start(1);
    plainBoard();
    egg->getLevelData().m_nStepLeft = 1;
    egg->getLevelData().m_nGoalAmount = 10;
    for (int c : {0, 1, 10}) pearl(c)->setColor(1);
    swipe({10, 2});
    settle();
    frames(1);  // the spent limit is seen by the waiting sub-state's check
    ASSERT_EQ(12, egg->getSubState());
    ASSERT_TRUE(d.isOpen(E_UIWND_EggResult));
    const int nGold = egg->getLevelData().m_nGold;
    ASSERT_GE(nGold, 10);
    // Week 1's objective is gold: the result row shows the point, the round's gold with the
    // objective award of 50 when it was met.
    CUIWindow* pResult = d.held(E_UIWND_EggResult);
    ASSERT_NE(nullptr, pResult);
    EXPECT_EQ("300", WindowDriver::text(pResult, "Text_Goal_Amount_1"));
    EXPECT_EQ(std::to_string(nGold), WindowDriver::text(pResult, "Text_Result_Amount_1"));
    const bool bMet = nGold >= 300;
    EXPECT_EQ(bMet, WindowDriver::shown(pResult, "Custom_Win_Container"));
    if (bMet) {
        EXPECT_EQ(std::to_string(nGold + 50), WindowDriver::text(pResult, "Text_Total_Reward_Num"));
    }
}

// Pause shows the pause layer and stops the director; resume returns to the saved sub-state;
// exit while paused resumes, returns to the run state, closes the screen and tries the activity
// records' sync, which drops the record of the round left unfinished.
TEST_F(EggScreenTest, PauseResumeAndExit)
{
    ASSERT_TRUE(CInstanceSyncData::shared()->saveRecordBeforeBattle_ActIns(11, 1, 0, 0));
    ASSERT_EQ(1u, CInstanceSyncData::shared()->getSetFileIDs(true).size());
    start(1);
    d.fire(ui(), "Button_Pause");
    EXPECT_EQ(2, egg->getSubState());
    EXPECT_TRUE(WindowDriver::shown(ui(), "Textrue_layer1"));
    EXPECT_TRUE(cocos2d::CCDirector::sharedDirector()->isPaused());
    d.fire(ui(), "Button_Resume");
    EXPECT_EQ(3, egg->getSubState());
    EXPECT_FALSE(WindowDriver::shown(ui(), "Textrue_layer1"));
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isPaused());

    const size_t nBefore = d.requests().size();
    d.fire(ui(), "Button_Pause");
    d.fire(ui(), "Button_Exit");
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->isPaused());
    EXPECT_EQ(eGameState_Run, CGameStateManager::shared()->getCurrentGameStateType());
    EXPECT_EQ(nullptr, egg->getUI());
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_GameEgg));
    // The activity's sync ran: a record of a round not won goes without a request.
    EXPECT_TRUE(CInstanceSyncData::shared()->getSetFileIDs(true).empty());
    ASSERT_TRUE(d.pump());
    EXPECT_EQ(nBefore, d.requests().size());
}

// The sound button toggles settings key 1 between on (1) and off (2) with the button's images.
TEST_F(EggScreenTest, TheSoundButtonTogglesTheMusicSetting)
{
    start(1);
    int nValue = 0;
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &nValue));
    ASSERT_EQ(1, nValue);
    const struct {
        int nValue;
        const char* szImage;
    } cases[] = {{2, "com_sound_off_1.png"}, {1, "com_sound_on_1.png"}};
    for (const auto& c : cases) {
        d.fire(ui(), "Button_Sound");
        ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &nValue));
        EXPECT_EQ(c.nValue, nValue);
        EXPECT_EQ(c.szImage, WindowDriver::image(ui(), "Button_Sound"));
    }
}

// Without window 37 the round does not run: a log line naming what is missing, and the next
// frame returns to the run state.
TEST_F(EggScreenTest, AMissingScreenReturnsToTheRunState)
{
    std::string rows = wndtest::uiRows();
    const size_t at = rows.find("\n37\t");
    ASSERT_NE(std::string::npos, at);
    rows.erase(at + 1, rows.find('\n', at + 1) - at);
    d.env().loadUiTable(rows);
    CGameStateManager* pManager = CGameStateManager::shared();
    pManager->changeToGameState(eGameState_Egg);
    EXPECT_EQ(1, d.logLines("CGameState_Egg::initUI: the uiwindow is missing"));
    EXPECT_FALSE(egg->getUI());
    pManager->update(1.0f / 60);
    EXPECT_EQ(eGameState_Run, pManager->getCurrentGameStateType());
}

namespace {
class EggScreenshotTest : public EggScreenTest
{
protected:
    EggScreenshotTest() : EggScreenTest(cocos2d::testkit::Harness::kPixels) {}
};
}  // namespace

// One picture of a running round in real pixels: it is written, and the board shows pearls of
// several colours over its backdrop (small tolerances, no exact bytes).
TEST_F(EggScreenshotTest, ARunningRoundDraws)
{
    start(1);
    frames(20);
    const std::string path = ::testing::TempDir() + "egg_round.png";
    ASSERT_TRUE(d.screenshot(path)) << path;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(d.harness().readFrame(rgba, w, h));
    // The board's cells on the screen, pixels counted from the top.
    std::set<unsigned int> colours;
    size_t nLit = 0, nCount = 0;
    for (int cell = 0; cell < EggLevelConfig::CellCount; ++cell) {
        const cocos2d::CCPoint c = centre(cell);
        for (int dy = -30; dy <= 30; dy += 6) {
            for (int dx = -30; dx <= 30; dx += 6) {
                const int px = (int)c.x + dx, py = h - 1 - ((int)c.y + dy);
                ASSERT_TRUE(px >= 0 && px < w && py >= 0 && py < h) << "cell " << cell << " is on the screen";
                const unsigned char* p = &rgba[((size_t)py * w + px) * 4];
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
                nLit += p[0] + p[1] + p[2] > 120 ? 1 : 0;
                ++nCount;
            }
        }
    }
    EXPECT_GT(nLit, nCount / 4) << "the pearls are drawn";
    EXPECT_GT(colours.size(), 12u) << "pearls of several colours";
}
