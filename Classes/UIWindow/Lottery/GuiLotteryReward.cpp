/*
 * Shows the gifts of the finished draw and offers another one. onInit empties the slots, fills
 * them from the lottery manager's drawn gifts and sends the icons flying from their anchors to
 * their places. A delayed action on the container then reveals the amounts and the confirm button.
 * The window is left either through the lottery manager on confirm, or by an event that asks the
 * dial window to draw again.
 */
#include "UIWindow/Lottery/GuiLotteryReward.h"

#include <cstdio>
#include <string>

#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "UIWindow/Lottery/LotteryGiftTip.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace cocos2d;
using KelvoUI::CUINode;

namespace {

const float kRewardFlightSeconds = 0.5f;
// Equal to the flight time, so the amounts appear as the icons land. A longer flight needs a
// longer delay as well.
const float kRevealDelay = 0.5f;

// The pattern goes to snprintf and must hold a single %d: "Textrue_Lottery%d" with 3 gives
// "Textrue_Lottery3". Names beyond 63 characters are cut.
std::string rewardSlotName(const char* szPattern, int n)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szPattern, n);
    return szName;
}

}  // namespace

CGuiLotteryReward::~CGuiLotteryReward()
{
    // The reveal and the flights call back into this window.
    if (CCNode* pContainer = getUINodeByName("Custom_Continuation_Container")) pContainer->stopAllActions();
    for (int i = 0; i < kSlotCount; ++i)
        if (CCNode* pIcon = getUINodeByName(rewardSlotName("Textrue_Lottery%d", i).c_str())) pIcon->stopAllActions();
}

int CGuiLotteryReward::onRegister()
{
    for (const char* szName : {"UITexture_Continuation_OneTime_Or_TenTime", "UISpriteButton_Continuation_OneTime_Or_TenTime",
                               "UISpriteButton_Sure", "Text_BuySucess", "Custom_Continuation_Container"})
        findUINode(szName);
    return 1;
}

void CGuiLotteryReward::onInit(cc_params*)
{
    bindButton("UISpriteButton_Sure", callfunc_selector(CGuiLotteryReward::handle_UISpriteButton_Sure));
    bindButton("UISpriteButton_Continuation_OneTime_Or_TenTime",
               callfunc_selector(CGuiLotteryReward::handle_UISpriteButton_Continuation));
    CUINode* pContainer = getUINodeByName("Custom_Continuation_Container");

    // Must run before initTNUserRewardGifts, because it blanks the icons and texts written there.
    // It also puts the icons on their anchors, where the flights below start.
    resetTenGifts();
    m_bTenTimes = CGUILotteryManager::shareLotteryManager()->getLotteryTenTimesType();
    setUITexture("UITexture_Continuation_OneTime_Or_TenTime",
                 m_bTenTimes ? "Buy_Ten_Times_again.png" : "Buy_One_Time_again.png");
    initTNUserRewardGifts();
    // One handler serves the whole range of slots and receives the slot number, from 0 to
    // kSlotCount - 1.
    bindButtons("UISpriteButton_Lottery%d", 0, kSlotCount - 1, KelvoUI::E_SpriteButtonEvent_Selected,
                callfuncI_selector(CGuiLotteryReward::onGiftTouchDown));
    bindButtons("UISpriteButton_Lottery%d", 0, kSlotCount - 1, KelvoUI::E_SpriteButtonEvent_Unselected,
                callfuncI_selector(CGuiLotteryReward::onGiftTouchUp));

    for (int i = 0; i < m_nGiftCount && i < kSlotCount; ++i) {
        CCNode* pIcon = getUINodeByName(rewardSlotName("Textrue_Lottery%d", i).c_str());
        CCNode* pSlot = getUINodeByName(rewardSlotName("UICustom_Lottery%d", i).c_str());
        // The slot's position is used unconverted, so icon, anchor and slot must lie in the same
        // coordinate space for the icon to land on its slot.
        if (pIcon && pSlot) pIcon->runAction(CCMoveTo::create(kRewardFlightSeconds, pSlot->getPosition()));
    }
    // The reveal runs on the container, where the destructor looks for it to stop it. Running it
    // on another node would leave it going after the window is destroyed.
    if (pContainer)
        pContainer->runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(kRevealDelay),
            CCCallFunc::create(this, callfunc_selector(CGuiLotteryReward::setNameAndNumVisible))));
}

void CGuiLotteryReward::initTNUserRewardGifts()
{
    CGUILotteryTNUserDialData* pDrawn = CGUILotteryManager::shareLotteryManager()->getLotteryTNUserDialData();
    // Keeps the full number of gifts, which may exceed the slots, so loops over it also stop at
    // kSlotCount.
    m_nGiftCount = pDrawn->size();
    for (int i = 0; i < m_nGiftCount && i < kSlotCount; ++i) {
        CUINode* pIcon = getUINodeByName(rewardSlotName("Textrue_Lottery%d", i).c_str());
        const Lottery_TNUser_Gift_Info* pGift = pDrawn->at(i);
        // A slot skipped here stays blank, as resetTenGifts left it.
        if (!pIcon || !pGift) continue;
        setUITexture(pIcon, pGift->strIcon);
        const int t = pGift->nGoodsType;
        // Goods types 2, 12, 14 and 16 are pieces and carry the fragment mark. For the others the
        // mark is blanked and hidden.
        const bool bPiece = t == 2 || t == 12 || t == 14 || t == 16;
        CUINode* pFragment = getUINodeByName(rewardSlotName("Textrue_Lottery_Fragment%d", i).c_str());
        setUITexture(pFragment, bPiece ? ns_GuiHelper::szPieceIcon : "");
        setUIVisible(pFragment, bPiece);
        setUITexture(getUINodeByName(rewardSlotName("Textrue_Lottery_Frame%d", i).c_str()),
                     GetIconFrameNameStr(pGift->nGoodsType, pGift->nStars));
        CUINode* pNum = getUINodeByName(rewardSlotName("Text_Lottery_Num%d", i).c_str());
        // An amount of 1 is written as empty text and 5 as "5", so the reveal can show every
        // amount label without a lone gift displaying a number.
        setUIText(pNum, pGift->nAmount >= 2 ? std::to_string(pGift->nAmount) : std::string());
        setUIVisible(pNum, false);
        CUINode* pName = getUINodeByName(rewardSlotName("Text_Lottery_Name%d", i).c_str());
        setUIText(pName, pGift->strName);
        setUIVisible(pName, false);
    }
}

// Goes over all slots whatever the number of gifts; unused ones show nothing because the reset
// emptied their text. The name labels are kept hidden.
void CGuiLotteryReward::setNameAndNumVisible()
{
    for (int i = 0; i < kSlotCount; ++i) {
        setUIVisible(getUINodeByName(rewardSlotName("Text_Lottery_Num%d", i).c_str()), true);
        setUIVisible(getUINodeByName(rewardSlotName("Text_Lottery_Name%d", i).c_str()), false);
    }
    setUIVisible("Text_BuySucess", true);
    setUIVisible("UISpriteButton_Sure", true);
}

void CGuiLotteryReward::resetTenGifts()
{
    setUIVisible("Text_BuySucess", false);
    setUIVisible("UISpriteButton_Sure", false);
    for (int i = 0; i < kSlotCount; ++i) {
        CUINode* pIcon = getUINodeByName(rewardSlotName("Textrue_Lottery%d", i).c_str());
        CCNode* pAnchor = getUINodeByName(rewardSlotName("UICustom_LotteryAnchor%d", i).c_str());
        // Without this step, an icon that had already flown would start its next flight from its
        // slot and not move.
        if (pIcon && pAnchor) pIcon->setPosition(pAnchor->getPosition());
        setUITexture(pIcon, "");
        setUIVisible(getUINodeByName(rewardSlotName("Textrue_Lottery_Fragment%d", i).c_str()), false);
        setUITexture(getUINodeByName(rewardSlotName("Textrue_Lottery_Frame%d", i).c_str()), "");
        for (const char* szPattern : {"Text_Lottery_Num%d", "Text_Lottery_Name%d"}) {
            CUINode* pText = getUINodeByName(rewardSlotName(szPattern, i).c_str());
            setUIText(pText, "");
            setUIVisible(pText, false);
        }
        // The cast gives null both for a missing node and for a node of another type, so either is
        // passed over.
        if (auto* pSkeleton = dynamic_cast<KelvoUI::CUINode_Skeleton*>(
                getUINodeByName(rewardSlotName("UISkeleton_Lottery%d", i).c_str())))
            pSkeleton->setActionLoop(false);
    }
}

void CGuiLotteryReward::handle_UISpriteButton_Sure()
{
    CCLog("handle_UISpriteButton_Continuation_Close");
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    // The flag and the dial state are set before the manager is called, so its close action
    // already finds the guide draw ended and the dial idle.
    pEntry->m_bGuideLottery = false;
    pEntry->m_nDialState = CGuiLotteryEntryData::eDialState_Idle;
    CGUILotteryManager::shareLotteryManager()->executeLotteryAction(this, CGUILotteryManager::eLotteryAction_CloseReward,
                                                                    nullptr);
}

void CGuiLotteryReward::handle_UISpriteButton_Continuation()
{
    CCLog(m_bTenTimes ? "handle_UISpriteButton_Continuation_TenTime" : "handle_UISpriteButton_Continuation_OneTime");
    // Event 2 makes the dial draw again with its last code. Unlike the confirm button, this path
    // leaves the guide flag and the dial state as they are.
    postEvent(E_UIWND_Lottery, 2);
    popUIWnd(getUIWndId());
}

// Pressing a gift opens its tip and letting go closes it; onInit binds the pair to the buttons'
// selected and unselected events.
void CGuiLotteryReward::onGiftTouchDown(int nSlot) { ns_LotteryGiftTip::open(this, nSlot); }

void CGuiLotteryReward::onGiftTouchUp(int nSlot) { ns_LotteryGiftTip::close(this, nSlot); }

// A touch ending here has no effect beyond the log line, so the window closes through its two
// buttons and not by a tap elsewhere.
void CGuiLotteryReward::onTouchEnded(CCTouch*, CCEvent*)
{
    CCLog("onTouchEnded");
}
