/*
 * Fills a list with the player's unused equipment and puts the tapped piece on the current card
 * team. onInit builds the rows and, beside them, the equipment IDs in m_vecKeys; a row's button
 * carries an index into m_vecKeys, which the tap handler turns back into a piece. From there the
 * ID either goes straight to the server, with the reply handler notifying the team window and
 * closing this one, or is handed to the confirming window, which sends the same request itself.
 */
#include "UIWindow/TeamInstance/GuiTeamInstanceEquipSelection.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"
#include "UIWindow/TeamInstance/GuiUserEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

namespace {
// Room for the suited text with a long combination name.
const std::size_t kSuitedBytes = 256;

// szFormat must hold exactly one conversion for a double, with %% for the percent sign. The value
// is not scaled, so 12.0 through "+%.f%%" reads "+12%"; text beyond 63 characters is cut.
std::string equipPercent(const char* szFormat, double fValue)
{
    char szText[64];
    snprintf(szText, sizeof(szText), szFormat, fValue);
    return szText;
}
}  // namespace

int CGuiTeamInstanceEquipSelection::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiTeamInstanceEquipSelection::onBtnClick_Button_Close));
    return 1;
}

void CGuiTeamInstanceEquipSelection::onInit(cc_params*) { initControlsFromUICustom_Equipment_Container(); }

std::string CGuiTeamInstanceEquipSelection::getTeamComboNameByTeamSkillId(int nTeamSkillID)
{
    for (const SC_TeamCombDefinition* pComb : CDefinitionData::shared()->getSCTeamCombDefinitionAll())
        if (pComb && pComb->SkillDefinitionID == nTeamSkillID) return pComb->TeamCombName;
    return std::string();
}

void CGuiTeamInstanceEquipSelection::initControlsFromUICustom_Equipment_Container()
{
    // The keys go before the list is even looked up, so a layout without the list leaves no old
    // index that a tap could resolve.
    m_vecKeys.clear();
    auto* pList = getUINodeAs<KelvoUI::CUINode_List>("UIList_TeamInstance_Equip");
    if (!pList) return;
    pList->m_bClipping = true;
    pList->removeAllItems();
    CDefinitionData* pDefs = CDefinitionData::shared();
    CGuiTeamEquipmentData* pSteps = CGuiTeamEquipmentData::shared();
    CTablePool* pTable = CTablePool::shared();
    const char* szFrame = CTNConstData::getCardFrame_Equip(SL_Star1);
    for (const auto& entry : CUserData::shared()->m_mapTNUserEquipment) {
        const SC_TNUserEquipment* pEquip = entry.second;
        if (!pEquip || pEquip->UsageFlag != 0) continue;
        if (pList->addListItemWithUIFile("TeamInstanceEquipItem.uii") <= 0 || !pList->getListLayer()) continue;
        KelvoUI::CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) continue;
        // Taken before the push, the index is the place the key is about to get: with two keys
        // stored it is 2. It counts stored keys, not map entries, so skipped pieces leave no gaps.
        const int nIndex = static_cast<int>(m_vecKeys.size());
        m_vecKeys.push_back(pEquip->TNUserEquipmentID);
        auto node = [pItem](const char* szName) { return pItem->getUINodeByName(szName); };
        if (auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(node("UIButton_TeamInstance_Equip_Item")))
            pButton->setEvent(this, KelvoUI::E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiTeamInstanceEquipSelection::handleUISpriteButton_ChangeEquipment), nIndex);
        if (KelvoUI::CUINode* pName = node("UIText_TeamInstance_Equip_Item_Name")) {
            setUIText(pName, str("Magic"));
            pName->setColor(CGuiUserEquipmentData::shared()->getTeamEquipmentNameColorByEquipLevel(pEquip->EquipLevel));
        }
        const std::string strCombo = getTeamComboNameByTeamSkillId(pEquip->TeamSkillID);
        setUIText(node("UIText_TeamInstance_Equip_Item_Suited_Des"),
                  strCombo.empty() ? str("EquipHaveNoSkill")
                                   : pTable->formatStrByKeyword("SuitForATeam", {strCombo.c_str()}, kSuitedBytes));
        // The icon follows the colour step derived from the level, not the level itself; without a
        // definition for that step the icon node is left untouched.
        if (const SC_EquipPropDefinition* pProp = pDefs->getSCEquipPropDefinition(pSteps->getTeamEquipmentColorStep(pEquip->EquipLevel)))
            setUITexture(node("UITextrue_TeamInstance_Equip_Item_Icon"), pProp->EquipSmallIcon);
        if (szFrame) setUITexture(node("UITextrue_TeamInstance_Equip_Item_Frame"), szFrame);
        // %.f rounds to a whole number, so 12.6 shows as "+13%"; the skill value further down
        // keeps one decimal.
        setUIText(node("UIText_TeamInstance_Equip_Attack_Power_Num"), equipPercent("+%.f%%", pEquip->Attack));
        setUIText(node("UIText_TeamInstance_Equip_Defence_Power_Num"), equipPercent("+%.f%%", pEquip->Defense));
        setUIText(node("UIText_TeamInstance_Equip_HP_Num"), equipPercent("+%.f%%", pEquip->HP));
        setUIText(node("UIText_TeamInstance_Equip_Recover_Num"), equipPercent("+%.f%%", pEquip->Restore));
        setUIText(node("UIText_TeamInstance_Equip_Surplus_Num"), pEquip->TotalCredit);
        // A piece whose skill has no definition gets empty name and number texts, even when its
        // Skill value is set.
        const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pEquip->TeamSkillID);
        setUIText(node("UIText_TeamInstance_Equip_SkillName"), pSkill ? pSkill->SkillName : std::string());
        setUIText(node("UIText_TeamInstance_Equip_Skill_Num"), pSkill ? equipPercent("+%.1f%%", pEquip->Skill) : std::string());
    }
}

void CGuiTeamInstanceEquipSelection::handleUISpriteButton_ChangeEquipment(int nIndex)
{
    cocos2d::CCLog("CGuiTeamInstanceEquipSelection::handleUISpriteButton_ChangeEquipment");
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecKeys.size())) return;
    const SC_TNCardTeam* pTeam = CGuiTeamModel::shared()->getCurCardTeam();
    // The piece is looked up again by ID, since the user data can change after the rows were
    // built; if it or the current team is missing, the tap does nothing.
    const SC_TNUserEquipment* pEquip = CUserData::shared()->getSCTNUserEquipment(m_vecKeys[nIndex].c_str());
    if (!pTeam || !pEquip) return;
    // A team with skill 0 takes any piece; otherwise the skills must match. With team skill 5, a
    // piece of skill 5 is sent at once, while one of skill 7 goes to the confirming window.
    if (pTeam->TeamSkillID == 0 || pTeam->TeamSkillID == pEquip->TeamSkillID) {
        sendRequest(CGuiUserEquipmentData::shared()->getTeamEquipmentReplaceDataPostData(pEquip->TNUserEquipmentID),
                    httpengine_selector(CGuiTeamInstanceEquipSelection::handleResponseDataForChangeEquipment), false);
        return;
    }
    cc_params params;
    params.push_back(pEquip->TNUserEquipmentID);
    pushUIWnd(E_UIWND_TeamInstanceReplaceEquipSure, &params);
}

void CGuiTeamInstanceEquipSelection::handleResponseDataForChangeEquipment(void* pReply)
{
    CGuiUserEquipmentData* pData = CGuiUserEquipmentData::shared();
    // A failed parse returns before the event and the close, so the rows and keys stay usable for
    // another tap.
    if (!pData->parseTeamEquipmentReplaceData(static_cast<const char*>(pReply))) {
        cocos2d::CCLog("there is an error in handleResponseData");
        // The window stays; the player reads the server's words or the common failure text.
        showPrompt(ns_ReplyFailure::text(pData->getErrMsg()));
        return;
    }
    postEvent(E_UIWND_TeamInstance, 9);
    popUIWnd(getUIWndId());
}

void CGuiTeamInstanceEquipSelection::onBtnClick_Button_Close() { popUIWnd(getUIWndId()); }
