#ifndef __GUI_COMMON_TEAM_COMBO_TIP_H__
#define __GUI_COMMON_TEAM_COMBO_TIP_H__

#include "UIWindow/UIWindow.h"
#include "base/ccTypes.h"

namespace ns_TeamCombo {
extern const cocos2d::ccColor3B ccNamesColor;
extern const cocos2d::ccColor3B ccSkillColor;
// Each tip text is composed in a buffer of this many bytes, its zero included.
extern const std::size_t nTipTextBuffer;
}  // namespace ns_TeamCombo

// Window 10: names the five members and the team skill of one combination.
// Parameters: the five member hero numbers and the team skill id (ints), optionally followed by
// the tip container's place (x, y, anchor x, anchor y as floats).
class CGuiCommonTeamComboTip : public CUIWindow
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_CommonTeamComboTip; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

private:
    void onClose();

    KelvoUI::CUINode* m_pTip = nullptr;
    KelvoUI::CUINode* m_pNames = nullptr;
    KelvoUI::CUINode* m_pSkill = nullptr;
};

#endif
