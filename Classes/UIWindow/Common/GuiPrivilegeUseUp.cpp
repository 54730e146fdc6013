/*
 * Shows a message in a note pad and offers three buttons, each of which closes the window.
 * onRegister binds the nodes once, and onInit replaces the message on each opening.
 */
#include "UIWindow/Common/GuiPrivilegeUseUp.h"

#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"

int CGuiPrivilegeUseUp::onRegister()
{
    // Without a loaded interface there is nothing to bind, and 0 reports the failure. Nodes
    // missing later on do not change the result of 1.
    if (!getUIInterface()) return 0;
    m_pCustom = findUINode("Custom_Privilege_UseUp");
    m_pBackground = findUINode("Textrue_Privilege_UseUp_BG");
    m_pNotePad = findUINode<KelvoUI::CUINode_NotePad>("NotePad_Privilege_UseUp");
    if (m_pNotePad) m_pNotePad->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    // The pointer is kept only when the binding succeeded, so a null member means the button has
    // no handler.
    if (bindButton("Button_Recharge", callfunc_selector(CGuiPrivilegeUseUp::onBtnClick_ButtonRecharge)))
        m_pButtonRecharge = getUINodeByName("Button_Recharge");
    if (bindButton("Button_SeePrivilege", callfunc_selector(CGuiPrivilegeUseUp::onBtnClick_ButtonSeePrivilege)))
        m_pButtonSeePrivilege = getUINodeByName("Button_SeePrivilege");
    if (bindButton("Button_Back", callfunc_selector(CGuiPrivilegeUseUp::onBtnClick_ButtonBack)))
        m_pButtonBack = getUINodeByName("Button_Back");
    return 1;
}

void CGuiPrivilegeUseUp::onInit(cc_params* pParams)
{
    // Cleared first, so that opening without a text does not show the previous message.
    m_strMessage.clear();
    if (checkParams(pParams, "s")) {
        const char* szMessage = pParams->get_param(1)->getString();
        m_strMessage = szMessage ? szMessage : "";
    }
    if (!m_pNotePad) return;
    m_pNotePad->clearAllNotes();
    if (!m_strMessage.empty()) m_pNotePad->addNewNote(m_strMessage.c_str());
}

void CGuiPrivilegeUseUp::onBtnClick_ButtonRecharge()
{
    // This window goes first, so the next one takes its place instead of opening on top of it.
    popUIWnd(getUIWndId());
    pushUIWnd(E_UIWND_BuyDiamond);
}

void CGuiPrivilegeUseUp::onBtnClick_ButtonSeePrivilege()
{
    popUIWnd(getUIWndId());
    pushUIWnd(E_UIWND_VipDescribe);
}

void CGuiPrivilegeUseUp::onBtnClick_ButtonBack()
{
    popUIWnd(getUIWndId());
}
