/*
 * Sells gold for diamonds one purchase at a time and redraws the offer from the player's records
 * after each reply. onInitUI turns the day's limit and used count into the price, gold and used-up
 * flag that the tap handler and the purchase lines rely on, so it has to run before them. A tap
 * leads to the diamond prompt, the used-up window or a paid request whose reply comes back to
 * handleBuyGoldResponseData. The window stays open after a purchase, ready for the next one.
 */
#include "UIWindow/BuyGold/GuiBuyGold.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyGold/GuiBuyGoldData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"

using namespace KelvoUI;

namespace {
const char* const kBuyGoldItemFile = "BuyGoldListItem.uii";
const std::size_t kCountBuffer = 128;
}  // namespace

int CGuiBuyGold::onRegister()
{
    for (const char* szName : {"Custom_RootNode", "Custom_Root", "Text_GoldDes", "Textrue_BG", "Text_DiamondNum",
                               "Text_GoldNum", "Custom_ListBG", "Custom_Suc", "Text_BuyNumZero", "Custom_BG",
                               "Textrue_IconGold", "Text_GoldName", "Text_UseDes", "Textrue_Diamond", "Textrue_Gold",
                               "Text_SucEffect"})
        findUINode(szName);
    bindPaidButton("Button_Use", callfunc_selector(CGuiBuyGold::onBtnClick_ButtonUse));
    bindButton("Button_Close", callfunc_selector(CGuiBuyGold::onBtnClick_Button_Close));
    if (auto* pList = findUINode<CUINode_List>("List_Des")) pList->m_bClipping = true;
    return 1;
}

void CGuiBuyGold::onInit(cc_params*)
{
    setUIVisible("Custom_Suc", false);
    setUIVisible("Text_BuyNumZero", false);
    onInitUI();
    setUIVisible("Custom_ListBG", false);
    if (auto* pList = findUINode<CUINode_List>("List_Des")) pList->removeAllItems();
    // Goes back to 0 together with the emptied list, because addListItem uses this count as the
    // index of the line it has just added.
    m_nListCount = 0;
    if (CUINode* pRoot = getUINodeByName("Custom_Root")) CGuiAction::runShowScaleAction(pRoot, 0.1f);
}

void CGuiBuyGold::onInitUI()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // Without a player record the texts, price, gold and used-up flag all stay as they were.
    if (!pRecord) return;
    // The limit, the used count and the price ladder are all looked up under the same key, 12;
    // changing one alone would mix the figures of different operations.
    const int nLimit = CDefinitionData::shared()->getSCVIPBenefitAmount(pRecord->m_nVIPLevel, 12);
    const int nUsed = CUserData::shared()->getTNUserOperationRecAmount(12);
    // With a limit of 5 and 2 used, 3 are left. With a limit of 3 and 4 used this is -1, which the
    // text shows as 0 and the test below treats as used up.
    const int nLeft = nLimit - nUsed;
    setUIText("Text_GoldDes",
              CTablePool::shared()->formatStrByKeyword("TodayUseDes", {nLeft < 0 ? 0 : nLeft, nLimit}, kCountBuffer));
    if (nLeft < 1) {
        setUIVisible("Textrue_BG", false);
        setUIVisible("Text_BuyNumZero", true);
        setUIText("Text_BuyNumZero", str("buyGoldNumZero"));
        // Returns before the ladder is read, so m_nPrice and m_nGold keep the last offer, or 0
        // when there was none.
        m_bUsedUp = true;
        return;
    }
    setUIVisible("Textrue_BG", true);
    setUIVisible("Text_BuyNumZero", false);
    // A count beyond the ladder keeps the last price and gold: the server decides that purchase.
    if (const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(12, nUsed + 1)) {
        // The ladder counts from the next purchase: with 2 used, step 3 gives the price and gold.
        m_nPrice = pPrice->UnitPrice;
        m_nGold = pPrice->Effect;
        setUIText("Text_DiamondNum", m_nPrice);
        setUIText("Text_GoldNum", m_nGold);
    }
    m_bUsedUp = false;
}

int CGuiBuyGold::addListItem()
{
    auto* pList = findUINode<CUINode_List>("List_Des");
    if (!pList) return 0;
    pList->addListItemWithUIFile(kBuyGoldItemFile);
    // The count equals the number of lines before this one, so it is the new line's index: the
    // first line is read at 0 and the method answers 1. If the line isn't found, the count doesn't
    // move.
    CUIInterface* pItem = pList->getItemByIndex(m_nListCount);
    if (!pItem) return 0;
    setUIText(pItem->getUINodeByName("Text_DiamondNum"), m_nPrice);
    setUIText(pItem->getUINodeByName("Text_GoldNum"), m_nGold);
    return ++m_nListCount;
}

void CGuiBuyGold::onBtnClick_ButtonUse()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    // A missing player record counts as no diamonds, so any price above 0 leads to the diamond
    // prompt.
    const int nDiamonds = pRecord ? pRecord->m_nAntsCurrency : 0;
    // Having exactly the price is enough. The test comes before the used-up one and uses the kept
    // price, which is 0 if no offer was ever read, so such a window goes on to the used-up branch.
    if (nDiamonds < m_nPrice) {
        auto* pPrompt =
            dynamic_cast<CGuiUIHandlePrompt*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PromptHandle, true));
        if (!pPrompt) return;
        // The prompt gets its text and callback before it is pushed; its callback is this window's
        // diamondEmpty.
        pPrompt->setPromptTypeAndContent(this, UIPromptType_TwoButton, str("DiamondEmpty").c_str(),
                                         callfunc_selector(CGuiBuyGold::diamondEmpty));
        pushUIWnd(E_UIWND_PromptHandle);
        return;
    }
    if (m_bUsedUp) {
        cc_params params;
        // Kind 1 selects the gold text in CGuiVipDesShwo.
        params.push_back(1);
        pushUIWnd(E_UIWND_VipDesShow, &params);
        popUIWnd(getUIWndId());
        return;
    }
    sendPaidRequest(CGuiBuyGoldData::shared()->getBuyGoldPostData(1),
                    httpengine_selector(CGuiBuyGold::handleBuyGoldResponseData));
}

void CGuiBuyGold::onBtnClick_Button_Close()
{
    popUIWnd(getUIWndId());
}

void CGuiBuyGold::diamondEmpty()
{
    pushUIWnd(E_UIWND_BuyDiamond);
}

void CGuiBuyGold::handleBuyGoldResponseData(void* pData)
{
    CGuiBuyGoldData* pData_ = CGuiBuyGoldData::shared();
    if (pData_->parseServerReturnGetBuyGoldData(pData) == 1) {
        for (int nEvent : {1, 2, 3, 7}) postEvent(E_UIWND_MainScene_V2, nEvent);
        // The line records this purchase, so it is written before the offer moves to the next rung.
        setUIVisible("Custom_ListBG", true);
        addListItem();
        onInitUI();
        return;
    }
    // A reply whose purse was refused still stored today's purchases: the count follows them.
    onInitUI();
    showPrompt(ns_ReplyFailure::text(pData_->getErrorMsg()), getUINodeByName("Custom_RootNode"));
}
