#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_test_util.h"
#include "solid_texture.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// A panel that caches its static children: a and b (one run), a live sprite, then c (a run of
// its own), over an opaque ground drawn by the scene.
struct Panel
{
    testkit::Harness h;
    CCNode* panel;
    CCSprite *a, *b, *live, *c;

    explicit Panel(testkit::Harness::Drawing drawing = testkit::Harness::kRecorded) : h(1, 160, 120, drawing)
    {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        CCSprite* ground = CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(30, 60, 90, 255)));
        ground->setAnchorPoint(CCPointZero);
        ground->setScale(40);
        scene->addChild(ground);
        panel = CCNode::create();
        panel->setPosition(ccp(10, 5));
        scene->addChild(panel);
        a = add(ccc4(250, 20, 20, 160), ccp(30, 30));
        b = add(ccc4(20, 250, 20, 100), ccp(45, 40));
        live = add(ccc4(240, 240, 240, 255), ccp(80, 60));
        live->setDrawnLive(true);
        c = add(ccc4(20, 20, 250, 200), ccp(100, 40));
        panel->setCachesStaticChildren(true);
        h.step(3);  // changed, quiet (pictures made), drawn from pictures
    }
    CCSprite* add(ccColor4B color, CCPoint at)
    {
        CCSprite* s = CCSprite::createWithTexture(enginetest::solidTexture(20, 16, color));
        s->setPosition(at);
        panel->addChild(s);
        return s;
    }
    unsigned int handleOf(CCSprite* s) { return s->getTexture()->getRenderHandle(); }
};

struct Draw
{
    unsigned int texture, target;
    float x, y, w, h;
    int r, g, b, a;
    bool operator==(const Draw& o) const
    {
        return texture == o.texture && target == o.target && x == o.x && y == o.y && w == o.w && h == o.h &&
               r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// The frame's draws into the frame itself, in order.
std::vector<Draw> frameDraws(testkit::Harness& h)
{
    std::vector<Draw> out;
    for (const CCDrawRecord& d : h.drawList()) {
        if (d.target != 0) continue;
        out.push_back(Draw{d.texture, d.target, d.bounds.origin.x, d.bounds.origin.y, d.bounds.size.width,
                           d.bounds.size.height, d.color.r, d.color.g, d.color.b, d.color.a});
    }
    return out;
}

}  // namespace

TEST(CCDrawCacheTest, RunsAroundALiveChildAreDrawnFromOnePictureEach)
{
    Panel p;
    EXPECT_EQ(p.panel->drawCachePictureCount(), 2u);
    std::vector<Draw> draws = frameDraws(p.h);
    // The ground, the picture of a and b, the live sprite, the picture of c: z-order kept.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_NE(draws[1].texture, p.handleOf(p.a));
    EXPECT_NE(draws[1].texture, p.handleOf(p.b));
    EXPECT_EQ(draws[2].texture, p.handleOf(p.live));
    EXPECT_NE(draws[3].texture, p.handleOf(p.c));
    // The live sprite moving every frame keeps the pictures.
    p.live->runAction(CCMoveBy::create(1.0f, ccp(30, 0)));
    p.h.step(5);
    EXPECT_EQ(frameDraws(p.h).size(), 4u);
    EXPECT_EQ(p.panel->drawCachePictureCount(), 2u);
}

// Whatever changes what a node under the panel draws shows in the very next frame: that frame
// draws what the same tree draws with no pictures at all. Then the pictures come back.
TEST(CCDrawCacheTest, AChangeShowsInTheNextFrame)
{
    struct Case
    {
        const char* name;
        std::function<void(Panel&)> change;
    };
    const std::vector<Case> cases = {
        {"position", [](Panel& p) { p.a->setPosition(ccp(33, 31)); }},
        {"rotation", [](Panel& p) { p.b->setRotation(30); }},
        {"scale", [](Panel& p) { p.c->setScale(1.5f); }},
        {"hidden", [](Panel& p) { p.a->setVisible(false); }},
        {"opacity", [](Panel& p) { p.b->setOpacity(90); }},
        {"colour", [](Panel& p) { p.c->setColor(ccc3(10, 200, 30)); }},
        {"texture", [](Panel& p) { p.a->setTexture(enginetest::solidTexture(20, 16, ccc4(1, 2, 3, 255))); }},
        {"texture rect", [](Panel& p) { p.b->setTextureRect(CCRectMake(0, 0, 8, 8)); }},
        {"flip", [](Panel& p) { p.c->setFlipX(true); }},
        {"texture content",
         [](Panel& p) {
             std::vector<unsigned char> px(20 * 16 * 4, 77);
             p.a->getTexture()->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 20, 16, CCSizeMake(20, 16));
         }},
        {"child added", [](Panel& p) { p.a->addChild(CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(9, 9, 9, 255)))); }},
        {"child removed", [](Panel& p) { p.c->removeFromParent(); }},
        {"reordered", [](Panel& p) { p.panel->reorderChild(p.c, -1); }},
        {"live no more", [](Panel& p) { p.live->setDrawnLive(false); p.live->setPosition(ccp(81, 60)); }},
        {"action", [](Panel& p) { p.b->runAction(CCMoveBy::create(0.5f, ccp(20, 10))); }},
        {"panel moved", [](Panel& p) { p.panel->setPosition(ccp(12, 7)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Panel p;
        ASSERT_EQ(p.panel->drawCachePictureCount(), 2u);
        k.change(p);
        p.h.step(1);
        std::vector<Draw> cached = frameDraws(p.h);
        p.panel->setCachesStaticChildren(false);
        if (std::string(k.name) == "action") p.b->stopAllActions();
        p.h.step(1);
        if (std::string(k.name) != "action") {
            EXPECT_EQ(cached, frameDraws(p.h));
        }
        // Left alone, the panel is drawn from pictures again after one quiet frame.
        p.panel->setCachesStaticChildren(true);
        p.h.step(3);
        EXPECT_GT(p.panel->drawCachePictureCount(), 0u);
    }
}

// A texture made or let go elsewhere (a count-down's label makes a new picture of its text every
// second and lets the old one go) changes nothing a kept picture shows: the panel stays drawn
// from its pictures and none is made again. New pixels in a texture a node holds still drop them
// ("texture content" above).
TEST(CCDrawCacheTest, TexturesMadeOrLetGoElsewhereKeepThePictures)
{
    Panel p;
    CCSprite* elsewhere = CCSprite::createWithTexture(enginetest::solidTexture(8, 8, ccc4(1, 1, 1, 255)));
    elsewhere->setPosition(ccp(140, 100));
    CCDirector::sharedDirector()->getRunningScene()->addChild(elsewhere);
    p.h.step(1);
    ASSERT_EQ(p.panel->drawCachePictureCount(), 2u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        elsewhere->setTexture(enginetest::solidTexture(8, 8, ccc4(40 * k, 20, 30, 255)));
        p.h.step(1);
        for (const CCDrawRecord& d : p.h.drawList()) EXPECT_EQ(d.target, 0u) << "a picture was made again";
        for (const Draw& d : frameDraws(p.h)) EXPECT_NE(d.texture, p.handleOf(p.a)) << "the run was drawn straight";
        EXPECT_EQ(p.panel->drawCachePictureCount(), 2u);
    }
}

TEST(CCDrawCacheTest, AnActionInsideARunDrawsStraightUntilItEnds)
{
    Panel p;
    p.a->runAction(CCMoveBy::create(0.5f, ccp(20, 10)));
    for (int i = 0; i < 20; ++i) {
        p.h.step(1);
        bool aStraight = false;
        for (const Draw& d : frameDraws(p.h)) aStraight = aStraight || d.texture == p.handleOf(p.a);
        EXPECT_TRUE(aStraight) << "frame " << i;
    }
    p.h.step(20);
    EXPECT_EQ(p.panel->drawCachePictureCount(), 2u);
    EXPECT_EQ(p.a->getPosition().x, 50);
}

// In pixels the pictures compose as the straight drawing does (overlapping translucent images
// over an opaque ground), within the rounding of one premultiplied step.
TEST(CCDrawCacheTest, PicturesDrawTheSamePixels)
{
    Panel p(testkit::Harness::kPixels);
    ASSERT_EQ(p.panel->drawCachePictureCount(), 2u);
    enginetest::Frame cached = enginetest::grab(p.h);
    p.panel->setCachesStaticChildren(false);
    p.h.step(1);
    enginetest::Frame straight = enginetest::grab(p.h);
    ASSERT_EQ(cached.rgba.size(), straight.rgba.size());
    ASSERT_FALSE(cached.rgba.empty());
    int worst = 0;
    for (size_t i = 0; i < cached.rgba.size(); ++i) worst = std::max(worst, std::abs(cached.rgba[i] - straight.rgba[i]));
    EXPECT_LE(worst, 2);
    // A change shows in the pixels of the next frame too.
    p.panel->setCachesStaticChildren(true);
    p.h.step(3);
    p.b->setColor(ccc3(0, 0, 0));
    p.h.step(1);
    enginetest::Frame changed = enginetest::grab(p.h);
    const unsigned char* px = changed.at(10 + 45, 5 + 40);
    const unsigned char* before = cached.at(10 + 45, 5 + 40);
    EXPECT_LT(px[1] + 20, before[1]);
}

// A run with a blend that does not compose from a picture (additive) stays drawn straight.
TEST(CCDrawCacheTest, OtherBlendsAreNotKept)
{
    Panel p(testkit::Harness::kPixels);
    ccBlendFunc add = {GL_SRC_ALPHA, GL_ONE};
    p.c->setBlendFunc(add);
    p.h.step(4);
    EXPECT_EQ(p.panel->drawCachePictureCount(), 1u);
    enginetest::Frame cached = enginetest::grab(p.h);
    p.panel->setCachesStaticChildren(false);
    p.h.step(1);
    enginetest::Frame straight = enginetest::grab(p.h);
    int worst = 0;
    for (size_t i = 0; i < cached.rgba.size(); ++i) worst = std::max(worst, std::abs(cached.rgba[i] - straight.rgba[i]));
    EXPECT_LE(worst, 2);
}

namespace {

// A sprite that counts its visits; tracked as sprites are.
struct CountedSprite : CCSprite
{
    int visits = 0;
    static CountedSprite* create(CCTexture2D* texture)
    {
        static const bool s_bTracked = (CCNode::registerDrawTrackedClass(typeid(CountedSprite)), true);
        (void)s_bTracked;
        CountedSprite* s = new CountedSprite();
        s->initWithTexture(texture);
        s->autorelease();
        return s;
    }
    void visit() override
    {
        ++visits;
        CCSprite::visit();
    }
};

// A wheel turning every frame with an image, a clear touch area and a hidden badge on it.
struct Wheel
{
    testkit::Harness h;
    CCNode* wheel;
    CountedSprite *image, *area, *badge;

    Wheel() : h(1, 160, 120, testkit::Harness::kRecorded)
    {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        wheel = CCNode::create();
        wheel->setPosition(ccp(80, 60));
        scene->addChild(wheel);
        image = add(ccc4(200, 100, 50, 255), ccp(10, 0));
        area = add(ccc4(0, 0, 0, 0), ccp(-20, 5));
        badge = add(ccc4(20, 20, 250, 200), ccp(0, -20));
        badge->setVisible(false);
        wheel->setDrawnLive(true);
        wheel->setSkipsEmptyChildren(true);
        wheel->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 90)));
        h.step(3);  // changed, quiet (the empty ones found), skipping
    }
    CountedSprite* add(ccColor4B color, CCPoint at)
    {
        CountedSprite* s = CountedSprite::create(enginetest::solidTexture(12, 10, color));
        s->setPosition(at);
        wheel->addChild(s);
        return s;
    }
};

}  // namespace

// A turning node does not visit the children that draw nothing; reading their transforms still
// gives where they are; any change under it shows in the very next frame, drawn as the same tree
// without the skipping draws it.
TEST(CCDrawCacheTest, ATurningNodeSkipsItsEmptyChildrenUntilTheyChange)
{
    {
        Wheel w;
        const int areaVisits = w.area->visits, badgeVisits = w.badge->visits, imageVisits = w.image->visits;
        w.h.step(4);
        EXPECT_EQ(w.area->visits, areaVisits);
        EXPECT_EQ(w.badge->visits, badgeVisits);
        EXPECT_EQ(w.image->visits, imageVisits + 4);
        EXPECT_EQ(frameDraws(w.h).size(), 1u);
        EXPECT_EQ(w.wheel->drawCachePictureCount(), 0u);
        const CCPoint at = w.area->convertToWorldSpace(CCPointZero);
        const CCAffineTransform t = CCAffineTransformConcat(w.area->nodeToParentTransform(), w.wheel->nodeToWorldTransform());
        EXPECT_FLOAT_EQ(at.x, t.tx);
        EXPECT_FLOAT_EQ(at.y, t.ty);
    }
    struct Case
    {
        const char* name;
        std::function<void(Wheel&)> change;
    };
    const std::vector<Case> cases = {
        {"shown", [](Wheel& w) { w.badge->setVisible(true); }},
        {"texture", [](Wheel& w) { w.area->setTexture(enginetest::solidTexture(12, 10, ccc4(9, 200, 9, 255))); }},
        {"texture content",
         [](Wheel& w) {
             std::vector<unsigned char> px(12 * 10 * 4, 90);
             w.area->getTexture()->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 12, 10, CCSizeMake(12, 10));
         }},
        {"child added", [](Wheel& w) { w.area->addChild(CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(9, 9, 9, 255)))); }},
        {"moved", [](Wheel& w) { w.badge->setVisible(true), w.h.step(2), w.badge->setPosition(ccp(5, 5)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Wheel w;
        k.change(w);
        w.wheel->stopAllActions();
        w.h.step(1);
        std::vector<Draw> skipping = frameDraws(w.h);
        EXPECT_EQ(skipping.size(), 2u);
        w.wheel->setSkipsEmptyChildren(false);
        w.h.step(1);
        EXPECT_EQ(skipping, frameDraws(w.h));
    }
}

namespace {

// A wheel that turns and moves every frame, drawn from one picture that turns and moves with it:
// two overlapping images, a translucent one, a clear touch area and a hidden badge on it, over an
// opaque ground.
struct Spinner
{
    testkit::Harness h;
    CCNode* wheel;
    CCSprite *image, *glass, *area, *badge;

    explicit Spinner(testkit::Harness::Drawing drawing = testkit::Harness::kRecorded, bool bTurning = true)
        : h(1, 160, 120, drawing)
    {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        CCSprite* ground = CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(30, 60, 90, 255)));
        ground->setAnchorPoint(CCPointZero);
        ground->setScale(40);
        scene->addChild(ground);
        wheel = CCNode::create();
        wheel->setPosition(ccp(80, 60));
        scene->addChild(wheel);
        image = add(ccc4(200, 100, 50, 255), ccp(10, 0), 24, 20);
        glass = add(ccc4(20, 250, 20, 120), ccp(18, 6), 14, 12);
        area = add(ccc4(0, 0, 0, 0), ccp(-20, 5), 12, 10);
        badge = add(ccc4(20, 20, 250, 200), ccp(0, -20), 12, 10);
        badge->setVisible(false);
        wheel->setDrawnLive(true);
        wheel->setCachesChildrenAsItMoves(true);
        if (bTurning) {
            wheel->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 90)));
            wheel->runAction(CCRepeatForever::create(CCMoveBy::create(1.0f, ccp(6, 2))));
        }
        h.step(3);  // changed, quiet (the picture made), drawn from the picture
    }
    CCSprite* add(ccColor4B color, CCPoint at, int w, int hgt)
    {
        CCSprite* s = CCSprite::createWithTexture(enginetest::solidTexture(w, hgt, color));
        s->setPosition(at);
        wheel->addChild(s);
        return s;
    }
    unsigned int handleOf(CCSprite* s) { return s->getTexture()->getRenderHandle(); }
};

int worstDifference(const enginetest::Frame& a, const enginetest::Frame& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    return worst;
}

}  // namespace

// Turning and moving, the wheel is one quad a frame, placed where its drawing is: the quad's box
// holds the box of the straight drawing in every frame (and is the box of the unturned drawing,
// grown to whole pixels, turned).
TEST(CCDrawCacheTest, AMovingNodeIsDrawnFromOnePictureThatTurnsWithIt)
{
    Spinner s;
    EXPECT_EQ(s.wheel->drawCachePictureCount(), 1u);
    for (int i = 0; i < 6; ++i) {
        s.h.step(1);
        std::vector<Draw> draws = frameDraws(s.h);
        ASSERT_EQ(draws.size(), 2u) << "frame " << i;
        EXPECT_NE(draws[1].texture, s.handleOf(s.image));
        EXPECT_EQ(s.wheel->drawCachePictureCount(), 1u);
        // The same frame drawn straight, still.
        s.wheel->pauseSchedulerAndActions();
        s.wheel->setCachesChildrenAsItMoves(false);
        s.h.step(1);
        std::vector<Draw> straight = frameDraws(s.h);
        ASSERT_EQ(straight.size(), 3u);
        float minX = straight[1].x, minY = straight[1].y;
        float maxX = straight[1].x + straight[1].w, maxY = straight[1].y + straight[1].h;
        for (size_t k = 2; k < straight.size(); ++k) {
            const Draw& d = straight[k];
            minX = std::min(minX, d.x), minY = std::min(minY, d.y);
            maxX = std::max(maxX, d.x + d.w), maxY = std::max(maxY, d.y + d.h);
        }
        EXPECT_LE(draws[1].x, minX + 0.01f);
        EXPECT_LE(draws[1].y, minY + 0.01f);
        EXPECT_GE(draws[1].x + draws[1].w, maxX - 0.01f);
        EXPECT_GE(draws[1].y + draws[1].h, maxY - 0.01f);
        EXPECT_GT(draws[1].x, minX - 4);
        EXPECT_GT(draws[1].y, minY - 4);
        EXPECT_LT(draws[1].x + draws[1].w, maxX + 4);
        EXPECT_LT(draws[1].y + draws[1].h, maxY + 4);
        s.wheel->setCachesChildrenAsItMoves(true);
        s.wheel->resumeSchedulerAndActions();
        s.h.step(2);
    }
}

// Whatever changes what a node under the wheel draws, and a change of the wheel's own scale,
// shows in the very next frame: that frame draws what the same tree draws with no picture at
// all. Left alone, the wheel is drawn from one picture again.
TEST(CCDrawCacheTest, AChangeUnderAMovingNodeShowsInTheNextFrame)
{
    struct Case
    {
        const char* name;
        std::function<void(Spinner&)> change;
    };
    const std::vector<Case> cases = {
        {"position", [](Spinner& s) { s.image->setPosition(ccp(11, 1)); }},
        {"rotation", [](Spinner& s) { s.glass->setRotation(30); }},
        {"scale", [](Spinner& s) { s.image->setScale(1.5f); }},
        {"hidden", [](Spinner& s) { s.glass->setVisible(false); }},
        {"shown", [](Spinner& s) { s.badge->setVisible(true); }},
        {"opacity", [](Spinner& s) { s.glass->setOpacity(40); }},
        {"colour", [](Spinner& s) { s.image->setColor(ccc3(10, 200, 30)); }},
        {"texture", [](Spinner& s) { s.image->setTexture(enginetest::solidTexture(24, 20, ccc4(1, 2, 3, 255))); }},
        {"texture rect", [](Spinner& s) { s.image->setTextureRect(CCRectMake(0, 0, 8, 8)); }},
        {"texture content",
         [](Spinner& s) {
             std::vector<unsigned char> px(24 * 20 * 4, 77);
             s.image->getTexture()->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 24, 20, CCSizeMake(24, 20));
         }},
        {"child added", [](Spinner& s) { s.wheel->addChild(CCSprite::createWithTexture(enginetest::solidTexture(4, 4, ccc4(9, 9, 9, 255)))); }},
        {"child removed", [](Spinner& s) { s.glass->removeFromParent(); }},
        {"reordered", [](Spinner& s) { s.wheel->reorderChild(s.image, 2); }},
        {"clear area drawn", [](Spinner& s) { s.area->setTexture(enginetest::solidTexture(12, 10, ccc4(9, 200, 9, 255))); }},
        {"wheel scaled", [](Spinner& s) { s.wheel->setScale(1.25f); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Spinner s;
        ASSERT_EQ(s.wheel->drawCachePictureCount(), 1u);
        k.change(s);
        s.wheel->stopAllActions();
        s.h.step(1);
        std::vector<Draw> moving = frameDraws(s.h);
        bool bImageStraight = false;
        for (const Draw& d : moving) bImageStraight = bImageStraight || d.texture == s.handleOf(s.image);
        EXPECT_TRUE(bImageStraight);
        s.wheel->setCachesChildrenAsItMoves(false);
        s.h.step(1);
        EXPECT_EQ(moving, frameDraws(s.h));
        s.wheel->setCachesChildrenAsItMoves(true);
        s.wheel->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 90)));
        s.h.step(3);
        EXPECT_EQ(s.wheel->drawCachePictureCount(), 1u);
        EXPECT_EQ(frameDraws(s.h).size(), 2u);
    }
}

// In pixels: unturned, or moved by whole pixels, the picture is the drawing itself; turned, it is
// the drawing turned, within the resampling of the turned copy at the images' edges.
TEST(CCDrawCacheTest, AMovingPictureDrawsTheSamePixels)
{
    Spinner s(testkit::Harness::kPixels, false);
    ASSERT_EQ(s.wheel->drawCachePictureCount(), 1u);
    struct Pose
    {
        const char* name;
        CCPoint at;
        float angle;
        int worst;  // the largest channel difference allowed
        // How many channels may differ by more than 24 levels: turned, the images' edges a pixel
        // wide (under a hundred channels here).
        size_t far;
    };
    const Pose poses[] = {{"still", ccp(80, 60), 0, 2, 0},
                          {"moved by whole pixels", ccp(71, 53), 0, 2, 0},
                          {"turned", ccp(71, 53), 37, 255, 140},
                          {"turned back", ccp(80, 60), 360, 2, 0}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        s.wheel->setPosition(pose.at);
        s.wheel->setRotation(pose.angle);
        s.h.step(1);
        ASSERT_EQ(s.wheel->drawCachePictureCount(), 1u);
        enginetest::Frame moving = enginetest::grab(s.h);
        s.wheel->setCachesChildrenAsItMoves(false);
        s.h.step(1);
        enginetest::Frame straight = enginetest::grab(s.h);
        ASSERT_EQ(moving.rgba.size(), straight.rgba.size());
        ASSERT_FALSE(moving.rgba.empty());
        EXPECT_LE(worstDifference(moving, straight), pose.worst);
        size_t nFar = 0;
        for (size_t i = 0; i < moving.rgba.size(); ++i) nFar += std::abs(moving.rgba[i] - straight.rgba[i]) > 24 ? 1 : 0;
        EXPECT_LE(nFar, pose.far) << nFar << " channels far";
        s.wheel->setCachesChildrenAsItMoves(true);
        s.h.step(2);
    }
}
