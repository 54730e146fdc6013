/*
 * Plays music and effects through SDL_mixer. The device is opened by the first load that needs it,
 * with a silent driver as fallback, and the outcome stays in m_state, which the volume, pause and
 * cleanup methods consult. One music track is held at a time, while effects stay in a map by path
 * until unloaded. Starting an effect notes its id against the mixer channel it got, and stopEffect
 * searches that table to find the channel again.
 */
#include "CDSDLMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "base/CCConsole.h"

namespace CocosDenshion {

namespace {
const int kChannels = 16;

// True when the machine shows a way to play sound: a sound server's socket or an ALSA device.
// Without one, trying the real drivers only fills the console with the sound library's errors.
bool machineMayHaveSound()
{
    // The variable can point to a server that leaves no socket in the runtime directory, so it
    // counts by itself.
    if (getenv("PULSE_SERVER")) return true;
    if (const char* runtime = getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (access((std::string(runtime) + socket).c_str(), F_OK) == 0) return true;
        }
    }
    return access("/dev/snd", F_OK) == 0;
}

// The probe runs once per process; every mixer after the first takes its answer.
bool& soundProbed()
{
    static bool s_probed = false;
    return s_probed;
}

// Clamps to 0..1 and rounds to the mixer's 0..128 scale: 0.7 gives 89.6, plus 0.5 is 90.1, cut to
// 90.
int mixerVolume(float volume)
{
    if (volume < 0) volume = 0;
    if (volume > 1) volume = 1;
    return (int)(volume * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

CDSDLMixerBackend::CDSDLMixerBackend() {}

CDSDLMixerBackend::~CDSDLMixerBackend()
{
    // Tracks and chunks are loaded only once the device is open, so in the other states there is
    // nothing to free. Playback is halted and the sounds are freed before the mixer that owns
    // their format is closed.
    if (m_state != kOpen) return;
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& e : m_effects) Mix_FreeChunk(e.second);
    m_effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Leaves the audio subsystem as it was on failure. SDL counts its initialisations, so without the
// matching quit a second attempt would keep the first driver instead of choosing again.
bool CDSDLMixerBackend::openWithCurrentDriver()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool CDSDLMixerBackend::ensureOpen()
{
    if (m_state == kOpen) return true;
    if (m_state == kFailed) {
        m_lastError = "no audio device";
        return false;
    }
    // Compressed music needs its decoders loaded; WAV needs none, so a partial result is fine.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Read before the flag is set, so only the first attempt in the process can log the silent
    // fallback.
    const bool bFirstProbe = !soundProbed();
    soundProbed() = true;
    const bool bChosenDriver = getenv("SDL_AUDIODRIVER") != NULL;
    bool ok = false;
    std::string why;
    if (bChosenDriver || machineMayHaveSound()) {
        ok = openWithCurrentDriver();
        // Saved now because the fallback attempt may overwrite SDL's error text.
        if (!ok) why = SDL_GetError();
    } else {
        why = "no sound device or sound server";
    }
    // A driver named in the environment is the only one tried; the silent one steps in just when
    // the choice was left open.
    if (!ok && !bChosenDriver) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = openWithCurrentDriver();
        if (ok && bFirstProbe) cocos2d::CCLog("no sound card, playing silently (%s)", why.c_str());
    }
    if (!ok) {
        m_lastError = SDL_GetError();
        cocos2d::CCLog("CDSDLMixerBackend::ensureOpen: cannot open audio: %s", m_lastError.c_str());
        Mix_Quit();
        // Final for this object: later loads return false at once instead of trying the device
        // again.
        m_state = kFailed;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    Mix_AllocateChannels(kChannels);
    // 0 marks a channel that has not played an effect yet.
    m_channelSoundIds.assign(kChannels, 0);
    m_state = kOpen;
    return true;
}

bool CDSDLMixerBackend::loadMusicFile(const std::string& path)
{
    // Comes first, so the old track is gone even when the new one fails to load.
    releaseMusic();
    if (!ensureOpen()) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        m_lastError = SDL_GetError();
        return false;
    }
    // The 1 hands the stream to the mixer, which closes it on failure too.
    m_music = Mix_LoadMUS_RW(rw, 1);
    if (!m_music) {
        m_lastError = Mix_GetError();
        return false;
    }
    return true;
}

bool CDSDLMixerBackend::loadMusicData(const std::string& name, const std::vector<unsigned char>& data)
{
    (void)name;
    releaseMusic();
    if (!ensureOpen()) return false;
    if (data.empty()) {
        m_lastError = "empty data";
        return false;
    }
    // SDL_RWFromConstMem does not copy, and the decoder reads these bytes while playing, so the
    // member must stay unchanged as long as m_music exists.
    m_musicData = data;
    SDL_RWops* rw = SDL_RWFromConstMem(m_musicData.data(), (int)m_musicData.size());
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : NULL;
    if (!m_music) {
        m_lastError = Mix_GetError();
        m_musicData.clear();
        return false;
    }
    return true;
}

void CDSDLMixerBackend::releaseMusic()
{
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    // Only after the track is freed, since it may still be reading from this buffer. clear() alone
    // would keep the capacity.
    m_musicData.clear();
    m_musicData.shrink_to_fit();
}

void CDSDLMixerBackend::playMusic(bool loop)
{
    if (!m_music) return;
    // Music takes the number of plays and effects the number of repeats, so "once" is 1 here and 0
    // in playEffect.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        cocos2d::CCLog("CDSDLMixerBackend::playMusic: %s", Mix_GetError());
    }
}

void CDSDLMixerBackend::stopMusic()
{
    // The track stays loaded, so playMusic can start it again.
    if (m_music) Mix_HaltMusic();
}

void CDSDLMixerBackend::pauseMusic()
{
    if (m_music) Mix_PauseMusic();
}

void CDSDLMixerBackend::resumeMusic()
{
    if (m_music) Mix_ResumeMusic();
}

void CDSDLMixerBackend::rewindMusic()
{
    // Not every decoder seeks; playMusic restarts from the start in any case.
    if (m_music) Mix_RewindMusic();
}

// Mix_PlayingMusic stays true for a paused track, hence the separate pause test.
bool CDSDLMixerBackend::isMusicPlaying() { return m_music && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void CDSDLMixerBackend::setMusicVolume(float volume)
{
    if (m_state == kOpen) Mix_VolumeMusic(mixerVolume(volume));
}

bool CDSDLMixerBackend::loadEffect(const std::string& path)
{
    if (m_effects.count(path)) return true;
    if (!ensureOpen()) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : NULL;
    if (!chunk) {
        m_lastError = SDL_GetError();
        return false;
    }
    m_effects[path] = chunk;
    return true;
}

void CDSDLMixerBackend::unloadEffect(const std::string& path)
{
    auto it = m_effects.find(path);
    if (it == m_effects.end()) return;
    // Freeing a chunk halts the channels that play it.
    Mix_FreeChunk(it->second);
    // With the entry gone, the next loadEffect reads the file again instead of finding a freed
    // chunk.
    m_effects.erase(it);
}

unsigned int CDSDLMixerBackend::playEffect(const std::string& path, bool loop)
{
    if (!loadEffect(path)) return 0;
    // -1 asks for the first free channel; when all 16 are busy the call fails and the caller gets
    // 0.
    int channel = Mix_PlayChannel(-1, m_effects[path], loop ? -1 : 0);
    if (channel < 0 || channel >= (int)m_channelSoundIds.size()) {
        m_lastError = Mix_GetError();
        return 0;
    }
    // Brings in a volume that was set before the device was opened.
    Mix_Volume(channel, m_effectsVolume);
    unsigned int id = m_nextSoundId++;
    // Skips 0 when the counter wraps, because 0 means failure to callers and an unused channel in
    // the table.
    if (m_nextSoundId == 0) m_nextSoundId = 1;
    m_channelSoundIds[channel] = id;
    return id;
}

int CDSDLMixerBackend::channelOf(unsigned int soundId) const
{
    for (size_t i = 0; i < m_channelSoundIds.size(); ++i) {
        if (m_channelSoundIds[i] == soundId) return (int)i;
    }
    return -1;
}

// Id 0 is kept out of the search, where it would match an unused channel.
void CDSDLMixerBackend::stopEffect(unsigned int soundId)
{
    // A channel reused by a later effect carries that effect's id, so an old id stops nothing.
    int channel = soundId ? channelOf(soundId) : -1;
    if (channel >= 0) Mix_HaltChannel(channel);
}

// Channel -1 addresses all effect channels; music plays outside them and goes on.
void CDSDLMixerBackend::pauseAllEffects()
{
    if (m_state == kOpen) Mix_Pause(-1);
}

void CDSDLMixerBackend::resumeAllEffects()
{
    if (m_state == kOpen) Mix_Resume(-1);
}

void CDSDLMixerBackend::stopAllEffects()
{
    if (m_state == kOpen) Mix_HaltChannel(-1);
}

void CDSDLMixerBackend::setEffectsVolume(float volume)
{
    // Stored even while the device is closed, for playEffect to apply later.
    m_effectsVolume = mixerVolume(volume);
    if (m_state == kOpen) Mix_Volume(-1, m_effectsVolume);
}

}  // namespace CocosDenshion
