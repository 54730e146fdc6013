#ifndef __GUI_INSTANCE_REWARD_H__
#define __GUI_INSTANCE_REWARD_H__

#include "UIWindow/UIWindow.h"

// A chapter's two star rewards (for a first and a second number of stars over its scenes):
// what each gives, whether it is taken, and the claim of one that the stars allow. Opened by id
// with (instance type, world map id).
class CGuiInstanceReward : public CUIWindow
{
public:
    void update(float dt) override { CC_UNUSED_PARAM(dt); }
    E_UIWindowId getUIWndId() override { return E_UIWND_InstanceReward; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 0: redraw; 1: open the received-reward window for the stage being claimed.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onClickBtn_Instance_Star_Reward(int nStage);
    void onClickBtn_Close();
    void getInstanceRewardCallback(void* pData);

    int getClaimingStage() const { return m_nClaimingStage; }

private:
    void InitUI();
    void openGetSure();

    int m_nInstanceType = -1;
    int m_nTNWorldMapID = -1;
    // Kept until the next claim: the hero show's confirmation comes back for it.
    int m_nClaimingStage = -1;
};

#endif
