#ifndef __GUI_BATTLE_RESULT_TIPS_H__
#define __GUI_BATTLE_RESULT_TIPS_H__

class CUIWindow;
namespace KelvoUI {
class CUIInterface;
}

namespace ns_BattleResult {
// A random hint for the player's level into the window's "FloatPad_TipsContent"; without a
// player record or a qualifying hint, "Textrue_TipsBg" is hidden instead.
void setTips(CUIWindow* pWindow);
// For a window opening on a later frame, with the font of the page's "FloatPad_TipsContent":
// makes ahead the first line of the hint setTips will draw for the player's level if no other
// draw comes first, and measures the other hints it may draw. Draws nothing at random.
void prepareTips(KelvoUI::CUIInterface* pPage);
// The stamina a won round of the activity instance of the kind (E_StageType 1 to 3) costs: its
// definition's StaminaNeeded; 0 without one.
int activityStamina(int nStageKind);
}  // namespace ns_BattleResult

#endif
