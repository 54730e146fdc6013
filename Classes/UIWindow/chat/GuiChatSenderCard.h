#ifndef __GUI_CHAT_SENDER_CARD_H__
#define __GUI_CHAT_SENDER_CARD_H__

#include "UIWindow/UIWindow.h"
#include "UIWindow/chat/GuiChatData.h"

// What both chat sender cards share: opened with the position of the tapped message in the
// chat store, they show its sender, offer the sender as private chat target (event 1 to the
// chat window) and close with a pulse on a touch outside "Custom_BG".
class CGuiChatSenderCard : public CUIWindow
{
public:
    ~CGuiChatSenderCard() override;
    int onRegister() override;
    // (message position); without exactly one value the card shows nothing.
    void onInit(cc_params* pParams) override;
    void onTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    void onClick_Button_Chat();
    int getMessagePosition() const { return m_nMessage; }

protected:
    // The shown message while the store still holds it at its position; null otherwise, so a
    // button never acts on another sender than the card shows.
    const SC_ChatMsg* message() const;

private:
    void onInitUI(int nPosition);
    void onClickUIButton_Close();

    int m_nMessage = -1;
    SC_ChatMsg m_shownMsg;
    bool m_bShown = false;
    bool m_bClosing = false;
};

#endif
