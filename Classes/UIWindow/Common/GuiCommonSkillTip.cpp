/*
 * Fills a tip for one skill from the skill table. The base class calls findElements at
 * registration, then on opening readIdentity and, if that returns true, showContent, which looks
 * the record up by the id just stored.
 */
#include "UIWindow/Common/GuiCommonSkillTip.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

bool CGuiCommonSkillTip::readIdentity(cc_params* pParams)
{
    m_nSkillID = pParams->get_param(1)->getInt();
    return m_nSkillID != -1;
}

void CGuiCommonSkillTip::findElements()
{
    m_pWndFrameTexture = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame");
    m_pCardIcon = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon");
    m_pCardName = getUINodeAs<CUINode_Text>("Text_Card_Name");
    m_pCardDesc = findNotePad("NotePad_Card_Desc");
}

void CGuiCommonSkillTip::showContent()
{
    const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(m_nSkillID);
    // By now the frame is already placed, so an unknown id still opens a tip, with its icon, name
    // and note untouched.
    if (!pSkill) return;
    setUITexture(m_pCardIcon, pSkill->SkillIcon);
    setUIText(m_pCardName, pSkill->SkillName);
    showNote(m_pCardDesc, pSkill->SkillDescription);
}
