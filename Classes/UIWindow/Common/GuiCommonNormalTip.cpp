/*
 * Fills a card tip for a symbol or a piece of equipment from the definition tables. The base class
 * calls findElements at registration, then on opening readIdentity and, only if that returns true,
 * showContent. The two numbers stored by readIdentity choose the table and the record; both
 * branches fill the same elements and differ in the frame picture.
 */
#include "UIWindow/Common/GuiCommonNormalTip.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace {
const char* const kSymbolFrame = "littlecard_frame_symbol.png";
const char* const kEquipFrame = "littlecard_frame_equip.png";
}  // namespace

bool CGuiCommonNormalTip::readIdentity(cc_params* pParams)
{
    m_nGoodsID = pParams->get_param(1)->getInt();
    m_nGoodsType = pParams->get_param(2)->getInt();
    // -1 in either value means there is nothing to show: id 7 with type -1 gives false, and onInit
    // then ends before the frame is placed.
    return m_nGoodsID != -1 && m_nGoodsType != -1;
}

void CGuiCommonNormalTip::findElements()
{
    m_pWndFrameTexture = getUINodeAs<CUINode_Texture>("Textrue_Wnd_Frame");
    m_pCardIcon = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon");
    m_pCardIconFrame = getUINodeAs<CUINode_Texture>("Textrue_Card_Icon_Frame");
    m_pCardName = getUINodeAs<CUINode_Text>("Text_Card_Name");
    m_pCardDesc = findNotePad("NotePad_Card_Desc");
}

void CGuiCommonNormalTip::showContent()
{
    const CDefinitionData* pDefs = CDefinitionData::shared();
    // A type that matches neither branch leaves the elements as the layout set them, just as a
    // missing record does.
    if (m_nGoodsType == GT_Symbol) {
        const SC_SymbolDefinition* pSymbol = pDefs->getSCSymbolDefinition(m_nGoodsID);
        if (!pSymbol) return;
        setUITexture(m_pCardIcon, pSymbol->SymbolIcon);
        setUITexture(m_pCardIconFrame, kSymbolFrame);
        setUIText(m_pCardName, pSymbol->SymbolName);
        showNote(m_pCardDesc, pSymbol->Description);
    } else if (m_nGoodsType == GT_Goods15) {
        const SC_GoodsDefinition* pGoods = pDefs->getSCGoodsDefinitionByID(m_nGoodsID);
        if (!pGoods) return;
        setUITexture(m_pCardIcon, pGoods->GoodsIcon);
        setUITexture(m_pCardIconFrame, kEquipFrame);
        setUIText(m_pCardName, pGoods->GoodsName);
        showNote(m_pCardDesc, pGoods->GoodsDesc);
    }
}
