/*
 * Draws the player's VIP header on opening and then pages through the benefit texts. onInitUI
 * fills the header and passes the player's level to onInitVipView, which brings it into the page
 * range, keeps it in m_nPage, updates the neighbour labels and has showVipDescribe rebuild the
 * list. The left and right buttons pass m_nPage less or plus one to the same method and rely on
 * its range check.
 */
#include "UIWindow/BuyDiamond/GuiVIPDescribe.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Table/TablePool.h"
#include "UIWindow/BuyDiamond/GuiBuyDiamondData.h"
#include "base_inc/KVFormat.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace {
const char* const kVipItemFile = "VipDescribeItem.uii";
const int kFirstPage = 1;
// The page range is fixed here, whereas the header's top level is read from the VIP table; a table
// with levels above 15 needs this raised before their pages can be shown.
const int kLastPage = 15;
const std::size_t kVipRechargeBuffer = 500;
const std::size_t kRatioBuffer = 128;
}  // namespace

int CGuiVIPDescribe::onRegister()
{
    for (const char* szName : {"Text_Cur_VIPLv", "Text_VipRatio", "Custom_MaxVip", "Text_TargetVIP",
                               "Text_BuyMore", "Text_VIP_DesLv", "Custom_Pre", "Text_Pre_VIP", "Custom_Next",
                               "Text_Next_VIP", "Custom_BG"})
        findUINode(szName);
    bindButton("UIButton_Close", callfunc_selector(CGuiVIPDescribe::onBtnClick_ButtonClose));
    bindButton("Button_BuyDiamond", callfunc_selector(CGuiVIPDescribe::onBtnClick_Button_BuyDiamond));
    bindButton("Button_Left", callfunc_selector(CGuiVIPDescribe::onBtnClick_ButtonLeft));
    bindButton("Button_Right", callfunc_selector(CGuiVIPDescribe::onBtnClick_ButtonRight));
    if (auto* pList = findUINode<CUINode_List>("List_Des")) pList->m_bClipping = true;
    if (auto* pBar = findUINode<CUINode_Texture>("Textrue_VipRatio")) pBar->setProgressType(E_ProgressBar_Horizontal);
    return 1;
}

void CGuiVIPDescribe::onInit(cc_params*)
{
    onInitUI();
}

void CGuiVIPDescribe::onInitUI()
{
    const SC_UserInfo* pRecord = CUserInfo::shared()->m_pUserInfo.get();
    if (!pRecord) return;
    // Only a starting value: onInitVipView replaces it with a valid page, so a player at level 0
    // lands on page 1.
    m_nPage = pRecord->m_nVIPLevel;
    setUIText("Text_Cur_VIPLv", pRecord->m_nVIPLevel);
    CGuiBuyDiamondData* pData = CGuiBuyDiamondData::shared();
    const int nMaxLevel = pData->getDefinitionMaxVip();
    int nAccumulated = 0;
    int nNeeded = 0;
    const bool bComputed = pData->calculateVipCorrelation(&nAccumulated, &nNeeded, nMaxLevel) == 1;
    std::string strRatio;
    // Without computed figures this yields "0/0", which is why the text is put on screen only
    // under bComputed further down.
    KelvoHelper::formatChecked("%d/%d", {nAccumulated, nNeeded}, strRatio, kRatioBuffer);
    // As in the diamond window, Custom_MaxVip is visible only while a next level exists.
    if (pRecord->m_nVIPLevel >= nMaxLevel) {
        setUIVisible("Custom_MaxVip", false);
    } else {
        setUIVisible("Custom_MaxVip", true);
        setUIText("Text_TargetVIP", pRecord->m_nVIPLevel + 1);
        if (bComputed) {
            // With 500 needed and 120 accumulated the text asks for 380 more; once the threshold
            // is passed it asks for 0 and not for a negative amount.
            const long long llMissing = static_cast<long long>(nNeeded) - nAccumulated;
            setUIText("Text_BuyMore", CTablePool::shared()->formatStrByKeyword(
                                          "RechargeRMB", {llMissing < 1 ? 0LL : llMissing}, kVipRechargeBuffer));
        }
    }
    // If a VIP row is missing, the ratio and the bar keep their earlier look while the benefit
    // page below is still shown.
    if (bComputed) {
        setUIText("Text_VipRatio", strRatio);
        if (auto* pBar = findUINode<CUINode_Texture>("Textrue_VipRatio"))
            pBar->setProgress(CGuiBuyDiamondData::vipProgress(nAccumulated, nNeeded));
    }
    onInitVipView(m_nPage);
}

void CGuiVIPDescribe::onInitVipView(int nLevel)
{
    // Everything below 2 or above 15 becomes page 1: 0 and 16 both give 1, while 15 stays.
    if (nLevel < kFirstPage + 1 || nLevel > kLastPage) nLevel = kFirstPage;
    // The corrected level is stored, so the arrow buttons step from the page really shown.
    m_nPage = nLevel;
    setUIText("Text_VIP_DesLv", nLevel);
    // The neighbour labels are written only while their containers are visible, so on page 1 no
    // "0" and on page 15 no "16" is produced.
    setUIVisible("Custom_Pre", nLevel > kFirstPage);
    setUIVisible("Custom_Next", nLevel < kLastPage);
    if (nLevel > kFirstPage) setUIText("Text_Pre_VIP", nLevel - 1);
    if (nLevel < kLastPage) setUIText("Text_Next_VIP", nLevel + 1);
    showVipDescribe(nLevel);
}

void CGuiVIPDescribe::showVipDescribe(int nLevel)
{
    auto* pList = findUINode<CUINode_List>("List_Des");
    if (!pList) return;
    // The old page is removed before the lookup, so a level without benefits shows an empty list
    // and not the texts of the page before.
    pList->removeAllItems();
    for (const SC_VIPBenefitDefinition* pBenefit : CDefinitionData::shared()->getSCVIPBenefitDefinition(nLevel)) {
        CUIInterface* pItem = nullptr;
        if (pList->addListItemWithUIFile(kVipItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        // A row that does not load drops only its own text; the remaining benefits are still
        // listed.
        if (!pItem) continue;
        setUIText(pItem->getUINodeByName("Text_Des"), pBenefit->BenefitDescription);
    }
}

void CGuiVIPDescribe::onBtnClick_ButtonClose()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiVIPDescribe::onBtnClick_Button_BuyDiamond()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_BuyDiamond);
    popUIWnd(getUIWndId());
}

void CGuiVIPDescribe::onBtnClick_ButtonLeft()
{
    playSoundEffect(SEI_BtnCommon01);
    // From page 1 this passes 0, which the range check turns back into page 1.
    onInitVipView(m_nPage - 1);
}

void CGuiVIPDescribe::onBtnClick_ButtonRight()
{
    playSoundEffect(SEI_BtnCommon01);
    // From page 15 this passes 16, so the view starts over at page 1.
    onInitVipView(m_nPage + 1);
}
