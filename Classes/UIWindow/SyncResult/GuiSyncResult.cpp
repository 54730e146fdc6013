/*
 * Turns the pool's summary of one batch into a filled list. onInit reads the kind, picks the
 * matching summary, writes the totals and hands the records one by one to a setSingleInfo method,
 * which appends a row and then fills it. The helpers find their row again by its number, so a row
 * has to be appended before they run. Award slots carry pointers to small records owned by the
 * window, and the press and release handlers get these pointers back to open or close a tip.
 */
#include "UIWindow/SyncResult/GuiSyncResult.h"

#include <cstdio>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "Game/TNMathMethod.h"
#include "Table/TablePool.h"
#include "UIWindow/Battle/GuiBattleAwardCard.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {

const char* const c_szSuccessItem = "SyncResult_Item_Success.uii";
const char* const c_szFailureItem = "SyncResult_Item_Failure.uii";
// Goods past the tenth of a record are not shown.
const int c_nSyncAwardSlots = 10;
// The stage number is formatted into a buffer of this size, as the table's texts are sized for.
const std::size_t c_nStageNoBuffer = 250;

// Builds a numbered node name: "Button_Award%d" with 7 gives "Button_Award7". A name longer than
// 63 characters would be cut off.
std::string syncSlotName(const char* szFormat, int n)
{
    char szName[64];
    snprintf(szName, sizeof szName, szFormat, n);
    return szName;
}

// A missing row gives a missing node, so callers can pass in the result of rowItem without testing
// it first.
CUINode* nodeOf(CUIInterface* pItem, const char* szName) { return pItem ? pItem->getUINodeByName(szName) : nullptr; }

}  // namespace

CGuiSyncResult::~CGuiSyncResult() = default;

int CGuiSyncResult::onRegister()
{
    m_pListResult = findUINode<CUINode_List>("List_Result");
    bindButton("Button_Close", callfunc_selector(CGuiSyncResult::onBtnClick_Button_Close));
    return 1;
}

void CGuiSyncResult::onInit(cc_params* pParams)
{
    // With any other number of parameters the kind keeps its earlier value, which is -1 in a new
    // window and ends the method below.
    if (pParams && pParams->size() == 1) {
        cc_objval* pKind = pParams->get_param(1);
        pKind->assertTypeOrInvalid(cc_objval::E_OBJ_INT);
        m_nSyncKind = pKind->getInt();
    }
    if (m_nSyncKind == -1) return;

    // The buttons of the old rows hold raw pointers into these records, so the records and the
    // rows have to be emptied together.
    m_vecAwardGoodsInfo.clear();
    CUINode* pExp = getUINodeByName("Text_Exp");
    CUINode* pGold = getUINodeByName("Text_Gold");
    CUINode* pStamina = getUINodeByName("Text_Stamina");
    if (m_pListResult) {
        m_pListResult->removeAllItems();
        m_pListResult->m_nListType = E_UIListType_InMatrix;
        if (m_pListResult->getListLayer()) m_pListResult->getListLayer()->setListType(E_UIListType_InMatrix);
    }

    CInstanceSyncData* pPool = CInstanceSyncData::shared();
    // Kind 3 reads the activity summary, kinds 1 and 2 share the instance summary, and another
    // kind leaves the list empty. Experience and gold get a plus sign while the stamina total is a
    // bare number: 120 experience shows as "+120", 30 stamina as "30".
    if (m_nSyncKind == 3) {
        const SC_ActInsSync_ShowInfo* pShow = pPool->getShowInfo_ActIns();
        if (!pShow) return;
        setUIText(pExp, "+" + std::to_string(pShow->TotalExp));
        setUIText(pGold, "+" + std::to_string(pShow->TotalGolden));
        setUIText(pStamina, std::to_string(pShow->PhysicalPower));
        // The record's index doubles as its row number, which is why the list has to start empty
        // and the rows have to be added in record order.
        for (std::size_t i = 0; i < pShow->DataList.size(); ++i) setSingleInfo_ActIns(pShow->DataList[i], (int)i);
    } else if (m_nSyncKind == 1 || m_nSyncKind == 2) {
        const SC_InstanceSync_ShowInfo* pShow = pPool->getShowInfo_Instance();
        if (!pShow) return;
        setUIText(pExp, "+" + std::to_string(pShow->TotalExp));
        setUIText(pGold, "+" + std::to_string(pShow->TotalGolden));
        setUIText(pStamina, std::to_string(pShow->PhysicalPower));
        for (std::size_t i = 0; i < pShow->DataList.size(); ++i) setSingleInfo_Instance(pShow->DataList[i], (int)i);
    }
}

void CGuiSyncResult::onBtnClick_Button_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(E_UIWND_SyncResult);
}

// A result of zero or less from the list means that no row was added. The caller then stops, so
// nothing is written to a row that is not there.
CUIInterface* CGuiSyncResult::appendRow(const char* szFile, int nRow)
{
    if (!m_pListResult || m_pListResult->addListItemWithUIFile(szFile) <= 0) {
        cocos2d::CCLog("CGuiSyncResult::appendRow: row %d from %s could not be built", nRow, szFile);
        return nullptr;
    }
    return rowItem(nRow);
}

CUIInterface* CGuiSyncResult::rowItem(int nRow) { return m_pListResult ? m_pListResult->getItemByIndex(nRow) : nullptr; }

// SyncResult picks both the layout and the message: 1 builds a success row, 3 a failure row with
// the invalid text, and any other value, such as 2, a failure row with the failure picture.
void CGuiSyncResult::setSingleInfo_Instance(const SC_InstanceSync_SingleInfo& info, int nRow)
{
    const bool bSuccess = info.SyncResult == 1;
    CUIInterface* pItem = appendRow(bSuccess ? c_szSuccessItem : c_szFailureItem, nRow);
    if (!pItem) return;
    setUIText(nodeOf(pItem, "Text_Time"), info.PlayTime);
    setInstanceDesc(info.TNInstanceSceneID, nRow);
    setUIText(nodeOf(pItem, "Text_Stamina_Used"), "-" + std::to_string(info.PhysicalPower));
    if (bSuccess) {
        setStars(info.Stars, nRow);
        setUIText(nodeOf(pItem, "Text_Exp"), "+" + std::to_string(info.Exp));
        setUIText(nodeOf(pItem, "Text_Gold"), "+" + std::to_string(info.Golden));
        setAwardGoods(info.AwardGoods, nRow);
        return;
    }
    CUINode* pFailure = nodeOf(pItem, "Textrue_Failure");
    CUINode* pInvalid = nodeOf(pItem, "Text_Invalid");
    // Both nodes are hidden first, so that just one of them shows whatever the layout started
    // with.
    setUIVisible(pFailure, false);
    setUIVisible(pInvalid, false);
    if (info.SyncResult == 3) {
        setUIText(pInvalid, str("InvalidBattle"));
        setUIVisible(pInvalid, true);
    } else {
        setUIVisible(pFailure, true);
    }
}

void CGuiSyncResult::setSingleInfo_ActIns(const SC_ActInsSync_SingleInfo& info, int nRow)
{
    const bool bSuccess = info.SyncResult == 1;
    CUIInterface* pItem = appendRow(bSuccess ? c_szSuccessItem : c_szFailureItem, nRow);
    if (!pItem) return;
    setUIText(nodeOf(pItem, "Text_Time"), info.PlayTime);
    setActInsDesc(info.ActDiffDefinitionID, nRow);
    // Activities cost no stamina and give no stars, whatever the record holds.
    setUIText(nodeOf(pItem, "Text_Stamina_Used"), "-0");
    if (bSuccess) {
        // Zero hides all three stars, which the success layout shares with instance rows.
        setStars(0, nRow);
        setUIText(nodeOf(pItem, "Text_Exp"), "+" + std::to_string(info.Exp));
        setUIText(nodeOf(pItem, "Text_Gold"), "+" + std::to_string(info.Golden));
        setAwardGoods(info.AwardGoods, nRow);
        return;
    }
    CUINode* pFailure = nodeOf(pItem, "Textrue_Failure");
    CUINode* pInvalid = nodeOf(pItem, "Text_Invalid");
    setUIVisible(pFailure, false);
    setUIVisible(pInvalid, false);
    if (info.SyncResult == 3) {
        setUIText(pInvalid, str("InvalidBattle"));
        setUIVisible(pInvalid, true);
    } else {
        setUIVisible(pFailure, true);
    }
}

// Two lookups in a row: the first finds the type and world map of the scene, and the second needs
// both as keys for the scene's own row. Type 1 gives the "Common" text, any other type the "Elite"
// one. If neither lookup succeeds, the text is just "- ".
void CGuiSyncResult::setInstanceDesc(int nTNInstanceSceneID, int nRow)
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    int nInstanceType = 0;
    int nTNWorldMapID = 0;
    std::string strPrefix;
    if (pDefs->getInstanceTypeAndWorldMapID(nTNInstanceSceneID, &nInstanceType, &nTNWorldMapID)) {
        strPrefix = str(nInstanceType == 1 ? "Common" : "Elite");
    }
    std::string strStageNo;
    std::string strName;
    if (const SC_TNInstanceScene* pScene =
            pDefs->getSCTNInstanceScene(nInstanceType, nTNWorldMapID, nTNInstanceSceneID)) {
        strStageNo = CTablePool::shared()->formatStrByKeyword("StageNo", {pScene->IconName}, c_nStageNoBuffer);
        strName = pScene->InstanceName;
    }
    setUIText(nodeOf(rowItem(nRow), "Text_Instance_Desc"), strPrefix + "-" + strStageNo + " " + strName);
}

// The title and the difficulty come from separate tables, so one can be blank while the other
// shows. A Difficulty of 3 ends the text with III.
void CGuiSyncResult::setActInsDesc(int nActDiffDefinitionID, int nRow)
{
    CDefinitionData* pDefs = CDefinitionData::shared();
    std::string strTitle;
    if (const SC_ActInstanceDefinition* pAct = pDefs->getSCActInstanceDefinitionByDiffID(nActDiffDefinitionID)) {
        strTitle = pAct->Title;
    }
    std::string strRoman;
    if (const SC_ActDiffDefinition* pDiff = pDefs->getSCActDiffDefinition(nActDiffDefinitionID)) {
        strRoman = CTNMathMethod::ArabicToRoman(pDiff->Difficulty);
    }
    setUIText(nodeOf(rowItem(nRow), "Text_Instance_Desc"), strTitle + " " + str("Difficulty") + strRoman);
}

// Star k shows when nStars is at least k: 2 shows the first two and hides the third, and anything
// above 3 shows all three.
void CGuiSyncResult::setStars(int nStars, int nRow)
{
    CUIInterface* pItem = rowItem(nRow);
    for (int k = 1; k <= 3; ++k) setUIVisible(nodeOf(pItem, syncSlotName("Textrue_Star_%d", k).c_str()), nStars >= k);
}

// Goes through all ten slots, not just the goods, and clears each before filling it. With three
// goods, slots 1 to 3 are filled and 4 to 10 stay cleared.
void CGuiSyncResult::setAwardGoods(std::vector<SC_InstanceSync_AwardGoods> vecGoods, int nRow)
{
    CUIInterface* pItem = rowItem(nRow);
    if (!pItem) return;
    for (int n = 1; n <= c_nSyncAwardSlots; ++n) {
        ns_BattleResult::clearAwardCard(pItem, n);
        if (n > (int)vecGoods.size()) continue;
        const SC_InstanceSync_AwardGoods& goods = vecGoods[n - 1];
        // Each record is allocated on its own, so the pointer given to the button stays valid when
        // the vector grows and moves its elements. The slot is stored from 0, although the node
        // names count from 1.
        m_vecAwardGoodsInfo.emplace_back(new SC_AwardGoods_Info{nRow, n - 1, goods.GoodsID, goods.GoodsType});
        SC_AwardGoods_Info* pInfo = m_vecAwardGoodsInfo.back().get();
        // A slot without a sprite button still shows its card, but has no tip.
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(nodeOf(pItem, syncSlotName("Button_Award%d", n).c_str()))) {
            pButton->setEvent(this, E_SpriteButtonEvent_Selected,
                              callfuncP_selector(CGuiSyncResult::onBtnAwardSelected), pInfo);
            pButton->setEvent(this, E_SpriteButtonEvent_Unselected,
                              callfuncP_selector(CGuiSyncResult::onBtnAwardUnSelected), pInfo);
        }
        ns_BattleResult::showAwardCard(pItem, n, goods.GoodsType, goods.GoodsID, goods.Amount);
    }
}

void CGuiSyncResult::onBtnAwardSelected(void* pInfo)
{
    const auto* pAward = static_cast<const SC_AwardGoods_Info*>(pInfo);
    if (!pAward) return;
    // The button is found again by row and slot, with 1 added to get back to the node's number:
    // slot 4 is "Button_Award5".
    CUINode* pButton = nodeOf(rowItem(pAward->nRowIndex), syncSlotName("Button_Award%d", pAward->nSlotIndex + 1).c_str());
    ns_BattleResult::openAwardTip(this, pButton, pAward->nGoodsType, pAward->nGoodsID);
}

void CGuiSyncResult::onBtnAwardUnSelected(void* pInfo)
{
    const auto* pAward = static_cast<const SC_AwardGoods_Info*>(pInfo);
    // Closing needs only the goods type, so the button is not looked up again.
    if (pAward) ns_BattleResult::closeAwardTip(this, pAward->nGoodsType);
}
