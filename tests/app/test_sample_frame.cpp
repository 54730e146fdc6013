// The UI toolkit's sample page on its full-screen colour layer (the scene the client started on
// before it had game states), logic included, drawn on a bare surface with the SDL calls of one
// frame traced.

#include <gtest/gtest.h>

#include <vector>

#include "SamplePage.h"
#include "backend_sdl/CCSDLPlatform.h"
#include "backend_sdl/CCSDLRenderer.h"
#include "cocos2d.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

typedef CCSDLRenderer::SDLCall SDLCall;

bool coversFrame(const SDLCall& call, int w, int h) { return call.x0 <= 0 && call.y0 <= 0 && call.x1 >= w && call.y1 >= h; }

}  // namespace

// The full-screen colour layer under the page is one unblended rectangle fill, not SDL's
// per-pixel triangles; nothing else in the frame goes through triangles the size of the frame.
TEST(SampleFrame, TheFullScreenLayerIsAFilledRectangle)
{
    const int w = 1136, h = 640;
    testkit::Harness harness(1, (float)w, (float)h, testkit::Harness::kPixels);
    shelltest::Shell app;
    shelltest::useResources(app, TARNELS_RESOURCE_DIR, true);
    runSampleScene();
    harness.step(30);  // the page's images, list items and skeleton are in place
    CCSDLRenderer* renderer = CCSDLPlatform::shared()->renderer();
    ASSERT_TRUE(renderer != NULL);
    std::vector<SDLCall> calls;
    renderer->setCallTrace(&calls);
    harness.step(1);
    renderer->setCallTrace(NULL);

    ASSERT_FALSE(calls.empty());
    int fills = 0, copies = 0, triangles = 0;
    bool layerFilled = false;
    for (const SDLCall& call : calls) {
        if (call.kind == SDLCall::kFillRect) ++fills;
        if (call.kind == SDLCall::kCopy || call.kind == SDLCall::kCopyEx) ++copies;
        if (call.kind == SDLCall::kTriangles) {
            ++triangles;
            EXPECT_FALSE(coversFrame(call, w, h)) << "SDL's triangles drew over the whole frame";
        }
        if (call.kind == SDLCall::kFillRect && coversFrame(call, w, h) && !call.blended) layerFilled = true;
    }
    EXPECT_TRUE(layerFilled);
    // The page is mostly sprites and labels: copies, not triangles.
    EXPECT_GT(copies, triangles);
    RecordProperty("fills", fills);
    RecordProperty("copies", copies);
    RecordProperty("triangle_calls", triangles);
}
