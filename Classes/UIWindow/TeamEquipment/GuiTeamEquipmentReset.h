#ifndef __GUI_TEAM_EQUIPMENT_RESET_H__
#define __GUI_TEAM_EQUIPMENT_RESET_H__

#include "UIWindow/UIWindow.h"

namespace ns_TeamEquipmentReset {
extern const char* const szGoldPic;
extern const char* const szDiamondPic;
}  // namespace ns_TeamEquipmentReset

// Window 97: confirms giving back every point distributed on the selected equipment item.
class CGuiTeamEquipmentReset : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_TeamEquipmentReset; }
    int onRegister() override;
    // (points that come back)
    void onInit(cc_params* pParams) override;

protected:
    // The price from the definitions again, and whether the item still holds points to give back.
    void onPaidHoldEnded() override { onInitUI(); }
    // The reset is offered while the selected item holds points distributed to its stats: a
    // reset of none would charge and give nothing back.
    bool canUsePaidControl(KelvoUI::CUINode* pControl) override;

private:
    void onInitUI();
    bool hasPointsToReset() const;
    void onBtnClick_Button_Cancel();
    void onBtnClick_ConfirmReset();
    void handleEquipPointResetResponseData(void* pReply);

    int m_nGainPoints = 0;
};

#endif
