/*
 * Shows one goods item as a gene, joining two definition tables. The goods id from the opening
 * parameters finds the goods record, which gives icon and name, and that record's effect leads on
 * to a skill.
 */
#include "UIWindow/Common/GuiCommonGeneTip.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

bool CGuiCommonGeneTip::readIdentity(cc_params* pParams)
{
    m_nGoodsID = pParams->get_param(1)->getInt();
    return m_nGoodsID != -1;
}

void CGuiCommonGeneTip::findElements()
{
    m_pWndFrameTexture = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame");
    m_pCardIcon = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon");
    m_pCardName = getUINodeAs<CUINode_Text>("Text_Card_Name");
    m_pCardDesc = getUINodeAs<CUINode_Text>("Text_Card_Desc");
}

void CGuiCommonGeneTip::showContent()
{
    const CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(m_nGoodsID);
    if (!pGoods) return;
    setUITexture(m_pCardIcon, pGoods->GoodsIcon);
    setUIText(m_pCardName, pGoods->GoodsName);
    // GoodsEffect is used as a skill id, so the description line carries the skill's name. Without
    // such a skill, icon and name still stand.
    if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pGoods->GoodsEffect)) {
        setUIText(m_pCardDesc, pSkill->SkillName);
    }
}
