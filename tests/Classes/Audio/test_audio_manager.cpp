/*
 * Runs the audio manager frame by frame over a backend that records calls, and checks the order of
 * those calls and the volume along a fade. A request sets the state at once, and the frames
 * stepped by the harness then move the volume. On a track change the old music is faded out,
 * stopped and released before the new one is loaded and faded in. A full fade takes 0.8 s, or 48
 * frames here, and the frame counts below follow from it. Engine, tables and file search paths are
 * shared objects, so the fixture prepares and cleans up around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using CocosDenshion::CDRecordingAudioBackend;
using CocosDenshion::SimpleAudioEngine;

namespace {

// The manager as the application runs it: the third updater of every frame, over the recording
// audio backend, with sound files in a folder on the search path.
class AudioManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"town.mp3", "battle.mp3", "boss.mp3", "swap.wav", "click.wav", "bomb.wav"}) {
            m_dir.write(name, "sound");
        }
        CCFileUtils::sharedFileUtils()->addSearchPath(m_dir.path().c_str());
        // The engine takes ownership of the backend, so the pointer kept below is only borrowed.
        SimpleAudioEngine::sharedEngine()->setBackend(std::make_unique<CDRecordingAudioBackend>());
        m_backend = static_cast<CDRecordingAudioBackend*>(SimpleAudioEngine::sharedEngine()->getBackend());
        m_backend->clearEvents();
        // The table has to be loaded before init, which takes the effect files from it.
        loadAudioTable("0\tsfxPearSwap\tswap.wav\n1\tsfxBtnCommon01\tclick.wav\n2\tsfxBomb\tbomb.wav\n");
        m_mgr = CAudioManager::shared();
        m_mgr->init();
        // The scheduler runs lower priorities first, so -1022 comes ahead of ordinary updates at
        // 0. The false means not paused.
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(m_mgr, -1022, false);
    }

    void TearDown() override
    {
        // Unscheduled before the purge, as the scheduler would otherwise call a deleted object in
        // the next frame.
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(m_mgr);
        CAudioManager::purgeShared();
        CTableManager::purgeShared();
        CCFileUtils::sharedFileUtils()->removeSearchPath(m_dir.path().c_str());
    }

    // Puts two heading lines, column names and column types, before the rows. Cells are separated
    // by tabs.
    static void loadAudioTable(const std::string& rows)
    {
        std::string bytes = "id\tkey\tfile\nint\tstring\tstring\n" + rows;
        CTableManager::shared()->loadTable(E_TAB_AUDIO, bytes.data(), bytes.size());
    }

    float volume() const { return SimpleAudioEngine::sharedEngine()->getBackgroundMusicVolume(); }
    std::vector<std::string> events() const { return m_backend->events(); }
    // Recorded calls other than the per-frame volume changes.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const std::string& e : m_backend->events()) {
            // "musicVolume" has 11 characters; comparing only those drops the entry whatever
            // volume follows it.
            if (e.compare(0, 11, "musicVolume") != 0) out.push_back(e);
        }
        return out;
    }
    std::string path(const char* name) const { return m_dir.file(name); }

    // Frames run until the condition holds (checked after each frame); -1 when it never does.
    template <typename F>
    int framesUntil(F done, int limit = 200)
    {
        // A frame runs before the first check, so the result is at least 1 even if the condition
        // already held.
        for (int i = 1; i <= limit; ++i) {
            m_harness.step(1);
            if (done()) return i;
        }
        return -1;
    }
    bool hasCall(const std::string& call) const
    {
        for (const std::string& e : calls()) {
            if (e == call) return true;
        }
        return false;
    }

    // Starts the town track and lets the fade-in finish.
    void startTown()
    {
        m_mgr->playBackgroundMusic("town.mp3", true);
        // From silence the track goes straight into its fade-in, so idle means full volume. A
        // failing ASSERT leaves only this helper, not the calling test.
        ASSERT_GT(framesUntil([this] { return m_mgr->getFadeState() == CAudioManager::FS_Idle; }), 0);
        ASSERT_EQ(1.0f, volume());
        m_backend->clearEvents();
    }

    testkit::Harness m_harness;
    testkit::TempDir m_dir;
    CDRecordingAudioBackend* m_backend = nullptr;
    CAudioManager* m_mgr = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, TrackChangeFadesOutThenIn)
{
    startTown();
    // The false does not keep the track from looping: the recorded call is still "playMusic loop".
    m_mgr->playBackgroundMusic("battle.mp3", false);
    EXPECT_EQ(CAudioManager::FS_FadeOut, m_mgr->getFadeState());
    // Carried through both fades: the volume may not rise in any frame of the first, nor fall in
    // any frame of the second.
    float last = volume();
    int fadeOut = framesUntil([&] {
        EXPECT_LE(volume(), last);
        last = volume();
        return hasCall("releaseMusic");
    });
    // 0.8 s at 60 frames a second is 48, with one frame of slack for rounding in the summed time
    // steps.
    EXPECT_NEAR(48, fadeOut, 1);
    // Stopped and released, then the new track starts at once, looping.
    EXPECT_EQ((std::vector<std::string>{"stopMusic", "releaseMusic", "loadMusic " + path("battle.mp3"), "playMusic loop"}),
              calls());
    EXPECT_EQ(0.0f, volume());
    int fadeIn = framesUntil([&] {
        EXPECT_GE(volume(), last);
        last = volume();
        return m_mgr->getFadeState() == CAudioManager::FS_Settle;
    });
    EXPECT_NEAR(48, fadeIn, 1);
    // Settling takes one frame and ends at exactly 1.0, whatever the steps of the fade added up
    // to.
    m_harness.step(1);
    EXPECT_EQ(CAudioManager::FS_Idle, m_mgr->getFadeState());
    EXPECT_EQ(1.0f, volume());
    EXPECT_EQ("musicVolume 1.00", events().back());

    // The same track again changes nothing.
    m_backend->clearEvents();
    m_mgr->playBackgroundMusic("battle.mp3", true);
    m_harness.step(3);
    // Not even a volume call is recorded, so an idle manager leaves the backend alone.
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(CAudioManager::FS_Idle, m_mgr->getFadeState());
}

TEST_F(AudioManagerTest, TwoChangesDuringAFadeOutStartOnlyTheLast)
{
    startTown();
    m_mgr->playBackgroundMusic("battle.mp3", true);
    // 12 of 48 frames is a quarter of the fade, so the volume should be 1 - 0.25 = 0.75. The
    // tolerance of 0.03 is a little more than one frame's 1/48, about 0.021.
    m_harness.step(12);
    float reached = volume();
    EXPECT_NEAR(0.75f, reached, 0.03f);
    m_mgr->playBackgroundMusic("boss.mp3", true);
    EXPECT_EQ(CAudioManager::FS_FadeOut, m_mgr->getFadeState());
    // The name changes with the request, although the town track is still sounding.
    EXPECT_EQ("boss.mp3", m_mgr->getCurrentMusic());
    int rest = framesUntil([this] { return hasCall("releaseMusic"); });
    EXPECT_NEAR(36, rest, 1);  // the remaining 0.75 of the fade, not a fresh 0.8 s
    // "battle.mp3" was replaced while it waited, and it is not loaded at all: loading happens only
    // when the fade-out ends.
    EXPECT_EQ((std::vector<std::string>{"stopMusic", "releaseMusic", "loadMusic " + path("boss.mp3"), "playMusic loop"}),
              calls());
}

TEST_F(AudioManagerTest, DisabledMusicRemembersTheName)
{
    m_mgr->setBackgroundMusicEnable(false);
    m_backend->clearEvents();
    m_mgr->playBackgroundMusic("town.mp3", true);
    m_harness.step(5);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ("town.mp3", m_mgr->getCurrentMusic());

    m_mgr->setBackgroundMusicEnable(true);
    // Nothing is sounding, so there is nothing to fade out and the remembered track starts at
    // once.
    EXPECT_EQ(CAudioManager::FS_FadeIn, m_mgr->getFadeState());
    EXPECT_EQ((std::vector<std::string>{"loadMusic " + path("town.mp3"), "playMusic loop"}), calls());
    m_harness.step(1);
    // One frame of the fade-in gives about 1/48, or 0.02.
    EXPECT_GT(volume(), 0.0f);
    EXPECT_LT(volume(), 0.1f);
}

TEST_F(AudioManagerTest, DisablingStopsAtOnceAndRestoresTheVolume)
{
    m_mgr->playBackgroundMusic("town.mp3", true);
    // 20 of 48 frames bring the volume to about 0.42, so the switch below comes in the middle of a
    // fade.
    m_harness.step(20);
    EXPECT_LT(volume(), 0.5f);
    m_backend->clearEvents();
    m_mgr->setBackgroundMusicEnable(false);
    // Both calls are recorded before another frame runs: switching off does not fade.
    EXPECT_EQ((std::vector<std::string>{"stopMusic", "releaseMusic"}), calls());
    EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    m_harness.step(1);
    EXPECT_EQ(1.0f, volume());
    EXPECT_EQ(CAudioManager::FS_Idle, m_mgr->getFadeState());
    // Switching off again while silent changes nothing; resuming does nothing while off.
    m_backend->clearEvents();
    m_mgr->setBackgroundMusicEnable(false);
    m_mgr->resumeBackgroundMusic();
    EXPECT_TRUE(events().empty());
}

TEST_F(AudioManagerTest, StopFadesOutAndStartsNothing)
{
    startTown();
    m_mgr->stopBackgroundMusic();
    EXPECT_EQ("", m_mgr->getCurrentMusic());
    int frames = framesUntil([this] { return hasCall("releaseMusic"); });
    EXPECT_NEAR(48, frames, 1);
    // Longer than the 48 frames of a fade-in, so a track started after the stop would show in the
    // record.
    m_harness.step(60);
    EXPECT_EQ((std::vector<std::string>{"stopMusic", "releaseMusic"}), calls());
    EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());

    // Stopping with nothing playing stops at once and settles the volume.
    m_backend->clearEvents();
    m_mgr->stopBackgroundMusic();
    EXPECT_EQ(CAudioManager::FS_Settle, m_mgr->getFadeState());
    m_harness.step(1);
    EXPECT_EQ(1.0f, volume());
}

TEST_F(AudioManagerTest, EffectsByIdAndByFile)
{
    m_mgr->playSoundEffect(SEI_PearSwap, false);
    // Neither 19 nor -1 is an id with a keyword, and both are ignored without a call to the
    // backend.
    m_mgr->playSoundEffect((E_SoundEffectId)19, false);
    m_mgr->playSoundEffect((E_SoundEffectId)-1, false);
    m_mgr->playSoundEffect(SEI_Relive, false);  // a keyword the table does not map
    m_mgr->playSoundEffect("bomb.wav", true);
    m_mgr->playSoundEffect("", false);
    m_mgr->playSoundEffect((const char*)nullptr, false);
    // An effect is loaded before it is played, and the number after # counts the plays.
    EXPECT_EQ((std::vector<std::string>{"loadEffect " + path("swap.wav"), "playEffect " + path("swap.wav") + " once #1",
                                        "loadEffect " + path("bomb.wav"), "playEffect " + path("bomb.wav") + " loop #2"}),
              events());

    // Effects off: stops what plays, then neither plays nor resumes anything.
    m_backend->clearEvents();
    m_mgr->setSoundEffectEnable(false);
    m_mgr->playSoundEffect(SEI_PearSwap, false);
    m_mgr->playSoundEffect("bomb.wav", false);
    m_mgr->resumeAllSoundEffects();
    m_mgr->pauseAllSoundEffects();
    // Pausing still reaches the backend while effects are off, but resuming does not.
    EXPECT_EQ((std::vector<std::string>{"stopAllEffects", "pauseAllEffects"}), events());
    m_mgr->setSoundEffectEnable(true);
    m_backend->clearEvents();
    m_mgr->resumeAllSoundEffects();
    m_mgr->playSoundEffect(SEI_BtnCommon01, false);
    EXPECT_EQ("resumeAllEffects", events().front());
    // The count goes on from 2 to 3, because the plays refused while effects were off did not
    // reach the backend.
    EXPECT_EQ("playEffect " + path("click.wav") + " once #3", events().back());
}

TEST_F(AudioManagerTest, IncompleteAudioRowSilencesEffectsById)
{
    // The second row has no file. One such row voids the whole mapping, so the complete rows
    // before and after it stay silent too.
    loadAudioTable("0\tsfxPearSwap\tswap.wav\n1\tsfxBomb\t\n2\tsfxBtnCommon01\tclick.wav\n");
    m_mgr->init();
    EXPECT_EQ("", m_mgr->getSoundEffectFile("sfxPearSwap"));
    m_backend->clearEvents();
    m_mgr->playSoundEffect(SEI_PearSwap, false);
    m_mgr->playSoundEffect(SEI_BtnCommon01, false);
    EXPECT_TRUE(events().empty());
    // Playing by file name does not need the table: one load and one play are recorded.
    m_mgr->playSoundEffect("swap.wav", false);
    EXPECT_EQ(2u, events().size());

    // No "audio" table at all: the same.
    CTableManager::shared()->clear();
    m_mgr->init();
    m_mgr->playSoundEffect(SEI_PearSwap, false);
    // Still the two events of swap.wav, so the play by id added nothing.
    EXPECT_EQ(2u, events().size());
}

TEST(AudioDefine, KeywordsOfIds)
{
    EXPECT_STREQ("sfxBomb", ns_AudioDefine::getSoundEffectKeyword(SEI_Bomb));
    EXPECT_STREQ("sfxPearSwap", ns_AudioDefine::getSoundEffectKeyword(SEI_PearSwap));
    EXPECT_STREQ("sfxRelive", ns_AudioDefine::getSoundEffectKeyword(SEI_Relive));
    EXPECT_EQ(nullptr, ns_AudioDefine::getSoundEffectKeyword((E_SoundEffectId)19));

    std::map<E_SoundEffectId, const char*> map;
    // SEI_Bomb appears twice. A repeated id makes the load fail and leaves the map empty, not half
    // filled with the entries before it.
    const ns_AudioDefine::SC_SoundEffectConfig repeated[] = {{SEI_Bomb, "a"}, {SEI_Combo4, "b"}, {SEI_Bomb, "c"}};
    EXPECT_FALSE(ns_AudioDefine::LoadSoundEffectConfig(map, repeated, 3));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(ns_AudioDefine::LoadSoundEffectConfig(map, repeated, 0));
    EXPECT_TRUE(ns_AudioDefine::LoadSoundEffectConfig(map, ns_AudioDefine::ArrSC_SoundEffectConfig, 19));
    // 19 entries give 19 keys, so no id is repeated in the built-in list.
    EXPECT_EQ(19u, map.size());
}
