#ifndef __CD_AUDIO_BACKEND_H__
#define __CD_AUDIO_BACKEND_H__

#include <string>
#include <vector>

namespace CocosDenshion {

// What the audio engine asks of a sound device: one music track at a time and any number of
// effects, each loaded once by path and played on channels. Ids of playing effects are never 0.
// Loads report failure with false and leave the reason in lastError().
class CDAudioBackend
{
public:
    virtual ~CDAudioBackend() {}

    // A new load replaces the previous track; the memory form keeps its own copy of the bytes.
    virtual bool loadMusicFile(const std::string& path) = 0;
    virtual bool loadMusicData(const std::string& name, const std::vector<unsigned char>& data) = 0;
    virtual void releaseMusic() = 0;
    virtual void playMusic(bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Loads the effect when needed; 0 when it cannot be loaded or played.
    virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned int soundId) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    const std::string& lastError() const { return m_lastError; }

protected:
    std::string m_lastError;
};

}  // namespace CocosDenshion

#endif
