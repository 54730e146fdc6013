/*
 * Checks that atlas text and skeleton JSON load into the right data, that damaged input is refused
 * or partly skipped, and that animations pose a skeleton correctly. Data flows one way: an atlas
 * is parsed, skeleton data is loaded against it, a skeleton is built from that data, and an
 * animation writes a pose into the skeleton. Tests that read world positions or vertices call
 * updateWorldTransform after apply, because applying alone changes only local values. Expected
 * numbers are worked out by hand from the fixture, so changing the fixture means recalculating
 * them. Tests of damaged input also read the captured console, which is shared global state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "base/CCConsole.h"
#include "spine/Animation.h"
#include "spine/Skeleton.h"
#include "test_spine_fixture.h"

using namespace spine;
using namespace spinetest;

namespace {

// Scope guard for the shared console capture. It empties the log on entry, so lines() and
// contains() see only what was logged during its lifetime. The destructor switches quiet mode off
// unconditionally, so an inner instance nested in an outer one would end the outer one's silence
// early.
struct Quiet
{
    Quiet()
    {
        cocos2d::CCConsoleCapture::clear();
        cocos2d::CCConsoleCapture::setQuiet(true);
    }
    ~Quiet() { cocos2d::CCConsoleCapture::setQuiet(false); }
    size_t lines() const { return cocos2d::CCConsoleCapture::logLines().size(); }
    bool contains(const std::string& text) const
    {
        for (const std::string& l : cocos2d::CCConsoleCapture::logLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(SpineAtlas, ReadsPagesRegionsRotationAndBothSpellings)
{
    // The added text uses CRLF line ends, and its blank line closes the fixture's page so that
    // "second.png" starts a new one. "trimmed" uses the separate xy, size, orig and offset keys,
    // while "modern" packs the same facts into the four-value bounds and offsets.
    std::string text = std::string(fixtureAtlas()) +
                       "\r\n"
                       "second.png\r\n"
                       "trimmed\r\n"
                       "  xy: 1, 2\r\n"
                       "  size: 6, 5\r\n"
                       "  orig: 10, 9\r\n"
                       "  offset: 3, 1\r\n"
                       "modern\r\n"
                       "  bounds: 0, 0, 4, 4\r\n"
                       "  offsets: 1, 2, 8, 8\r\n";
    std::string error;
    auto atlas = spAtlas::parse(text.data(), text.size(), &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(2u, atlas->pages().size());
    EXPECT_EQ("fixture.png", atlas->pages()[0].name);
    EXPECT_EQ(64, atlas->pages()[0].width);
    EXPECT_EQ("second.png", atlas->pages()[1].name);
    EXPECT_EQ(0, atlas->pages()[1].width);  // no size line: told later by whoever loads the image

    const spAtlasRegion* fist = atlas->findRegion("fist");
    ASSERT_TRUE(fist);
    EXPECT_TRUE(fist->rotate);
    // Rotated: the page box is 4 x 8 at (16, 0).
    EXPECT_FLOAT_EQ(0.25f, fist->u);
    // The box is 4 wide on the page, so u2 is (16 + 4) / 64. The image's width of 8 runs down the
    // page, which makes v2 8 / 32.
    EXPECT_FLOAT_EQ(20 / 64.0f, fist->u2);
    EXPECT_FLOAT_EQ(0.25f, fist->v2);
    // Original sizes stay in the image's own orientation, so this is 8 although the box on the
    // page is only 4 wide.
    EXPECT_EQ(8, fist->originalWidth);

    const spAtlasRegion* fist2 = atlas->findRegion("fist2");
    ASSERT_TRUE(fist2);
    EXPECT_EQ(32, fist2->x);
    EXPECT_EQ(8, fist2->width);
    EXPECT_EQ(8, fist2->originalWidth);  // orig defaults to size

    const spAtlasRegion* trimmed = atlas->findRegion("trimmed");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(1, trimmed->page);
    EXPECT_EQ(3, trimmed->offsetX);
    EXPECT_EQ(9, trimmed->originalHeight);
    const spAtlasRegion* modern = atlas->findRegion("modern");
    ASSERT_TRUE(modern);
    // The packed form is offset x, offset y, original width, original height, so "1, 2, 8, 8"
    // gives 2 here and 8 below.
    EXPECT_EQ(2, modern->offsetY);
    EXPECT_EQ(8, modern->originalWidth);

    // Once the page size is known, texture coordinates are computed from the pixel box: u is 1 /
    // 20 and v2 is (2 + 5) / 10. The region is looked up again because setting a page size can
    // also drop regions, as the next test shows.
    atlas->setPageSize(1, 20, 10);
    EXPECT_FLOAT_EQ(0.05f, atlas->findRegion("trimmed")->u);
    EXPECT_FLOAT_EQ(0.7f, atlas->findRegion("trimmed")->v2);
    EXPECT_EQ(nullptr, atlas->findRegion("nothing"));
}

TEST(SpineAtlas, RefusesDamageAndSkipsBadRegions)
{
    // There are two kinds of damage. Text that can't be understood makes the whole parse fail with
    // a message, while a readable region with an impossible box is dropped and the rest of the
    // atlas loads. For example, a box at 4 with size 8 ends at 12, outside a page of 8.
    struct Case
    {
        const char* text;
        bool loads;
        const char* skipped;  // region that must be missing, with a log line naming it
    } cases[] = {
        {"", false, nullptr},
        {"size: 4, 4\npage.png\n", false, nullptr},                       // property before any page
        {"page.png\nsize: four, 4\n", false, nullptr},                     // unreadable number
        {"page.png\nr\n  xy: 1, 2, 3\n", false, nullptr},                  // too many values
        {"page.png\nr\n  xy: 99999999999, 0\n", false, nullptr},           // absurd coordinate
        {"page.png\nr\n  rotate: sideways\n", false, nullptr},
        {"page.png\nsize: 8, 8\nr\n  xy: 4, 4\n  size: 8, 8\n", true, "r"},  // outside the page
        {"page.png\nr\n  xy: 0, 0\n  size: 0, 8\n", true, "r"},             // no size
        {"page.png\nr\n  xy: -1, 0\n  size: 2, 2\n", true, "r"},            // negative corner
        {"page.png\nsize: 8, 8\nr\n  rotate: true\n  xy: 0, 0\n  size: 2, 9\n", true, "r"},  // rotated box too tall
    };
    for (const Case& c : cases) {
        // A new guard per case empties the log, so a line from an earlier case can't satisfy a
        // later check.
        Quiet q;
        std::string error;
        auto atlas = spAtlas::parse(c.text, std::char_traits<char>::length(c.text), &error);
        EXPECT_EQ(c.loads, atlas != nullptr) << c.text;
        if (!c.loads) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        if (c.skipped) {
            EXPECT_EQ(nullptr, atlas->findRegion(c.skipped)) << c.text;
            // The quotes are part of the search: a bare r would match almost any message, but "r"
            // in quotes matches only the region's name.
            EXPECT_TRUE(q.contains(std::string("\"") + c.skipped + "\"")) << c.text;
        }
    }
    // A region that fits the page named in the file but not the image really loaded.
    Quiet q;
    const char* text = "page.png\nr\n  xy: 0, 0\n  size: 8, 8\n";
    auto atlas = spAtlas::parse(text, strlen(text), nullptr);
    ASSERT_TRUE(atlas);
    // The text has no size line for its page, so parsing has no limit to hold the 8 x 8 box
    // against. The check happens here instead, when the page turns out to be 4 x 4.
    atlas->setPageSize(0, 4, 4);
    EXPECT_EQ(nullptr, atlas->findRegion("r"));
    EXPECT_EQ(1u, q.lines());
}

TEST(SpineSkeletonJson, ReadsTheFixture)
{
    auto atlas = loadAtlas();
    ASSERT_TRUE(atlas);
    std::string error;
    auto data = loadSkeleton(*atlas, fixtureJson(), &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(3u, data->bones.size());
    // Parents are stored as indices into bones, so 1 means the hand hangs from the arm.
    EXPECT_EQ(1, data->bones[2].parent);
    EXPECT_FLOAT_EQ(20, data->bones[1].length);
    ASSERT_EQ(3u, data->slots.size());
    EXPECT_FLOAT_EQ(0, data->slots[1].color.g);
    EXPECT_EQ(SP_BLEND_MODE_ADDITIVE, data->slots[2].blendMode);
    EXPECT_EQ(5u, data->animations.size());
    EXPECT_FLOAT_EQ(1, data->findAnimation("linear")->duration);
    EXPECT_FLOAT_EQ(2, data->findAnimation("misc")->duration);
    EXPECT_EQ(nullptr, data->findAnimation("nope"));

    // The arm slot's attachment: 20 x 8 centred 10 along the bone.
    const spRegionAttachment& arm = data->attachments[data->findAttachment(1, "body")];
    // Corners are x, y pairs in the order bottom-left, top-left, top-right, bottom-right. Being
    // centred at 10 with width 20 gives x from 0 to 20, and height 8 gives y from -4 to 4.
    const float corners[8] = {0, -4, 0, 4, 20, 4, 20, -4};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(corners[i], arm.offset[i], 1e-5) << i;
    // Same corner order as the offsets, but v grows downwards on the page, so the bottom corners
    // have the larger v of 0.5.
    const float uvs[8] = {0, 0.5f, 0, 0, 0.25f, 0, 0.25f, 0.5f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uvs[i], arm.uvs[i]) << i;
    // The rotated fist: the image's bottom-left corner is the page box's bottom-right.
    const spRegionAttachment& fist = data->attachments[data->findAttachment(2, "fist")];
    EXPECT_FLOAT_EQ(20 / 64.0f, fist.uvs[0]);
    EXPECT_FLOAT_EQ(0.25f, fist.uvs[1]);
    // The image's left edge lies along the bottom of the page box: v stays at 0.25 while u falls
    // from 20 / 64 to 16 / 64 going up the image.
    EXPECT_FLOAT_EQ(0.25f, fist.uvs[2]);  // top-left
    EXPECT_FLOAT_EQ(0.25f, fist.uvs[3]);

    // Scale multiplies lengths and positions, not angles or scales.
    auto doubled = loadSkeleton(*atlas, fixtureJson(), &error, 2);
    ASSERT_TRUE(doubled);
    EXPECT_FLOAT_EQ(20, doubled->bones[1].x);
    EXPECT_FLOAT_EQ(40, doubled->attachments[doubled->findAttachment(1, "body")].offset[4]);
}

TEST(SpineSkeletonJson, TrimmedRegionKeepsItsPlaceInTheRectangle)
{
    // The offset counts from the left and bottom edges of the untrimmed 8 x 8 image, which is why
    // the 5 moves the piece up in the checks below.
    const char* atlasText = "p.png\nsize: 32, 32\nt\n  xy: 0, 0\n  size: 4, 2\n  orig: 8, 8\n  offset: 1, 5\n";
    auto atlas = spAtlas::parse(atlasText, strlen(atlasText), nullptr);
    ASSERT_TRUE(atlas);
    auto data = loadSkeleton(*atlas, R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"t"}],
        "skins":{"default":{"s":{"t":{"width":16,"height":16}}}}})");
    ASSERT_TRUE(data);
    // 8x8 original drawn at 16x16: the 4x2 image starts 1,5 pixels in, so at (-8+2, -8+10).
    const spRegionAttachment& t = data->attachments[0];
    EXPECT_NEAR(-6, t.offset[0], 1e-5);
    EXPECT_NEAR(2, t.offset[1], 1e-5);
    // Indices 4 and 5 are the top-right corner. The 4 x 2 piece is drawn at double size, 8 x 4, so
    // it runs from (-6, 2) to (2, 6).
    EXPECT_NEAR(2, t.offset[4], 1e-5);
    EXPECT_NEAR(6, t.offset[5], 1e-5);
}

TEST(SpineSkeletonJson, RefusesBrokenSkeletonsAndSkipsBrokenParts)
{
    auto atlas = loadAtlas();
    ASSERT_TRUE(atlas);
    // A member without its enclosing braces, so that the cases can append slots, skins or
    // animations to the same two valid bones.
    const std::string bones = R"("bones":[{"name":"root"},{"name":"arm","parent":"root"}])";
    struct Case
    {
        std::string json;
        bool loads;
        const char* logged;  // a skipped part names this in its log line
    } cases[] = {
        {"", false, nullptr},
        {"{\"bones\": [", false, nullptr},                                          // truncated
        {"[1, 2]", false, nullptr},
        {std::string(100000, '[') + std::string(100000, ']'), false, nullptr},      // deep nesting
        {R"({"bones":[]})", false, nullptr},
        {R"({"bones":[{"name":"a","parent":"a"}]})", false, nullptr},               // own parent
        {R"({"bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]})", false, nullptr},  // cycle
        {R"({"bones":[{"name":"a","parent":"zz"}]})", false, nullptr},              // unknown parent
        {R"({"bones":[{"name":"a"},{"name":"a"}]})", false, nullptr},
        {R"({"bones":[{"name":"a","x":"far"}]})", false, nullptr},
        {R"({"bones":[{"name":"a","x":1e300}]})", false, nullptr},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"leg"}]})", false, nullptr},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"arm","color":"red"}]})", false, nullptr},
        // Skipped parts: the rest loads.
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"arm"}],"skins":{"default":{"s":{"x":{"name":"gone"}}}}})", true,
         "\"gone\""},
        {"{" + bones + R"(,"slots":[{"name":"s","bone":"arm"}],"skins":{"default":{"s":{"m":{"type":"mesh"}}}}})", true,
         "\"mesh\""},
        {"{" + bones + R"(,"skins":{"default":{"ghost":{}}}})", true, "\"ghost\""},
        {"{" + bones + R"(,"animations":{"a":{"bones":{"arm":{"rotate":[{"time":-1,"angle":5}]}}}}})", true, "0 to 3600"},
        {"{" + bones + R"(,"animations":{"a":{"bones":{"arm":{"rotate":[{"time":1e9,"angle":5}]}}}}})", true, "\"time\""},
        {"{" + bones + R"(,"animations":{"a":{"bones":{"arm":{"rotate":[{"time":2},{"time":1}]}}}}})", true, "out of order"},
        {"{" + bones + R"(,"animations":{"a":{"bones":{"arm":{"rotate":[{"time":0,"curve":"wobbly"}]}}}}})", true, "curve"},
        {"{" + bones + R"(,"animations":{"a":{"bones":{"leg":{"rotate":[{"time":0}]}}}}})", true, "\"leg\""},
        {"{" + bones + R"(,"animations":{"a":{"drawOrder":[{"time":0,"offsets":[{"slot":"x","offset":1}]}]}}})", true,
         "drawOrder"},
    };
    for (const Case& c : cases) {
        Quiet q;
        std::string error;
        auto data = loadSkeleton(*atlas, c.json, &error);
        // One case is 200,000 brackets long, so failure messages show only the first 120
        // characters.
        std::string shown = c.json.substr(0, 120);
        EXPECT_EQ(c.loads, data != nullptr) << shown << " -> " << error;
        if (!c.loads) {
            EXPECT_FALSE(error.empty()) << shown;
        }
        if (c.logged) {
            EXPECT_TRUE(q.contains(c.logged)) << shown;
            // Exactly one line is expected, so a skipped part must not set off further complaints
            // about the same damage.
            EXPECT_EQ(1u, q.lines()) << shown;
        }
        // One bad key discards its whole timeline, but the animation itself stays. With keys at 2
        // and then 1, the first key isn't kept either. Cases that define no animation "a" pass
        // over this check.
        if (data && data->findAnimation("a")) {
            EXPECT_TRUE(data->findAnimation("a")->timelines.empty()) << shown;
        }
    }
}

namespace {

struct Pose
{
    float time;
    float armX, armY, handX, handY;
};

// Poses the skeleton from scratch at one time and compares the world positions of the arm and the
// hand. Both bones are dereferenced without a check, so the skeleton must contain them.
void expectPose(spSkeleton& skeleton, const spAnimation& anim, const Pose& p, const char* name)
{
    // The order matters: the reset removes what the previous row left in the shared skeleton,
    // apply then sets local values, and only the update turns those into the world positions read
    // below.
    skeleton.setToSetupPose();
    anim.apply(skeleton, p.time, false, 1);
    skeleton.updateWorldTransform();
    const spBone& arm = *skeleton.findBone("arm");
    const spBone& hand = *skeleton.findBone("hand");
    EXPECT_NEAR(p.armX, arm.worldX, 1e-3) << name << " at " << p.time;
    EXPECT_NEAR(p.armY, arm.worldY, 1e-3) << name << " at " << p.time;
    EXPECT_NEAR(p.handX, hand.worldX, 1e-3) << name << " at " << p.time;
    EXPECT_NEAR(p.handY, hand.worldY, 1e-3) << name << " at " << p.time;
}

}  // namespace

TEST(SpineSkeleton, WorldPositionsForEachCurveKind)
{
    auto atlas = loadAtlas();
    auto data = loadSkeleton(*atlas, fixtureJson());
    ASSERT_TRUE(data);
    spSkeleton skeleton(data);
    // Root moves (0,0)->(10,20), the arm (10 along the root) turns 0->90 degrees, the hand sits
    // 20 along the arm. Bezier [1/3, 0, 2/3, 0] is s^3 over a linear time axis: 1/8 at half time.
    const float c = 20 * std::cos(11.25f * 3.14159265f / 180), s = 20 * std::sin(11.25f * 3.14159265f / 180);
    // Halfway through "linear" the root is at (5, 10) and the arm at 45 degrees, so the hand is 20
    // x 0.70711 = 14.14214 further along both axes. "stepped" keeps its first key right up to the
    // time of the next, hence the row at 0.999. For "bezier", one eighth of the move puts the root
    // at (1.25, 2.5) and turns the arm by 11.25 degrees.
    struct Row
    {
        const char* animation;
        Pose pose;
    } table[] = {
        {"linear", {0, 10, 0, 30, 0}},
        {"linear", {0.5f, 15, 10, 15 + 14.14214f, 10 + 14.14214f}},
        {"linear", {1, 20, 20, 20, 40}},
        {"stepped", {0, 10, 0, 30, 0}},
        {"stepped", {0.5f, 10, 0, 30, 0}},
        {"stepped", {0.999f, 10, 0, 30, 0}},
        {"stepped", {1, 20, 20, 20, 40}},
        {"bezier", {0, 10, 0, 30, 0}},
        {"bezier", {0.5f, 11.25f, 2.5f, 11.25f + c, 2.5f + s}},
        {"bezier", {1, 20, 20, 20, 40}},
        {"linear", {7, 20, 20, 20, 40}},  // past the end: the last key holds
    };
    for (const Row& r : table) expectPose(skeleton, *data->findAnimation(r.animation), r.pose, r.animation);

    // Looping wraps time by the duration.
    skeleton.setToSetupPose();
    // 2.5 wraps to 0.5 in the one-second animation, so the root is at 5 and the arm 10 beyond it.
    data->findAnimation("linear")->apply(skeleton, 2.5, true, 1);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(15, skeleton.findBone("arm")->worldX, 1e-3);
}

// The curve's value fraction for a time fraction, against a slow, sure reference (bisection in
// double precision), on the shapes the tools write, flat-middled and steep ones included.
TEST(SpineSkeleton, BezierCurvesGiveTheValueAtTheirTimeFraction)
{
    // One coordinate of a cubic Bezier whose ends are fixed at 0 and 1. The term for the start
    // point is zero and therefore absent.
    auto bezier = [](double s, double c1, double c2) {
        double t = 1 - s;
        return 3 * t * t * s * c1 + 3 * t * s * s * c2 + s * s * s;
    };
    // The x control values all lie between 0 and 1, which keeps time from running backwards along
    // the curve; the y values may go outside, as -0.5 and 1.5 do. For {1, 0, 0, 1} the slope of x
    // is 3(1 - 2s)^2, which is zero at s = 0.5, a hard spot for a solver that divides by the
    // slope.
    struct Shape
    {
        float cx1, cy1, cx2, cy2;
    } shapes[] = {
        {0.25f, 0.1f, 0.25f, 1},  {0.42f, 0, 0.58f, 1}, {1, 0, 0, 1}, {0, 1, 1, 0},
        {0, 0, 0, 0},             {1, 1, 1, 1},         {0.3333333f, 0, 0.6666667f, 0},
        {0.9f, -0.5f, 0.1f, 1.5f}, {0.05f, 0.9f, 0.95f, 0.1f},
    };
    for (const Shape& sh : shapes) {
        spCurve curve;
        curve.type = spCurve::BEZIER;
        curve.cx1 = sh.cx1, curve.cy1 = sh.cy1, curve.cx2 = sh.cx2, curve.cy2 = sh.cy2;
        for (int i = 0; i <= 40; ++i) {
            double percent = i / 40.0, lo = 0, hi = 1;
            // Finds the s at which x equals the time fraction by halving the interval 60 times,
            // which works because x never decreases. The value is then y at that s. With {1/3, 0,
            // 2/3, 0}, x is s itself, so 0.5 gives 0.125.
            for (int k = 0; k < 60; ++k) (bezier((lo + hi) / 2, sh.cx1, sh.cx2) < percent ? lo : hi) = (lo + hi) / 2;
            double expected = bezier((lo + hi) / 2, sh.cy1, sh.cy2);
            EXPECT_NEAR(expected, curve.apply((float)percent), 1e-4)
                << sh.cx1 << "," << sh.cy1 << "," << sh.cx2 << "," << sh.cy2 << " at " << percent;
        }
    }
}

TEST(SpineSkeleton, ScaleColourAttachmentAndDrawOrderTimelines)
{
    auto atlas = loadAtlas();
    auto data = loadSkeleton(*atlas, fixtureJson());
    ASSERT_TRUE(data);
    spSkeleton skeleton(data);
    const spAnimation& misc = *data->findAnimation("misc");
    EXPECT_EQ(data->findAttachment(2, "fist"), skeleton.slots[2].attachment);

    struct Row
    {
        float time;
        float handX;
        float armAlpha;
        const char* handAttachment;  // null: hidden
        int firstDrawn;
    } table[] = {
        {0, 30, 1, "fist", 0},
        {0.5f, 40, 0.75f, "fist2", 0},   // arm scale 1.5: the hand is 30 along it
        {1, 50, 0.5f, "fist2", 1},       // body moved two places up: arm drawn first
        {1.5f, 50, 0.25f, nullptr, 0},   // setup order again, hand hidden
    };
    for (const Row& r : table) {
        // Every row starts from the setup pose, so hidden attachments and changed draw orders
        // don't carry over from the row before.
        skeleton.setToSetupPose();
        misc.apply(skeleton, r.time, false, 1);
        skeleton.updateWorldTransform();
        EXPECT_NEAR(r.handX, skeleton.findBone("hand")->worldX, 1e-3) << r.time;
        EXPECT_NEAR(r.armAlpha, skeleton.slots[1].color.a, 1e-4) << r.time;
        // Red and alpha fall together in this animation, so one column of the table serves both.
        EXPECT_NEAR(r.armAlpha, skeleton.slots[1].color.r, 1e-4) << r.time;
        // A slot stores an index into the data's attachments, and -1 means it shows nothing.
        int expected = r.handAttachment ? data->findAttachment(2, r.handAttachment) : -1;
        EXPECT_EQ(expected, skeleton.slots[2].attachment) << r.time;
        EXPECT_EQ(r.firstDrawn, skeleton.drawOrder[0]) << r.time;
    }
    skeleton.setToSetupPose();
    misc.apply(skeleton, 1, false, 1);
    // Slot 0 moves two places up from the setup order 0, 1, 2, and the others close the gap
    // without changing their own order.
    EXPECT_EQ((std::vector<int>{1, 2, 0}), skeleton.drawOrder);

    // Vertices follow the bone: the arm's 20 x 8 rectangle after a quarter turn.
    skeleton.setToSetupPose();
    data->findAnimation("linear")->apply(skeleton, 1, false, 1);
    skeleton.updateWorldTransform();
    float v[8];
    skeleton.computeVertices(skeleton.slots[1], *skeleton.attachmentOf(skeleton.slots[1]), v);
    // The arm is at (20, 20) and turned by 90 degrees, so a local corner (x, y) lands at (20 - y,
    // 20 + x). Corner (0, -4) becomes (24, 20), and (20, 4) becomes (16, 40).
    const float expected[8] = {24, 20, 16, 20, 16, 40, 24, 40};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(expected[i], v[i], 1e-4) << i;

    // Passing null is a valid request to empty the slot, so it returns true; false is kept for a
    // slot or attachment name that can't be found.
    EXPECT_TRUE(skeleton.setAttachment("hand", nullptr));
    EXPECT_EQ(nullptr, skeleton.attachmentOf(skeleton.slots[2]));
    EXPECT_FALSE(skeleton.setAttachment("hand", "body"));  // not in that slot's skin entry
    EXPECT_FALSE(skeleton.setAttachment("tail", "fist"));
}

TEST(SpineSkeleton, RotationTakesTheShorterWay)
{
    auto atlas = loadAtlas();
    auto data = loadSkeleton(*atlas, R"({"bones":[{"name":"root","rotation":10}],"animations":{"turn":{"bones":{
        "root":{"rotate":[{"time":0,"angle":170},{"time":1,"angle":-170}]}}}}})");
    ASSERT_TRUE(data);
    spSkeleton skeleton(data);
    // A new skeleton already stands in its setup pose, so no reset is needed. The world update is
    // left out too, because the check reads the bone's local rotation.
    data->findAnimation("turn")->apply(skeleton, 0.5, false, 1);
    // 170 -> -170 goes through 180, not through 0; plus the setup rotation of 10.
    EXPECT_NEAR(190, skeleton.bones[0].rotation, 1e-3);
}
