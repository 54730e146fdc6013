#ifndef __GUI_LOTTERY_ENTRY_H__
#define __GUI_LOTTERY_ENTRY_H__

#include <string>

#include "UIWindow/UIWindow.h"

namespace cocos2d {
class CCString;
}
namespace KelvoUI {
class CUINode;
}
#include "UIWindow/Common/UINode_Count_Down.h"

// Chooses the lottery kind: the "Fortune" side opens the gold dial, the "Gold" side the diamond
// dial. Opened after a fresh "getUserLotteryInfo" reply, so the kind blocks are current; the
// ticking count-downs write their seconds back so the dial starts from them.
class CGuiLotteryEntry : public CUIWindow
{
public:
    ~CGuiLotteryEntry() override;
    E_UIWindowId getUIWndId() override { return E_UIWND_LotteryEntry; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;

    void handleCloseBtn();
    void handleFortuneBtn();
    void handleGold_Btn();
    void onGoldTick(cocos2d::CCString* pText, int nSecondsLeft, bool bFinished);
    void onDiamondTick(cocos2d::CCString* pText, int nSecondsLeft, bool bFinished);

private:
    void addAnimation(const char* szHolder, int nSlot);
    CUINode_Count_Down* addCountDown(const char* szParent, int nSeconds, SEL_CountDownCallFunc pfnTick);
    void openDial(int nDialType);

    cocos2d::CCNode* m_apAnimation[2] = {nullptr, nullptr};  // owned by their holders
    CUINode_Count_Down* m_pGoldCountDown = nullptr;           // retained
    CUINode_Count_Down* m_pDiamondCountDown = nullptr;        // retained
};

#endif
