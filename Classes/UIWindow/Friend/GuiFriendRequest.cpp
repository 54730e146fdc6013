/*
 * Shows the player the last friend search found and sends that player a friend request. The found
 * record is read once from the shared friend data while the window opens, and only its TNUserID is
 * kept, for the confirm button to build the request from. The reply handler, the cancel button and
 * a touch outside the box all end by posting event 2 to the friends window and popping this one.
 */
#include "UIWindow/Friend/GuiFriendRequest.h"

#include "Network/HttpEngine.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/Friend/FriendPopup.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

int CGuiFriendRequest::onRegister()
{
    findUINode("Custom_Root");
    findUINode("Textrue_Frame");
    bindButton("Button_Confirm", callfunc_selector(CGuiFriendRequest::onClick_Button_Confirm));
    bindButton("Button_Cancel", callfunc_selector(CGuiFriendRequest::onClick_Button_Cancel));
    return 1;
}

void CGuiFriendRequest::onInit(cc_params* pParams)
{
    CC_UNUSED_PARAM(pParams);
    if (KelvoUI::CUINode* pRoot = getUINodeByName("Custom_Root")) pRoot->setScale(1.0f);
    onInitUI();
}

void CGuiFriendRequest::onInitUI()
{
    const SC_FriendInfo* pFound = CGUIFriendData::shared()->getFoundFriend();
    // With no found player the popup gets false and an empty guild name, and m_strTargetID stays
    // empty, which makes the confirm button do nothing.
    ns_FriendPopup::showProfile(this, pFound != nullptr, pFound ? pFound->GuildName : std::string());
    if (!pFound) return;
    m_strTargetID = pFound->TNUserID;
    ns_FriendPhoto::show(getUINodeByName("Textrue_Card"), pFound->UserPhoto);
    setUIText("Text_Level", "Lv." + std::to_string(pFound->Level));
    ns_PlayerName::show(findUINode("Text_Name"), pFound->UserName);
    setUIText("Text_ID", pFound->UserID);
    setUIText("Text_SocialName", pFound->GuildName);
}

void CGuiFriendRequest::onClick_Button_Confirm()
{
    if (m_strTargetID.empty()) return;
    sendRequest(CGUIFriendData::shared()->getRequestFriend(m_strTargetID.c_str()),
                httpengine_selector(CGuiFriendRequest::RequestAddFriendSuc));
}

void CGuiFriendRequest::RequestAddFriendSuc(void* pData)
{
    CGUIFriendData::shared()->parseRequestFriendJsonData(pData);
    const std::string& strMessage = CGUIFriendData::shared()->getLastMessage();
    if (!strMessage.empty()) showPrompt(strMessage, getUINodeByName("Custom_Root"));
    // The window closes whatever the reply was; an empty message only skips the prompt.
    postEvent(E_UIWND_Friends, 2);
    popUIWnd(getUIWndId());
}

void CGuiFriendRequest::onClick_Button_Cancel()
{
    postEvent(E_UIWND_Friends, 2);
    popUIWnd(getUIWndId());
}

void CGuiFriendRequest::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (m_bClosing || !ns_FriendPopup::endedOutside(pTouch, getUINodeByName("Custom_Root"))) return;
    cocos2d::CCLog("content ! Close! ");
    // Set before the pulse starts, so another touch outside meanwhile cannot start a second close.
    m_bClosing = true;
    ns_FriendPopup::closeWithPulse(getUINodeByName("Custom_Root"), this,
                                   callfunc_selector(CGuiFriendRequest::onClick_Button_Cancel));
}
