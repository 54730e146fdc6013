// The fight's board turn on the real screen: where a touch lands, which drags switch pearls, the
// drag timer, combos with their elimination, counter and refill, and the enemy's drag.

#include <algorithm>
#include <cmath>

#include "Game/BattleRandom.h"
#include "ReplySaves.h"
#include "fight_fixture.h"
#include "scene/CCNode.h"
#include "sprite_nodes/CCSprite.h"

using fighttest::FightFixture;
using windowkit::WindowDriver;

namespace {

// Rows shifted by one colour each: no line of three anywhere.
const char* const kQuiet = "123451"
                           "234512"
                           "345123"
                           "451234"
                           "512345";

std::string swapped(std::string cells, const std::vector<int>& path)
{
    for (size_t i = 1; i < path.size(); ++i) std::swap(cells[path[i - 1]], cells[path[i]]);
    return cells;
}

class FightBoardTest : public FightFixture
{
protected:
    void SetUp() override
    {
        FightFixture::SetUp();
        start();
    }
    // The player's turn on the quiet board.
    void playerTurn(const char* cells = kQuiet)
    {
        ASSERT_TRUE(m_pFight->loadLevel(4, 2));
        m_pFight->setSubStateForTest(2);
        m_pFight->setEnemyTurnForTest(0);
        setBoard(cells);
    }
};

}  // namespace

// A point in the panel's space and its cell: points off the left or bottom edge count as the
// first column or the bottom row, past the right edge as the last column, above as the top row.
TEST(FightBoardGeometry, PointToCell)
{
    const struct
    {
        int x, y, cell;
    } rows[] = {{0, 0, 24},      {54, 54, 24},    {107, 107, 24},  {108, 108, 19},  {-1, -1, 24},
                {-107, -107, 24}, {-108, -500, 24}, {647, 0, 29},    {648, 0, 29},    {5000, 200, 23},
                {0, 539, 0},     {0, 540, 0},     {300, 9000, 2},  {-300, 9000, 0}, {700, 700, 5}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.cell, CGameState_Fight::cellAtPoint(r.x, r.y)) << "(" << r.x << ", " << r.y << ")";
    }
    EXPECT_TRUE(CGameState_Fight::areNeighbours(24, 19)) << "diagonal";
    EXPECT_TRUE(CGameState_Fight::areNeighbours(14, 7));
    EXPECT_FALSE(CGameState_Fight::areNeighbours(24, 26));
    EXPECT_FALSE(CGameState_Fight::areNeighbours(5, 6)) << "the end of one row and the start of the next";
}

// Which finger moves switch: within about 55.4 of a neighbour's centre, diagonals included; a
// finger two columns away switches nothing until it comes back within reach of a neighbour.
TEST_F(FightBoardTest, DragsSwitchWithinReachOfANeighbour)
{
    const struct
    {
        const char* what;
        float x0, y0;
        std::vector<std::pair<float, float>> moves;
        std::vector<int> path;
    } rows[] = {
        {"(39, 39) from the neighbour's centre", 54, 54, {{162 - 39, 54 + 39}}, {24, 25}},
        {"(40, 40) from it", 54, 54, {{162 - 40, 54 + 40}}, {24}},
        {"diagonal", 54, 54, {{162, 162}}, {24, 19}},
        {"two columns at once, then back within reach", 54, 54, {{270, 54}, {300, 60}, {162, 54}, {270, 54}},
         {24, 25, 26}},
        {"off the board, clamped to its edge", -50, -50, {{-100, 150}}, {24, 18}},
        {"a long way round", 378, 270, {{270, 270}, {162, 270}, {162, 378}, {270, 378}}, {15, 14, 13, 7, 8}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        playerTurn();
        m_pFight->dragBeganAt(r.x0, r.y0);
        ASSERT_EQ(9, m_pFight->getSubState());
        EXPECT_TRUE(pearl(r.path[0])->isOnDrag());
        for (const auto& m : r.moves) m_pFight->dragMovedTo(m.first, m.second);
        EXPECT_EQ(r.path, m_pFight->getDragPath());
        EXPECT_EQ((int)r.path.size() - 1, m_pFight->getMoveCount());
        EXPECT_EQ(swapped(kQuiet, r.path), board());
        EXPECT_TRUE(pearl(r.path.back())->isOnDrag()) << "the dragged pearl travels with the finger";
        m_pFight->onBtnDragEnded();
        EXPECT_FALSE(pearl(r.path.back())->isOnDrag());
        EXPECT_EQ(-1, m_pFight->getDragCell());
        EXPECT_EQ(r.path.size() > 1 ? 10 : 2, m_pFight->getSubState());
    }
}

// A release without crossing a cell: back to sub-state 2 with nothing eliminated, and the player
// may drag again.
TEST_F(FightBoardTest, AReleaseWithoutACrossingGivesTheTurnBack)
{
    playerTurn();
    m_pFight->dragBeganAt(cx(14), cy(14));
    EXPECT_TRUE(WindowDriver::shown(ui(), "Textrue_Progress"));
    EXPECT_TRUE(m_pFight->getDragPearl()->getColorSprite()->isVisible());
    m_pFight->dragMovedTo(cx(14) + 20, cy(14) - 20);
    m_pFight->onBtnDragEnded();
    EXPECT_EQ(2, m_pFight->getSubState());
    EXPECT_FALSE(WindowDriver::shown(ui(), "Textrue_Progress"));
    EXPECT_FALSE(m_pFight->getDragPearl()->getColorSprite()->isVisible());
    frames(1.0f);
    EXPECT_EQ(2, m_pFight->getSubState());
    EXPECT_EQ(kQuiet, board());
    for (int i = 0; i < 30; ++i) EXPECT_EQ(0, pearl(i)->getState());
    m_pFight->dragBeganAt(cx(0), cy(0));
    EXPECT_EQ(9, m_pFight->getSubState());
}

// Drags outside the player's input or drag change nothing: no drag starts while paused, nor
// during the enemy's turn.
TEST_F(FightBoardTest, DragsOutsideThePlayersInputChangeNothing)
{
    for (int subState : {1, 4, 10, 11, 13, 27}) {
        SCOPED_TRACE(testing::Message() << "sub-state " << subState);
        playerTurn();
        m_pFight->setSubStateForTest(subState);
        m_pFight->dragBeganAt(cx(24), cy(24));
        m_pFight->dragMovedTo(cx(25), cy(25));
        m_pFight->endDragPearl();
        EXPECT_EQ(subState, m_pFight->getSubState());
        EXPECT_EQ(kQuiet, board());
        EXPECT_FALSE(pearl(24)->isOnDrag());
    }
    // Paused in the middle of a drag: the finger switches nothing until the resume.
    playerTurn();
    m_pFight->dragBeganAt(cx(24), cy(24));
    m_pFight->onBtn_Pause();
    m_pFight->dragMovedTo(cx(25), cy(25));
    EXPECT_EQ(kQuiet, board());
    m_pFight->onBtn_Resume();
    m_pFight->dragMovedTo(cx(25), cy(25));
    EXPECT_EQ(swapped(kQuiet, {24, 25}), board());
}

// The drag limit, the time bar and the time-out; a release after the time-out does nothing.
TEST_F(FightBoardTest, TheDragTimer)
{
    const struct
    {
        int moveDuration;
        float limit;
    } rows[] = {{3, 5.0f}, {5, 5.0f}, {8, 8.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "MoveDuration " << r.moveDuration);
        d.player("\"MoveDuration\":" + std::to_string(r.moveDuration));
        playerTurn();
        m_pFight->dragBeganAt(cx(24), cy(24));
        m_pFight->dragMovedTo(cx(25), cy(25));
        frames(2.0f);
        EXPECT_NEAR(1.0f - 2.0f / r.limit, d.progress(ui(), "Textrue_Progress2"), 0.01f);
        frames(r.limit - 2.0f - 0.05f);
        EXPECT_EQ(9, m_pFight->getSubState());
        frames(0.1f);
        EXPECT_NE(9, m_pFight->getSubState()) << "timed out";
        EXPECT_FLOAT_EQ(1.0f, d.progress(ui(), "Textrue_Progress2"));
        EXPECT_FALSE(m_pFight->getDragPearl()->getColorSprite()->isVisible());
        const int after = m_pFight->getSubState();
        m_pFight->dragMovedTo(cx(26), cy(26));
        m_pFight->onBtnDragEnded();
        EXPECT_EQ(after, m_pFight->getSubState());
        EXPECT_EQ(swapped(kQuiet, {24, 25}), board().substr(0, 30)) << "the later finger switched nothing";
    }
    // Without a crossing the time-out gives the turn back.
    d.player("\"MoveDuration\":5");
    playerTurn();
    m_pFight->dragBeganAt(cx(24), cy(24));
    frames(5.1f);
    EXPECT_EQ(2, m_pFight->getSubState());
}

// The research lab's figures are the seconds a battle's drag lasts: the sample player's level
// before the research, and the next one after it, researched against the stand-in server.
TEST_F(FightBoardTest, TheResearchLabShowsTheDragTheBattleAllows)
{
    windowkit::serverProfile(d);
    windowkit::sampleDefinitions({"ResearchDefinition"});
    CUIWindow* pLab = d.push(E_UIWND_StudySchool);
    ASSERT_TRUE(pLab);
    EXPECT_EQ(d.text(pLab, "Text_CurLevelTimeUnit"), "秒");
    EXPECT_EQ(d.text(pLab, "Text_EvoLevelTimeUnit"), "秒");
    const float fNow = std::stof(d.text(pLab, "Text_CurLevelTimeNum"));
    const float fNext = std::stof(d.text(pLab, "Text_EvoLevelTimeNum"));
    auto dragLasts = [this](float seconds) {
        SCOPED_TRACE(testing::Message() << "a drag of " << seconds << " s");
        playerTurn();
        m_pFight->dragBeganAt(cx(24), cy(24));
        m_pFight->dragMovedTo(cx(25), cy(25));
        frames(seconds - 0.05f);
        EXPECT_EQ(9, m_pFight->getSubState());
        frames(0.1f);
        EXPECT_NE(9, m_pFight->getSubState()) << "timed out";
    };
    dragLasts(fNow);
    d.tap(pLab, "Button_StudyIteamI");
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(d.shown(pLab, "Custom_Up_Effect")) << d.promptTexts();
    EXPECT_GT(fNext, fNow);
    dragLasts(fNext);
}

// A line eliminated: the pearls above fall, new ones come from 540, 648, ... lowest first, the
// combo goes to the turn's list and the counter, and the turn moves on to the heart heal.
TEST_F(FightBoardTest, EliminationAndDrop)
{
    // Column 0, rows 2 to 4, water.
    playerTurn("123451"
               "234512"
               "145123"
               "151234"
               "112345");
    pearl(18)->setEnhanceFactor(1.5f);
    feedColours({5, 2, 3});
    m_pFight->setSubStateForTest(10);
    frame();
    EXPECT_EQ(13, m_pFight->getSubState());
    ASSERT_EQ(1u, m_pFight->getLevelData().m_comboInfo.m_vecPearlComboInfo.size());
    const PearlComboInfo& combo = m_pFight->getLevelData().m_comboInfo.m_vecPearlComboInfo[0];
    EXPECT_EQ(1, combo.nColor);
    EXPECT_EQ((std::vector<int>{12, 18, 24}), combo.vecPearlIdx);
    EXPECT_EQ((std::vector<float>{1.0f, 1.5f, 1.0f}), combo.vecFactor);
    EXPECT_EQ(1, m_pFight->getCombosThisTurn());
    EXPECT_TRUE(WindowDriver::shown(ui(), "Custom_Combo"));
    EXPECT_FALSE(WindowDriver::shown(ui(), "Textrue_cbonum1"));
    EXPECT_EQ("combonum1.png", WindowDriver::image(ui(), "Textrue_cbonum2"));
    for (int cell : {12, 18, 24}) EXPECT_EQ(8, pearl(cell)->getState());

    // The drop starts once the eliminated pearls are gone.
    for (int i = 0; i < 60 && m_pFight->getSubState() == 13; ++i) frame();
    ASSERT_EQ(15, m_pFight->getSubState());
    const struct
    {
        int cell;
        float fromY;
    } falls[] = {{24, 324}, {18, 432}, {12, 540}, {6, 648}, {0, 756}};
    for (const auto& f : falls) {
        SCOPED_TRACE(testing::Message() << "cell " << f.cell);
        EXPECT_EQ(7, pearl(f.cell)->getState());
        EXPECT_FLOAT_EQ(0, pearl(f.cell)->getPearlNode()->getPositionX());
        EXPECT_FLOAT_EQ(f.fromY, pearl(f.cell)->getPearlNode()->getPositionY());
    }
    EXPECT_EQ(0, pearl(1)->getState()) << "other columns stay";
    EXPECT_EQ("323451"
              "234512"
              "545123"
              "151234"
              "212345",
              board());
    EXPECT_FLOAT_EQ(1.0f, pearl(12)->getEnhanceFactor());
    frames(0.5f);
    for (int i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ((float)((i % 6) * 108), pearl(i)->getPearlNode()->getPositionX());
        EXPECT_FLOAT_EQ((float)((4 - i / 6) * 108), pearl(i)->getPearlNode()->getPositionY());
    }
    EXPECT_NE(13, m_pFight->getSubState());
    EXPECT_NE(15, m_pFight->getSubState());
    EXPECT_EQ(1, m_pFight->getCombosThisTurn()) << "no cascade";
}

// A cascade adds to the same turn: its combo joins the list, the counter counts on and the
// acting roles' damage is worked out again from both. The combos' colours need no role.
TEST_F(FightBoardTest, CascadesAddToTheSameTurn)
{
    setLeftTeam({1000, 1000, 1000}, {1, 2, 2});
    playerTurn("123451"
               "234512"
               "145123"
               "151234"
               "112345");
    // The first refill makes a line of light in column 0; the second is quiet.
    feedColours({4, 4, 4, 5, 2, 3});
    m_pFight->setSubStateForTest(10);
    frame();
    ASSERT_EQ(13, m_pFight->getSubState());
    auto damage = [this]() {
        const GameRoleData& data = left(0)->getRoleData();
        return std::max(data.SingleAttackValue, data.AreaAttackValue);
    };
    const float first = damage();
    EXPECT_GT(first, 0.0f);
    for (int i = 0; i < 120 && m_pFight->getCombosThisTurn() < 2; ++i) frame();
    ASSERT_EQ(2, m_pFight->getCombosThisTurn());
    EXPECT_EQ(13, m_pFight->getSubState());
    const auto& combos = m_pFight->getLevelData().m_comboInfo.m_vecPearlComboInfo;
    ASSERT_EQ(2u, combos.size());
    EXPECT_EQ(4, combos[1].nColor) << "no role is of light, the combo counts all the same";
    EXPECT_EQ((std::vector<int>{0, 6, 12}), combos[1].vecPearlIdx);
    EXPECT_EQ("combonum2.png", WindowDriver::image(ui(), "Textrue_cbonum2"));
    EXPECT_GT(damage(), first) << "the second combo raised the first's damage";
    frames(1.0f);
    EXPECT_EQ("323451"
              "234512"
              "545123"
              "151234"
              "212345",
              board());
}

// From round 11 the refill draws again for a heart; the hearts on the board stay. With hearts the
// only colour that can be drawn the draw is kept instead of drawing for ever.
TEST_F(FightBoardTest, NoNewHeartsFromRound11)
{
    const struct
    {
        int round;
        std::vector<int> weights;
        std::vector<int> draws;  // colours
        std::string column0;     // rows 0..2 after the drop
    } rows[] = {
        {10, {1, 1, 1, 1, 1, 1}, {6, 2, 3}, "326"},
        {11, {1, 1, 1, 1, 1, 1}, {6, 6, 5, 6, 2, 3}, "325"},
        {11, {0, 0, 0, 0, 0, 1}, {}, "666"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "round " << r.round << ", heart weight only " << (r.weights[0] == 0));
        addStage(fighttest::bossStage(3, {9001}, r.weights));
        ASSERT_TRUE(m_pFight->loadLevel(4, 3));
        m_pFight->setSubStateForTest(10);
        m_pFight->setEnemyTurnForTest(0);
        m_pFight->setCurRoundForTest(r.round);
        setBoard("123451"
                 "234512"
                 "145123"
                 "151234"
                 "112346");
        if (r.weights[0]) {
            feedColours(r.draws);
        } else {
            // One colour of weight: every draw is 0 (the heart).
            CTNMathMethod::feedRandomDraws({0, 0, 0});
        }
        frame();
        ASSERT_EQ(13, m_pFight->getSubState());
        for (int i = 0; i < 60 && m_pFight->getSubState() == 13; ++i) frame();
        ASSERT_EQ(15, m_pFight->getSubState());
        const std::string cells = board();
        EXPECT_EQ(r.column0, std::string() + cells[0] + cells[6] + cells[12]);
        EXPECT_EQ('6', cells[29]) << "a heart on the board stays";
        CTNMathMethod::clearRandomDraws();
    }
}

// The combo counter's digits: tens hidden below 10, and only the last two digits shown.
TEST_F(FightBoardTest, ComboCounterDigits)
{
    const struct
    {
        int total;
        bool tensShown;
        const char* tens;
        const char* units;
    } rows[] = {{12, true, "combonum1.png", "combonum2.png"},
                {7, false, nullptr, "combonum7.png"},
                {105, true, "combonum0.png", "combonum5.png"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.total << " combos");
        m_pFight->popComboText(r.total);
        EXPECT_TRUE(WindowDriver::shown(ui(), "Custom_Combo"));
        EXPECT_EQ(r.tensShown, WindowDriver::shown(ui(), "Textrue_cbonum1"));
        if (r.tens) { EXPECT_EQ(r.tens, WindowDriver::image(ui(), "Textrue_cbonum1")); }
        EXPECT_EQ(r.units, WindowDriver::image(ui(), "Textrue_cbonum2"));
        d.step(27);
        EXPECT_TRUE(WindowDriver::shown(ui(), "Custom_Combo")) << "shown while it scales";
        d.step(5);
        EXPECT_FALSE(WindowDriver::shown(ui(), "Custom_Combo"));
    }
    EXPECT_EQ("combo3.png", CGameState_Fight::getNumTextName(3, 2));
    EXPECT_EQ("", CGameState_Fight::getNumTextName(3, 0));
}

// The enemy's drag: a one-cell path ends at once; a longer one moves 0.10, 0.16 or 0.22 s a step
// and switches every pearl it passes, diagonals included.
TEST_F(FightBoardTest, TheEnemysDragAlongAPath)
{
    playerTurn();
    m_pFight->setSubStateForTest(11);
    m_pFight->setEnemyTurnForTest(1);
    m_pFight->runAIDrag({14});
    EXPECT_EQ(12, m_pFight->getSubState());
    EXPECT_EQ(kQuiet, board());
    EXPECT_FALSE(pearl(14)->isOnDrag());
    EXPECT_FALSE(m_pFight->getDragPearl()->getColorSprite()->isVisible());

    const std::vector<int> path = {24, 25, 19, 20};
    const struct
    {
        std::vector<int> draws;
        float duration;
    } rows[] = {{{0, 3, 6}, 0.30f}, {{1, 4, 7}, 0.48f}, {{2, 5, 8}, 0.66f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.duration << " s");
        playerTurn();
        m_pFight->setSubStateForTest(11);
        m_pFight->setEnemyTurnForTest(1);
        CBattleRandom::feedDraws(r.draws);
        m_pFight->runAIDrag(path);
        EXPECT_EQ(3, CBattleRandom::drawsTaken());
        EXPECT_TRUE(pearl(24)->isOnDrag());
        cocos2d::CCNode* pNode = m_pFight->getDragPearl()->getPearlNode();
        cocos2d::CCNode* pPanel = m_pFight->getPanel()->getPanelNode();
        EXPECT_FLOAT_EQ(pPanel->getPositionX(), pNode->getPositionX());
        EXPECT_FLOAT_EQ(pPanel->getPositionY() + 27, pNode->getPositionY());
        frames(r.duration - 0.04f);
        EXPECT_EQ(11, m_pFight->getSubState());
        for (int i = 0; i < 6 && m_pFight->getSubState() == 11; ++i) frame();
        EXPECT_EQ(12, m_pFight->getSubState());
        EXPECT_EQ(swapped(kQuiet, path), board());
        EXPECT_FALSE(pearl(20)->isOnDrag());
        EXPECT_EQ(-1, m_pFight->getDragCell());
        CBattleRandom::clearDraws();
    }
}

// A pause during the enemy's drag freezes the drag pearl; the resume continues it.
TEST_F(FightBoardTest, APauseFreezesTheEnemysDrag)
{
    playerTurn();
    m_pFight->setSubStateForTest(11);
    m_pFight->setEnemyTurnForTest(1);
    CBattleRandom::feedDraws({2, 2, 2});
    m_pFight->runAIDrag({24, 25, 26, 27});
    frames(0.3f);
    m_pFight->onBtn_Pause();
    const cocos2d::CCPoint held = m_pFight->getDragPearl()->getPearlNode()->getPosition();
    const std::string boardHeld = board();
    frames(2.0f);
    EXPECT_FLOAT_EQ(held.x, m_pFight->getDragPearl()->getPearlNode()->getPositionX());
    EXPECT_FLOAT_EQ(held.y, m_pFight->getDragPearl()->getPearlNode()->getPositionY());
    EXPECT_EQ(boardHeld, board());
    EXPECT_EQ(1, m_pFight->getSubState());
    m_pFight->onBtn_Resume();
    frames(0.5f);
    EXPECT_EQ(swapped(kQuiet, {24, 25, 26, 27}), board());
    EXPECT_NE(11, m_pFight->getSubState());
    CBattleRandom::clearDraws();
}

// The enemy's turn asks the board AI with the board's colours, shows the hand on the drag pearl,
// and the board follows the AI's whole path.
TEST_F(FightBoardTest, TheEnemysTurnFollowsTheBoardAI)
{
    playerTurn();
    int cells[30];
    for (int i = 0; i < 30; ++i) cells[i] = kQuiet[i] - '0';
    KelvoAI::KelvoAIEngine* pEngine = KelvoAI::KelvoAIEngine::sharedAPearArray();
    pEngine->KelvoFillPearlePlate(cells);
    pEngine->KelvoSetAILevelAndColorPriority(3, 0);
    std::vector<int> expected;
    pEngine->KelvoOutPutAllMovePathToFormCombo(expected);
    ASSERT_GE(expected.size(), 2u) << "the quiet board has a combo to make";

    m_pFight->setSubStateForTest(8);
    m_pFight->changeSubState(4);
    EXPECT_EQ(11, m_pFight->getSubState());
    EXPECT_EQ(1, m_pFight->getEnemyTurn());
    EXPECT_EQ(expected, m_pFight->getAIPath());
    EXPECT_TRUE(m_pFight->getHandSprite()->isVisible());
    EXPECT_FLOAT_EQ(0.6f, m_pFight->getHandSprite()->getScaleX());
    for (int i = 0; i < 600 && m_pFight->getSubState() == 11; ++i) frame();
    EXPECT_EQ(12, m_pFight->getSubState());
    EXPECT_FALSE(m_pFight->getHandSprite()->isVisible());
    EXPECT_EQ(swapped(kQuiet, expected), board());
}
