// The zombie defence drawn headless with real pixels: the board with damaged, dead and blown
// pearls, a block and zombies with their HP bars. A check that drawing works at all; the
// screenshot goes to the test folder for a look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/PZLevelPearlPanel.h"
#include "Game/Zombie.h"
#include "scene/CCLayer.h"
#include "scene/CCScene.h"
#include "zombie_test_kit.h"

USING_NS_CC;
using namespace battletest;

namespace {

class ZombieScreenTest : public ZombieBattleTest
{
protected:
    ZombieScreenTest() : ZombieBattleTest(cocos2d::testkit::Harness::kPixels) {}
    void TearDown() override
    {
        for (CZombie* pZombie : m_zombies) pZombie->release();
        m_zombies.clear();
        ZombieBattleTest::TearDown();
    }
    std::vector<CZombie*> m_zombies;
};

}  // namespace

TEST_F(ZombieScreenTest, TheBoardAndItsZombiesDraw)
{
    CCLayerColor* pBack = CCLayerColor::create(ccc4(40, 44, 52, 255));
    m_pScene->addChild(pBack, -1);
    for (int i = 0; i < 35; ++i) {
        PZPearl* pPearl = board()->getPearl(i);
        pPearl->setColor((i * 5) % 6 + 1);
        pPearl->setHP(100 - (i % 5) * 20);
    }
    board()->getPearl(8)->setHP(0);
    board()->getGrid(3, 3)->setBlock(true, 200);
    board()->getGrid(3, 3)->enableBlock(true);
    for (int line : {1, 3}) {
        CZombie* pZombie = new CZombie(m_pZombieState, m_pBoardNode, (int)m_zombies.size());
        m_zombies.push_back(pZombie);
        ASSERT_EQ(1, pZombie->init(line == 1 ? 1 : 2, 3, 1, line == 1 ? 560 : 700, (4 - line) * 108, false));
        pZombie->addHP(-pZombie->getMaxHP() / 3, 0);
    }
    for (int i = 0; i < 35; ++i) board()->getPearl(i)->updateTexture(false);
    step(10);

    const std::string path = ::testing::TempDir() + "zombie_board.png";
    ASSERT_TRUE(m_harness.screenshot(path.c_str())) << path;
    std::vector<unsigned char> rgba;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(m_harness.readFrame(rgba, w, h));
    ASSERT_EQ(1136, w);
    ASSERT_EQ(640, h);
    // Frame pixels from the top; the board node stands at (100, 50).
    auto pixel = [&](float x, float y) {
        const int px = (int)(100 + x);
        const int py = h - 1 - (int)(50 + y);
        return &rgba[((size_t)py * w + px) * 4];
    };
    auto isBackground = [](const unsigned char* p) {
        return std::abs(p[0] - 40) < 6 && std::abs(p[1] - 44) < 6 && std::abs(p[2] - 52) < 6;
    };
    // A living pearl covers its cell centre; the dead pearl of cell 8 (column 1, row 1) leaves
    // the background.
    EXPECT_FALSE(isBackground(pixel(54, 486))) << "cell 0";
    EXPECT_FALSE(isBackground(pixel(54 + 6 * 108, 54))) << "cell 34";
    EXPECT_TRUE(isBackground(pixel(108 + 54, 3 * 108 + 54))) << "dead cell 8";
    // A water pearl (cell 0) is blue above all.
    const unsigned char* pWater = pixel(54, 486);
    EXPECT_GT(pWater[2], pWater[0]);
}
