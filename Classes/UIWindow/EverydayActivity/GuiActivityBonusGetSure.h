#ifndef __GUI_ACTIVITY_BONUS_GET_SURE_H__
#define __GUI_ACTIVITY_BONUS_GET_SURE_H__

#include "UIWindow/UIWindow.h"

enum E_BonusType : int
{
    E_BonusType_Register = 0,  // the day's sign-in reward
    E_BonusType_Activity = 1,  // a daily activity's reward
};

// Window 68: the reward just received, of a sign-in or of a daily activity. Every opener sets
// the kind first; the activity kind is opened with the activity's definition id.
class CGuiActivityBonusGetSure : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_ActivityBonusGetSure; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    // 0 and 1 are taken, other values ignored.
    void setBonus_Type(int nType);
    int getBonus_Type() const { return m_eBonusType; }

    void onInitForRegister();
    void onInitForActivity(cc_params* pParams);

private:
    void onBtnClick_ButtonBack();

    E_BonusType m_eBonusType = E_BonusType_Register;
};

#endif
