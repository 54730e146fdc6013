#include "UIWindow/chat/GuiChatSenderCard.h"

#include <string>

#include "UIWindow/Common/PlayerNameText.h"
#include "UIWindow/Friend/FriendPhoto.h"
#include "UIWindow/Friend/FriendPopup.h"
#include "UIWindow/cc_params.h"
#include "UIWindow/chat/GuiChatData.h"
#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

CGuiChatSenderCard::~CGuiChatSenderCard()
{
    // The closing pulse calls back into this window.
    if (cocos2d::CCNode* pRoot = getUINodeByName("Custom_Root")) pRoot->stopAllActions();
}

int CGuiChatSenderCard::onRegister()
{
    for (const char* szName : {"Custom_Root", "Custom_BG", "Textrue_Card", "Textrue_Frame", "Text_Level", "Text_Name",
                               "Text_ID", "Text_SocialName"})
        findUINode(szName);
    bindButton("Button_Chat", callfunc_selector(CGuiChatSenderCard::onClick_Button_Chat));
    return 1;
}

void CGuiChatSenderCard::onInit(cc_params* pParams)
{
    if (pParams && pParams->size() == 1 && pParams->get_param(1)) m_nMessage = pParams->get_param(1)->getInt();
    if (KelvoUI::CUINode* pRoot = getUINodeByName("Custom_Root")) pRoot->setScale(1.0f);
    ns_FriendPopup::showProfile(this, false, std::string());
    if (m_nMessage != -1) onInitUI(m_nMessage);
}

const SC_ChatMsg* CGuiChatSenderCard::message() const
{
    const std::vector<SC_ChatMsg>& store = CGuiChatData::shared()->m_vecChatMsg;
    if (!m_bShown || m_nMessage < 0 || m_nMessage >= static_cast<int>(store.size())) return nullptr;
    const SC_ChatMsg& msg = store[m_nMessage];
    if (!msg.isSameMessage(m_shownMsg)) {
        cocos2d::CCLog("CGuiChatSenderCard: the store no longer holds the shown message at %d", m_nMessage);
        return nullptr;
    }
    return &msg;
}

void CGuiChatSenderCard::onInitUI(int)
{
    const std::vector<SC_ChatMsg>& store = CGuiChatData::shared()->m_vecChatMsg;
    if (m_nMessage < 0 || m_nMessage >= static_cast<int>(store.size())) return;
    const SC_ChatMsg* pMsg = &store[m_nMessage];
    m_shownMsg = *pMsg;
    m_bShown = true;
    ns_FriendPopup::showProfile(this, true, pMsg->UnionName);
    ns_FriendPhoto::show(getUINodeByName("Textrue_Card"), pMsg->SenderPhoto);
    setUIText(getUINodeByName("Text_Level"), "Lv." + std::to_string(pMsg->SenderLevel));
    ns_PlayerName::show(getUINodeByName("Text_Name"), pMsg->SenderName);
    setUIText(getUINodeByName("Text_ID"), pMsg->SenderUserID);
    setUIText(getUINodeByName("Text_SocialName"), pMsg->UnionName);
}

void CGuiChatSenderCard::onClick_Button_Chat()
{
    cocos2d::CCLog("onClick_Button_Chat");
    postEvent(E_UIWND_Chat, 1);
    popUIWnd(getUIWndId());
}

void CGuiChatSenderCard::onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent*)
{
    if (m_bClosing || !ns_FriendPopup::endedOutside(pTouch, getUINodeByName("Custom_BG"))) return;
    cocos2d::CCLog("content ! Close! ");
    m_bClosing = true;
    ns_FriendPopup::closeWithPulse(getUINodeByName("Custom_Root"), this,
                                   callfunc_selector(CGuiChatSenderCard::onClickUIButton_Close));
}

void CGuiChatSenderCard::onClickUIButton_Close()
{
    popUIWnd(getUIWndId());
}
