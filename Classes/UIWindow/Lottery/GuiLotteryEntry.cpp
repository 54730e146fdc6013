/*
 * Fills the window that offers the two draw kinds from the shared entry data and sends the player
 * on to the dial. onInit reads both kind blocks, so they must be filled before the window opens,
 * and it builds a count-down just for a kind with no free draw left. Each tick writes the seconds
 * left back into the block, which lets the dial take up the count where this window left it.
 * Choosing a side stores the kind, opens the dial and closes this window.
 */
#include "UIWindow/Lottery/GuiLotteryEntry.h"

#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "base/CCString.h"
#include "modules/UIWidget/UINode.h"
#include "spine/SkeletonAnimation.h"

using namespace cocos2d;

CGuiLotteryEntry::~CGuiLotteryEntry()
{
    for (CCNode*& pAnimation : m_apAnimation) {
        if (pAnimation) pAnimation->removeFromParent();
        pAnimation = nullptr;
    }
    // The count-downs hold this window as their callback target, so they leave the node tree here.
    // The release pairs with the retain in addCountDown.
    for (CUINode_Count_Down** ppCount : {&m_pGoldCountDown, &m_pDiamondCountDown}) {
        if (!*ppCount) continue;
        (*ppCount)->removeFromParent();
        (*ppCount)->release();
        *ppCount = nullptr;
    }
}

int CGuiLotteryEntry::onRegister()
{
    findUINode("UITextrue_Lottery_Entry_BG");
    bindButton("UISpriteButton_Lottery_Close", callfunc_selector(CGuiLotteryEntry::handleCloseBtn));
    bindButton("UISpriteButton_Fortune_Btn", callfunc_selector(CGuiLotteryEntry::handleFortuneBtn));
    bindButton("UISpriteButton_Gold_Btn", callfunc_selector(CGuiLotteryEntry::handleGold_Btn));
    return 1;
}

void CGuiLotteryEntry::onInit(cc_params*)
{
    CGuiLotteryEntryData* pData = CGuiLotteryEntryData::shared();
    const int32_t* pGold = pData->getGold();
    const int32_t* pDiamond = pData->getDiamond();
    setUIText("UIText_SurplusTimes", pGold[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes]);
    addAnimation("Custom_FortuneEntry_Back", 0);
    addAnimation("Custom_Gold_Entry_Back", 1);
    // With 0 free draws left and 3600 seconds in the block, the count starts at 3600; with 2 draws
    // left none is made. The pointer test keeps a repeated onInit from adding a second one.
    if (!m_pGoldCountDown && pGold[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] < 1)
        m_pGoldCountDown = addCountDown("UIText_Fortune_Text", pGold[CGuiLotteryEntryData::eLotteryBlock_Seconds],
                                        countdown_selector(CGuiLotteryEntry::onGoldTick));
    if (!m_pDiamondCountDown && pDiamond[CGuiLotteryEntryData::eLotteryBlock_SurplusTimes] < 1) {
        int nSeconds = pDiamond[CGuiLotteryEntryData::eLotteryBlock_Seconds];
        m_pDiamondCountDown =
            addCountDown("UIText_Gold_Text", nSeconds, countdown_selector(CGuiLotteryEntry::onDiamondTick));
        // Writes the remaining time at once, so the label does not have to wait for a tick.
        if (m_pDiamondCountDown) {
            std::string strTime;
            CUINode_Count_Down::changTimeToString(nSeconds, strTime);
            setUIText("UIText_GoldRemainingTime", strTime);
        }
    }
}

// nSlot indexes m_apAnimation and must be 0 or 1. A slot already filled is left alone, so a
// repeated call does not stack animations.
void CGuiLotteryEntry::addAnimation(const char* szHolder, int nSlot)
{
    KelvoUI::CUINode* pHolder = findUINode(szHolder);
    if (!pHolder || m_apAnimation[nSlot]) return;
    spine::SkeletonAnimation* pAnimation =
        spine::SkeletonAnimation::createWithFile("zhuanguang_win.json", "zhuanguang_win.atlas", 0.5f);
    if (!pAnimation) {
        CCLog("CGuiLotteryEntry: zhuanguang_win does not load !!!");
        return;
    }
    const CCSize size = pHolder->getContentSize();
    pAnimation->setAnchorPoint(ccp(0.5f, 0.5f));
    // The position counts from the holder's lower left corner: a 200 by 100 holder puts the
    // animation at (100, 50).
    pAnimation->setPosition(size.width / 2, size.height / 2);
    pHolder->addChild(pAnimation);
    pAnimation->setAnimation(0, "play", true);
    m_apAnimation[nSlot] = pAnimation;
}

// Gives null when the parent is missing or the count-down cannot be set up; the destructor skips
// null pointers.
CUINode_Count_Down* CGuiLotteryEntry::addCountDown(const char* szParent, int nSeconds, SEL_CountDownCallFunc pfnTick)
{
    KelvoUI::CUINode* pParent = getUINodeByName(szParent);
    if (!pParent) return nullptr;
    CUINode_Count_Down* pCount = CUINode_Count_Down::create();
    if (!pCount || !pCount->initWithSecondCountAndCallFuncO(nSeconds, this, pfnTick)) return nullptr;
    // This reference keeps the member pointer valid even if the parent drops its children first.
    pCount->retain();
    pParent->addChild(pCount);
    pCount->scheduleTarget();
    return pCount;
}

void CGuiLotteryEntry::onGoldTick(CCString*, int nSecondsLeft, bool)
{
    CGuiLotteryEntryData::shared()->getGold()[CGuiLotteryEntryData::eLotteryBlock_Seconds] = nSecondsLeft;
}

void CGuiLotteryEntry::onDiamondTick(CCString* pText, int nSecondsLeft, bool)
{
    // A tick without text blanks the label; the seconds are stored either way.
    setUIText("UIText_GoldRemainingTime", pText ? std::string(pText->getCString()) : std::string());
    CGuiLotteryEntryData::shared()->getDiamond()[CGuiLotteryEntryData::eLotteryBlock_Seconds] = nSecondsLeft;
}

void CGuiLotteryEntry::handleCloseBtn()
{
    playSoundEffect(SEI_BtnCommon01);
    CCLog("handleCloseBtn...");
    popUIWnd(getUIWndId());
}

void CGuiLotteryEntry::openDial(int nDialType)
{
    CGuiLotteryEntryData::shared()->setLotteryDialType(static_cast<CGuiLotteryEntryData::LotteryDialType>(nDialType));
    cc_params params;
    params.push_back(false);
    pushUIWnd(E_UIWND_Lottery, &params);
    popUIWnd(getUIWndId());
}

void CGuiLotteryEntry::handleFortuneBtn()
{
    playSoundEffect(SEI_BtnCommon01);
    CCLog("handleFortuneBtn...");
    openDial(CGuiLotteryEntryData::eLotteryDialType_Gold);
}

void CGuiLotteryEntry::handleGold_Btn()
{
    playSoundEffect(SEI_BtnCommon01);
    CCLog("handleGold_Btn...");
    // Widgets named "Gold" in this window belong to the diamond kind, as UIText_Gold_Text does in
    // onInit, and those named "Fortune" to the gold kind.
    openDial(CGuiLotteryEntryData::eLotteryDialType_Diamond);
}
