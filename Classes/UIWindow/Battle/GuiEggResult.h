#ifndef __GUI_EGG_RESULT_H__
#define __GUI_EGG_RESULT_H__

#include "UIWindow/UIWindow.h"

namespace spine {
class SkeletonAnimation;
}

// Window 42: the end of a round of the egg puzzle. The egg state pushes it without parameters
// and calls setParamNeeded once: the window shows whether the objective was met, the goal and
// the result, the round's gold and the objective award, writes the activity battle record and
// tries a sync. Its forward button returns to the town. No stars are shown or recorded here.
class CGuiEggResult : public CUIWindow
{
public:
    ~CGuiEggResult() override;

    E_UIWindowId getUIWndId() override { return E_UIWND_EggResult; }
    int onRegister() override;
    void onInit(cc_params*) override {}
    // 0: the server refused the single record sent.
    void onEvent(int nEvent, cc_params* pParams) override;

    // (activity difficulty, week, the objective's current point, the round's gold, the
    // objective award)
    void setParamNeeded(int nActDiffDefinitionID, int nWhichWeek, int nCurPoint, int nGold, int nAward);
    void setAward(int nGold, int nAward);
    void setInfo(int nCurPoint);
    void setTips();
    void onBtnForward();

    spine::SkeletonAnimation* getWinAnimation() const { return m_pWinAnimation; }

private:
    int m_nActDiffDefinitionID = -1;
    int m_nWhichWeek = -1;
    // Retained while the window lives: the page that shows it may go first.
    spine::SkeletonAnimation* m_pWinAnimation = nullptr;
};

#endif
