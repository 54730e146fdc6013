/*
 * Runs a prompt with a text and one or two buttons, whose confirm button calls back into the
 * object that asked for it. setPromptTypeAndContent only stores the target, type, text and
 * callback; onInit turns them into what is shown, so it has to run after them. The target is held
 * through a liveness handle and looked up again at the click.
 */
#include "UIWindow/Common/GuiUIHandlePrompt.h"

#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using KelvoUI::CUINode_NotePad;

int CGuiUIHandlePrompt::onRegister()
{
    m_pRoot = getUINodeByName("Custom_Root");
    m_pPrompt = getUINodeByName("Custom_Prompt");
    m_pNotePad = getUINodeByName("NotePad_Prompt");
    m_pTypeOne = getUINodeByName("Custom_PromptTypeOne");
    m_pOnlyConfirm = getUINodeByName("Button_OnlyConfirm");
    m_pTypeTwo = getUINodeByName("Custom_PromptTypeTwo");
    m_pCancel = getUINodeByName("Button_Cancel");
    m_pConfirm = getUINodeByName("Button_Confirm");
    m_pBackground = getUINodeByName("Custom_BG");
    // Both confirm buttons share one handler, so the callback runs the same way in either button
    // layout.
    bindButton("Button_OnlyConfirm", callfunc_selector(CGuiUIHandlePrompt::onClickButton_Confirm));
    bindButton("Button_Confirm", callfunc_selector(CGuiUIHandlePrompt::onClickButton_Confirm));
    bindButton("Button_Cancel", callfunc_selector(CGuiUIHandlePrompt::onUIClose));
    return 1;
}

void CGuiUIHandlePrompt::onInit(cc_params*)
{
    if (m_pPrompt) m_pPrompt->setVisible(true);
    showNotePad();
    if (m_pPrompt && m_pRoot) {
        cocos2d::CCSize size = m_pRoot->getContentSize();
        // The position is a fraction of the root's size: with 0.5 and 0.55, a 960x640 root puts
        // the prompt at (480, 352).
        m_pPrompt->setPosition(m_fPromptX * size.width, m_fPromptY * size.height);
    }
    // UIPromptType_None matches neither branch and leaves the visibility of both button groups as
    // it was.
    if (m_ePromptType == UIPromptType_TwoButton || m_ePromptType == UIPromptType_TwoButtonAlt) {
        if (m_pTypeOne) m_pTypeOne->setVisible(false);
        if (m_pTypeTwo) m_pTypeTwo->setVisible(true);
    } else if (m_ePromptType == UIPromptType_OneButton) {
        if (m_pTypeOne) m_pTypeOne->setVisible(true);
        if (m_pTypeTwo) m_pTypeTwo->setVisible(false);
    }
}

void CGuiUIHandlePrompt::setPromptTypeAndContent(cocos2d::CCObject* pTarget, E_UIPromptType eType,
                                                 const char* szText, cocos2d::SEL_CallFunc pfnCallback)
{
    m_target = CLiveTarget(pTarget);
    m_ePromptType = eType;
    // A std::string must not be assigned a null pointer, so a null text becomes an empty one, for
    // which showNotePad adds no note.
    m_strContent = szText ? szText : "";
    m_pfnCallback = pfnCallback;
}

void CGuiUIHandlePrompt::showNotePad()
{
    CUINode_NotePad* pNotePad = dynamic_cast<CUINode_NotePad*>(m_pNotePad);
    if (!pNotePad) return;
    pNotePad->clearAllNotes();
    pNotePad->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    if (!m_strContent.empty()) pNotePad->addNewNote(m_strContent.c_str());
    // Asked after the note is added, so the answer can reflect the new text: left-aligned when
    // true, centred otherwise.
    pNotePad->setTextAlignment(pNotePad->getIsNextLine() ? KelvoUI::E_UITextAlign_Left : KelvoUI::E_UITextAlign_Center);
}

void CGuiUIHandlePrompt::onClickButton_Confirm()
{
    playSoundEffect(SEI_BtnCommon01, false);
    cocos2d::CCObject* pTarget = m_target.get();
    // The callback runs before the pop, while this window is still open.
    if (pTarget && m_pfnCallback) {
        (pTarget->*m_pfnCallback)();
    } else if (m_target.isSet()) {
        cocos2d::CCLog("CGuiUIHandlePrompt::onClickButton_Confirm: the prompt's owner is gone");
    }
    popUIWnd(E_UIWND_PromptHandle);
}

void CGuiUIHandlePrompt::onUIClose()
{
    playSoundEffect(SEI_BtnCommon01, false);
    popUIWnd(E_UIWND_PromptHandle);
}
