/*
 * Plays effect ids 0 to 18 and two music tracks through the audio manager against the build's real
 * resources. A recording backend takes the place of the sound device, so the test reads back the
 * calls that reached it as text. The fixture sets up the resource mode, the backend, the tables
 * and then the audio manager, in that order, once for package mode and once for file mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "CDRecordingAudioBackend.h"
#include "SimpleAudioEngine.h"
#include "Table/TableManager.h"
#include "cocos2d.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;
using CocosDenshion::CDRecordingAudioBackend;
using CocosDenshion::SimpleAudioEngine;

namespace {

// The shipped "audio" table and sounds of the build's resource folder, in either mode.
class ShippedSounds : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        shelltest::useResources(app, TARNELS_RESOURCE_DIR, GetParam());
        SimpleAudioEngine::sharedEngine()->setBackend(std::make_unique<CDRecordingAudioBackend>());
        // The engine owns the backend; the fixture keeps only a borrowed pointer for reading
        // events.
        backend = static_cast<CDRecordingAudioBackend*>(SimpleAudioEngine::sharedEngine()->getBackend());
        backend->clearEvents();
        CTableManager::shared()->init();
        CAudioManager::shared()->init();
    }
    void TearDown() override
    {
        // The managers go in the reverse order of their set-up, and the next mode then starts with
        // new ones.
        CAudioManager::purgeShared();
        CTableManager::purgeShared();
    }

    testkit::Harness h;
    shelltest::Shell app;
    CDRecordingAudioBackend* backend = nullptr;
};

}  // namespace

TEST_P(ShippedSounds, EveryEffectIdAndBothTracksPlay)
{
    CAudioManager* mgr = CAudioManager::shared();
    for (int id = 0; id < 19; ++id) {
        const char* keyword = ns_AudioDefine::getSoundEffectKeyword((E_SoundEffectId)id);
        EXPECT_EQ(std::string(keyword) + ".wav", mgr->getSoundEffectFile(keyword));
        mgr->playSoundEffect((E_SoundEffectId)id, false);
        ASSERT_FALSE(backend->events().empty());
        // The number after # counts from 1 in order of play, so id 0 expects #1 and id 18 expects
        // #19.
        EXPECT_EQ("playEffect " + std::string(TARNELS_RESOURCE_DIR) + keyword + ".wav once #" + std::to_string(id + 1),
                  backend->events().back());
    }
    // Emptied so that the first event afterwards is the load of the town track.
    backend->clearEvents();
    mgr->playBackgroundMusic("bgm_town.wav", true);
    // Package mode plays the track from the package's bytes, file mode from the file.
    ASSERT_FALSE(backend->events().empty());
    std::string load = backend->events().front();
    EXPECT_EQ(0u, load.find(GetParam() ? "loadMusicData " : "loadMusic ")) << load;
    EXPECT_NE(std::string::npos, load.find("bgm_town.wav")) << load;
    EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    // Sixty steps of 1/60 advance the manager by one second before the next track is asked for.
    for (int i = 0; i < 60; ++i) mgr->update(1.0f / 60);
    mgr->playBackgroundMusic("bgm_battle.wav", true);
    for (int i = 0; i < 60; ++i) mgr->update(1.0f / 60);
    EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    bool battleLoaded = false;
    // The change of track may record other events too, so the name is looked for in all of them.
    for (const std::string& e : backend->events()) battleLoaded |= e.find("bgm_battle.wav") != std::string::npos;
    EXPECT_TRUE(battleLoaded);
    // A complaint about the ui table is tolerated as the first box.
    EXPECT_TRUE(h.messageBoxes().empty() || h.messageBoxes()[0].text == "Open table ui error!");
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShippedSounds, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "File"; });
