/*
 * Confirms a paid reset of the points spent on the selected equipment. The item's id is read from
 * CGuiTeamEquipmentData by each method that needs it, and whether there is anything to reset is
 * judged from the user's stored record, not from the number shown. An accepted reply refreshes the
 * main scene and the detail window, a refused one shows its message, and both close this window.
 */
#include "UIWindow/TeamEquipment/GuiTeamEquipmentReset.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"

using namespace KelvoUI;

namespace ns_TeamEquipmentReset {
const char* const szGoldPic = "gold.png";
const char* const szDiamondPic = "little_diamond.png";
}  // namespace ns_TeamEquipmentReset

namespace {
// The price row of a point reset: UIType 7, PurchaseTimes 0.
const int kResetPriceType = 7;
}  // namespace

int CGuiTeamEquipmentReset::onRegister()
{
    bindButton("Button_Cancel", callfunc_selector(CGuiTeamEquipmentReset::onBtnClick_Button_Cancel));
    bindPaidButton("Button_Reset", callfunc_selector(CGuiTeamEquipmentReset::onBtnClick_ConfirmReset));
    return 1;
}

void CGuiTeamEquipmentReset::onInit(cc_params* pParams)
{
    // Parameters count from 1. With no parameter, or more than one, the number shown keeps its
    // former value, 0 in a new window.
    if (pParams && pParams->size() == 1) m_nGainPoints = pParams->get_param(1)->getInt();
    if (CUINode* pPanel = getUINodeByName("Custom_Prompt")) CGuiAction::runShowScaleAction(pPanel, 0.1f);
    onInitUI();
}

void CGuiTeamEquipmentReset::onInitUI()
{
    if (const SC_TNPriceDefinition* pPrice = CDefinitionData::shared()->getSCTNPriceDefinitionByType(kResetPriceType, 0)) {
        // A currency type other than 1 or 2 leaves the layout's picture in place, while the price
        // is still written.
        if (pPrice->CurrencyType == 2) setUITexture("Textrue_CostType", ns_TeamEquipmentReset::szGoldPic);
        if (pPrice->CurrencyType == 1) setUITexture("Textrue_CostType", ns_TeamEquipmentReset::szDiamondPic);
        setUIText("Text_CostDes", pPrice->UnitPrice);
    }
    setUIText("Text_GainNum", m_nGainPoints);
    setUIVisible("Text_NothingToReset", !hasPointsToReset());
    applyPaidRule();
}

bool CGuiTeamEquipmentReset::hasPointsToReset() const
{
    const std::string strID = CGuiTeamEquipmentData::shared()->getSelectedEquipmentID();
    // No selection and no stored record both count as nothing to reset, which also blocks the paid
    // button.
    const SC_TNUserEquipment* pItem = strID.empty() ? nullptr : CUserData::shared()->getSCTNUserEquipment(strID.c_str());
    return pItem && (pItem->HP > 0 || pItem->Attack > 0 || pItem->Defense > 0 || pItem->Restore > 0 || pItem->Skill > 0);
}

bool CGuiTeamEquipmentReset::canUsePaidControl(CUINode*)
{
    return hasPointsToReset();
}

void CGuiTeamEquipmentReset::onBtnClick_Button_Cancel()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiTeamEquipmentReset::onBtnClick_ConfirmReset()
{
    playSoundEffect(SEI_BtnCommon01);
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    const std::string strID = pData->getSelectedEquipmentID();
    // Asked again at the click, since the record may have changed after the window was drawn.
    if (strID.empty() || !hasPointsToReset()) return;
    sendPaidRequest(pData->getPostDataByEquipPointOperateType(strID, 0, 1),
                    httpengine_selector(CGuiTeamEquipmentReset::handleEquipPointResetResponseData));
}

void CGuiTeamEquipmentReset::handleEquipPointResetResponseData(void* pReply)
{
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    if (pData->parseTeamEquipmentPointOperateData(pReply)) {
        postEvent(E_UIWND_MainScene_V2, 1);
        postEvent(E_UIWND_MainScene_V2, 2);
        postEvent(E_UIWND_MainScene_V2, 3);
        // Event 1 makes the detail window draw itself again from its stored key, so it shows the
        // points after the reset.
        postEvent(E_UIWND_TeamEquipmentDetail, 1);
    } else {
        showPrompt(ns_ReplyFailure::text(pData->getErrorMsg()), getUINodeByName("Custom_Root"));
    }
    popUIWnd(getUIWndId());
}
