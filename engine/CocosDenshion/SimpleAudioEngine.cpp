/*
 * Keeps a game's sound state and hands the real work to a backend. Names become full paths first,
 * then the backend is fetched, and created if there is none, and the call is passed on. Both
 * volumes are stored here so that a new backend can be given them. The path of the loaded track
 * decides whether a play request rewinds or loads. The music reader belongs to no engine object,
 * so it outlives end().
 */
#include "SimpleAudioEngine.h"

#include "CDAudioBackend.h"
#include "CDSDLMixerBackend.h"
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace CocosDenshion {

namespace {
SimpleAudioEngine* s_engine = nullptr;
SimpleAudioEngine::MusicDataReader s_reader;

float clampVolume(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    if (!s_engine) s_engine = new SimpleAudioEngine();
    return s_engine;
}

void SimpleAudioEngine::end()
{
    // Deleting null does nothing, so end() may be called twice. A later sharedEngine() builds a
    // new engine with both volumes back at 1.
    delete s_engine;
    s_engine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() : m_musicVolume(1.0f), m_effectsVolume(1.0f) {}

SimpleAudioEngine::~SimpleAudioEngine() {}

void SimpleAudioEngine::setBackend(std::unique_ptr<CDAudioBackend> backend)
{
    // The old backend is destroyed by this assignment and its track goes with it. If the path
    // stayed, playing the same name would only rewind a track the new backend never loaded.
    m_backend = std::move(backend);
    m_musicPath.clear();
    if (m_backend) {
        m_backend->setMusicVolume(m_musicVolume);
        m_backend->setEffectsVolume(m_effectsVolume);
    }
}

CDAudioBackend* SimpleAudioEngine::getBackend() { return backend(); }

CDAudioBackend* SimpleAudioEngine::backend()
{
    // Also reached after setBackend was given null: the next call then falls back to SDL2_mixer.
    if (!m_backend) setBackend(std::unique_ptr<CDAudioBackend>(new CDSDLMixerBackend()));
    return m_backend.get();
}

void SimpleAudioEngine::setMusicDataReader(MusicDataReader reader) { s_reader = std::move(reader); }

std::string SimpleAudioEngine::fullPath(const char* name) const
{
    return cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

bool SimpleAudioEngine::loadMusic(const std::string& path)
{
    CDAudioBackend* b = backend();
    if (!m_musicPath.empty() && path == m_musicPath) {
        b->pauseMusic();
        b->rewindMusic();
    } else {
        // Forgotten before loading, so that after a failure the next attempt loads again instead
        // of rewinding nothing.
        m_musicPath.clear();
        std::vector<unsigned char> data;
        // A reader that returns true settles the source: if its bytes fail to load, the file is
        // not tried.
        bool ok = (s_reader && s_reader(path, data)) ? b->loadMusicData(path, data) : b->loadMusicFile(path);
        if (!ok) {
            cocos2d::CCLog("SimpleAudioEngine::playBackgroundMusic: cannot load \"%s\": %s", path.c_str(),
                  b->lastError().c_str());
            return false;
        }
        m_musicPath = path;
    }
    b->setMusicVolume(m_musicVolume);
    return true;
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    if (!pszFilePath || !*pszFilePath) return;
    if (loadMusic(fullPath(pszFilePath))) backend()->playMusic(bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool bReleaseData)
{
    CDAudioBackend* b = backend();
    b->stopMusic();
    // Without the release the path is kept, and playing the same track again takes the rewind
    // branch of loadMusic.
    if (bReleaseData) {
        b->releaseMusic();
        m_musicPath.clear();
    }
}

void SimpleAudioEngine::pauseBackgroundMusic() { backend()->pauseMusic(); }

void SimpleAudioEngine::resumeBackgroundMusic() { backend()->resumeMusic(); }

void SimpleAudioEngine::rewindBackgroundMusic() { backend()->rewindMusic(); }

bool SimpleAudioEngine::isBackgroundMusicPlaying() { return backend()->isMusicPlaying(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume);
    backend()->setMusicVolume(m_musicVolume);
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = clampVolume(volume);
    backend()->setEffectsVolume(m_effectsVolume);
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop)
{
    if (!pszFilePath || !*pszFilePath) return 0;
    std::string path = fullPath(pszFilePath);
    CDAudioBackend* b = backend();
    unsigned int id = b->playEffect(path, bLoop);
    if (!id) cocos2d::CCLog("SimpleAudioEngine::playEffect: cannot play \"%s\": %s", path.c_str(), b->lastError().c_str());
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId) { backend()->stopEffect(nSoundId); }

void SimpleAudioEngine::pauseAllEffects() { backend()->pauseAllEffects(); }

void SimpleAudioEngine::resumeAllEffects() { backend()->resumeAllEffects(); }

void SimpleAudioEngine::stopAllEffects() { backend()->stopAllEffects(); }

}  // namespace CocosDenshion
