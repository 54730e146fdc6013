/*
 * Fills a detail window for one goods item from the definition tables. The goods id and type taken
 * from the opening parameters stay in members, and the type later picks the table the id is looked
 * up in. Both branches write the same icon, name and description nodes.
 */
#include "UIWindow/Common/GuiCommonExpTip.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

bool CGuiCommonExpTip::readIdentity(cc_params* pParams)
{
    m_nGoodsID = pParams->get_param(1)->getInt();
    m_nGoodsType = pParams->get_param(2)->getInt();
    // -1 stands for a missing value, so a pair with either number at -1 is refused.
    return m_nGoodsID != -1 && m_nGoodsType != -1;
}

void CGuiCommonExpTip::findElements()
{
    m_pWndFrameTexture = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame");
    m_pCardIcon = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon");
    m_pCardName = getUINodeAs<CUINode_Text>("Text_Card_Name");
    m_pDes = findNotePad("NotePad_Des");
}

void CGuiCommonExpTip::showContent()
{
    const CDefinitionData* pDefs = CDefinitionData::shared();
    if (m_nGoodsType == GT_ExpCard) {
        const SC_ExpCardDefinition* pCard = pDefs->getSCExpCardDefinitionByID(m_nGoodsID);
        // An id without a definition returns before the first write, so the nodes keep what they
        // show.
        if (!pCard) return;
        setUITexture(m_pCardIcon, pCard->SmallIcon);
        setUIText(m_pCardName, pCard->ExpCardName);
        showNote(m_pDes, pCard->Description);
    } else if (m_nGoodsType == GT_SubGoodsStar || m_nGoodsType == GT_SubGoodsFood) {
        const SC_SubGoodsDefinition* pSub = pDefs->getSCSubGoodsDefinition(m_nGoodsID);
        if (!pSub) return;
        setUITexture(m_pCardIcon, pSub->SmallIcon);
        setUIText(m_pCardName, pSub->SubGoodsName);
        showNote(m_pDes, pSub->Description);
    }
}
