/*
 * Tests where SimpleAudioEngine takes sounds from in each resource mode: in package mode music is
 * loaded as bytes from the package while effects still come from loose files, and in file mode
 * music is opened by its path. The fixture installs a recording backend in the shared engine, and
 * the tests compare its events, in order, with the expected calls. Each test chooses the mode
 * itself before it plays anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CDRecordingAudioBackend.h"
#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "platform/KVResManager.h"
#include "res_test_util.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using namespace CocosDenshion;
using namespace restest;

namespace {

typedef std::vector<std::string> Lines;

// Music and an effect inside a package, a loose effect beside it; the recording backend.
class AudioPackage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(src.write("audio/theme.mp3", std::string(1234, 'm')));
        ASSERT_TRUE(src.write("audio/packed_only.wav", std::string(300, 'w')));
        ToolRun r = respack(src.path(), out.file("data.dat"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // Written after packing and into the other folder, so the package lacks it while the
        // search path finds it.
        ASSERT_TRUE(out.write("loose.wav", std::string(200, 'l')));
        CCFileUtils::sharedFileUtils()->addSearchPath(out.path().c_str());
        recorder = new CDRecordingAudioBackend();
        // The engine takes ownership; recorder is kept as a plain pointer for reading events and
        // must not be deleted here.
        SimpleAudioEngine::sharedEngine()->setBackend(std::unique_ptr<CDAudioBackend>(recorder));
        // Drops whatever was recorded while the backend was installed, so the expected lists start
        // with the test's own calls.
        recorder->clearEvents();
    }
    void TearDown() override { SimpleAudioEngine::end(); }

    testkit::Harness h;
    testkit::TempDir src;
    testkit::TempDir out;
    CDRecordingAudioBackend* recorder = nullptr;
};

}  // namespace

TEST_F(AudioPackage, MusicPlaysFromMemoryAndTheSameTrackRewinds)
{
    usePackage(out.file("data.dat"));
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // The file was packed from audio/, but the bare name is enough to find it. The 1234 in the
    // first event is the size SetUp wrote, and the second call rewinds without loading again.
    audio->playBackgroundMusic("sound/theme.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/theme.mp3", true);
    EXPECT_EQ(recorder->events(), (Lines{"loadMusicData sound/theme.mp3 1234", "musicVolume 1.00", "playMusic loop",
                                         "pauseMusic", "rewindMusic", "musicVolume 1.00", "playMusic loop"}));

    // A track the package lacks gives no bytes: the player is not made and nothing plays.
    recorder->clearEvents();
    // The name resolves to the loose file's full path, yet the bytes are asked of the package, so
    // the load fails although the file exists.
    audio->playBackgroundMusic("loose.wav", false);
    EXPECT_EQ(recorder->events(), (Lines{"loadMusicData failed " + out.file("loose.wav")}));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(h.logContains("Get data from file(" + out.file("loose.wav") + ") failed!"));
}

TEST_F(AudioPackage, EffectsComeFromTheFileSystemEvenInPackageMode)
{
    usePackage(out.file("data.dat"));
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // An effect id of 0 means failure. Nothing on disk matches this name, so the event carries it
    // unresolved.
    EXPECT_EQ(audio->playEffect("packed_only.wav"), 0u);
    EXPECT_NE(audio->playEffect("loose.wav"), 0u);
    EXPECT_EQ(recorder->events(), (Lines{"loadEffect failed packed_only.wav", "loadEffect " + out.file("loose.wav"),
                                         "playEffect " + out.file("loose.wav") + " once #1"}));
}

TEST_F(AudioPackage, FileModeMusicIsOpenedFromTheFile)
{
    useFiles(out.path());
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic("loose.wav", false);
    ASSERT_FALSE(recorder->events().empty());
    EXPECT_EQ(recorder->events()[0], "loadMusic " + out.file("loose.wav"));
}
