/*
 * Shows the player's record on one page and works its switches and links. onRegister looks up the
 * nodes and binds the buttons, then onInit fills the labels from the player record and sets both
 * switches from what the device has stored. Later changes come in from outside, through onEvent or
 * the two setters, and touch only the portrait or the name label. A rename starts here but is
 * finished in the name window, which finds the suggested name in the shared CGuiPlayerAllData.
 */
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"

#include "Audio/AudioManager.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/Settings/Settings.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Notifications/NotificationsMgr.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/cc_params.h"
#include "base_inc/KVMethod.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "sdk/GameSdk.h"

using KelvoUI::CUINode_Text;
using KelvoUI::CUINode_Texture;

namespace ns_PlayerInfo {
const char* const szSoundOpen = "Text_SoundOpen.png";
const char* const szSoundClose = "Text_SoundClose.png";
const char* const szNotiOpen = "Text_NotiOpen.png";
const char* const szNotiClose = "Text_NotiClose.png";
// The two switches count differently: sound is 1 for on and 2 for off, notifications are 0 for on
// and 1 for off. These numbers go into the settings, so changing one would misread what a device
// has already stored.
const int nSoundOn = 1;
const int nSoundOff = 2;
const int nNoticeOn = 0;
const int nNoticeOff = 1;
}  // namespace ns_PlayerInfo

int CGuiPlayerInfo::onRegister()
{
    m_pRoot = findUINode("UICustom_Root");
    m_pPlayerCard = findUINode<CUINode_Texture>("Textrue_PlayerCard");
    m_pPlayerCardFrame = findUINode<CUINode_Texture>("Textrue_PlayerCardFrame");
    m_pPlayerLevel = findUINode<CUINode_Text>("Text_PlayerLevelNum");
    m_pPlayerExp = findUINode<CUINode_Text>("Text_PlayerExpNum");
    m_pPlayerName = findUINode<CUINode_Text>("Text_PlayerName");
    ns_PlayerName::fit(m_pPlayerName);
    m_pUserId = findUINode<CUINode_Text>("Text_UserIDNum");
    m_pHeroLevelLimit = findUINode<CUINode_Text>("Text_HeroLevelLimitNum");
    m_pSoundFlag = findUINode<CUINode_Texture>("Textrue_SoundFlag");
    // Optional in older layouts: looked up without a complaint.
    m_pNoticeFlag = getUINodeAs<CUINode_Texture>("Textrue_noticeFlag");
    m_pContainer = getUINodeByName("Custom_Continer");
    bindButton("UIButton_Close", callfunc_selector(CGuiPlayerInfo::onClickBtn_Close));
    bindButton("Button_ReplaceCard", callfunc_selector(CGuiPlayerInfo::onClick_Button_ReplaceCard));
    bindButton("Button_Logout", callfunc_selector(CGuiPlayerInfo::onClick_BtnLogout));
    bindButton("Button_UserCenter", callfunc_selector(CGuiPlayerInfo::onClick_BtnUserCenter));
    bindButton("Button_ReplaceName", callfunc_selector(CGuiPlayerInfo::onClick_Button_ReplaceName));
    bindButton("Button_Sound", callfunc_selector(CGuiPlayerInfo::onClick_Button_Sound));
    bindButton("Button_Notice", callfunc_selector(CGuiPlayerInfo::onClick_Button_Notice));
    // Looked up before binding, so a layout without this button still registers the rest of the
    // page.
    if (getUINodeByName("Button_ClearUserData"))
        bindButton("Button_ClearUserData", callfunc_selector(CGuiPlayerInfo::onClick_Button_ClearUserData));
    return 1;
}

void CGuiPlayerInfo::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    onInitUI();
}

void CGuiPlayerInfo::onInitUI()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // Without a record the labels keep the text they had, while the two switches below are still
    // set, since they come from the settings and the notification manager.
    if (pRecord) {
        setUITexture(m_pPlayerCard, pRecord->m_strUserPhoto);
        setUIText(m_pPlayerName, pRecord->m_strUserName);
        setUIText(m_pUserId, pRecord->m_nUserID);
        // Level 12 reads "Lv.12", and 340 points of the 500 needed read "340/500" on the next
        // label.
        setUIText(m_pPlayerLevel, KelvoHelper::CKVMethod::kvsprintf("Lv.%d", pRecord->m_nLevel));
        setUIText(m_pPlayerExp,
                  KelvoHelper::CKVMethod::kvsprintf("%d/%d", pRecord->m_nCurrentLevelExp, pRecord->m_nUpgradeNeedExp));
        const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(pRecord->m_nLevel);
        // A level without a definition row leaves the limit label as it was.
        if (pLevel) setUIText(m_pHeroLevelLimit, pLevel->MaxLevel);
    }
    initSoundFlag();
    if (m_pNoticeFlag) {
        const bool bOn = CNotificationsMgr::shared()->isLocalNotificationsEnable();
        m_pNoticeFlag->setTexture(bOn ? ns_PlayerInfo::szNotiOpen : ns_PlayerInfo::szNotiClose);
    }
}

// Brings the picture and the audio manager to one state. It does not write the setting: the
// button's handler stores the new value before calling this, and initSoundFlag calls it with a
// value just read. Music and effects go through the same steps, so the one switch governs both.
void CGuiPlayerInfo::applySound(bool bOn)
{
    setUITexture(m_pSoundFlag, bOn ? ns_PlayerInfo::szSoundOpen : ns_PlayerInfo::szSoundClose);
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

void CGuiPlayerInfo::initSoundFlag()
{
    int nValue = ns_PlayerInfo::nSoundOn;
    // Nothing stored yet counts as sound on: the picture is set and 1 is stored, so the next
    // opening takes the path below. The audio manager is not touched on this path.
    if (!CSettings::shared()->getCached(eSettingsKey_Music, &nValue)) {
        setUITexture(m_pSoundFlag, ns_PlayerInfo::szSoundOpen);
        CSettings::shared()->setCached(eSettingsKey_Music, ns_PlayerInfo::nSoundOn);
        return;
    }
    // A stored number other than 1 or 2 changes neither the picture nor the audio.
    if (nValue == ns_PlayerInfo::nSoundOff || nValue == ns_PlayerInfo::nSoundOn)
        applySound(nValue == ns_PlayerInfo::nSoundOn);
}

void CGuiPlayerInfo::onEvent(int nEvent, cc_params* pParams)
{
    // Event 3 comes from the account binding (78) after a success; nothing shown here changes.
    if (nEvent != 1 && nEvent != 2) return;
    // A malformed event changes nothing rather than blanking the portrait or the name.
    if (!checkParams(pParams, "s")) return;
    // The format checked above stands for a single string, and this reads it as parameter 1, so
    // the check has to come first.
    const std::string strText = pParams->get_param(1)->getString();
    if (nEvent == 1)
        setUITexture(m_pPlayerCard, strText);
    else
        setUIText(m_pPlayerName, strText);
}

void CGuiPlayerInfo::setPlayerPhoto(const char* szFile)
{
    if (szFile && *szFile) setUITexture(m_pPlayerCard, szFile);
}

void CGuiPlayerInfo::setPlayerName(const char* szName)
{
    // An empty name is ignored, so a caller may pass on a name it has not tested. The label is
    // checked as well because the lines below use it directly.
    if (!szName || !*szName || !m_pPlayerName) return;
    CGuiAction::runScaleAction(m_pPlayerName);
    m_pPlayerName->setText(szName);
}

void CGuiPlayerInfo::onClickBtn_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiPlayerInfo::onClick_Button_ReplaceCard()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_SystemPlayerCard);
}

void CGuiPlayerInfo::onClick_BtnLogout()
{
    playSoundEffect(SEI_BtnCommon01);
    SDK::GameSdk::logout();
}

void CGuiPlayerInfo::onClick_BtnUserCenter()
{
    playSoundEffect(SEI_BtnCommon01);
    SDK::GameSdk::openUserCenter();
}

void CGuiPlayerInfo::onClick_Button_ReplaceName()
{
    playSoundEffect(SEI_BtnCommon01);
    // The name window is not opened here: the press first fetches a random name, and the handler
    // opens the window when a good reply has come.
    sendRequest(CGuiPlayerAllData::shared()->getRandomUserNameInfoPostData(),
                httpengine_selector(CGuiPlayerInfo::handleUpdateUserNameRequest));
}

void CGuiPlayerInfo::handleUpdateUserNameRequest(void* pReply)
{
    CGuiPlayerAllData* pData = CGuiPlayerAllData::shared();
    // The parser stores the suggested name in the shared data before the window is pushed, and
    // CGuiPlayerName::onInitUI reads it from there, so the order matters. A refusal without a
    // message opens nothing and shows nothing.
    if (pData->parseHandleRandomUserNameJsonData(pReply) == 1) {
        pushUIWnd(E_UIWND_SystemPlayerName);
    } else if (!pData->getErrMsg().empty()) {
        showPrompt(pData->getErrMsg(), m_pRoot);
    }
}

void CGuiPlayerInfo::onClick_Button_Sound()
{
    playSoundEffect(SEI_BtnCommon01);
    int nValue = ns_PlayerInfo::nSoundOn;
    if (!CSettings::shared()->getCached(eSettingsKey_Music, &nValue)) {
        setUITexture(m_pSoundFlag, ns_PlayerInfo::szSoundOpen);
        CSettings::shared()->setCached(eSettingsKey_Music, ns_PlayerInfo::nSoundOn);
        return;
    }
    // Any number other than the two known ones has no opposite to switch to, so the press ends
    // here.
    if (nValue != ns_PlayerInfo::nSoundOff && nValue != ns_PlayerInfo::nSoundOn) return;
    // The new state is the opposite of the stored one: a stored 1 gives false, so 2 is stored and
    // the sound is paused; a stored 2 gives true.
    const bool bOn = nValue == ns_PlayerInfo::nSoundOff;
    // A switch that cannot be saved still holds for this run; the player is told it was not saved.
    const bool bSaved =
        CSettings::shared()->setCached(eSettingsKey_Music, bOn ? ns_PlayerInfo::nSoundOn : ns_PlayerInfo::nSoundOff);
    applySound(bOn);
    if (!bSaved) showPrompt(str("SettingNotSaved"), m_pRoot);
}

void CGuiPlayerInfo::onClick_Button_Notice()
{
    playSoundEffect(SEI_BtnCommon01);
    CNotificationsMgr* pNotifications = CNotificationsMgr::shared();
    // Read once before anything changes, because the stored number, the manager and the picture
    // are all derived from it. With notifications on, 1 is stored, the manager is given false and
    // the closed picture is shown. The manager is switched even when the save fails.
    const bool bWasOn = pNotifications->isLocalNotificationsEnable();
    const bool bSaved = CSettings::shared()->setCached(eSettingsKey_LocalNotifications,
                                                       bWasOn ? ns_PlayerInfo::nNoticeOff : ns_PlayerInfo::nNoticeOn);
    pNotifications->setLocalNotificationsEnable(!bWasOn);
    if (m_pNoticeFlag) m_pNoticeFlag->setTexture(bWasOn ? ns_PlayerInfo::szNotiClose : ns_PlayerInfo::szNotiOpen);
    if (!bSaved) showPrompt(str("SettingNotSaved"), m_pRoot);
}

void CGuiPlayerInfo::onClick_Button_ClearUserData()
{
    playSoundEffect(SEI_BtnCommon01);
    // The press itself clears nothing; it only opens the confirm dialog of this type.
    showMessageBox(CGuiDialogConfirm::DlgType_ClearLocalData, "ClearUserLocalDataTip");
}
