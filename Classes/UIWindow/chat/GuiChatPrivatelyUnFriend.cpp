#include "UIWindow/chat/GuiChatPrivatelyUnFriend.h"

#include "Network/HttpEngine.h"
#include "UIWindow/Friend/GUIFriendData.h"
#include "UIWindow/chat/GuiChatData.h"
#include "base/CCConsole.h"

int CGuiChatPrivatelyUnFriend::onRegister()
{
    CGuiChatSenderCard::onRegister();
    bindButton("Button_AddFriend", callfunc_selector(CGuiChatPrivatelyUnFriend::onClick_Button_AddFriend));
    bindButton("Button_Shield", callfunc_selector(CGuiChatPrivatelyUnFriend::onClock_Button_Shield));
    return 1;
}

void CGuiChatPrivatelyUnFriend::onClick_Button_AddFriend()
{
    cocos2d::CCLog("onClick_Button_Help");
    playSoundEffect(SEI_BtnCommon01);
    const SC_ChatMsg* pMsg = message();
    if (!pMsg) return;
    sendRequest(CGUIFriendData::shared()->getRequestFriend(pMsg->SenderID.c_str()),
                httpengine_selector(CGuiChatPrivatelyUnFriend::callFuncWhenAddFriend));
}

void CGuiChatPrivatelyUnFriend::onClock_Button_Shield() {}

void CGuiChatPrivatelyUnFriend::callFuncWhenAddFriend(void* pData)
{
    CGUIFriendData* pFriends = CGUIFriendData::shared();
    pFriends->parseRequestFriendJsonData(pData);
    showPrompt(pFriends->getLastMessage(), getUINodeByName("Custom_Root"));
    popUIWnd(getUIWndId());
}
