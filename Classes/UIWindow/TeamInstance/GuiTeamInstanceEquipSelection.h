#ifndef __GUI_TEAM_INSTANCE_EQUIP_SELECTION_H__
#define __GUI_TEAM_INSTANCE_EQUIP_SELECTION_H__

#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"

// Window 61: the player's free team equipment (worn by no team), one tap puts it on the current
// card team, or asks first in window 63 when its skill does not suit the team's combination.
// Opened without parameters by window 58.
class CGuiTeamInstanceEquipSelection : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_TeamInstanceEquipSelection; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void initControlsFromUICustom_Equipment_Container();
    // The equipment of the list entry at that position.
    void handleUISpriteButton_ChangeEquipment(int nIndex);
    void handleResponseDataForChangeEquipment(void* pData);
    void onBtnClick_Button_Close();

    // The name of the first team combination with that skill, "" for none.
    static std::string getTeamComboNameByTeamSkillId(int nTeamSkillID);
    const std::vector<std::string>& listedKeys() const { return m_vecKeys; }

private:
    std::vector<std::string> m_vecKeys;
};

#endif
