/*
 * Lists the player's friends and, when one is chosen, asks the server for that friend's heroes or
 * teams and opens the matching picker with the reply. The friend data is copied into rows, and the
 * row index given to each button leads back to the chosen friend. The mode decides which request
 * is sent; it is read only at the click, so it may be set after the window has opened. The picker
 * receives the friend id before the request goes out and the reply text when it opens.
 */
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendList.h"

#include "Network/HttpEngine.h"

#include "DataPool/UserData/UserData.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendHero.h"
#include "UIWindow/ReliefTroops/GuiReliefTroopsFriendTroop.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendHeroData.h"
#include "UIWindow/ReliefTroops/ReliefTroop_FriendTroopData.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
// Layout loaded once for each friend row; it has to contain the nodes looked up by name in
// updateFriendList and updateFriendUI.
const char* const c_szFriendListItemFile = "ReliefTroopsFriendListItem.uii";
}

int CGuiReliefTroopsFriendList::onRegister()
{
    bindButton("UIButton_Close", callfunc_selector(CGuiReliefTroopsFriendList::onBtnClick_Close));
    findUINode("UITexture_BG_Container");
    if (CUINode_List* pList = findUINode<CUINode_List>("UIList_list")) pList->m_bClipping = true;
    return 1;
}

void CGuiReliefTroopsFriendList::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    updateFriendList();
}

void CGuiReliefTroopsFriendList::updateFriendList()
{
    CUINode_List* pList = findUINode<CUINode_List>("UIList_list");
    if (!pList) return;
    // The old items go first, so calling this again replaces the list instead of adding to it. The
    // rows are then read anew, before any button is given an index into them.
    pList->removeAllItems();
    getFriendData();
    for (std::size_t i = 0; i < m_vecFriends.size(); ++i) {
        CUIInterface* pItem = nullptr;
        // The add reports success with a number above 0, and the item itself is then taken from
        // the end of the list: with 4 items after the add, it is index 3.
        if (pList->addListItemWithUIFile(c_szFriendListItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            cocos2d::CCLog("CGuiReliefTroopsFriendList::updateFriendList: %s does not load !!!", c_szFriendListItemFile);
            // Stopping here keeps item positions and row indices equal; skipping just this row
            // would shift the items that follow.
            return;
        }
        // The button carries i, which onBtnClick_ListItem uses as an index into m_vecFriends. An
        // item without this button is still shown but cannot be chosen.
        if (auto* pButton = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Select")))
            pButton->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiReliefTroopsFriendList::onBtnClick_ListItem), static_cast<int>(i));
        updateFriendUI(static_cast<int>(i), pItem);
    }
}

void CGuiReliefTroopsFriendList::getFriendData()
{
    m_vecFriends.clear();
    for (const auto& entry : CUserData::shared()->m_mapTNFriends) {
        const SC_TNFriends* pFriend = entry.second;
        // Null entries are left out, so a row's index is its position among the usable friends,
        // not in the map. With a null second entry, the third friend becomes row 1.
        if (!pFriend) continue;
        ReliefTroopFriendData row;
        row.TNFriendsID = pFriend->TNFriendsID;
        row.TNUserID = pFriend->TNUserID;
        row.Level = pFriend->Level;
        row.UserID = pFriend->UserID;
        row.GuildName = pFriend->GuildName;
        row.UserName = pFriend->UserName;
        row.UserPhoto = pFriend->UserPhoto;
        m_vecFriends.push_back(row);
    }
}

void CGuiReliefTroopsFriendList::updateFriendUI(int nIndex, CUIInterface* pItem)
{
    if (!pItem || nIndex < 0 || nIndex >= static_cast<int>(m_vecFriends.size())) return;
    const ReliefTroopFriendData& row = m_vecFriends[nIndex];
    setUIText(pItem->getUINodeByName("Text_ExpCardLevel"), row.Level);
    ns_PlayerName::show(pItem->getUINodeByName("Text_Card_Name"), row.UserName);
    ns_FriendPhoto::show(pItem->getUINodeByName("Textrue_Card"), row.UserPhoto);
}

void CGuiReliefTroopsFriendList::onBtnClick_ListItem(int nIndex)
{
    if (!getUINodeByName("UIList_list") || nIndex < 0 || nIndex >= static_cast<int>(m_vecFriends.size())) return;
    // The pickers and requests are given TNUserID, not the TNFriendsID kept in the same row. The
    // local copy does not depend on the row staying in place.
    const std::string strFriendID = m_vecFriends[nIndex].TNUserID;
    CUIWindowManager* pManager = CUIWindowManager::shared();
    // The picker keeps the id as a member, because the reply text is the only parameter it is
    // opened with; its onInit looks up the friend's name by that id.
    if (auto* pHeroPicker = dynamic_cast<CGuiReliefTroopsFriendHero*>(pManager->FetchUIWnd(E_UIWND_ReliefTroopsFriendHero, true)))
        pHeroPicker->setFriendID(strFriendID);
    // Any mode other than these two sends no request, so a click then opens nothing.
    if (m_nMode == E_Mode_Hero) {
        sendRequest(ReliefTroop_FriendHeroData::shared()->getPostData_getHeroList(strFriendID),
                    httpengine_selector(CGuiReliefTroopsFriendList::callback_onReceiveMessageReliefTroopsFriendHero));
    } else if (m_nMode == E_Mode_Troop) {
        if (auto* pTroopPicker =
                dynamic_cast<CGuiReliefTroopsFriendTroop*>(pManager->FetchUIWnd(E_UIWND_ReliefTroopsFriendTroop, true)))
            pTroopPicker->setFriendID(strFriendID);
        sendRequest(ReliefTroop_FriendTroopData::shared()->getPostData_FriendTropList(strFriendID),
                    httpengine_selector(CGuiReliefTroopsFriendList::callback_onReceiveMessageReliefTroopsFriendTroops));
    }
}

void CGuiReliefTroopsFriendList::onBtnClick_Close()
{
    popUIWnd(getUIWndId());
}

void CGuiReliefTroopsFriendList::callback_onReceiveMessageReliefTroopsFriendHero(void* pData)
{
    // A reply that fails this check opens no picker and leaves the friend list in place for
    // another choice.
    if (!CUIReply(pData).check("getFriendHeroCardAndTeamInfo")) return;
    cc_params params;
    params.push_back(static_cast<const char*>(pData));
    pushUIWnd(E_UIWND_ReliefTroopsFriendHero, &params);
}

void CGuiReliefTroopsFriendList::callback_onReceiveMessageReliefTroopsFriendTroops(void* pData)
{
    // The picker finds out itself whether the reply holds teams.
    cc_params params;
    // Null becomes an empty text, so the picker still finds exactly one parameter and does its own
    // reading of it.
    params.push_back(pData ? static_cast<const char*>(pData) : "");
    pushUIWnd(E_UIWND_ReliefTroopsFriendTroop, &params);
}
