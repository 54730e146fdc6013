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
// Measures every hint setTips may draw for the player's level with the font of the page's
// "FloatPad_TipsContent", so that the window opening on a later frame finds the characters of
// its hint measured. Draws nothing at random.
void measureTips(KelvoUI::CUIInterface* pPage);
}  // namespace ns_BattleResult

#endif
