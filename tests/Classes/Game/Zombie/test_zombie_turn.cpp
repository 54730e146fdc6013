// The zombie defence's board turn on its screen: the drag and its rounds, the drag-efficiency
// check with the surrender offer, heart healing, the refill around damaged pearls, and the board
// services of the heroes' and zombies' skills.

#include "Game/BattleRandom.h"
#include "Game/FightAutoPlay.h"
#include "modules/UIWidget/UINode.h"
#include "Game/PearlGenerate.h"
#include "Game/GuiGameSurrender.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "zombie_round_kit.h"

using namespace zombietest;

namespace {

class TurnState : public CGameState_PlantZombie_Ver2
{
public:
    TurnState() = default;
};

const int kColumns = 7;

// The centre of a cell in the board's space.
float cellX(int nCell) { return (float)((nCell % kColumns) * 108 + 54); }
float cellY(int nCell) { return (float)((4 - nCell / kColumns) * 108 + 54); }

class ZombieTurnTest : public ZombieStateTest<TurnState>
{
protected:
    void TearDown() override
    {
        CBattleRandom::clearDraws();
        ZombieStateTest<TurnState>::TearDown();
    }
    // A level with one far zombie, at the player's turn.
    void toPlayerTurn()
    {
        addStage(zombieStage(1, {{{1, 1}}, {{1, 1}}}));
        start(1);
        until(PZS_RoleRound);
    }
    // One character a cell, line 0 first: a digit is a full pearl of that colour, a letter 'a'..'f'
    // a damaged pearl of colour 1..6, 'x' a destroyed one.
    void board(const std::string& cells)
    {
        ASSERT_EQ(35u, cells.size());
        for (int i = 0; i < 35; ++i) {
            PZPearl* p = pearl(i);
            const char c = cells[i];
            p->resetNormal();
            p->setMAXHP(1000);
            if (c >= '1' && c <= '6') {
                p->setColor(c - '0');
                p->setHP(1000);
            } else if (c >= 'a' && c <= 'f') {
                p->setColor(c - 'a' + 1);
                p->setHP(500);
            } else {
                p->setColor(1);
                p->setHP(0);
            }
        }
    }
    // The board's colours, line 0 first.
    std::string colours()
    {
        std::string s;
        for (int i = 0; i < 35; ++i) s += (char)('0' + pearl(i)->getColor());
        return s;
    }
    void drag(const std::vector<int>& cells)
    {
        m_pState->dragBeganAt(cellX(cells[0]), cellY(cells[0]));
        for (size_t i = 1; i < cells.size(); ++i) m_pState->dragMovedTo(cellX(cells[i]), cellY(cells[i]));
    }
    std::vector<int> trace() const { return m_pState->getSubStateTrace(); }
};

// No line of three anywhere, and none after any one switch of the drags below.
const char* const kNoRuns = "12121213434343121212134343431212121";

}  // namespace

// Hand-built boards: useful only when a cluster of full pearls holds three of one colour and
// three of its cells in a straight line.
TEST_F(ZombieTurnTest, CanDragEfficiently)
{
    toPlayerTurn();
    const struct
    {
        const char* szBoard;
        bool bUseful;
        const char* szWhy;
    } cases[] = {
        {"1a1a1a1aaaaaaa1a1a1a1aaaaaaa1a1a1a1", false, "every full pearl isolated"},
        {"1212aaa3434aaaaaaaaaaaaaaaaaaaaaaaa", false, "no colour three times in a cluster"},
        {"1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1", false, "one diagonal cluster, no straight three"},
        {"11aaaaa1aaaaaaaaaaaaaaaaaaaaaaaaaaa", false, "an L of three"},
        {"123aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa11", false, "three in a row of mixed colours, two in another"},
        {"aaaaaaa1aaaaaa2aaaaaa1aaaaaa1aaaaaa", true, "a column of four, three of one colour"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaa1aaaaaa121", true, "a row of three and a third 1 above it"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false, "nothing living"},
    };
    for (const auto& c : cases) {
        board(c.szBoard);
        EXPECT_EQ(c.bUseful, m_pState->canDragEfficiently()) << c.szWhy;
    }
}

// The surrender prompt: at most once a level, only in the players' or zombies' round, with a
// zombie at the wall and no useful drag, never while a guide runs; it gets (type, 3, scene, stage).
TEST_F(ZombieTurnTest, TheSurrenderOffer)
{
    toPlayerTurn();
    board("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    frame();
    EXPECT_FALSE(d.isOpen(E_UIWND_GameSurrender)) << "no zombie at the wall yet";
    m_pState->setZombieReachGridXForTest(0);
    ASSERT_TRUE(wndtest::enterLoginGuide());
    frame();
    EXPECT_FALSE(d.isOpen(E_UIWND_GameSurrender)) << "a guide runs";
    CGuideHelper::shared()->exitGuide();
    d.step(2);
    m_pState->setSubStateForTest(PZS_PearlDrop);
    m_pState->update(1.0f / 60);
    EXPECT_FALSE(d.isOpen(E_UIWND_GameSurrender)) << "not in sub-state 6";
    m_pState->setSubStateForTest(PZS_ZombieRound);
    board("aaaaaaa111aaaaaaaaaaaaaaaaaaaaaaaaa");
    m_pState->update(1.0f / 60);
    EXPECT_FALSE(d.isOpen(E_UIWND_GameSurrender)) << "a useful drag is left";
    board("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    m_pState->setSubStateForTest(PZS_RoleRound);
    m_pState->update(1.0f / 60);
    ASSERT_TRUE(d.isOpen(E_UIWND_GameSurrender));
    ASSERT_EQ(1u, d.openedWith(E_UIWND_GameSurrender).size());
    cc_params& params = d.openedWith(E_UIWND_GameSurrender)[0];
    ASSERT_EQ(4u, params.size());
    EXPECT_EQ(1, params.get_param(1)->getInt());
    EXPECT_EQ(3, params.get_param(2)->getInt());
    EXPECT_EQ(7, params.get_param(3)->getInt());
    EXPECT_EQ(1, params.get_param(4)->getInt());
    d.manager()->popUIWnd(E_UIWND_GameSurrender);
    d.step(2);
    m_pState->update(1.0f / 60);
    EXPECT_FALSE(d.isOpen(E_UIWND_GameSurrender)) << "once a level";
}

// A drag that returns to its start after moving is a turn (sub-state 7); one that makes no run
// sends the zombies in at once (4) and the round still counts; a drag that never left its cell
// is no turn.
TEST_F(ZombieTurnTest, DragsAndRounds)
{
    toPlayerTurn();
    board(kNoRuns);
    const std::string before = colours();

    m_pState->dragBeganAt(cellX(8), cellY(8));
    EXPECT_EQ(PZS_DragPearl, m_pState->getSubState());
    m_pState->dragMovedTo(cellX(8) + 20, cellY(8) - 10);
    m_pState->onBtnDragEnded();
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState()) << "nothing moved";
    EXPECT_EQ(0, m_pState->getCurRound());

    const int nRound = m_pState->getCurRound();
    drag({8, 16, 8});
    EXPECT_EQ((std::vector<int>{8, 16, 8}), m_pState->getDragRoute());
    m_pState->onBtnDragEnded();
    EXPECT_EQ(PZS_PearlSwitch, m_pState->getSubState());
    EXPECT_EQ(nRound + 1, m_pState->getCurRound());
    frames(0.5f);
    EXPECT_EQ(before, colours()) << "there and back again";
    std::vector<int> t = trace();
    auto it = std::find(t.rbegin(), t.rend(), (int)PZS_PearlSwitch);
    ASSERT_NE(t.rend(), it);
    ASSERT_NE(t.rbegin(), it);
    EXPECT_EQ(PZS_ZombieRound, *(it - 1)) << "no run: the heroes do not attack";
}

// Moves that are ignored while the drag goes on: a blocked grid, a non-neighbour, a damaged
// pearl, a point short of the cell's centre; touches off the board clamp to the edge cells; drag
// calls outside the drag sub-states change nothing.
TEST_F(ZombieTurnTest, IgnoredMovesAndClampedTouches)
{
    toPlayerTurn();
    board(kNoRuns);
    m_pState->dragMovedTo(cellX(1), cellY(1));
    m_pState->onBtnDragEnded();
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState());
    EXPECT_TRUE(m_pState->getDragRoute().empty());

    pearl(2)->setHP(999);
    m_pState->dragBeganAt(cellX(2), cellY(2));
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState()) << "a damaged pearl cannot be dragged";

    m_pState->getPearlPanel()->getGrid(9)->setBlock(true, 100);
    m_pState->dragBeganAt(-5000, 5000);
    ASSERT_EQ(PZS_DragPearl, m_pState->getSubState());
    EXPECT_EQ(0, m_pState->getDragCell()) << "clamped to the top left";
    const struct
    {
        int nCell;
        float dx, dy;
    } ignored[] = {{2, 0, 0}, {14, 0, 0}, {8, 40, 40}, {16, 0, 0}};
    for (const auto& m : ignored) {
        m_pState->dragMovedTo(cellX(m.nCell) + m.dx, cellY(m.nCell) + m.dy);
        EXPECT_EQ(0, m_pState->getDragCell()) << "to " << m.nCell;
    }
    m_pState->dragMovedTo(cellX(1), cellY(1));
    EXPECT_EQ(1, m_pState->getDragCell());
    m_pState->dragMovedTo(cellX(2), cellY(2));
    EXPECT_EQ(1, m_pState->getDragCell()) << "damaged";
    m_pState->dragMovedTo(cellX(9), cellY(9));
    EXPECT_EQ(1, m_pState->getDragCell()) << "blocked";
    m_pState->onBtnDragEnded();
    EXPECT_EQ(PZS_PearlSwitch, m_pState->getSubState());
    m_pState->getPearlPanel()->getGrid(9)->setBlock(false, 0);
}

// Cascades add to the drag's combos: each elimination after a refill raises the running total
// the combo text shows; a refill that makes no run still lets the heroes attack; the next drag
// counts from 0 again.
TEST_F(ZombieTurnTest, CascadesAddToTheComboText)
{
    toPlayerTurn();
    CUIWindow* pScreen = d.held(E_UIWND_PlantZombie_2);
    ASSERT_TRUE(pScreen);
    const struct
    {
        const char* szBoard;
        int nCombos;
        const char* szTens;   // "" while the tens digit is hidden
        const char* szUnits;
        int nSubState;
    } steps[] = {
        {"11121213434343121212134343431212121", 1, "", "combonum1.png", PZS_PearlEliminate},
        // The refill brought two runs at once: both count.
        {"22221213434343121212134343431555121", 3, "", "combonum3.png", PZS_PearlEliminate},
        {"12121213434343121212134343431212333", 4, "", "combonum4.png", PZS_PearlEliminate},
        {kNoRuns, 4, "", "combonum4.png", PZS_RoleAttack},
    };
    for (const auto& s : steps) {
        board(s.szBoard);
        m_pState->setSubStateForTest(PZS_PearlDrop);
        m_pState->testEliminate();
        EXPECT_EQ(s.nCombos, m_pState->getDragCombos()) << s.szBoard;
        EXPECT_EQ(s.nSubState, m_pState->getSubState()) << s.szBoard;
        EXPECT_EQ(*s.szTens != 0, WindowDriver::shown(pScreen, "Textrue_cbonum1")) << s.szBoard;
        EXPECT_EQ(s.szUnits, WindowDriver::image(pScreen, "Textrue_cbonum2")) << s.szBoard;
    }
    frames(1.0f);
    // Ten and more: the tens digit joins.
    for (int i = 0; i < 6; ++i) {
        board("11121213434343121212134343431212121");
        m_pState->setSubStateForTest(PZS_PearlDrop);
        m_pState->testEliminate();
    }
    EXPECT_EQ(10, m_pState->getDragCombos());
    EXPECT_TRUE(WindowDriver::shown(pScreen, "Textrue_cbonum1"));
    EXPECT_EQ("combonum1.png", WindowDriver::image(pScreen, "Textrue_cbonum1"));
    EXPECT_EQ("combonum0.png", WindowDriver::image(pScreen, "Textrue_cbonum2"));
    frames(1.0f);

    // A new drag starts from 0.
    board(kNoRuns);
    m_pState->setSubStateForTest(PZS_RoleRound);
    m_pState->dragBeganAt(cellX(8), cellY(8));
    EXPECT_EQ(0, m_pState->getDragCombos());
    m_pState->onBtnDragEnded();
}

// Runs give energy per pearl to their colour; a heart run of four heals every damaged pearl by
// 4 x energy (more under add-recover), leaves full pearls alone, and is silent without wounds.
TEST_F(ZombieTurnTest, HeartRunsHeal)
{
    toPlayerTurn();
    const int e = m_pState->getPearlEnergy();
    ASSERT_GT(e, 0);
    const struct
    {
        int nPercent;
        bool bWounded;
    } cases[] = {{0, true}, {50, true}, {0, false}};
    for (const auto& c : cases) {
        board("6666121212121234343434121212123434a");
        if (!c.bWounded) pearl(34)->setHP(1000);
        m_pState->setTimeAddPearlRecover(c.nPercent ? 1.0f : 0.0f, c.nPercent);
        m_pState->setSubStateForTest(PZS_PearlSwitch);
        m_pState->testEliminate();
        EXPECT_EQ(PZS_PearlEliminate, m_pState->getSubState());
        const int nEach = c.nPercent ? (int)(e * (c.nPercent + 100) / 100.0) : e;
        EXPECT_EQ(4 * nEach, m_pState->getEnergy(6));
        EXPECT_EQ(c.bWounded ? 1 : 0, m_pState->recoverPearlHP_AllPearl_Ver2());
        EXPECT_EQ(c.bWounded ? std::min(1000, 500 + 4 * nEach) : 1000, pearl(34)->getHP());
        EXPECT_EQ(1000, pearl(10)->getHP());
        frames(1.0f);
    }
}

// The refill: only undamaged pearls fall; a damaged bottom pearl stays while a new pearl fills
// the emptied top cell, and a full pearl above a damaged one falls past it.
TEST_F(ZombieTurnTest, TheRefillFallsPastDamagedPearls)
{
    toPlayerTurn();
    board(kNoRuns);
    // Column 0: line 0 eliminated, line 2 full, line 3 eliminated, line 4 damaged.
    pearl(28)->setHP(400);
    PZPearl* pDamaged = pearl(28);
    PZPearl* pFull = pearl(14);
    pearl(0)->setEliminated();
    pearl(21)->setEliminated();
    ASSERT_EQ(1, m_pState->beginPearlDrop());
    EXPECT_EQ(PZS_PearlDrop, m_pState->getSubState());
    EXPECT_EQ(pDamaged, pearl(28)) << "the damaged pearl stays";
    EXPECT_EQ(pFull, pearl(21)) << "the full pearl falls past nothing into line 3";
    for (int nCell : {0, 7, 14}) {
        EXPECT_EQ(7, pearl(nCell)->getState()) << nCell;
        EXPECT_EQ(pearl(nCell)->getMAXHP(), pearl(nCell)->getHP()) << nCell;
    }
}

// Zombie fire weakens towards the heroes: decay 50 deals 100 %, 50 %, 25 % ... from column 6 to 0.
// A blast of five with three blowable pearls blows all three, once each.
TEST_F(ZombieTurnTest, FireAndWind)
{
    toPlayerTurn();
    board(kNoRuns);
    for (int i = 0; i < 35; ++i) {
        pearl(i)->setMAXHP(100000);
        pearl(i)->setHP(100000);
        pearl(i)->setDefance(0);
    }
    m_pState->fireBurnPearlLine(2, 1000, 50);
    const int expected[7] = {15, 31, 62, 125, 250, 500, 1000};
    for (int col = 0; col < 7; ++col) EXPECT_EQ(100000 - expected[col], pearl(14 + col)->getHP()) << col;
    m_pState->fireBurnPearlLine(5, 1000, 50);

    for (int i = 0; i < 35; ++i) pearl(i)->setHP(i == 3 || i == 17 || i == 33 ? 100 : 0);
    std::vector<PZLevelPearlPanelGrid*> grids;
    m_pState->findPearsListCanBlow(grids);
    ASSERT_EQ(3u, grids.size());
    CBattleRandom::feedDraws({4});
    m_pState->blowRandomPearls(5, 2);
    for (int nCell : {3, 17, 33}) {
        EXPECT_EQ(10, pearl(nCell)->getState()) << nCell;
        EXPECT_EQ(2, m_pState->getPearlPanel()->getGrid(nCell)->getBlowRounds()) << nCell;
    }
    m_pState->findPearsListCanBlow(grids);
    EXPECT_TRUE(grids.empty());
}

// Revival chance 100 with range 30..30 revives every destroyed pearl at 30 %; the heroes'
// protections keep the strongest values, revival the last hero's.
TEST_F(ZombieTurnTest, RevivalAndProtectionSettings)
{
    toPlayerTurn();
    board(kNoRuns);
    m_pState->setPearlRelifeInfo(100, 30, 30);
    for (int nCell : {4, 20}) {
        pearl(nCell)->addHP(-5000, 0);
        EXPECT_EQ(300, pearl(nCell)->getHP()) << nCell;
    }
    m_pState->setPearlRelifeInfo(10, 5, 6);
    EXPECT_EQ(10, m_pState->getPearlRelifeChance());
    EXPECT_EQ(6, m_pState->getPearlRelifeMax());
    m_pState->setPearDamageReduceInfo(30, 10, 20);
    m_pState->setPearDamageReduceInfo(20, 15, 15);
    EXPECT_EQ(30, m_pState->getPearlDamageReduceChance());
    EXPECT_EQ(15, m_pState->getPearlDamageReduceMin());
    EXPECT_EQ(20, m_pState->getPearlDamageReduceMax());
    m_pState->setTimeZombieReduceDamage(3, 2.0f);
    m_pState->setTimeZombieReduceDamage(7, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, m_pState->getTimeZombieReduceDamage(3));
    EXPECT_FLOAT_EQ(0.0f, m_pState->getTimeZombieReduceDamage(7));
}

// The roadblock lands in the hero's line at its nearest zombie's column; a line with a block
// gives none, and then another line is drawn.
TEST_F(ZombieTurnTest, RoadblockPlaces)
{
    toPlayerTurn();
    std::vector<CZombie*> zombies = inUse();
    ASSERT_EQ(1u, zombies.size());
    CZombie* z = zombies[0];
    z->setPosition(4 * 108 + 10, (4 - 1) * 108);
    z->setLineID(1);
    EXPECT_EQ(4, m_pState->findRoadBlockGenerateIdxInLine(1));
    EXPECT_EQ(6, m_pState->findRoadBlockGenerateIdxInLine(0));
    EXPECT_EQ(-1, m_pState->findRoadBlockGenerateIdxInLine(5));
    GameRole* pHero = m_pState->getTeamLeft()->getGameRole(1);
    EXPECT_EQ(m_pState->getPearlPanel()->getGrid(1 * 7 + 4), m_pState->findGenerateRoadblock(pHero));
    m_pState->getPearlPanel()->getGrid(1 * 7 + 2)->setBlock(true, 10);
    EXPECT_EQ(-1, m_pState->findRoadBlockGenerateIdxInLine(1));
    // Lines drawn: k = 0 of 5 takes line 0... the hero's line is skipped.
    CBattleRandom::feedDraws({1, 0});
    EXPECT_EQ(m_pState->getPearlPanel()->getGrid(0 * 7 + 6), m_pState->findGenerateRoadblock(pHero));
    EXPECT_EQ(nullptr, m_pState->findGenerateRoadblock(nullptr));
    m_pState->getPearlPanel()->getGrid(1 * 7 + 2)->setBlock(false, 0);
}

// A round played as a mouse plays it, with the sample heroes the player owns: the button goes
// down on a pearl, the pointer moves there in small steps, the button comes up; the touches go
// through the view to the board's drag area. The heroes' attack ends within a few seconds, and
// the next drag is taken: a shot that waited for a bullet flight of 350 thirtieths (11.7 s) kept
// the heroes busy and every drag of the next rounds was ignored meanwhile.
TEST_F(ZombieTurnTest, AMouseDragPlaysARoundWithTheSampleHeroes)
{
    d.definitions("HeroDefinition", sampleRows("HeroDefinition"));
    m_pState->getCombatTeam() = CFightAutoPlay::makeTeam({1001, 1004, 1010, 1015}, 12);
    ASSERT_EQ(4u, m_pState->getCombatTeam().Members.size());
    addStage(zombieStage(1, {{{1, 3}}, {{1, 1}}}));
    start(1);
    until(PZS_RoleRound);
    // Three 1s in the bottom line once cell 30 and cell 23 swap.
    board("1212121" "3434343" "1212121" "3414343" "1132121");
    KelvoUI::CUINode* pBoard = m_pState->getBoardNode();
    ASSERT_TRUE(pBoard);
    auto mouseDrag = [&](int nFrom, int nTo) {
        const cocos2d::CCPoint a = pBoard->convertToWorldSpace(cocos2d::ccp(cellX(nFrom), cellY(nFrom)));
        const cocos2d::CCPoint b = pBoard->convertToWorldSpace(cocos2d::ccp(cellX(nTo), cellY(nTo)));
        d.harness().touchBegan(a.x, a.y);
        frame();
        for (int i = 1; i <= 12; ++i) {
            d.harness().touchMoved(a.x + (b.x - a.x) * i / 12, a.y + (b.y - a.y) * i / 12);
            frame();
        }
        d.harness().touchEnded(b.x, b.y);
    };
    mouseDrag(30, 23);
    EXPECT_EQ(1, m_pState->getCurRound()) << "the drag moved a pearl";
    until(PZS_RoleAttack, 2);  // the run made the heroes attack
    // The shots, then the zombies' walk of the round.
    for (int i = 0; i < 8 * 60 && m_pState->getSubState() != PZS_RoleRound; ++i) frame();
    ASSERT_EQ(PZS_RoleRound, m_pState->getSubState()) << "the heroes and zombies are done within 8 s";

    const int nCell = 0;
    const cocos2d::CCPoint a = pBoard->convertToWorldSpace(cocos2d::ccp(cellX(nCell), cellY(nCell)));
    d.harness().touchBegan(a.x, a.y);
    frame();
    EXPECT_EQ(PZS_DragPearl, m_pState->getSubState()) << "the next drag is taken";
    d.harness().touchEnded(a.x, a.y);
    frame();
    EXPECT_EQ(PZS_RoleRound, m_pState->getSubState());
}
