#ifndef __GUI_STAGE_MOPUP_RESULT_H__
#define __GUI_STAGE_MOPUP_RESULT_H__

#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncDataStructure.h"
#include "UIWindow/UIWindow.h"

// Window 43: the result of sweeping a stage. The stage window pushes it without parameters and
// calls setParamNeeded_Instance once with the drops it rolled: the window shows the gold, the
// experience, the stamina and up to five award cards, counts the stage as passed, writes a
// finished battle record, takes the stage's whole stamina, tells the instance and hub windows to
// refresh and tries a sync. Closing tries the sync again and opens the level-up window when a
// sync reported one. It changes no game state.
class CGuiStageMopupResult : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_StageMopupResult; }
    int onRegister() override;
    void onInit(cc_params*) override {}
    // 0: the server refused the single record sent.
    void onEvent(int nEvent, cc_params* pParams) override;

    // (gold, experience, stars, instance type, stage kind 1 fight or 3 zombie defence, scene id,
    // stage number, the rolled awards)
    void setParamNeeded_Instance(int nGold, int nExp, int nStars, int nInstanceType, int nStageKind, int nSceneID,
                                 int nInstanceNum, std::vector<SC_InstanceSync_AwardData>& vecAwards);

    void onBtnClose();
    // Press and release of an award card: its tip window opens and closes.
    void onBtnAwardSelected(void* pIndex);
    void onBtnAwardUnSelected(void* pIndex);

    const std::vector<SC_InstanceSync_AwardData>& getAwardData() const { return m_vecAwardData; }
    int getInstanceType() const { return m_nInstanceType; }
    int getStageKind() const { return m_nStageKind; }

private:
    void setAwardData(int i);

    int m_nInstanceType = -1;
    int m_nStageKind = -1;
    std::vector<SC_InstanceSync_AwardData> m_vecAwardData;
};

#endif
