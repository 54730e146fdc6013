#ifndef __GUI_LOTTERY_H__
#define __GUI_LOTTERY_H__

#include "UIWindow/Lottery/LotteryDial.h"
#include "UIWindow/UIWindow.h"

namespace cocos2d {
class CCSpriteFrame;
class CCString;
}
class CUINode_Count_Down;

// The lottery dial of the kind chosen in the entry window: free draws, count-down and prices of
// that kind, and the draw buttons. A successful "userLottery" reply starts the spin on the next
// frame; the gifts fly to their slots and each hero card pauses for the new-hero window.
class CGuiLottery : public CUIWindow, public CLotteryDial
{
public:
    // The draw code, sent as "LotteryType".
    enum ELotteryTimes
    {
        eLotteryTimes_None = 0,
        eLotteryTimes_DiamondOne = 1,
        eLotteryTimes_DiamondTen = 2,
        eLotteryTimes_GoldOne = 3,
        eLotteryTimes_GoldTen = 4,
        eLotteryTimes_GoldFreeOne = 5,
        eLotteryTimes_GoldFreeAll = 6,
        eLotteryTimes_DiamondFreeOne = 7,
        eLotteryTimes_GoldFreeTen = 8,
    };

    ~CGuiLottery() override;
    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_Lottery; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 1: the new-hero window closed, the spin goes on; 2: draw again with the last code.
    void onEvent(int nEvent, cc_params* pParams) override;
    bool onTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    // The lottery manager's repeat: 1 a one-draw, 2 a ten-draw.
    void handle_OtherWindowActionForDial(int nAction);

    void handle_UISpriteButton_OneTime();
    void handle_UISpriteButton_MoreTime();
    void handle_UISpriteButton_TenTime();
    void handle_UISpriteButton_Sure();
    void handle_UISpriteButton_Lottery_Close_Btn();
    void handle_UISpriteButton_Lottery_Mask();
    void handle_UISpriteButton_Gifts(int nTag);
    void onGiftTouchDown(int nSlot);
    void onGiftTouchUp(int nSlot);

    // Sends the draw (or hands the guide's canned reply over); codes 0 and 9 send nothing.
    void httpRequestDialData(int nCode);
    void handleHttpRequestDialData(void* pData);
    void handleLotteryInfoReply(void* pData);
    // Applies the draw's cost to what the window shows; false when the draw returned too few
    // gifts for a free all-draw or ten-draw.
    bool deductDial(int nCode);
    void update_CurFreeTime_Or_NextTime_Prompt(int nLeft, int nTotal);
    void onCountDownTick(cocos2d::CCString* pText, int nSecondsLeft, bool bFinished);
    // The end of slot (v - 2)'s flight, v passed as the action's pointer.
    void stopAnimationToDisplayHeroGeted(void* pValue);
    void resumeAnimationToDisplayHeroGeted();
    void resetTenGifts();

    int getDialType() const { return m_nDialType; }
    int getOwnCurrency() const { return m_nOwnCurrency; }
    int getFreeTimes() const { return m_nFreeTimes; }
    int getTotalFreeTimes() const { return m_nTotalFreeTimes; }
    int getDrawCode() const { return m_nDrawCode; }
    CUINode_Count_Down* getCountDown() const { return m_pCountDown; }

protected:
    void showPointerSector(int nSector) override;
    void showPointerIcon(const std::string& strIcon) override;
    void flyOutSlot(int nSlot) override { actionGiftWithIndexForMoreTime(nSlot); }
    void onDrawSeconds(const s_Lottery& lottery) override;
    void onSpinStarted() override;
    void onSpinStopped() override;
    // The draws that cost now: the guide's draw is a canned reply and charges nothing, and a free
    // draw takes nothing the server could charge twice, so their buttons stay.
    void collectPaidControls(std::vector<KelvoUI::CUINode*>& controls) override;
    // The purse the dial shows is the server's again.
    void onPaidHoldEnded() override { refreshOwnCurrency(); }

private:
    void actionGiftWithIndexForMoreTime(int nSlot);
    void startDrawnSpin();
    void displayFreeGold();
    void displayPaidGold();
    void displayDiamond();
    void startCountDown(int nSeconds, int nLeft);
    // The kind's block of the entry data.
    const int32_t* kindBlock() const;
    void refreshOwnCurrency();
    cocos2d::CCNode* slotImage(int nSlot);
    void pauseOrResumeSlots(bool bPause, int nCount);

    int m_nDialType = 0;
    // Looks up the frames of the sectors' icons for the pointer.
    void keepSectorFrames();
    void releaseSectorFrames();

    // The icon showPointerSector last put on the pointer.
    std::string m_strPointerIcon;
    // Per sector: its icon, the icon's bare name and its frame (retained), looked up once as the
    // dial is laid out; the pointer shows one of them most steps of a spin.
    struct SectorFrame
    {
        std::string strIcon, strBareName;
        cocos2d::CCSpriteFrame* pFrame = nullptr;
    };
    SectorFrame m_sectorFrames[6];
    int m_nOwnCurrency = 0;
    int m_nFreeTimes = 0;
    int m_nTotalFreeTimes = 0;
    int m_nOnePrice = 0;
    int m_nTenPrice = 0;
    int m_nSeconds = 0;
    int m_nDrawCode = eLotteryTimes_None;
    bool m_bStart = false;
    CUINode_Count_Down* m_pCountDown = nullptr;  // retained
};

#endif
