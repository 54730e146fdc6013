#ifndef __GUI_GAME_SURRENDER_H__
#define __GUI_GAME_SURRENDER_H__

#include "UIWindow/UIWindow.h"

// Window 44: asks whether to give up the running battle, showing the stamina the stage took to
// start. Opened with exactly four ints: instance type, stage kind, scene id, stage number; any
// other list leaves the kind unknown, so surrendering then tries no sync.
class CGuiGameSurrender : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_GameSurrender; }
    int onRegister() override { return 1; }
    void onInit(cc_params* pParams) override;

    // Back to the run state, a quit-battle sync try, and the prompt closes; the battle record
    // stays as the battle's start wrote it.
    void onBtnClick_Surrender();
    // Closes the prompt; the battle goes on.
    void onBtnClick_Continue();

    int getInstanceType() const { return m_nInstanceType; }
    int getStageKind() const { return m_nStageKind; }

private:
    int m_nInstanceType = -1;
    int m_nStageKind = -1;
};

#endif
