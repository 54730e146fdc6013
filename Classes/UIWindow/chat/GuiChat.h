#ifndef __GUI_CHAT_H__
#define __GUI_CHAT_H__

#include <string>

#include "UIWindow/UIWindow.h"
#include "UIWindow/chat/GuiChatData.h"

// The chat panel: slides in from the left, lists the stored messages of one channel (all,
// world or private), sends a public message (then a 15 s cool-down and one fetch) or a private
// one to the sender chosen on a card, with forbidden words masked. Tapping another player's
// message opens their card (104 for a friend, 105 otherwise); the card's chat button posts
// event 1 here. The data side is CGuiChatData.
class CGuiChat : public CUIWindow
{
public:
    enum E_UI_Chat_State
    {
        E_UI_Chat_State_None = 0,
        E_UI_Chat_State_Opening = 1,
        E_UI_Chat_State_Open = 2,
        E_UI_Chat_State_Closing = 3,
    };
    enum E_Channel
    {
        E_Channel_All = 1,
        E_Channel_World = 2,
        E_Channel_Private = 3,
    };
    static const int kInputLimit = 15;
    static const float kRefreshSeconds;
    // The typed text as it may be sent: forbidden words masked by whole characters; false, the
    // text untouched, when a character has no GBK form and the filter could not read it.
    static bool filterText(std::string& strText);

    ~CGuiChat() override;
    void update(float dt) override;
    E_UIWindowId getUIWndId() override { return E_UIWND_Chat; }
    int onRegister() override;
    void onInit(cc_params* pParams) override;
    // 1: the card's sender becomes the private target.
    void onEvent(int nEvent, cc_params* pParams) override;

    void onBtnClick_Close();
    void onClickBtn_Button_AllChat();
    void onClickBtn_Button_WorldChat();
    void onClickBtn_Button_PrivatelyChat();
    void onClickBtn_Button_Send_Msg();
    void onClickBtn_Button_Select_Chat();
    // The item's store position plus 100.
    void onClickBtn_Button_Item(int nValue);
    void handleSendChatMsgResponseData(void* pData);
    void handleGetChatMsgResponseData(void* pData);

    int getPanelState() const { return m_eState; }
    int getChannel() const { return m_nChannel; }
    int getSelectedMessage() const { return m_nSelected; }
    bool isWithoutTarget() const { return m_bNoTarget; }
    const std::string& getTargetID() const { return m_strTargetID; }
    const std::string& getTargetName() const { return m_strTargetName; }
    float getRefreshTime() const { return m_fRefreshTime; }

private:
    void doState();
    void onCloseEnd();
    void onInitUI();
    void resetInput();
    void showAllTab();
    void showWorldTab();
    void showPrivateTab();
    void selectTab(const char* szSelected);
    void showList(int nChannel);
    // The send button with its label at the share of its width, and the count-down shown.
    void setSendState(bool bEnabled, float fLabelShare, bool bCountShown);
    void prompt(const char* szKeyword);
    // The selected message when it is still the one whose card was opened; null otherwise.
    const SC_ChatMsg* selectedMessage() const;

    E_UI_Chat_State m_eState = E_UI_Chat_State_None;
    int m_nChannel = E_Channel_All;
    int m_nSelected = -1;
    bool m_bNoTarget = false;
    int m_nSecondsShown = 0;
    float m_fRefreshTime = 0.0f;
    SC_ChatMsg m_pendingMsg;
    std::string m_strTargetID;
    std::string m_strTargetName;
    // What the tapped message held, to tell it again after the store changed.
    SC_ChatMsg m_selectedMsg;
};

#endif
