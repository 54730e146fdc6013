#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/UILayer.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "cocos2d.h"
#include "modules/UIWidget/UIInterface.h"
#include "testkit/CCTempDir.h"
#include "window_test_env.h"

USING_NS_CC;

namespace {
// A colour block far larger than the screen, so that only clipping keeps it inside the UI rectangle.
CCLayerColor* oversizedBlock(const ccColor4B& colour)
{
    CCLayerColor* pBlock = CCLayerColor::create(colour, 3000, 3000);
    pBlock->setPosition(-1000, -1000);
    return pBlock;
}
}  // namespace

// On a 4:3 window the 960 x 640 design is scaled by 1024 / 960 and centred vertically; both
// layers draw under the scissor box of that rectangle.
TEST(WindowClipping, BothLayersDrawInsideTheUIRectangle)
{
    wndtest::WindowEnv env(1024, 768);
    CUILayer* pRoot = env.manager()->getUIRootLayer();
    EXPECT_NEAR(1.0666667f, pRoot->getScale(), 1e-5);
    EXPECT_NEAR(0, pRoot->getPositionX(), 1e-4);
    EXPECT_NEAR(42.666667f, pRoot->getPositionY(), 1e-3);
    EXPECT_NEAR(960, pRoot->getContentSize().width, 1e-3);

    env.manager()->pushUIWnd(E_UIWND_DialogConfirm);
    wndtest::loginGuide();
    ASSERT_EQ(1, CGuideHelper::shared()->tryTriggerGuide(1, -1));
    CGuideHelper::shared()->enterGuide();
    ASSERT_NE(nullptr, env.manager()->getGuideLayer());
    CGuideUI::shared()->getPage()->addChild(oversizedBlock(ccc4(10, 200, 30, 255)));
    env.step();

    int nGuideDraws = 0;
    ASSERT_FALSE(env.harness().drawList().empty());
    for (const CCDrawRecord& draw : env.harness().drawList()) {
        // A label's rim drawn into its own texture is not cut by the screen's box; the texture
        // is, where it is shown.
        if (draw.target != 0) continue;
        EXPECT_TRUE(draw.scissor);
        EXPECT_EQ(0, draw.scissorRect.x);
        EXPECT_EQ(42, draw.scissorRect.y);
        EXPECT_EQ(1024, draw.scissorRect.w);
        EXPECT_EQ(682, draw.scissorRect.h);
        if (draw.color.g == 200) ++nGuideDraws;
    }
    EXPECT_EQ(1, nGuideDraws);
    CGuideHelper::shared()->exitGuide();
}

TEST(WindowClipping, ScreenshotShowsNothingInTheBands)
{
    // A page with nothing of its own under the block, so only the block and the box draw.
    wndtest::ForcedStandIns standIns({E_UIWND_TeamInstance});
    wndtest::WindowEnv env(1024, 768, testkit::Harness::kPixels);
    env.manager()->pushUIWnd(E_UIWND_TeamInstance);
    CUIWindow* pPage = env.manager()->FetchUIWnd(E_UIWND_TeamInstance, false);
    ASSERT_NE(nullptr, pPage);
    pPage->getUIInterface()->addChild(oversizedBlock(ccc4(40, 90, 160, 255)), -1);
    cc_params args;
    args.push_back(5);
    args.push_back("LoginFailed");
    env.manager()->pushUIWnd(E_UIWND_DialogConfirm, &args);
    env.step();

    testkit::TempDir dir;
    ASSERT_TRUE(env.harness().screenshot(dir.file("box.png").c_str()));
    std::vector<unsigned char> rgba;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(env.harness().readFrame(rgba, w, h));
    ASSERT_EQ(1024, w);
    ASSERT_EQ(768, h);
    auto pixel = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
    // The box (0, 42, 1024, 682) counts from the bottom: from the top, rows 44 to 725 are inside.
    for (int y : {0, 20, 43, 726, 767}) {
        for (int x = 0; x < w; x += 31) {
            const unsigned char* p = pixel(x, y);
            ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "drawn at " << x << "," << y;
        }
    }
    // The block shows, through the message box's dimming layer (black at alpha 150) except
    // where that layer's edge falls inside a pixel row of the clip box.
    auto near = [](const unsigned char* p, double scale) {
        return std::abs(p[0] - 40 * scale) <= 2 && std::abs(p[1] - 90 * scale) <= 2 && std::abs(p[2] - 160 * scale) <= 2;
    };
    for (int y : {44, 400, 725}) {
        const unsigned char* p = pixel(3, y);
        EXPECT_TRUE(near(p, (255 - 150) / 255.0) || (y != 400 && near(p, 1.0)))
            << y << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}
