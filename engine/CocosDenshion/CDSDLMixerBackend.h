#ifndef __CD_SDL_MIXER_BACKEND_H__
#define __CD_SDL_MIXER_BACKEND_H__

#include <map>
#include <string>
#include <vector>
#include "CDAudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace CocosDenshion {

// Sound through SDL2_mixer. The device opens on first use; where no sound card answers, SDL's
// dummy driver stands in so everything decodes and plays silently. If even that fails, every
// call does nothing and loads report the reason.
class CDSDLMixerBackend : public CDAudioBackend
{
public:
    CDSDLMixerBackend();
    ~CDSDLMixerBackend() override;

    bool loadMusicFile(const std::string& path) override;
    bool loadMusicData(const std::string& name, const std::vector<unsigned char>& data) override;
    void releaseMusic() override;
    void playMusic(bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int soundId) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // The SDL audio driver in use, or empty before the device opened.
    const std::string& driverName() const { return m_driver; }

private:
    bool ensureOpen();
    bool openWithCurrentDriver();
    int channelOf(unsigned int soundId) const;

    enum State { kClosed, kOpen, kFailed };
    State m_state = kClosed;
    std::string m_driver;
    _Mix_Music* m_music = nullptr;
    // Bytes behind a track played from memory; SDL_mixer reads them while the track plays.
    std::vector<unsigned char> m_musicData;
    std::map<std::string, Mix_Chunk*> m_effects;
    std::vector<unsigned int> m_channelSoundIds;  // the sound id playing on each channel
    unsigned int m_nextSoundId = 1;
    int m_effectsVolume = 128;
};

}  // namespace CocosDenshion

#endif
