/*
 * Shows the player's relief heroes in a list with the owned and maximum counts, and leads to the
 * windows for adding, removing and troops. The rows live in the shared ReliefTroop_HeroData: a
 * rebuild refreshes them, creates one item for each and binds its button to the row's index. A tap
 * marks the row in that shared data and passes the index on to the delete window. Event 1 repeats
 * the rebuild while the window is open.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroops.h"

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"
#include "UIWindow/ReliefTroops/ReliefTroopPanel.h"
#include "UIWindow/ReliefTroops/ReliefTroop_HeroData.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const c_szReliefItemFile = "ReliefTroopsItem.uii";
}

int CGuiReliefTroops::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiReliefTroops::onBtnClick_Close));
    // This and the next two buttons name the Selected event themselves; the close button takes
    // bindButton's default.
    bindButton("Button_Add", E_SpriteButtonEvent_Selected, callfunc_selector(CGuiReliefTroops::onBtnClick_Add));
    bindButton("Button_Hero", E_SpriteButtonEvent_Selected, callfunc_selector(CGuiReliefTroops::onBtnClick_Hero));
    bindButton("Button_Troop", E_SpriteButtonEvent_Selected, callfunc_selector(CGuiReliefTroops::onBtnClick_Troops));
    findUINode("UITexture_BG_Container");
    if (CUINode_List* pList = findUINode<CUINode_List>("List_ReliefTroops")) pList->m_bClipping = true;
    return 1;
}

void CGuiReliefTroops::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // Has to run before the count, which takes the number owned from the rows refreshed here.
    updateHeroList();
    updateUI_CurCount();
}

void CGuiReliefTroops::onEvent(int nEvent, cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    // Other event numbers are ignored, and without a player record the list and the counts stay as
    // they are.
    if (nEvent != 1 || !CUserInfo::shared()->m_pUserInfo) return;
    updateHeroList();
    updateUI_CurCount();
}

void CGuiReliefTroops::updateHeroList()
{
    CUINode_List* pList = findUINode<CUINode_List>("List_ReliefTroops");
    if (pList) pList->removeAllItems();
    // The marks point to nodes inside the items just removed, so they have to be dropped together
    // with them.
    m_vecMarks.clear();
    ReliefTroop_HeroData* pData = ReliefTroop_HeroData::shared();
    // Refreshes the shared rows; the reference taken next and the count updated later both depend
    // on it.
    pData->getHeroData();
    const std::vector<ReliefTroopHeroData>& heroes = pData->getReliefTroopHeroData();
    // Set before the check for the list, so the notice is right even in a layout without one.
    setUIVisible("Text_No_Relief_Hero", heroes.empty());
    if (!pList) return;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        CUIInterface* pItem = nullptr;
        if (pList->addListItemWithUIFile(c_szReliefItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            cocos2d::CCLog("CGuiReliefTroops::updateHeroList: %s does not load !!!", c_szReliefItemFile);
            // Stops at the first item that fails and keeps those already added. Skipping it
            // instead would shift m_vecMarks against the hero indexes.
            return;
        }
        CUINode* pMark = pItem->getUINodeByName("Textrue_Select");
        setUIVisible(pMark, false);
        // Entry i belongs to hero i. It is null when the layout has no such node, so check it
        // before use.
        m_vecMarks.push_back(pMark);
        // The button carries the row's index, which onBtnClick_ListItem() checks again, since the
        // shared list may have changed by the time of the tap.
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("UISpriteButton_ReliefTroops_Hero")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiReliefTroops::onBtnClick_ListItem),
                              static_cast<int>(i));
        updateListItemUI(static_cast<int>(i), pItem);
    }
}

void CGuiReliefTroops::updateListItemUI(int nIndex, CUIInterface* pItem)
{
    const std::vector<ReliefTroopHeroData>& heroes = ReliefTroop_HeroData::shared()->getReliefTroopHeroData();
    // The item is filled from the shared rows by index, so an index outside them leaves it as the
    // layout has it.
    if (nIndex < 0 || nIndex >= static_cast<int>(heroes.size())) return;
    ns_ReliefTroopPanel::fillHeroItem(pItem, heroes[nIndex]);
}

void CGuiReliefTroops::updateUI_CurCount()
{
    const CUserInfo* pUserInfo = CUserInfo::shared();
    if (!pUserInfo->m_pUserInfo) return;
    const SC_LevelDefinition* pLevel = CDefinitionData::shared()->getSCLevelDefinitionByLevel(pUserInfo->m_pUserInfo->m_nLevel);
    if (!pLevel) return;
    // The maximum comes from the player's level definition; when that or the player record is
    // missing, both texts keep their earlier values.
    setUIText("Text_Count_Max", pLevel->NumOfHero);
    setUIText("Text_Count_Owned", static_cast<int>(ReliefTroop_HeroData::shared()->getReliefTroopHeroData().size()));
}

void CGuiReliefTroops::onBtnClick_ListItem(int nIndex)
{
    playSoundEffect(SEI_BtnCommon01);
    if (!getUINodeByName("List_ReliefTroops")) return;
    // Taken as a non-const reference, because the selection is written into the shared rows
    // themselves.
    std::vector<ReliefTroopHeroData>& heroes = ReliefTroop_HeroData::shared()->getReliefTroopHeroData();
    if (nIndex < 0 || nIndex >= static_cast<int>(heroes.size())) return;
    // All rows are cleared before one is set, so at most one is selected: with row 0 marked, a tap
    // on row 2 leaves only row 2.
    for (ReliefTroopHeroData& row : heroes) row.setSelected(false);
    heroes[nIndex].setSelected(true);
    cc_params params;
    // Passes a position, not an ID, so it stays right only while the shared list keeps its order.
    params.push_back(nIndex);
    pushUIWnd(E_UIWND_ReliefTroopsHeroDelete, &params);
}

void CGuiReliefTroops::onBtnClick_Close()
{
    playSoundEffect(SEI_BtnCommon01);
    popUIWnd(getUIWndId());
}

void CGuiReliefTroops::onBtnClick_Add()
{
    playSoundEffect(SEI_BtnCommon01);
    pushUIWnd(E_UIWND_ReliefTroopsFriendList);
    auto* pFriendList =
        dynamic_cast<CGuiReliefTroopsFriendList*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_ReliefTroopsFriendList, false));
    // The window is already pushed at this point; when it cannot be fetched as a friend list, only
    // the refresh and the mode are left out.
    if (!pFriendList) return;
    pFriendList->updateFriendList();
    pFriendList->setMode(CGuiReliefTroopsFriendList::E_Mode_Hero);
}

void CGuiReliefTroops::onBtnClick_Hero()
{
    // The hero list is what this window already shows, so the tap only plays the sound.
    playSoundEffect(SEI_BtnCommon01);
}

void CGuiReliefTroops::onBtnClick_Troops()
{
    playSoundEffect(SEI_BtnCommon01);
    // Popped before the push, so the troops window takes this one's place instead of lying on top
    // of it.
    popUIWnd(getUIWndId());
    pushUIWnd(E_UIWND_ReliefTroopsTroops);
}
