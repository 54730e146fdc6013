#ifndef __GUI_INSTANCE_REWARD_GET_SURE_H__
#define __GUI_INSTANCE_REWARD_GET_SURE_H__

#include "UIWindow/UIWindow.h"

namespace spine {
class SkeletonAnimation;
}

// The star reward just received, over a turning light. Opened with (instance type, world map
// id, award stage).
class CGuiInstanceRewardGetSure : public CUIWindow
{
public:
    CGuiInstanceRewardGetSure();
    ~CGuiInstanceRewardGetSure() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_InstanceRewardGetSure; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void onClickBtn_Back();
    spine::SkeletonAnimation* getAnimation() const { return m_pAnimation; }

private:
    spine::SkeletonAnimation* m_pAnimation = nullptr;  // retained
};

#endif
