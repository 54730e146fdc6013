/*
 * Lists the skills of one category that a gene can put on an equipment, and lets the player act on
 * each by what storage holds. initList reads definitions and storage, settles a state per skill
 * and hands each item's button a pointer to its info record; a click then branches on that state
 * to the piece sources, a compose request or the confirmation window. The records live in
 * m_vecGene and must outlast the buttons' use of them. A successful compose runs initList again
 * instead of patching one item.
 */
#include "UIWindow/TeamEquipment/GuiTeamEquipSkillReplace.h"

#include <algorithm>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Game/TNConstData.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/TeamEquipment/GuiTeamEquipmentData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/cc_params.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace ns_TeamEquipSkillReplace {
// initList picks by position: 0 when the pieces suffice, 1 when they do not.
const char* const szTextureCompound[2] = {"Text_ReadyCompound.png", "Text_PieceNotEnough.png"};
}  // namespace ns_TeamEquipSkillReplace

namespace {
const char* const kSkillReplaceItemFile = "TeamEquipSkillReplaceItem.uii";
// Skills of this category are the ones a team equipment carries.
const int kTeamSkillCategory = 2;

// Replaces the note pad's whole text instead of adding to it; a window without that widget is left
// alone.
void fillNotePad(CUIWindow* pWindow, const std::string& strText)
{
    auto* pNote = pWindow->findUINode<CUINode_NotePad>("NotePad_CurSkillDes");
    if (!pNote) return;
    pNote->clearAllNotes();
    pNote->setDefaultTextColor(cocos2d::ccc3(80, 61, 46));
    pNote->addNewNote(strText.c_str());
}
}  // namespace

// Static because the confirmation window shows its new skill through it as well, so both layouts
// need the same widget names. pSkill must not be null; both callers look it up and test it first.
void CGuiTeamEquipSkillReplace::showSkill(CUIWindow* pWindow, const SC_SkillDefinition* pSkill)
{
    pWindow->setUIText("Text_CurSkill", pSkill->SkillName);
    pWindow->setUITexture("Textrue_Card", pSkill->SkillIcon);
    if (const char* szFrame = CTNConstData::getCardFrame_Skill()) pWindow->setUITexture("Textrue_Frame", szFrame);
    fillNotePad(pWindow, pSkill->SkillDescription);
}

int CGuiTeamEquipSkillReplace::onRegister()
{
    bindButton("Button_Close", callfunc_selector(CGuiTeamEquipSkillReplace::onBtnClick_Button_Close));
    if (auto* pList = findUINode<CUINode_List>("List_Skill")) pList->m_bClipping = true;
    return 1;
}

void CGuiTeamEquipSkillReplace::onInit(cc_params* pParams)
{
    // Without a parameter the id keeps its start value of -1 and goes through the lookup like any
    // other.
    if (pParams && pParams->size() == 1) m_nCurSkillID = pParams->get_param(1)->getInt();
    onInitUI(m_nCurSkillID);
    initList();
}

void CGuiTeamEquipSkillReplace::onInitUI(int nSkillID)
{
    if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(nSkillID)) {
        showSkill(this, pSkill);
        return;
    }
    // An id without a definition gets the placeholder texts and an emptied card picture, while the
    // frame is still set.
    setUIText("Text_CurSkill", str("WU"));
    setUITexture("Textrue_Card", std::string());
    if (const char* szFrame = CTNConstData::getCardFrame_Skill()) setUITexture("Textrue_Frame", szFrame);
    fillNotePad(this, str("CurMagicStoneSkillNone"));
}

void CGuiTeamEquipSkillReplace::initList()
{
    auto* pList = findUINode<CUINode_List>("List_Skill");
    if (pList) pList->removeAllItems();
    // The items that pointed at the old infos are gone with the list.
    m_vecGene.clear();
    if (!pList || !pList->getListLayer()) return;
    CDefinitionData* pDefs = CDefinitionData::shared();
    CUserData* pUser = CUserData::shared();
    std::vector<SC_SkillDefinition*> vecSkills = pDefs->getVecSkillDefinitionByCategory(kTeamSkillCategory);
    // Ascending skill id, so the items keep one order at each rebuild, whatever order the
    // definitions come in.
    std::stable_sort(vecSkills.begin(), vecSkills.end(), [](const SC_SkillDefinition* a, const SC_SkillDefinition* b) {
        return a->SkillDefinitionID < b->SkillDefinitionID;
    });
    for (const SC_SkillDefinition* pSkill : vecSkills) {
        // A skill no gene carries cannot be put on an equipment; the others still can.
        const SC_GoodsDefinition* pGene = pSkill ? pDefs->getSCGoodsDefinitionByEffect(pSkill->SkillDefinitionID) : nullptr;
        if (!pGene) continue;
        // A result of 0 or less means the item was not added. The loop ends there, since every
        // item uses this same file; items already added stay.
        if (pList->addListItemWithUIFile(kSkillReplaceItemFile) <= 0) {
            cocos2d::CCLog("CGuiTeamEquipSkillReplace::initList: %s does not load !!!", kSkillReplaceItemFile);
            return;
        }
        // The new item is the last one: with three items in the list its index is 2.
        CUIInterface* pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) return;
        setUITexture(pItem->getUINodeByName("Textrue_Card"), pSkill->SkillIcon);
        setUITexture(pItem->getUINodeByName("Textrue_Frame"), CTNConstData::getCardFrame_Skill());
        setUIText(pItem->getUINodeByName("Text_SkillName"), pSkill->SkillName);

        auto pInfo = std::make_unique<SC_GeneReplaceInfo>();
        pInfo->nSkillID = pSkill->SkillDefinitionID;
        pInfo->nGoodsID = pGene->GoodsID;
        // A gene and its pieces share one goods id; the storage type alone tells the two stacks
        // apart.
        const SC_TNStorage* pGeneStack = pUser->getSCTNStorage(GT_Goods13, pGene->GoodsID);
        const SC_TNStorage* pPieceStack = pUser->getSCTNStorage(GT_Goods14, pGene->GoodsID);
        CUINode* pPrompt = pItem->getUINodeByName("Textrue_Prompt");
        // A held gene wins over its pieces: with one gene and enough pieces for another the state
        // is still GS_Owned, so a click leads to the exchange and not to a compose. A stack whose
        // Amount is 0 counts as not held.
        if (pGeneStack && pGeneStack->Amount >= 1) {
            pInfo->nState = GS_Owned;
            pInfo->strStorageKey = pGeneStack->TNStorageID;
            setUIVisible(pPrompt, false);
            setUIVisible(pItem->getUINodeByName("Textrue_CountBG"), true);
            setUIText(pItem->getUINodeByName("Text_Count"), "X" + std::to_string(pGeneStack->Amount));
        } else {
            // A compose merges the pieces, so an item that can compose keeps their stack; no
            // pieces at all are too few.
            const bool bEnough = pPieceStack && pPieceStack->Amount >= pGene->MergerAmount;
            // With a MergerAmount of 10, a stack of 10 gives GS_CanCompose and a stack of 9 gives
            // GS_PiecesShort. GS_CanCompose always implies a piece stack, because bEnough is false
            // without one.
            pInfo->nState = bEnough ? GS_CanCompose : GS_PiecesShort;
            // The gene stack is reached only when there is no piece stack and the gene's own
            // Amount is below 1. The state is then GS_PiecesShort, whose click does not use the
            // key.
            pInfo->strStorageKey = pPieceStack ? pPieceStack->TNStorageID : pGeneStack ? pGeneStack->TNStorageID : std::string();
            setUIVisible(pPrompt, true);
            setUITexture(pPrompt, ns_TeamEquipSkillReplace::szTextureCompound[bEnough ? 0 : 1]);
            setUIVisible(pItem->getUINodeByName("Textrue_CountBG"), false);
        }
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Card")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncP_selector(CGuiTeamEquipSkillReplace::onBtnClick_SkillSelect),
                              pInfo.get());
        // Moving the unique_ptr leaves the record where it is, so the pointer given to the button
        // stays valid even when the vector grows. Keeping the records by value in the vector would
        // break that.
        m_vecGene.push_back(std::move(pInfo));
    }
}

void CGuiTeamEquipSkillReplace::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    m_vecGene.clear();
    popUIWnd(getUIWndId());
}

// pData is the SC_GeneReplaceInfo that initList gave the button, so the cast has to match the type
// stored there.
void CGuiTeamEquipSkillReplace::onBtnClick_SkillSelect(void* pData)
{
    playSoundEffect(SEI_BtnCommon01);
    const SC_GeneReplaceInfo* pInfo = static_cast<const SC_GeneReplaceInfo*>(pData);
    if (!pInfo) return;
    switch (pInfo->nState) {
    case GS_PiecesShort: {
        cc_params params;
        // GT_Goods14 asks for the sources of the pieces, not of the gene, though the goods id is
        // the same.
        params.push_back(static_cast<int>(GT_Goods14));
        params.push_back(pInfo->nGoodsID);
        pushUIWnd(E_UIWND_GoodSource, &params);
        return;
    }
    case GS_CanCompose:
        if (pInfo->strStorageKey.empty()) return;
        // The merge is charged its goods' gold (MergerCost): a paid request.
        sendPaidRequest(CGuiTeamEquipmentData::shared()->getPostDataPieceCompound(pInfo->strStorageKey),
                        httpengine_selector(CGuiTeamEquipSkillReplace::handlePieceCompoundResponseData));
        return;
    case GS_Owned: {
        // Checked before the confirmation opens, so no gene is spent on the skill the equipment
        // already has.
        if (pInfo->nSkillID == m_nCurSkillID) {
            showPrompt(str("SameSkillReplacePrompt"), getUINodeByName("Custom_RootNode"));
            return;
        }
        cc_params params;
        // The order and the count are what CGuiTeamEquipReplaceConfirm::onInit expects: current
        // skill, new skill, storage key, and exactly three of them.
        params.push_back(m_nCurSkillID);
        params.push_back(pInfo->nSkillID);
        params.push_back(pInfo->strStorageKey);
        pushUIWnd(E_UIWND_TeamEquipSkillReplaceConfirm, &params);
        return;
    }
    default:
        return;
    }
}

void CGuiTeamEquipSkillReplace::handlePieceCompoundResponseData(void* pReply)
{
    CGuiTeamEquipmentData* pData = CGuiTeamEquipmentData::shared();
    if (pData->parsePieceCompound(pReply) != 1) {
        showPrompt(ns_ReplyFailure::text(pData->getErrorMsg()), getUINodeByName("Custom_RootNode"));
        return;
    }
    // Frees every info record and works the states out again from storage as it stands after the
    // reply.
    initList();
    showPrompt(str("ComposeSuccess"), getUINodeByName("Custom_RootNode"));
}
