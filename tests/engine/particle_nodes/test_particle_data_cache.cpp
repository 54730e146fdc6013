/*
 * Checks particle emitters built from a cache of parsed plist records, and compares them with
 * emitters the engine loads straight from a file. A plist is looked up by bare name along the
 * search paths and parsed into a record the cache keeps; a quad system then initialises itself and
 * its texture from that record. Records live in a shared object, so the fixture empties it before
 * a test runs, and tests that go through the cache set the search paths before asking for a file.
 * Most inputs are small plists written into temporary folders. The last test covers the engine's
 * own path and when it reads a file again.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "particle_nodes/CCParticleDataCache.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

namespace {

// File names are appended with no separator, here and where a texture is looked up by its full
// path, so the trailing slash is required.
const std::string kParticleData = PARTICLE_TEST_DATA;  // ends with "/"

// The cache reads by bare name, so the folders it may find files in are the search paths.
void searchIn(const std::vector<std::string>& folders) { CCFileUtils::sharedFileUtils()->setSearchPaths(folders); }

// Every value is written as a string element, numbers included, and entries keep the order given.
// Nothing is escaped, so keys and values must not contain markup characters such as an ampersand
// or a less-than sign.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string body;
    for (const auto& e : entries) body += "<key>" + e.first + "</key><string>" + e.second + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// A file that cannot be read gives an empty string, the same result as an empty file. The reader
// hands over a new[] buffer, so the bytes are copied out before it is deleted here.
std::string fileBytes(const std::string& path)
{
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    std::string bytes = data ? std::string((const char*)data, size) : std::string();
    delete[] data;
    return bytes;
}

// The engine's own path and the cache path, for one file.
struct TwoWays
{
    CCParticleSystemQuad* own;
    CCParticleSystemQuad* cached;
};

// Either pointer is null when its way of loading failed, so callers check both before use. Both
// systems are autoreleased: they last until the pool drains, and a caller must not release them or
// run a frame while still reading them.
TwoWays loadBothWays(const std::string& file)
{
    TwoWays w;
    w.own = CCParticleSystemQuad::create(file.c_str());
    w.cached = new CCParticleSystemQuad();
    // After a failed init nothing else holds the object, so it is deleted directly and the null
    // pointer tells the caller about the failure.
    if (!w.cached->initFromDataCacheWithFile(file.c_str())) {
        delete w.cached;
        w.cached = nullptr;
    } else {
        w.cached->autorelease();
    }
    return w;
}

}  // namespace

class ParticleDataCacheTest : public ::testing::Test
{
protected:
    // The shared cache outlives a single test, and a record left under the same bare name would be
    // returned in place of the file the next test writes.
    void SetUp() override { CCParticleDataCache::shared()->clearForTests(); }
    testkit::Harness h;
};

TEST_F(ParticleDataCacheTest, AFileWithoutEmitterTypeIsGravityWithZerosForMissingKeys)
{
    searchIn({kParticleData});
    SC_ParticleData* r = CCParticleDataCache::shared()->getParticleDataByFileName("minimal.plist");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->emitterType, 0);
    EXPECT_EQ(r->maxParticles, 5);
    EXPECT_FLOAT_EQ(r->life, 2);
    EXPECT_FLOAT_EQ(r->speed, 10);
    // A sample from each group of fields (angles, colours, sizes, positions, both emitter modes),
    // each expected to be exactly zero because minimal.plist leaves its key out.
    const float zeros[] = {r->angle, r->duration, r->startColor.r, r->endColorVar.a, r->startSize,
                           r->sourcePosition.x, r->posVar.y, r->endSpinVar, r->gravity.y, r->startRadius,
                           r->endRadius, r->endRadiusVar, r->rotatePerSecond, r->lifeVar};
    for (float z : zeros) EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(r->blendFuncSource, 0);
    EXPECT_TRUE(r->textureFileName.empty());
    EXPECT_TRUE(r->textureImageData.empty());

    // The system made from it emits particles of the given life in gravity mode.
    CCParticleSystemQuad* p = new CCParticleSystemQuad();
    ASSERT_TRUE(p->initFromDataCacheWithFile("minimal.plist"));
    EXPECT_EQ(p->getEmitterMode(), kCCParticleModeGravity);
    // The rate is the particle count over the life: 5 particles / 2 seconds = 2.5 per second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 2.5f);
    p->release();

    // A null dictionary and a null record are each refused with false, not dereferenced.
    EXPECT_FALSE(CCParticleDataCache::shared()->parseParticleData(r, nullptr));
    EXPECT_FALSE(CCParticleDataCache::shared()->parseParticleData(nullptr, CCDictionary::create()));
}

// The record is kept under the bare name: another folder's file of that name is never read, and
// the record of a file is not read again when the file changes.
TEST_F(ParticleDataCacheTest, FilesOfOneBareNameShareTheFirstRecord)
{
    testkit::TempDir a, b;
    // The two counts tell the files apart: 11 means folder a was read, 22 means folder b.
    ASSERT_TRUE(a.write("same.plist", plist({{"maxParticles", "11"}, {"particleLifespan", "1"}})));
    ASSERT_TRUE(b.write("same.plist", plist({{"maxParticles", "22"}, {"particleLifespan", "1"}})));
    CCParticleDataCache* cache = CCParticleDataCache::shared();
    searchIn({a.path()});
    SC_ParticleData* first = cache->getParticleDataByFileName(a.file("same.plist"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->maxParticles, 11);
    // Only folder b can be searched from here on, so a second read would have to give 22. Getting
    // the same pointer with 11 still in it shows that the record was used, both for a full path
    // and for the bare name.
    searchIn({b.path()});
    EXPECT_EQ(cache->getParticleDataByFileName(b.file("same.plist")), first);
    EXPECT_EQ(cache->getParticleDataByFileName("same.plist"), first);
    EXPECT_EQ(first->maxParticles, 11);
}

TEST_F(ParticleDataCacheTest, AnUnreadableFileIsTriedAgainOnEveryRequest)
{
    testkit::TempDir dir;
    searchIn({dir.path()});
    CCParticleDataCache* cache = CCParticleDataCache::shared();
    // A failed lookup must leave nothing behind. The same name is asked for while the file is
    // absent, then truncated, then whole, and only the last request gives a record.
    EXPECT_EQ(cache->getParticleDataByFileName("late.plist"), nullptr);
    ASSERT_TRUE(dir.write("late.plist", "<plist><dict><key>maxParticles</key>"));  // cut short
    EXPECT_EQ(cache->getParticleDataByFileName("late.plist"), nullptr);
    ASSERT_TRUE(dir.write("late.plist", plist({{"maxParticles", "7"}})));
    SC_ParticleData* r = cache->getParticleDataByFileName("late.plist");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->maxParticles, 7);

    // A system falls back to the cache only when the given path cannot be read, and fails when
    // neither can.
    EXPECT_NE(CCParticleSystemQuad::create("elsewhere/late.plist"), nullptr);
    // No folder holds never.plist and no record exists for it, whereas late.plist was recorded
    // above under its bare name, which is why the wrong folder did no harm there.
    EXPECT_EQ(CCParticleSystemQuad::create("elsewhere/never.plist"), nullptr);
    EXPECT_TRUE(h.logContains("CCParticleSystem::initFromDataCacheWithFile: cannot read elsewhere/never.plist"));
}

// For one file both paths set the same emitter, except that only the engine's own path reads
// rotation-is-direction.
TEST_F(ParticleDataCacheTest, TheCachePathSetsWhatTheEnginePathSetsButRotationIsDir)
{
    testkit::TempDir dir;
    CCDictionary* fire = CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(kParticleData + "fire.plist");
    ASSERT_NE(fire, nullptr);
    // Set so that the one expected difference shows: the engine path must report true for it and
    // the cache path false.
    fire->setObject(CCString::create("true"), "rotationIsDir");
    ASSERT_TRUE(fire->writeToFile(dir.file("fire_dir.plist").c_str()));
    // The dictionary was handed over with a reference of its own, so it is released once it has
    // been written out.
    fire->release();
    // The rewritten plist lives in the temporary folder, so the picture is put beside it there.
    ASSERT_TRUE(dir.write("spark.png", fileBytes(kParticleData + "spark.png")));
    // Both folders are needed because the cache drops the path: fire_dir.plist is found in the
    // temporary folder, swirl_embedded.plist in the data folder.
    searchIn({kParticleData, dir.path()});

    struct Case
    {
        std::string file;
        int mode;
    };
    // One file for each emitter mode, since the mode decides which group of getters is compared
    // further down.
    const Case cases[] = {{dir.file("fire_dir.plist"), kCCParticleModeGravity},
                          {kParticleData + "swirl_embedded.plist", kCCParticleModeRadius}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TwoWays w = loadBothWays(c.file);
        ASSERT_NE(w.own, nullptr);
        ASSERT_NE(w.cached, nullptr);
        CCParticleSystemQuad* a = w.own;
        CCParticleSystemQuad* b = w.cached;
        ASSERT_EQ(a->getEmitterMode(), c.mode);
        ASSERT_EQ(b->getEmitterMode(), c.mode);
        EXPECT_EQ(a->getTotalParticles(), b->getTotalParticles());
        // Each pair holds the engine's value first and the cache's second. A failure prints the
        // index into this list, so "value 11" is the x position; keep that in mind when inserting
        // a pair. Colours are sampled by one channel each.
        const std::vector<std::pair<float, float>> values = {
            {a->getAngle(), b->getAngle()},
            {a->getAngleVar(), b->getAngleVar()},
            {a->getDuration(), b->getDuration()},
            {a->getStartColor().g, b->getStartColor().g},
            {a->getStartColorVar().r, b->getStartColorVar().r},
            {a->getEndColor().b, b->getEndColor().b},
            {a->getEndColorVar().a, b->getEndColorVar().a},
            {a->getStartSize(), b->getStartSize()},
            {a->getStartSizeVar(), b->getStartSizeVar()},
            {a->getEndSize(), b->getEndSize()},
            {a->getEndSizeVar(), b->getEndSizeVar()},
            {a->getPosition().x, b->getPosition().x},
            {a->getPosition().y, b->getPosition().y},
            {a->getPosVar().x, b->getPosVar().x},
            {a->getStartSpin(), b->getStartSpin()},
            {a->getStartSpinVar(), b->getStartSpinVar()},
            {a->getEndSpin(), b->getEndSpin()},
            {a->getEndSpinVar(), b->getEndSpinVar()},
            {a->getLife(), b->getLife()},
            {a->getLifeVar(), b->getLifeVar()},
            {a->getEmissionRate(), b->getEmissionRate()},
        };
        for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i].first, values[i].second) << "value " << i;
        EXPECT_EQ(a->getBlendFunc().src, b->getBlendFunc().src);
        EXPECT_EQ(a->getBlendFunc().dst, b->getBlendFunc().dst);
        // Equal pointers mean that both ways ended at one shared texture. The null check after it
        // keeps two missing textures from passing as equal.
        EXPECT_EQ(a->getTexture(), b->getTexture());
        ASSERT_NE(b->getTexture(), nullptr);
        if (c.mode == kCCParticleModeGravity) {
            EXPECT_TRUE(a->getGravity().equals(b->getGravity()));
            EXPECT_FLOAT_EQ(a->getSpeed(), b->getSpeed());
            EXPECT_FLOAT_EQ(a->getSpeedVar(), b->getSpeedVar());
            EXPECT_FLOAT_EQ(a->getRadialAccel(), b->getRadialAccel());
            EXPECT_FLOAT_EQ(a->getTangentialAccelVar(), b->getTangentialAccelVar());
            EXPECT_TRUE(a->getRotationIsDir());
            EXPECT_FALSE(b->getRotationIsDir());
        } else {
            EXPECT_FLOAT_EQ(a->getStartRadius(), b->getStartRadius());
            EXPECT_FLOAT_EQ(a->getStartRadiusVar(), b->getStartRadiusVar());
            EXPECT_FLOAT_EQ(a->getEndRadius(), b->getEndRadius());
            // Compared with a plain zero on the cache side only, not with the engine's system.
            EXPECT_FLOAT_EQ(b->getEndRadiusVar(), 0);
            EXPECT_FLOAT_EQ(a->getRotatePerSecond(), b->getRotatePerSecond());
            EXPECT_FLOAT_EQ(a->getRotatePerSecondVar(), b->getRotatePerSecondVar());
        }
    }
}

// The embedded picture: Base64, then gzip or zlib, then PNG, registered under the name the file
// gives, beside the plist's full path.
TEST_F(ParticleDataCacheTest, EmbeddedTexturesDecodeUnderTheTextureName)
{
    searchIn({kParticleData});
    struct Case
    {
        const char* file;
        const char* textureName;
        unsigned int size;
    };
    const Case cases[] = {{"swirl_embedded.plist", "swirl_missing.png", 8}, {"dot_zlib.plist", "dot_zlib.png", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CCParticleSystemQuad* p = new CCParticleSystemQuad();
        ASSERT_TRUE(p->initFromDataCacheWithFile(c.file));
        ASSERT_NE(p->getTexture(), nullptr);
        EXPECT_EQ(p->getTexture()->getPixelsWide(), c.size);
        // The plist was asked for by bare name, yet the key is the folder joined with the texture
        // name, for example the data folder followed by dot_zlib.png. The same pointer shows that
        // the system uses the registered texture and not a private copy.
        EXPECT_EQ(p->getTexture(),
                  CCTextureCache::sharedTextureCache()->textureForKey((kParticleData + c.textureName).c_str()));
        p->release();
    }
    EXPECT_FALSE(h.logContains("error"));
}

// Without a texture name the cache path would register every embedded picture of a folder
// under the folder's own path; such pictures stay out of the texture cache instead.
TEST_F(ParticleDataCacheTest, UnnamedEmbeddedTexturesAreNotSharedThroughTheCache)
{
    testkit::TempDir dir;
    searchIn({kParticleData, dir.path()});
    // Its picture is borrowed for both files below. With identical image data, different texture
    // pointers can only come from separate textures.
    SC_ParticleData* swirl = CCParticleDataCache::shared()->getParticleDataByFileName("swirl_embedded.plist");
    ASSERT_NE(swirl, nullptr);
    CCTexture2D* textures[2];
    for (int i = 0; i < 2; ++i) {
        std::string name = "unnamed" + std::to_string(i) + ".plist";
        ASSERT_TRUE(dir.write(name, plist({{"maxParticles", "1"}, {"particleLifespan", "1"},
                                           {"textureImageData", swirl->textureImageData}})));
        CCParticleSystemQuad* p = new CCParticleSystemQuad();
        ASSERT_TRUE(p->initFromDataCacheWithFile(name.c_str()));
        // Autoreleased rather than released, so the first system keeps its texture alive until the
        // comparison. Were it freed earlier, the second texture could land at the same address and
        // look shared.
        p->autorelease();
        textures[i] = p->getTexture();
        ASSERT_NE(textures[i], nullptr);
    }
    EXPECT_NE(textures[0], textures[1]);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(dir.path().c_str()), nullptr);
}

TEST_F(ParticleDataCacheTest, DamagedDataFailsWithItsMessageAndAMissingTextureIsOnlyReported)
{
    testkit::TempDir dir;
    searchIn({dir.path()});
    const std::string notImage = "H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA==";  // gzip of "hello"
    const std::string notGzip = "aGVsbG8gd29ybGQ=";                       // "hello world"
    // The three picture cases fail at successive stages: "@@@" is not Base64, notGzip passes
    // Base64 but does not inflate, and notImage inflates but is no picture. The log text is a
    // substring to look for, and ok is the result expected from init.
    struct Case
    {
        const char* file;
        std::vector<std::pair<std::string, std::string>> entries;
        bool ok;
        const char* log;
    };
    const Case cases[] = {
        {"base64.plist", {{"maxParticles", "4"}, {"particleLifespan", "1"}, {"textureImageData", "@@@"}}, false,
         "CCParticleSystem: error decoding textureImageData"},
        {"deflate.plist", {{"maxParticles", "4"}, {"particleLifespan", "1"}, {"textureImageData", notGzip}}, false,
         "CCParticleSystem: error ungzipping textureImageData"},
        {"image.plist", {{"maxParticles", "4"}, {"particleLifespan", "1"}, {"textureImageData", notImage}}, false,
         "CCParticleSystem: error init image with Data"},
        {"missing.plist", {{"maxParticles", "4"}, {"particleLifespan", "1"}, {"textureFileName", "none.png"}}, true,
         "CCParticleSystem: error loading the texture"},
        {"emitter.plist", {{"maxParticles", "4"}, {"particleLifespan", "1"}, {"emitterType", "2"}}, false,
         "Invalid emitterType in config file"},
        {"huge.plist", {{"maxParticles", "2000000000"}, {"particleLifespan", "1"}}, false, "too many"},
        {"negative.plist", {{"maxParticles", "-3"}, {"particleLifespan", "1"}}, false, "too many"},
        {"lifeless.plist", {{"maxParticles", "4"}, {"particleLifespan", "0"}}, true, "is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(dir.write(c.file, plist(c.entries)));
        // Cases share some messages, so old output has to go first: the "too many" logged for
        // huge.plist would otherwise satisfy the check for negative.plist.
        CCConsoleCapture::clear();
        CCParticleSystemQuad* p = new CCParticleSystemQuad();
        EXPECT_EQ(p->initFromDataCacheWithFile(c.file), c.ok);
        EXPECT_TRUE(h.logContains(c.log));
        if (c.ok) {
            EXPECT_EQ(p->getTexture(), nullptr);
            // missing.plist gives 4 / 1 = 4, and lifeless.plist must not turn its zero life into a
            // negative rate. A NaN would fail this comparison too.
            EXPECT_GE(p->getEmissionRate(), 0.0f);
        }
        // The reference from new is still held here whether init succeeded or failed, so both
        // outcomes release it.
        p->release();
    }
}

// A lifeless emitter from the cache loads and never emits.
TEST_F(ParticleDataCacheTest, ZeroLifeThroughTheCacheEmitsNothing)
{
    testkit::TempDir dir;
    searchIn({dir.path()});
    ASSERT_TRUE(dir.write("still.plist", plist({{"maxParticles", "10"}, {"particleLifespan", "0"}})));
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CCParticleSystemQuad* p = new CCParticleSystemQuad();
    ASSERT_TRUE(p->initFromDataCacheWithFile("still.plist"));
    EXPECT_EQ(p->getEmissionRate(), 0.0f);
    scene->addChild(p);
    // The scene took its own reference in addChild, so p stays valid for the count after the
    // frames have run.
    p->release();
    h.step(120);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

// The engine path reuses a parsed file while its stamp is unchanged; a file written again (a new
// time) is read again, and one written within the last second is never kept.
TEST_F(ParticleDataCacheTest, TheEnginePathReadsAFileAgainWhenItIsWrittenAgain)
{
    testkit::TempDir dir;
    const std::string file = dir.file("fx.plist");
    // Writes the file and then sets its access and modification times back by the given number of
    // seconds, so that it counts as old enough to be kept.
    auto writeAged = [&](const char* count, long long agoSeconds) {
        ASSERT_TRUE(dir.write("fx.plist", plist({{"maxParticles", count}, {"particleLifespan", "1"}})));
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= agoSeconds;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // Loads through the engine path and returns the particle count, or -1 when loading fails,
    // which matches none of the counts written here.
    auto total = [&] {
        CCParticleSystemQuad* p = CCParticleSystemQuad::create(file.c_str());
        return p ? (int)p->getTotalParticles() : -1;
    };
    writeAged("11", 60);
    EXPECT_EQ(total(), 11);
    EXPECT_EQ(total(), 11);
    // "11" and "22" have the same length, so the file size cannot reveal the change; only the
    // time, 30 seconds back instead of 60, does.
    writeAged("22", 30);  // same size, another time
    EXPECT_EQ(total(), 22);
    // Written without ageing, so its time is the present. The next write follows at once and may
    // carry nearly the same time and the same size, so 44 is seen only if the parse that gave 33
    // was not kept.
    ASSERT_TRUE(dir.write("fx.plist", plist({{"maxParticles", "33"}, {"particleLifespan", "1"}})));
    EXPECT_EQ(total(), 33);
    ASSERT_TRUE(dir.write("fx.plist", plist({{"maxParticles", "44"}, {"particleLifespan", "1"}})));
    EXPECT_EQ(total(), 44);

    // Purged with the engine's caches, the file is read afresh.
    writeAged("55", 20);
    EXPECT_EQ(total(), 55);
    CCDirector::sharedDirector()->purgeCachedData();
    // The contents did not change, so this shows that loading still works after the purge and
    // gives the same count.
    EXPECT_EQ(total(), 55);
}
