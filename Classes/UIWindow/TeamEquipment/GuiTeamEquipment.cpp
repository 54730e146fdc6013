/*
 * Shows the team equipment the player owns or, when there is none, the pieces that merge into one.
 * initList chooses between the two from the user data and runs on opening, on every event and
 * after a successful merge. In the list, each button carries its row number, which m_vecRowIDs
 * turns back into an equipment id for the detail window. In the pieces view, showPieces sets
 * m_nMergeState and m_strPieceStorageID, and these decide whether the magic piece button merges or
 * opens the sources.
 */
#include "UIWindow/TeamEquipment/GuiTeamEquipment.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Network/HttpEngine.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Table/TablePool.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const kEquipmentItemFile = "TeamEquipmentItem.uii";
// showPieces looks the pieces up under the equipment's own goods id together with this type.
const int kMagicPieceType = 16;
const int kEquipmentGoodsType = 15;
// The bonus texts are formatted into buffers of this size.
const std::size_t kBonusTextSize = 32;
}  // namespace

int CGuiTeamEquipment::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiTeamEquipment::onBtnClick_Button_Close));
    bindButton("Button_Source", callfunc_selector(CGuiTeamEquipment::onBtnClick_Button_Source));
    bindButton("Button_MagicPieceSource", callfunc_selector(CGuiTeamEquipment::onBtnClick_Button_MagicPieceSource));
    if (auto* pList = findUINode<CUINode_List>("UIList_list")) pList->m_bClipping = true;
    return 1;
}

void CGuiTeamEquipment::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // Hidden first because showPieces, reached through initList, turns it on again when there is
    // no equipment to list.
    setUIVisible("Text_Prompt", false);
    initList();
}

// Whatever the event or its parameters, the window is rebuilt from the user data, so a sender need
// not say what changed.
void CGuiTeamEquipment::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(nEvent);
    CC_UNUSED_PARAM(pParams);
    initList();
}

// Answers an id only if exactly one goods of the equipment type is defined; none or several give
// 0, which the callers take as no answer. With two definitions, for example, the source button
// opens nothing and the pieces view sets no count.
int CGuiTeamEquipment::onlyEquipmentGoodsID()
{
    std::vector<SC_GoodsDefinition*> vecGoods = CDefinitionData::shared()->getVecSCGoodsDefinitionByType(kEquipmentGoodsType);
    return vecGoods.size() == 1 && vecGoods[0] ? vecGoods[0]->GoodsID : 0;
}

void CGuiTeamEquipment::initList()
{
    auto* pList = findUINode<CUINode_List>("UIList_list");
    if (pList) pList->removeAllItems();
    // Reset before either view is built, so row ids and a piece stack from the last build cannot
    // be used by a later click. State 2 stands for too few pieces and holds until showPieces finds
    // enough.
    m_vecRowIDs.clear();
    m_strPieceStorageID.clear();
    m_nMergeState = 2;
    const std::map<std::string, SC_TNUserEquipment*>& mapOwn = CUserData::shared()->m_mapTNUserEquipment;
    if (mapOwn.empty()) {
        showPieces();
        return;
    }
    setUIVisible("Custom_MagicPiece", false);
    if (!pList) return;
    for (const auto& entry : mapOwn) {
        if (!entry.second) continue;
        CUIInterface* pRow = nullptr;
        if (pList->addListItemWithUIFile(kEquipmentItemFile) > 0 && pList->getListLayer()) {
            int nIndex = pList->getListLayer()->getItemCount() - 1;
            cocos2d::CCLog("%d", nIndex);
            pRow = pList->getItemByIndex(nIndex);
        }
        // One row that fails ends the loop, since every row loads the same file; rows already
        // built stay.
        if (!pRow) {
            cocos2d::CCLog("CGuiTeamEquipment::initList: %s does not load !!!", kEquipmentItemFile);
            return;
        }
        // The id goes in before fillRow, which reads it back by row number. Skipped null entries
        // take no number: from the entries A, null, B, the row of B is 1.
        m_vecRowIDs.push_back(entry.second->TNUserEquipmentID);
        fillRow(pRow, static_cast<int>(m_vecRowIDs.size()) - 1);
    }
}

void CGuiTeamEquipment::fillRow(CUIInterface* pRow, int nRow)
{
    const SC_TNUserEquipment* pItem = CUserData::shared()->getSCTNUserEquipment(m_vecRowIDs[nRow].c_str());
    // Without a record the row stays in the list, but gets no texts and no click handler.
    if (!pItem) return;
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pRow->getUINodeByName("Button_Select")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiTeamEquipment::onBtnClick_Button_Select),
                          nRow);
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    if (CUINode* pName = pRow->getUINodeByName("Text_TeamEquipment_Name")) {
        std::string strName;
        pData->getTeamEquipment_Name(strName, pItem->EquipName.c_str(), pItem->EquipLevel);
        setUIText(pName, strName);
        pName->setColor(pData->getTeamEquipmentNameColorByEquipLevel(pItem->EquipLevel));
    }
    CDefinitionData* pDefs = CDefinitionData::shared();
    // The icon follows the colour step worked out from the level, not the level itself, so levels
    // with the same step share an icon.
    if (const SC_EquipPropDefinition* pProp = pDefs->getSCEquipPropDefinition(pData->getTeamEquipmentColorStep(pItem->EquipLevel)))
        setUITexture(pRow->getUINodeByName("Textrue_Card"), pProp->EquipSmallIcon);
    if (const char* szFrame = CTNConstData::getCardFrame_Equip(SL_Star1)) setUITexture(pRow->getUINodeByName("Textrue_Frame"), szFrame);
    CTablePool* pTable = CTablePool::shared();
    setUIText(pRow->getUINodeByName("Text_AttackNum"),
              pTable->formatStrByKeyword("MagicAttackAdd", {static_cast<double>(pItem->Attack)}, kBonusTextSize));
    setUIText(pRow->getUINodeByName("Text_DefenseNum"),
              pTable->formatStrByKeyword("MagicDefenceAdd", {static_cast<double>(pItem->Defense)}, kBonusTextSize));
    setUIText(pRow->getUINodeByName("Text_HPNum"),
              pTable->formatStrByKeyword("MagicHPAdd", {static_cast<double>(pItem->HP)}, kBonusTextSize));
    setUIText(pRow->getUINodeByName("Text_RestoreNum"),
              pTable->formatStrByKeyword("MagicRestoreAdd", {static_cast<double>(pItem->Restore)}, kBonusTextSize));
    const SC_SkillDefinition* pSkill = pDefs->getSCSkillDefinitionByID(pItem->TeamSkillID);
    // A TeamSkillID with no definition falls back to the WUSkill text.
    setUIText(pRow->getUINodeByName("Text_EquipSkillName"), pSkill ? pSkill->SkillName : str("WUSkill"));
    setUIText(pRow->getUINodeByName("Text_EquipSkillNum"), std::string());
}

void CGuiTeamEquipment::showPieces()
{
    setUIVisible("Custom_MagicPiece", true);
    setUIVisible("Text_Prompt", true);
    const int nGoodsID = onlyEquipmentGoodsID();
    const SC_GoodsDefinition* pGoods = nGoodsID ? CDefinitionData::shared()->getSCGoodsDefinitionByID(nGoodsID) : nullptr;
    // Stopping here leaves the count unset and m_nMergeState at the 2 that initList gave it.
    if (!pGoods) return;
    const SC_TNStorage* pPieces = CUserData::shared()->getSCTNStorage(kMagicPieceType, pGoods->GoodsID);
    const int nHeld = pPieces ? pPieces->Amount : 0;
    const int nNeeded = pGoods->MergerAmount;
    // Holding 7 where 20 are needed reads 7/20. A surplus is not capped, so 25 reads 25/20, and no
    // stack at all counts as 0.
    setUIText("Text_PieceNum", std::to_string(nHeld) + "/" + std::to_string(nNeeded));
    // A merge names the stack of pieces, so without one there is nothing to send, whatever
    // the goods asks for.
    if (nHeld < nNeeded || !pPieces || pPieces->TNStorageID.empty()) {
        m_nMergeState = 2;
        setUIText("Text_Prompt", str("MagicPieceNotEnough"));
        return;
    }
    // State 1 and the key are set together, after the checks above, because the merge needs both.
    m_nMergeState = 1;
    m_strPieceStorageID = pPieces->TNStorageID;
    setUIText("Text_Prompt", str("MagicCountZeroToCompound"));
}

void CGuiTeamEquipment::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiTeamEquipment::onBtnClick_Button_Source()
{
    cocos2d::CCLog("onBtnClick_Button_Source");
    const int nGoodsID = onlyEquipmentGoodsID();
    if (!nGoodsID) return;
    cc_params params;
    params.push_back(kMagicPieceType);
    params.push_back(nGoodsID);
    pushUIWnd(E_UIWND_GoodSource, &params);
}

void CGuiTeamEquipment::onBtnClick_Button_MagicPieceSource()
{
    cocos2d::CCLog("onBtnClick_Button_MagicPieceSource");
    // One button does two jobs: with too few pieces it leads to their sources, with enough it
    // sends the merge.
    if (m_nMergeState == 2) {
        onBtnClick_Button_Source();
        return;
    }
    if (m_nMergeState != 1 || m_strPieceStorageID.empty()) return;
    // The merge is charged its goods' gold (MergerCost): a paid request.
    sendPaidRequest(CGuiTeamEquipmentData::shared()->getPostDataPieceCompound(m_strPieceStorageID),
                    httpengine_selector(CGuiTeamEquipment::handlePieceCompoundResponseData));
}

void CGuiTeamEquipment::onBtnClick_Button_Select(int nRow)
{
    // A row number outside the current rows gives an empty id, which ends the click after the
    // sound with nothing selected or opened.
    const std::string strID = nRow >= 0 && nRow < static_cast<int>(m_vecRowIDs.size()) ? m_vecRowIDs[nRow] : std::string();
    cocos2d::CCLog("%s", strID.c_str());
    playSoundEffect(SEI_BtnCommon01);
    if (strID.empty()) return;
    // The confirmation of a skill exchange reads this selection to name the equipment in its
    // request, so it has to be set before the detail window opens.
    CGuiTeamEquipmentData::shared()->setSelectedEquipmentID(strID);
    cc_params params;
    params.push_back(strID);
    pushUIWnd(E_UIWND_TeamEquipmentDetail, &params);
}

void CGuiTeamEquipment::handlePieceCompoundResponseData(void* pReply)
{
    CUINode* pRoot = getUINodeByName("UICustom_Root");
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    // A failed merge only shows its message. The state and the piece stack are kept, so the button
    // can be pressed again.
    if (!pData->parsePieceCompound(pReply)) {
        showPrompt(ns_ReplyFailure::text(pData->getErrorMsg()), pRoot);
        return;
    }
    // This has to come before initList, which does not hide the prompt itself; showPieces shows it
    // again if there is still no equipment.
    setUIVisible("Text_Prompt", false);
    initList();
    showPrompt(str("ComposeSuccess"), pRoot);
}
