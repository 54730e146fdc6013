/*
 * Tells the player that a day's purchases are used up, with the text picked by a kind number.
 * onInit has to take the kind from the caller's list before showNotePad reads it, and then the box
 * grows into view. Confirming opens the VIP window and closes this one, while cancelling only
 * closes it.
 */
#include "UIWindow/BuyDiamond/GuiVipDesShwo.h"

#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"

using namespace KelvoUI;

int CGuiVipDesShwo::onRegister()
{
    for (const char* szName : {"Custom_Root", "Custom_Prompt", "NotePad_Prompt", "Custom_PromptTypeTwo", "Custom_BG"})
        findUINode(szName);
    bindButton("Button_Cancel", callfunc_selector(CGuiVipDesShwo::onUIClose));
    bindButton("Button_Confirm", callfunc_selector(CGuiVipDesShwo::onClickButton_Confirm));
    return 1;
}

void CGuiVipDesShwo::onInit(cc_params* pParams)
{
    // Any other list leaves m_nKind as it was; in a new window that is 0, which shows the gold
    // text.
    if (pParams && pParams->size() == 1 && checkParams(pParams, "i")) m_nKind = pParams->get_param(1)->getInt();
    showNotePad();
    if (CUINode* pPrompt = getUINodeByName("Custom_Prompt")) CGuiAction::runShowScaleAction(pPrompt, 0.1f);
}

void CGuiVipDesShwo::showNotePad()
{
    auto* pNote = findUINode<CUINode_NotePad>("NotePad_Prompt");
    if (!pNote) return;
    pNote->clearAllNotes();
    pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    // The pad was emptied above, so a kind other than 0, 1 or 2 shows no text.
    if (m_nKind == 2) {
        pNote->addNewNote(str("BuyPowerNumZeroDes").c_str());
    } else if (m_nKind == 1 || m_nKind == 0) {
        pNote->addNewNote(str("BuyGoldNumZero").c_str());
    }
}

void CGuiVipDesShwo::onClickButton_Confirm()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_VipDescribe);
    popUIWnd(getUIWndId());
}

void CGuiVipDesShwo::onUIClose()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}
