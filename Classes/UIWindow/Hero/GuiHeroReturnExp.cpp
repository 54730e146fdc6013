/*
 * Lists the experience cards held in the shared upgrade data's m_vecReturnExpCard, one item per
 * entry, until the player confirms. onRegister has to run before the list is filled, because it
 * records the layout size from which onInitUI derives the smaller ones. Confirming empties the
 * shared vector, sends event 1 to the upgrade window and closes this one.
 */
#include "UIWindow/Hero/GuiHeroReturnExp.h"

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNConstData.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"

using namespace KelvoUI;

namespace {
const char* const kReturnExpItemFile = "HeroReturnExpCardItem.uii";
}

int CGuiHeroReturnExp::onRegister()
{
    bindButton("Button_Confirm", callfunc_selector(CGuiHeroReturnExp::onConfirm));
    if (auto* pList = findUINode<CUINode_List>("List_HeroResolve")) {
        pList->m_bClipping = true;
        // Sizes are worked out from this saved value, not from the list's current size, so filling
        // again does not shrink it further. From 600 by 400, one card gets 300 by 200 and two
        // cards get 600 by 200.
        m_sizeList = pList->getContentSize();
    }
    return 1;
}

void CGuiHeroReturnExp::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    onInitUI();
    if (CUINode* pRoot = getUINodeByName("UICustom_Root")) CGuiAction::runShowScaleAction(pRoot, 0.1f);
}

void CGuiHeroReturnExp::onInitUI()
{
    auto* pList = findUINode<CUINode_List>("List_HeroResolve");
    if (!pList) return;
    pList->removeAllItems();
    const std::vector<SC_ReturnExpCardData>& vecReturned = CGUIHeroUpgradeData::shared()->m_vecReturnExpCard;
    // One or two cards sit in a smaller list, so they do not float in a wide empty frame.
    if (vecReturned.size() == 1)
        pList->setAbsoluteSize(cocos2d::CCSize(m_sizeList.width / 2, m_sizeList.height / 2));
    else if (vecReturned.size() == 2)
        pList->setAbsoluteSize(cocos2d::CCSize(m_sizeList.width, m_sizeList.height / 2));
    for (const SC_ReturnExpCardData& returned : vecReturned) {
        CUIInterface* pItem = nullptr;
        // The add call returns a number, not the item, so the new item is fetched as the last one,
        // at count minus 1.
        if (pList->addListItemWithUIFile(kReturnExpItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            cocos2d::CCLog("CGuiHeroReturnExp::onInitUI: %s does not load !!!", kReturnExpItemFile);
            continue;
        }
        const SC_ExpCardDefinition* pDef = CDefinitionData::shared()->getSCExpCardDefinitionByID(returned.ExpCardNum);
        // An unknown card keeps its item, with the layout's own contents.
        if (!pDef) continue;
        setUITexture(pItem->getUINodeByName("Textrue_Card"), pDef->SmallIcon);
        if (const char* szFrame = CTNConstData::getCardFrame_Exp()) setUITexture(pItem->getUINodeByName("Textrue_Frame"), szFrame);
        setUIText(pItem->getUINodeByName("Text_Card_Name"), pDef->ExpCardName);
        setUIText(pItem->getUINodeByName("Text_ExpCardAmount"), " " + std::to_string(returned.NewAmount));
        setUIText(pItem->getUINodeByName("Text_ExpNum"), pDef->BaseExperience);
    }
}

void CGuiHeroReturnExp::onConfirm()
{
    playSoundEffect(SEI_BtnCommon01);
    // Emptied before the event goes out, so the upgrade window finds no returned cards left when
    // it handles it.
    CGUIHeroUpgradeData::shared()->clearVec_ReturnExpCardData();
    postEvent(E_UIWND_HeroUpgrade, 1);
    popUIWnd(getUIWndId());
}
