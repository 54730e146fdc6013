/*
 * Checks how a window size becomes a UI size, a scale and a centred rectangle, and what size each
 * device type reports. The scale and the rectangle are cached in static state that outlives a
 * test, so the geometry tests create a harness with a window and then reset the cache before they
 * ask.
 */
#include <gtest/gtest.h>

#include "Config/DeviceConfig.h"
#include "platform/CCEGLView.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// One window size, followed by the answers expected for it.
struct WindowCase
{
    float w, h;
    bool ratio16x9;
    float uiW, uiH;
    float scale;
    float x, y, rectW, rectH;
};

}  // namespace

TEST(DeviceConfig, GeometryOverWindowSizes)
{
    // The smaller of the two axis ratios sets the scale, and the spare space is split evenly. For
    // 1024x768 the ratios are 1024/960 = 1.0667 and 768/640 = 1.2; 640 x 1.0667 = 682.67 leaves
    // 85.33, so y is 42.67.
    const WindowCase cases[] = {
        {1136, 640, true, 1136, 640, 1.0f, 0, 0, 1136, 640},
        {960, 640, false, 960, 640, 1.0f, 0, 0, 960, 640},
        {1024, 768, false, 960, 640, 1.0666667f, 0, 42.67f, 1024, 682.67f},
        {2048, 1536, false, 960, 640, 2.1333334f, 0, 85.33f, 2048, 1365.33f},
    };
    for (const WindowCase& c : cases) {
        testkit::Harness h(1, c.w, c.h);
        CDeviceConfig::resetCache();
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(c.ratio16x9, CDeviceConfig::isRatio16x9());
        CCSize ui = CDeviceConfig::getUISize();
        EXPECT_EQ(c.uiW, ui.width);
        EXPECT_EQ(c.uiH, ui.height);
        EXPECT_FLOAT_EQ(c.scale, CDeviceConfig::getUIScale());
        CCRect r = CDeviceConfig::getUIWinRect();
        // The table's values are rounded to two decimals, hence the tolerance.
        EXPECT_NEAR(c.x, r.origin.x, 0.005);
        EXPECT_NEAR(c.y, r.origin.y, 0.005);
        EXPECT_NEAR(c.rectW, r.size.width, 0.005);
        EXPECT_NEAR(c.rectH, r.size.height, 0.005);
    }
}

TEST(DeviceConfig, ScaleAndRectangleAreKeptForTheRun)
{
    testkit::Harness h(1, 1024, 768);
    CDeviceConfig::resetCache();
    CCRect first = CDeviceConfig::getUIWinRect();  // the rectangle fills the scale's cache too
    // The new window size has no effect on the cached answers until the reset below.
    CCEGLView::sharedOpenGLView()->setFrameSize(1136, 640);
    EXPECT_FLOAT_EQ(1.0666667f, CDeviceConfig::getUIScale());
    EXPECT_TRUE(first.equals(CDeviceConfig::getUIWinRect()));
    CDeviceConfig::resetCache();
    EXPECT_FLOAT_EQ(1.0f, CDeviceConfig::getUIScale());
}

// Asked before the view has a size, the answers are the neutral ones and nothing is pinned.
TEST(DeviceConfig, ZeroWindowIsNotCached)
{
    testkit::Harness h(1, 1136, 640);
    CDeviceConfig::resetCache();
    CCEGLView::sharedOpenGLView()->setFrameSize(0, 0);
    EXPECT_FLOAT_EQ(1.0f, CDeviceConfig::getUIScale());
    EXPECT_TRUE(CDeviceConfig::getUIWinRect().equals(CCRectZero));
    CCEGLView::sharedOpenGLView()->setFrameSize(2048, 1536);
    // No reset comes between, so this answer, 2048/960, shows that the zero size left nothing
    // behind.
    EXPECT_FLOAT_EQ(2.1333334f, CDeviceConfig::getUIScale());
    EXPECT_NEAR(85.33, CDeviceConfig::getUIWinRect().origin.y, 0.005);
}

TEST(DeviceConfig, DeviceSizes)
{
    // Portrait false swaps the sides: type 5 gives 640x1136 upright and 1136x640 lying down.
    struct
    {
        int type;
        bool portrait;
        float w, h;
    } cases[] = {
        {0, true, 768, 1024},  {1, true, 768, 1024},  {2, true, 1536, 2048}, {3, true, 320, 480},
        {4, true, 640, 960},   {5, true, 640, 1136},  {5, false, 1136, 640}, {7, true, 640, 960},
        {2, false, 2048, 1536},
    };
    for (const auto& c : cases) {
        CCSize s = CDeviceConfig::getDeviceSize((CDeviceConfig::E_DeviceType)c.type, c.portrait);
        EXPECT_EQ(c.w, s.width) << c.type << " " << c.portrait;
        EXPECT_EQ(c.h, s.height) << c.type << " " << c.portrait;
    }
    EXPECT_FALSE(CDeviceConfig::isDisplayFPS());
    EXPECT_EQ(60.0f, CDeviceConfig::getFPS());
}
