/*
 * Fills the achievement list in two passes over the same definitions, first the rows with a reward
 * to take and then the rest, and carries out the taking of one reward. A press stores the next
 * stage's reward in CGuiAchievementData and sends the request. The reply handler has the reply
 * parsed there, opens a window for the stored reward, rebuilds the list from the user's records
 * and sets the reward state to 1 last. The reward has to be stored before the request goes out,
 * because the handler reads it back to choose the window.
 */
#include "UIWindow/Achievement/GuiAchievement.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Achievement/GuiAchievementData.h"
#include "UIWindow/Common/GuiHelper.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const c_szItemFile = "achievementItem.uii";

// The new row is found as the last index of the list layer: with 5 rows after the append it is
// index 4. Null when there is no list, the file adds nothing or the list has no layer.
CUIInterface* appendItem(CUINode_List* pList, const char* szFile)
{
    if (!pList || pList->addListItemWithUIFile(szFile) <= 0 || !pList->getListLayer()) {
        cocos2d::CCLog("CGuiAchievement: %s does not load !!!", szFile);
        return nullptr;
    }
    return pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
}

// Stages reached and stages taken are counted apart, and a gap between them is a reward to take: 3
// reached and 1 taken gives true, 3 and 3 false. Without a record it is false.
bool rewardWaiting(const SC_TNAchievementRec* pRec)
{
    return pRec && pRec->PickupStage < pRec->AchievementStage;
}

// What a row's button says: a reward to take, every stage taken, or the next stage not yet met.
enum E_RowState
{
    eRowState_Waiting,
    eRowState_AllTaken,
    eRowState_Unmet,
};

// Indexed by E_RowState, so the keys must keep the order of its enumerators, and a state added
// there needs a key here.
const char* const c_szRowLabels[] = {"AchievementTake", "AchievementTaken", "AchievementUnmet"};

// The waiting test comes first, so the second test only meets records with nothing left to take.
// With TotalStage 3, a record at 3 taken of 3 reached is AllTaken and one at 2 of 2 is Unmet. One
// at 4 of 3 is Unmet too, since the two counts must be equal.
E_RowState rowStateOf(const SC_AchievementDefinition& def, const SC_TNAchievementRec* pRec)
{
    if (rewardWaiting(pRec)) return eRowState_Waiting;
    if (pRec && pRec->PickupStage >= def.TotalStage && pRec->PickupStage == pRec->AchievementStage)
        return eRowState_AllTaken;
    return eRowState_Unmet;
}

// Active rows show the colourful frame, a marker and an enabled button; every row's button says
// its state, as rows come from a pool.
void setRowState(CUIInterface* pItem, E_RowState eState)
{
    const bool bActive = eState == eRowState_Waiting;
    CUIWindow::setUIText(pItem->getUINodeByName("Button_Select_Label"), CUIWindow::str(c_szRowLabels[eState]));
    CUIWindow::setUIVisible(pItem->getUINodeByName("Custom_Schedule"), true);
    CUIWindow::setUIText(pItem->getUINodeByName("Text_Schedule"), std::string());
    CUIWindow::setUIVisible(pItem->getUINodeByName("Textrue_Status"), bActive);
    CUIWindow::setUITexture(pItem->getUINodeByName("Textrue_ItemStatus"),
                            bActive ? "Frame_Item_01.png" : "Frame_Item_00.png");
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")))
        pButton->setEnable(bActive);
}
}  // namespace

int CGuiAchievement::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiAchievement::onClickButton_Close));
    if (CUINode_List* pList = findUINode<CUINode_List>("UIList_list")) pList->m_bClipping = true;
    return 1;
}

void CGuiAchievement::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    buildList();
}

// Starts from an empty list each time, on opening and after a reward is taken, so the order
// follows the current records. A row that cannot be made ends the whole build and leaves the rows
// added so far.
void CGuiAchievement::buildList()
{
    CUINode_List* pList = findUINode<CUINode_List>("UIList_list");
    if (!pList) return;
    pList->removeAllItems();
    CDefinitionData* pDefs = CDefinitionData::shared();
    CUserData* pUser = CUserData::shared();

    for (const auto& entry : pDefs->m_mmAchievementDefinition) {
        const SC_AchievementDefinition& def = *entry.second;
        const SC_TNAchievementRec* pRec = pUser->getSCCTNAchievementRec(def.AchievementID);
        // A null record never gets past this test, which is why PickupStage is read below without
        // a check.
        if (!rewardWaiting(pRec)) continue;
        CUIInterface* pItem = addRow(def);
        if (!pItem) return;
        // Stages count from 1 and PickupStage is the last one taken, so the reward on offer is one
        // further: with 1 taken, the row shows stage 2.
        showReward(pItem, pDefs->getSCAchievRewardDefinition(def.AchievementID, pRec->PickupStage + 1));
        setRowState(pItem, eRowState_Waiting);
    }

    for (const auto& entry : pDefs->m_mmAchievementDefinition) {
        const SC_AchievementDefinition& def = *entry.second;
        const SC_TNAchievementRec* pRec = pUser->getSCCTNAchievementRec(def.AchievementID);
        // The exact opposite of the first pass's test, so an achievement gets its row in one pass
        // and not in both.
        if (rewardWaiting(pRec)) continue;
        CUIInterface* pItem = addRow(def);
        if (!pItem) return;
        if (!pRec) {
            showReward(pItem, pDefs->getSCAchievRewardDefinition(def.AchievementID, 1));
        } else if (pRec->PickupStage == pRec->AchievementStage && pRec->PickupStage <= def.TotalStage) {
            // With TotalStage 3, a record at 2 shows the reward of stage 3, and one at 3 stays on
            // stage 3 because no stage follows it.
            const int nStage = pRec->PickupStage < def.TotalStage ? pRec->PickupStage + 1 : pRec->PickupStage;
            showReward(pItem, pDefs->getSCAchievRewardDefinition(def.AchievementID, nStage));
        }
        // Rows with a record out of range show the name and icon only, and no row here takes a
        // reward.
        setRowState(pItem, rowStateOf(def, pRec));
    }
}

CUIInterface* CGuiAchievement::addRow(const SC_AchievementDefinition& def)
{
    CUIInterface* pItem = appendItem(findUINode<CUINode_List>("UIList_list"), c_szItemFile);
    if (!pItem) return nullptr;
    setUIText(pItem->getUINodeByName("Text_AchieveName"), def.AchievementName);
    setUITexture(pItem->getUINodeByName("Textrue_Card"), def.AchievementIcon);
    // Hidden up front because showReward may not be called for this row, or may return at once for
    // want of a definition, and a pooled row could still show the mark.
    setUIVisible(pItem->getUINodeByName("Textrue_Reward_FragmentI"), false);
    // Rows come from a pool of pages: every row binds its button afresh (a disabled one does
    // nothing), so none keeps the handler of a closed window.
    if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")))
        pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiAchievement::onClickButton_Select),
                          def.AchievementDefinitionID);
    return pItem;
}

void CGuiAchievement::showReward(CUIInterface* pItem, const SC_AchievRewardDefinition* pReward)
{
    if (!pReward) return;
    setUIText(pItem->getUINodeByName("Text_AchieveDes"), pReward->Description);
    setUIText(pItem->getUINodeByName("Text_RewardDesI"),
              CTablePool::shared()->formatStrByKeyword("GoodsNum", {pReward->RewardAmount}));
    SC_GoodsInfo goods;
    const bool bKnown = CGuiHelper::getSCGoodsInfo(pReward->GoodsType, pReward->GoodsID, &goods);
    if (bKnown) {
        setUITexture(pItem->getUINodeByName("Textrue_RewardIconI"), goods.strIcon);
        setUITexture(pItem->getUINodeByName("Textrue_Reward_FrameI"), goods.strFrame);
    }
    // The lookup's result is tested first, so the piece flag counts only for goods that were
    // found; unknown goods hide the mark.
    setUIVisible(pItem->getUINodeByName("Textrue_Reward_FragmentI"), bKnown && goods.bPiece);
}

void CGuiAchievement::onClickButton_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiAchievement::onClickButton_Select(int nAchievementDefinitionID)
{
    cocos2d::CCLog("CGuiAchievement::(Button_Select)");
    CGuiAchievementData* pData = CGuiAchievementData::shared();
    // Pending from here on; each path below that ends without a request sent moves it to 2, so the
    // state does not stay at 0 with no reply to come.
    pData->setRewardState(0);
    const auto& defs = CDefinitionData::shared()->m_mmAchievementDefinition;
    auto it = defs.find(nAchievementDefinitionID);
    const SC_TNAchievementRec* pRec =
        it == defs.end() ? nullptr : CUserData::shared()->getSCCTNAchievementRec(it->second->AchievementID);
    // An unknown definition id also leaves pRec null, so past this test the iterator is valid and
    // can be read again below.
    if (!pRec || pRec->TNAchievementRecID.empty()) {
        pData->setRewardState(2);
        return;
    }
    // Worked out now because the reply brings the raised record: with 1 taken this names stage 2,
    // while the same sum after the reply would name stage 3.
    pData->setCurReward(
        CDefinitionData::shared()->getSCAchievRewardDefinition(it->second->AchievementID, pRec->PickupStage + 1));
    if (!sendRequest(pData->getAchievementDataPostData(pRec->TNAchievementRecID.c_str()),
                     httpengine_selector(CGuiAchievement::handleRewardResponse)))
        pData->setRewardState(2);
}

void CGuiAchievement::handleRewardResponse(void* pData)
{
    CGuiAchievementData* pAchievement = CGuiAchievementData::shared();
    if (pAchievement->parseAchievementDataData(pData) == 1) {
        const SC_AchievRewardDefinition* pReward = pAchievement->getCurReward();
        // The hero show gets the hero's id as its parameter; the reward window gets none and reads
        // the stored reward itself.
        if (pReward && pReward->GoodsType == GT_Hero) {
            cc_params params;
            params.push_back(pReward->GoodsID);
            pushUIWnd(E_UIWND_CommonHeroShow, &params);
        } else {
            pushUIWnd(E_UIWND_AchievementReward);
        }
        buildList();
        pAchievement->setRewardState(1);
        return;
    }
    // The text was emptied when the request body was made, so a reply that brings none fails
    // without a prompt and only sets the state.
    if (!pAchievement->getErrorMsg().empty()) showPrompt(pAchievement->getErrorMsg(), getUINodeByName("UICustom_Root"));
    pAchievement->setRewardState(2);
}
