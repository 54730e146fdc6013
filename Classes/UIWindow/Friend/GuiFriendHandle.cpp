/*
 * Shows one friend's profile and lets the player delete that friend or close the popup by touching
 * outside it. The opener passes the friend's id, the profile is read from the user data store, and
 * a delete runs through a confirm prompt, a request and its reply before the friend screen is told
 * to refresh. Closing by touch starts a pulse on the root node and leaves the pop to its callback.
 */
#include "UIWindow/Friend/GuiFriendHandle.h"

#include "DataPool/UserData/UserData.h"
#include "Network/HttpEngine.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiUIHandlePrompt.h"
#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/Friend/FriendPopup.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/UIWindowManager.h"
#include "UIWindow/cc_params.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

int CGuiFriendHandle::onRegister()
{
    findUINode("Custom_Root");
    findUINode("Custom_BG");
    findUINode("Textrue_Frame");
    bindButton("Button_Delete", callfunc_selector(CGuiFriendHandle::onClickBtn_Delete));
    bindButton("Button_Mail", callfunc_selector(CGuiFriendHandle::onClick_Button_Mail));
    bindButton("Button_Chat", callfunc_selector(CGuiFriendHandle::onClick_Button_Chat));
    // Mail and chat from the profile are not offered.
    for (const char* szName : {"Button_Mail", "Button_Chat"})
        if (KelvoUI::CUINode* pButton = getUINodeByName(szName)) pButton->setEnable(false);
    return 1;
}

void CGuiFriendHandle::onInit(cc_params* pParams)
{
    // The single parameter is read as number 1, not 0. With another count the id is left
    // unchanged, and an empty id draws the profile in its not-found form.
    if (pParams && pParams->size() == 1) {
        // A value that holds no text names no friend.
        const char* szFriendID = pParams->get_param(1) ? pParams->get_param(1)->getString() : nullptr;
        m_strFriendID = szFriendID ? szFriendID : "";
    }
    if (KelvoUI::CUINode* pRoot = getUINodeByName("Custom_Root")) pRoot->setScale(1.0f);
    if (!m_strFriendID.empty()) onInitUI(m_strFriendID);
    else ns_FriendPopup::showProfile(this, false, std::string());
}

void CGuiFriendHandle::onInitUI(const std::string& strFriendID)
{
    const SC_TNFriends* pFriend = CUserData::shared()->getSCTNFriends(strFriendID.c_str());
    ns_FriendPopup::showProfile(this, pFriend != nullptr, pFriend ? pFriend->GuildName : std::string());
    // An unknown friend has already been passed on as not found; the texts below are then left
    // alone.
    if (!pFriend) return;
    ns_FriendPhoto::show(getUINodeByName("Textrue_Card"), pFriend->UserPhoto);
    setUIText("Text_Level", "Lv." + std::to_string(pFriend->Level));
    // Kept for the confirm text in onClickBtn_Delete.
    m_strFriendName = pFriend->UserName;
    ns_PlayerName::show(findUINode("Text_Name"), m_strFriendName);
    setUIText("Text_ID", pFriend->UserID);
    setUIText("Text_SocialName", pFriend->GuildName);
}

void CGuiFriendHandle::onClickBtn_Delete()
{
    // The prompt is fetched and given its text and callback before it is pushed, and nothing is
    // sent until onClick_Button_DeleteConfirm is called.
    auto* pPrompt =
        dynamic_cast<CGuiUIHandlePrompt*>(CUIWindowManager::shared()->FetchUIWnd(E_UIWND_PromptHandle, true));
    if (!pPrompt) return;
    const std::string strText = CTablePool::shared()->formatStrByKeyword("DeleteFriendConfirm", {m_strFriendName.c_str()});
    pPrompt->setPromptTypeAndContent(this, UIPromptType_TwoButton, strText.c_str(),
                                     callfunc_selector(CGuiFriendHandle::onClick_Button_DeleteConfirm));
    pushUIWnd(E_UIWND_PromptHandle);
}

void CGuiFriendHandle::onClick_Button_DeleteConfirm()
{
    if (m_strFriendID.empty()) return;
    sendRequest(CGUIFriendData::shared()->getFriendHandlePostDataByFlag(m_strFriendID.c_str(), E_FriendHandleFlag_Delete),
                httpengine_selector(CGuiFriendHandle::deleteFriendEnd));
}

void CGuiFriendHandle::deleteFriendEnd(void* pData)
{
    if (CGUIFriendData::shared()->parseFriendHandleJsonData(pData) == 1) {
        // Event 1 makes the friend screen rebuild its lists from memory, so the reply has to be
        // parsed before it is posted.
        postEvent(E_UIWND_Friends, 1);
        popUIWnd(getUIWndId());
        return;
    }
    showPrompt(str("OperateFailed"), getUINodeByName("Custom_Root"));
}

void CGuiFriendHandle::onClick_Button_Mail()
{
    cocos2d::CCLog("CGuiFriendHandle::onClick_Button_Mail");
}

void CGuiFriendHandle::onClick_Button_Chat()
{
    cocos2d::CCLog("CGuiFriendHandle::onClick_Button_Chat");
}

void CGuiFriendHandle::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // The flag stops a second touch during the pulse from starting another close, which would ask
    // for the pop twice.
    if (m_bClosing || !ns_FriendPopup::endedOutside(pTouch, getUINodeByName("Custom_BG"))) return;
    cocos2d::CCLog("content ! Close! ");
    m_bClosing = true;
    ns_FriendPopup::closeWithPulse(getUINodeByName("Custom_Root"), this,
                                   callfunc_selector(CGuiFriendHandle::onClickUIButton_Close));
}

// Runs as the callback of closeWithPulse, not from a button.
void CGuiFriendHandle::onClickUIButton_Close()
{
    cocos2d::CCLog("onClickUIButton_Close");
    popUIWnd(getUIWndId());
}
