/*
 * Fills a tip for a piece from the hero or the goods table and shows how many pieces a merge
 * takes. The base class calls findElements at registration, then on opening readIdentity and, if
 * that returns true, showContent. m_nGoodsType first decides between hero and goods and then, for
 * goods, how the name is put together.
 */
#include "UIWindow/Common/GuiCommonPieceTip.h"

#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

bool CGuiCommonPieceTip::readIdentity(cc_params* pParams)
{
    m_nID = pParams->get_param(1)->getInt();
    m_nGoodsType = pParams->get_param(2)->getInt();
    return m_nID != -1 && m_nGoodsType != -1;
}

void CGuiCommonPieceTip::findElements()
{
    m_pWndFrameTexture = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame");
    m_pCardIcon = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon");
    m_pCardName = getUINodeAs<CUINode_Text>("Text_Card_Name");
    m_pDescNum = getUINodeAs<CUINode_Text>("Text_Desc_Num");
    m_pCardDesc = getUINodeAs<CUINode_Text>("Text_Card_Desc");
}

void CGuiCommonPieceTip::showContent()
{
    // The type has to be tested before the id is used, because the id belongs to a different table
    // in each branch: 3 is hero number 3 with GT_HeroPiece but goods id 3 with GT_Goods16.
    if (m_nGoodsType == GT_HeroPiece) {
        showHeroPiece();
    } else if (m_nGoodsType == GT_Goods12 || m_nGoodsType == GT_Goods14 || m_nGoodsType == GT_Goods16) {
        showGoodsPiece();
    }
}

void CGuiCommonPieceTip::showHeroPiece()
{
    const SC_HeroDefinition* pHero = CDefinitionData::shared()->getSCHeroDefinitionRecord(m_nID, 1);
    if (!pHero) return;
    showTexture(m_pCardIcon, pHero->SmallIcon);
    showText(m_pCardName, str("Hero") + str("Piece") + str("Dot") + pHero->HeroName);
    showText(m_pDescNum, std::to_string(pHero->MergerAmount));
    showText(m_pCardDesc, pHero->HeroName);
}

void CGuiCommonPieceTip::showGoodsPiece()
{
    const CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(m_nID);
    if (!pGoods) return;
    showTexture(m_pCardIcon, pGoods->GoodsIcon);
    std::string strName;
    // GT_Goods16 puts the goods name first and the piece word after it; the other two types start
    // with a caption and end with a skill name.
    if (m_nGoodsType == GT_Goods16) {
        strName = pGoods->GoodsName + str("Piece");
    } else {
        strName = str(m_nGoodsType == GT_Goods12 ? "Remould" : "Gene") + str("Piece") + str("Dot");
        // GoodsEffect serves as a skill id here. If no skill has that id, the name ends after the
        // caption, and the amount and description are still shown.
        if (const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pGoods->GoodsEffect)) {
            strName += pSkill->SkillName;
        }
    }
    showText(m_pCardName, strName);
    showText(m_pDescNum, std::to_string(pGoods->MergerAmount));
    showText(m_pCardDesc, pGoods->GoodsName);
}
