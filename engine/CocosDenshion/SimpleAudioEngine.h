#ifndef __SIMPLE_AUDIO_ENGINE_H__
#define __SIMPLE_AUDIO_ENGINE_H__

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CocosDenshion {

class CDAudioBackend;

// The engine's audio front end: one background track and fire-and-forget effects, on the main
// thread. Names are resolved to full paths by the file utilities first; the sound itself is the
// backend's (SDL2_mixer by default, a recording backend in tests).
class SimpleAudioEngine
{
public:
    static SimpleAudioEngine* sharedEngine();
    // Destroys the shared engine, stopping all sound and closing the device.
    static void end();

    // Replaces the sound device; the current track and the loaded effects go with the old one.
    void setBackend(std::unique_ptr<CDAudioBackend> backend);
    CDAudioBackend* getBackend();

    // Reads music into memory instead of letting the backend open the file: returns false to
    // leave the path to the file system, true to play the bytes (none means a missing file).
    typedef std::function<bool(const std::string& fullPath, std::vector<unsigned char>& data)> MusicDataReader;
    static void setMusicDataReader(MusicDataReader reader);

    // Playing the loaded track again pauses and rewinds it instead of reloading.
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // Volumes are 0 to 1; values outside are clamped.
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Effects are opened from the file system by full path; 0 when the file cannot be played.
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false);
    void stopEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    CDAudioBackend* backend();
    std::string fullPath(const char* name) const;
    bool loadMusic(const std::string& path);

    std::unique_ptr<CDAudioBackend> m_backend;
    std::string m_musicPath;  // the loaded track, empty when none
    float m_musicVolume;
    float m_effectsVolume;
};

}  // namespace CocosDenshion

#endif
