/*
 * Turns audio calls into lines of text appended to one list, so a run can be checked by comparing
 * that list. Three flags shared by the music methods follow the current track: a load or release
 * clears them, a successful load sets the first, and play, pause, resume and stop move the other
 * two. Effects need only the set of loaded paths and a counter for ids.
 */
#include "CDRecordingAudioBackend.h"

#include <cstdio>

namespace CocosDenshion {

namespace {
// Two fixed decimals keep the line free of float noise: 0.5 gives "musicVolume 0.50". The value is
// not clamped.
std::string volumeText(const char* what, float volume)
{
    char buf[48];
    snprintf(buf, sizeof(buf), "%s %.2f", what, volume);
    return buf;
}

bool fileExists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    fclose(f);
    return true;
}
}  // namespace

bool CDRecordingAudioBackend::loadMusicFile(const std::string& path)
{
    // Cleared before the file is checked, so a failed load also drops the previous track.
    m_musicLoaded = m_musicPlaying = m_musicPaused = false;
    if (!fileExists(path)) {
        m_lastError = "no such file";
        record("loadMusic failed " + path);
        return false;
    }
    m_musicLoaded = true;
    record("loadMusic " + path);
    return true;
}

bool CDRecordingAudioBackend::loadMusicData(const std::string& name, const std::vector<unsigned char>& data)
{
    m_musicLoaded = m_musicPlaying = m_musicPaused = false;
    if (data.empty()) {
        m_lastError = "empty data";
        record("loadMusicData failed " + name);
        return false;
    }
    m_musicLoaded = true;
    record("loadMusicData " + name + " " + std::to_string(data.size()));
    return true;
}

void CDRecordingAudioBackend::releaseMusic()
{
    m_musicLoaded = m_musicPlaying = m_musicPaused = false;
    record("releaseMusic");
}

void CDRecordingAudioBackend::playMusic(bool loop)
{
    // Without a loaded track nothing changes and no line is recorded.
    if (!m_musicLoaded) return;
    m_musicPlaying = true;
    m_musicPaused = false;
    record(loop ? "playMusic loop" : "playMusic once");
}

void CDRecordingAudioBackend::stopMusic()
{
    m_musicPlaying = m_musicPaused = false;
    record("stopMusic");
}

void CDRecordingAudioBackend::pauseMusic()
{
    // A pause with nothing playing leaves the flag alone but is still recorded.
    if (m_musicPlaying) m_musicPaused = true;
    record("pauseMusic");
}

void CDRecordingAudioBackend::resumeMusic()
{
    m_musicPaused = false;
    record("resumeMusic");
}

void CDRecordingAudioBackend::rewindMusic() { record("rewindMusic"); }

void CDRecordingAudioBackend::setMusicVolume(float volume) { record(volumeText("musicVolume", volume)); }

bool CDRecordingAudioBackend::loadEffect(const std::string& path)
{
    // A path already loaded returns before the file check and records nothing, so a second play
    // adds only its playEffect line.
    if (m_effects.count(path)) return true;
    if (!fileExists(path)) {
        m_lastError = "no such file";
        record("loadEffect failed " + path);
        return false;
    }
    m_effects.insert(path);
    record("loadEffect " + path);
    return true;
}

void CDRecordingAudioBackend::unloadEffect(const std::string& path)
{
    if (m_effects.erase(path)) record("unloadEffect " + path);
}

unsigned int CDRecordingAudioBackend::playEffect(const std::string& path, bool loop)
{
    if (!loadEffect(path)) return 0;
    // Taken after the load, so a failed one uses up no id.
    unsigned int id = m_nextSoundId++;
    record("playEffect " + path + (loop ? " loop" : " once") + " #" + std::to_string(id));
    return id;
}

void CDRecordingAudioBackend::stopEffect(unsigned int soundId) { record("stopEffect #" + std::to_string(soundId)); }
void CDRecordingAudioBackend::pauseAllEffects() { record("pauseAllEffects"); }
void CDRecordingAudioBackend::resumeAllEffects() { record("resumeAllEffects"); }
void CDRecordingAudioBackend::stopAllEffects() { record("stopAllEffects"); }
void CDRecordingAudioBackend::setEffectsVolume(float volume) { record(volumeText("effectsVolume", volume)); }

}  // namespace CocosDenshion
