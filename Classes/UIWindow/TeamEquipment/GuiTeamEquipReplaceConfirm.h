#ifndef __GUI_TEAM_EQUIP_REPLACE_CONFIRM_H__
#define __GUI_TEAM_EQUIP_REPLACE_CONFIRM_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 99: the exchange of the equipment's skill for the chosen gene's, sent on confirmation.
class CGuiTeamEquipReplaceConfirm : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_TeamEquipSkillReplaceConfirm; }
    int onRegister() override;
    // (current skill id, new skill id, gene storage key)
    void onInit(cc_params* pParams) override;

    void onInitUI();

private:
    void onBtnClick_Button_Cancel();
    void onBtnClick_ConfirmReplaceSkill();
    void handleEquipSkillReplaceResponseData(void* pReply);

    int m_nCurSkillID = -1;
    int m_nNewSkillID = -1;
    std::string m_strGeneStorageKey;
};

#endif
