// The guide's hooks into the tutorial battle, on the real zombie defence (game state 5 of the
// state manager) with its screen, window 39, and the tutorial's data files: the start at the
// battle, the waves, the forced drag routes, the timed steps and the gunsight branch.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/GameRole.h"
#include "Game/GameRoleTeam.h"
#include "Game/GameSkillAttr.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/PZMissileManager.h"
#include "Game/TNMathMethod.h"
#include "Game/Zombie.h"
#include "GameState/GameStateManager.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Guide/GuiGuideMain.h"
#include "WindowDriver.h"
#include "director/CCDirector.h"
#include "guide_step_rows.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "network/HttpClient.h"
#include "sprite_nodes/CCSprite.h"
#include "testkit/CCTestHarness.h"

using guidetest::Step;
using guidetest::sampleRows;
using guidetest::stepRow;
using windowkit::WindowDriver;

namespace {

const int kBattle = 14;  // the location of window 39

// The tutorial battle on a screen of the given size (in pixels).
class GuideBattleOn
{
protected:
    GuideBattleOn(float fWidth, float fHeight) : d(cocos2d::testkit::Harness::kRecorded, fWidth, fHeight)
    {
        CGuideHelper::purgeShared();
        CGuideUI::purgeShared();
        d.player("\"Level\":10");
        // The tutorial's heroes carry their own skills of the sample table.
        for (const char* szTable :
             {"MonsterDefinition", "SkillEffectDefinition", "BulletDefinition", "HeroDefinition", "SkillDefinition"})
            d.definitions(szTable, sampleRows(szTable));
    }
    virtual ~GuideBattleOn()
    {
        if (CGuideHelper::shared()->isGuideRunning()) CGuideHelper::shared()->exitGuide();
        cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
        d.step(2);
        CGuideHelper::purgeShared();
        if (CGameStateManager::hasShared()) CGameStateManager::purgeShared();
        CGameState_PlantZombie_Ver2::purgeShared();
        CInstanceSyncData::purgeShared();
        PZMissileManager::purgeSharedManager();
        CTNMathMethod::clearRandomDraws();
        cocos2d::CCDirector::sharedDirector()->resume();
    }
    void enter(const std::vector<Step>& steps)
    {
        std::string rows;
        for (const Step& s : steps) rows += (rows.empty() ? "" : ",") + stepRow(s);
        d.definitions("UserGuideDefinition",
                      R"([{"UserGuideDefinitionID":1,"Type":1,"TriggerType":1,"TriggerPoint":1,"FinishRequired":0}])");
        d.definitions("UserGuideStepDefinition", "[" + rows + "]");
        EXPECT_TRUE(d.pump());
        d.userRecords("{\"TNNewUserTasksRec\":[]}");
        ASSERT_TRUE(CGuideHelper::shared()->onInit());
        ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
        CGuideHelper::shared()->enterGuide();
    }
    static CGameState_PlantZombie_Ver2* zombies() { return CGameState_PlantZombie_Ver2::shared(); }
    static const SC_Guide_AttackZQ& battle() { return *CGuideHelper::shared()->getGuideData_AttackZQ(); }
    int curStep()
    {
        if (!CGuiGuideMain::exists()) return 0;
        SC_UserGuideStepDefinition* p = CGuiGuideMain::shared()->getCurStep();
        return p ? p->UserGuideStepDefinitionID : 0;
    }
    int state() { return CGuiGuideMain::exists() ? CGuiGuideMain::shared()->getStepState() : 0; }
    // One frame of the engine (the overlay runs the machine) and of the game state, as the
    // program's scheduled update does.
    void frame()
    {
        d.step(1);
        CGameStateManager::shared()->update(1.0f / 60);
    }
    // Frames until the guide is at the step in the state; false after the limit in seconds.
    bool frameUntil(int nStep, int nState, float fLimit = 30)
    {
        for (int i = 0; i < (int)(fLimit * 60); ++i) {
            if (curStep() == nStep && state() == nState) return true;
            frame();
        }
        return curStep() == nStep && state() == nState;
    }
    int living()
    {
        int n = 0;
        for (CZombie* z : zombies()->getZombies()) n += CGameState_PlantZombie_Ver2::isLivingZombie(z) ? 1 : 0;
        return n;
    }
    std::vector<bool> skillsValid()
    {
        std::vector<bool> out;
        GameRoleTeam* pTeam = zombies()->getTeamLeft();
        for (int i = 0; pTeam && i < GameRoleTeam::kSlotCount; ++i) {
            GameRole* pHero = pTeam->getGameRole(i);
            if (!pHero->isValid()) continue;
            for (GameSkillAttr* pSkill : pHero->getSkills()) out.push_back(pSkill->isValid());
        }
        return out;
    }
    KelvoUI::CUINode* routeMask()
    {
        KelvoUI::CUIInterface* pPage = CGuideUI::shared()->getPage();
        return pPage ? pPage->getUINodeByName("Custom_Route_Mask") : nullptr;
    }
    // Drags the whole route on the board, a cell a move.
    void dragRoute(const std::vector<int>& route)
    {
        auto x = [](int cell) { return (float)((cell % 7) * 108 + 54); };
        auto y = [](int cell) { return (float)((4 - cell / 7) * 108 + 54); };
        zombies()->dragBeganAt(x(route[0]), y(route[0]));
        for (size_t i = 1; i < route.size(); ++i) zombies()->dragMovedTo(x(route[i]), y(route[i]));
    }

    WindowDriver d;
};

class GuideBattle : public testing::Test, public GuideBattleOn
{
protected:
    GuideBattle() : GuideBattleOn(1136, 640) {}
};

struct ScreenSize
{
    float fWidth, fHeight;
};

void PrintTo(const ScreenSize& size, std::ostream* pOut) { *pOut << size.fWidth << "x" << size.fHeight; }

class GuideRouteOnScreen : public testing::TestWithParam<ScreenSize>, public GuideBattleOn
{
protected:
    GuideRouteOnScreen() : GuideBattleOn(GetParam().fWidth, GetParam().fHeight) {}

    // The screen points of the route as the overlay draws it: the start of each line, then the
    // arrow at the last cell.
    std::vector<cocos2d::CCPoint> drawnRoute()
    {
        std::vector<cocos2d::CCPoint> lines, arrows;
        KelvoUI::CUINode* pRoute = routeMask();
        cocos2d::CCObject* pChild = nullptr;
        CCARRAY_FOREACH(pRoute ? pRoute->getChildren() : nullptr, pChild)
        {
            auto* pSprite = dynamic_cast<cocos2d::CCSprite*>(pChild);
            if (!pSprite || pSprite->getZOrder() == 0) continue;
            (pSprite->getZOrder() == 1 ? lines : arrows).push_back(pRoute->convertToWorldSpace(pSprite->getPosition()));
        }
        if (arrows.size() == 1) lines.push_back(arrows[0]);
        return lines;
    }
    // A mouse pressed on the first point and moved through the others a few pixels a frame, as
    // the view hands it to the touch dispatcher, then released on the last.
    void mouseDrag(const std::vector<cocos2d::CCPoint>& points)
    {
        cocos2d::testkit::Harness& h = d.harness();
        h.touchBegan(points[0].x, points[0].y);
        frame();
        for (size_t i = 1; i < points.size(); ++i) {
            for (int k = 1; k <= 12; ++k) {
                const float f = k / 12.0f;
                h.touchMoved(points[i - 1].x + (points[i].x - points[i - 1].x) * f,
                             points[i - 1].y + (points[i].y - points[i - 1].y) * f);
                frame();
            }
        }
        h.touchEnded(points.back().x, points.back().y);
        frame();
    }
};

}  // namespace

// Dragging the route exactly where the overlay draws it, on each screen size, passes the step:
// the drawn route lies over the cells the step accepts.
TEST_P(GuideRouteOnScreen, TheDrawnRouteIsTheOneTheStepAccepts)
{
    enter({{1, 61, 4, kBattle, 2, 0}, {2, 21, 3, kBattle, 3, 0}, {3, 1, 1, kBattle, 0, 0}});
    ASSERT_TRUE(frameUntil(2, CGuiGuideMain::eStepState_Run));
    ASSERT_EQ(PZS_RoleRound, zombies()->getSubState());
    const std::vector<int> route = battle().vecRoutes[0];
    const std::vector<cocos2d::CCPoint> drawn = drawnRoute();
    ASSERT_EQ(route.size(), drawn.size());
    // Each drawn point is the centre of its cell on the board the player sees.
    cocos2d::CCNode* pBoard = zombies()->getBoardNode();
    ASSERT_TRUE(pBoard);
    for (size_t i = 0; i < route.size(); ++i) {
        const cocos2d::CCPoint at = pBoard->convertToNodeSpace(drawn[i]);
        EXPECT_EQ(route[i] % 7, (int)(at.x / 108)) << "cell " << route[i] << " drawn at " << at.x << ", " << at.y;
        EXPECT_EQ(4 - route[i] / 7, (int)(at.y / 108)) << "cell " << route[i] << " drawn at " << at.x << ", " << at.y;
    }
    mouseDrag(drawn);
    EXPECT_TRUE(zombies()->isRouteComplete());
    EXPECT_TRUE(frameUntil(3, CGuiGuideMain::eStepState_Run)) << "the step passed";
}

// On the fight's screen too the route's board is the board the screen shows.
TEST_P(GuideRouteOnScreen, TheRouteFrameLiesOverTheFightBoard)
{
    CUIWindow* pFight = d.push(E_UIWND_GameFight);
    ASSERT_TRUE(pFight);
    ASSERT_TRUE(CGuideUI::shared()->onEnter());
    ASSERT_TRUE(CGuiGuideMain::shared()->initAllNodes());
    d.step(1);
    CGuiGuideMain::shared()->addRouteNodes({8, 9, 16});
    KelvoUI::CUINode* pBoard = pFight->getUINodeByName("PearlPanel");
    ASSERT_TRUE(pBoard && routeMask());
    const cocos2d::CCPoint board = pBoard->convertToWorldSpace(cocos2d::CCPointZero);
    const cocos2d::CCPoint frame = routeMask()->convertToWorldSpace(cocos2d::CCPointZero);
    EXPECT_NEAR(board.x, frame.x, 0.5f);
    EXPECT_NEAR(board.y, frame.y, 0.5f);
    CGuiGuideMain::purgeShared();
    CGuideUI::shared()->onExit();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GuideRouteOnScreen,
                         testing::Values(ScreenSize{1136, 640}, ScreenSize{960, 640}, ScreenSize{1024, 768}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string((int)info.param.fWidth) + "x" +
                                    std::to_string((int)info.param.fHeight);
                         });

// A start step on the battle's window switches to the zombie defence, loads the tutorial level and
// disables the heroes' skills before it waits for window 39; task 61 then brings wave 0 and
// completes only once the player's turn (sub-state 3) has come.
TEST_F(GuideBattle, TheTutorialStartsItsBattleAndItsFirstWave)
{
    enter({{1, 61, 4, kBattle, 2, 0}, {2, 1, 1, kBattle, 0, 0}});
    ASSERT_TRUE(CGameStateManager::hasShared());
    EXPECT_EQ(eGameState_PlantZombie, CGameStateManager::shared()->getCurrentGameStateType());
    EXPECT_EQ(1, zombies()->getGuideMode()) << "the tutorial level";
    const std::vector<bool> skills = skillsValid();
    ASSERT_FALSE(skills.empty());
    EXPECT_EQ(std::vector<bool>(skills.size(), false), skills);
    EXPECT_EQ(CGuiGuideMain::eStepState_Start, state()) << "window 39 is not on top yet";
    EXPECT_EQ(0, living());

    ASSERT_TRUE(frameUntil(1, CGuiGuideMain::eStepState_Run, 1));
    EXPECT_EQ(E_UIWND_PlantZombie_2, d.manager()->getTopUIWndId());
    EXPECT_EQ((int)battle().vecWaves[0].size(), living());
    for (int i = 0; i < 60 * 30 && zombies()->getSubState() != PZS_RoleRound; ++i) {
        ASSERT_EQ(1, curStep()) << "completed before the player's turn";
        frame();
    }
    ASSERT_EQ(PZS_RoleRound, zombies()->getSubState());
    EXPECT_TRUE(frameUntil(2, CGuiGuideMain::eStepState_Run, 1));
}

// Tasks 21 to 23 force drag routes 0 to 2 and draw them over the board.
TEST_F(GuideBattle, RouteStepsForceTheirRoutes)
{
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        enter({{10 + k, 21 + k, 4, kBattle, 0, 0}});
        ASSERT_TRUE(frameUntil(10 + k, CGuiGuideMain::eStepState_Run, 1));
        EXPECT_EQ(battle().vecRoutes[k], zombies()->getGuideMoveSeq());
        ASSERT_TRUE(routeMask());
        EXPECT_TRUE(routeMask()->isVisible());
        EXPECT_GT(routeMask()->getChildrenCount(), 4u) << "the darkened cells, lines and arrow";
        CGuideHelper::shared()->exitGuide();
        frame();
    }
}

// A finished route empties and hides the route overlay and clears the forced sequence; the step
// counts its 3.5 s from the drag's end (however long the player took to drag) and completes once
// the zombies are done.
TEST_F(GuideBattle, AFinishedRouteCompletesItsStepAfterTheZombies)
{
    enter({{1, 61, 4, kBattle, 2, 0}, {2, 21, 4, kBattle, 3, 0}, {3, 1, 1, kBattle, 0, 0}});
    ASSERT_TRUE(frameUntil(2, CGuiGuideMain::eStepState_Run));
    ASSERT_EQ(PZS_RoleRound, zombies()->getSubState());
    // The player hesitates longer than the step's wait.
    for (int i = 0; i < 60 * 4; ++i) frame();
    EXPECT_EQ(2, curStep());
    dragRoute(battle().vecRoutes[0]);
    ASSERT_TRUE(zombies()->isRouteComplete());
    const double fDragged = d.harness().now();
    frame();
    EXPECT_FALSE(routeMask()->isVisible());
    EXPECT_EQ(4u, routeMask()->getChildrenCount()) << "only the layout's four darkening pieces stay";
    EXPECT_TRUE(zombies()->getGuideMoveSeq().empty());
    ASSERT_TRUE(frameUntil(3, CGuiGuideMain::eStepState_Run));
    EXPECT_GT(d.harness().now() - fDragged, 3.5);
    EXPECT_TRUE(zombies()->isAllZombieActionDone());
}

// Task 131 takes its success step when the gunsight holds a zombie after its 500 ms; task 34 waits
// for ready heroes and more than 1000 ms; task 4 plays the skill casts, waits more than 3000 ms and
// then every zombie dies.
TEST_F(GuideBattle, TimedStepsAndTheGunsightBranch)
{
    enter({{1, 61, 4, kBattle, 2, 0},
           {2, 131, 5, kBattle, 3, 9},
           {3, 34, 4, kBattle, 4, 0},
           {4, 4, 4, kBattle, 5, 0},
           {5, 1, 1, kBattle, 0, 0},
           {9, 1, 1, kBattle, 0, 0}});
    ASSERT_TRUE(frameUntil(2, CGuiGuideMain::eStepState_Run));
    const double fStart = d.harness().now();
    CZombie* pTarget = nullptr;
    for (CZombie* z : zombies()->getZombies())
        if (CGameState_PlantZombie_Ver2::isLivingZombie(z)) pTarget = z;
    ASSERT_TRUE(pTarget);
    zombies()->addGunsightToZombie(pTarget);
    ASSERT_GE(zombies()->getGunsightTargetID(), 0);
    ASSERT_TRUE(frameUntil(3, CGuiGuideMain::eStepState_Run, 2)) << "the success step";
    EXPECT_GT(d.harness().now() - fStart, 0.5);

    const double fReady = d.harness().now();
    ASSERT_TRUE(frameUntil(4, CGuiGuideMain::eStepState_Run, 5));
    EXPECT_GT(d.harness().now() - fReady, 1.0);
    EXPECT_TRUE(zombies()->isAllGameRoleReady());

    const double fCast = d.harness().now();
    ASSERT_GT(living(), 0);
    ASSERT_TRUE(frameUntil(5, CGuiGuideMain::eStepState_Start, 5));
    EXPECT_GT(d.harness().now() - fCast, 3.0);
    EXPECT_EQ(0, living()) << "the step's end kills every zombie";
}
