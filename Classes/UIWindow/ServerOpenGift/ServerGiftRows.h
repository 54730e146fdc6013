#ifndef __SERVER_GIFT_ROWS_H__
#define __SERVER_GIFT_ROWS_H__

#include <string>
#include <vector>

namespace KelvoUI {
class CUIInterface;
class CUINode_List;
}  // namespace KelvoUI
struct SC_GiftAwardDefinition;

// What the two seven-day gift windows share: their title, their awards and how an award fills
// the widgets of a row.
namespace ns_ServerGiftRows {
// "ServerGiftTitle" with "Number" followed by the day of the seven (day number + 1).
std::string title(int nDayNumber);
// The awards of the seven-day gift (the gift definition of GiftType 6) for one day of the
// seven, 1 to 7, in award order; none without the gift.
std::vector<const SC_GiftAwardDefinition*> awardsOfDay(int nDayOfSeven);
// The row appended last to the list; null (logged) when the layout did not load.
KelvoUI::CUIInterface* appendRow(KelvoUI::CUINode_List* pList, const char* szFile);
// Icon, frame, goods name and piece mark of the award in the widgets named with the suffix
// ("" or the slot number), and the amount text in "Text_Number<suffix>".
void fillAward(KelvoUI::CUIInterface* pRow, const SC_GiftAwardDefinition& award, const std::string& strSuffix,
               const std::string& strAmount);
// The same widgets emptied, as the layout has them: rows come from a pool of pages and may
// carry an earlier row's award.
void clearAward(KelvoUI::CUIInterface* pRow, const std::string& strSuffix);
}  // namespace ns_ServerGiftRows

#endif
