#ifndef __GUI_BATTLE_RESULT_TIPS_H__
#define __GUI_BATTLE_RESULT_TIPS_H__

class CUIWindow;

namespace ns_BattleResult {
// A random hint for the player's level into the window's "FloatPad_TipsContent"; without a
// player record or a qualifying hint, "Textrue_TipsBg" is hidden instead.
void setTips(CUIWindow* pWindow);
}  // namespace ns_BattleResult

#endif
