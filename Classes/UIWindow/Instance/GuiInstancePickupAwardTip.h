#ifndef __GUI_INSTANCE_PICKUP_AWARD_TIP_H__
#define __GUI_INSTANCE_PICKUP_AWARD_TIP_H__

#include "UIWindow/UIWindow.h"

namespace ns_GuiInstancePickupAwardTip {
// Slot 0 the centre, slots 1 and 2 the pair.
extern const char* const szAward[3];
extern const char* const szAwardFrm[3];
extern const char* const szAwardNum[3];
extern const char* const szAwardPiece[3];
}  // namespace ns_GuiInstancePickupAwardTip

// Window 33: what a star box gave, one goods item in the centre (goods type, id, amount) or two
// side by side (six integers).
class CGuiInstancePickupAwardTip : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_InstancePickupAwardTip; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onClickBtn_Close();

private:
    void setAwardGoods(int nSlot, int nGoodsType, int nGoodsID, int nAmount);
};

#endif
