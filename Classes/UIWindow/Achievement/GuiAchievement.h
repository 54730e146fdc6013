#ifndef __GUI_ACHIEVEMENT_H__
#define __GUI_ACHIEVEMENT_H__

#include "UIWindow/UIWindow.h"

namespace KelvoUI {
class CUIInterface;
}
struct SC_AchievementDefinition;
struct SC_AchievRewardDefinition;

// Window 93, the achievements: rows whose next stage reward can be taken first, with an active
// button each; every other achievement after them, showing its next (or last) stage's reward.
// Rewards are taken one at a time; each success shows the reward (hero show or window 94) and
// rebuilds the list.
class CGuiAchievement : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_achievement; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

private:
    void buildList();
    KelvoUI::CUIInterface* addRow(const SC_AchievementDefinition& def);
    void showReward(KelvoUI::CUIInterface* pItem, const SC_AchievRewardDefinition* pReward);

    void onClickButton_Close();
    // The row's achievement, by its AchievementDefinitionID.
    void onClickButton_Select(int nAchievementDefinitionID);
    void handleRewardResponse(void* pData);
};

#endif
