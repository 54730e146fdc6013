/*
 * Shows the VIP header and one list row for each product of the client's channel, and hands a
 * tapped product to the payment manager. onInit fills both parts, while event 1 refills only the
 * header and leaves the rows as they were built. A row's buy button carries just an index into the
 * sorted product list, and the buy handler fetches that list again to resolve it. Both calls must
 * therefore ask for the same channel and get the same order. The VIP figures and the sorting come
 * from CGuiBuyDiamondData.
 */
#include "UIWindow/BuyDiamond/GuiBuyDiamond.h"

#include <vector>

#include "Config/TarnelsConfig.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Payment/PaymentMgr.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "base/CCConsole.h"
#include "base_inc/KVFormat.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/network/KVNetwork.h"
#include "modules/time/KVTime.h"

using namespace KelvoUI;

namespace ns_BuyDiamond {
const char* const szRecommendIcon = "recommend.png";
}

namespace {
const char* const kItemFile = "BuyDiamondItem.uii";
const std::size_t kRechargeBuffer = 512;
const std::size_t kTextBuffer = 128;
}  // namespace

int CGuiBuyDiamond::onRegister()
{
    for (const char* szName : {"Text_Cur_VIPLv", "Text_VipRatio", "Text_Gold_VIPLv", "Custom_MaxVip", "Text_Recharge",
                               "Custom_BG"})
        findUINode(szName);
    bindButton("Button_Close", callfunc_selector(CGuiBuyDiamond::onBtnClick_Button_Close));
    bindButton("Button_SpecialPower", callfunc_selector(CGuiBuyDiamond::onBtnClick_Button_SpecialPower));
    if (auto* pList = findUINode<CUINode_List>("List_Cost_Category")) pList->m_bClipping = true;
    // The bar's direction is fixed here once; onInitUI afterwards supplies only the fraction.
    if (auto* pBar = findUINode<CUINode_Texture>("Textrue_VipRatio")) pBar->setProgressType(E_ProgressBar_Horizontal);
    return 1;
}

void CGuiBuyDiamond::onInit(cc_params*)
{
    onInitUI();
    onInitListItem();
}

void CGuiBuyDiamond::onEvent(int nEvent, cc_params*)
{
    if (nEvent == 1) onInitUI();
}

void CGuiBuyDiamond::onInitUI()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return;
    setUIText("Text_Cur_VIPLv", pRecord->m_nVIPLevel);
    CGuiBuyDiamondData* pData = CGuiBuyDiamondData::shared();
    const int nMaxLevel = pData->getDefinitionMaxVip();
    int nAccumulated = 0;
    int nNeeded = 0;
    // The computation writes both figures or neither, so they are still 0 when bComputed is false.
    const bool bComputed = pData->calculateVipCorrelation(&nAccumulated, &nNeeded, nMaxLevel) == 1;
    const bool bBelowTop = pRecord->m_nVIPLevel < nMaxLevel;
    // The node is shown while there is a higher level to reach and hidden at the top level, the
    // reverse of what its name suggests.
    setUIVisible("Custom_MaxVip", bBelowTop);
    if (bBelowTop) {
        setUIText("Text_Gold_VIPLv", pRecord->m_nVIPLevel + 1);
        // Without the figures the level texts above are already set, but the missing amount, the
        // ratio and the bar keep what they had.
        if (!bComputed) return;
        // Widening before the subtraction rules out an int overflow. With 100 needed and 30
        // accumulated the text says 70; with 130 accumulated the difference is -30 and the text
        // says 0.
        const long long llMissing = static_cast<long long>(nNeeded) - nAccumulated;
        setUIText("Text_Recharge", CTablePool::shared()->formatStrByKeyword("RechargeRMB", {llMissing < 1 ? 0LL : llMissing},
                                                                            kRechargeBuffer));
    }
    std::string strRatio;
    // The text is not clamped, but the bar is: 1200 accumulated of 1000 needed reads "1200/1000"
    // beside a full bar.
    KelvoHelper::formatChecked("%d/%d", {nAccumulated, nNeeded}, strRatio, kTextBuffer);
    setUIText("Text_VipRatio", strRatio);
    if (auto* pBar = findUINode<CUINode_Texture>("Textrue_VipRatio"))
        pBar->setProgress(CGuiBuyDiamondData::vipProgress(nAccumulated, nNeeded));
}

// Rows are appended without clearing the list first, so this is meant to run once for each
// opening; a second call would add every product again.
void CGuiBuyDiamond::onInitListItem()
{
    auto* pList = findUINode<CUINode_List>("List_Cost_Category");
    if (!pList) return;
    std::string strNow;
    // The clock is read once, so all rows are judged against the same moment.
    const bool bNow = KelvoHelper::CKVTime::getLocalTime(strNow, KelvoHelper::E_TimeFormat_DateTime);
    const std::vector<SC_DepositDefinition*> products =
        CGuiBuyDiamondData::shared()->getSCDepositDefinitionByChannel(CTarnelsConfig::getChannelIDForGameServer());
    for (std::size_t i = 0; i < products.size(); ++i) {
        const SC_DepositDefinition* pProduct = products[i];
        CUIInterface* pItem = nullptr;
        // The row just added is the last one: with 4 items after the call, it is found at index 3.
        if (pList->addListItemWithUIFile(kItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            cocos2d::CCLog("CGuiBuyDiamond::onInitListItem: %s does not load !!!", kItemFile);
            // Skipping a row does not shift the others, because the buy index comes from the
            // product list and not from the row's position: if product 1 fails to load, the next
            // row still carries 2.
            continue;
        }
        if (auto* pBuy = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Buy")))
            pBuy->setEvent(this, E_SpriteButtonEvent_Activate,
                           callfuncI_selector(CGuiBuyDiamond::onBtnClick_Button_BuyDiamond), static_cast<int>(i));
        setUITexture(pItem->getUINodeByName("Textrue_Icon"), pProduct->DepositIcon);
        CUINode* pRecommend = pItem->getUINodeByName("Textrue_Recommend");
        if (pProduct->RecommendFlag == 1) setUITexture(pRecommend, ns_BuyDiamond::szRecommendIcon);
        setUIVisible(pRecommend, pProduct->RecommendFlag == 1);
        // Flags 1 and 2 share the month-card wording and other values get the plain diamond
        // wording; both texts receive the same AntsCurrency figure.
        const bool bMonthCard = pProduct->MonthlyCardFlag == 1 || pProduct->MonthlyCardFlag == 2;
        setUIText(pItem->getUINodeByName("Text_CurrencyNum"),
                  CTablePool::shared()->formatStrByKeyword(bMonthCard ? "MonthCard" : "DiamondGet",
                                                           {pProduct->AntsCurrency}, kTextBuffer));
        std::string strPrice;
        // Price is widened before the multiplication, so the product is not limited to int. A
        // price of 30 with a ratio of 10 gives 300, followed directly by the currency name.
        KelvoHelper::formatChecked("%d%s",
                                   {static_cast<long long>(pProduct->Price) * pProduct->Ratio, pProduct->CurrencyName},
                                   strPrice, kTextBuffer);
        setUIText(pItem->getUINodeByName("Text_RMB_Num"), strPrice);
        // Without a readable clock the period cannot be judged, so the row's description is left
        // as the item file set it.
        if (!bNow) continue;
        // The period is compared as text, the way the definition tables write it.
        const bool bRunning = KelvoHelper::CKVTime::compareTime(pProduct->DiscountStartTime, strNow,
                                                                KelvoHelper::E_TimeFormat_DateTime) <= 0 &&
                              KelvoHelper::CKVTime::compareTime(pProduct->DiscountEndTime, strNow,
                                                                KelvoHelper::E_TimeFormat_DateTime) >= 0;
        // Both ends of the period count as running. Outside it an empty text is written, which
        // clears whatever the item file holds there.
        setUIText(pItem->getUINodeByName("Text_ItemDes"), bRunning ? pProduct->Description : std::string());
    }
}

void CGuiBuyDiamond::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

// The VIP window is opened before this one is closed, and its buy button swaps back the same way,
// so the two replace each other instead of piling up.
void CGuiBuyDiamond::onBtnClick_Button_SpecialPower()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_VipDescribe);
    popUIWnd(getUIWndId());
}

void CGuiBuyDiamond::onBtnClick_Button_BuyDiamond(int nIndex)
{
    playSoundEffect(SEI_BtnCommon01);
    // The rows stay offered while the device is behind the server (the list takes their taps, so
    // a greyed row could not say why): a tap says why, and nothing is paid until the catch-up.
    if (refusePaidWhileHeld(getUINodeByName("List_Cost_Category"))) return;
    // Tested after the hold, so a held device that is also offline is told about the hold first.
    // With no network the payment manager is not called.
    if (KelvoHelper::CKVNetwork::getNetStatus() == KelvoHelper::CKVNetwork::kNetStatusNone) {
        showPrompt(str("WithoutNetwork"));
        return;
    }
    // The channel is asked again so that the index selects the product the list showed.
    const std::vector<SC_DepositDefinition*> products =
        CGuiBuyDiamondData::shared()->getSCDepositDefinitionByChannel(CTarnelsConfig::getChannelIDForGameServer());
    // The list may have changed since the rows were built, so the index is checked against the
    // fresh one. The negative test comes first because the cast would turn -1 into a huge unsigned
    // number.
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= products.size()) {
        cocos2d::CCLog("CGuiBuyDiamond::onBtnClick_Button_BuyDiamond: no product at %d of %zu", nIndex, products.size());
        return;
    }
    CPaymentMgr::shared()->requestBuyDiamond(products[nIndex]);
}
