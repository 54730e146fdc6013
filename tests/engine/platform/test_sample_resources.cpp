/*
 * Starts the client's resource code on the build's resource folder twice, once in package mode and
 * once in file mode, and holds both runs to the same expectations. SetUp gives the resource root
 * to the application, points the resource manager at that folder, takes the mode from the test
 * parameter and then calls init, so the test body can ask for frames straight away.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "package/BRPackageKeys.h"
#include "platform/KVResManager.h"
#include "platform/KVTextureSet.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// The build's resource folder, as the client is started on it, in either mode.
class SampleResources : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        app.setResourceRootPath(TARNELS_RESOURCE_DIR);
        CKVResManager* manager = CKVResManager::shared();
        manager->setWorkingDirectory(true, TARNELS_RESOURCE_DIR);
        manager->setResMode(GetParam(), "ResPath.xml", "data.dat", ns_BRPackageKeys::packageKeyParameter,
                            "TexturePListConfig.txt");
        manager->init();
    }

    struct Shell : CCApplication
    {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // Declared before the application, so the harness is built first and destroyed last.
    testkit::Harness h;
    Shell app;
};

}  // namespace

TEST_P(SampleResources, EveryAtlasFrameAndTheWholeImageLoadAlike)
{
    // The count covers every registered atlas frame, not just the names in the table below, so it
    // changes when a listed atlas gains or loses a frame.
    EXPECT_EQ(CKVTextureSet::shared()->getFrameCount(), 23u);
    EXPECT_TRUE(h.messageBoxes().empty());

    struct Case
    {
        const char* file;
        float width, height;
        bool rotated;
    };
    const Case cases[] = {
        {"pearl_red.png", 48, 48, false},   {"pearl_pink.png", 48, 48, false},
        {"frame_card.png", 72, 96, true},   {"btn_normal.png", 96, 40, false},
        {"btn_pressed.png", 96, 40, false}, {"btn_disabled.png", 96, 40, false},
        {"icon_star.png", 32, 32, false},   {"title_banner.png", 320, 120, false},
        {"bar_exp.png", 160, 20, false},    {"sidebar_bar.png", 8, 64, false},
        {"sidebar_base.png", 8, 64, false}, {"0157_8.png", 32, 32, false},
    };
    for (const Case& c : cases) {
        CCSpriteFrame* frame = CKVResManager::shared()->getSpriteFrameByFile(c.file);
        // An assertion rather than an expectation, because the lines below use the frame.
        ASSERT_NE(frame, nullptr) << c.file;
        EXPECT_EQ(frame->getOriginalSizeInPixels().width, c.width) << c.file;
        EXPECT_EQ(frame->getOriginalSizeInPixels().height, c.height) << c.file;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.file;
        EXPECT_NE(frame->getTexture(), nullptr) << c.file;
    }
    EXPECT_FALSE(h.logContains("failed!"));
}

// Names the two runs Package for true and File for false.
INSTANTIATE_TEST_SUITE_P(BothModes, SampleResources, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "File"; });
