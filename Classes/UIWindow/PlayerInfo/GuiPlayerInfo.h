#ifndef __GUI_PLAYER_INFO_H__
#define __GUI_PLAYER_INFO_H__

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode;
class CUINode_Text;
class CUINode_Texture;
}  // namespace KelvoUI

// The player's own page: portrait, name, user id, level, experience and hero level limit, with
// the portrait chooser, the rename, the sound and notification switches, clearing the local data
// and the channel store's log-out and user centre.
class CGuiPlayerInfo : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_PlayerInfo; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 1 [portrait file]: the portrait; 2 [name]: the name label, without a pulse.
    void onEvent(int nEvent, cc_params* pParams) override;

    // A non-empty file becomes the portrait.
    void setPlayerPhoto(const char* szFile);
    // A non-empty name is shown with a pulse.
    void setPlayerName(const char* szName);

    void onClickBtn_Close();
    void onClick_Button_ReplaceCard();
    void onClick_BtnLogout();
    void onClick_BtnUserCenter();
    void onClick_Button_ReplaceName();
    void onClick_Button_Sound();
    void onClick_Button_Notice();
    void onClick_Button_ClearUserData();
    void handleUpdateUserNameRequest(void* pReply);

private:
    void onInitUI();
    void initSoundFlag();
    // Image, stored setting and audio for the sound switch in one state.
    void applySound(bool bOn);

    KelvoUI::CUINode* m_pRoot = nullptr;                   // "UICustom_Root", the prompts' anchor
    KelvoUI::CUINode_Texture* m_pPlayerCard = nullptr;     // "Textrue_PlayerCard"
    KelvoUI::CUINode_Texture* m_pPlayerCardFrame = nullptr;
    KelvoUI::CUINode_Text* m_pPlayerLevel = nullptr;       // "Text_PlayerLevelNum"
    KelvoUI::CUINode_Text* m_pPlayerExp = nullptr;         // "Text_PlayerExpNum"
    KelvoUI::CUINode_Text* m_pPlayerName = nullptr;        // "Text_PlayerName"
    KelvoUI::CUINode_Text* m_pUserId = nullptr;            // "Text_UserIDNum"
    KelvoUI::CUINode_Text* m_pHeroLevelLimit = nullptr;    // "Text_HeroLevelLimitNum"
    KelvoUI::CUINode_Texture* m_pSoundFlag = nullptr;      // "Textrue_SoundFlag"
    KelvoUI::CUINode_Texture* m_pNoticeFlag = nullptr;     // "Textrue_noticeFlag", optional
    KelvoUI::CUINode* m_pContainer = nullptr;              // "Custom_Continer", not used
};

#endif
