#ifndef __GUI_INS_ACT_ATK_TM_H__
#define __GUI_INS_ACT_ATK_TM_H__

#include "UIWindow/Instance/GuiInsActAtkBase.h"

// Window 30: one difficulty of the monster attack for a week: the first seven wave entries and
// the difficulty's awards (the same every week); Attack leads to the hero choice (27).
class CGuiInsActAtkTM : public CGuiInsActAtkBase
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_InsActAtkTM; }
    void onBtnClick_Button_Attack() override;

protected:
    int getStageType() const override { return 3; }
    void draw() override;
    std::vector<SC_ActInsAwardShown> getAwards() const override;

private:
    void setMonster();
};

#endif
