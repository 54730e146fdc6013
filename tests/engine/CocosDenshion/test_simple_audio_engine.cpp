/*
 * Tests SimpleAudioEngine at two depths: against a backend that records each call as a line of
 * text, and against the SDL mixer on a driver without sound. The fixture writes small sound files,
 * puts their folder on the search path and resets the shared engine, file utilities and music
 * reader after each test. Tests play by bare name and compare either the recorded lines, which
 * show the resolved paths, or the playing state. The captured console log is the third witness:
 * failures have to leave a line there, and the success paths checked have to leave none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CDRecordingAudioBackend.h"
#include "CDSDLMixerBackend.h"
#include "SimpleAudioEngine.h"
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "testkit/CCTempDir.h"

using namespace CocosDenshion;
using cocos2d::CCConsoleCapture;

namespace {

typedef std::vector<std::string> Lines;

// A short 16-bit mono PCM WAV tone.
std::vector<unsigned char> makeWav(int samples = 5512)
{
    // The default 5512 samples last a quarter of a second and take 11024 bytes.
    const int rate = 22050, bytes = samples * 2;
    std::vector<unsigned char> w;
    // WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and is written as
    // 22 56 00 00.
    auto put = [&w](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w.push_back((unsigned char)(v >> (8 * i)));
    };
    // Copies exactly four characters without a terminator, which is why "fmt " has its trailing
    // space.
    auto tag = [&w](const char* t) { w.insert(w.end(), t, t + 4); };
    // The RIFF size counts what follows the size field: 36 bytes of headers and the samples, here
    // 11060.
    tag("RIFF"); put(36 + bytes, 4); tag("WAVE");
    // The format chunk in order: its length, PCM, one channel, sample rate, bytes per second,
    // bytes per sample frame, bits per sample. The rate times 2 and the 2 hold only for 16-bit
    // mono.
    tag("fmt "); put(16, 4); put(1, 2); put(1, 2); put(rate, 4); put(rate * 2, 4); put(2, 2); put(16, 2);
    tag("data"); put(bytes, 4);
    // The casts keep the two's complement bytes of negative samples. The peak of 8000 stays well
    // inside the 16-bit range.
    for (int i = 0; i < samples; ++i) put((uint16_t)(int16_t)(8000 * std::sin(i * 0.06)), 2);
    return w;
}

// A temporary folder with a few sound files, on the file utilities' search path.
class AudioFiles
{
public:
    AudioFiles()
    {
        std::vector<unsigned char> wav = makeWav();
        std::string bytes(wav.begin(), wav.end());
        // The three files have the same content; the tests tell them apart by path alone.
        for (const char* name : {"theme.wav", "battle.wav", "click.wav"}) m_dir.write(name, bytes);
        // The file exists but has no sound header, so looking it up succeeds and decoding it
        // fails.
        m_dir.write("damaged.wav", std::string(300, 'Z'));
    }
    std::string path(const std::string& name) const { return m_dir.file(name); }

private:
    cocos2d::testkit::TempDir m_dir;
};

// Looks through all lines since the last clear(), so a message from an earlier step matches too.
// Where that matters, the text searched for includes the file name.
bool logContains(const std::string& text)
{
    for (const std::string& l : CCConsoleCapture::logLines()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCConsoleCapture::clear();
        // The log stays off the terminal unless TARNELS_TEST_LOG is set; it is captured for the
        // checks either way.
        CCConsoleCapture::setQuiet(getenv("TARNELS_TEST_LOG") == NULL);
        cocos2d::CCFileUtils::sharedFileUtils()->addSearchPath(files.path("").c_str());
    }
    void TearDown() override
    {
        // The engine, the file utilities and the reader are shared by the whole process, so what a
        // test leaves in them would reach the next one.
        SimpleAudioEngine::end();
        cocos2d::CCFileUtils::purgeFileUtils();
        // The readers set by the tests capture local variables by reference. Those are gone when
        // the test body ends, so the reader must not be called after this point.
        SimpleAudioEngine::setMusicDataReader(nullptr);
    }
    CDRecordingAudioBackend* useRecorder()
    {
        CDRecordingAudioBackend* rec = new CDRecordingAudioBackend();
        // The engine takes ownership; the raw pointer stays usable for the test until the engine
        // is ended or gets another backend.
        SimpleAudioEngine::sharedEngine()->setBackend(std::unique_ptr<CDAudioBackend>(rec));
        // Drops whatever installing the backend recorded, so the events begin with the test's own
        // calls.
        rec->clearEvents();
        return rec;
    }
    AudioFiles files;
};

}  // namespace

TEST_F(AudioTest, MusicCallsAndVolumesAreRecordedInOrder)
{
    CDRecordingAudioBackend* rec = useRecorder();
    SimpleAudioEngine* a = SimpleAudioEngine::sharedEngine();
    const std::string theme = files.path("theme.wav"), battle = files.path("battle.wav");

    a->playBackgroundMusic("theme.wav", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->setBackgroundMusicVolume(0.5f);
    a->setBackgroundMusicVolume(1.7f);  // clamped
    EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), 1.0f);
    a->setBackgroundMusicVolume(0.25f);
    // The same track again is paused and rewound, not reloaded.
    a->playBackgroundMusic("theme.wav", false);
    a->stopBackgroundMusic(false);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("battle.wav", true);
    a->stopBackgroundMusic(true);
    // Released: the next play loads again.
    a->playBackgroundMusic("battle.wav", true);

    // The volume is sent again before every play, which explains the repeated 0.25 lines.
    // stopBackgroundMusic(false) gives only stopMusic, while true adds releaseMusic.
    EXPECT_EQ(rec->events(), (Lines{"loadMusic " + theme, "musicVolume 1.00", "playMusic loop",
                                    "pauseMusic", "resumeMusic",
                                    "musicVolume 0.50", "musicVolume 1.00", "musicVolume 0.25",
                                    "pauseMusic", "rewindMusic", "musicVolume 0.25", "playMusic once",
                                    "stopMusic",
                                    "loadMusic " + battle, "musicVolume 0.25", "playMusic loop",
                                    "stopMusic", "releaseMusic",
                                    "loadMusic " + battle, "musicVolume 0.25", "playMusic loop"}));
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());
}

TEST_F(AudioTest, EffectsLoadOnceAndGroupCallsAreRecorded)
{
    CDRecordingAudioBackend* rec = useRecorder();
    SimpleAudioEngine* a = SimpleAudioEngine::sharedEngine();
    const std::string click = files.path("click.wav");

    unsigned int first = a->playEffect("click.wav", false);
    unsigned int second = a->playEffect("click.wav", true);
    // 0 is the id of an effect that could not be played, so a real one must differ from it.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    a->pauseAllEffects();
    a->resumeAllEffects();
    a->stopEffect(second);
    a->setEffectsVolume(-1.0f);  // clamped
    a->stopAllEffects();
    // One loadEffect line for two plays shows that the second play used the loaded sound.
    EXPECT_EQ(rec->events(), (Lines{"loadEffect " + click, "playEffect " + click + " once #1",
                                    "playEffect " + click + " loop #2", "pauseAllEffects", "resumeAllEffects",
                                    "stopEffect #2", "effectsVolume 0.00", "stopAllEffects"}));
}

TEST_F(AudioTest, MissingFilesPlayNothingAndSayWhy)
{
    CDRecordingAudioBackend* rec = useRecorder();
    SimpleAudioEngine* a = SimpleAudioEngine::sharedEngine();

    EXPECT_EQ(a->playEffect("nothere.wav"), 0u);
    EXPECT_TRUE(logContains("SimpleAudioEngine::playEffect: cannot play"));
    a->playBackgroundMusic("nothere.ogg", true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(logContains("SimpleAudioEngine::playBackgroundMusic: cannot load"));
    // A failed track is not remembered: the next call tries again.
    a->playBackgroundMusic("nothere.ogg", true);
    int loads = 0;
    // rfind at position 0 is a test for the prefix; each match adds 1.
    for (const std::string& e : rec->events()) loads += e.rfind("loadMusic failed", 0) == 0;
    EXPECT_EQ(loads, 2);
    // Empty and null names are ignored outright.
    rec->clearEvents();
    a->playBackgroundMusic("", true);
    a->playBackgroundMusic(NULL, true);
    EXPECT_EQ(a->playEffect(NULL), 0u);
    EXPECT_TRUE(rec->events().empty());
}

TEST_F(AudioTest, MusicReaderServesTheTrackFromMemory)
{
    std::vector<std::string> asked;
    // The reader has three answers: false hands the name to the file system, true with data plays
    // from memory, and true with empty data is a failed load with no second try on disk.
    SimpleAudioEngine::setMusicDataReader([&asked](const std::string& path, std::vector<unsigned char>& data) {
        asked.push_back(path);
        if (path.find("packed") == std::string::npos) return false;  // the file system serves it
        if (path.find("missing") == std::string::npos) data.assign(100, 1);
        return true;
    });
    CDRecordingAudioBackend* rec = useRecorder();
    SimpleAudioEngine* a = SimpleAudioEngine::sharedEngine();

    a->playBackgroundMusic("packed.mp3", true);
    a->playBackgroundMusic("theme.wav", true);
    a->playBackgroundMusic("packed_missing.mp3", true);  // in memory mode a missing file is empty data
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_EQ(asked.size(), 3u);
    // Names the file system cannot find reach the reader unchanged, as the package knows them.
    EXPECT_EQ(rec->events()[0], "loadMusicData packed.mp3 100");
    // A successful play records three lines (load, volume, play), so the second track's load is at
    // index 3 and the third's at 6.
    EXPECT_EQ(rec->events()[3], "loadMusic " + files.path("theme.wav"));
    EXPECT_EQ(rec->events()[6], "loadMusicData failed packed_missing.mp3");
}

// The real mixer under SDL's dummy driver: decoding and playback run, with no sound card.
TEST_F(AudioTest, SdlMixerPlaysMusicFromMemoryAndFilesUnderTheDummyDriver)
{
    // Has to be set before the mixer opens the audio device, because SDL reads the variable then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<unsigned char> wav = makeWav();
    SimpleAudioEngine::setMusicDataReader([&wav](const std::string& path, std::vector<unsigned char>& data) {
        if (path.find("packed") == std::string::npos) return false;
        if (path.find("damaged") != std::string::npos) data.assign(512, 0x33);
        else data = wav;
        return true;
    });
    SimpleAudioEngine* a = SimpleAudioEngine::sharedEngine();

    a->playBackgroundMusic("packed_theme.wav", true);
    CDSDLMixerBackend* sdl = dynamic_cast<CDSDLMixerBackend*>(a->getBackend());
    // No backend was set, so this checks the engine's own choice. It is an ASSERT because the next
    // line uses the pointer.
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->driverName(), "dummy");
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->setBackgroundMusicVolume(0.3f);
    a->playBackgroundMusic("packed_theme.wav", true);  // rewind path
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    // The text after << is evaluated only when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(CCConsoleCapture::logLines().empty()) << CCConsoleCapture::logLines()[0];

    a->playBackgroundMusic("theme.wav", true);  // from the file system
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_NE(a->playEffect("click.wav"), 0u);
    EXPECT_TRUE(CCConsoleCapture::logLines().empty());

    // Damaged data, damaged files and missing effects fail with a log line and nothing plays.
    a->playBackgroundMusic("packed_damaged.wav", true);
    // theme.wav was playing before this call, so a failed load must also leave the old track
    // silent.
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(logContains("cannot load \"packed_damaged.wav"));
    a->playBackgroundMusic("damaged.wav", true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    // A track from the file system is reported by its resolved path, the packed one above by the
    // name as given.
    EXPECT_TRUE(logContains("cannot load \"" + files.path("damaged.wav")));
    EXPECT_EQ(a->playEffect("damaged.wav"), 0u);
    EXPECT_EQ(a->playEffect("nothere.wav"), 0u);
    EXPECT_TRUE(logContains("cannot play \"nothere.wav"));
    a->stopAllEffects();
    a->stopBackgroundMusic(true);
}
