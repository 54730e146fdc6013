/*
 * Drives the CocosDenshion engine through one shared object that keeps the name of the wanted
 * track, two switches and a small fade machine. A request for music stores the name and sets a
 * fade state; update then moves the volume frame by frame and, once the old track is silent,
 * starts whatever name is stored by then. An effect id becomes a keyword and then a file from the
 * map that init fills, so init has to run before effects are played by id.
 */
#include "Audio/AudioManager.h"

#include "SimpleAudioEngine.h"
#include "Table/Table.h"
#include "Table/TableManager.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

CAudioManager* s_CAudioManager = nullptr;

const float kFadeSeconds = 0.8f;

float clampVolume(float v, float full) { return v < 0 ? 0 : (v > full ? full : v); }

bool isEmpty(const char* sz) { return !sz || !*sz; }

SimpleAudioEngine* engine() { return SimpleAudioEngine::sharedEngine(); }

}  // namespace

CAudioManager* CAudioManager::shared()
{
    if (!s_CAudioManager) s_CAudioManager = new CAudioManager();
    return s_CAudioManager;
}

void CAudioManager::purgeShared()
{
    if (!s_CAudioManager) return;
    CAudioManager* manager = s_CAudioManager;
    // Cleared before the release, so a call to shared() during the teardown cannot return the
    // dying object.
    s_CAudioManager = nullptr;
    manager->release();
}

CAudioManager::CAudioManager()
    : m_fFullVolume(1.0f),
      m_bBackgroundMusicEnable(true),
      m_bSoundEffectEnable(true),
      m_eFadeState(FS_Idle),
      m_fFadeVolume(1.0f)
{
}

CAudioManager::~CAudioManager()
{
    SimpleAudioEngine::end();
    m_mapSoundEffect.clear();
}

void CAudioManager::init()
{
    // Emptied first, so a second init or a missing table leaves no old entries behind.
    m_mapSoundEffect.clear();
    const CTable* table = CTableManager::shared()->getResTabData(E_TAB_AUDIO);
    if (!table) return;
    for (unsigned int row = 0; row < table->getRowCount(); ++row) {
        const char* keyword = table->getString(row, 1);
        const char* file = table->getString(row, 2);
        // One incomplete row silences every effect by id rather than mapping half a table.
        if (isEmpty(keyword) || isEmpty(file)) {
            m_mapSoundEffect.clear();
            return;
        }
        // When a keyword appears twice, emplace keeps the file of the first row.
        m_mapSoundEffect.emplace(keyword, file);
    }
}

std::string CAudioManager::getSoundEffectFile(const char* szKeyword) const
{
    if (isEmpty(szKeyword)) return std::string();
    auto it = m_mapSoundEffect.find(szKeyword);
    return it == m_mapSoundEffect.end() ? std::string() : it->second;
}

void CAudioManager::update(float dt)
{
    switch (m_eFadeState) {
    case FS_Settle:
        // Undoes any lower volume that a broken-off fade left in the engine, then the machine
        // rests.
        engine()->setBackgroundMusicVolume(m_fFullVolume);
        m_eFadeState = FS_Idle;
        break;
    case FS_FadeIn:
        // With a full volume of 1.0, a frame of 0.016 s moves the volume by 0.016 / 0.8 = 0.02, so
        // a whole fade takes about 50 such frames.
        m_fFadeVolume = clampVolume(m_fFadeVolume + dt / kFadeSeconds, m_fFullVolume);
        engine()->setBackgroundMusicVolume(m_fFadeVolume);
        if (m_fFadeVolume >= m_fFullVolume) m_eFadeState = FS_Settle;
        break;
    case FS_FadeOut:
        m_fFadeVolume = clampVolume(m_fFadeVolume - dt / kFadeSeconds, m_fFullVolume);
        engine()->setBackgroundMusicVolume(m_fFadeVolume);
        if (m_fFadeVolume <= 0) {
            engine()->stopBackgroundMusic(true);
            // The fade in follows even when stopBackgroundMusic has emptied the name: no track
            // starts, but the volume climbs back to full.
            m_eFadeState = FS_FadeIn;
            if (!m_strCurrentMusic.empty()) playBackgroundMusicImmediately(m_strCurrentMusic.c_str(), true);
        }
        break;
    case FS_Idle:
        break;
    }
}

void CAudioManager::playBackgroundMusic(const char* szFile, bool bLoop)
{
    if (isEmpty(szFile)) return;
    if (!m_strCurrentMusic.empty() && m_strCurrentMusic == szFile) return;
    // Stored before the switch is checked, so setBackgroundMusicEnable can start this track later.
    m_strCurrentMusic = szFile;
    if (!m_bBackgroundMusicEnable) return;
    if (engine()->isBackgroundMusicPlaying()) {
        m_eFadeState = FS_FadeOut;
        // Starting from the engine's present volume lets a change in the middle of a fade go on
        // without a jump.
        m_fFadeVolume = engine()->getBackgroundMusicVolume();
    } else {
        m_eFadeState = FS_FadeIn;
        m_fFadeVolume = 0;
        playBackgroundMusicImmediately(szFile, bLoop);
    }
}

void CAudioManager::playBackgroundMusicImmediately(const char* szFile, bool bLoop)
{
    if (isEmpty(szFile)) return;
    engine()->playBackgroundMusic(szFile, bLoop);
}

void CAudioManager::setBackgroundMusicEnable(bool bEnable)
{
    // An unchanged switch is not enough to return: with music on but nothing playing, the call
    // goes on and starts the stored track again.
    if (bEnable == m_bBackgroundMusicEnable && engine()->isBackgroundMusicPlaying() == bEnable) return;
    m_bBackgroundMusicEnable = bEnable;
    if (bEnable) {
        // The name is copied and cleared because playBackgroundMusic ignores a track equal to the
        // stored one.
        std::string music = m_strCurrentMusic;
        m_strCurrentMusic.clear();
        playBackgroundMusic(music.c_str(), true);
    } else {
        m_eFadeState = FS_Settle;
        m_fFadeVolume = m_fFullVolume;
        engine()->stopBackgroundMusic(true);
    }
}

void CAudioManager::stopBackgroundMusic()
{
    // Cleared before the fade starts, so update finds no name to play when the volume reaches
    // zero.
    m_strCurrentMusic.clear();
    if (!engine()->isBackgroundMusicPlaying()) {
        m_eFadeState = FS_Settle;
        m_fFadeVolume = m_fFullVolume;
        engine()->stopBackgroundMusic(true);
    } else {
        m_eFadeState = FS_FadeOut;
        m_fFadeVolume = engine()->getBackgroundMusicVolume();
    }
}

void CAudioManager::pauseBackgroundMusic() { engine()->pauseBackgroundMusic(); }

void CAudioManager::resumeBackgroundMusic()
{
    if (m_bBackgroundMusicEnable) engine()->resumeBackgroundMusic();
}

void CAudioManager::setSoundEffectEnable(bool bEnable)
{
    m_bSoundEffectEnable = bEnable;
    if (!bEnable) engine()->stopAllEffects();
}

void CAudioManager::playSoundEffect(E_SoundEffectId eId, bool bLoop)
{
    const char* keyword = ns_AudioDefine::getSoundEffectKeyword(eId);
    if (isEmpty(keyword)) return;
    auto it = m_mapSoundEffect.find(keyword);
    if (it == m_mapSoundEffect.end() || it->second.empty() || !m_bSoundEffectEnable) return;
    playSoundEffectImmediately(it->second.c_str(), bLoop);
}

void CAudioManager::playSoundEffect(const char* szFile, bool bLoop)
{
    if (isEmpty(szFile) || !m_bSoundEffectEnable) return;
    playSoundEffectImmediately(szFile, bLoop);
}

// Does not look at the effect switch; both playSoundEffect overloads check it before they call
// this.
void CAudioManager::playSoundEffectImmediately(const char* szFile, bool bLoop)
{
    if (isEmpty(szFile)) return;
    engine()->playEffect(szFile, bLoop);
}

void CAudioManager::pauseAllSoundEffects() { engine()->pauseAllEffects(); }

void CAudioManager::resumeAllSoundEffects()
{
    if (m_bSoundEffectEnable) engine()->resumeAllEffects();
}

void CAudioManager::stopAllSoundEffects() { engine()->stopAllEffects(); }
