#ifndef __GUI_INS_ACT_ATK_COIN_H__
#define __GUI_INS_ACT_ATK_COIN_H__

#include "UIWindow/Instance/GuiInsActAtkBase.h"

// Window 29: one difficulty of the golden coin for a week: the puzzle's goal, its limit and its
// coin award; Attack starts the egg puzzle at once (no hero choice).
class CGuiInsActAtkCoin : public CGuiInsActAtkBase
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_InsActAtkCoin; }
    void onBtnClick_Button_Attack() override;

protected:
    int getStageType() const override { return 2; }
    void draw() override;

private:
    void setInfo();
};

#endif
