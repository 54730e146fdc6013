/*
 * Drives a BasePearl through its states, effects, placement, textures and enhance overlay inside a
 * small window environment, then checks the free functions for pearl colours. The Pearls fixture
 * puts one pearl on a panel and a grid cell. The state table runs a fresh pearl per row on that
 * same panel and cell: setup, counters cleared, the act, its result and hooks and sound, then a
 * row-specific check. Sound counts in the environment keep growing, so tests compare a count taken
 * before with one taken after. Timed checks step the environment frame by frame while the pearl's
 * node hangs in the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/BasePearl.h"
#include "cocos2d.h"
#include "spine/SkeletonAnimation.h"
#include "window_test_env.h"

USING_NS_CC;

namespace {

// A battle mode's pearl in miniature: it counts the state hooks it is given.
class CountingPearl : public BasePearl
{
public:
    int exits = 0;
    int enters = 0;
    // The state argument is ignored here: the tests compare how often the hooks run and read the
    // state itself from getState.
    void onExitState(int) override { ++exits; }
    void onEnterState(int) override { ++enters; }
    void resetCounts()
    {
        exits = 0;
        enters = 0;
    }
};

// The skeleton effects hanging on the pearl node (the two sprites left out).
std::vector<spine::SkeletonAnimation*> effectsOn(BasePearl& pearl)
{
    // Filters by dynamic type, so the colour and plus sprites drop out. The pointers are borrowed
    // from the node and go stale once an effect is removed, for instance by clear.
    std::vector<spine::SkeletonAnimation*> found;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pearl.getPearlNode()->getChildren(), pObj)
    {
        if (auto* pSkel = dynamic_cast<spine::SkeletonAnimation*>(pObj)) found.push_back(pSkel);
    }
    return found;
}

// Shared setting for the pearl tests. The cell's own point (130, 250) differs on purpose from the
// place of its display cell, 64 x 2 = 128 and 64 x 3 = 192, so a check can tell which of the two a
// move aimed at.
class Pearls : public testing::Test
{
protected:
    void SetUp() override
    {
        panel = CCNode::create();
        env.scene()->addChild(panel);
        grid.column = 2;
        grid.row = 1;
        grid.x = 130;
        grid.y = 250;
        grid.displayColumn = 2;
        grid.displayRow = 3;
        pearl.setSize(64, 64);
        pearl.setPanelNode(panel);
        pearl.setPearlGrid(&grid);
        pearl.changeColor(2);
    }
    // Total over the sound effects whose names contain "sfx". The state table relies on this
    // rising by one for names such as sfxBomb, which exposes an extra sound beside the expected
    // one.
    int sounds() const { return env.effectsPlayed("sfx"); }

    // Declared first, so it is built before the pearl and torn down after it. The grid likewise
    // outlives the pearl that points to it.
    wndtest::WindowEnv env;
    CCNode* panel = nullptr;
    PearlGrid grid;
    CountingPearl pearl;
};

// One row of the state table. The act returns a bool to be compared with bResult; acts that call a
// void method simply return true.
struct StateCase
{
    const char* szName;
    std::function<void(CountingPearl&)> setup;
    std::function<bool(CountingPearl&)> act;
    bool bResult;
    int nState;
    // The same number is expected of each counter, so 1 means one exit and one enter, not one call
    // in total.
    int nHooks;                // exit and enter hook calls made by the act
    const char* szSound;       // the one sound played, or null for none
    std::function<void(CountingPearl&, wndtest::WindowEnv&, PearlGrid&)> check;
};

}  // namespace

TEST_F(Pearls, StateMachineTable)
{
    // Builds a setup that puts a pearl in state n. The inner lambda copies n, because it runs long
    // after this call has returned.
    auto inState = [](int n) { return [n](CountingPearl& p) { p.changeState(n); }; };
    auto none = [](CountingPearl&) {};
    auto nothingMore = [](CountingPearl&, wndtest::WindowEnv&, PearlGrid&) {};
    const StateCase cases[] = {
        {"drop while switching", inState(6), [](CountingPearl& p) { p.drop(0, 500); return true; }, true, 6, 0,
         nullptr, nothingMore},
        {"drop while eliminating", inState(8), [](CountingPearl& p) { p.drop(0, 500); return true; }, true, 8, 0,
         nullptr, nothingMore},
        {"drop when normal", none, [](CountingPearl& p) { p.drop(128, 500); return true; }, true, 7, 1,
         "sfxPearlDrop",
         [](CountingPearl& p, wndtest::WindowEnv& e, PearlGrid&) {
             // Starts at the given point and lands on its display cell (64 x 2, 64 x 3).
             EXPECT_EQ(p.getPearlNode()->getPosition().y, 500);
             // At 60 frames a second, 19 frames cover a 0.3 s move: 18 for the time itself and one
             // first frame that runs at elapsed 0.
             e.step(19);
             EXPECT_EQ(p.getPearlNode()->getPosition().x, 128);
             EXPECT_EQ(p.getPearlNode()->getPosition().y, 192);
         }},
        {"switch again while switching", inState(6), [](CountingPearl& p) { p.pearlSwitch(60, 250); return true; },
         true, 6, 0, "sfxPearSwap",
         [](CountingPearl& p, wndtest::WindowEnv& e, PearlGrid& g) {
             // Unlike a drop, a switch in state 6 is accepted again: it moves the node and plays
             // its sound, yet runs no hooks because the state stays the same.
             EXPECT_EQ(p.getPearlNode()->getPosition().x, 60);
             // Ten frames cover a 0.15 s move, nine plus the first at elapsed 0. The switch ends
             // on the cell's own point, x 130, and not on the display cell at 128.
             e.step(10);
             EXPECT_EQ(p.getPearlNode()->getPosition().x, g.x);
             EXPECT_EQ(p.getPearlNode()->getPosition().y, g.y);
         }},
        {"switch when normal", none, [](CountingPearl& p) { p.pearlSwitch(60, 250); return true; }, true, 6, 1,
         "sfxPearSwap", nothingMore},
        {"bomb made from a bomb",
         [](CountingPearl& p) {
             // A type other than 0 already makes the pearl a bomb. The refused call must leave
             // both the type and the pending type as they were.
             p.setPearlType(3);
             p.setPendingBombType(4);
         },
         [](CountingPearl& p) { return p.bombGenerate(5); }, false, 0, 0, nullptr,
         [](CountingPearl& p, wndtest::WindowEnv&, PearlGrid&) {
             EXPECT_EQ(p.getPendingBombType(), 4);
             EXPECT_EQ(p.getPearlType(), 3);
         }},
        {"bomb made while switching",
         [](CountingPearl& p) {
             // The type is still 0 here, so it is the state that causes the refusal, and the
             // pending type 4 has to survive it.
             p.changeState(6);
             p.setPendingBombType(4);
         },
         [](CountingPearl& p) { return p.bombGenerate(5); }, false, 6, 0, nullptr,
         [](CountingPearl& p, wndtest::WindowEnv&, PearlGrid&) { EXPECT_EQ(p.getPendingBombType(), 4); }},
        {"appearance without a type", [](CountingPearl& p) { p.setPendingBombType(4); },
         [](CountingPearl& p) { return p.bombGenerate(0); }, true, 5, 1, "sfxBtnCommon01",
         [](CountingPearl& p, wndtest::WindowEnv& e, PearlGrid&) {
             // With argument 0 the type stays 0, but the appearance still runs and uses up the
             // pending type, which goes back to -1.
             EXPECT_EQ(p.getPearlType(), 0);
             EXPECT_EQ(p.getPendingBombType(), -1);
             EXPECT_FLOAT_EQ(p.getColorSprite()->getScale(), 1.8f);
             // The sprite shrinks from 1.8 to 1. After 15 frames it must be strictly between the
             // two, and after 31 in all, half a second plus the first frame, it has settled.
             e.step(15);
             float mid = p.getColorSprite()->getScale();
             EXPECT_GT(mid, 1.0f);
             EXPECT_LT(mid, 1.8f);
             e.step(16);
             EXPECT_FLOAT_EQ(p.getColorSprite()->getScale(), 1.0f);
         }},
        {"bomb made with a type", none, [](CountingPearl& p) { return p.bombGenerate(4); }, true, 5, 1,
         "sfxBtnCommon01",
         [](CountingPearl& p, wndtest::WindowEnv&, PearlGrid&) {
             EXPECT_EQ(p.getPearlType(), 4);
             EXPECT_TRUE(p.isTexDirty());
         }},
        {"a bomb eliminated is lit", [](CountingPearl& p) { p.setPearlType(2); },
         [](CountingPearl& p) { return p.eliminate(); }, true, 2, 1, nullptr,
         [](CountingPearl& p, wndtest::WindowEnv&, PearlGrid&) {
             // Eliminating a bomb leads to state 2 rather than 8: its sprite stays in view under
             // one effect, centred at half of 64, and no eliminate animation is made.
             EXPECT_TRUE(p.getColorSprite()->isVisible());
             auto effects = effectsOn(p);
             ASSERT_EQ(effects.size(), 1u);
             EXPECT_EQ(effects[0]->getZOrder(), 3);
             EXPECT_EQ(effects[0]->getPosition().x, 32);
             EXPECT_EQ(effects[0]->getPosition().y, 32);
             EXPECT_EQ(p.getEliminateAnimation(), nullptr);
         }},
        {"a normal pearl eliminated vanishes", none, [](CountingPearl& p) { return p.eliminate(); }, true, 8, 1,
         nullptr,
         [](CountingPearl& p, wndtest::WindowEnv& e, PearlGrid&) {
             EXPECT_FALSE(p.getColorSprite()->isVisible());
             EXPECT_FALSE(p.getPlusSprite()->isVisible());
             ASSERT_NE(p.getEliminateAnimation(), nullptr);
             EXPECT_EQ(p.getEliminateAnimation()->getZOrder(), 3);
             EXPECT_EQ(p.getEliminateAnimation()->getPosition().x, 32);
             // The animation stays for the next elimination; lit effects go after 2 s.
             e.step(150);
             EXPECT_EQ(effectsOn(p).size(), 1u);
         }},
        {"elimination outside state 0", inState(7), [](CountingPearl& p) { return p.eliminate(); }, false, 7, 0,
         nullptr, nothingMore},
        {"explosion before arming", inState(2), [](CountingPearl& p) { return p.bombExplode(); }, false, 2, 0,
         nullptr, nothingMore},
        {"explosion when armed",
         [](CountingPearl& p) {
             // State 3 lets the bomb go off, while the row before shows state 2 refusing. Both
             // scales are moved away from 1 so that a reset of either would show.
             p.setPearlType(2);
             p.changeState(3);
             p.getColorSprite()->setScale(1.4f);
             p.getPanelNode()->setScale(0.9f);
             // Lowered here so that the check after the act proves the explosion itself raised it.
             p.setTexDirty(false);
         },
         [](CountingPearl& p) { return p.bombExplode(); }, true, 4, 1, "sfxBomb",
         [](CountingPearl& p, wndtest::WindowEnv&, PearlGrid&) {
             EXPECT_TRUE(p.isTexDirty());
             EXPECT_FLOAT_EQ(p.getColorSprite()->getScale(), 1.0f);
             // The board's panel is shared by every pearl and is left alone.
             EXPECT_FLOAT_EQ(p.getPanelNode()->getScale(), 0.9f);
         }},
        {"marked eliminated", inState(6), [](CountingPearl& p) { p.setEliminated(); return true; }, true, 9, 0,
         nullptr, nothingMore},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CountingPearl p;
        p.setSize(64, 64);
        p.setPanelNode(panel);
        p.setPearlGrid(&grid);
        p.changeColor(2);
        c.setup(p);
        // The setup may change state and so run hooks; clearing here leaves just those of the act
        // to be counted.
        p.resetCounts();
        int before = sounds();
        int beforeSound = c.szSound ? env.effectsPlayed(c.szSound) : 0;
        EXPECT_EQ(c.act(p), c.bResult);
        EXPECT_EQ(p.getState(), c.nState);
        // Hooks follow real state changes made through changeState. The last row goes from 6 to 9
        // with none, so setEliminated does not run them.
        EXPECT_EQ(p.exits, c.nHooks);
        EXPECT_EQ(p.enters, c.nHooks);
        EXPECT_EQ(sounds() - before, c.szSound ? 1 : 0);
        if (c.szSound) {
            EXPECT_EQ(env.effectsPlayed(c.szSound) - beforeSound, 1);
        }
        // Runs before the pearl is taken off the panel, since cocos2d advances a node's actions
        // only while the node is in the running scene.
        c.check(p, env, grid);
        // The panel outlives this loop-local pearl, so its node is detached before the pearl goes
        // out of scope.
        p.setPanelNode(nullptr);
    }
    // Each row's setPearlGrid stored its own pearl in the cell, and those are now destroyed. This
    // points the cell back at the fixture's pearl.
    pearl.setPearlGrid(&grid);
}

TEST_F(Pearls, StateChangesResetTheTimeAndResetNormalReturnsToZero)
{
    pearl.changeState(7);
    pearl.addStateTime(0.2f);
    // Asking for the current state again does nothing: the 0.2 s stay on the clock and the exit
    // count remains 1 from the move 0 to 7.
    pearl.changeState(7);
    EXPECT_FLOAT_EQ(pearl.getStateTime(), 0.2f);
    EXPECT_EQ(pearl.exits, 1);
    // Gives resetNormal something to undo: a plus texture, a factor other than 1 and a drag flag.
    pearl.setEnhanceFactor(1.5f);
    pearl.setOnDrag(true);
    pearl.resetCounts();
    pearl.resetNormal();
    EXPECT_EQ(pearl.getState(), 0);
    EXPECT_EQ(pearl.getStateTime(), 0.0f);
    EXPECT_EQ(pearl.exits, 1);
    EXPECT_EQ(pearl.enters, 1);
    EXPECT_FALSE(pearl.isOnDrag());
    EXPECT_EQ(pearl.getEnhanceFactor(), 1.0f);
    EXPECT_EQ(pearl.getPlusSprite()->getTexture(), nullptr);
    EXPECT_EQ(pearl.getColorSprite()->getOpacity(), 255);
    EXPECT_TRUE(pearl.isTexDirty());
    // Already normal: no hooks.
    pearl.resetCounts();
    pearl.resetNormal();
    EXPECT_EQ(pearl.exits + pearl.enters, 0);
}

TEST_F(Pearls, EffectsByIdAndClearing)
{
    struct
    {
        int nId;
        float y;           // expected height of the effect on a 64-point cell; 0 for none shown
        bool bSound;
    } rows[] = {{4, 32, false}, {5, 12, false}, {10, 12, false}, {15, 32, false}, {14, 32, false},
                // The pearl-change burst plays its sound as well.
                {7, 32, true}, {3, 0, false}, {-1, 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nId);
        // Removes the effect left by the previous row, so that the count of one below belongs to
        // this id alone.
        pearl.clear();
        int before = env.effectsPlayed("sfxPearlChange");
        pearl.playEffect(row.nId);
        EXPECT_EQ(env.effectsPlayed("sfxPearlChange") - before, row.bSound ? 1 : 0);
        auto effects = effectsOn(pearl);
        if (row.y == 0) {
            EXPECT_TRUE(effects.empty());
            continue;
        }
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0]->getPosition().y, row.y);
    }
    // A missing skeleton shows nothing; clear keeps the sprites and drops the rest.
    pearl.playEffect("no_such_effect", CCPoint(1, 1));
    // Works because the pearl is still in state 0 with type 0, which takes the path that creates
    // the eliminate animation.
    pearl.eliminate();
    ASSERT_NE(pearl.getEliminateAnimation(), nullptr);
    pearl.clear();
    EXPECT_EQ(pearl.getEliminateAnimation(), nullptr);
    EXPECT_TRUE(effectsOn(pearl).empty());
    EXPECT_EQ(pearl.getPearlNode()->getChildrenCount(), 2u);
    EXPECT_EQ(pearl.getColorSprite()->getParent(), pearl.getPearlNode());
}

TEST_F(Pearls, PanelsCellsAndSprites)
{
    EXPECT_EQ(pearl.getPearlNode()->getParent(), panel);
    EXPECT_EQ(grid.pearl, &pearl);
    EXPECT_EQ(pearl.getColorSprite()->getPosition().x, 32);
    pearl.setSize(45, 45);
    EXPECT_EQ(pearl.getColorSprite()->getPosition().y, 22);  // integer halves
    // Uses the display cell and the current size: 45 x 2 = 90 and 45 x 3 = 135. setPosByGrid below
    // takes the cell's own x and y instead.
    pearl.resetPos();
    EXPECT_EQ(pearl.getPearlNode()->getPosition().x, 90);
    EXPECT_EQ(pearl.getPearlNode()->getPosition().y, 135);
    pearl.setPosByGrid(&grid);
    EXPECT_EQ(pearl.getPearlNode()->getPosition().x, 130);
    // The value is cut to its low byte, so 266 becomes 266 - 256 = 10, on both sprites.
    pearl.setOpacity(256 + 10);
    EXPECT_EQ(pearl.getColorSprite()->getOpacity(), 10);
    EXPECT_EQ(pearl.getPlusSprite()->getOpacity(), 10);
    // A new panel takes the node; none leaves it hanging nowhere.
    CCNode* other = CCNode::create();
    env.scene()->addChild(other);
    pearl.setPanelNode(other);
    EXPECT_EQ(pearl.getPearlNode()->getParent(), other);
    pearl.setPanelNode(nullptr);
    EXPECT_EQ(pearl.getPearlNode()->getParent(), nullptr);
    // Clearing is one-sided: the pearl forgets the cell, but the cell keeps its pointer to the
    // pearl.
    pearl.setPearlGrid(nullptr);
    EXPECT_EQ(pearl.getPearlGrid(), nullptr);
    EXPECT_EQ(grid.pearl, &pearl);
}

TEST_F(Pearls, DerivedPearlsAreDestroyedThroughTheBase)
{
    struct Counted : CountingPearl
    {
        int* pGone;
        explicit Counted(int* p) : pGone(p) {}
        ~Counted() override { ++*pGone; }
    };
    int gone = 0;
    // Deleting through the base reaches ~Counted because the base destructor is virtual. The node
    // is still on the panel at that moment, so this covers destruction without detaching first.
    BasePearl* pBase = new Counted(&gone);
    pBase->setPanelNode(panel);
    delete pBase;
    EXPECT_EQ(gone, 1);
}

TEST_F(Pearls, TextureTables)
{
    const char* colours[] = {"water", "fire", "wood", "light", "dark", "heart"};
    const char* looks[] = {"80", "60", "40", "20", "00"};
    for (int c = 0; c < 6; ++c) {
        for (int k = 0; k < 7; ++k) {
            std::string want = k == 0   ? std::string("pearl_") + colours[c] + ".png"
                               : k == 6 ? std::string("pearl_") + colours[c] + "_dark.png"
                                        : std::string(colours[c]) + "_" + looks[k - 1] + ".png";
            // Seven textures per colour, counted from 0. Fire (c = 1) takes 7 to 13: 7 is
            // pearl_fire.png, 8 is fire_80.png, 12 is fire_00.png and 13 is pearl_fire_dark.png.
            // Index 42 is therefore one past the end.
            int index = 7 * c + k;
            ASSERT_NE(BasePearl::getPearlTexName(index), nullptr);
            EXPECT_EQ(BasePearl::getPearlTexName(index), want);
            CCTexture2D* pTex = pearl.getPearlTex(index);
            EXPECT_NE(pTex, nullptr) << want;
            // The texture cache returns the same object for a name already loaded, so equal
            // pointers prove that getPearlTex picked this very file.
            EXPECT_EQ(pTex, CCTextureCache::sharedTextureCache()->addImage(want.c_str()));
        }
        // Colour numbers start at 1 here, whereas the table index above counts colours from 0.
        EXPECT_EQ(std::string(BasePearl::getPearlTextureName(c + 1)), std::string("pearl_") + colours[c] + ".png");
    }
    EXPECT_EQ(pearl.getPearlTex(42), nullptr);
    EXPECT_EQ(pearl.getPearlTex(-1), nullptr);
    EXPECT_EQ(BasePearl::getPearlTextureName(0), nullptr);
    EXPECT_EQ(BasePearl::getPearlTextureName(7), nullptr);
    // The order is not that of the file names: value 1 is bomb_2_5.png, 2 is bomb_2.png, and 3 to
    // 6 are bomb_2_1.png to bomb_2_4.png.
    const char* bombs[] = {"bomb_2_5.png", "bomb_2.png", "bomb_2_1.png", "bomb_2_2.png", "bomb_2_3.png", "bomb_2_4.png"};
    for (int v = 1; v <= 6; ++v) {
        EXPECT_STREQ(BasePearl::getBombTextureName(v), bombs[v - 1]);
        EXPECT_NE(CCTextureCache::sharedTextureCache()->addImage(bombs[v - 1]), nullptr);
    }
    EXPECT_EQ(BasePearl::getBombTextureName(0), nullptr);
    EXPECT_EQ(BasePearl::getBombTextureName(7), nullptr);
}

TEST_F(Pearls, EnhanceOverlay)
{
    CCTexture2D* plus = CCTextureCache::sharedTextureCache()->addImage("pearl_plus.png");
    ASSERT_NE(plus, nullptr);
    struct
    {
        float factor;
        bool drag;
        bool shown;
        int opacity;
    } rows[] = {{1.5f, false, true, 255}, {1.5f, true, true, 64}, {0.5f, false, true, 255}, {1.0f, false, false, 0},
                {1.0f, true, false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.factor << " drag " << row.drag);
        // Starts each row with the overlay on, so a row with factor 1 shows it being removed. The
        // drag flag is set before the final factor, which then picks opacity 64 or 255.
        pearl.setEnhanceFactor(1.5f);
        pearl.setOnDrag(row.drag);
        pearl.setEnhanceFactor(row.factor);
        if (row.shown) {
            EXPECT_EQ(pearl.getPlusSprite()->getTexture(), plus);
            EXPECT_TRUE(pearl.getPlusSprite()->isVisible());
            EXPECT_EQ(pearl.getPlusSprite()->getOpacity(), row.opacity);
        } else {
            EXPECT_EQ(pearl.getPlusSprite()->getTexture(), nullptr);
        }
    }
}

TEST(PearlColours, RelationTable)
{
    // Rows a = 1..6, columns b = 1..6.
    const int want[6][6] = {
        {3, 1, 2, 3, 3, 3},  // water restrains fire, is restrained by wood
        {2, 3, 1, 3, 3, 3},  // fire
        {1, 2, 3, 3, 3, 3},  // wood
        {3, 3, 3, 3, 1, 3},  // light
        {3, 3, 3, 1, 3, 3},  // dark
        {0, 0, 0, 0, 0, 0},  // heart relates to nothing
    };
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) EXPECT_EQ(calColorRelation(a, b), want[a - 1][b - 1]) << a << "," << b;
    }
    for (int b : {0, 1, 7}) {
        EXPECT_EQ(calColorRelation(0, b), 0);
        EXPECT_EQ(calColorRelation(7, b), 0);
    }
    // The first argument decides the 0 result. A valid first colour with an unknown second one
    // counts as neutral, 3.
    EXPECT_EQ(calColorRelation(1, 0), 3);
}

TEST(PearlColours, RelationColours)
{
    const int restrains[] = {2, 3, 1, 5, 4};
    const int restrainedBy[] = {3, 1, 2, 5, 4};
    for (int c = 1; c <= 5; ++c) {
        // The kinds run opposite to the relation results: kind 2 gives the colour that c
        // restrains, for which calColorRelation returns 1. Water (1) gives fire (2), and with kind
        // 1 it gives wood (3).
        EXPECT_EQ(getRelationColor(c, 2), restrains[c - 1]);
        EXPECT_EQ(getRelationColor(c, 1), restrainedBy[c - 1]);
        EXPECT_EQ(calColorRelation(c, getRelationColor(c, 2)), 1);
        for (int kind : {0, 3, -1}) EXPECT_EQ(getRelationColor(c, kind), c);
    }
    // Heart and numbers outside the colours have no partner and come back unchanged.
    for (int c : {0, 6, 7, -1}) {
        EXPECT_EQ(getRelationColor(c, 1), c);
        EXPECT_EQ(getRelationColor(c, 2), c);
    }
}

TEST(PearlColours, RandomColoursFollowTheCGenerator)
{
    srand(1234);
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(rand() % 5 + 1);
    // The same seed replays the same sequence, so the match holds only if each draw makes exactly
    // one rand call and maps it with % 5 + 1.
    srand(1234);
    bool seen[7] = {};
    for (int i = 0; i < 200; ++i) {
        int c = getRandomPearlWithoutHeartPearl();
        EXPECT_EQ(c, expected[i]);
        seen[c] = true;
    }
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(seen[c]) << c;
    EXPECT_FALSE(seen[6]);
}
