#ifndef __LOTTERY_GIFT_TIP_H__
#define __LOTTERY_GIFT_TIP_H__

class CUIWindow;

// The tip window of a drawn gift, as the dial and the reward window show it while a slot is
// held: the tip of the slot's goods type, placed beside "UICustom_Lottery<slot>".
namespace ns_LotteryGiftTip {
// Opens the tip of the drawn list's gift at the slot; nothing for a slot without a gift, a
// goods type without a tip or a hero gift without its record.
void open(CUIWindow* pWindow, int nSlot);
// Closes the tip the same slot opened.
void close(CUIWindow* pWindow, int nSlot);
}  // namespace ns_LotteryGiftTip

#endif
