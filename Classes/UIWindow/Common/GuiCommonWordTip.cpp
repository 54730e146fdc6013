/*
 * Shows a text handed over by the opener, without any table lookup. readIdentity keeps the text in
 * m_strWord, and showContent, which the base class calls after it, writes it as the one note of
 * the pad.
 */
#include "UIWindow/Common/GuiCommonWordTip.h"

#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

bool CGuiCommonWordTip::readIdentity(cc_params* pParams)
{
    const char* szWord = pParams->get_param(1)->getString();
    // A std::string must not be assigned a null pointer, so null becomes the empty text, which the
    // next line rejects.
    m_strWord = szWord ? szWord : "";
    return !m_strWord.empty();
}

void CGuiCommonWordTip::findElements()
{
    m_pWndFrameTexture = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame");
    m_pDesc = findNotePad("NotePad_Desc");
}

void CGuiCommonWordTip::showContent()
{
    if (!m_pDesc) return;
    m_pDesc->clearAllNotes();
    m_pDesc->setAnchorPoint(cocos2d::ccp(0.5f, 0.5f));
    m_pDesc->addNewNote(m_strWord.c_str());
}
