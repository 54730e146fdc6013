#ifndef __GUI_BATTLE_AWARD_CARD_H__
#define __GUI_BATTLE_AWARD_CARD_H__

#include <string>
#include <vector>
#include "UIWindow/UIWindowDefine.h"

class CUIWindow;
namespace KelvoUI {
class CUIInterface;
class CUINode;
}  // namespace KelvoUI

// The award cards and their tips, as every battle result window shows them.
namespace ns_BattleResult {

// Card n (from 1) of the page: "Textrue_Award<n>_Bg", "_Icon", "_Frame", "_Piece" and
// "Text_Award<n>_Amount". Hides them all; a page without a background widget has none to hide.
void clearAwardCard(KelvoUI::CUIInterface* pPage, int n);
// Clears card n, then shows the goods on it: the background, the amount from 2 up, and the
// icon, frame and piece mark of its goods type. A goods without a definition, or of a type
// without a card (gold), keeps its background and amount only.
void showAwardCard(KelvoUI::CUIInterface* pPage, int n, int nGoodsType, int nGoodsID, int nAmount);
// The images showAwardCard sets for the goods (icon, frame, piece mark), appended to those given,
// each once; for loading them ahead of the card.
void addAwardCardImages(int nGoodsType, int nGoodsID, std::vector<std::string>& images);

// The tip window of a goods type: 5 pieces, 1 experience cards, 7 skills, 4 symbols; none (-1)
// for the rest.
E_UIWindowId tipWindowOf(int nGoodsType);
// Opens the goods' tip above the card's button (goods id, goods type but for skills, then the
// four floats of the tip's place); false, opening nothing, for a goods type without a tip.
bool openAwardTip(CUIWindow* pWindow, KelvoUI::CUINode* pButton, int nGoodsType, int nGoodsID);
void closeAwardTip(CUIWindow* pWindow, int nGoodsType);

}  // namespace ns_BattleResult

#endif
