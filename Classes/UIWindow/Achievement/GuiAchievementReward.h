#ifndef __GUI_ACHIEVEMENT_REWARD_H__
#define __GUI_ACHIEVEMENT_REWARD_H__

#include "UIWindow/UIWindow.h"

// Window 94: the achievement reward just taken (the current reward of the achievement data).
// Its confirm refreshes the hub's purse and may start the guide of that reward.
class CGuiAchievementReward : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_AchievementReward; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // Public: the newbie guide presses it itself to finish its achievement step.
    void onClickButton_Confirm();
};

#endif
