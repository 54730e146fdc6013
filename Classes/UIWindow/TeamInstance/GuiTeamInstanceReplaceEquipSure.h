#ifndef __GUI_TEAM_INSTANCE_REPLACE_EQUIP_SURE_H__
#define __GUI_TEAM_INSTANCE_REPLACE_EQUIP_SURE_H__

#include <string>

#include "UIWindow/UIWindow.h"

// Window 63, over window 61: confirms putting on an equipment whose skill does not suit the
// current card team's combination. Parameter: the equipment's key (text).
class CGuiTeamInstanceReplaceEquipSure : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_TeamInstanceReplaceEquipSure; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onBtnClick_ButtonSure();
    void onBtnClick_ButtonClose();
    void handleResponseDataForChangeEquipment(void* pData);

    const std::string& getEquipmentID() const { return m_strTeamEquipmentID; }

private:
    std::string m_strTeamEquipmentID;
};

#endif
