#ifndef __CD_RECORDING_AUDIO_BACKEND_H__
#define __CD_RECORDING_AUDIO_BACKEND_H__

#include <set>
#include <string>
#include <vector>
#include "CDAudioBackend.h"

namespace CocosDenshion {

// Plays nothing and records every call as one line, in order, for tests. It keeps the state a
// real device would report (music loaded, playing, paused), and a load fails like a real one
// when the file does not exist or the data is empty.
class CDRecordingAudioBackend : public CDAudioBackend
{
public:
    bool loadMusicFile(const std::string& path) override;
    bool loadMusicData(const std::string& name, const std::vector<unsigned char>& data) override;
    void releaseMusic() override;
    void playMusic(bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() override { return m_musicLoaded && m_musicPlaying && !m_musicPaused; }
    void setMusicVolume(float volume) override;

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int soundId) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<std::string>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

private:
    void record(const std::string& line) { m_events.push_back(line); }

    std::vector<std::string> m_events;
    std::set<std::string> m_effects;
    bool m_musicLoaded = false;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    unsigned int m_nextSoundId = 1;
};

}  // namespace CocosDenshion

#endif
