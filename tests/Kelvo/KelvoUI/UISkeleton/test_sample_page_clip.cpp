// The UI toolkit's sample page, drawn with real pixels: its list clips at its edges. (The client
// showed this page at start until it got its game states.)
#include <gtest/gtest.h>

#include <vector>
#include "SamplePage.h"
#include "cocos2d.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

TEST(SamplePagePixels, TheSampleListIsCutOffAtItsEdges)
{
    testkit::Harness h(1, 1136, 640, testkit::Harness::kPixels);
    shelltest::Shell app;
    shelltest::useResources(app, TARNELS_RESOURCE_DIR, true);
    runSampleScene();
    // Enough frames for the queued items; the grid's third row meets the list's bottom edge,
    // which lies at y = 60 (row 579 of the picture, top first) from x = 60 to 440.
    h.step(40);
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(h.readFrame(rgba, width, height));
    ASSERT_EQ(width, 1136);
    auto pixel = [&](int x, int row) { return &rgba[((size_t)row * width + x) * 4]; };
    const unsigned char* background = pixel(20, 600);
    auto drawn = [&](int x, int row) {
        const unsigned char* p = pixel(x, row);
        return p[0] != background[0] || p[1] != background[1] || p[2] != background[2];
    };
    int inside = 0, below = 0;
    for (int x = 65; x < 425; ++x) {
        for (int row = 573; row <= 579; ++row) inside += drawn(x, row);
        for (int row = 580; row <= 620; ++row) below += drawn(x, row);
    }
    EXPECT_GT(inside, 300) << "the third row should show above the edge";
    EXPECT_EQ(below, 0) << "nothing of the list may show below its edge";
}
