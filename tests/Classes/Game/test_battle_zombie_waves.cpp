// The zombie defence's waves and zombie pool: lines and column offsets of a batch, the pending
// creations and their placing, the pool's reuse, summoned and split zombies, and the spreading
// of zombies that share a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Game/BattleRandom.h"
#include "Game/GameState_PlantZombie_Ver2.h"
#include "Game/TNMathMethod.h"
#include "Game/Zombie.h"
#include "scene/CCNode.h"
#include "zombie_test_kit.h"

using namespace battletest;

namespace {

class ZombieWaveTest : public ZombiePoolTest
{
protected:
    void TearDown() override
    {
        CTNMathMethod::clearRandomDraws();
        ZombiePoolTest::TearDown();
    }
    // A batch of the entries (monster, count) with the spread.
    static PZLevelMonsterBatchData batch(const std::vector<std::pair<int, int>>& entries, int nSpread = 1)
    {
        PZLevelMonsterBatchData b;
        b.m_minElapse = nSpread;
        for (const auto& e : entries) {
            b.m_vecMonsterID.push_back(e.first);
            b.m_vecMonsterLevel.push_back(2);
            b.m_vecNumOfBites.push_back(1);
            b.m_vecMonsterAmount.push_back(e.second);
            b.m_vecMonsterElapse.push_back((float)nSpread);
        }
        return b;
    }
};

}  // namespace

// Lines come in groups of five different lines; the fifth of a group is never line 4.
TEST_F(ZombieWaveTest, LinesOfABatch)
{
    struct Case
    {
        std::vector<int> draws;
        int nCount;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {{0, 0, 0, 3, 2, 1}, 7, {2, 1, 3, 4, 0, 0, 4}},
        {{3, 2, 1}, 5, {0, 4, 1, 2, 3}},
        {{1, 1, 1}, 2, {0, 2}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        std::vector<int> lines = {9};
        EXPECT_EQ(1, m_pState->getRandomLine(c.nCount, lines));
        std::vector<int> expected = {9};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(expected, lines) << "appended to what the list held";
    }
    // Over many draws: each group of five holds different lines and never ends on line 4.
    srand(12345);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> lines;
        m_pState->getRandomLine(7, lines);
        ASSERT_EQ(7u, lines.size());
        EXPECT_EQ(5u, std::set<int>(lines.begin(), lines.begin() + 5).size());
        EXPECT_NE(lines[5], lines[6]);
        EXPECT_NE(4, lines[4]);
    }
}

// Offsets: zeros for spread 1 or a single zombie; otherwise groups of 1..maximum at offset 0 and
// 0..maximum after it until all are given, then shuffled.
TEST_F(ZombieWaveTest, OffsetsOfABatch)
{
    std::vector<int> offsets = {7, 7};
    EXPECT_EQ(1, m_pState->getOffsetGridOfMonster(4, 1, offsets));
    EXPECT_EQ(std::vector<int>(4, 0), offsets);
    EXPECT_EQ(1, m_pState->getOffsetGridOfMonster(1, 3, offsets));
    EXPECT_EQ(std::vector<int>(1, 0), offsets);

    // Spread 3, 10 zombies: per 4, one group, maximum 5. Scripted: sizes 2, 0, 5, 5 (only 3
    // taken), then ten swaps of equal positions.
    std::vector<int> draws = {2, 0, 5, 5};
    for (int i = 0; i < 20; ++i) draws.push_back(i / 2);
    CTNMathMethod::feedRandomDraws(draws);
    m_pState->getOffsetGridOfMonster(10, 3, offsets);
    EXPECT_EQ((std::vector<int>{0, 0, 2, 2, 2, 2, 2, 3, 3, 3}), offsets);

    CTNMathMethod::clearRandomDraws();
    for (int seed = 1; seed <= 300; ++seed) {
        CTNMathMethod::setRandomState(seed);
        m_pState->getOffsetGridOfMonster(10, 3, offsets);
        ASSERT_EQ(10u, offsets.size());
        std::map<int, int> sizes;
        for (int o : offsets) {
            ASSERT_GE(o, 0);
            ++sizes[o];
        }
        EXPECT_GE(sizes[0], 1) << "seed " << seed;
        const int nLast = *std::max_element(offsets.begin(), offsets.end());
        for (int o = 0; o <= nLast; ++o) EXPECT_LE(sizes[o], 5) << "seed " << seed;
    }
}

// A batch becomes pending creations sorted by offset (entries with count 0 bring none); the
// frame places them all at x 971 + 216 x offset on their lines; an index past the batches
// changes nothing.
TEST_F(ZombieWaveTest, BatchesArePlaced)
{
    addMonster(70, 0);
    PZLevel_Data& level = m_pState->getLevelData();
    level.m_vecMonsterBatch = {batch({{70, 2}, {1, 0}, {43, 1}}, 2)};
    EXPECT_EQ(0, m_pState->createZombieBatch(0, 1));
    EXPECT_EQ(0, m_pState->createZombieBatch(0, -1));
    EXPECT_TRUE(level.m_vecCreateInfo.empty());

    CBattleRandom::feedDraws({0, 0, 0});                // lines 2, 1, 3
    CTNMathMethod::feedRandomDraws({1, 1, 1, 0, 0, 0, 0, 0, 0});  // offsets 0, 1, 2; no swap
    EXPECT_EQ(1, m_pState->createZombieBatch(0, 0));
    ASSERT_EQ(3u, level.m_vecCreateInfo.size());
    std::vector<std::string> pending;
    for (const auto& info : level.m_vecCreateInfo) {
        pending.push_back(std::to_string(info.monsterID) + " line " + std::to_string(info.line) + " +" +
                          std::to_string((int)info.gridOffset));
    }
    EXPECT_EQ((std::vector<std::string>{"70 line 2 +0", "70 line 1 +1", "43 line 3 +2"}), pending);

    EXPECT_FALSE(m_pState->placePendingZombies()) << "placed this frame";
    EXPECT_EQ(3, level.m_createIndex);
    ASSERT_EQ(3u, m_pState->getZombies().size());
    const float xs[3] = {971, 1187, 1403};
    const float ys[3] = {216, 324, 108};
    for (int i = 0; i < 3; ++i) {
        CZombie* z = m_pState->getZombies()[i];
        EXPECT_FLOAT_EQ(xs[i], z->getX());
        EXPECT_FLOAT_EQ(ys[i], z->getY());
        EXPECT_EQ(EZS_Walk, z->getState());
        EXPECT_EQ(2, z->getLevel());
    }
    EXPECT_EQ(1, m_pState->getZombies()[1]->getLineID());
    EXPECT_TRUE(m_pState->placePendingZombies()) << "nothing left";

    // A creation that cannot be made is skipped.
    level.m_vecCreateInfo.push_back({99, 1, 1, 0, 0});
    EXPECT_FALSE(m_pState->placePendingZombies());
    EXPECT_EQ(4, level.m_createIndex);
    EXPECT_EQ(3u, m_pState->getZombies().size());
}

// A single zombie or spread 1 starts at x 971 with offset 0.
TEST_F(ZombieWaveTest, SingleZombiesStartAtTheSpawnPoint)
{
    PZLevel_Data& level = m_pState->getLevelData();
    for (const PZLevelMonsterBatchData& b : {batch({{1, 1}}, 4), batch({{1, 3}}, 1)}) {
        level.m_vecMonsterBatch = {b};
        m_pState->createZombieBatch(0, 0);
        for (const auto& info : level.m_vecCreateInfo) EXPECT_EQ(0.0f, info.gridOffset);
        m_pState->placePendingZombies();
    }
    for (CZombie* z : m_pState->getZombies()) EXPECT_FLOAT_EQ(971.0f, z->getX());
}

// The pool: a dead zombie is reused with its index; only more zombies alive at once than ever
// before make new ones. Without a bound screen nothing is made.
TEST_F(ZombieWaveTest, ThePoolReusesDeadZombies)
{
    CZombie* a = spawn(1, 900, 0);
    CZombie* b = spawn(1, 900, 1);
    ASSERT_TRUE(a && b);
    a->kill();
    frames(70);
    ASSERT_TRUE(a->isUnused());
    CZombie* c = spawn(1, 800, 2);
    EXPECT_EQ(a, c);
    EXPECT_EQ(0, c->getID());
    EXPECT_FALSE(c->isUnused());
    EXPECT_EQ(2u, m_pState->getZombies().size());
    EXPECT_EQ(nullptr, m_pState->createZombie(99, 1, 1, 900, 0)) << "no such monster";
    EXPECT_EQ(2u, m_pState->getZombies().size());

    PlainZombieState* pBare = new PlainZombieState();
    EXPECT_EQ(nullptr, pBare->createZombie(1, 1, 1, 900, 0));
    EXPECT_EQ(1, pBare->summonZombie(1, 1, 1, 50, 2));
    EXPECT_EQ(0, pBare->getLevelData().m_leftMonsterCount);
    EXPECT_TRUE(pBare->getZombies().empty());
    pBare->release();
}

// Summoned zombies take the look of monster 43 at the board's right edge; split ones go to the
// line of their y; both raise the remaining count, and neither changes it when nothing is made.
TEST_F(ZombieWaveTest, SummonedAndSplitZombies)
{
    PZLevel_Data& level = m_pState->getLevelData();
    level.m_leftMonsterCount = 4;
    EXPECT_EQ(1, m_pState->summonZombie(2, 3, 1, 50, 2));
    ASSERT_EQ(1u, m_pState->getZombies().size());
    CZombie* s = m_pState->getZombies()[0];
    EXPECT_FLOAT_EQ(756.0f, s->getX());
    EXPECT_FLOAT_EQ(216.0f, s->getY());
    EXPECT_EQ(43, s->getMonsterID());
    EXPECT_EQ(495, s->getMaxHP()) << "half of monster 2 at level 3";
    EXPECT_TRUE(s->isSummonZombie());
    EXPECT_EQ(2, s->getLineID());
    EXPECT_EQ(5, level.m_leftMonsterCount);

    EXPECT_EQ(1, m_pState->recombinationZombie(2, 3, 1, 50, 43, 500, 324));
    ASSERT_EQ(2u, m_pState->getZombies().size());
    EXPECT_EQ(1, m_pState->getZombies()[1]->getLineID());
    EXPECT_FLOAT_EQ(500.0f, m_pState->getZombies()[1]->getX());
    EXPECT_EQ(6, level.m_leftMonsterCount);

    EXPECT_EQ(1, m_pState->summonZombie(99, 3, 1, 50, 2));
    EXPECT_EQ(1, m_pState->recombinationZombie(2, 3, 1, 50, 99, 500, 324));
    EXPECT_EQ(6, level.m_leftMonsterCount);
    EXPECT_EQ(2u, m_pState->getZombies().size());
}

// Zombies sharing a line: the first keeps its offset, the next two get 0, then -15, -30, ...
TEST_F(ZombieWaveTest, ZombiesOfOneLineAreSpread)
{
    std::vector<CZombie*> line2;
    for (int i = 0; i < 5; ++i) line2.push_back(spawn(1, 900 + 10 * i, 2));
    CZombie* alone = spawn(1, 900, 4);
    CZombie* dead = spawn(1, 950, 2);
    dead->kill();
    m_pState->trySeparateZombieInSameLine();
    std::vector<int> offsets;
    for (CZombie* z : line2) offsets.push_back(z->getDisplayOffsetX());
    EXPECT_EQ((std::vector<int>{30, 0, 0, -15, -30}), offsets);
    EXPECT_EQ(30, alone->getDisplayOffsetX());
    EXPECT_EQ(30, dead->getDisplayOffsetX()) << "only living zombies are spread";
    EXPECT_FLOAT_EQ(930.0f - 15, line2[3]->getEntityNode()->getPositionX()) << "drawn at x plus its offset";
}
