/*
 * Lists the pending friend requests held by CGUIFriendData and sends the player's answer to one of
 * them. A press goes from the item's index to a request id, then to the stored record and its
 * applicant, whose id goes into the request body. The request id is kept until the reply, because
 * a success removes that record from memory and rebuilds the list from what is left.
 */
#include "UIWindow/Friend/GuiFriendAdd.h"

#include "Network/HttpEngine.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"

using namespace KelvoUI;

namespace {
const char* const c_szFriendAddItemFile = "FriendsAddItem.uii";
}

int CGuiFriendAdd::onRegister()
{
    findUINode("UICustom_Root");
    if (CUINode_List* pList = findUINode<CUINode_List>("Custom_List")) pList->m_bClipping = true;
    bindButton("UIButton_Close", callfunc_selector(CGuiFriendAdd::UIClose));
    return 1;
}

void CGuiFriendAdd::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    onInitUI();
}

// Serves the first fill and the redraw after an answered request. The ids are cleared before the
// list is checked, so an index from an earlier fill cannot pick an old request.
void CGuiFriendAdd::onInitUI()
{
    CUINode_List* pList = findUINode<CUINode_List>("Custom_List");
    m_vecRequestIds.clear();
    if (!pList) return;
    pList->removeAllItems();
    for (const auto& entry : CGUIFriendData::shared()->getFriendRequests()) {
        const SC_FriendRequest& request = *entry.second;
        CUIInterface* pItem = nullptr;
        if (pList->addListItemWithUIFile(c_szFriendAddItemFile) > 0 && pList->getListLayer())
            pItem = pList->getItemByIndex(pList->getListLayer()->getItemCount() - 1);
        if (!pItem) {
            cocos2d::CCLog("CGuiFriendAdd::onInitUI: %s does not load !!!", c_szFriendAddItemFile);
            // Leaves before the empty text is set, so a layout that fails does not make the window
            // say that there are no requests.
            return;
        }
        const int nIndex = static_cast<int>(m_vecRequestIds.size());
        m_vecRequestIds.push_back(request.TNFriendRequestID);
        ns_FriendPhoto::show(pItem->getUINodeByName("Textrue_Card"), request.UserPhoto);
        setUIText(pItem->getUINodeByName("Text_Level"), "Lv." + std::to_string(request.Level));
        ns_PlayerName::show(pItem->getUINodeByName("Text_Name"), request.UserName);
        if (auto* pAgree = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Agree")))
            pAgree->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CGuiFriendAdd::onClickButton_Agree),
                             nIndex);
        if (auto* pRefuse = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Refuse")))
            pRefuse->setEvent(this, E_SpriteButtonEvent_Activate,
                              callfuncI_selector(CGuiFriendAdd::onClickButton_Refuse), nIndex);
    }
    setUIVisible("Text_Word_Empty", m_vecRequestIds.empty());
}

void CGuiFriendAdd::UIClose()
{
    // Event 3 leads to a new fetch and redraw there, since answers given here may have changed the
    // count that window shows.
    postEvent(E_UIWND_Friends, 3);
    popUIWnd(getUIWndId());
}

void CGuiFriendAdd::onClickButton_Agree(int nIndex)
{
    handle(nIndex, E_FriendHandleFlag_Agree);
}

void CGuiFriendAdd::onClickButton_Refuse(int nIndex)
{
    handle(nIndex, E_FriendHandleFlag_Refuse);
}

void CGuiFriendAdd::handle(int nIndex, int nFlag)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecRequestIds.size())) return;
    m_strRequestID = m_vecRequestIds[nIndex];
    // The record can be gone since the list was drawn; without it there is no applicant to name,
    // so nothing is sent.
    const SC_FriendRequest* pRequest =
        CGUIFriendData::shared()->getFriendRequestInfoByszFriendRequestID(m_strRequestID.c_str());
    if (!pRequest) return;
    // The body names the applicant's player id, not the request id. The two handlers differ in
    // nothing but the text they log on failure.
    sendRequest(CGUIFriendData::shared()->getFriendHandlePostDataByFlag(pRequest->Applicant.c_str(), nFlag),
                nFlag == E_FriendHandleFlag_Agree ? httpengine_selector(CGuiFriendAdd::handleFriendRequestAgree)
                                                  : httpengine_selector(CGuiFriendAdd::handleFriendRequestRefuse));
}

void CGuiFriendAdd::handleFriendRequestAgree(void* pData)
{
    handleReply(pData, "Error： Agree Failure !");
}

void CGuiFriendAdd::handleFriendRequestRefuse(void* pData)
{
    handleReply(pData, "Error： Refuse Failure !");
}

void CGuiFriendAdd::handleReply(void* pData, const char* szFailure)
{
    CGUIFriendData* pFriends = CGUIFriendData::shared();
    if (pFriends->parseFriendHandleJsonData(pData) == 1) {
        // The record must go before the redraw, as onInitUI reads the same map; the other order
        // would show the answered request again.
        pFriends->deleteFriendRequestInfoFromMapByFriendRequestID(m_strRequestID.c_str());
        onInitUI();
        return;
    }
    cocos2d::CCLog("%s", szFailure);
    if (!pFriends->getLastMessage().empty()) showPrompt(pFriends->getLastMessage(), getUINodeByName("UICustom_Root"));
}
