/*
 * Shows one or two goods items as an award window. onInit hides the three award icons, then lets
 * the number of parameters choose the layout: three integers fill the centre slot, six fill the
 * pair at the sides. setAwardGoods looks the item up through CGuiHelper and fills that slot's
 * widgets by name, so an index must mean the same place in all four name arrays.
 */
#include "UIWindow/Instance/GuiInstancePickupAwardTip.h"

#include "Table/TablePool.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

using namespace KelvoUI;

namespace ns_GuiInstancePickupAwardTip {
const char* const szAward[3] = {"Textrue_Award", "Textrue_Award1", "Textrue_Award2"};
const char* const szAwardFrm[3] = {"Textrue_AwardFrm", "Textrue_AwardFrm1", "Textrue_AwardFrm2"};
const char* const szAwardNum[3] = {"Text_AwardNum", "Text_AwardNum1", "Text_AwardNum2"};
const char* const szAwardPiece[3] = {"Textrue_AwardPiece", "Textrue_AwardPiece1", "Textrue_AwardPiece2"};
}  // namespace ns_GuiInstancePickupAwardTip

using namespace ns_GuiInstancePickupAwardTip;

int CGuiInstancePickupAwardTip::onRegister()
{
    bindButton("Button_InsPickupAwardTip", callfunc_selector(CGuiInstancePickupAwardTip::onClickBtn_Close));
    return 1;
}

void CGuiInstancePickupAwardTip::onInit(cc_params* pParams)
{
    for (const char* szName : szAward) {
        if (CUINode* p = getUINodeByName(szName)) p->setVisible(false);
    }
    const std::size_t nCount = pParams ? pParams->size() : 0;
    // With another count the window still opens, with its award icons hidden.
    if (nCount != 3 && nCount != 6) return;
    // Parameters are numbered from 1: of six integers, 1 to 3 describe slot 1 and 4 to 6 slot 2.
    auto param = [pParams](unsigned long i) { return pParams->get_param(i)->getInt(); };
    if (nCount == 6) {
        setAwardGoods(1, param(1), param(2), param(3));
        setAwardGoods(2, param(4), param(5), param(6));
    } else {
        setAwardGoods(0, param(1), param(2), param(3));
    }
}

void CGuiInstancePickupAwardTip::setAwardGoods(int nSlot, int nGoodsType, int nGoodsID, int nAmount)
{
    SC_GoodsInfo info;
    // An item that is not found leaves its icon hidden, as onInit left it.
    if (!CGuiHelper::getSCGoodsInfo(nGoodsType, nGoodsID, &info)) return;
    if (auto* pImage = getUINodeAs<CUINode_Texture>(szAward[nSlot])) {
        pImage->setVisible(true);
        pImage->setTexture(info.strIcon.c_str());
    }
    if (auto* pFrame = getUINodeAs<CUINode_Texture>(szAwardFrm[nSlot])) pFrame->setTexture(info.strFrame.c_str());
    if (auto* pAmount = getUINodeAs<CUINode_Text>(szAwardNum[nSlot])) {
        pAmount->setText("");
        pAmount->setText(CTablePool::shared()->formatStrByKeyword("GoodsNum", {nAmount}).c_str());
    }
    if (CUINode* pPiece = getUINodeByName(szAwardPiece[nSlot])) pPiece->setVisible(info.bPiece);
}

void CGuiInstancePickupAwardTip::onClickBtn_Close() { popUIWnd(E_UIWND_InstancePickupAwardTip); }
