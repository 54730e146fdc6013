#ifndef __GUI_CHAT_PRIVATELY_UNFRIEND_H__
#define __GUI_CHAT_PRIVATELY_UNFRIEND_H__

#include "UIWindow/chat/GuiChatSenderCard.h"

// The sender card of any other player's chat message, with a friend request.
class CGuiChatPrivatelyUnFriend : public CGuiChatSenderCard
{
public:
    E_UIWindowId getUIWndId() override { return E_UIWND_chat_Privately_Unfriend; }
    int onRegister() override;

    void onClick_Button_AddFriend();
    void onClock_Button_Shield();
    // Prompts the friend data's message and closes the card, whatever the reply said.
    void callFuncWhenAddFriend(void* pData);
};

#endif
