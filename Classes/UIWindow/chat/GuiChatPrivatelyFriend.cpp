#include "UIWindow/chat/GuiChatPrivatelyFriend.h"

#include "base/CCConsole.h"
#include "modules/UIWidget/UINode.h"

int CGuiChatPrivatelyFriend::onRegister()
{
    CGuiChatSenderCard::onRegister();
    bindButton("Button_Mail", callfunc_selector(CGuiChatPrivatelyFriend::onClick_Button_Mail));
    if (KelvoUI::CUINode* pMail = getUINodeByName("Button_Mail")) pMail->setEnable(false);
    return 1;
}

void CGuiChatPrivatelyFriend::onClick_Button_Mail()
{
    cocos2d::CCLog("onClick_Button_Help");
}
