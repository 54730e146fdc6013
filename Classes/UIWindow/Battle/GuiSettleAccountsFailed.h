#ifndef __GUI_SETTLE_ACCOUNTS_FAILED_H__
#define __GUI_SETTLE_ACCOUNTS_FAILED_H__

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUINode_SpriteButton;
}

// Window 41: the end of a lost fight or zombie-defence battle. The battle state pushes it
// without parameters and calls one entry once, which marks the battle record lost, tells the
// instance and hub windows to refresh and tries a sync. Its shortcuts leave the battle for the
// lottery, the hero college or the team equipment; every button closes the stage window too.
class CGuiSettleAccountFailed : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_SettleAccountsFail; }
    // Binds the five buttons and fills the hint.
    int onRegister() override;
    void onInit(cc_params*) override {}

    // A dungeon stage; a lost zombie-defence stage of instance type 1 may start its guide.
    void setParamNeeded_Instance(int nInstanceType, int nStageKind, int nSceneID, int nInstanceNum);
    void setParamNeeded_ActIns(int nInstanceType, int nStageKind);

    void onBtnClick_Button_Lottery();
    void onBtnClick_Button_HeroSchool();
    void onBtnClick_Button_UpgradeSkill();
    void onBtnClick_Button_StrengthEquip();
    void onBtnForward();

    int getInstanceType() const { return m_nInstanceType; }
    int getStageKind() const { return m_nStageKind; }

private:
    // The shortcuts' common end: back to the run state, this window closed.
    void leaveForRun();

    KelvoUI::CUINode_SpriteButton* m_pButtons[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    int m_nInstanceType = -1;
    int m_nStageKind = -1;
};

#endif
