#ifndef __AUDIO_MANAGER_H__
#define __AUDIO_MANAGER_H__

#include <map>
#include <string>
#include "Audio/AudioDefine.h"
#include "base/CCObject.h"

// The one place the program plays sound through: background music changed with a 0.8 s fade
// out and a 0.8 s fade in (driven by update, the third per-frame updater), and sound effects by
// id (through the "audio" table) or by file. Two switches silence music and effects.
class CAudioManager : public cocos2d::CCObject
{
public:
    static CAudioManager* shared();
    // Ends the engine's audio engine too.
    static void purgeShared();

    // Fills the effect files from the "audio" table.
    void init();
    void update(float dt) override;

    // Changes the music with a fade; the same track again changes nothing. With music off the
    // name is only remembered.
    void playBackgroundMusic(const char* szFile, bool bLoop);
    void playBackgroundMusicImmediately(const char* szFile, bool bLoop);
    void setBackgroundMusicEnable(bool bEnable);
    bool isBackgroundMusicEnable() const { return m_bBackgroundMusicEnable; }
    // Forgets the current music and fades it out.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    void setSoundEffectEnable(bool bEnable);
    bool isSoundEffectEnable() const { return m_bSoundEffectEnable; }
    void playSoundEffect(E_SoundEffectId eId, bool bLoop);
    void playSoundEffect(const char* szFile, bool bLoop);
    void playSoundEffectImmediately(const char* szFile, bool bLoop);
    void pauseAllSoundEffects();
    void resumeAllSoundEffects();
    void stopAllSoundEffects();

    enum E_FadeState
    {
        FS_Idle = 0,
        FS_FadeOut = 1,
        FS_FadeIn = 2,
        FS_Settle = 3,
    };
    E_FadeState getFadeState() const { return m_eFadeState; }
    const std::string& getCurrentMusic() const { return m_strCurrentMusic; }
    // The file of an effect keyword, or "" when the "audio" table gave none.
    std::string getSoundEffectFile(const char* szKeyword) const;

    virtual ~CAudioManager();

private:
    CAudioManager();

    std::string m_strCurrentMusic;
    float m_fFullVolume;
    bool m_bBackgroundMusicEnable;
    bool m_bSoundEffectEnable;
    std::map<std::string, std::string> m_mapSoundEffect;
    E_FadeState m_eFadeState;
    float m_fFadeVolume;
};

#endif
