#ifndef __GUI_INS_ACT_ATK_BOSS_H__
#define __GUI_INS_ACT_ATK_BOSS_H__

#include "UIWindow/Instance/GuiInsActAtkBase.h"

// Window 28: one difficulty of the boss attack for a week: the boss team (five slots), its team
// skill and the week's awards; Attack leads to the hero choice (27).
class CGuiInsActAtkBoss : public CGuiInsActAtkBase
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_InsActAtkBoss; }
    void onBtnClick_Button_Attack() override;

protected:
    int getStageType() const override { return 1; }
    void draw() override;
    std::vector<SC_ActInsAwardShown> getAwards() const override;

private:
    void setBoss();
};

#endif
