/*
 * Offers one stamina purchase and closes itself once the server accepts it. showNotePad works out
 * the offer from the player's records and keeps the price and used-up flag, which the confirm
 * handler tests before it sends anything. It runs on opening, after a failed reply and when the
 * paid hold ends, so the note and the kept values move together. Too few diamonds lead to the
 * diamond window through a prompt, and a used-up day leads to the VIP prompt.
 */
#include "UIWindow/BuyPower/GuiBuyPower.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyPower/GUIBuyPowerData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

namespace {
// Key shared by the VIP limit, the used count and the price ladder, so the three figures describe
// the same purchase.
const int kStaminaOperation = 11;
const std::size_t kNoteBuffer = 128;
}  // namespace

int CGuiBuyPower::onRegister()
{
    for (const char* szName : {"Custom_Root", "Custom_Prompt", "NotePad_Prompt", "Custom_PromptTypeTwo", "Custom_BG"})
        findUINode(szName);
    bindButton("Button_Cancel", callfunc_selector(CGuiBuyPower::onUIClose));
    bindPaidButton("Button_Confirm", callfunc_selector(CGuiBuyPower::onClickButton_Confirm));
    return 1;
}

void CGuiBuyPower::onInit(cc_params*)
{
    CUINode* pPrompt = getUINodeByName("Custom_Prompt");
    if (pPrompt) CGuiAction::runShowScaleAction(pPrompt, 0.1f);
    showNotePad();
    CUINode* pRoot = getUINodeByName("Custom_Root");
    if (pPrompt && pRoot) {
        const cocos2d::CCSize size = pRoot->getContentSize();
        // The places are fractions of the root's size: in a root of 400 by 800 the box is put at
        // (200, 440), a little above the middle.
        pPrompt->setPosition(m_fHorizontalPlace * size.width, m_fVerticalPlace * size.height);
    }
}

void CGuiBuyPower::showNotePad()
{
    auto* pNote = findUINode<CUINode_NotePad>("NotePad_Prompt");
    // The pad may be absent; the price, stamina and used-up flag are still worked out below, since
    // the confirm button depends on them.
    if (pNote) pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // Without a player record the limit is that of VIP level 0.
    const int nLimit = CDefinitionData::shared()->getSCVIPBenefitAmount(pRecord ? pRecord->m_nVIPLevel : 0,
                                                                        kStaminaOperation);
    const int nUsed = CUserData::shared()->getTNUserOperationRecAmount(kStaminaOperation);
    // With a limit of 3, a used count of 2 still leaves an offer, while 3 or more ends here. The
    // price and stamina of the last offer are kept.
    if (nLimit - nUsed < 1) {
        if (pNote) {
            pNote->clearAllNotes();
            pNote->addNewNote(str("BuyPowerNumZero").c_str());
        }
        m_bUsedUp = true;
        return;
    }
    // A count beyond the ladder keeps the note and the kept offer: the server decides that one.
    if (const SC_TNPriceDefinition* pPrice =
            CDefinitionData::shared()->getSCTNPriceDefinitionByType(kStaminaOperation, nUsed + 1)) {
        // With 2 purchases used, this is step 3 of the ladder, and the note is given its price,
        // its stamina and the used count 2.
        m_nPrice = pPrice->UnitPrice;
        m_nStamina = pPrice->Effect;
        if (pNote) {
            pNote->clearAllNotes();
            pNote->addNewNote(
                CTablePool::shared()->formatStrByKeyword("BuyPowerDes", {m_nPrice, m_nStamina, nUsed}, kNoteBuffer).c_str());
        }
    }
    m_bUsedUp = false;
}

void CGuiBuyPower::onClickButton_Confirm()
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // With no player record there is no purse to compare, so the tap does nothing more.
    if (!pRecord) return;
    // Uses the price kept by showNotePad, so what is tested is the offer last read from the
    // ladder. Diamonds equal to the price are enough.
    if (pRecord->m_nAntsCurrency < m_nPrice) {
        auto* pPrompt =
            dynamic_cast<CGuiUIHandlePrompt*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PromptHandle, true));
        if (!pPrompt) return;
        pPrompt->setPromptTypeAndContent(this, UIPromptType_TwoButton, str("DiamondEmpty").c_str(),
                                         callfunc_selector(CGuiBuyPower::diamondEmpty));
        pushUIWnd(E_UIWND_PromptHandle);
        return;
    }
    if (m_bUsedUp) {
        cc_params params;
        // Kind 2 selects the stamina text in CGuiVipDesShwo.
        params.push_back(2);
        pushUIWnd(E_UIWND_VipDesShow, &params);
        popUIWnd(getUIWndId());
        return;
    }
    sendPaidRequest(CGUIBuyPowerData::shared()->getBuyPowerPostData(),
                    httpengine_selector(CGuiBuyPower::buyPowerCallback));
}

void CGuiBuyPower::onUIClose()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiBuyPower::diamondEmpty()
{
    pushUIWnd(E_UIWND_BuyDiamond);
    // Closes the offer as well, so buying stamina after getting diamonds means opening this window
    // again.
    popUIWnd(getUIWndId());
}

void CGuiBuyPower::buyPowerCallback(void* pData)
{
    CGUIBuyPowerData* pBuy = CGUIBuyPowerData::shared();
    if (pBuy->parseBuyPowerJsonData(pData) == 1) {
        for (int nEvent : {1, 2, 3}) postEvent(E_UIWND_MainScene_V2, nEvent);
        // Only success closes the window; a failure leaves it open with the message and a redrawn
        // offer, so the player can try again.
        popUIWnd(getUIWndId());
        return;
    }
    showPrompt(ns_ReplyFailure::text(pBuy->getErrorMsg()), getUINodeByName("Custom_Root"));
    // The offer as the records stand now: they may have moved on since it was drawn.
    showNotePad();
}
