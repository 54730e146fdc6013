/*
 * Exercises SkeletonAnimation as a node in a running scene, from loading and sharing files to
 * playback events, colour, transforms, lifetime and batching. The fixture adds the sample folder
 * to the search path, starts a scene and replaces the renderer with one that keeps vertices; a
 * test then steps frames and inspects what the last one drew. A step lasts 1/60 s, so the expected
 * times come from frame counts: 30 steps make 0.5 s. The last test uses its own harness, which
 * draws pixels, and compares them with a stored image.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "../engine_test_util.h"
#include "cocos2d.h"
#include "platform/CCFileUtils.h"
#include "spine/AnimationState.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonAnimation.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using spine::SkeletonAnimation;

namespace {

// Ends in a slash, so a file name can be appended directly.
const std::string kSamples = std::string(TARNELS_SOURCE_DIR) + "/Resources/spine/";

// Keeps every vertex drawn, where the recording renderer keeps one summary per call.
class VertexCapture : public CCRecordingRenderer
{
public:
    struct Call
    {
        CCRenderHandle texture;
        ccBlendFunc blend;
        std::vector<CCRenderVertex> vertices;
        int indexCount;
    };
    std::vector<Call> calls;

    void drawTriangles(CCRenderHandle texture, const CCRenderVertex* vertices, int vertexCount,
                       const unsigned short*, int indexCount, const ccBlendFunc& blend) override
    {
        // Copies the vertices, since the arguments are a bare pointer and a count and the tests
        // read them long after the call.
        calls.push_back({texture, blend, std::vector<CCRenderVertex>(vertices, vertices + vertexCount), indexCount});
    }
    // Each frame starts from an empty list, so a test sees the latest frame and not a sum of
    // several.
    void beginFrame(int, int) override { calls.clear(); }

    size_t vertexCount() const
    {
        size_t n = 0;
        for (const Call& c : calls) n += c.vertices.size();
        return n;
    }
    CCRect bounds() const
    {
        // Starts inside out so that the first vertex replaces all four limits. With nothing drawn
        // the limits stay that way and the size comes out negative, so check for vertices first
        // where that can happen.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Call& c : calls)
            for (const CCRenderVertex& v : c.vertices) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
        return CCRect(x0, y0, x1 - x0, y1 - y0);
    }
};

class SpineNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCFileUtils::sharedFileUtils()->addSearchPath(kSamples.c_str());
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        h.step(1);  // the scene starts running at the end of its first frame
        CCRenderBackend::setCurrent(&capture);
    }
    // The capture is a member of the fixture and is destroyed with it, so the harness's own
    // renderer has to be current again before that.
    void TearDown() override { CCRenderBackend::setCurrent(&h.renderer()); }

    // Loads the pair of files with this base name and puts the figure in the scene at (300, 200),
    // the point that the position checks count from. The scene then keeps it alive across frames.
    // A failed load returns null and adds nothing.
    SkeletonAnimation* figure(const char* name = "hero0001")
    {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile((std::string(name) + ".json").c_str(),
                                                                    (std::string(name) + ".atlas").c_str(), 1.0f);
        if (node) {
            node->setPosition(ccp(300, 200));
            scene->addChild(node);
        }
        return node;
    }

    testkit::Harness h;
    VertexCapture capture;
    CCScene* scene = nullptr;
};

}  // namespace

TEST_F(SpineNodeTest, EverySampleLoadsWithTheAnimationsTheGamePlays)
{
    // The names shared by the three heroes and the monster in the table.
    const std::vector<std::string> moves = {"idle", "attack", "die", "win", "hit", "jump", "run", "attack2"};
    struct Row
    {
        const char* name;
        std::vector<std::string> animations;
    } table[] = {
        {"hero0001", moves},
        {"hero0002", moves},
        {"hero0003", moves},
        {"monster0001", moves},
        {"scene0007", {"idle", "die1", "jump", "relive", "die2"}},
        {"scene0044", {"idle1", "attack1", "idle2", "jump", "attack2"}},
        {"scene0063", {"drop1", "idle1", "drop2", "idle2", "jump2", "jump1", "attack", "relive"}},
        {"loading", {"play"}},
        {"animation0042", {"loading"}},
        {"round", {"play", "play2"}},
        {"aim", {"play", "play2"}},
    };
    for (const Row& r : table) {
        SkeletonAnimation* node = figure(r.name);
        ASSERT_TRUE(node) << r.name;
        for (const std::string& a : r.animations) {
            // A null entry means that the skeleton has no animation of this name, so the assertion
            // catches a sample exported without it.
            spine::spTrackEntry* e = node->setAnimation(0, a.c_str(), false);
            ASSERT_TRUE(e) << r.name << " " << a;
            EXPECT_GT(e->endTime, 0) << r.name << " " << a;
            EXPECT_LE(e->endTime, 3.0f) << r.name << " " << a;
        }
    }
    // One-shot effects are removed 2 s after they start: each "play" ends before that.
    const char* effects[] = {"xiaoshi", "zhuzibaozha", "selfboom", "explode", "brokeshield", "xixuegongji",
                             "xixuebeiji", "jianshang", "shanbi", "fuhuo", "huifu", "zhuzihuifu", "gold_drop", "juji",
                             "fushi", "jinengshifang", "lvup", "eff_star", "flamespread1", "flamespread2", "doupeng",
                             "gethero", "jingu", "eff_wind", "zhuanguang_win", "zhaohuan", "meihuo", "jinzhongzhao",
                             "finger", "circle", "smog", "darkballgongji", "darkballbeiji", "toutianhuanri"};
    for (const char* name : effects) {
        SkeletonAnimation* node = figure(name);
        ASSERT_TRUE(node) << name;
        spine::spTrackEntry* e = node->setAnimation(0, "play", false);
        ASSERT_TRUE(e) << name;
        EXPECT_GT(e->endTime, 0) << name;
        // circle is excused from the upper limit but must still have a positive length.
        if (std::string(name) != "circle") {
            EXPECT_LE(e->endTime, 2.0f) << name;
        }
    }
    // The log is not cleared between figures, so this covers all the samples loaded above.
    EXPECT_FALSE(h.logContains("skipped")) << "the samples use only what the runtime reads";
}

TEST_F(SpineNodeTest, MissingOrDamagedFilesGiveNullAndOneLogLine)
{
    testkit::TempDir dir;
    // About the least that can be shown: one bone, one slot, one picture and an empty animation.
    // The damaged variants below are made from it.
    std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"dot"}],
        "skins":{"default":{"s":{"dot":{"width":8,"height":8}}}},"animations":{"play":{}}})";
    ASSERT_TRUE(dir.write("ok.json", json));
    ASSERT_TRUE(dir.write("ok.atlas", "\nspine_effects.png\nsize: 160, 256\ndot\n  xy: 1, 1\n  size: 4, 4\n"));
    ASSERT_TRUE(dir.write("truncated.json", json.substr(0, json.size() / 2)));
    ASSERT_TRUE(dir.write("empty.json", ""));
    ASSERT_TRUE(dir.write("bad.atlas", "page.png\nr\n  xy: one, two\n"));
    ASSERT_TRUE(dir.write("nopage.atlas", "\nabsent.png\nsize: 4, 4\n"));
    // The atlas finds its page image beside it.
    {
        unsigned long n = 0;
        // The bytes come back as an array that the caller owns, with its length in n; hence the
        // delete[] after the copy.
        unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData((kSamples + "spine_effects.png").c_str(), "rb", &n);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(dir.write("spine_effects.png", std::string((char*)bytes, n)));
        delete[] bytes;
    }
    // The undamaged pair must load first; otherwise the failures below could come from the base
    // files and not from the damage.
    ASSERT_TRUE(SkeletonAnimation::createWithFile(dir.file("ok.json").c_str(), dir.file("ok.atlas").c_str(), 1));
    // Nested one level past the JSON readers' limit, otherwise whole.
    ASSERT_TRUE(dir.write("deep.json", "{\"bones\":[{\"name\":\"root\"}],\"x\":" + std::string(200, '[') +
                                           std::string(200, ']') + "}"));

    struct Row
    {
        std::string json, atlas;
        // Text that the one log line has to contain, either the name of the file at fault or the
        // kind of error.
        const char* logged;
    } table[] = {
        {"nothing.json", "xiaoshi.atlas", "nothing.json"},
        {"xiaoshi.json", "nothing.atlas", "nothing.atlas"},
        {dir.file("truncated.json"), dir.file("ok.atlas"), "JSON error"},
        {dir.file("deep.json"), dir.file("ok.atlas"), "nests deeper than 200 levels"},
        {dir.file("empty.json"), dir.file("ok.atlas"), "empty.json"},
        {dir.file("ok.json"), dir.file("bad.atlas"), "cannot read"},
        {dir.file("ok.json"), dir.file("nopage.atlas"), "absent.png"},
    };
    for (const Row& r : table) {
        // Cleared for each row, so the line found below belongs to this call.
        CCConsoleCapture::clear();
        EXPECT_EQ(nullptr, SkeletonAnimation::createWithFile(r.json.c_str(), r.atlas.c_str(), 1)) << r.json;
        std::vector<std::string> mine;
        for (const std::string& l : h.logLines())
            if (l.find("SkeletonAnimation::createWithFile") != std::string::npos) mine.push_back(l);
        ASSERT_EQ(1u, mine.size()) << r.json << " " << r.atlas;
        EXPECT_NE(std::string::npos, mine[0].find(r.logged)) << mine[0];
        // With a missing page image other parts of the engine may log as well, so the total is
        // checked for the other rows only.
        if (r.logged != std::string("absent.png")) {
            EXPECT_EQ(1u, h.logLines().size()) << r.json;
        }
    }
    EXPECT_EQ(nullptr, SkeletonAnimation::createWithFile(nullptr, "xiaoshi.atlas"));

    // A missing file is named once, however often an effect asks for it again.
    CCConsoleCapture::clear();
    // Both nothing files were already reported by the table above, so they stay silent here. The
    // two again files are new and get one line each in three rounds, which makes the two lines
    // expected below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nullptr, SkeletonAnimation::createWithFile("nothing.json", "xiaoshi.atlas", 1));
        EXPECT_EQ(nullptr, SkeletonAnimation::createWithFile("xiaoshi.json", "nothing.atlas", 1));
        EXPECT_EQ(nullptr, SkeletonAnimation::createWithFile("again.json", "xiaoshi.atlas", 1));
        EXPECT_EQ(nullptr, SkeletonAnimation::createWithFile("xiaoshi.json", "again.atlas", 1));
    }
    std::vector<std::string> again;
    for (const std::string& l : h.logLines())
        if (l.find("SkeletonAnimation::createWithFile") != std::string::npos) again.push_back(l);
    ASSERT_EQ(2u, again.size());
    EXPECT_NE(std::string::npos, again[0].find("again.json")) << again[0];
    EXPECT_NE(std::string::npos, again[1].find("again.atlas")) << again[1];
    // The program carries on: frames still run.
    h.step(2);
}

// Effects made many times from the same files share one reading of them; a file that changed
// on disk is read again, and each figure still plays on its own.
TEST_F(SpineNodeTest, FiguresFromTheSameFilesShareTheirReadingUntilAFileChanges)
{
    testkit::TempDir dir;
    // The animation's name is the one thing that varies, so asking for it shows which version of
    // the file a figure was made from.
    auto json = [](const char* animation) {
        return std::string(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"dot"}],)"
                           R"("skins":{"default":{"s":{"dot":{"width":8,"height":8}}}},"animations":{")") +
               animation + R"(":{}}})";
    };
    ASSERT_TRUE(dir.write("fx.json", json("play")));
    ASSERT_TRUE(dir.write("fx.atlas", "\nspine_effects.png\nsize: 160, 256\ndot\n  xy: 1, 1\n  size: 4, 4\n"));
    {
        unsigned long n = 0;
        unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData((kSamples + "spine_effects.png").c_str(), "rb", &n);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(dir.write("spine_effects.png", std::string((char*)bytes, n)));
        delete[] bytes;
    }
    // Makes a new figure from the same two paths on each call; whether the files are read again is
    // up to the code under test.
    auto make = [&] { return SkeletonAnimation::createWithFile(dir.file("fx.json").c_str(), dir.file("fx.atlas").c_str(), 1); };
    SkeletonAnimation* a = make();
    SkeletonAnimation* b = make();
    ASSERT_TRUE(a && b);
    // The data must be the same object, while each figure has its own skeleton. Starting an
    // animation on one must therefore leave the other's track empty.
    EXPECT_EQ(&a->getSkeleton()->data(), &b->getSkeleton()->data());
    EXPECT_NE(a->getSkeleton(), b->getSkeleton());
    ASSERT_TRUE(a->setAnimation(0, "play", false));
    EXPECT_FALSE(b->getCurrent(0));

    // The new name is one character longer, so the file's size changes along with its content.
    ASSERT_TRUE(dir.write("fx.json", json("burst")));
    SkeletonAnimation* c = make();
    ASSERT_TRUE(c);
    // Comparing addresses is sound here because the first figure is still alive and holds the old
    // data, so its memory can't have been reused.
    EXPECT_NE(&a->getSkeleton()->data(), &c->getSkeleton()->data());
    EXPECT_TRUE(c->setAnimation(0, "burst", false));
    // The figures made before keep what they were made from.
    EXPECT_TRUE(b->setAnimation(0, "play", false));

    // Purged with the engine's caches, the files are read again and the figures still draw.
    CCDirector::sharedDirector()->purgeCachedData();
    // The files are the same as for the previous figure, so a different data object can come only
    // from the purge.
    SkeletonAnimation* d = make();
    ASSERT_TRUE(d);
    EXPECT_NE(&c->getSkeleton()->data(), &d->getSkeleton()->data());
    // One figure from before the purge and one from after it are drawn together, which shows that
    // the older one still has what it needs.
    scene->addChild(a);
    scene->addChild(d);
    h.step(2);
}

// Files that have not changed for a while are not read again for each figure: their stamps are
// asked once a frame. A file written again (another time) is read again the next frame.
TEST_F(SpineNodeTest, SettledFilesAreAskedOnceAFrameAndReadAgainWhenWrittenAgain)
{
    testkit::TempDir dir;
    auto json = [](const char* animation) {
        return std::string(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"dot"}],)"
                           R"("skins":{"default":{"s":{"dot":{"width":8,"height":8}}}},"animations":{")") +
               animation + R"(":{}}})";
    };
    // Sets a file's access and modification times to the given number of seconds ago, so a test
    // can have an old file without waiting.
    auto age = [&](const char* name, long long agoSeconds) {
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= agoSeconds;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0);
    };
    ASSERT_TRUE(dir.write("fx.json", json("play")));
    ASSERT_TRUE(dir.write("fx.atlas", "\nspine_effects.png\nsize: 160, 256\ndot\n  xy: 1, 1\n  size: 4, 4\n"));
    {
        unsigned long n = 0;
        unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData((kSamples + "spine_effects.png").c_str(), "rb", &n);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(dir.write("spine_effects.png", std::string((char*)bytes, n)));
        delete[] bytes;
    }
    // A minute old, so both files count as settled from the first reading on.
    age("fx.json", 60);
    age("fx.atlas", 60);
    auto make = [&] { return SkeletonAnimation::createWithFile(dir.file("fx.json").c_str(), dir.file("fx.atlas").c_str(), 1); };
    SkeletonAnimation* a = make();
    ASSERT_TRUE(a);
    scene->addChild(a);  // kept past the frame

    ASSERT_TRUE(dir.write("fx.json", json("burst")));
    // Thirty seconds is still old enough to be settled but differs from the earlier sixty, so the
    // stamp gives the change away once it is asked for.
    age("fx.json", 30);
    SkeletonAnimation* same = make();  // this frame: the stamps are not asked again
    ASSERT_TRUE(same);
    EXPECT_EQ(&a->getSkeleton()->data(), &same->getSkeleton()->data());
    h.step(1);
    // The step started a new frame, so the stamp is asked again and the file is read anew. The
    // first figure is still in the scene, which keeps the old data alive for the comparison.
    SkeletonAnimation* next = make();
    ASSERT_TRUE(next);
    EXPECT_NE(&a->getSkeleton()->data(), &next->getSkeleton()->data());
    EXPECT_TRUE(next->setAnimation(0, "burst", false));

    ASSERT_EQ(remove(dir.file("fx.atlas").c_str()), 0);
    h.step(1);
    // A reading that is still held must not stand in for a file that has gone.
    EXPECT_FALSE(make());
}

TEST_F(SpineNodeTest, NonLoopingAnimationCompletesOnItsLastFrameUnderTheDirector)
{
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node);
    std::vector<std::pair<int, spine::spEventType>> events;
    int frame = 0;
    // Captures the counter by reference, so each event is recorded with the frame in which it
    // came. Events raised before any step carry 0.
    node->setAnimationListener([&](int, spine::spEventType type, int) { events.push_back({frame, type}); });
    spine::spTrackEntry* attack = node->setAnimation(0, "attack", false);
    ASSERT_TRUE(attack);
    EXPECT_FLOAT_EQ(0.6f, attack->endTime);
    // At 1/60 s a frame, 0.25 s is 15 frames. The switch therefore falls on frame 15, with the end
    // of attack before the start of idle and no completion for either.
    spine::spTrackEntry* idle = node->addAnimation(0, "idle", true, 0.25f);  // 0.25 s after attack starts
    ASSERT_TRUE(idle);
    for (frame = 1; frame <= 60; ++frame) h.step(1);
    // The attack is cut short by the queued idle, whose first pass ends after this window.
    std::vector<std::pair<int, spine::spEventType>> expected = {
        {0, spine::SP_ANIMATION_START}, {15, spine::SP_ANIMATION_END}, {15, spine::SP_ANIMATION_START}};
    EXPECT_EQ(expected, events);
    EXPECT_EQ(idle, node->getCurrent(0));

    // The loop left the counter at 61, so an event raised directly by this call carries that
    // number. The search below looks for the completion alone and passes over such events.
    events.clear();
    node->setAnimation(0, "attack", false);
    for (frame = 1; frame <= 40; ++frame) h.step(1);
    ASSERT_FALSE(events.empty());
    auto complete = std::find_if(events.begin(), events.end(), [](const std::pair<int, spine::spEventType>& e) {
        return e.second == spine::SP_ANIMATION_COMPLETE;
    });
    ASSERT_NE(events.end(), complete);
    EXPECT_EQ(36, complete->first);  // 0.6 s
}

TEST_F(SpineNodeTest, TimeScaleFreezesAndSlows)
{
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node);
    spine::spTrackEntry* e = node->setAnimation(0, "idle", true);
    h.step(30);
    EXPECT_NEAR(0.5, e->time, 1e-4);
    // A scale of zero must stop the track without removing it, so 30 more frames leave the time at
    // 0.5.
    node->timeScale = 0;
    h.step(30);
    EXPECT_NEAR(0.5, e->time, 1e-4);
    capture.calls.clear();
    h.step(1);
    // A copy, because the next frame empties the captured list.
    std::vector<VertexCapture::Call> frozen = capture.calls;
    h.step(1);
    ASSERT_EQ(frozen.size(), capture.calls.size());
    // Compared exactly, since the same track time has to give the same pose to the last bit.
    EXPECT_EQ(frozen[0].vertices[0].x, capture.calls[0].vertices[0].x);
    node->timeScale = 0.5f;
    // Thirty frames at half speed add 0.25 s to the 0.5 s already played.
    h.step(30);
    EXPECT_NEAR(0.75, e->time, 1e-4);
}

TEST_F(SpineNodeTest, FadeOutTakesTheWholeFigureToZeroAndTintColoursEverySlot)
{
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node);
    node->setAnimation(0, "idle", true);
    h.step(1);
    ASSERT_GT(capture.vertexCount(), 0u);
    // The alpha of each vertex in drawing order, taken at full opacity. Slots may have alphas of
    // their own, so the faded frame is compared vertex by vertex and not with one fixed value.
    std::vector<GLubyte> fullAlpha;
    for (const auto& c : capture.calls)
        for (const auto& v : c.vertices) fullAlpha.push_back(v.color.a);

    // An interval action takes its first step on the frame after it starts, as in the engine.
    node->runAction(CCFadeOut::create(2.0f));
    // One step to start the action and 60 to run it: 1 s of the 2 s fade, so half the opacity. The
    // tolerance of 2 allows for rounding to whole colour steps.
    h.step(61);
    size_t i = 0;
    for (const auto& c : capture.calls)
        for (const auto& v : c.vertices) {
            // Guards the index in case the faded frame draws more vertices than the first one did.
            ASSERT_LT(i, fullAlpha.size());
            EXPECT_NEAR(fullAlpha[i++] / 2.0, v.color.a, 2.0);
        }
    h.step(60);
    EXPECT_EQ(0, node->getOpacity());
    // At zero opacity the figure must send no vertices at all, not merely transparent ones.
    EXPECT_EQ(0u, capture.vertexCount()) << "nothing left to see";

    // Revival undoes the fade: stop the actions, full opacity.
    node->stopAllActions();
    node->setOpacity(255);
    node->runAction(CCTintTo::create(0.5f, 83, 145, 240));
    // Again one step to start and 30 to run, which completes the 0.5 s tint.
    h.step(31);
    ASSERT_GT(capture.vertexCount(), 0u);
    // Every vertex is its slot's colour times the tint: none can exceed the tint.
    for (const auto& c : capture.calls)
        for (const auto& v : c.vertices) {
            EXPECT_LE(v.color.r, 83);
            EXPECT_LE(v.color.g, 145);
            EXPECT_LE(v.color.b, 240);
        }
    // The sword's slot is white: it shows the tint itself.
    bool tintSeen = false;
    // Looks for at least one vertex with exactly the tint. The limits above alone would also pass
    // for a figure drawn black.
    for (const auto& c : capture.calls)
        for (const auto& v : c.vertices) tintSeen |= (v.color.r == 83 && v.color.g == 145 && v.color.b == 240);
    EXPECT_TRUE(tintSeen);
}

TEST_F(SpineNodeTest, PositionScaleMirrorAndRemoval)
{
    SkeletonAnimation* node = figure();
    ASSERT_TRUE(node);
    node->setAnchorPoint(ccp(0.5f, 0.5f));  // no content size: the root stays at the position
    h.step(1);
    CCRect normal = capture.bounds();
    EXPECT_NEAR(300, normal.getMidX(), 40);
    EXPECT_NEAR(200, normal.getMinY(), 12);  // the feet (and their shadow) at the position

    node->setScaleX(-1);
    h.step(1);
    CCRect mirrored = capture.bounds();
    // Mirroring about x = 300 sends x to 600 - x, so the two edges trade places: a figure from 280
    // to 330 would then reach from 270 to 320.
    EXPECT_NEAR(600 - normal.getMaxX(), mirrored.getMinX(), 0.01);
    EXPECT_NEAR(600 - normal.getMinX(), mirrored.getMaxX(), 0.01);
    EXPECT_NEAR(normal.size.height, mirrored.size.height, 0.01);

    // Sets both axes and so also undoes the mirroring from before. The height is compared with the
    // unscaled first frame.
    node->setScale(2);
    h.step(1);
    EXPECT_NEAR(normal.size.height * 2, capture.bounds().size.height, 0.01);

    // The game removes one-shot effects after a delay.
    node->runAction(CCSequence::create(CCDelayTime::create(0.5f), CCRemoveSelf::create(), NULL));
    // Thirty frames cover the 0.5 s delay and one more lets the action start, after which the node
    // is gone from the scene and from the drawing.
    h.step(31);
    EXPECT_EQ(0u, scene->getChildrenCount());
    EXPECT_EQ(0u, capture.vertexCount());
}

TEST_F(SpineNodeTest, AFigureNeverAddedIsFreedWithTheFrame)
{
    // The game discards a figure when it has nowhere to put it.
    SkeletonAnimation* lost = SkeletonAnimation::createWithFile("xiaoshi.json", "xiaoshi.atlas", 1);
    ASSERT_TRUE(lost);
    // Takes a reference for the test, so the figure can still be looked at after the frame has
    // drained the pool. A count of 1 afterwards means that the creation reference is gone and
    // nothing else took one.
    lost->retain();
    h.step(1);
    EXPECT_EQ(1u, lost->retainCount()) << "nothing but this test holds it";
    lost->release();

    // Off the scene it stops; back on, it goes on from where it was.
    SkeletonAnimation* node = figure();
    spine::spTrackEntry* e = node->setAnimation(0, "idle", true);
    h.step(6);
    // Keeps the figure, and with it the track entry read below, alive while it has no parent.
    node->retain();
    // Removal without cleanup keeps the node's actions and scheduled updates, paused, so it can go
    // on later.
    node->removeFromParentAndCleanup(false);
    h.step(6);
    EXPECT_NEAR(0.1, e->time, 1e-4);
    scene->addChild(node);
    // The scene holds the figure again by now, so the test's own reference can go.
    node->release();
    h.step(6);
    // Six frames before the removal and six after the return make 0.2 s; the six spent off the
    // scene do not count.
    EXPECT_NEAR(0.2, e->time, 1e-4);
}

// Neighbouring slots with the same page and blend go out in one call, but drawing order comes
// first. The additive slots on either side of the normal one therefore stay in separate calls.
TEST_F(SpineNodeTest, SlotsShareDrawCallsByPageAndBlend)
{
    SkeletonAnimation* node = figure("xiaoshi");
    ASSERT_TRUE(node);
    node->setAnimation(0, "play", false);
    h.step(1);
    // glow (additive), ring (normal), six sparks (additive): three runs.
    ASSERT_EQ(3u, capture.calls.size());
    EXPECT_EQ((GLenum)GL_ONE, capture.calls[0].blend.dst);
    EXPECT_EQ((GLenum)GL_ONE_MINUS_SRC_ALPHA, capture.calls[1].blend.dst);
    EXPECT_EQ((GLenum)GL_ONE, capture.calls[2].blend.dst);
    // A slot is a quad of 4 vertices and two triangles, so six sparks make 24 vertices and 36
    // indices.
    EXPECT_EQ(6u * 4, capture.calls[2].vertices.size());
    EXPECT_EQ(6 * 6, capture.calls[2].indexCount);
    EXPECT_NE(0u, capture.calls[0].texture);
}

// Stands outside the fixture because that one replaces the renderer with a recorder, while this
// test needs real pixels from its own small harness.
TEST(SpineNodePixels, SampleHeroHalfASecondIntoItsAttack)
{
    testkit::Harness h(1, 200, 170, testkit::Harness::kPixels);
    CCFileUtils::sharedFileUtils()->addSearchPath(kSamples.c_str());
    CCScene* scene = CCScene::create();
    // An opaque background gives the figure's soft edges a known colour to blend with, which the
    // stored image depends on.
    scene->addChild(CCLayerColor::create(ccc4(70, 80, 90, 255)));
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    SkeletonAnimation* hero = SkeletonAnimation::createWithFile("hero0001.json", "hero0001.atlas", 1);
    ASSERT_TRUE(hero);
    hero->setPosition(ccp(80, 20));
    scene->addChild(hero);
    hero->setAnimation(0, "attack", false);
    // Half a second lies inside the 0.6 s attack, so the picture catches the hero in mid-movement.
    // The time check below separates a wrong clock from wrong drawing.
    h.step(30);
    EXPECT_NEAR(0.5, hero->getCurrent(0)->time, 1e-4);
    enginetest::expectGolden(enginetest::grab(h), "spine_hero0001_attack_0.5s");
}
