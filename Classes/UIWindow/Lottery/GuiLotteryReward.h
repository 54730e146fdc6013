#ifndef __GUI_LOTTERY_REWARD_H__
#define __GUI_LOTTERY_REWARD_H__

#include "UIWindow/UIWindow.h"

// The gifts of the latest draw in ten slots, from the lottery manager's drawn list: the icons
// fly to their slots, and after 0.5 s the counts, the result text and the confirm button show.
// Confirm ends the lottery round; draw again hands the repeat to the dial window.
class CGuiLotteryReward : public CUIWindow
{
public:
    static const int kSlotCount = 10;

    ~CGuiLotteryReward() override;
    E_UIWindowId getUIWndId() override { return E_UIWND_LotteryReward; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void handle_UISpriteButton_Sure();
    void handle_UISpriteButton_Continuation();
    void onGiftTouchDown(int nSlot);
    void onGiftTouchUp(int nSlot);
    // The reveal after the icons' flight.
    void setNameAndNumVisible();

    bool isTenTimes() const { return m_bTenTimes; }
    int getGiftCount() const { return m_nGiftCount; }

private:
    void resetTenGifts();
    void initTNUserRewardGifts();

    bool m_bTenTimes = false;
    int m_nGiftCount = 0;
};

#endif
