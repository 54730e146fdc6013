#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

namespace {

const std::string kData = PARTICLE_TEST_DATA;  // ends with "/"

CCScene* runScene(testkit::Harness& h)
{
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    h.step(1);
    return scene;
}

// A dictionary as a particle plist would give it, built in code for the damaged-file cases.
CCDictionary* particleDict(const std::vector<std::pair<std::string, std::string>>& entries)
{
    CCDictionary* d = CCDictionary::create();
    for (const auto& e : entries) d->setObject(CCString::create(e.second), e.first);
    return d;
}

// A plain gravity emitter with no randomness, still and white. It emits one particle every
// 0.508 s while there is room: the first in its 31st update (31/60 s is the first frame time
// past 0.508 s, with no frame landing on the threshold itself).
const int kFirstEmission = 31;

CCParticleSystemQuad* plainEmitter(unsigned int total, float life)
{
    CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(total);
    p->setEmitterMode(kCCParticleModeGravity);
    p->setLife(life);
    p->setEmissionRate(1.0f / 0.508f);
    p->setDuration(kCCParticleDurationInfinity);
    p->setStartSize(10);
    p->setEndSize(kCCParticleStartSizeEqualToEndSize);
    ccColor4F white = {1, 1, 1, 1};
    p->setStartColor(white);
    p->setEndColor(white);
    return p;
}

CCPoint centre(const CCDrawRecord& r) { return ccp(r.bounds.getMidX(), r.bounds.getMidY()); }

}  // namespace

TEST(CCParticleSystemTest, APlistLoadsItsSettingsAndTextureByName)
{
    testkit::Harness h;
    CCParticleSystemQuad* p = CCParticleSystemQuad::create((kData + "fire.plist").c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 100u);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50.0f);
    EXPECT_EQ(p->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_FLOAT_EQ(p->getAngle(), 90);
    EXPECT_FLOAT_EQ(p->getDuration(), -1);
    EXPECT_TRUE(p->getPosition().equals(ccp(160, 120)));
    EXPECT_TRUE(p->getPosVar().equals(ccp(20, 0)));
    EXPECT_TRUE(p->getGravity().equals(ccp(0, -30)));
    EXPECT_FLOAT_EQ(p->getSpeed(), 60);
    EXPECT_FLOAT_EQ(p->getStartColor().g, 0.6f);
    EXPECT_FLOAT_EQ(p->getEndColor().g, 0.2f);
    EXPECT_TRUE(p->isBlendAdditive());
    EXPECT_EQ(p->getPositionType(), kCCPositionTypeFree);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 4u);
    EXPECT_EQ(p->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey((kData + "spark.png").c_str()));
    EXPECT_TRUE(p->isActive());
}

// 50 particles a second at exactly 1/60 s a frame: after n updates floor(n * 50 / 60) have
// been emitted (the counter must pass 1/50 s before each one).
TEST(CCParticleSystemTest, EmitsAtItsRateStopsOnRequestAndEndsWithItsLastParticle)
{
    testkit::Harness h(7);
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* p = CCParticleSystemQuad::create((kData + "fire.plist").c_str());
    ASSERT_NE(p, nullptr);
    scene->addChild(p);
    h.step(1);  // 0.83 particles' worth: none yet
    EXPECT_EQ(p->getParticleCount(), 0u);
    std::vector<unsigned int> counts;
    for (int i = 0; i < 60; ++i) {
        h.step(1);
        counts.push_back(p->getParticleCount());
    }
    EXPECT_EQ(counts[59], 50u);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1u);

    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    h.step(1);
    EXPECT_EQ(p->getParticleCount(), 50u);  // nothing new, nobody has lived 2 s yet
    // The last one, emitted in update 60 or 61, lives 2 s (no lifespan variance).
    h.step(116);
    EXPECT_GT(p->getParticleCount(), 0u);
    h.step(4);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_TRUE(h.drawList().empty());
}

TEST(CCParticleSystemTest, TheSameSeedDrawsTheSameParticles)
{
    std::vector<std::vector<CCDrawRecord>> runs;
    for (int run = 0; run < 2; ++run) {
        testkit::Harness h(42);
        CCScene* scene = runScene(h);
        CCParticleSystemQuad* p = CCParticleSystemQuad::create((kData + "fire.plist").c_str());
        scene->addChild(p);
        h.step(31);
        runs.push_back(h.drawList());
    }
    ASSERT_EQ(runs[0].size(), 1u);
    EXPECT_EQ(runs[0][0].vertexCount, runs[1][0].vertexCount);
    EXPECT_TRUE(runs[0][0].bounds.equals(runs[1][0].bounds));
}

TEST(CCParticleSystemTest, LiveParticlesAreDrawnAsTexturedQuadsInOneCall)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* p = CCParticleSystemQuad::create((kData + "fire.plist").c_str());
    scene->addChild(p);
    h.step(31);
    ASSERT_EQ(h.drawList().size(), 1u);
    const CCDrawRecord& d = h.drawList()[0];
    EXPECT_EQ(d.vertexCount, (int)p->getParticleCount() * 4);
    EXPECT_EQ(d.texture, p->getTexture()->getRenderHandle());
    EXPECT_EQ(d.blend.src, (GLenum)GL_SRC_ALPHA);
    EXPECT_EQ(d.blend.dst, (GLenum)GL_ONE);
    // They rise from the emitter (angle 90 +- 10, speed 60 +- 20) and spread +- 20 across.
    EXPECT_GT(d.bounds.getMaxY(), 120 + 10);
    EXPECT_GT(d.bounds.getMinX(), 160 - 20 - 40);
    EXPECT_LT(d.bounds.getMaxX(), 160 + 20 + 40);
}

// Exact motion without randomness: gravity mode integrates speed then position each frame;
// radius mode puts the particle at minus (cos, sin) of its angle times its radius.
TEST(CCParticleSystemTest, GravityAndRadiusModesFollowTheirFormulas)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* g = plainEmitter(1, 10);
    g->setPosition(ccp(100, 100));
    g->setAngle(0);
    g->setSpeed(60);
    g->setGravity(ccp(0, -120));
    scene->addChild(g);
    CCParticleSystemQuad* r = plainEmitter(1, 10);
    r->setEmitterMode(kCCParticleModeRadius);
    r->setPosition(ccp(500, 300));
    r->setAngle(0);
    r->setStartRadius(50);
    r->setEndRadius(kCCParticleStartRadiusEqualToEndRadius);
    r->setRotatePerSecond(90);
    scene->addChild(r);

    // The particle is emitted and moved in update 31, then moves in 30 more.
    h.step(kFirstEmission + 30);
    const float dt = 1.0f / 60;
    float vx = 60, vy = 0, x = 0, y = 0;
    for (int i = 0; i < 31; ++i) {
        vy += -120 * dt;
        x += vx * dt;
        y += vy * dt;
    }
    std::vector<CCDrawRecord> draws = h.drawList();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NEAR(centre(draws[0]).x, 100 + x, 0.05);
    EXPECT_NEAR(centre(draws[0]).y, 100 + y, 0.05);
    float angle = 31 * dt * (float)M_PI / 2;
    EXPECT_NEAR(centre(draws[1]).x, 500 - cosf(angle) * 50, 0.05);
    EXPECT_NEAR(centre(draws[1]).y, 300 - sinf(angle) * 50, 0.05);
}

// A still particle (no speed, no gravity) after its emitter jumps 200 points to the right.
TEST(CCParticleSystemTest, PositionTypesDecideWhetherParticlesFollowTheEmitter)
{
    struct Case
    {
        tCCPositionType type;
        bool followsParent;  // the emitter's parent moves
        float expectedX;
    };
    const Case cases[] = {
        {kCCPositionTypeFree, false, 100},      // stays where it was emitted in the world
        {kCCPositionTypeFree, true, 100},
        {kCCPositionTypeRelative, false, 100},  // stays in the parent's space...
        {kCCPositionTypeRelative, true, 300},   // ...so it follows the parent
        {kCCPositionTypeGrouped, false, 300},   // moves with the emitter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " parent " << c.followsParent);
        testkit::Harness h;
        CCScene* scene = runScene(h);
        CCNode* parent = CCNode::create();
        scene->addChild(parent);
        CCParticleSystemQuad* p = plainEmitter(1, 100);
        p->setPositionType(c.type);
        p->setPosition(ccp(100, 50));
        parent->addChild(p);
        h.step(kFirstEmission);
        ASSERT_EQ(p->getParticleCount(), 1u);
        if (c.followsParent) parent->setPosition(ccp(200, 0));
        else p->setPosition(ccp(300, 50));
        h.step(2);
        ASSERT_EQ(h.drawList().size(), 1u);
        EXPECT_NEAR(centre(h.drawList()[0]).x, c.expectedX, 0.01);
        EXPECT_NEAR(centre(h.drawList()[0]).y, 50, 0.01);
    }
}

TEST(CCParticleSystemTest, AnEmbeddedTextureIsDecodedFromItsGzipBase64Data)
{
    testkit::Harness h(1, 64, 64, testkit::Harness::kPixels);
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* p = CCParticleSystemQuad::create((kData + "swirl_embedded.plist").c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 80);
    EXPECT_FLOAT_EQ(p->getEndRadius(), 10);
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 180);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8u);
    EXPECT_EQ(p->getTexture()->getPixelsHigh(), 8u);
    EXPECT_EQ(p->getTexture(),
              CCTextureCache::sharedTextureCache()->textureForKey((kData + "swirl_missing.png").c_str()));
    EXPECT_FALSE(h.logContains("error"));

    // One big still particle shows the picture: red above, blue below.
    CCParticleSystemQuad* big = plainEmitter(1, 100);
    big->setTexture(p->getTexture());
    big->setStartSize(40);
    big->setPosition(ccp(32, 32));
    scene->addChild(big);
    h.step(kFirstEmission + 1);
    std::vector<unsigned char> rgba;
    int w = 0, hgt = 0;
    ASSERT_TRUE(h.readFrame(rgba, w, hgt));
    auto pixel = [&](int x, int yFromTop) { return &rgba[(yFromTop * w + x) * 4]; };
    EXPECT_GT(pixel(32, 20)[0], 200);  // upper half: red
    EXPECT_LT(pixel(32, 20)[2], 50);
    EXPECT_GT(pixel(32, 44)[2], 200);  // lower half: blue
    EXPECT_LT(pixel(32, 44)[0], 50);
}

// Two files in one folder that embed their pictures without naming them must not share the
// first one's texture through one cache key.
TEST(CCParticleSystemTest, UnnamedEmbeddedTexturesAreNotSharedThroughTheCache)
{
    testkit::Harness h;
    CCDictionary* file = CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(
        kData + "swirl_embedded.plist");
    ASSERT_NE(file, nullptr);
    std::string data = file->valueForKey("textureImageData")->getCString();
    file->release();
    CCTexture2D* textures[2];
    for (CCTexture2D*& t : textures) {
        CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(1);
        ASSERT_TRUE(p->initWithDictionary(
            particleDict({{"maxParticles", "1"}, {"particleLifespan", "1"}, {"textureImageData", data}}),
            kData.c_str()));
        t = p->getTexture();
        ASSERT_NE(t, nullptr);
    }
    EXPECT_NE(textures[0], textures[1]);
}

TEST(CCParticleSystemTest, DamagedFilesFailWithTheirMessageAndNeverCrash)
{
    testkit::Harness h;
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        bool ok;
        const char* log;
    };
    const std::string notImage = "H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA==";  // gzip of "hello"
    const std::string notGzip = "aGVsbG8gd29ybGQ=";                       // "hello world"
    const Case cases[] = {
        {"no lifespan", {{"maxParticles", "10"}, {"particleLifespan", "0"}}, true, "is not positive"},
        {"bad base64", {{"maxParticles", "10"}, {"particleLifespan", "1"}, {"textureImageData", "@@@"}}, false,
         "CCParticleSystem: error decoding textureImageData"},
        {"not compressed", {{"maxParticles", "10"}, {"particleLifespan", "1"}, {"textureImageData", notGzip}}, false,
         "CCParticleSystem: error ungzipping textureImageData"},
        {"not an image", {{"maxParticles", "10"}, {"particleLifespan", "1"}, {"textureImageData", notImage}}, false,
         "CCParticleSystem: error init image with Data"},
        {"missing texture", {{"maxParticles", "10"}, {"particleLifespan", "1"}, {"textureFileName", "none.png"}}, true,
         "CCParticleSystem: error loading the texture"},
        {"bad emitter", {{"maxParticles", "10"}, {"particleLifespan", "1"}, {"emitterType", "7"}}, false,
         "Invalid emitterType in config file"},
        {"huge", {{"maxParticles", "2000000000"}, {"particleLifespan", "1"}}, false, "out of range"},
        {"negative", {{"maxParticles", "-5"}, {"particleLifespan", "1"}}, false, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCConsoleCapture::clear();
        CCParticleSystemQuad* p = new CCParticleSystemQuad();
        EXPECT_EQ(p->initWithDictionary(particleDict(c.entries), ""), c.ok);
        EXPECT_TRUE(h.logContains(c.log));
        p->release();
    }
    EXPECT_EQ(CCParticleSystemQuad::create((kData + "nothere.plist").c_str()), nullptr);
    EXPECT_TRUE(h.logContains("cannot read"));
}

// Without a lifespan nothing is emitted and no particle divides by a zero life.
TEST(CCParticleSystemTest, ZeroLifeEmitsNothingAndZeroLifeParticlesStayFinite)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* none = CCParticleSystemQuad::create();
    none->initWithDictionary(particleDict({{"maxParticles", "10"}, {"particleLifespan", "-1"}}), "");
    scene->addChild(none);
    h.step(120);
    EXPECT_EQ(none->getParticleCount(), 0u);
    EXPECT_FLOAT_EQ(none->getEmissionRate(), 0);

    // Particles born with no life at all (variance below zero) die at the next update.
    CCParticleSystemQuad* p = plainEmitter(5, 1);
    p->setLife(0);
    p->setEndSize(30);
    tCCParticle particle;
    p->initParticle(&particle);
    EXPECT_EQ(particle.timeToLive, 0);
    EXPECT_TRUE(std::isfinite(particle.deltaSize));
    EXPECT_TRUE(std::isfinite(particle.deltaColor.a));
    EXPECT_TRUE(std::isfinite(particle.deltaRotation));
}

TEST(CCParticleSystemTest, ResetRestartsEmissionAndKillsTheLiving)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* p = plainEmitter(10, 1);
    p->setDuration(0.6f);
    scene->addChild(p);
    h.step(40);
    EXPECT_FALSE(p->isActive());  // its 0.6 s ran out in update 37, after one emission in 31
    EXPECT_EQ(p->getParticleCount(), 1u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    h.step(1);
    EXPECT_EQ(p->getParticleCount(), 0u);  // the living die at once
    h.step(kFirstEmission - 1);
    EXPECT_EQ(p->getParticleCount(), 1u);  // and emission starts over
}

TEST(CCParticleSystemTest, GrowsOnRequestAndCanRemoveItselfWhenFinished)
{
    testkit::Harness h;
    CCScene* scene = runScene(h);
    CCParticleSystemQuad* p = plainEmitter(1, 0.5f);
    p->setEmissionRate(30);
    scene->addChild(p);
    h.step(10);
    EXPECT_EQ(p->getParticleCount(), 1u);
    p->setTotalParticles(5);  // more room than was allocated: the quads grow with it
    h.step(10);
    EXPECT_EQ(p->getParticleCount(), 5u);
    ASSERT_EQ(h.drawList().size(), 1u);
    EXPECT_EQ(h.drawList()[0].vertexCount, 20);

    p->setAutoRemoveOnFinish(true);
    p->stopSystem();
    h.step(40);  // every particle outlives 0.5 s at most
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(h.drawList().empty());
}
