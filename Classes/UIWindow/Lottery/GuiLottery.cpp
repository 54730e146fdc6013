/*
 * Runs the lottery dial window, from a draw button to the gifts flying onto their slots. A button
 * handler turns the dial kind and the free draws left into a draw code, which goes to the server
 * or, in the guide, is answered by a canned reply; both replies end in the same handler. A
 * complete reply only raises a flag, and the next update lays the gifts, settles the free count
 * and starts the spin. Prices, free counts and seconds come from the shared entry data, the draw
 * result from the shared model, so the dial kind must be set before any of them is shown.
 */
#include "UIWindow/Lottery/GuiLottery.h"

#include <cstdint>
#include <string>

#include "DataPool/UserData/UserDataStructure.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/Common/UINode_Count_Down.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/Lottery/GuiLotteryIconConfig.h"
#include "UIWindow/Lottery/LotteryGiftTip.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "base/CCString.h"
#include "modules/UIWidget/UIExecuteFunction.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

using namespace cocos2d;
using KelvoUI::CUINode;

namespace {

const int kFlightActionTag = 0x4C46;  // a slot image's fly-out
const float kFlightSeconds = 0.8f;

// Builds a numbered control name from a pattern holding one %d: "Textrue_Lottery%d" with 3 gives
// "Textrue_Lottery3". The buffer cuts a result longer than 63 characters, and a cut name would no
// longer match its control.
std::string lotterySlotName(const char* szPattern, int n)
{
    char szName[64];
    snprintf(szName, sizeof(szName), szPattern, n);
    return szName;
}

}  // namespace

CGuiLottery::~CGuiLottery()
{
    releaseSectorFrames();
    stopDial();
    for (int i = 0; i < kSlotCount; ++i) {
        // A flight's sequence ends in a call on this window, so a flight still running must not
        // outlive it.
        if (CCNode* pImage = slotImage(i)) pImage->stopActionByTag(kFlightActionTag);
    }
    if (m_pCountDown) {
        m_pCountDown->removeFromParent();
        // Balances the retain in startCountDown; taking the node off its parent drops only the
        // parent's reference.
        m_pCountDown->release();
        m_pCountDown = nullptr;
    }
    // The draw result goes with the window, so pointers taken from getLottery or getBuyExpCards
    // must not be kept past this point.
    CGUILotteryModel::purgeSharedLotteryModel();
    CGUILotteryManager::purgeLotteryManager();
}

int CGuiLottery::onRegister()
{
    for (const char* szName : {"UITexture_Lottery_Info_BG", "UINotePad_Lottery_Dial_Get_Card_Info",
                               "UIText_CurAllTime_Gold_Prompt", "UITexture_Lottery_Dial", "Custom_Continuation_Container"})
        findUINode(szName);
    // The free gold, paid gold and diamond buttons share handlers. A handler tells them apart by
    // m_nDialType and m_nFreeTimes, not by which button was pressed, so those two fields must be
    // right before a press can arrive.
    bindPaidButton("UISpriteButton_OneTime_GoldFree", callfunc_selector(CGuiLottery::handle_UISpriteButton_OneTime));
    bindPaidButton("UISpriteButton_OneTime_Need_Money_Gold", callfunc_selector(CGuiLottery::handle_UISpriteButton_OneTime));
    bindPaidButton("UISpriteButton_OneTime_Diamond", callfunc_selector(CGuiLottery::handle_UISpriteButton_OneTime));
    bindPaidButton("UISpriteButton_MoreTime_GoldFree", callfunc_selector(CGuiLottery::handle_UISpriteButton_MoreTime));
    bindPaidButton("UISpriteButton_TenTime_Need_Money_Gold", callfunc_selector(CGuiLottery::handle_UISpriteButton_TenTime));
    bindPaidButton("UISpriteButton_TenTime_Diamond", callfunc_selector(CGuiLottery::handle_UISpriteButton_TenTime));
    return 1;
}

void CGuiLottery::onInit(cc_params*)
{
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    bindButton("UISpriteButton_Sure", callfunc_selector(CGuiLottery::handle_UISpriteButton_Sure));
    pEntry->m_nDialState = CGuiLotteryEntryData::eDialState_Idle;
    for (const char* szName : {"UITexture_Lottery_Mask", "UISpriteButton_Sure", "Text_BuySucess",
                               "UITexture_Lottery_Dial_Dialog"})
        setUIVisible(szName, false);
    bindButtons("UISpriteButton_Lottery%d", 0, kSlotCount - 1, KelvoUI::E_SpriteButtonEvent_Selected,
                callfuncI_selector(CGuiLottery::onGiftTouchDown));
    bindButtons("UISpriteButton_Lottery%d", 0, kSlotCount - 1, KelvoUI::E_SpriteButtonEvent_Unselected,
                callfuncI_selector(CGuiLottery::onGiftTouchUp));

    resetGiftInfos();
    resetTenGifts();
    randomGiftTypeAndGiftName();
    // Pointer gift w shows the sector one place before it, wrapping round: gift 0 shows sector 5,
    // gift 1 sector 0, gift 5 sector 4. handle_UISpriteButton_Gifts uses the same shift, so the
    // two must change together.
    for (int w = 0; w < 6; ++w)
        setUITexture(lotterySlotName("UITexture_Lottery_Pointer_Gift%d", w).c_str(), gifAngleArray[(w + 5) % 6].strIcon);
    // Keeps the frames of the icons gifAngleArray holds at this moment. It comes before the first
    // showPointerSector, which can then use a kept frame instead of loading by name.
    keepSectorFrames();
    m_nLastTarget = 0;
    // Sector 5 is the icon of pointer gift 0, matching the unturned dial set on the next line.
    showPointerSector(5);
    if (CCNode* pDial = getUINodeByName("UITexture_Lottery_Dial")) pDial->setRotation(0);

    // Read before the calls below: refreshOwnCurrency and kindBlock both choose their side by this
    // field.
    m_nDialType = pEntry->getLotteryDialType();
    refreshOwnCurrency();
    setUIText("UIText_Lottery_Title_FG",
              str(m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Gold ? "BuyBlueDinosaur" : "BuyPumpkinPrince"));

    const int32_t* pBlock = kindBlock();
    // The counts are loaded before the display calls, because displayDiamond chooses between
    // "Free" and the price by m_nFreeTimes.
    m_nFreeTimes = pBlock[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes];
    m_nTotalFreeTimes = pBlock[CGuiLotteryEntryData::eLotteryBlock_TotalFreeTimes];
    m_nOnePrice = pBlock[CGuiLotteryEntryData::eLotteryBlock_OnceUnitPrice];
    m_nTenPrice = pBlock[CGuiLotteryEntryData::eLotteryBlock_TenUnitPrice];
    m_nSeconds = pBlock[CGuiLotteryEntryData::eLotteryBlock_Seconds];

    if (m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Diamond) {
        displayDiamond();
    } else if (m_nFreeTimes >= 1) {
        displayFreeGold();
    } else {
        // Fills in the prices only. The switch to the paid container is made by
        // update_CurFreeTime_Or_NextTime_Prompt below, when no free draw is left.
        displayPaidGold();
    }
    // Comes before the prompt update, which sets a new target on the count-down and so needs it to
    // exist already.
    if (getUINodeByName("UIText_FreeOut_Time_Diamond_Prompt")) startCountDown(m_nSeconds, m_nFreeTimes);
    update_CurFreeTime_Or_NextTime_Prompt(m_nFreeTimes, m_nTotalFreeTimes);

    bindButton("UISpriteButton_Lottery_Close_Btn", callfunc_selector(CGuiLottery::handle_UISpriteButton_Lottery_Close_Btn));
    bindButton("UISpriteButton_Lottery_Mask", callfunc_selector(CGuiLottery::handle_UISpriteButton_Lottery_Mask));
    CCNode* pPointer = getUINodeByName("UITexture_Lottery_Pointer_Gift");
    CCNode* pContainer = getUINodeByName("Custom_Continuation_Container");
    // Takes the pointer image's origin to world coordinates and then into the container's own
    // space. The fly-outs start from this point, so it has to be set before the first draw.
    if (pPointer && pContainer)
        setPointerPoint(pContainer->convertToNodeSpace(pPointer->convertToWorldSpace(CCPointZero)));
    for (int t = 0; t < 6; ++t)
        bindButton(lotterySlotName("UISpriteButton_Lottery_Pointer_Gift%d", t).c_str(),
                   callfuncI_selector(CGuiLottery::handle_UISpriteButton_Gifts), t);
    setUIVisible("UISpriteButton_Lottery_Mask", false);

    // What moves in a spin is the dial (with its icons), the pointer's image and the flying
    // gifts, and the count-down's text changes every second; the rest of the page is drawn from
    // pictures kept while it stays as it is.
    for (const char* szName :
         {"UITexture_Lottery_Dial", "UITexture_Lottery_Pointer_Gift", "UIText_FreeOut_Time_Diamond_Prompt"}) {
        if (CCNode* pNode = getUINodeByName(szName)) pNode->setDrawnLive(true);
    }
    // The dial with its icons, and each gift with its frame, turn and fly as one piece: each is
    // drawn from one picture turned and moved with it (the dial's clear touch areas in none).
    for (int k = 0; k < kSlotCount; ++k) {
        if (CCNode* pImage = getUINodeByName(lotterySlotName("Textrue_Lottery%d", k).c_str())) {
            pImage->setDrawnLive(true);
            pImage->setCachesChildrenAsItMoves(true);
        }
    }
    if (CCNode* pDial = getUINodeByName("UITexture_Lottery_Dial")) pDial->setCachesChildrenAsItMoves(true);
    if (KelvoUI::CUIInterface* pPage = getUIInterface()) pPage->setCachesStaticChildren(true);
    if (pContainer) pContainer->setCachesStaticChildren(true);
}

// Gives the entry data's own array for the current kind, indexed by the eLotteryBlock values. The
// caller does not own it.
const int32_t* CGuiLottery::kindBlock() const
{
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    // No kind chosen (the window opened on its own) shows the gold side, as its containers do.
    return m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Diamond ? pEntry->getDiamond() : pEntry->getGold();
}

// Copies the player's balance for the current kind, or 0 while there is no user record. The field
// is only a copy, so it has to be refreshed after a reply changes the record.
void CGuiLottery::refreshOwnCurrency()
{
    CUserInfo* pUser = CUserInfo::shared();
    if (!pUser->m_pUserInfo) {
        m_nOwnCurrency = 0;
        return;
    }
    m_nOwnCurrency = m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Gold ? pUser->m_pUserInfo->m_nGameCurrency
                                                                                 : pUser->m_pUserInfo->m_nAntsCurrency;
}

// Reloads both free counts from the entry block as well as showing them. A call after deductDial
// would replace the lowered count with whatever the block holds.
void CGuiLottery::displayFreeGold()
{
    setUIVisible("UICustom_OneOrMoreTime_Gold_Container", true);
    setUIVisible("UICustom_TenTimes_Gold_Container", false);
    setUIVisible("UICustom_TenTimes_Diamond_Container", false);
    const int32_t* pGold = CGuiLotteryEntryData::shared()->getGold();
    m_nFreeTimes = pGold[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes];
    m_nTotalFreeTimes = pGold[CGuiLotteryEntryData::eLotteryBlock_TotalFreeTimes];
    setUIText("UIText_CurAllTime_Gold", CTablePool::shared()->formatStrByKeyword("AllTimes", {m_nTotalFreeTimes}));
    setUIText("UIText_CurFreeTime_Gold_Prompt", m_nFreeTimes);
}

// Loads and shows the two gold prices without touching which container is visible; the caller
// decides that.
void CGuiLottery::displayPaidGold()
{
    const int32_t* pGold = CGuiLotteryEntryData::shared()->getGold();
    m_nOnePrice = pGold[CGuiLotteryEntryData::eLotteryBlock_OnceUnitPrice];
    m_nTenPrice = pGold[CGuiLotteryEntryData::eLotteryBlock_TenUnitPrice];
    setUIText("UIText_CurOneTime_Need_Gold", m_nOnePrice);
    setUIText("UIText_TenTimes_Gold_Needed", m_nTenPrice);
}

// Shows the diamond side by m_nFreeTimes: 1 reads "Free" and hides the count-down text, 0 shows
// the single price and the count-down. Any other count leaves those three controls as they were.
void CGuiLottery::displayDiamond()
{
    setUIVisible("UICustom_OneOrMoreTime_Gold_Container", false);
    setUIVisible("UICustom_TenTimes_Gold_Container", false);
    setUIVisible("UICustom_TenTimes_Diamond_Container", true);
    const int32_t* pDiamond = CGuiLotteryEntryData::shared()->getDiamond();
    m_nOnePrice = pDiamond[CGuiLotteryEntryData::eLotteryBlock_OnceUnitPrice];
    m_nTenPrice = pDiamond[CGuiLotteryEntryData::eLotteryBlock_TenUnitPrice];
    // A provisional value: when no free draw is left, update_CurFreeTime_Or_NextTime_Prompt
    // replaces it with the seconds of the latest draw, if there is one.
    m_nSeconds = pDiamond[CGuiLotteryEntryData::eLotteryBlock_Seconds];
    if (m_nFreeTimes == 1) {
        setUIVisible("UIText_Free_Or_FreeOut_Time_Diamond_Prompt", true);
        setUIVisible("UIText_FreeOut_Time_Diamond_Prompt", false);
        setUIText("UIText_OneTime_Free_Or_Need_Diamond", str("Free"));
    } else if (m_nFreeTimes == 0) {
        setUIVisible("UIText_Free_Or_FreeOut_Time_Diamond_Prompt", false);
        setUIVisible("UIText_FreeOut_Time_Diamond_Prompt", true);
        setUIText("UIText_OneTime_Free_Or_Need_Diamond", m_nOnePrice);
    }
    setUIText("UIText_TenTimes_Diamond_Needed", m_nTenPrice);
}

// Shows the free or the paid side for nLeft draws out of nTotal; a pair outside 0 <= nLeft <=
// nTotal changes nothing. With gold, 2 of 5 shows the free container and 0 of 5 the ten-times
// container with prices. The diamond side reads m_nFreeTimes instead of nLeft, so callers must
// store the new count in the field first.
void CGuiLottery::update_CurFreeTime_Or_NextTime_Prompt(int nLeft, int nTotal)
{
    if (nLeft < 0 || nLeft > nTotal) return;
    const bool bGold = m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Gold;
    if (bGold) {
        setUIText("UIText_CurAllTime_Gold", CTablePool::shared()->formatStrByKeyword("AllTimes", {nTotal}));
        setUIText("UIText_CurFreeTime_Gold_Prompt", nLeft);
    }
    if (nLeft == 0) {
        if (bGold) {
            setUIVisible("UICustom_OneOrMoreTime_Gold_Container", false);
            setUIVisible("UICustom_TenTimes_Gold_Container", true);
            setUIVisible("UICustom_TenTimes_Diamond_Container", false);
            displayPaidGold();
        } else {
            displayDiamond();
        }
        // Must follow displayDiamond, which writes m_nSeconds from the entry block. Before the
        // first parse there is no draw result, and the seconds stay as loaded.
        if (const s_Lottery* pLottery = CGUILotteryModel::sharedLotteryModel()->getLottery()) {
            m_nSeconds = bGold ? pLottery->stGold.nSeconds : pLottery->stDiamond.nSeconds;
            // Only the diamond kind restarts the visible count-down here; for gold the seconds are
            // just stored.
            if (!bGold && m_pCountDown) {
                m_pCountDown->updateTargetSecond(m_nSeconds);
                m_pCountDown->scheduleTarget();
            }
        }
    } else {
        if (bGold) {
            setUIVisible("UICustom_OneOrMoreTime_Gold_Container", true);
            setUIVisible("UICustom_TenTimes_Gold_Container", false);
            setUIVisible("UICustom_TenTimes_Diamond_Container", false);
            // The container is already chosen, so this merely keeps the gold prices current for
            // when the free draws run out.
            displayPaidGold();
        } else {
            displayDiamond();
        }
    }
}

// Replaces the count-down with a new one of nSeconds. It starts ticking only when nLeft is 0 or
// less; otherwise it waits until update_CurFreeTime_Or_NextTime_Prompt schedules it. If creation
// or set-up fails, m_pCountDown stays null, which the other methods allow for.
void CGuiLottery::startCountDown(int nSeconds, int nLeft)
{
    if (m_pCountDown) {
        m_pCountDown->removeFromParent();
        m_pCountDown->release();
        m_pCountDown = nullptr;
    }
    CUINode_Count_Down* pCount = CUINode_Count_Down::create();
    if (!pCount || !pCount->initWithSecondCountAndCallFuncO(nSeconds, this, countdown_selector(CGuiLottery::onCountDownTick)))
        return;
    // The field holds its own reference, so the pointer stays valid even if the text node drops
    // its children.
    pCount->retain();
    m_pCountDown = pCount;
    if (nLeft <= 0) pCount->scheduleTarget();
    if (CUINode* pText = getUINodeByName("UIText_FreeOut_Time_Diamond_Prompt")) {
        pText->addChild(pCount);
        std::string strTime;
        // Writes the starting time at once; otherwise the text would stay as it was until the
        // first tick, and without a running count-down there is none.
        CUINode_Count_Down::changTimeToString(nSeconds, strTime);
        setUIText(pText, strTime);
    }
}

// Puts each tick's text on the page; a null text clears it. On the last tick all free draws come
// back: with a diamond total of 1 the count goes from 0 to 1 and the button reads "Free" again.
void CGuiLottery::onCountDownTick(CCString* pText, int, bool bFinished)
{
    setUIText("UIText_FreeOut_Time_Diamond_Prompt", pText ? std::string(pText->getCString()) : std::string());
    if (!bFinished) return;
    // Stored before the prompt update because displayDiamond reads the field, not the argument.
    m_nFreeTimes = m_nTotalFreeTimes;
    update_CurFreeTime_Or_NextTime_Prompt(m_nTotalFreeTimes, m_nTotalFreeTimes);
}

// ---- draws

void CGuiLottery::handle_OtherWindowActionForDial(int nAction)
{
    // Runs the button handlers themselves, so a request from another window meets the same spin
    // check and the same choice of draw code as a press.
    if (nAction == CGUILotteryManager::eExecuteAction_OneDraw) handle_UISpriteButton_OneTime();
    else if (nAction == CGUILotteryManager::eExecuteAction_TenDraw) handle_UISpriteButton_TenTime();
}

// Chooses the single-draw code: gold with 3 free draws gives eLotteryTimes_GoldFreeOne, with 0
// eLotteryTimes_GoldOne, and diamond likewise. With neither kind chosen the code stays
// eLotteryTimes_None and nothing is sent.
void CGuiLottery::handle_UISpriteButton_OneTime()
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_bSpinning) return;
    CGUILotteryManager::shareLotteryManager()->setLotteryTenTimesType(false);
    CCLog("handle_UISpriteButton_OneTime");
    int nCode = eLotteryTimes_None;
    if (m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Gold)
        nCode = m_nFreeTimes <= 0 ? eLotteryTimes_GoldOne : eLotteryTimes_GoldFreeOne;
    else if (m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Diamond)
        nCode = m_nFreeTimes <= 0 ? eLotteryTimes_DiamondOne : eLotteryTimes_DiamondFreeOne;
    if (nCode == eLotteryTimes_None) return;
    // Remembered because it is needed after the reply: startDrawnSpin settles the draw by it, and
    // event 2 repeats it.
    m_nDrawCode = nCode;
    // Clears the former draw's images and puts them back at their anchors before new gifts are
    // laid.
    resetTenGifts();
    httpRequestDialData(nCode);
}

// Spends all remaining free gold draws in one request. It does nothing for diamonds or when no
// free draw is left.
void CGuiLottery::handle_UISpriteButton_MoreTime()
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_bSpinning) return;
    CGUILotteryManager::shareLotteryManager()->setLotteryTenTimesType(true);
    CCLog("handle_UISpriteButton_MoreTime");
    if (m_nDialType != CGuiLotteryEntryData::eLotteryDialType_Gold || m_nFreeTimes <= 0) return;
    m_nDrawCode = eLotteryTimes_GoldFreeAll;
    resetTenGifts();
    httpRequestDialData(m_nDrawCode);
}

void CGuiLottery::handle_UISpriteButton_TenTime()
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_bSpinning) return;
    CGUILotteryManager::shareLotteryManager()->setLotteryTenTimesType(true);
    CCLog("handle_UISpriteButton_TenTime");
    int nCode = eLotteryTimes_None;
    // The ten draws are free only when exactly 10 are left: with 10 the code is
    // eLotteryTimes_GoldFreeTen, with 9 it is the paid eLotteryTimes_GoldTen. collectPaidControls
    // tests the same number.
    if (m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Gold)
        nCode = m_nFreeTimes == 10 ? eLotteryTimes_GoldFreeTen : eLotteryTimes_GoldTen;
    else if (m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Diamond)
        nCode = eLotteryTimes_DiamondTen;
    if (nCode == eLotteryTimes_None) return;
    m_nDrawCode = nCode;
    resetTenGifts();
    httpRequestDialData(nCode);
}

// Sends a draw, or answers it on the spot in the guide. The range check relies on the enum's
// order, with eLotteryTimes_GoldFreeTen as the highest code; a code added above it would be
// dropped silently.
void CGuiLottery::httpRequestDialData(int nCode)
{
    if (nCode <= eLotteryTimes_None || nCode > eLotteryTimes_GoldFreeTen) return;
    // The server knows the ten free gold draws as "all free draws".
    const int nSent = nCode == eLotteryTimes_GoldFreeTen ? eLotteryTimes_GoldFreeAll : nCode;
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // stopAnimationToDisplayHeroGeted opens this window when a hero lands, so it is registered
    // here, ahead of the reply.
    if (CUIWindow* pHeroShow = pManager->FetchUIWnd(E_UIWND_CommonHeroShow, true)) pHeroShow->onRegister();
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    if (pEntry->m_bGuideLottery) {
        // The local copy keeps the text alive and unchanged for the whole call, even if the entry
        // data changes while the reply is handled. No request is sent on this path.
        std::string strReply = pEntry->m_strGuideReply;
        handleHttpRequestDialData(const_cast<char*>(strReply.c_str()));
        return;
    }
    // Tests the chosen code, not the one sent. A new free code has to be added here too, or it
    // would go out as a paid request.
    const bool bFree = nCode == eLotteryTimes_GoldFreeOne || nCode == eLotteryTimes_GoldFreeAll ||
                       nCode == eLotteryTimes_DiamondFreeOne || nCode == eLotteryTimes_GoldFreeTen;
    // A free draw charges nothing: it goes while paid requests are held.
    if (bFree) {
        sendRequest("userLottery", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"LotteryType", nSent}},
                    httpengine_selector(CGuiLottery::handleHttpRequestDialData));
        return;
    }
    sendPaidRequest("userLottery", {{"TNUserID", CUserInfo::shared()->m_strTNUserID}, {"LotteryType", nSent}},
                    httpengine_selector(CGuiLottery::handleHttpRequestDialData));
}

// Appends the buttons whose press would charge the player now. The tests mirror the handlers: gold
// with 3 free draws adds the ten-times gold button but not the single one, and with 10 free
// neither. The guide charges nothing and adds none. The ten-diamond button is listed for either
// kind.
void CGuiLottery::collectPaidControls(std::vector<KelvoUI::CUINode*>& controls)
{
    if (CGuiLotteryEntryData::shared()->m_bGuideLottery) return;
    const bool bGold = m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Gold;
    std::vector<const char*> names = {"UISpriteButton_TenTime_Diamond"};
    if (bGold) {
        if (m_nFreeTimes <= 0) names.push_back("UISpriteButton_OneTime_Need_Money_Gold");
        if (m_nFreeTimes != 10) names.push_back("UISpriteButton_TenTime_Need_Money_Gold");
    } else if (m_nFreeTimes <= 0) {
        names.push_back("UISpriteButton_OneTime_Diamond");
    }
    for (const char* szName : names) {
        if (KelvoUI::CUINode* pButton = getUINodeByName(szName)) controls.push_back(pButton);
    }
}

// Takes the server's reply or the guide's. Only a result of 1 leads to a spin; any other shows the
// error text and leaves the free count as it was, since deductDial runs only from startDrawnSpin.
void CGuiLottery::handleHttpRequestDialData(void* pData)
{
    std::string strError;
    const int nResult =
        CGUILotteryModel::sharedLotteryModel()->praseJsonString(static_cast<const char*>(pData), strError);
    if (nResult == 1) {
        postEvent(E_UIWND_MainScene_V2, 3);
        postEvent(E_UIWND_MainScene_V2, 2);
        postEvent(E_UIWND_MainScene_V2, 7);
        // The spin is left to the next update instead of being started inside the reply callback.
        m_bStart = true;
        return;
    }
    showPrompt(strError);
    CCLog("server code  is %d", nResult);
}

void CGuiLottery::update(float)
{
    if (!m_bStart) return;
    // Cleared before the spin starts, so one reply gives one spin.
    m_bStart = false;
    startDrawnSpin();
}

// Lays the gifts, settles the draw, then raises the mask and turns the dial. The order matters:
// deductDial compares m_nSlotCount with the draw code, so the new gifts must be laid first, and a
// refusal must come before the mask is up because then no flight would lift it.
void CGuiLottery::startDrawnSpin()
{
    setUIVisible("UITexture_Lottery_Dial_Dialog", false);
    CGUILotteryModel* pModel = CGUILotteryModel::sharedLotteryModel();
    modifyGiftInfosForGoods(pModel->getLottery(), pModel->getBuyExpCards());
    if (!deductDial(m_nDrawCode)) {
        CCLog("there is a error in deductDial");
        return;
    }
    setUIVisible("UISpriteButton_Lottery_Mask", true);
    doDrivingDial(getUINodeByName("UITexture_Lottery_Dial"));
}

// Settles the local free count for a draw that has been answered, and tells whether the spin may
// start. A free draw of several needs enough laid gifts: eLotteryTimes_GoldFreeAll at least 1,
// eLotteryTimes_GoldFreeTen at least 10. An unknown code is refused. The prompt is refreshed in
// either case.
bool CGuiLottery::deductDial(int nCode)
{
    bool bSuccess = true;
    auto spendFree = [this](int nDraws) {
        // Never goes below zero: with 3 left, spending 3 leaves 0, while spending 4 changes
        // nothing.
        if (m_nFreeTimes - nDraws >= 0) m_nFreeTimes -= nDraws;
    };
    switch (nCode) {
    case eLotteryTimes_GoldFreeOne:
    case eLotteryTimes_DiamondFreeOne:
        spendFree(1);
        break;
    case eLotteryTimes_GoldFreeAll:
        bSuccess = m_nSlotCount >= 1;
        // Spends as many draws as gifts were laid: with 4 free draws and 4 gifts the count drops
        // to 0, and the prompt update then switches to the paid side.
        if (bSuccess) spendFree(m_nSlotCount);
        break;
    case eLotteryTimes_GoldFreeTen:
        bSuccess = m_nSlotCount >= 10;
        if (bSuccess) spendFree(10);
        break;
    case eLotteryTimes_DiamondOne:
    case eLotteryTimes_DiamondTen:
    case eLotteryTimes_GoldOne:
    case eLotteryTimes_GoldTen:
        // The reply already wrote the server's currencies after the draw into the player record;
        // the own value minus the price would overwrite them with a stale figure.
        refreshOwnCurrency();
        break;
    default:
        bSuccess = false;
        break;
    }
    update_CurFreeTime_Or_NextTime_Prompt(m_nFreeTimes, m_nTotalFreeTimes);
    return bSuccess;
}

void CGuiLottery::onDrawSeconds(const s_Lottery& lottery)
{
    m_nSeconds = m_nDialType == CGuiLotteryEntryData::eLotteryDialType_Diamond ? lottery.stDiamond.nSeconds
                                                                                : lottery.stGold.nSeconds;
}

void CGuiLottery::onSpinStarted()
{
    CGuiLotteryEntryData::shared()->m_nDialState = CGuiLotteryEntryData::eDialState_Spinning;
}

void CGuiLottery::onSpinStopped()
{
    // Without a gift no flight ends to lift the spin mask.
    if (m_nSlotCount == 0) setUIVisible("UISpriteButton_Lottery_Mask", false);
}

// Shows the icon of sector 0 to 5 at the pointer; other numbers are ignored. It is cheap enough
// for each step of a spin because an unchanged icon returns early and a changed one normally uses
// a kept frame.
void CGuiLottery::showPointerSector(int nSector)
{
    if (nSector < 0 || nSector > 5) return;
    const std::string& strIcon = gifAngleArray[nSector].strIcon;
    CUINode* pNode = getUINodeByName("UITexture_Lottery_Pointer_Gift");
    // Every step of a spin asks; most steps the sector under the pointer is the one it shows.
    KelvoUI::CUINode_Texture* pPointer = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode);
    // The remembered name alone is not enough: the node must still carry that image and have a
    // texture, or the icon is set again.
    if (pPointer && strIcon == m_strPointerIcon && !strIcon.empty() && pPointer->getImageName() == strIcon &&
        pPointer->getSprite() && pPointer->getSprite()->getTexture())
        return;
    const SectorFrame& kept = m_sectorFrames[nSector];
    // A kept frame counts only while its icon name still equals the sector's. If gifAngleArray has
    // changed since keepSectorFrames, the icon is loaded by name instead.
    if (pPointer && kept.pFrame && kept.strIcon == strIcon)
        pPointer->showSpriteFrame(kept.strBareName, kept.pFrame);
    else
        setUITexture(pNode, strIcon);
    m_strPointerIcon = strIcon;
}

void CGuiLottery::showPointerIcon(const std::string& strIcon)
{
    setUITexture(getUINodeByName("UITexture_Lottery_Pointer_Gift"), strIcon);
    // Kept in step with the node, so that the next showPointerSector compares against what is
    // really shown.
    m_strPointerIcon = strIcon;
}

// Loads and holds one frame for each sector. The old frames are released first, so a repeated call
// leaks nothing. A sector with an empty icon or no frame keeps a null frame, and showPointerSector
// then falls back to loading by name.
void CGuiLottery::keepSectorFrames()
{
    releaseSectorFrames();
    for (int w = 0; w < 6; ++w) {
        SectorFrame& kept = m_sectorFrames[w];
        kept.strIcon = gifAngleArray[w].strIcon;
        if (kept.strIcon.empty()) continue;
        kept.pFrame = CKVResManager::shared()->getSpriteFrameByFile(kept.strIcon.c_str());
        if (!kept.pFrame) continue;
        // Our own reference keeps the frame alive if the resource cache lets go of it;
        // releaseSectorFrames gives it back.
        kept.pFrame->retain();
        kept.strBareName = CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(kept.strIcon);
    }
}

void CGuiLottery::releaseSectorFrames()
{
    for (SectorFrame& kept : m_sectorFrames) {
        if (kept.pFrame) kept.pFrame->release();
        // Resetting the entry nulls its frame, so a second call, such as the one from the
        // destructor, does not release it twice.
        kept = SectorFrame();
    }
}

// ---- fly-outs

CCNode* CGuiLottery::slotImage(int nSlot)
{
    return getUINodeByName(lotterySlotName("Textrue_Lottery%d", nSlot).c_str());
}

// Flies the gift of one slot from the pointer to its place. The icon, piece mark and frame are set
// from g_Gift_Infos first, so that entry must be filled before the flight starts.
void CGuiLottery::actionGiftWithIndexForMoreTime(int nSlot)
{
    if (nSlot < 0 || nSlot >= kSlotCount) return;
    CUINode* pImage = getUINodeByName(lotterySlotName("Textrue_Lottery%d", nSlot).c_str());
    if (!pImage) return;
    CCLog("actionGiftWithIndex-%d,controlname=%s", nSlot, pImage->getName().c_str());
    const s_Gift_Info& gift = g_Gift_Infos[nSlot];
    // Read before the image is moved to the pointer below; the resting place is needed later as a
    // control point of the curve.
    const CCPoint ptRest = pImage->getPosition();
    CCNode* pSlot = getUINodeByName(lotterySlotName("UICustom_Lottery%d", nSlot).c_str());
    const CCPoint ptSlot = pSlot ? pSlot->getPosition() : ptRest;
    setUITexture(pImage, gift.strIcon);
    pImage->setPosition(getPointerPoint());
    pImage->setRotation(0);
    CUINode* pFragment = getUINodeByName(lotterySlotName("Textrue_Lottery_Fragment%d", nSlot).c_str());
    const int t = gift.nGoodsType;
    // These goods types are marked with the piece icon; for the others the mark is emptied and
    // hidden.
    const bool bPiece = t == 2 || t == 12 || t == 14 || t == 16;
    setUITexture(pFragment, bPiece ? ns_GuiHelper::szPieceIcon : "");
    setUIVisible(pFragment, bPiece);
    setUITexture(getUINodeByName(lotterySlotName("Textrue_Lottery_Frame%d", nSlot).c_str()),
                 GetIconFrameNameStr(gift.nGoodsType, gift.nStars));

    // The curve leaves the pointer, bends towards the image's resting place and ends at the slot.
    // Without a slot node it ends at the resting place itself.
    ccBezierConfig bezier;
    bezier.endPosition = ptSlot;
    bezier.controlPoint_1 = getPointerPoint();
    bezier.controlPoint_2 = ptRest;
    // Move and turn last equally long, so they end together. 1080 degrees is a whole number of
    // turns, which lets the image land upright.
    CCFiniteTimeAction* pFlight = CCSpawn::createWithTwoActions(CCBezierTo::create(kFlightSeconds, bezier),
                                                               CCRotateTo::create(kFlightSeconds, 1080));
    // The slot number travels inside the pointer argument, raised by 2, so slot 0 is not passed as
    // null. stopAnimationToDisplayHeroGeted takes the 2 off again: slot 3 goes out as 5 and comes
    // back as 3.
    CCAction* pSequence = CCSequence::createWithTwoActions(
        pFlight, KelvoUI::CCExecuteFunction::createByParameter(
                     this, callfuncP_selector(CGuiLottery::stopAnimationToDisplayHeroGeted),
                     reinterpret_cast<void*>(static_cast<intptr_t>(nSlot + 2))));
    pSequence->setTag(kFlightActionTag);
    pImage->runAction(pSequence);
}

// Called as each flight ends, with the slot number plus 2 as its value. A hero also interrupts the
// sequence: the slots and the dial are paused and the hero window opens, until event 1 resumes
// them.
void CGuiLottery::stopAnimationToDisplayHeroGeted(void* pValue)
{
    const int k = static_cast<int>(reinterpret_cast<intptr_t>(pValue)) - 2;
    if (k < 0 || k >= kSlotCount) return;
    // The highest laid slot closes the draw: with 10 gifts that is slot 9. This relies on the
    // gifts flying out in slot order, the last one landing last.
    if (k + 1 == m_nSlotCount) {
        setUIVisible("UITexture_Lottery_Mask", true);
        setUIVisible("UISpriteButton_Sure", true);
        setUIVisible("Text_BuySucess", true);
        setUIVisible("UISpriteButton_Lottery_Mask", false);
    }
    CCLog("stopAnimationToDisplayHeroGeted( %d )", k);
    if (g_Gift_Infos[k].nGoodsType != GT_Hero) return;
    pauseOrResumeSlots(true, m_nSlotCount);
    cc_params params;
    params.push_back(g_Gift_Infos[k].nID);
    params.push_back(static_cast<int>(E_UIWND_Lottery));
    params.push_back(1);
    pushUIWnd(E_UIWND_CommonHeroShow, &params);
}

// Resumes all the slots, not just m_nSlotCount of them, so no image stays paused whatever the
// count has become.
void CGuiLottery::resumeAnimationToDisplayHeroGeted() { pauseOrResumeSlots(false, kSlotCount); }

// Stops or continues the actions and schedules of the first nCount slot images and of the dial.
// The count is capped at kSlotCount, and missing nodes are skipped.
void CGuiLottery::pauseOrResumeSlots(bool bPause, int nCount)
{
    for (int i = 0; i < nCount && i < kSlotCount; ++i) {
        CCNode* pImage = slotImage(i);
        if (!pImage) continue;
        if (bPause) pImage->pauseSchedulerAndActions();
        else pImage->resumeSchedulerAndActions();
    }
    if (CCNode* pDial = getUINodeByName("UITexture_Lottery_Dial")) {
        if (bPause) pDial->pauseSchedulerAndActions();
        else pDial->resumeSchedulerAndActions();
    }
}

// Brings the slots back to their empty state and hides the success controls. It runs before each
// request and after the player confirms a draw.
void CGuiLottery::resetTenGifts()
{
    for (const char* szName : {"UITexture_Lottery_Mask", "UISpriteButton_Sure", "Text_BuySucess"}) setUIVisible(szName, false);
    for (int i = 0; i < kSlotCount; ++i) {
        CUINode* pImage = getUINodeByName(lotterySlotName("Textrue_Lottery%d", i).c_str());
        setUITexture(pImage, "");
        setUITexture(getUINodeByName(lotterySlotName("Textrue_Lottery_Frame%d", i).c_str()), "");
        setUITexture(getUINodeByName(lotterySlotName("Textrue_Lottery_Fragment%d", i).c_str()), "");
        CCNode* pAnchor = getUINodeByName(lotterySlotName("UICustom_LotteryAnchor%d", i).c_str());
        // A flight leaves the image at its slot. Without this step the next flight would read that
        // as the resting place and follow a different curve.
        if (pImage && pAnchor) pImage->setPosition(pAnchor->getPosition());
    }
}

// ---- other buttons, events and touches

void CGuiLottery::handle_UISpriteButton_Sure()
{
    CCLog("handle_UISpriteButton_Sure");
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    // Ends the guide's draw: from here on httpRequestDialData sends real requests again.
    pEntry->m_bGuideLottery = false;
    pEntry->m_nDialState = CGuiLotteryEntryData::eDialState_Idle;
    setUIVisible("UISpriteButton_Lottery_Mask", false);
    resetTenGifts();
}

// Asks for fresh entry data; the window closes only when that reply has been read. During a spin
// the press is refused and the status set to failed, except in the guide, where the spin flag is
// dropped and closing goes on.
void CGuiLottery::handle_UISpriteButton_Lottery_Close_Btn()
{
    playSoundEffect(SEI_BtnCommon01);
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    pEntry->m_nRequestStatus = CGuiLotteryEntryData::eRequestStatus_Sending;
    if (CGuideHelper::shared()->isGuideRunning()) {
        m_bSpinning = false;
    } else if (m_bSpinning) {
        pEntry->m_nRequestStatus = CGuiLotteryEntryData::eRequestStatus_Failed;
        return;
    }
    CCLog("handle_UISpriteButton_Lottery_Close_Btn...here");
    sendRequest(pEntry->getPostData(), httpengine_selector(CGuiLottery::handleLotteryInfoReply));
}

// Swaps this window for the entry window once the new data has been parsed. A reply that does not
// parse leaves this window open with the status failed.
void CGuiLottery::handleLotteryInfoReply(void* pData)
{
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    if (pEntry->parseJsonData(pData) != 1) {
        pEntry->m_nRequestStatus = CGuiLotteryEntryData::eRequestStatus_Failed;
        return;
    }
    pushUIWnd(E_UIWND_LotteryEntry);
    popUIWnd(getUIWndId());
    // After the pop only the shared entry data is touched, none of this window's own fields. Keep
    // it so, since the window may be gone by then.
    pEntry->m_nRequestStatus = CGuiLotteryEntryData::eRequestStatus_Succeeded;
}

// The mask lies over the page from the start of a spin until the last gift lands. A press on it
// starts nothing and only sets the request status.
void CGuiLottery::handle_UISpriteButton_Lottery_Mask()
{
    CGuiLotteryEntryData::shared()->m_nRequestStatus = CGuiLotteryEntryData::eRequestStatus_Failed;
    CCLog("handle_UISpriteButton_Lottery_Mask");
}

void CGuiLottery::handle_UISpriteButton_Gifts(int nTag)
{
    playSoundEffect(SEI_BtnCommon01);
    if (m_bSpinning) return;
    CCLog("handle_UISpriteButton_Gifts");
    if (CUINode* pDialog = getUINodeByName("UITexture_Lottery_Dial_Dialog")) {
        if (nTag >= 0 && nTag <= 5) {
            // The same shift as in onInit, so the dialog shows the icon that was pressed: tag 0
            // gives sector 5, tag 3 sector 2.
            const std::string& strIcon = gifAngleArray[(nTag + 5) % 6].strIcon;
            setUITexture("UITexture_Lottery_Dial_Get_Card_Img", strIcon);
            setUIText("UIText_Lottery_Dial_Get_Card_Name", strIcon);
            setUIVisible(pDialog, true);
        } else {
            setUIVisible(pDialog, false);
        }
    }
    CCLog("tag is %d ", nTag);
}

// Event 1 continues the flights paused for a hero. Event 2 repeats the last draw with the
// remembered code, and is ignored while the dial turns.
void CGuiLottery::onEvent(int nEvent, cc_params*)
{
    if (nEvent == 1) {
        resumeAnimationToDisplayHeroGeted();
    } else if (nEvent == 2) {
        if (m_bSpinning) {
            CCLog("dial is moving");
            return;
        }
        resetTenGifts();
        httpRequestDialData(m_nDrawCode);
    }
}

// A touch on the page closes the gift dialog that handle_UISpriteButton_Gifts opened. Answering
// true claims the touch, as cocos2d asks of a targeted touch handler.
bool CGuiLottery::onTouchBegan(CCTouch*, CCEvent*)
{
    CCLog("onTouchBegan");
    setUIVisible("UITexture_Lottery_Dial_Dialog", false);
    return true;
}

// The tip is open only while the slot is held: onInit binds this to the press and onGiftTouchUp to
// the release, both with the slot number.
void CGuiLottery::onGiftTouchDown(int nSlot) { ns_LotteryGiftTip::open(this, nSlot); }

void CGuiLottery::onGiftTouchUp(int nSlot) { ns_LotteryGiftTip::close(this, nSlot); }
