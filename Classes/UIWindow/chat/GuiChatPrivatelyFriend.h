#ifndef __GUI_CHAT_PRIVATELY_FRIEND_H__
#define __GUI_CHAT_PRIVATELY_FRIEND_H__

#include "UIWindow/chat/GuiChatSenderCard.h"

// The sender card of a friend's chat message; its mail button stays disabled.
class CGuiChatPrivatelyFriend : public CGuiChatSenderCard
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_chat_Privately_Friend; }
    int onRegister() override;

    void onClick_Button_Mail();
};

#endif
