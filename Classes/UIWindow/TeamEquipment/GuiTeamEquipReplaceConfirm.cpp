/*
 * Asks the player to confirm swapping the selected equipment's skill, then sends the exchange. The
 * skill list passes in the two skill ids and the storage key of the gene to spend; the equipment
 * id is not passed but read from CGuiTeamEquipmentData at the moment of confirming. An accepted
 * reply posts an event to the detail window and closes both this window and the skill list; a
 * refused one shows the reason and leaves both open.
 */
#include "UIWindow/TeamEquipment/GuiTeamEquipReplaceConfirm.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipSkillReplace.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"

namespace {
// The exchange's description is formatted into a buffer of this size.
const std::size_t kDescriptionSize = 128;
}  // namespace

int CGuiTeamEquipReplaceConfirm::onRegister()
{
    bindButton("Button_Cancel", callfunc_selector(CGuiTeamEquipReplaceConfirm::onBtnClick_Button_Cancel));
    bindButton("Button_Reset", callfunc_selector(CGuiTeamEquipReplaceConfirm::onBtnClick_ConfirmReplaceSkill));
    return 1;
}

void CGuiTeamEquipReplaceConfirm::onInit(cc_params* pParams)
{
    // Parameters count from 1. With any other number of them the members keep their start values,
    // and the empty key then makes the confirm button send nothing.
    if (pParams && pParams->size() == 3) {
        m_nCurSkillID = pParams->get_param(1)->getInt();
        m_nNewSkillID = pParams->get_param(2)->getInt();
        const char* szKey = pParams->get_param(3)->getString();
        m_strGeneStorageKey = szKey ? szKey : "";
    }
    onInitUI();
}

void CGuiTeamEquipReplaceConfirm::onInitUI()
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    const SC_SkillDefinition* pNew = pDefs->getSCSkillDefinitionByID(m_nNewSkillID);
    if (!pNew) return;
    CGuiTeamEquipSkillReplace::showSkill(this, pNew);
    CTablePool* pTable = CTablePool::shared();
    const SC_SkillDefinition* pCur = pDefs->getSCSkillDefinitionByID(m_nCurSkillID);
    // Without a current skill there is only one name to fill in, so that case has a text of its
    // own.
    setUIText("Text_SkillReplaceDes",
              pCur ? pTable->formatStrByKeyword("MagicStoneReplaceSkill", {pCur->SkillName, pNew->SkillName}, kDescriptionSize)
                   : pTable->formatStrByKeyword("MagicStoneReplaceSkillFromNone", {pNew->SkillName}, kDescriptionSize));
}

void CGuiTeamEquipReplaceConfirm::onBtnClick_Button_Cancel()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiTeamEquipReplaceConfirm::onBtnClick_ConfirmReplaceSkill()
{
    playSoundEffect(SEI_BtnCommon01);
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    const std::string strID = pData->getSelectedEquipmentID();
    // The request names both the equipment and the gene stack; lacking either, nothing is sent and
    // the window stays open.
    if (strID.empty() || m_strGeneStorageKey.empty()) return;
    sendRequest(pData->getPostDataReplaceMagicSkill(strID, m_strGeneStorageKey),
                httpengine_selector(CGuiTeamEquipReplaceConfirm::handleEquipSkillReplaceResponseData));
}

void CGuiTeamEquipReplaceConfirm::handleEquipSkillReplaceResponseData(void* pReply)
{
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    if (pData->parseReplaceMagicSkillData(pReply) != 1) {
        showPrompt(ns_ReplyFailure::text(pData->getErrorMsg()), getUINodeByName("Custom_Root"));
        return;
    }
    postEvent(E_UIWND_TeamEquipmentDetail, 1);
    popUIWnd(getUIWndId());
    // The skill list goes too, since its gene counts were read before the exchange.
    popUIWnd(E_UIWND_TeamEquipSkillReplace);
}
