/*
 * Keeps the battle's sound button, the audio manager and the saved music setting in step. stored()
 * reads the setting, store() writes it and tells the player when saving fails, and apply() carries
 * a value to the button and the audio. Neither stored() nor store() touches the audio, so a change
 * is heard only once apply() runs.
 */
#include "Game/BattleSoundSwitch.h"

#include <cstdio>
#include <string>
#include "Audio/AudioManager.h"
#include "DataPool/Settings/Settings.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/UIWindow.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

namespace ns_BattleSound {

void apply(KelvoUI::CUINode_SpriteButton* pButton, int nValue)
{
    // Any value but kSoundOff counts as on, including the 0 that stored() answers for an unknown
    // setting.
    const bool bOn = nValue != kSoundOff;
    if (pButton) {
        const char* szFormat = bOn ? "com_sound_on_%d.png" : "com_sound_off_%d.png";
        char szName[64];
        std::snprintf(szName, sizeof szName, szFormat, 1);
        pButton->setNormalImage(szName);
        std::snprintf(szName, sizeof szName, szFormat, 2);
        pButton->setDisableImage(szName);
        std::snprintf(szName, sizeof szName, szFormat, 3);
        pButton->setSelectImage(szName);
    }
    CAudioManager* pAudio = CAudioManager::shared();
    pAudio->setBackgroundMusicEnable(bOn);
    pAudio->setSoundEffectEnable(bOn);
    if (bOn) {
        pAudio->resumeBackgroundMusic();
        pAudio->resumeAllSoundEffects();
    } else {
        pAudio->pauseBackgroundMusic();
        pAudio->pauseAllSoundEffects();
    }
}

int stored()
{
    int nValue = 0;
    if (!CSettings::shared()->getCached(eSettingsKey_Music, &nValue)) {
        // A missing setting is written as on, yet this call still answers 0, which apply() also
        // treats as on.
        CSettings::shared()->setCached(eSettingsKey_Music, kSoundOn);
        return 0;
    }
    return nValue == kSoundOn || nValue == kSoundOff ? nValue : 0;
}

bool store(int nValue)
{
    if (CSettings::shared()->setCached(eSettingsKey_Music, nValue)) return true;
    CGuiAction::showPrompt(CUIWindow::str("SettingNotSaved").c_str(), 0, 0, CUIWindow::kPromptFontSize,
                           CUIWindow::kPromptFadeTime);
    return false;
}

}  // namespace ns_BattleSound
